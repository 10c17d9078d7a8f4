// The waits of a gallery run serve the run's own window: a key in another
// window is dropped, and a window closed meanwhile closes once the wait is
// over. A run destroyed with busy workers runs no events at all.

#include "GeneratorTestUtil.h"
#include "common/LoopWitness.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "generator/GalleryRun.h"
#include "generator/MultiFolders.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <atomic>
#include <future>

namespace {

// A run whose wait the program cut short: it goes on until cancelled twice.
struct TCutShortRun : TFormActionProgressIntf {
  int Cancels = 0;
  void CancelActions() override { ++Cancels; }
  bool Running() const override { return Cancels < 2; }
};

class GalleryRunWaitsTest : public GeneratorFixture {
protected:
  void SetUp() override
  {
    GeneratorFixture::SetUp();
    MakePicture(QStringLiteral("a.jpg"));
  }
};

} // namespace

TEST_F(GalleryRunWaitsTest, OtherWindowsWaitUntilTheRunsLoopsAreOver)
{
  // Each runs one of the run's loops and has the witness's key and close
  // come while it runs.
  const struct {
    const char *Loop;
    std::function<void(TLoopWitness &)> Run;
  } kCases[] = {
      {"a report of the run's progress",
       [](TLoopWitness &w) {
         TGalleryRun lRun;
         w.PostKeyAndClose();
         lRun.UpdateProgressCheckStopped(watGetImageInfo, QStringLiteral("Collecting"), 10);
       }},
      {"the wait of a run without a window, while a worker works",
       [](TLoopWitness &w) {
         TGalleryRun lRun(nullptr, true);
         lRun.TaskSet = ActionBit(watCreateThumbnails);
         lRun.WebActions().SetActionBody([&w](TThreadAction &) { w.PostKeyAndClose(); });
         EXPECT_TRUE(PerformKelnoActionsWaitCompleted());
       }},
      {"the stop of a wait the program cut short",
       [](TLoopWitness &w) {
         TCutShortRun lRun;
         w.PostKeyAndClose();
         EXPECT_FALSE(RunAndWait(lRun));
         EXPECT_EQ(lRun.Cancels, 2);
       }},
      {"the wait for the run-before command",
       [this](TLoopWitness &w) {
         // The command says it started and waits for the word to end; the
         // key and the close come in between.
         const QString lStarted = fTemp.File(QStringLiteral("flags/started"));
         const QString lGo = fTemp.File(QStringLiteral("flags/go"));
         fTemp.Write(QStringLiteral("flags/.keep"), QByteArray());
         const QString lScript = fTemp.Write(
             QStringLiteral("before.sh"),
             QStringLiteral("touch '%1'\nwhile [ ! -e '%2' ]; do sleep 0.01; done\n").arg(lStarted, lGo).toUtf8());
         QFileSystemWatcher lWatcher({fTemp.File(QStringLiteral("flags"))});
         QObject::connect(&lWatcher, &QFileSystemWatcher::directoryChanged, &lWatcher, [&] {
           if (QFileInfo::exists(lStarted) && !QFileInfo::exists(lGo)) {
             w.PostKeyAndClose();
             fTemp.Write(QStringLiteral("flags/go"), QByteArray());
           }
         });
         Settings.RunBefore = QStringLiteral("sh ") + lScript;
         TGalleryRun lRun(nullptr, true);
         lRun.TaskSet = ActionBit(watCreateThumbnails);
         lRun.WebActions().SetActionBody([](TThreadAction &) {});
         EXPECT_TRUE(PerformKelnoActionsWaitCompleted());
         EXPECT_TRUE(QFileInfo::exists(lGo)) << "the command ended before the key came";
       }},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Loop);
    bool lInLoop = false;
    TLoopWitness w([&lInLoop] { return lInLoop; });
    lInLoop = true;
    c.Run(w);
    lInLoop = false;
    EXPECT_TRUE(w.ServedOnlyItsOwnWindow());
  }
}

TEST_F(GalleryRunWaitsTest, ARunDestroyedWithBusyWorkersRunsNoEvents)
{
  bool lInLoop = false;
  TLoopWitness w([&lInLoop] { return lInLoop; });
  std::atomic<bool> lStarted{false}, lBodyRan{false}, lRefused{false};
  std::promise<void> lGo;
  std::shared_future<void> lGoSeen = lGo.get_future().share();
  {
    auto lRun = std::make_unique<TGalleryRun>(nullptr, true);
    lRun->TaskSet = ActionBit(watCreateThumbnails);
    // The worker asks the user-interface thread for something (a web page,
    // a file icon) just as its run goes.
    lRun->WebActions().SetActionBody([&](TThreadAction &) {
      lStarted = true;
      lGoSeen.wait();
      try {
        RunOnUserInterfaceThread([&] { lBodyRan = true; });
      } catch (const std::exception &) {
        lRefused = true;
      }
    });
    lRun->PerformActions(true);
    ASSERT_TRUE(WaitUntil([&] { return lStarted.load(); }));
    w.PostKeyAndClose();
    lInLoop = true;
    lGo.set_value();
    lRun.reset();
    lInLoop = false;
  }
  EXPECT_FALSE(lBodyRan) << "the worker's call ran while its run was being destroyed";
  EXPECT_TRUE(lRefused);
  EXPECT_TRUE(w.ServedOnlyItsOwnWindow());
}
