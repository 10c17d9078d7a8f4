// A picture decoded once for its thumbnail and its resized image: the
// decode scale, the outputs against steps that decode on their own, workers
// meeting on one picture, failed decodes and what is freed when.

#include "ImagingTestUtil.h"
#include "ThumbNailTestUtil.h"
#include "common/DecodeSteps.h"
#include "common/TestJpegs.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "generator/HTMLPagePass.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/PictureSourceCache.h"
#include "imaging/Resamplers.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

const char kRealPhoto[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";

TBitmap32 Loaded(const QString &aFileName)
{
  TBitmap32 b;
  LoadImage32(b, aFileName, 0, 0, 0);
  return b;
}

// The largest and the mean difference of one channel between two pictures of one size.
struct TDifference {
  int Largest = 0;
  double Mean = 0;
};

TDifference Difference(const TBitmap32 &a, const TBitmap32 &b)
{
  TDifference d;
  int64_t lSum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int lShift : {0, 8, 16}) {
        const int lDiff = std::abs(int((a.Pixel(x, y) >> lShift) & 0xFF) - int((b.Pixel(x, y) >> lShift) & 0xFF));
        d.Largest = std::max(d.Largest, lDiff);
        lSum += lDiff;
      }
  d.Mean = double(lSum) / (3.0 * a.Width() * a.Height());
  return d;
}

void BuildBoth(const TThumbNailRun &aRun, TKelnoImageInfo &r)
{
  TBitmap32 b;
  LoadThumbnailSource(aRun, r, b);
  Create_ThumbNail_ThreadSafe(aRun, r, b);
  LoadImageSource(aRun, r, b);
  Modify_Image_ThreadSafe(aRun, r, b);
}

} // namespace

TEST(SourceNeed, MergesAndCovers)
{
  const struct {
    TSourceNeed A, B, Merged;
    bool ACoversB;
  } kCases[] = {
      {{150, 200}, {750, 1000}, {750, 1000}, false},
      {{750, 1000}, {150, 200}, {750, 1000}, true},
      {{800, 100}, {100, 800}, {800, 800}, false},
      {{}, {150, 200}, {}, true}, // full size serves every step
      {{150, 200}, {}, {}, false},
      {{0, 200}, {150, 200}, {}, true}, // one side 0 asks for full size
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(testing::Message() << c.A.MinHeight << "x" << c.A.MinWidth << " " << c.B.MinHeight << "x"
                                    << c.B.MinWidth);
    const TSourceNeed m = c.A.Merged(c.B);
    EXPECT_EQ(m.FullSize(), c.Merged.FullSize());
    if (!m.FullSize()) {
      EXPECT_EQ(m.MinHeight, c.Merged.MinHeight);
      EXPECT_EQ(m.MinWidth, c.Merged.MinWidth);
    }
    EXPECT_EQ(c.A.Covers(c.B), c.ACoversB);
  }
}

// The run engine's order: announce, thumbnail, image. The image gets the
// very pixels it got when decoded alone; the thumbnail is made from the
// image's finer scale, so it may differ by rounding only; nothing is held
// once both have loaded.
TEST_F(ThumbNailFixture, PictureDecodedOnceGivesTheOutputsOfTwoDecodes)
{
  // The one decode is at the smallest scale serving the larger need (the
  // image's, 1000 x 750); the thumbnail gets the scale of its own (200 x 150)
  // by halving it. Halving a quarter-scale decode gives the eighth-scale
  // one but for the chroma's smoothing; a full-size decode halved is a
  // little softer than the half-scale decode.
  const struct {
    const char *Name;
    QSize ThumbnailSource, ImageSource;
    int Largest; // thumbnails: the largest channel difference allowed
    double Mean; // and the mean one
  } kCases[] = {{"photo.jpg", {250, 188}, {500, 375}, 40, 2.5}, {"large.jpg", {500, 375}, {1000, 750}, 16, 1.5}};
  if (!QFile::copy(QString::fromLatin1(kRealPhoto), fSource + QStringLiteral("/photo.jpg")))
    GTEST_SKIP() << "the goexif sample files are not installed";
  MakePicture(QStringLiteral("large.jpg"), 4000, 3000);
  Settings.ImageCreationType = icOverwriteAll;
  FindImagesAndLoadImagesInfo(fFolders, fSource);
  ASSERT_EQ(SelectedImages->Count(), 2);
  THTMLPagePass lPass;
  ASSERT_TRUE(Create_Thumbnails_Initialize(fFolders, lPass));
  ASSERT_TRUE(Modify_Images_Initialize(fFolders));
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoImageInfo &r = *SelectedImages->Items(SelectedImages->IndexOf(QLatin1String(c.Name)));
    {
      TThumbNailRun lAlone;
      ASSERT_TRUE(Create_ThumbNailBefore(lAlone, r) && Modify_Image_Before(lAlone, r));
      BuildBoth(lAlone, r);
    }
    const TBitmap32 lThumbAlone = Loaded(r.ThumbnailFullFileName), lImageAlone = Loaded(r.NewImageFullFileName);
    QFile::remove(r.ThumbnailFullFileName);
    QFile::remove(r.NewImageFullFileName);

    TThumbNailRun lRun;
    ASSERT_TRUE(Create_ThumbNailBefore(lRun, r) && Modify_Image_Before(lRun, r));
    ShareSource(lRun, r, true);
    ShareSource(lRun, r, false);
    TBitmap32 lSource;
    LoadThumbnailSource(lRun, r, lSource);
    EXPECT_EQ(lSource.Image().size(), c.ThumbnailSource);
    EXPECT_EQ(lRun.Sources().Count(), 1); // kept for the image
    Create_ThumbNail_ThreadSafe(lRun, r, lSource);
    LoadImageSource(lRun, r, lSource);
    EXPECT_EQ(lSource.Image().size(), c.ImageSource);
    EXPECT_EQ(lRun.Sources().Count(), 0);
    Modify_Image_ThreadSafe(lRun, r, lSource);

    const TBitmap32 lImage = Loaded(r.NewImageFullFileName), lThumb = Loaded(r.ThumbnailFullFileName);
    EXPECT_TRUE(lImage.Image() == lImageAlone.Image());
    ASSERT_EQ(lThumb.Width(), lThumbAlone.Width());
    ASSERT_EQ(lThumb.Height(), lThumbAlone.Height());
    const TDifference d = Difference(lThumb, lThumbAlone);
    EXPECT_LE(d.Largest, c.Largest);
    EXPECT_LE(d.Mean, c.Mean);
  }
}

TEST(HalveBitmap, OddSidesAverageWhatTheyHave)
{
  TBitmap32 b(3, 3);
  const uint8_t kValues[3][3] = {{0, 100, 7}, {200, 101, 9}, {40, 60, 255}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      b.SetPixel(x, y, Color32(kValues[y][x], 0, 0));
  HalveBitmap(b);
  ASSERT_EQ(b.Image().size(), QSize(2, 2));
  EXPECT_EQ(RedOf(b.Pixel(0, 0)), 100); // (0 + 100 + 200 + 101) / 4, rounded
  EXPECT_EQ(RedOf(b.Pixel(1, 0)), 8);
  EXPECT_EQ(RedOf(b.Pixel(0, 1)), 50);
  EXPECT_EQ(RedOf(b.Pixel(1, 1)), 255);
  EXPECT_EQ(AlphaOf(b.Pixel(1, 1)), 255);
}

// Two workers on one picture: one decode, the same pixels for both.
TEST(PictureSourceCache, WorkersMeetingOnAPictureShareOneDecode)
{
  TPictureSourceCache lCache;
  lCache.Expect(QStringLiteral("p"), {150, 200});
  lCache.Expect(QStringLiteral("p"), {750, 1000});
  std::atomic<int> lDecodes{0};
  TSourceNeed lAsked;
  const auto lDecode = [&](const TSourceNeed &n, TBitmap32 &b) {
    ++lDecodes;
    lAsked = n;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    b = FlatBitmap(8, 6, 0xFF336699);
  };
  TBitmap32 lFirst, lSecond;
  std::thread lOther([&] { lCache.Load(QStringLiteral("p"), {750, 1000}, lSecond, lDecode); });
  lCache.Load(QStringLiteral("p"), {150, 200}, lFirst, lDecode);
  lOther.join();
  EXPECT_EQ(lDecodes, 1);
  EXPECT_EQ(lAsked.MinHeight, 750);
  EXPECT_EQ(lAsked.MinWidth, 1000);
  EXPECT_EQ(lFirst.Pixel(7, 5), 0xFF336699u);
  EXPECT_EQ(lSecond.Pixel(7, 5), 0xFF336699u);
  lFirst.SetPixel(0, 0, 0); // each step writes its own copy
  EXPECT_EQ(lSecond.Pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(lCache.Count(), 0);
}

// A failed decode is repeated by the next step, which reports its own error;
// a step that never loads leaves its picture until the steps are over; a
// picture nobody announced goes straight to the decoder at its own need.
TEST(PictureSourceCache, FailuresSkippedStepsAndUnannouncedPictures)
{
  TPictureSourceCache lCache;
  int lDecodes = 0;
  const auto lBroken = [&](const TSourceNeed &, TBitmap32 &) {
    ++lDecodes;
    throw EImagingError(std::string("broken"));
  };
  lCache.Expect(QStringLiteral("bad"), {10, 10});
  lCache.Expect(QStringLiteral("bad"), {20, 20});
  TBitmap32 b;
  EXPECT_THROW(lCache.Load(QStringLiteral("bad"), {10, 10}, b, lBroken), EImagingError);
  EXPECT_THROW(lCache.Load(QStringLiteral("bad"), {20, 20}, b, lBroken), EImagingError);
  EXPECT_EQ(lDecodes, 2);
  EXPECT_EQ(lCache.Count(), 0);

  TSourceNeed lAsked{-1, -1};
  const auto lDecode = [&](const TSourceNeed &n, TBitmap32 &aBitmap) {
    lAsked = n;
    aBitmap = FlatBitmap(4, 4, 0xFF000000);
  };
  lCache.Expect(QStringLiteral("skipped"), {10, 10});
  lCache.Expect(QStringLiteral("skipped"), {20, 20});
  lCache.Load(QStringLiteral("skipped"), {20, 20}, b, lDecode);
  EXPECT_EQ(lCache.Count(), 1);
  lCache.Forget(QStringLiteral("skipped"));
  EXPECT_EQ(lCache.Count(), 0);

  lCache.Load(QStringLiteral("alone"), {30, 40}, b, lDecode);
  EXPECT_EQ(lAsked.MinHeight, 30);
  EXPECT_EQ(lAsked.MinWidth, 40);
  EXPECT_EQ(lCache.Count(), 0);
}

// A refusal belongs to its run and to the file as it was: the picture's
// other steps in that run are refused without a decode, while the next run,
// or the file changed meanwhile, decodes it again.
TEST_F(ThumbNailFixture, ARefusalHoldsForItsRunAndItsFileOnly)
{
  fTemp.Write(QStringLiteral("pictures/big.jpg"), UniformGreyJpeg(11000, 11000, 8, 1));
  TKelnoImageInfo &r = Record(QStringLiteral("big.jpg"));
  TThumbNailRun lRun, lNextRun;
  enum TOutcome { oDecodedAndRefused, oRefusedBefore };
  const auto lImage = [&r](TThumbNailRun &aRun) {
    TBitmap32 b;
    LoadImageSource(aRun, r, b);
  };
  const struct {
    const char *Name;
    std::function<void()> Before;
    std::function<void()> Load;
    TOutcome Outcome;
  } kCases[] = {
      {"the thumbnail",
       {},
       [&] {
         TBitmap32 b;
         LoadThumbnailSource(lRun, r, b);
       },
       oDecodedAndRefused},
      {"the image in the same run", {}, [&] { lImage(lRun); }, oRefusedBefore},
      {"the image in the next run", {}, [&] { lImage(lNextRun); }, oDecodedAndRefused},
      {"the image of the file changed meanwhile",
       [&] { fTemp.Write(QStringLiteral("pictures/big.jpg"), UniformGreyJpeg(11000, 11000, 8, 2)); },
       [&] { lImage(lRun); }, oDecodedAndRefused},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    if (c.Before)
      c.Before();
    const TDecodeStepCount lSteps;
    if (c.Outcome == oRefusedBefore) {
      EXPECT_THROW(c.Load(), ERefusedBefore);
      EXPECT_EQ(lSteps.Steps(), 0);
    } else {
      EXPECT_THROW(c.Load(), EImagingError);
      EXPECT_GT(lSteps.Steps(), 100);
    }
  }
}
