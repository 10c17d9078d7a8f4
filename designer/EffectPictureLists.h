#pragma once
// The pictures the mask and overlay effects choose from, and the default
// options kept for each overlay picture. Pictures and default files are
// looked for in the user's folder first, then in the shipped one; defaults
// are written to the user's folder only.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "imaging/twImageborders/EffectPictureCache.h"

class TImageEffect;
class TImageEffect_ImageOverlay;

using TImageMask = TEffectPictureFile;
using TOverlayImage = TEffectPictureFile;

// The entry whose file name is the stored file's name part (after the last
// "/" or "\"), compared exactly; -1 when none.
int FindEffectPicture(const TEffectPictureFiles &aList, const QString &aStoredFile);

// Runs aChoose, a frame's choice of the first listed picture for a mask or
// overlay whose own picture is not listed, keeping the effect as it was to
// be saved in its place (SavedInstead): the gallery file keeps the user's
// picture until the user edits the effect.
void StandInForUnlistedPicture(TImageEffect &aEffect, const std::function<void()> &aChoose);
// What a frame says while a listed picture stands in for the effect's own;
// empty otherwise.
QString StandInNote(const TImageEffect &aEffect);

// The default options file of an overlay picture: the user's copy when it
// exists, else the one beside the picture.
QString OverlayDefaultsFile(const QString &aPictureFullName);
// Where "Save As Default..." writes: the user's overlay folder.
QString UserOverlayDefaultsFile(const QString &aPictureFullName);
// The overlay reset to the kind's defaults (its name kept), showing
// aPictureFullName with the keys its default file holds.
void ChooseOverlayPicture(TImageEffect_ImageOverlay &aOverlay, const QString &aPictureFullName);
// The overlay's own keys into section "Border" of the user's default file;
// other keys and sections of the file in use are kept. Throws
// std::runtime_error when it cannot be written.
void SaveOverlayDefaults(const TImageEffect_ImageOverlay &aOverlay);
