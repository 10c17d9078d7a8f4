#pragma once
// The arithmetic of turning pictures: the stored rotation after a turn or a
// reset, the turn that crop rectangles and sizes follow, and the EXIF
// orientation that matches a stored rotation. Rotations are hundredths of a
// degree clockwise: 0, 9000, 18000, 27000.

#include "core/twshared/TwUtils.h"

#include <QSize>
#include <cstdint>

struct TMemImageInfo;

struct TRotationChange {
  int32_t NewRotation = 0;
  int32_t Delta = 0; // the turn crops and sizes follow
};

// A turn by aDeltaRotation, or with aResetRotation a reset to aResetTarget
// (the file's EXIF correction, else 0): then the delta is what brings the
// stored rotation there.
TRotationChange RotationChange(int32_t aStoredRotation, int32_t aDeltaRotation, bool aResetRotation,
                               int32_t aResetTarget);

// The record turned by aDelta: both crop rectangles within its picture, and
// width and height swapped for a quarter turn. The rotation is left alone.
void TurnPictureRecord(TMemImageInfo &aRecord, int32_t aDelta);

// A crop rectangle of an aOldSize picture after a lossless turn by aDelta
// that gave an aNewSize picture: edge blocks the turn trimmed off were the
// result's left or top ones, so the rectangle moves with them and is cut to
// the new picture. Invalid rectangles stay as they are.
TRect TurnCropTrimmed(const TRect &aRect, QSize aOldSize, int32_t aDelta, QSize aNewSize);

// The EXIF orientation in degrees (as the tag asks for) that shows a picture
// upright with aStoredRotation.
int32_t EXIFRotationForStoredRotation(int32_t aStoredRotation);

// A quarter turn swaps width and height.
inline bool IsQuarterTurn(int32_t aDelta)
{
  return aDelta == 9000 || aDelta == 27000;
}

// A crop rectangle of a picture shown turned by aStoredRotation, after a
// lossless turn by aDelta that made its file of aOldFileSize one of
// aNewFileSize (TurnCropTrimmed in the file's own frame).
TRect TurnCropLossless(const TRect &aRect, int32_t aStoredRotation, QSize aOldFileSize, int32_t aDelta,
                       QSize aNewFileSize);
// The size a picture of aFileSize is shown at with aStoredRotation.
QSize ShownSize(QSize aFileSize, int32_t aStoredRotation);
