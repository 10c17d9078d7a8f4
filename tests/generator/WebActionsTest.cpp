// The worker pool: worker counts, the error question, cancelling, private
// copies of queued records and a stress run.

#include "generator/WebActions.h"
#include "GeneratorTestUtil.h"
#include "common/DecodeGate.h"
#include "common/TestJpegs.h"
#include "core/Globals.h"
#include "generator/Categories.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImgUtils.h"
#include "imaging/PictureSourceCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <set>

namespace {

struct TRecordingEvents : TWebActionsEvents {
  std::vector<int32_t> Created;
  int Completions = 0;
  std::function<void(int32_t)> OnCreated;
  void OnActionThreadCreated(int32_t aThreadID) override
  {
    Created.push_back(aThreadID);
    if (OnCreated)
      OnCreated(aThreadID);
  }
  void OnActionsCompleted() override { ++Completions; }
};

struct WebActionsFixture : ::testing::Test {
  TRecordingEvents Events;
  TWebActions Pool{Events};
  TScriptedDialogService Dialogs;
  TDialogService *Previous = nullptr;
  bool SavedAuto = Settings.ThreadCountAuto;
  int32_t SavedCount = Settings.ThreadCount;
  bool SavedWarn = Settings.WarnOnGalleryCreationExceptions;

  void SetUp() override
  {
    Previous = SetDialogService(&Dialogs);
    Settings.WarnOnGalleryCreationExceptions = true;
  }
  void TearDown() override
  {
    SetDialogService(Previous);
    Settings.ThreadCountAuto = SavedAuto;
    Settings.ThreadCount = SavedCount;
    Settings.WarnOnGalleryCreationExceptions = SavedWarn;
  }
  void Queue(int aCount)
  {
    for (int i = 0; i < aCount; ++i) {
      TKelnoImageInfo p;
      p.FullFileName = QStringLiteral("/pictures/p%1.jpg").arg(i);
      p.SelectedIndex = i;
      Pool.Add(p, watModifyImages);
    }
  }
  void RunToEnd()
  {
    Pool.Execute();
    ASSERT_TRUE(WaitUntil([this] { return Events.Completions > 0; }));
  }
};

TEST_F(WebActionsFixture, EmptyQueueCompletesAtOnceWithoutWorkers)
{
  Pool.Execute();
  EXPECT_EQ(Events.Completions, 1);
  EXPECT_TRUE(Events.Created.empty());
  EXPECT_EQ(Pool.CreatedThreadCount(), 0);
}

TEST_F(WebActionsFixture, WorkerCountFollowsQueueAndSetting)
{
  struct {
    bool Auto;
    int32_t Count;
    int Processors;
    int Queued;
    std::vector<int32_t> Workers;
  } const kCases[] = {
      {true, 4, 8, 2, {1, 2}}, // never more workers than actions
      {false, 0, 8, 10, {1}},  // at least one
      {false, 3, 1, 10, {1, 2, 3}},
  };
  for (const auto &c : kCases) {
    Events.Created.clear();
    Events.Completions = 0;
    Settings.ThreadCountAuto = c.Auto;
    Settings.ThreadCount = c.Count;
    Pool.ProcessorCount = c.Processors;
    Pool.SetActionBody([](TThreadAction &) {});
    Pool.Clear();
    Queue(c.Queued);
    RunToEnd();
    EXPECT_EQ(Events.Created, c.Workers) << c.Queued << " actions";
    // A late worker may also count an empty first action: count by type.
    EXPECT_EQ(Pool.ActionsDone[watModifyImages], c.Queued);
    EXPECT_EQ(Events.Completions, 1);
  }
}

TEST_F(WebActionsFixture, FailedItemAnsweredYesCountsAsDoneAndRunGoesOn)
{
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 2;
  Pool.SetActionBody([](TThreadAction &t) {
    if (t.KelnoAction.KelnoImageInfo->SelectedIndex == 1)
      throw std::runtime_error("broken picture");
  });
  Dialogs.Push(mrYes);
  Queue(4);
  RunToEnd();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("Unable to modify image  for \"/pictures/p1.jpg\". broken picture"
                                                 "\n\nProceed creating the gallery?"));
  EXPECT_EQ(Pool.ActionsDone[watModifyImages], 4);
  EXPECT_FALSE(Pool.Cancelled());
}

TEST_F(WebActionsFixture, FailedItemAnsweredNoCancelsThePoolByUser)
{
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 1;
  Pool.SetActionBody([](TThreadAction &t) {
    if (t.KelnoAction.KelnoImageInfo->SelectedIndex == 0)
      throw std::runtime_error("broken picture");
  });
  Dialogs.Push(mrNo);
  Queue(5);
  RunToEnd();
  EXPECT_TRUE(Pool.Cancelled());
  EXPECT_TRUE(Pool.CancelledByUser());
  EXPECT_EQ(Pool.TotalDoneCount, 0); // nothing is counted once cancelled
  EXPECT_EQ(Events.Completions, 1);
}

TEST_F(WebActionsFixture, CancelWhilePoolIsCreatedMakesNoFurtherWorkers)
{
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 4;
  Pool.SetActionBody([](TThreadAction &) { QThread::msleep(5); });
  Events.OnCreated = [this](int32_t) { Pool.CancelActions(true); };
  Queue(8);
  RunToEnd();
  EXPECT_EQ(Events.Created, std::vector<int32_t>{1});
  EXPECT_EQ(Pool.LiveThreadCount(), 0);
}

TEST_F(WebActionsFixture, QueuedRecordsArePrivateCopies)
{
  TCategories lCategories;
  TCategoryInfo *c = lCategories.AddCategory(QStringLiteral("/pictures/2010"), QFileInfo());
  c->FolderTitle = QStringLiteral("Summer");
  TKelnoImageInfo p;
  p.FullFileName = QStringLiteral("/pictures/a.jpg");
  Pool.Add(*c, watCreateCategoryThumbnails);
  Pool.Add(p, watCreateThumbnails);
  c->FolderTitle = QStringLiteral("Changed");
  lCategories.ClearAll();
  p.FullFileName = QStringLiteral("/pictures/b.jpg");

  TWebAction lAction;
  Pool.GetNextAction(lAction);
  EXPECT_EQ(lAction.ActionType, watCreateCategoryThumbnails);
  EXPECT_EQ(lAction.CategoryInfo->FolderTitle, QStringLiteral("Summer"));
  EXPECT_EQ(lAction.CategoryInfo->Folder, QStringLiteral("/pictures/2010"));
  Pool.GetNextAction(lAction);
  EXPECT_EQ(lAction.KelnoImageInfo->FullFileName, QStringLiteral("/pictures/a.jpg"));
  Pool.GetNextAction(lAction);
  EXPECT_EQ(lAction.ActionType, watNoAction);
}

// A worker goes on with the steps of the picture it has just built, so the
// run decodes the picture once for them; it is announced to the run when the
// first step is taken and freed when the worker moves on.
TEST_F(WebActionsFixture, AWorkerStaysWithThePictureItBuilds)
{
  for (TWebActionType lType : {watCreateThumbnails, watModifyImages})
    for (const char *lName : {"/pictures/a.jpg", "/pictures/b.jpg"}) {
      TKelnoImageInfo p;
      p.FullFileName = QLatin1String(lName);
      Pool.Add(p, lType);
    }
  TThumbNailRun lRun;
  Pool.ThumbNailRun = &lRun;
  const struct {
    const char *Name;
    TWebActionType Type;
    int Held; // pictures the run holds or expects afterwards
  } kExpected[] = {{"/pictures/a.jpg", watCreateThumbnails, 1},
                   {"/pictures/a.jpg", watModifyImages, 1},
                   {"/pictures/b.jpg", watCreateThumbnails, 1},
                   {"/pictures/b.jpg", watModifyImages, 1},
                   {"", watNoAction, 0}};
  TWebAction lAction;
  for (const auto &e : kExpected) {
    Pool.GetNextAction(lAction);
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(lAction.ActionType, e.Type);
    if (e.Type != watNoAction) {
      EXPECT_EQ(lAction.KelnoImageInfo->FullFileName, QLatin1String(e.Name));
    }
    EXPECT_EQ(lRun.Sources().Count(), e.Held);
  }
  Pool.ThumbNailRun = nullptr;
}

// Many actions with random delays: each is done exactly once and the end is
// reported once. Also run under ThreadSanitizer.
TEST_F(WebActionsFixture, StressRunDoesEachActionOnceAndCompletesOnce)
{
  constexpr int kActions = 300;
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 8;
  std::mutex lLock;
  std::multiset<int> lDone;
  Pool.SetActionBody([&](TThreadAction &t) {
    thread_local std::mt19937 lRandom(std::random_device{}());
    QThread::usleep(std::uniform_int_distribution<int>(0, 2000)(lRandom));
    std::lock_guard<std::mutex> lGuard(lLock);
    lDone.insert(t.KelnoAction.KelnoImageInfo->SelectedIndex);
  });
  Queue(kActions);
  RunToEnd();
  WaitUntil([] { return false; }, 300); // a second completion would come now
  EXPECT_EQ(Events.Completions, 1);
  ASSERT_EQ(lDone.size(), size_t(kActions));
  for (int i = 0; i < kActions; ++i)
    EXPECT_EQ(lDone.count(i), 1u) << i;
  EXPECT_EQ(Pool.ActionsDone[watModifyImages], kActions);
  EXPECT_EQ(Pool.LiveThreadCount(), 0);
}

} // namespace

// Cancelling a run gives up a picture a worker is decoding at the next row,
// as a cancelled run's failure: no question, and the run ends at once.
TEST_F(WebActionsFixture, CancelGivesUpTheDecodeUnderWay)
{
  TTempFolder lTemp;
  const QString lFile = lTemp.Write("big.jpg", UniformGreyJpeg(640, 480));
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 1;
  Pool.SetActionBody([&lFile](TThreadAction &) {
    TBitmap32 lBitmap;
    LoadImage32(lBitmap, lFile, 0, 0, 0);
  });
  TDecodeGate lGate;
  Queue(1);
  Pool.Execute();
  ASSERT_TRUE(lGate.WaitUntilHeld());
  Pool.CancelActions(true);
  ASSERT_TRUE(WaitUntil([this] { return Events.Completions > 0; }));
  EXPECT_TRUE(lGate.SawStop());
  EXPECT_EQ(lGate.StepsAfterStop(), 0);
  EXPECT_TRUE(Dialogs.Asked.empty());
}
