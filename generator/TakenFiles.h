#pragma once
// What a run takes in from outside its gallery: the commands it runs and the
// files it copies beside its pages or reads as templates. Each only when it
// may: nothing a file from elsewhere asks for while it is held
// (core/HeldFromElsewhere.h), and as a picture only a picture. What is left
// out is told in the run's log, once a run; so are the held names of the
// gallery's files whose defaults stand in for them, and the pictures the
// settings name for the pages that are not there. The pictures of effects
// are left out as they are drawn (imaging/twImageborders/EffectPictureCache.h).

#include "core/GalleryNamedFiles.h"

#include <QString>

// A new run: what was told is told again.
void StartTakingFiles();
bool MayRunCommand(const QString &aCommand);
// aFileName names an existing local file.
bool MayTakeFile(const QString &aFileName, TNamedFileKind aKind);
// A warning told once a run however often its cause is met.
void WarnOnce(const QString &aWarning);
// The picture a gallery setting names for the pages to show (a button, a
// banner, a background): the local picture to copy into the gallery (a bare
// name is looked for in the program's folder of its kind, as the shipped
// buttons are named), a web address (http or https, encoded to stand in an
// attribute or a style sheet), or empty. Empty for an empty setting, and for
// a name that is neither (a file that does not exist, a folder, no picture)
// or is held from elsewhere, told once a run with the setting and the name;
// the pages then show what they show without the picture. No page ever
// names a file of the machine that made it.
QString TakenPicture(QString TKelnoSettings::*aSetting);
// Raises (KelnoException) when the run would write its gallery into a
// target held from elsewhere, saying how to allow it or to give another.
void CheckHeldTargetErrors();
