/*
 * Computes how a stored rotation, picture sizes and crop rectangles change when a picture is
 * turned. RotationChange gives the delta, which TurnPictureRecord applies to a record;
 * TurnCropLossless wraps TurnCropTrimmed for pictures whose file and shown view differ by a stored
 * rotation.
 */
#include "explorer/ExplorerRotation.h"

#include "database/DataModIE.h"

#include <algorithm>
#include <utility>

namespace {

int32_t Normalized(int32_t aRotation)
{
  // The remainder keeps the sign in C++, so a full turn is added before the second one: -9000
  // becomes 27000.
  return ((aRotation % 36000) + 36000) % 36000;
}

} // namespace

TRotationChange RotationChange(int32_t aStoredRotation, int32_t aDeltaRotation, bool aResetRotation,
                               int32_t aResetTarget)
{
  // From a stored 27000 to a target of 0 the difference is -27000, normalized to a delta of 9000.
  if (aResetRotation)
    return {Normalized(aResetTarget), Normalized(aResetTarget - aStoredRotation)};
  return {Normalized(aStoredRotation + aDeltaRotation), Normalized(aDeltaRotation)};
}

void TurnPictureRecord(TMemImageInfo &aRecord, int32_t aDelta)
{
  // Both rectangles need the size from before the turn, so the swap comes last.
  aRecord.TNCrop = RotateRectInImage(aRecord.TNCrop, aRecord.Width, aRecord.Height, aDelta);
  aRecord.ImageCrop = RotateRectInImage(aRecord.ImageCrop, aRecord.Width, aRecord.Height, aDelta);
  if (IsQuarterTurn(aDelta))
    std::swap(aRecord.Width, aRecord.Height);
}

TRect TurnCropTrimmed(const TRect &aRect, QSize aOldSize, int32_t aDelta, QSize aNewSize)
{
  if (aRect.Right < 1 || aRect.Bottom < 1)
    return aRect;
  TRect r = RotateRectInImage(aRect, aOldSize.width(), aOldSize.height(), aDelta);
  const QSize lTurned = IsQuarterTurn(aDelta) ? aOldSize.transposed() : aOldSize;
  // A 1003 x 800 picture turned a quarter would be 800 x 1003; if the new file is 800 x 1000, dy
  // is -3 and the rectangle moves up by 3.
  const int32_t dx = aNewSize.width() - lTurned.width(), dy = aNewSize.height() - lTurned.height();
  const auto lClamp = [](int32_t v, int32_t aMax) { return std::clamp(v, 0, std::max(aMax, 0)); };
  r = {lClamp(r.Left + dx, aNewSize.width()), lClamp(r.Top + dy, aNewSize.height()),
       lClamp(r.Right + dx, aNewSize.width()), lClamp(r.Bottom + dy, aNewSize.height())};
  // A rectangle that lay wholly in the trimmed edge is gone.
  return r.Left < r.Right && r.Top < r.Bottom ? r : TRect();
}

int32_t EXIFRotationForStoredRotation(int32_t aStoredRotation)
{
  // A stored 9000 gives 270; the remainder turns 360 into 0 for an unturned picture.
  return (360 - aStoredRotation / 100) % 360;
}

QSize ShownSize(QSize aFileSize, int32_t aStoredRotation)
{
  return IsQuarterTurn(aStoredRotation) ? aFileSize.transposed() : aFileSize;
}

TRect TurnCropLossless(const TRect &aRect, int32_t aStoredRotation, QSize aOldFileSize, int32_t aDelta,
                       QSize aNewFileSize)
{
  if (aRect.Right < 1 || aRect.Bottom < 1)
    return aRect;
  const int32_t lStored = Normalized(aStoredRotation);
  const QSize lOldShown = ShownSize(aOldFileSize, lStored);
  // Turns the rectangle back into the file's frame, trims it there, and then turns it forward
  // again within the new size.
  TRect r = lStored == 0 ? aRect : RotateRectInImage(aRect, lOldShown.width(), lOldShown.height(), 36000 - lStored);
  r = TurnCropTrimmed(r, aOldFileSize, aDelta, aNewFileSize);
  return lStored == 0 ? r : RotateRectInImage(r, aNewFileSize.width(), aNewFileSize.height(), lStored);
}
