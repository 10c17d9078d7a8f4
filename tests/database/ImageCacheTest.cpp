// The viewer's read-ahead cache with a loader the tests control, and once
// with the real loader on a JPEG file.

#include "database/imagecache.h"
#include "common/DecodeGate.h"
#include "common/TestJpegs.h"
#include "common/TestUtil.h"
#include "imaging/ImgUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Records the order of loads; a picture is 2 x 1 pixels, or what the script says.
struct TScriptedLoader {
  std::mutex Lock;
  QStringList Loaded;
  std::atomic<int> DelayMs{0};

  TImageCacheLoader Loader()
  {
    return [this](TBitmap32 &aBitmap, const QString &aName, int32_t aRotation, QSize) {
      {
        std::lock_guard l(Lock);
        Loaded << aName;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs.load()));
      if (aName.startsWith(QLatin1String("broken")))
        throw std::runtime_error("Cannot read " + aName.toStdString());
      if (aName.startsWith(QLatin1String("empty")))
        return;
      aBitmap.SetSize(2, 1);
      aBitmap.SetPixel(0, 0, Color32(255, 0, 0));
      RotateBitmap32(aBitmap, aRotation);
    };
  }
  QStringList Order()
  {
    std::lock_guard l(Lock);
    return Loaded;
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
  lCache.SaveTo(QStringLiteral("B"), 0, Bitmap(3, 3));
  lCache.SaveTo(QStringLiteral("D"), 0, Bitmap(4, 4));
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 9000}, {QStringLiteral("C"), 0}});
  EXPECT_EQ(Names(lCache), (QStringList{"B", "A", "C"}));
  // B is kept as it was: its bitmap and its rotation.
  EXPECT_EQ(lCache.Find(QStringLiteral("B"))->Status, csInCache);
  EXPECT_EQ(lCache.Find(QStringLiteral("B"))->Rotation, 0);

  TBitmap32 lShown;
  QString lError;
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("C"), lShown, lError));
  EXPECT_EQ(lError, QString());
  EXPECT_EQ(lShown.Width(), 2);
  EXPECT_EQ(lScript.Order(), (QStringList{"A", "C"}));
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

TEST(ImageCache, LoadFinishingAfterTheViewerStoredOrTurnedDoesNotOverwrite)
{
  TScriptedLoader lScript;
  lScript.DelayMs = 150;
  TImageCache lCache(lScript.Loader());
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
  // Wait until A is being loaded, then store the viewer's own picture.
  QElapsedTimer t;
  t.start();
  while (lCache.Find(QStringLiteral("A"))->Status != csLoading && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(lCache.Find(QStringLiteral("A"))->Status, csLoading);
  lCache.SaveTo(QStringLiteral("A"), 0, Bitmap(7, 7));
  // B is turned while still waiting: it loads turned.
  lCache.Rotate(QStringLiteral("B"), 9000);

  TBitmap32 lShown;
  QString lError;
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("B"), lShown, lError));
  EXPECT_EQ(lShown.Width(), 1);
  ASSERT_TRUE(lCache.LoadFrom(QStringLiteral("A"), lShown, lError));
  EXPECT_EQ(lShown.Width(), 7);
}

TEST(ImageCache, EntryDroppedDuringTheWaitEndsTheWait)
{
  TScriptedLoader lScript;
  lScript.DelayMs = 100;
  TImageCache lCache(lScript.Loader());
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}});
  QTimer::singleShot(20, &lCache, [&lCache] { lCache.LoadIntoCache({{QStringLiteral("A"), 0}}); });
  TBitmap32 lShown;
  QString lError;
  EXPECT_FALSE(lCache.LoadFrom(QStringLiteral("B"), lShown, lError));
  EXPECT_EQ(Names(lCache), QStringList{"A"});
}

TEST(ImageCache, DestroyedWhileLoadFromWaits)
{
  TScriptedLoader lScript;
  lScript.DelayMs = 200;
  auto *lCache = new TImageCache(lScript.Loader());
  lCache->LoadIntoCache({{QStringLiteral("A"), 0}});
  QObject lContext;
  QTimer::singleShot(30, &lContext, [&lCache] {
    delete lCache;
    lCache = nullptr;
  });
  TBitmap32 lShown = Bitmap(5, 5);
  QString lError;
  EXPECT_FALSE(lCache->LoadFrom(QStringLiteral("A"), lShown, lError));
  EXPECT_EQ(lCache, nullptr);
  EXPECT_EQ(lShown.Width(), 5);
}

TEST(ImageCache, CancelEndsWaitingWithTheEmptyBitmap)
{
  TScriptedLoader lScript;
  lScript.DelayMs = 200;
  TImageCache lCache(lScript.Loader());
  lCache.LoadIntoCache({{QStringLiteral("A"), 0}});
  QTimer::singleShot(20, &lCache, [&lCache] { lCache.Cancel(); });
  TBitmap32 lShown = Bitmap(5, 5);
  QString lError;
  EXPECT_TRUE(lCache.LoadFrom(QStringLiteral("A"), lShown, lError));
  EXPECT_TRUE(lShown.Empty());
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
  EXPECT_TRUE(lGate.SawStop());
  EXPECT_EQ(lGate.StepsAfterStop(), 0);
}
