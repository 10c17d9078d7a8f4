/*
 * Checks pixel operations against results worked out beforehand. Kernels, emboss and whitening run
 * on one-colour pictures, where a single value describes the whole outcome. For the blur, the same
 * random picture goes through twBlur and through ReferenceBlur, and the two results are compared
 * byte by byte. The shadow tests follow one set of settings from offset to margins to the enlarged
 * picture. Bitmaps and settings are built inside the tests, so no test depends on another having
 * run.
 */
#include "ImagingTestUtil.h"

#include "imaging/ImagingError.h"
#include "imaging/Resamplers.h"
#include "imaging/twDropShadow.h"
#include "imaging/twGraphicsBlur.h"
#include "imaging/twgr32.h"

#include <QRect>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
// Opaque, with three different colour bytes, so that swapped channels would show.
constexpr TColor32 kFlat = 0xFF5A7896;

bool AllPixels(const TBitmap32 &aBitmap, TColor32 aColor)
{
  for (int y = 0; y < aBitmap.Height(); ++y)
    for (int x = 0; x < aBitmap.Width(); ++x)
      if (aBitmap.Pixel(x, y) != aColor)
        return false;
  return true;
}
} // namespace

TEST(Filters, KernelsOnAFlatPicture)
{
  // Weights that add up to their divisor give a flat colour back. Where they add up to 0, as with
  // 8 in the centre and -1 around it, a channel of 90 becomes 8 * 90 - 8 * 90 = 0 and alpha alone
  // remains.
  struct TCase {
    TGraphicFilter Filter;
    TColor32 Expected;
  } cases[] = {
      {gfNone, kFlat},         {gfSoften, kFlat},         {gfBlur, kFlat},
      {gfHighPass, kFlat},     {gfEdgeEnhance, kFlat},    {gfSharpen, kFlat},
      {gfSharpenMore, kFlat},  {gfSharpenLess, kFlat},    {gfSharpenEvenLess, kFlat},
      {gfLaplace, 0xFF000000}, {gfFindEdges, 0xFF000000},
  };
  for (const auto &c : cases) {
    TBitmap32 b = FlatBitmap(9, 7, kFlat);
    ConvolveExpand(b, c.Filter);
    EXPECT_TRUE(AllPixels(b, c.Expected)) << "filter " << c.Filter;
  }
}

TEST(Filters, SharpenLevels)
{
  for (int level = 1; level <= 10; ++level) {
    TBitmap32 b = FlatBitmap(5, 5, kFlat);
    SharpenImage(b, level);
    EXPECT_TRUE(AllPixels(b, kFlat)) << level;
  }
  TKernel3x3 ray;
  int divisor = 0;
  GetSharpenArray(5, ray, divisor);
  // Index 4 is the centre of the 3 x 3 kernel. A flat picture survives 20 over 12 if the other
  // eight weights add up to 12 - 20 = -8.
  EXPECT_EQ(ray[4], 20);
  EXPECT_EQ(divisor, 12);
  try {
    GetSharpenArray(11, ray, divisor);
    FAIL();
  } catch (const EImagingError &e) {
    EXPECT_STREQ(e.what(), "Invalid sharpen value 11.Value must be between 1 and 10.");
  }
}

TEST(Filters, ConvolutionRepeatsTheEdgesAndKeepsAlpha)
{
  // A vertical edge: Laplace lights the pixels on both sides, the outer columns see repeated edges.
  TBitmap32 b(4, 3);
  // Columns 0 and 1 hold 0, columns 2 and 3 hold 100. Repeating the edge gives column 3 eight
  // neighbours of 100, hence 0; counting the missing ones as 0 would give 800 - 500 = 300, a false
  // bright line.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      b.SetPixel(x, y, x < 2 ? 0x40000000 : 0x40646464);
  ConvolveExpand(b, gfLaplace);
  EXPECT_EQ(b.Pixel(0, 1), 0x40000000u);
  EXPECT_EQ(b.Pixel(1, 1), 0x40000000u); // 0 * 8 - 3 * 100 -> clamped to 0
  EXPECT_EQ(b.Pixel(2, 1), 0x40FFFFFFu); // 100 * 8 - 5 * 100 = 300 -> 255
  EXPECT_EQ(b.Pixel(3, 1), 0x40000000u);
}

TEST(Filters, EmbossWatermarkWhitenAndSampler)
{
  TBitmap32 b = FlatBitmap(6, 4, kFlat);
  QuickEmboss(b);
  EXPECT_TRUE(AllPixels(b, 0xFF7F7F7F));

  TBitmap32 picture;
  picture.TakeImage(PatternImage(20, 10));
  TBitmap32 before = picture;
  // Mid-grey is the neutral watermark: even at 100 it must leave the picture as it was.
  WatermarkBlend32(picture, FlatBitmap(20, 10, 0xFF7F7F7F), 100, false);
  EXPECT_EQ(picture.Image(), before.Image());
  EXPECT_THROW(WatermarkBlend32(picture, FlatBitmap(3, 3, 0), 100, false), EImagingError);
  TBitmap32 dark = FlatBitmap(2, 2, 0xFF646464);
  WatermarkBlend32(dark, FlatBitmap(2, 2, 0xFF000000), 50, true);
  EXPECT_EQ(dark.Pixel(0, 0), 0xFFA4A4A4u); // +64 when reversed

  TBitmap32 w = FlatBitmap(2, 2, 0x80000000 | 0x0000FF);
  // Halfway to 255, a channel of 0 becomes 0x80; the low byte is already 255 and stays, and so
  // does alpha.
  WhitenImage(w, 50);
  EXPECT_EQ(w.Pixel(1, 1), 0x80808080u | 0xFFu);

  SetImageSampler(b, g32rBell);
  EXPECT_EQ(KernelOfFilter(b.Resampler), kkCubic);
  try {
    SetImageSampler(b, TG32ResamplingFilter(12));
    FAIL();
  } catch (const EImagingError &e) {
    EXPECT_STREQ(e.what(), "Internal error: Unknown resample filter type in SetImageSampler()");
  }
}

namespace {
// The blur computed the plain way, in doubles, for comparison.
void ReferenceBlur(std::vector<double> &aPix, int aW, int aH, const QRect &aRect, double aRadius,
                   std::vector<uint8_t> &aOut)
{
  auto at = [&](int x, int y, int c) -> double & { return aPix[(size_t(y) * aW + x) * 4 + c]; };
  // The share of an old value left after aRadius steps is 0.03. Radius 3 gives q = 0.3107, so a
  // step from 0 to 100 yields 100 - 100 * 0.3107 = 68.93 at its first pixel.
  double q = std::pow(0.03, 1.0 / aRadius);
  // Colours are weighted by alpha first, so that transparent pixels do not bleed theirs into the
  // neighbours: 200 at alpha 128 becomes 100.
  for (int y = aRect.top(); y <= aRect.bottom(); ++y)
    for (int x = aRect.left(); x <= aRect.right(); ++x)
      for (int c = 0; c < 3; ++c)
        at(x, y, c) = std::round(at(x, y, c) * at(x, y, 3) / 255.0 - 1e-9 * 0);
  // Runs forwards, then backwards over the result. The pixels take rounded values while s carries
  // the unrounded one on; rounding s too would change the bytes the test expects.
  auto pass = [&](int n, auto get) {
    for (int c = 0; c < 4; ++c) {
      double s = get(0, c);
      for (int i = 1; i < n; ++i)
        get(i, c) = std::nearbyint(s = get(i, c) - (get(i, c) - s) * q);
      s = get(n - 1, c);
      for (int i = n - 2; i >= 0; --i)
        get(i, c) = std::nearbyint(s = get(i, c) - (get(i, c) - s) * q);
    }
  };
  // Rows before columns: the column pass reads rounded row results, so the order affects the
  // outcome.
  for (int y = aRect.top(); y <= aRect.bottom(); ++y)
    pass(aRect.width(), [&](int i, int c) -> double & { return at(aRect.left() + i, y, c); });
  for (int x = aRect.left(); x <= aRect.right(); ++x)
    pass(aRect.height(), [&](int i, int c) -> double & { return at(x, aRect.top() + i, c); });
  aOut.resize(aPix.size());
  for (int y = 0; y < aH; ++y)
    for (int x = 0; x < aW; ++x) {
      // Undoes the weighting inside the rectangle: 100 at alpha 128 gives (25500 + 64) / 128, cut
      // to 199. Alpha 0 must not be divided by, and pixels outside are copied.
      double a = at(x, y, 3);
      bool inside = aRect.contains(x, y);
      for (int c = 0; c < 4; ++c) {
        double v = at(x, y, c);
        if (inside && c < 3)
          v = a == 0 ? 0 : std::min(255.0, std::floor((v * 255 + std::floor(a / 2)) / a));
        aOut[(size_t(y) * aW + x) * 4 + c] = uint8_t(v);
      }
    }
}
} // namespace

TEST(Blur, MatchesADoublePrecisionReference)
{
  std::mt19937 random(7);
  const int w = 150, h = 90;
  for (const QRect &rect : {QRect(0, 0, w, h), QRect(10, 5, 60, 40)}) {
    for (double radius : {0.7, 3.0, 25.0}) {
      TBitmap32 b(w, h);
      std::vector<double> pix(size_t(w) * h * 4);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Every third column is opaque, the others have random alpha.
          TColor32 c = random() | (x % 3 == 0 ? 0xFF000000u : 0u);
          b.SetPixel(x, y, c);
          for (int k = 0; k < 4; ++k)
            pix[(size_t(y) * w + x) * 4 + k] = (c >> (8 * k)) & 0xFF;
        }
      std::vector<uint8_t> expected;
      ReferenceBlur(pix, w, h, rect, radius, expected);
      twBlur(b, rect, radius);
      int mismatches = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 4; ++k)
            mismatches += ((b.Pixel(x, y) >> (8 * k)) & 0xFF) != expected[(size_t(y) * w + x) * 4 + k];
      EXPECT_EQ(mismatches, 0) << "radius " << radius;
    }
  }
}

TEST(Blur, TinyRadiusAndTransparentPictures)
{
  TBitmap32 b;
  b.TakeImage(PatternImage(30, 20, true));
  TBitmap32 before = b;
  twBlur(b, 0.005);
  EXPECT_EQ(b.Image(), before.Image());
  TBitmap32 clear(30, 20);
  twBlur(clear, 5);
  EXPECT_TRUE(AllPixels(clear, 0));
}

TEST(DropShadow, MarginsOffsetAndSize)
{
  TDropShadowSettings s;
  s.SymmetricBorder = true;
  ClearDropShadowSettings(s);
  EXPECT_TRUE(s.SymmetricBorder);
  int x = 0, y = 0;
  PolarToCartesian(5, 45, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(4, 4));
  TMargins m;
  GetDropShadowMargins(s, m);
  EXPECT_EQ((std::vector{m.Left, m.Right, m.Top, m.Bottom}), (std::vector{9, 9, 9, 9}));
  s.SymmetricBorder = false;
  GetDropShadowMargins(s, m);
  // 1 and 9 lie 4 to either side of 5, the 4 being the offset computed above; a symmetric border
  // takes the larger one on both sides.
  EXPECT_EQ((std::vector{m.Left, m.Right, m.Top, m.Bottom}), (std::vector{1, 9, 1, 9}));

  TBitmap32 picture = FlatBitmap(100, 50, 0xFFFFFFFF);
  AddDropShadow(picture, s);
  // 100 + 1 + 9 and 50 + 1 + 9. The picture covers x 1 to 100, the solid shadow x 5 to 104, so
  // column 102 shows shadow alone.
  ASSERT_EQ(picture.Width(), 110);
  ASSERT_EQ(picture.Height(), 60);
  EXPECT_EQ(picture.Pixel(1, 1), 0xFFFFFFFFu); // the picture at (1, 1)
  EXPECT_EQ(picture.Pixel(100, 50), 0xFFFFFFFFu);
  EXPECT_LT(AlphaOf(picture.Pixel(0, 0)), 10); // hardly any shadow above and left
  // The shadow's solid part lies (4, 4) further: beside the picture it is almost opaque black.
  TColor32 shadow = picture.Pixel(102, 30);
  EXPECT_GT(AlphaOf(shadow), 100);
  EXPECT_EQ(shadow & 0x00FFFFFF, 0u);
  EXPECT_LT(AlphaOf(picture.Pixel(109, 30)), AlphaOf(shadow)); // blurred towards the edge
}

TEST(DropShadow, NothingWithoutOffsetAndBlur)
{
  TDropShadowSettings s;
  s.Offset = 0;
  s.BlurWidth = 0;
  TBitmap32 picture = FlatBitmap(10, 5, kFlat);
  AddDropShadow(picture, s);
  EXPECT_EQ(picture.Width(), 10);
  // Back to the defaults, so that Enabled alone is what suppresses the shadow.
  s = TDropShadowSettings();
  s.Enabled = false;
  AddDropShadow(picture, s);
  EXPECT_EQ(picture.Width(), 10);
}
