// The arithmetic of turning pictures: stored rotations, crops and sizes.

#include "explorer/ExplorerRotation.h"
#include "database/DataModIE.h"

#include <gtest/gtest.h>

TEST(ExplorerRotation, TurnsAndResets)
{
  const struct {
    int32_t Stored, Delta;
    bool Reset;
    int32_t ResetTarget;
    int32_t NewRotation, AppliedDelta;
  } kCases[] = {
      {27000, 9000, false, 0, 0, 9000},      // right from 270 wraps to 0
      {0, 27000, false, 0, 27000, 27000},    // left
      {9000, 18000, false, 0, 27000, 18000}, // 180
      {9000, 0, true, 0, 0, 27000},          // reset: the crops turn back by 270
      {0, 0, true, 9000, 9000, 9000},        // reset to an EXIF correction of 90
      {27000, 0, true, 9000, 9000, 18000},   // (new - stored + 36000) mod 36000
      {18000, 0, true, 18000, 18000, 0},     // nothing to do
  };
  for (const auto &c : kCases) {
    const TRotationChange r = RotationChange(c.Stored, c.Delta, c.Reset, c.ResetTarget);
    EXPECT_EQ(r.NewRotation, c.NewRotation) << c.Stored << " " << c.Delta << " " << c.Reset;
    EXPECT_EQ(r.Delta, c.AppliedDelta) << c.Stored << " " << c.Delta << " " << c.Reset;
  }
}

TEST(ExplorerRotation, AResetAtNinetyTurnsTheCropsBackAndSwapsTheSize)
{
  // 40 x 60 shown at 9000: the file is 60 x 40.
  TMemImageInfo r;
  r.Rotation = 9000;
  r.Width = 40;
  r.Height = 60;
  r.TNCrop = {10, 5, 30, 25};
  r.ImageCrop = {0, 0, 0, 0}; // none: stays none
  const TRotationChange c = RotationChange(r.Rotation, 0, true, 0);
  TurnPictureRecord(r, c.Delta);
  EXPECT_EQ(std::pair(r.Width, r.Height), std::pair(60, 40));
  EXPECT_EQ(r.TNCrop, (TRect{5, 10, 25, 30})) << "turned by 27000 within 40 x 60";
  EXPECT_EQ(r.ImageCrop, TRect());
  // Turning right again gives the first rectangle back.
  TurnPictureRecord(r, 9000);
  EXPECT_EQ(r.TNCrop, (TRect{10, 5, 30, 25}));
}

TEST(ExplorerRotation, TheEXIFOrientationMatchesTheStoredRotation)
{
  const std::pair<int32_t, int32_t> kCases[] = {{0, 0}, {9000, 270}, {18000, 180}, {27000, 90}};
  for (const auto &[lStored, lDegrees] : kCases)
    EXPECT_EQ(EXIFRotationForStoredRotation(lStored), lDegrees) << lStored;
}

TEST(ExplorerRotation, LosslessCropsFollowTheTrimmedEdge)
{
  // A 70 x 45 file turned right loses the 13 rows of its bottom blocks,
  // which land on the left: 32 x 70.
  const QSize lOld(70, 45), lNew(32, 70);
  // Shown unturned: a rectangle at the top right ends up at the bottom right.
  EXPECT_EQ(TurnCropLossless({60, 0, 70, 10}, 0, lOld, 9000, lNew), (TRect{22, 60, 32, 70}));
  // One wholly in the trimmed rows is gone.
  EXPECT_EQ(TurnCropLossless({0, 40, 10, 45}, 0, lOld, 9000, lNew), TRect());
  // Shown at 18000 (the same file): the shown top left is the file's bottom
  // right, which is trimmed away.
  EXPECT_EQ(TurnCropLossless({0, 0, 10, 3}, 18000, lOld, 9000, lNew), TRect());
  // Shown at 18000, the shown bottom right is the file's top left: turned
  // right it is the file's top right, shown (turned 180) at the bottom left.
  EXPECT_EQ(TurnCropLossless({60, 35, 70, 45}, 18000, lOld, 9000, lNew), (TRect{0, 60, 10, 70}));
  EXPECT_EQ(ShownSize(lNew, 9000), QSize(70, 32));
}
