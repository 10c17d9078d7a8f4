/*
 * Checks bitmaps, resampling filters, the row threads and geometric transforms against values
 * worked out by hand, against each other and against a slow reference. Most tests build a small
 * source in code, set its Resampler, run StretchTransfer or Transform into a destination of the
 * wanted size and compare pixels. The thread count is shared by the whole process, so the tests
 * that change it set it back to 0 at their end.
 */
#include "ImagingTestUtil.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/Parallel.h"
#include "imaging/Resamplers.h"
#include "imaging/Transforms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(Bitmap32, NewBitmapsAreTransparentBlackAndAbsurdSizesRaise)
{
  TBitmap32 b(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(b.Pixel(x, y), 0u);
  EXPECT_EQ(b.Image().format(), QImage::Format_ARGB32);
  EXPECT_THROW(b.SetSize(70000, 10), EImagingError);
  // Here the area is what is too large: 1.6 billion pixels, or 6.4 GB at four bytes each.
  EXPECT_THROW(b.SetSize(40000, 40000), EImagingError);
  EXPECT_THROW(b.SetSize(-1, 10), EImagingError);
  EXPECT_EQ(b.Width(), 7); // a refused size keeps the bitmap
}

TEST(Bitmap32, BlendAndMergeFollowTheirDefinitions)
{
  // Blend keeps the alpha of B, Merge works out a new one. In the last row red blends to (17 * 128
  // + 255 * 127) / 255 = 135.5 and is expected as 0x87, which is 135, so the fraction is dropped.
  struct TCase {
    TColor32 F, B;
    uint8_t Master;
    TColor32 Blend, Merge;
  } cases[] = {
      // opaque foreground replaces the colour; blend keeps the destination's alpha
      {0xFF102030, 0x80FFFFFF, 255, 0x80102030, 0xFF102030},
      // transparent foreground changes nothing
      {0x00102030, 0xFF405060, 255, 0xFF405060, 0xFF405060},
      // half over opaque white
      {0x80000000, 0xFFFFFFFF, 255, 0xFF7F7F7F, 0xFF7F7F7F},
      // master alpha 0 hides the source
      {0xFF000000, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF},
      // merge onto a transparent destination takes the source as it is
      {0x80112233, 0x00FFFFFF, 255, 0x00879098, 0x80112233},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(BlendPixel(c.F, c.B, c.Master), c.Blend) << std::hex << c.F << " on " << c.B;
    EXPECT_EQ(MergePixel(c.F, c.B, c.Master), c.Merge) << std::hex << c.F << " on " << c.B;
  }
}

TEST(Bitmap32, DrawToClipsAndUsesTheDrawMode)
{
  TBitmap32 dst = FlatBitmap(4, 4, 0xFF0000FF);
  TBitmap32 src = FlatBitmap(3, 3, 0x80FF0000);
  src.DrawTo(dst, 2, 2); // opaque: copies alpha too
  EXPECT_EQ(dst.Pixel(3, 3), 0x80FF0000u);
  EXPECT_EQ(dst.Pixel(1, 1), 0xFF0000FFu);
  src.DrawMode = dmBlend;
  // Of the 3 x 3 source only its pixel (2, 2) lands inside, on (0, 0). The neighbour at (1, 0)
  // must therefore stay as it was.
  src.DrawTo(dst, -2, -2);
  EXPECT_EQ(dst.Pixel(0, 0), BlendPixel(0x80FF0000, 0xFF0000FF, 255));
  EXPECT_EQ(dst.Pixel(1, 0), 0xFF0000FFu);
}

TEST(Resamplers, KernelsHaveTheirDocumentedShapes)
{
  const double pi = 3.14159265358979323846;
  // Not usable at 0, where it would divide by zero; the table gives the value 1 there directly.
  auto sinc = [pi](double x) { return std::sin(pi * x) / (pi * x); };
  struct TCase {
    TKernelKind Kind;
    double X, Value;
  } cases[] = {
      {kkLanczos, 0, 1},
      {kkLanczos, 1, 0},
      {kkLanczos, 0.5, sinc(0.5) * sinc(0.5 / 3)},
      {kkLanczos, 3.2, 0},
      {kkMitchell, 0, 16.0 / 18},
      {kkMitchell, 1, 1.0 / 18},
      {kkMitchell, 2, 0},
      {kkCubic, 0, 1},
      {kkCubic, 1, 0},
      {kkCubic, 1.5, -0.0625},
      {kkGaussian, 0.5, std::exp(-0.5)},
      {kkLinear, 0.25, 0.75},
      {kkHermite, 0.5, 0.5},
      {kkSpline, 0, 2.0 / 3},
      {kkBox, 0.4, 1},
      {kkBox, 0.6, 0},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(KernelValue(c.Kind, c.X), c.Value, 1e-9) << c.Kind << " at " << c.X;
  EXPECT_EQ(KernelRadius(kkLanczos), 3.0);
}

TEST(Resamplers, EveryFilterKeepsAFlatPictureFlat)
{
  const TColor32 colour = 0xFF3C8AD2;
  // Weights that don't add up to one would shift the colour, so the match has to be exact. One
  // size shrinks both axes and the other enlarges both.
  for (int f = g32rBox; f <= g32rDraft; ++f) {
    for (auto size : {std::pair{37, 23}, std::pair{250, 90}}) {
      TBitmap32 src = FlatBitmap(100, 60, colour);
      src.Resampler = TG32ResamplingFilter(f);
      TBitmap32 dst(size.first, size.second);
      StretchTransfer(dst, src);
      for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x)
          ASSERT_EQ(dst.Pixel(x, y), colour) << "filter " << f << " at " << x << "," << y;
    }
  }
}

TEST(Resamplers, BoxHalvingAveragesPairs)
{
  TBitmap32 src(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      src.SetPixel(x, y, Color32(x * 60, y * 100, 0));
  src.Resampler = g32rBox;
  TBitmap32 dst(2, 1);
  StretchTransfer(dst, src);
  // Each result averages two columns and both rows: red (0 + 60) / 2 = 30 and (120 + 180) / 2 =
  // 150, green (0 + 100) / 2 = 50.
  EXPECT_EQ(dst.Pixel(0, 0), Color32(30, 50, 0));
  EXPECT_EQ(dst.Pixel(1, 0), Color32(150, 50, 0));
}

TEST(Resamplers, TransparentBordersLeaveNoFringe)
{
  // A pure red square inside a transparent border: no black creeps in.
  TBitmap32 src(40, 40);
  // The pixels around the square are transparent but black. Averaging the channels without regard
  // to alpha would darken the red along the edge.
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x)
      src.SetPixel(x, y, Color32(255, 0, 0));
  for (TG32ResamplingFilter f : {g32rLanczos3, g32rLinear, g32rMitchell}) {
    src.Resampler = f;
    TBitmap32 dst(27, 27);
    StretchTransfer(dst, src);
    for (int y = 0; y < dst.Height(); ++y)
      for (int x = 0; x < dst.Width(); ++x)
        if (AlphaOf(dst.Pixel(x, y)) > 0) {
          ASSERT_EQ(dst.Pixel(x, y) & 0x00FFFFFF, 0x00FF0000u) << "filter " << f << " at " << x << "," << y;
        }
  }
}

TEST(Resamplers, LargePicturesGiveTheSameResultOnManyThreads)
{
  TBitmap32 src;
  src.TakeImage(PatternImage(3000, 2000)); // large enough to split into rows
  src.Resampler = g32rLanczos3;
  TBitmap32 a(1000, 700), b(1000, 700);
  // The pictures must be equal bit for bit, so a row may not depend on how the work was divided.
  SetImagingThreads(4);
  StretchTransfer(a, src);
  SetImagingThreads(1);
  StretchTransfer(b, src);
  SetImagingThreads(0);
  EXPECT_EQ(a.Image(), b.Image());
}

TEST(Parallel, AThrowingChunkRethrowsAndTheNextLoopIsParallelAgain)
{
  SetImagingThreads(4);
  // Returns how many different threads ran a chunk. The high cost passed to ParallelRows makes
  // eight rows worth dividing.
  const auto Threads = [](bool aThrowOnFirst) {
    std::mutex lock;
    std::set<std::thread::id> ids;
    ParallelRows(8, 1e9, [&](int first, int) {
      {
        std::lock_guard<std::mutex> guard(lock);
        ids.insert(std::this_thread::get_id());
      }
      // Keeps each chunk busy long enough that one quick thread can't take them all before the
      // others start.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (aThrowOnFirst && first == 0)
        throw EImagingError(std::string("chunk failed"));
    });
    return ids.size();
  };
  EXPECT_THROW(Threads(true), EImagingError); // the calling thread's own chunk
  // More than one thread shows that the exception left nothing behind that would make later loops
  // run on the calling thread alone.
  EXPECT_GT(Threads(false), 1u);
  SetImagingThreads(0);
}

TEST(Transforms, ShrinkingWidensTheKernel)
{
  // A one-pixel checkerboard shrunk to a quarter is an even grey, not moire.
  TBitmap32 src(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      src.SetPixel(x, y, (x + y) % 2 ? Color32(255, 255, 255) : Color32(0, 0, 0));
  // At a quarter of the size the Lanczos radius of 3 has to cover 12 source pixels to each side.
  // Black and white then even out near 127.5.
  src.Resampler = g32rLanczos3;
  TAffineTransformation t;
  t.Scale(0.25, 0.25);
  TBitmap32 dst(16, 16);
  Transform(dst, src, t);
  // The outer two pixels are left out, because the widened kernel reaches furthest past the border
  // there.
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x)
      ASSERT_NEAR(RedOf(dst.Pixel(x, y)), 128, 12) << x << "," << y;
}

TEST(Transforms, QuarterTurnsAndAffineTurnsAgree)
{
  TBitmap32 src;
  src.TakeImage(PatternImage(5, 3));
  TBitmap32 turned = src;
  turned.Rotate90();
  ASSERT_EQ(turned.Width(), 3);
  ASSERT_EQ(turned.Height(), 5);
  // Pixel centres are integer points: a turn about the origin, then moved into place.
  TAffineTransformation t;
  t.Rotate(90);
  // The turn takes (x, y) to (-y, x). With three rows x then runs from -2 to 0, and moving by 2
  // brings it to 0 to 2.
  t.Translate(2, 0);
  TBitmap32 dst(3, 5);
  Transform(dst, src, t);
  EXPECT_EQ(dst.Image(), turned.Image());
  // The former top row is the right column.
  EXPECT_EQ(turned.Pixel(2, 0), src.Pixel(0, 0));
  EXPECT_EQ(turned.Pixel(2, 4), src.Pixel(4, 0));
}

TEST(Transforms, ProjectiveMappingOfTheSameRectangleCopies)
{
  TBitmap32 src;
  src.TakeImage(PatternImage(8, 6));
  TProjectiveTransformation p;
  // The corners are pixel centres, so 8 x 6 pixels span 0 to 7 and 0 to 5.
  const QPointF corners[4] = {{0, 0}, {7, 0}, {7, 5}, {0, 5}};
  ASSERT_TRUE(p.SetMapping(QRectF(0, 0, 7, 5), corners));
  TBitmap32 dst(8, 6);
  Transform(dst, src, p);
  EXPECT_EQ(dst.Image(), src.Image());
  // Four points on one line enclose no area, so no mapping exists and SetMapping returns false.
  const QPointF flat[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_FALSE(p.SetMapping(QRectF(0, 0, 7, 5), flat));
}

namespace {
// One axis of the resampler, computed the plain way in doubles.
std::vector<std::vector<std::pair<int, double>>> ReferenceWeights(int aSrc, int aDst, TKernelKind aKind)
{
  // Shrinking widens the kernel by the ratio: 53 to 20 gives 2.65 and a support of 7.95. When
  // enlarging, the scale stays 1 and the support 3.
  double ratio = double(aSrc) / aDst, scale = std::max(1.0, ratio), support = KernelRadius(aKind) * scale;
  std::vector<std::vector<std::pair<int, double>>> all(aDst);
  for (int i = 0; i < aDst; ++i) {
    // Pixel centres lie at half positions here. For 53 to 20 the first one maps to 0.5 * 2.65 =
    // 1.325, and the inner loop, cut off at the border, takes source pixels 0 to 9.
    double center = (i + 0.5) * ratio, sum = 0;
    for (int j = std::max(0, int(std::floor(center - support))); j < std::min(aSrc, int(std::ceil(center + support)));
         ++j) {
      double w = KernelValue(aKind, (j + 0.5 - center) / scale);
      all[i].push_back({j, w});
      sum += w;
    }
    // Makes the weights add up to one again, also where the border cut part of the kernel away.
    for (auto &p : all[i])
      p.second /= sum;
  }
  return all;
}
} // namespace

TEST(Resamplers, SeparablePassesMatchAPlainReference)
{
  // Smooth and away from 0 and 255, so no pass clamps an overshoot; opaque,
  // so the colour is resampled as it is (transparent pictures: see below).
  TBitmap32 src(53, 41);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 53; ++x)
      src.SetPixel(
          x, y,
          Color32(uint8_t(128 + 80 * std::sin(x * 0.3)), uint8_t(128 + 80 * std::cos(y * 0.2)), uint8_t(60 + x + y)));
  src.Resampler = g32rLanczos3;
  // Both axes shrink, both grow, one keeps its size while the other shrinks, and in the last pair
  // one shrinks while the other grows.
  for (auto size : {std::pair{20, 17}, std::pair{90, 70}, std::pair{53, 12}, std::pair{7, 41}, std::pair{30, 80}}) {
    TBitmap32 dst(size.first, size.second);
    StretchTransfer(dst, src);
    auto wx = ReferenceWeights(53, size.first, kkLanczos), wy = ReferenceWeights(41, size.second, kkLanczos);
    int worst = 0;
    for (int y = 0; y < size.second; ++y)
      for (int x = 0; x < size.first; ++x)
        for (int c = 0; c < 4; ++c) {
          double v = 0;
          for (auto [sy, fy] : wy[y])
            for (auto [sx, fx] : wx[x])
              v += fx * fy * ((src.Pixel(sx, sy) >> (8 * c)) & 0xFF);
          // Lanczos has negative weights, so a sum can fall slightly outside the range of a byte.
          int expected = int(std::clamp(std::lround(v), 0L, 255L));
          worst = std::max(worst, std::abs(int((dst.Pixel(x, y) >> (8 * c)) & 0xFF) - expected));
        }
    // The reference rounds once at the end, while separate passes may each round, so a difference
    // of two levels is allowed.
    EXPECT_LE(worst, 2) << size.first << "x" << size.second;
  }
}
