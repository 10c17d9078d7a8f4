// The viewer's read-ahead cache with a loader the tests hold and release,
// and with the real loader on JPEG files.

#include "database/imagecache.h"
#include "common/DecodeGate.h"
#include "common/TestJpegs.h"
#include "common/TestUtil.h"
#include "core/WorkerThread.h"
#include "imaging/ImgUtils.h"

#include <QCoreApplication>
#include <QImage>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

namespace {

// Records the loads in order; a picture is 2 x 1 pixels, or what the name
// says. While Hold is set a load waits until released or given up, so a
// test decides what is under way.
struct TScriptedLoader {
  std::mutex Lock;
  std::condition_variable Changed;
  QStringList Loaded, Stopped;
  bool Hold = false;
  int Released = 0; // loads let go so far

  // A cache that goes does not wait for its loader: this waits for it
  // before the script goes.
  ~TScriptedLoader() { TPictureFetcher::JoinEndedWorkers(); }

  TImageCacheLoader Loader()
  {
    return [this](TBitmap32 &aBitmap, const QString &aName, int32_t aRotation, QSize) {
      {
        std::unique_lock l(Lock);
        const int lMine = Loaded.size();
        Loaded << aName;
        Changed.notify_all();
        while (Hold && Released <= lMine && !WorkStopRequested())
          Changed.wait_for(l, std::chrono::milliseconds(2));
        if (WorkStopRequested()) {
          Stopped << aName;
          throw EWorkStopped();
        }
      }
      if (aName.startsWith(QLatin1String("broken")))
        throw std::runtime_error("Cannot read " + aName.toStdString());
      if (aName.startsWith(QLatin1String("empty")))
        return;
      aBitmap.SetSize(2, 1);
      aBitmap.SetPixel(0, 0, Color32(255, 0, 0));
      RotateBitmap32(aBitmap, aRotation);
    };
  }
  void Release()
  {
    std::lock_guard l(Lock);
    ++Released;
    Changed.notify_all();
  }
  QStringList Order()
  {
    std::lock_guard l(Lock);
    return Loaded;
  }
  QStringList StoppedOnes()
  {
    std::lock_guard l(Lock);
    return Stopped;
  }
};

TBitmap32 Bitmap(int aWidth, int aHeight)
{
  TBitmap32 b(aWidth, aHeight);
  b.Clear(Color32(0, 0, 255));
  return b;
}

QStringList Names(const TImageCache &aCache)
{
  QStringList r;
  for (int i = 0; i < aCache.CacheItems().Count(); ++i)
    r << aCache.CacheItems().Items(i).FileName;
  return r;
}

} // namespace

TEST(ImageCache, KeepsRequestedFilesInOrderAndLoadsTheFirstQueuedFirst)
{
  TScriptedLoader lScript;
  TImageCache lCache(lScript.Loader());
  QStringList lArrived;
  lCache.OnItemLoaded = [&](TCacheItem &i) { lArrived << i.FileName; };
  lCache.SaveTo(QStringLiteral("B"), 0, Bitmap(3, 3));
  lCache.SaveTo(QStringLiteral("D"), 0, Bitmap(4, 4));
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 9000}, {QStringLiteral("C"), 0}});
  EXPECT_EQ(Names(lCache), (QStringList{"B", "A", "C"}));
  // B is kept as it was: its bitmap and its rotation.
  EXPECT_EQ(lCache.Find(QStringLiteral("B"))->Status, csInCache);
  EXPECT_EQ(lCache.Find(QStringLiteral("B"))->Rotation, 0);

  TBitmap32 lShown;
  QString lError;
  EXPECT_FALSE(lCache.LoadFrom(QStringLiteral("C"), lShown, lError)) << "not decoded yet: nothing waits";
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  EXPECT_EQ(lScript.Order(), (QStringList{"A", "C"}));
  EXPECT_EQ(lArrived, (QStringList{"A", "C"}));
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("C"), lShown, lError));
  EXPECT_EQ(lError, QString());
  EXPECT_EQ(lShown.Width(), 2);
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("B"), lShown, lError));
  EXPECT_EQ(lShown.Width(), 3);
  // Names compare exactly.
  EXPECT_FALSE(lCache.LoadFrom(QStringLiteral("b"), lShown, lError));
}

TEST(ImageCache, FailedLoadsGiveTheirMessageAndLeaveTheBitmap)
{
  TScriptedLoader lScript;
  TImageCache lCache(lScript.Loader());
  lCache.LoadIntoCache({{QStringLiteral("broken.jpg"), 0}, {QStringLiteral("empty.jpg"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  const struct {
    const char *Name;
    const char *Error;
  } kCases[] = {{"broken.jpg", "Cannot read broken.jpg"}, {"empty.jpg", "Internal error: Illegal image size"}};
  for (const auto &c : kCases) {
    TBitmap32 lShown = Bitmap(5, 5);
    QString lError;
    ASSERT_TRUE(lCache.LoadFrom(QString::fromLatin1(c.Name), lShown, lError)) << c.Name;
    EXPECT_EQ(lError, QString::fromLatin1(c.Error));
    EXPECT_EQ(lShown.Width(), 5) << c.Name;
    EXPECT_EQ(lCache.Find(QString::fromLatin1(c.Name))->Status, csError);
  }
}

TEST(ImageCache, RotationTurnsCachedPicturesAndRejectsOtherSteps)
{
  TImageCache lCache([](TBitmap32 &, const QString &, int32_t, QSize) {});
  lCache.SaveTo(QStringLiteral("A"), 0, Bitmap(4, 2));
  lCache.Rotate(QStringLiteral("A"), 9000);
  EXPECT_EQ(lCache.Find(QStringLiteral("A"))->Bitmap.Width(), 2);
  EXPECT_EQ(lCache.Find(QStringLiteral("A"))->Rotation, 0);
  lCache.Rotate(QStringLiteral("missing"), 4500); // not cached: nothing to turn
  try {
    lCache.Rotate(QStringLiteral("A"), 4500);
    FAIL() << "no error";
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), "Internal error: Illegal rotation angle 4500 in RotateLoadedImage.Rotate ");
  }
}

// What happens to a decode under way when the viewer changes its mind: the
// viewer's own picture stays, a turned or dropped entry's decode is given up,
// and the picture wanted now goes before a read-ahead.
TEST(ImageCache, ADecodeUnderWayGivesWayToWhatTheViewerWantsNow)
{
  TScriptedLoader lScript;
  lScript.Hold = true;
  TImageCache lCache(lScript.Loader());
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 1; }));
  // The viewer stored its own A meanwhile: the load's result must not replace it.
  lCache.SaveTo(QStringLiteral("A"), 0, Bitmap(7, 7));
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 2; })) << "A given up, B next";
  EXPECT_EQ(lScript.StoppedOnes(), QStringList{"A"});
  // B turned while it is decoded: decoded again, turned.
  lCache.Rotate(QStringLiteral("B"), 9000);
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 3; }));
  EXPECT_EQ(lScript.StoppedOnes(), (QStringList{"A", "B"}));
  // A new step wants C first: B (a read-ahead now) makes way, and comes after.
  lCache.LoadIntoCache({{QStringLiteral("C"), 0}, {QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 4; }));
  lScript.Release();
  lScript.Release();
  lScript.Release();
  lScript.Release();
  lScript.Release();
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  EXPECT_EQ(lScript.Order(), (QStringList{"A", "B", "B", "C", "B"}));
  TBitmap32 lShown;
  QString lError;
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("A"), lShown, lError));
  EXPECT_EQ(lShown.Width(), 7);
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("B"), lShown, lError));
  EXPECT_EQ(lShown.Width(), 1) << "turned";

  // An entry dropped while it is decoded is given up as well.
  lCache.LoadIntoCache({{QStringLiteral("D"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 6; }));
  lCache.LoadIntoCache({{QStringLiteral("E"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 7; }));
  EXPECT_EQ(lScript.StoppedOnes().last(), QStringLiteral("D"));
  EXPECT_EQ(Names(lCache), QStringList{"E"});
}

TEST(ImageCache, AWholePictureGoesBeforeTheReadAhead)
{
  TScriptedLoader lScript;
  lScript.Hold = true;
  TImageCache lCache(lScript.Loader());
  QStringList lWhole;
  lCache.OnFullSizeLoaded = [&](const QString &aName, int32_t, const TBitmap32 &aBitmap, const QString &) {
    lWhole << aName + QStringLiteral(" %1").arg(aBitmap.Width());
  };
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 1; }));
  lCache.LoadFullSize(QStringLiteral("A"), 9000, QSize());
  for (int i = 0; i < 3; ++i)
    lScript.Release();
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  EXPECT_EQ(lScript.Order(), (QStringList{"A", "A", "B"}));
  EXPECT_EQ(lWhole, QStringList{"A 1"});
}

TEST(ImageCache, GoneOrCancelledItDecodesAndReportsNothingMore)
{
  TScriptedLoader lScript;
  lScript.Hold = true;
  int lArrived = 0;
  {
    TImageCache lCache(lScript.Loader());
    lCache.OnItemLoaded = [&](TCacheItem &) { ++lArrived; };
    lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
    ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 1; }));
  } // closing never waits for the decode under way
  TPictureFetcher::JoinEndedWorkers();
  EXPECT_EQ(lScript.StoppedOnes(), QStringList{"A"});

  TImageCache lCache(lScript.Loader());
  lCache.OnItemLoaded = [&](TCacheItem &) { ++lArrived; };
  lCache.LoadIntoCache({{QStringLiteral("C"), 0}, {QStringLiteral("D"), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lScript.Order().size() == 2; }));
  lCache.Cancel();
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(lScript.Order(), (QStringList{"A", "C"}));
  EXPECT_EQ(lArrived, 0);
}

TEST(ImageCache, RealLoaderDecodesAJpegTurned)
{
  TTempFolder lTemp;
  const QString lFile = lTemp.File(QStringLiteral("wide.jpg"));
  QImage lImage(40, 20, QImage::Format_RGB32);
  lImage.fill(Qt::green);
  ASSERT_TRUE(lImage.save(lFile, "JPEG"));
  TImageCache lCache;
  lCache.LoadIntoCache({{lFile, 9000}, {lTemp.File(QStringLiteral("missing.jpg")), 0}});
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  TBitmap32 lShown;
  QString lError;
  ASSERT_TRUE(lCache.LoadFrom(lFile, lShown, lError));
  EXPECT_EQ(lError, QString());
  EXPECT_EQ(lShown.Width(), 20);
  EXPECT_EQ(lShown.Height(), 40);
  ASSERT_TRUE(lCache.LoadFrom(lTemp.File(QStringLiteral("missing.jpg")), lShown, lError));
  EXPECT_FALSE(lError.isEmpty());
}

TEST(ImageCache, RealLoaderReadsPicturesReducedToTheScreen)
{
  TTempFolder lTemp;
  const QString lFile = lTemp.File(QStringLiteral("big.jpg"));
  QImage lImage(1600, 1200, QImage::Format_RGB32);
  lImage.fill(Qt::darkCyan);
  ASSERT_TRUE(lImage.save(lFile, "JPEG"));
  const struct {
    QSize Screen;
    int32_t Rotation;
    QSize Decoded;
  } kCases[] = {
      {{}, 0, {1600, 1200}},           // no screen: full size
      {{800, 600}, 0, {800, 600}},     // half fits exactly
      {{400, 400}, 0, {400, 300}},     // fitted 400 x 300: a quarter
      {{1000, 1000}, 0, {1000, 750}},  // half would be too small: read whole, then fitted
      {{600, 800}, 9000, {600, 800}},  // turned, then fitted
      {{3000, 3000}, 0, {1600, 1200}}, // never enlarged
  };
  for (const auto &c : kCases) {
    TBitmap32 b;
    ImageCacheDefaultLoader(b, lFile, c.Rotation, c.Screen);
    EXPECT_EQ(QSize(b.Width(), b.Height()), c.Decoded) << c.Screen.width() << " x " << c.Screen.height();
  }
  // The read-ahead decodes for the screen it was told.
  TImageCache lCache;
  lCache.SetScreenSize({400, 400});
  lCache.LoadIntoCache({{lFile, 0}});
  ASSERT_TRUE(WaitUntil([&] { return lCache.Idle(); }));
  TBitmap32 lShown;
  QString lError;
  ASSERT_TRUE(lCache.LoadFrom(lFile, lShown, lError));
  EXPECT_EQ(lShown.Width(), 400);
}

// Closing the viewer gives up the picture its read-ahead is decoding at the
// next row: the window closes at once, whatever the picture costs.
TEST(ImageCache, ClosingGivesUpTheDecodeUnderWay)
{
  TTempFolder lTemp;
  const QString lFile = lTemp.Write("big.jpg", UniformGreyJpeg(640, 480));
  TDecodeGate lGate;
  auto lCache = std::make_unique<TImageCache>();
  lCache->LoadIntoCache({{lFile, 0}});
  ASSERT_TRUE(lGate.WaitUntilHeld());
  lCache.reset();
  TPictureFetcher::JoinEndedWorkers();
  EXPECT_TRUE(lGate.SawStop());
  EXPECT_EQ(lGate.StepsAfterStop(), 0);
}
