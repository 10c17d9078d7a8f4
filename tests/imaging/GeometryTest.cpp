#include "ImagingTestUtil.h"

#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"

#include <gtest/gtest.h>

TEST(Geometry, ScaleHeightWidth)
{
  struct TCase {
    int HeightIn, WidthIn, MaxHeight, MaxWidth, DeltaHeight, DeltaWidth;
    bool ARLocked, CropToFit, ReduceOnly;
    int Width, Height;
  } cases[] = {
      {600, 800, 150, 150, 0, 0, true, false, false, 150, 113},
      {80, 100, 150, 150, 0, 0, true, false, true, 100, 80},       // fits: its own size
      {600, 800, 150, 150, 10, 10, true, false, false, 150, 115},  // into 140 x 140, plus the margins
      {600, 800, 150, 150, 200, 10, true, false, false, 150, 113}, // unusable margins are ignored
      {800, 600, 150, 150, 0, 0, true, false, false, 113, 150},    // portrait
      {600, 800, 150, 150, 0, 0, true, true, false, 150, 150},     // crop to fit: the box
      {100, 800, 150, 150, 0, 0, true, true, true, 150, 100},      // crop, reduce-only: short side kept
      {600, 800, 150, 200, 0, 0, false, false, false, 200, 150},   // aspect free: the box
      {1, 5000, 150, 150, 0, 0, true, false, false, 150, 1},       // never below 1
  };
  for (const auto &c : cases) {
    int h = 0, w = 0;
    ScaleHeightWidth(c.HeightIn, c.WidthIn, c.MaxHeight, c.MaxWidth, c.DeltaHeight, c.DeltaWidth, h, w, c.ARLocked,
                     c.CropToFit, c.ReduceOnly);
    EXPECT_EQ(std::pair(w, h), std::pair(c.Width, c.Height)) << c.WidthIn << "x" << c.HeightIn;
  }
  int h = 0, w = 0;
  EXPECT_THROW(ScaleHeightWidth(0, 10, 5, 5, 0, 0, h, w, true, false, false), EImagingError);
}

TEST(Geometry, CropToFit)
{
  struct TCase {
    int W, H, TW, TH, XCrop, YCrop;
    bool ReduceOnly;
    int Left, Top, NewW, NewH;
  } cases[] = {
      {800, 600, 100, 100, 50, 50, false, 100, 0, 600, 600}, // the centre square
      {800, 600, 100, 100, 0, 0, false, 0, 0, 600, 600},
      {80, 60, 100, 100, 50, 50, true, 0, 0, 80, 60},       // smaller, reduce-only: nothing
      {80, 60, 100, 100, 50, 50, false, 10, 0, 60, 60},     // smaller: aspect crop
      {300, 50, 100, 100, 100, 50, false, 200, 0, 100, 50}, // wide and short: width cut only
      {50, 300, 100, 100, 0, 100, false, 0, 200, 50, 100},  // narrow and tall: height cut only
      {800, 400, 200, 100, 50, 50, false, 0, 0, 800, 400},  // same aspect: nothing
  };
  for (const auto &c : cases) {
    TBitmap32 b;
    b.TakeImage(PatternImage(c.W, c.H));
    TBitmap32 original = b;
    CropToFit(b, c.XCrop, c.YCrop, c.TH, c.TW, c.ReduceOnly);
    ASSERT_EQ(std::pair(b.Width(), b.Height()), std::pair(c.NewW, c.NewH)) << c.W << "x" << c.H;
    EXPECT_EQ(b.Pixel(0, 0), original.Pixel(c.Left, c.Top)) << c.W << "x" << c.H;
  }
  TBitmap32 empty;
  try {
    CropToFit(empty, 50, 50, 10, 10, false);
    FAIL();
  } catch (const EImagingError &e) {
    EXPECT_STREQ(e.what(), "Internal error: CropToFit - Source height is smaller than 1.");
  }
}

TEST(Geometry, ResizeImage)
{
  struct TCase {
    int W, H, BoxW, BoxH;
    bool Crop, ReduceOnly;
    int NewW, NewH;
  } cases[] = {
      {800, 600, 160, 160, false, false, 160, 120},
      {800, 600, 160, 160, true, false, 160, 160},
      {100, 80, 160, 160, false, true, 100, 80},
      {100, 80, 160, 160, false, false, 160, 128},
  };
  for (const auto &c : cases) {
    TBitmap32 b = FlatBitmap(c.W, c.H, 0xFF336699);
    ResizeImage(b, c.BoxW, c.BoxH, c.Crop, c.ReduceOnly);
    EXPECT_EQ(std::pair(b.Width(), b.Height()), std::pair(c.NewW, c.NewH));
    EXPECT_EQ(b.Pixel(b.Width() / 2, b.Height() / 2), 0xFF336699u);
  }
}

TEST(Geometry, ValidCrop)
{
  EXPECT_TRUE(ValidCrop(100, 50, QRect(0, 0, 100, 50)));
  EXPECT_FALSE(ValidCrop(100, 50, QRect(0, 0, 101, 50)));
  EXPECT_FALSE(ValidCrop(100, 50, QRect(-1, 0, 10, 10)));
  EXPECT_FALSE(ValidCrop(100, 50, QRect(5, 5, 0, 10)));
}

TEST(Pixels, RemoveTransparencyAndCheckerboard)
{
  TBitmap32 b(16, 16);
  b.Clear(0x80FF0000);
  b.SetPixel(0, 0, 0xFF123456);
  TBitmap32 c = b;
  RemoveTransparency(b, 0xFF0000FF);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF123456u);
  // (bg * (255 - a) + c * a) div 255 with a = 128
  EXPECT_EQ(b.Pixel(1, 1), Color32(128, 0, 127));
  TransparencyCheckeredBackground(c);
  EXPECT_EQ(c.Pixel(1, 0), Color32((204 * 127 + 255 * 128) / 255, 204 * 127 / 255, 204 * 127 / 255));
  EXPECT_EQ(c.Pixel(9, 0), Color32(255, 127, 127)); // the white square to the right
  EXPECT_EQ(c.Pixel(9, 9), c.Pixel(1, 1));          // grey again diagonally
}

TEST(Logo, PositionsAndWatermark)
{
  struct TCase {
    TImageTextPosition Position;
    int X, Y;
  } cases[] = {
      {ipBottomRight, 890, 740}, {ipTopLeft, 10, 10},     {ipCenter, 460, 385},
      {ipTopRight, 890, 10},     {ipBottomLeft, 10, 740}, {ipCenterLeft, 10, 385},
  };
  for (const auto &c : cases) {
    TBitmap32 target = FlatBitmap(1000, 800, 0xFF000000);
    TBitmap32 logo = FlatBitmap(100, 50, 0xFFFFFFFF);
    AddImageLogo(target, logo, c.Position, 10, 10, false, 100, false, 0, 0, 1.0);
    EXPECT_EQ(target.Pixel(c.X, c.Y), 0xFFFFFFFFu) << c.Position;
    EXPECT_EQ(target.Pixel(c.X - 1, c.Y), 0xFF000000u) << c.Position;
    EXPECT_EQ(target.Pixel(c.X + 99, c.Y + 49), 0xFFFFFFFFu) << c.Position;
    EXPECT_EQ(target.Pixel(c.X + 100, c.Y + 50), 0xFF000000u) << c.Position;
  }
  // Half transparency, a quarter turn and a double size cover 100 x 200 at the same corner.
  TBitmap32 target = FlatBitmap(1000, 800, 0xFF000000);
  TBitmap32 logo = FlatBitmap(100, 50, 0xFFFFFFFF);
  AddImageToBitmap(target, logo, ipBottomRight, 10, 10, 50, 90, 2.0);
  EXPECT_EQ(logo.MasterAlpha, 255); // a shared logo is drawn as it is, never changed
  EXPECT_EQ(target.Pixel(950, 700), Color32(127, 127, 127));
  EXPECT_EQ(target.Pixel(880, 700), 0xFF000000u);
  // An embossed watermark of a flat logo leaves mid-grey, so nothing changes inside it.
  TBitmap32 picture = FlatBitmap(200, 100, 0xFF405060);
  AddImageLogo(picture, logo, ipCenter, 0, 0, true, 100, false, 0, 0, 1.0);
  EXPECT_EQ(picture.Pixel(100, 50), 0xFF405060u);
}
