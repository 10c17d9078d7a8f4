// The option windows' decisions apart from their controls: what a picture
// format and the transparency boxes enable, and the crop-to-fit example.

#include "designer/ImageOptionsRules.h"

#include <gtest/gtest.h>

#include <QColor>

TEST(ImageOptionsRules, SaveEnablingChain)
{
  const struct {
    TImageSaveState State;
    TImageSaveEnabling Expected;
  } kCases[] = {
      // sharpen, PNG, transparency ticked, webpage colour -> sharpen, quality, transparency, webpage, colour
      {{false, false, false, false}, {false, true, false, true, true}},
      {{true, false, false, true}, {true, true, false, true, false}},
      {{false, true, false, false}, {false, false, true, true, true}},
      {{false, true, true, false}, {false, false, true, false, false}},
      // a tick on a disabled "Save transparency" (JPEG) counts for nothing
      {{false, false, true, false}, {false, true, false, true, true}},
  };
  for (const auto &c : kCases) {
    const TImageSaveEnabling e = ImageSaveEnabling(c.State);
    const auto lRow = ::testing::Message() << c.State.Sharpen << c.State.PNG << c.State.SaveTransparency
                                           << c.State.UseWebpageBackgroundColor;
    EXPECT_EQ(e.SharpenControls, c.Expected.SharpenControls) << lRow;
    EXPECT_EQ(e.QualityControls, c.Expected.QualityControls) << lRow;
    EXPECT_EQ(e.SaveTransparency, c.Expected.SaveTransparency) << lRow;
    EXPECT_EQ(e.UseWebpageBackgroundColor, c.Expected.UseWebpageBackgroundColor) << lRow;
    EXPECT_EQ(e.BackgroundColor, c.Expected.BackgroundColor) << lRow;
  }
}

TEST(ImageOptionsRules, CropStripsFollowThePercentages)
{
  const struct {
    int X, Y;
    QList<QRect> Strips;
  } kCases[] = {
      // landscape 20..140 x 25..115 keeps a 90 square; portrait 165..255 x 10..130 likewise
      {0, 0, {QRect(110, 25, 30, 90), QRect(165, 100, 90, 30)}},
      {100, 100, {QRect(20, 25, 30, 90), QRect(165, 10, 90, 30)}},
      {50, 50, {QRect(20, 25, 15, 90), QRect(125, 25, 15, 90), QRect(165, 10, 90, 15), QRect(165, 115, 90, 15)}},
      {150, -5, {QRect(20, 25, 30, 90), QRect(165, 100, 90, 30)}}, // out of range counts as the nearest end
      {5, 95, {QRect(20, 25, 2, 90), QRect(112, 25, 28, 90), QRect(165, 10, 90, 29), QRect(165, 129, 90, 1)}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(CropExampleDarkStrips(c.X, c.Y), c.Strips) << c.X << " " << c.Y;
}

TEST(ImageOptionsRules, CropExampleDarkensOnlyTheStrips)
{
  const QImage lLeftKept = CropExampleImage(0, 50);
  const QImage lRightKept = CropExampleImage(100, 50);
  ASSERT_EQ(lLeftKept.size(), QSize(280, 140));
  const auto Lightness = [](const QImage &aImage, int x, int y) { return QColor(aImage.pixel(x, y)).lightness(); };
  const QPoint lLeftStrip(30, 60), lRightStrip(130, 60), lKept(80, 60);
  EXPECT_LT(Lightness(lLeftKept, lRightStrip.x(), lRightStrip.y()),
            Lightness(lRightKept, lRightStrip.x(), lRightStrip.y()));
  EXPECT_LT(Lightness(lRightKept, lLeftStrip.x(), lLeftStrip.y()),
            Lightness(lLeftKept, lLeftStrip.x(), lLeftStrip.y()));
  EXPECT_EQ(lLeftKept.pixel(lKept), lRightKept.pixel(lKept));
  // The darkening is black at alpha 0xBB over the picture.
  const QColor lBlended(lLeftKept.pixel(lRightStrip)), lPlain(lRightKept.pixel(lRightStrip));
  EXPECT_NEAR(lBlended.red(), lPlain.red() * (255 - 0xBB) / 255, 2);
  EXPECT_NEAR(lBlended.green(), lPlain.green() * (255 - 0xBB) / 255, 2);
}

TEST(ImageOptionsRules, CropCenterClamp)
{
  const int kCases[][2] = {{150, 100}, {-5, 0}, {0, 0}, {100, 100}, {37, 37}};
  for (const auto &c : kCases)
    EXPECT_EQ(ClampCropCenter(c[0]), c[1]) << c[0];
}
