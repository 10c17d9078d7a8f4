// The background picture loader with real workers: pool sizes, movie order,
// costly pictures after and beside ordinary ones, thumbnail sizes from real
// files, failures, silence after a stop, and the join that runs no events.

#include "ImagingTestUtil.h"
#include "common/DecodeGate.h"
#include "common/TestJpegs.h"
#include "common/TestUtil.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "imaging/DecodeMemory.h"
#include "imaging/twImageViewer/twImageLoader.h"
#include "imaging/twImageViewer/twImageViewerBase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Runs the picture loader with live worker threads and checks what reaches a viewer that records
// its callbacks. Pictures are queued with Add and started with Execute; workers load them, and
// their reports arrive while the test thread serves events in WaitFor or ServeFor. Several tests
// replace the decoding with a small load body, so their paths need not exist; others decode files
// written to a temporary folder. Worker threads and the decode budget are shared beyond a single
// loader, so the fixture joins the threads and restores the budget after a test.
struct TArrival {
  QString Error;
  int BitmapWidth = 0, BitmapHeight = 0;
  int Width = 0, Height = 0;
  TColor32 Corner = 0, Centre = 0;
};

// Maps keyed by picture ID keep the last report for an ID, while ArrivalCount counts repeated ones
// too. The fields have no lock: tests read them between event rounds, so the callbacks must run on
// the test thread.
class TRecordingViewer : public TtwImageViewerBase {
public:
  void ThumbnailAvailable(int32_t aID, const QString &aError, TBitmap32 &aBitmap, int32_t aWidth,
                          int32_t aHeight) override
  {
    TArrival a{aError, aBitmap.Width(), aBitmap.Height(), aWidth, aHeight};
    // A report may carry an empty bitmap, which has no pixel to sample; Corner and Centre then
    // stay 0.
    if (!aBitmap.Empty()) {
      a.Corner = aBitmap.Pixel(0, 0);
      a.Centre = aBitmap.Pixel(aBitmap.Width() / 2, aBitmap.Height() / 2);
    }
    Arrivals[aID] = a;
    // A deep copy, so the record does not depend on what happens to aBitmap after the callback
    // returns.
    Bitmaps[aID] = aBitmap.Image().copy();
    ++ArrivalCount;
  }
  TThumbnailFit ThumbnailFit() const override { return Fit; }
  void ThumbnailPaintImageAvailable(int32_t aID, QImage &aImage) override { PaintImages[aID] = aImage; }
  void FullImageAvailable(int32_t, TBitmap32 &) override {}
  void LoadingCompleted() override { ++Completed; }

  std::map<int, TArrival> Arrivals;
  std::map<int, QImage> Bitmaps, PaintImages;
  TThumbnailFit Fit;
  int ArrivalCount = 0;
  int Completed = 0;
};

// Serves the posted reports until aDone holds or 20 s have passed.
template <typename F> bool WaitFor(F aDone)
{
  QElapsedTimer t;
  t.start();
  // The condition is tested before events are served, so one that already holds returns without
  // running any. The short sleep keeps the loop from spinning when the event queue is empty.
  while (!aDone() && t.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more after the deadline, so a condition met in the last round still counts as
  // success.
  return aDone();
}

// Serves events for the full time whatever happens. Tests use it to show that something does not
// arrive: a late report would get its chance to run here.
void ServeFor(int aMilliseconds)
{
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < aMilliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ImageLoaderTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    // Joined before the budget changes, so no worker is decoding under one budget while another is
    // set. This also covers a test that left early through a failed ASSERT.
    TImageLoader::JoinAllThreads();
    // The budget is static and would otherwise carry over into the next test.
    TDecodeMemory::SetBudget(TDecodeMemory::kDefaultBudget);
  }
  TRecordingViewer fViewer;
};

} // namespace

TEST_F(ImageLoaderTest, WorkersNeverOutnumberQueuedPictures)
{
  // With 8 processors, 3 queued pictures get 3 workers and 100 get 8: the smaller of the two
  // numbers.
  for (const auto &[lQueued, lWorkers] : {std::pair{3, 3}, std::pair{100, 8}}) {
    TImageLoader lLoader(fViewer);
    lLoader.ProcessorCount = 8;
    lLoader.SetLoadBody([](TThreadLoad &t) { t.fBitmap32.SetSize(4, 4); });
    for (int i = 1; i <= lQueued; ++i)
      lLoader.Add(i, false, QStringLiteral("/p/%1.jpg").arg(i), 4, 4, 0, ltThumbnail);
    // fViewer outlives the loop round, so the count from the round before must go. Arrivals may
    // stay: IDs 1 to 3 are overwritten by the second round's 1 to 100, which leaves exactly 100
    // entries.
    fViewer.Completed = 0;
    lLoader.Execute();
    EXPECT_EQ(lLoader.CreatedThreadCount(), lWorkers);
    ASSERT_TRUE(WaitFor([&] { return fViewer.Completed == 1; }));
    EXPECT_EQ(int(fViewer.Arrivals.size()), lQueued);
    EXPECT_FALSE(lLoader.Active());
  }
}

TEST_F(ImageLoaderTest, EmptyQueueCompletesAtOnceWithoutWorkers)
{
  TImageLoader lLoader(fViewer);
  lLoader.Execute();
  // No events have been served yet, so the completion must come from within Execute itself, not
  // through a posted report.
  EXPECT_EQ(fViewer.Completed, 1);
  EXPECT_EQ(lLoader.CreatedThreadCount(), 0);
  EXPECT_FALSE(lLoader.Active());
}

TEST_F(ImageLoaderTest, MoviesLoadOneAtATimeAndFirst)
{
  TImageLoader lLoader(fViewer);
  lLoader.ProcessorCount = 4;
  std::mutex lLock;
  QStringList lLog;
  lLoader.SetLoadBody([&](TThreadLoad &t) {
    // "/p/M1.avi" becomes "M1.avi" and then "M1", the name used in the log.
    const QString lName = t.LoadAction.Filename.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    {
      // The lock covers just the log entry. Held through the sleep below, it would make the
      // workers run one after another and hide an overlap.
      std::lock_guard<std::mutex> g(lLock);
      lLog << QStringLiteral("+") + lName;
    }
    // The longer sleep of single-thread loads gives a second movie ample time to start too early
    // if the order were not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(t.LoadAction.SingleThread ? 150 : 20));
    t.fBitmap32.SetSize(2, 2);
    std::lock_guard<std::mutex> g(lLock);
    lLog << QStringLiteral("-") + lName;
  });
  int lID = 0;
  for (const char *s : {"/p/P1.jpg", "/p/P2.jpg", "/p/M1.avi", "/p/P3.jpg", "/p/M2.mp4"})
    lLoader.Add(++lID, false, QString::fromLatin1(s), 10, 10, 0, ltThumbnail);
  lLoader.Execute();
  ASSERT_TRUE(WaitFor([&] { return fViewer.Completed == 1; }));
  std::lock_guard<std::mutex> g(lLock);
  // Five files give a start and an end entry apiece. The size must be right before the order is
  // checked: a missing "-M1" would have index -1 and pass the comparison below.
  ASSERT_EQ(lLog.size(), 10) << lLog.join(QLatin1Char(' ')).toStdString();
  // The second movie waits for the first.
  EXPECT_LT(lLog.indexOf(QStringLiteral("-M1")), lLog.indexOf(QStringLiteral("+M2")));
  EXPECT_EQ(fViewer.Arrivals.size(), 5u);
}

// Pictures above the ordinary size hold a worker and decode memory for long.
// Held at their first decode step here, they keep neither the workers nor
// the memory from the ordinary pictures queued after them, whether their
// size is known as they are queued or read on the way.
TEST_F(ImageLoaderTest, OrdinaryPicturesNeverWaitForCostlyOnes)
{
  TTempFolder lFolder;
  const QString lCostly = lFolder.Write("costly.jpg", UniformGreyJpeg(8000, 8000));
  const QString lOrdinary = SavePicture(lFolder.File("ordinary.jpg"), PatternImage(400, 300), "JPG", 80);
  // Their thumbnail decodes: an eighth of the costly one, the ordinary ones whole.
  constexpr uint64_t kCostlyBytes = 1000 * 1000 * 4, kOrdinaryBytes = 400 * 300 * 4;
  // No ordinary decode fits beside the costly one, but in the quarter kept
  // for small decodes.
  constexpr uint64_t kBudget = kCostlyBytes + kOrdinaryBytes / 2;
  static_assert(kBudget / 4 >= kOrdinaryBytes);
  const struct {
    const char *Name;
    int Costly;
    bool SizesKnown;
  } kRows[] = {
      {"two known as costly: they wait for the ordinary ones", 2, true},
      {"one found costly on the way: the ordinary ones pass it in the decode memory", 1, false},
      {"two found costly on the way: they take one worker of the two", 2, false},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TDecodeMemory::SetBudget(kBudget);
    TRecordingViewer lViewer;
    TImageLoader lLoader(lViewer);
    lLoader.ProcessorCount = 2;
    // The gate is given the costly decode's size; the ordinary pictures must get through while it
    // holds. It is not opened in this test, so a held decode ends by being stopped.
    TDecodeGate lGate(kCostlyBytes);
    int lID = 0;
    // A size of -1 tells the loader that it is not known yet, so the cost shows up only once a
    // worker reads the file.
    const auto add = [&](const QString &aFile, int aWidth, int aHeight) {
      lLoader.Add(++lID, false, aFile, r.SizesKnown ? aWidth : -1, r.SizesKnown ? aHeight : -1, 0, ltThumbnail);
    };
    for (int i = 0; i < r.Costly; ++i)
      add(lCostly, 8000, 8000);
    for (int i = 0; i < 3; ++i)
      add(lOrdinary, 400, 300);
    lLoader.Execute();
    // EXPECT instead of ASSERT here, so that a failure still reaches the stop and join at the end
    // of the round.
    EXPECT_TRUE(WaitFor([&] { return lViewer.ArrivalCount == 3; }));
    EXPECT_TRUE(lGate.WaitUntilHeld());
    // The costly pictures were queued first and have the lowest IDs: with two of them, the
    // ordinary ones are 3, 4 and 5.
    for (int i = r.Costly + 1; i <= lID; ++i)
      EXPECT_TRUE(lViewer.Arrivals.count(i) && lViewer.Arrivals.at(i).Error.isEmpty()) << i;
    EXPECT_EQ(lViewer.ArrivalCount, 3);
    // The workers must be gone before the round ends, because the gate and the viewer they use are
    // locals of this round.
    lLoader.TerminateAllThreads();
    TImageLoader::JoinAllThreads();
  }
}

TEST_F(ImageLoaderTest, RealFilesComeAsThumbnailsWithTheirFullSize)
{
  QTemporaryDir lDir;
  const QString lBig = SavePicture(lDir.filePath(QStringLiteral("big.jpg")), PatternImage(4000, 3000), "JPG", 80);
  const QString lTall = SavePicture(lDir.filePath(QStringLiteral("tall.jpg")), PatternImage(300, 2000), "JPG", 80);
  QImage lClear(1000, 800, QImage::Format_ARGB32);
  // Raw ARGB value: red with alpha 0. If the hidden red leaked into the flattened thumbnail, the
  // silver check below would fail.
  lClear.fill(0x00FF0000);
  const QString lAlpha = SavePicture(lDir.filePath(QStringLiteral("alpha.png")), lClear, "PNG");
  const QString lSmall = SavePicture(lDir.filePath(QStringLiteral("small.png")), lClear.copy(0, 0, 200, 200), "PNG");
  const QString lBroken = lDir.filePath(QStringLiteral("broken.jpg"));
  QFile f(lBroken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Begins like a JPEG but holds no picture, so the failure comes from decoding, not from a
  // missing file.
  f.write("\xFF\xD8\xFF\xE0 not a picture");
  // Closing flushes the bytes to disk before a worker opens the file.
  f.close();

  TImageLoader lLoader(fViewer);
  int lID = 0;
  for (const QString &s : {lBig, lTall, lAlpha, lSmall, lBroken})
    lLoader.Add(++lID, false, s, -1, -1, 0, ltThumbnail);
  lLoader.Execute();
  ASSERT_TRUE(WaitFor([&] { return fViewer.Completed == 1; }));
  const auto &a = fViewer.Arrivals;
  // Checked first because at() throws for an ID that did not arrive.
  ASSERT_EQ(a.size(), 5u);
  // The shorter side comes down to 350: 4000 x 3000 gives 466.7, rounded to 467, by 350, and 1000
  // x 800 gives 437.5, rounded to 438. Pictures whose shorter side is already below 350 keep their
  // size, even the 2000 high one. Width and Height report the full size of the file.
  struct {
    int ID, BitmapWidth, BitmapHeight, Width, Height;
  } const lCases[] = {
      {1, 467, 350, 4000, 3000}, {2, 300, 2000, 300, 2000}, {3, 438, 350, 1000, 800}, {4, 200, 200, 200, 200}};
  for (const auto &c : lCases) {
    const TArrival &r = a.at(c.ID);
    EXPECT_TRUE(r.Error.isEmpty()) << c.ID << r.Error.toStdString();
    EXPECT_EQ(r.BitmapWidth, c.BitmapWidth) << c.ID;
    EXPECT_EQ(r.BitmapHeight, c.BitmapHeight) << c.ID;
    EXPECT_EQ(r.Width, c.Width) << c.ID;
    EXPECT_EQ(r.Height, c.Height) << c.ID;
  }
  EXPECT_EQ(a.at(3).Corner, 0xFFC0C0C0u); // cut down onto silver
  EXPECT_EQ(AlphaOf(a.at(4).Corner), 0);  // small: alpha kept
  const TArrival &lFailed = a.at(5);
  EXPECT_TRUE(lFailed.Error.startsWith(QStringLiteral("Error loading image: "))) << lFailed.Error.toStdString();
  // Something must follow the prefix, so the message also carries a reason.
  EXPECT_GT(lFailed.Error.size(), QStringLiteral("Error loading image: ").size());
  EXPECT_GT(lFailed.BitmapWidth, 0); // the file's icon
}

TEST_F(ImageLoaderTest, ThumbnailsComeScaledToTheViewersBox)
{
  QTemporaryDir lDir;
  const QString lWide = SavePicture(lDir.filePath(QStringLiteral("wide.jpg")), PatternImage(1200, 600), "JPG", 85);
  const QString lTiny = SavePicture(lDir.filePath(QStringLiteral("tiny.jpg")), PatternImage(60, 40), "JPG", 85);
  for (const bool lBox : {true, false}) {
    // A default-constructed fit asks for no scaled paint image; the second round checks that none
    // is delivered.
    fViewer.Fit = lBox ? TThumbnailFit{100, 80, false} : TThumbnailFit{};
    fViewer.Completed = 0;
    // The round with the box runs first and leaves two images behind, which would spoil the check
    // for none in the second.
    fViewer.PaintImages.clear();
    TImageLoader lLoader(fViewer);
    lLoader.Add(1, false, lWide, -1, -1, 0, ltThumbnail);
    lLoader.Add(2, false, lTiny, -1, -1, 0, ltThumbnail);
    lLoader.Execute();
    ASSERT_TRUE(WaitFor([&] { return fViewer.Completed == 1; }));
    if (!lBox) {
      EXPECT_TRUE(fViewer.PaintImages.empty());
      continue;
    }
    // As the grid itself would draw them: fitted, never enlarged.
    const QSize lSizes[] = {QSize(100, 50), QSize(60, 40)};
    for (int lID : {1, 2}) {
      const QImage &lBitmap = fViewer.Bitmaps.at(lID);
      const QImage &lDrawn = fViewer.PaintImages.at(lID);
      EXPECT_EQ(lDrawn.size(), lSizes[lID - 1]) << lID;
      EXPECT_EQ(lDrawn, ThumbnailPaintImage(lBitmap, lDrawn.size(), false)) << lID;
    }
  }
}

TEST_F(ImageLoaderTest, NothingArrivesAfterAStop)
{
  TImageLoader lLoader(fViewer);
  lLoader.ProcessorCount = 2;
  lLoader.SetLoadBody([](TThreadLoad &t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.fBitmap32.SetSize(2, 2);
  });
  // 60 pictures of 20 ms on two workers take about 600 ms, so the loader is still busy when the
  // first arrival is seen.
  for (int i = 1; i <= 60; ++i)
    lLoader.Add(i, false, QStringLiteral("/p/%1.jpg").arg(i), 2, 2, 0, ltThumbnail);
  lLoader.Execute();
  ASSERT_TRUE(WaitFor([&] { return fViewer.ArrivalCount > 0; }));
  ASSERT_TRUE(lLoader.Active());
  lLoader.TerminateAllThreads();
  // No events were served since the stop, so TerminateAllThreads reports the completion itself.
  // The check after ServeFor makes sure that no second one follows.
  EXPECT_EQ(fViewer.Completed, 1);
  const int lSeen = fViewer.ArrivalCount;
  // Far longer than one 20 ms load, so the loads under way at the stop have time to end and to
  // post a report.
  ServeFor(200);
  EXPECT_EQ(fViewer.ArrivalCount, lSeen);
  EXPECT_EQ(fViewer.Completed, 1);
  EXPECT_FALSE(lLoader.Active());
}

TEST_F(ImageLoaderTest, ALoaderThatIsGoneHearsNothing)
{
  // Declared outside the block, so the viewer outlives the loader and can record a report that
  // comes too late.
  auto lViewer = std::make_unique<TRecordingViewer>();
  {
    TImageLoader lLoader(*lViewer);
    lLoader.SetLoadBody([](TThreadLoad &t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      t.fBitmap32.SetSize(2, 2);
    });
    for (int i = 1; i <= 20; ++i)
      lLoader.Add(i, false, QStringLiteral("/p/%1.jpg").arg(i), 2, 2, 0, ltThumbnail);
    lLoader.Execute();
  }
  // The loader was destroyed at the end of the block with workers still in their 30 ms loads. The
  // count is taken after that, so a later change could only come from a stopped worker.
  const int lSeen = lViewer->ArrivalCount;
  ServeFor(150);
  EXPECT_EQ(lViewer->ArrivalCount, lSeen);
  TImageLoader::JoinAllThreads(); // the stopped workers end and are joined
}

// A window joins the workers as it is destroyed, where no event may run: a
// worker waiting for this thread (a web page, a file icon) is refused, and
// the pool the workers left is over for its loader too.
TEST_F(ImageLoaderTest, JoiningRefusesWhatWorkersAskOfThisThreadAndEndsTheirPool)
{
  TImageLoader lLoader(fViewer);
  lLoader.ProcessorCount = 2;
  std::atomic<int> lAsking{0};
  std::atomic<bool> lServed{false}, lRefused{false};
  lLoader.SetLoadBody([&](TThreadLoad &t) {
    // Counted before the request, because the request blocks until it is served or refused.
    ++lAsking;
    try {
      RunOnUserInterfaceThread([&] { lServed = true; });
    } catch (const std::exception &) {
      lRefused = true;
      // Thrown on, so the refusal ends the load as a failure instead of going on to set a bitmap.
      throw;
    }
    t.fBitmap32.SetSize(2, 2);
  });
  for (int i = 1; i <= 4; ++i)
    lLoader.Add(i, false, QStringLiteral("/p/%1.jpg").arg(i), 2, 2, 0, ltThumbnail);
  lLoader.Execute();
  // Waits until both workers are asking. It must not serve events: that would run their requests
  // and leave nothing to refuse.
  while (lAsking < 2)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A marker event left in the queue across the join. It must not have run when the join returns,
  // and must run once events are served again, which shows that the join neither processes nor
  // drops it.
  bool lEventRan = false;
  QMetaObject::invokeMethod(
      &fViewer, [&] { lEventRan = true; }, Qt::QueuedConnection);
  TImageLoader::JoinAllThreads();
  EXPECT_FALSE(lServed);
  EXPECT_TRUE(lRefused);
  EXPECT_FALSE(lEventRan);
  EXPECT_FALSE(lLoader.Active());
  EXPECT_EQ(lLoader.LiveThreadCount(), 0);
  ServeFor(50);
  // A refused request must not run later either, when events are served again.
  EXPECT_FALSE(lServed);
  EXPECT_TRUE(lEventRan);
}

// Leaving the folder, closing the window and quitting stop the workers; a
// picture one of them is decoding is given up at the next row, and nothing
// of it reaches the viewer (whose thumbnails would go to the cache).
TEST_F(ImageLoaderTest, ADecodeUnderWayGivesUpWhenItsWorkersStop)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.Write("big.jpg", UniformGreyJpeg(640, 480));
  const struct {
    const char *Name;
    // Takes the owning pointer by reference so that closing the window can destroy the loader, not
    // just call it.
    std::function<void(std::unique_ptr<TImageLoader> &)> Stop;
  } kCases[] = {
      {"leaving the folder", [](std::unique_ptr<TImageLoader> &l) { l->TerminateAllThreads(); }},
      {"closing the window", [](std::unique_ptr<TImageLoader> &l) { l.reset(); }},
      {"quitting", [](std::unique_ptr<TImageLoader> &) { TImageLoader::JoinAllThreads(); }},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TRecordingViewer lViewer;
    auto lLoader = std::make_unique<TImageLoader>(lViewer);
    TDecodeGate lGate;
    lLoader->Add(1, false, lFile, 640, 480, 0, ltThumbnail);
    lLoader->Execute();
    // The stop must hit a decode that has begun; stopped earlier, the picture might not be decoded
    // at all and the gate would see nothing.
    ASSERT_TRUE(lGate.WaitUntilHeld());
    c.Stop(lLoader);
    // After the join no worker can take another step, so the gate's counts are final and the gate
    // may go out of scope.
    TImageLoader::JoinAllThreads();
    EXPECT_TRUE(lGate.SawStop());
    EXPECT_EQ(lGate.StepsAfterStop(), 0);
    ServeFor(20);
    EXPECT_EQ(lViewer.ArrivalCount, 0);
  }
}
