#pragma once
// What a run takes in from outside its gallery: the commands it runs and the
// files it copies beside its pages or reads as templates. Each only when it
// may: nothing a file from elsewhere asks for while it is held
// (core/HeldFromElsewhere.h), and as a picture only a picture. What is left
// out is told in the run's log, once a run; so are the held names of the
// gallery's files whose defaults stand in for them. The pictures of effects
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
// Raises (KelnoException) when the run would write its gallery into a
// target held from elsewhere, saying how to allow it or to give another.
void CheckHeldTargetErrors();
