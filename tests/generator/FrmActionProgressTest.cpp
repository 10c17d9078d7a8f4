// The run window: it installs itself for the run's reports, starts once on
// screen, closes by itself only after a clean run, and Esc closes it after.

#include "generator/FrmActionProgress.h"
#include "GeneratorTestUtil.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/twshared/twProgressBar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>

namespace {

// Drives the real run window through its event loop and checks what it shows, logs and asks. Each
// test sets Settings first, then builds the window, whose run is reached through Run(), and shows
// it; with PerformActionsAfterShow set, showing starts the run. Because the run goes on while
// events are handled, tests wait on a condition before they check the outcome. Questions the
// window asks are answered from fDialogs, which also records them in Asked.
class FrmActionProgressTest : public GeneratorFixture {
protected:
  void SetUp() override
  {
    GeneratorFixture::SetUp();
    MakePicture(QStringLiteral("a.jpg"));
  }
  // Shows the window as the designer does and waits for the end of a run
  // that makes the pages only.
  void ShowAndRun(TFormActionProgress &aWindow)
  {
    aWindow.Run().TaskSet = ActionBit(watCreateHTML);
    aWindow.PerformActionsAfterShow = true;
    aWindow.show();
    // Running() is false before the start as well as after the end, so the rows are what tell a
    // finished run from one not yet begun.
    ASSERT_TRUE(WaitUntil([&aWindow] { return !aWindow.Running() && aWindow.Run().Rows().size() > 0; }));
  }
};

TEST_F(FrmActionProgressTest, InstallsItselfWhileItLives)
{
  {
    // The inner block ends the window's life, so the pointer can be checked again after the
    // destructor.
    TFormActionProgress lWindow;
    EXPECT_EQ(FormActionProgress.load(), &lWindow);
  }
  EXPECT_EQ(FormActionProgress.load(), nullptr);
}

TEST_F(FrmActionProgressTest, CleanRunClosesByItselfWhenAsked)
{
  Settings.CloseProgressWindowIfNoWarnings = true;
  TFormActionProgress lWindow;
  ShowAndRun(lWindow);
  EXPECT_EQ(lWindow.Run().TotalText, QStringLiteral("Ready"));
  EXPECT_FALSE(lWindow.isVisible());
}

TEST_F(FrmActionProgressTest, WarningKeepsItOpenAndEscClosesItAfterTheRun)
{
  Settings.CloseProgressWindowIfNoWarnings = true;
  // Closing by itself is asked for above, so this one warning is all that keeps the window open.
  Settings.IndexTextOnly = true; // warns that thumbnails are not shown
  TFormActionProgress lWindow;
  ShowAndRun(lWindow);
  EXPECT_TRUE(lWindow.isVisible());
  ASSERT_EQ(lWindow.Run().LogLines.size(), 1);
  EXPECT_TRUE(lWindow.Run().LogLines[0].contains(QStringLiteral("Warning: Thumbnails are not be visible")));
  const auto lButtons = lWindow.findChildren<QPushButton *>();
  ASSERT_FALSE(lButtons.isEmpty());
  EXPECT_EQ(lButtons[0]->text(), QStringLiteral("Close"));
  QKeyEvent lEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent returns only after the window has handled the key, so the result can be checked at
  // once.
  QCoreApplication::sendEvent(&lWindow, &lEsc);
  EXPECT_FALSE(lWindow.isVisible());
  EXPECT_TRUE(fDialogs.Asked.empty()) << "no question once the run is over";
}

TEST_F(FrmActionProgressTest, EscDuringTheRunAsksBeforeCancelling)
{
  MakePicture(QStringLiteral("b.jpg"));
  Settings.ThreadCountAuto = false;
  // With two pictures, one thread and 300 ms of sleep in each action, the run is still going when
  // Esc arrives.
  Settings.ThreadCount = 1;
  TFormActionProgress lWindow;
  lWindow.Run().TaskSet = ActionBit(watCreateThumbnails) | ActionBit(watCreateHTML);
  lWindow.Run().WebActions().SetActionBody([](TThreadAction &) { QThread::msleep(300); });
  lWindow.PerformActionsAfterShow = true;
  lWindow.show();
  ASSERT_TRUE(WaitUntil([&lWindow] { return lWindow.Run().WebActions().LiveThreadCount() > 0; }));
  QKeyEvent lEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The answer must be queued before the key is sent, as the question is asked and answered inside
  // sendEvent.
  fDialogs.Push(mrNo);
  QCoreApplication::sendEvent(&lWindow, &lEsc);
  EXPECT_TRUE(lWindow.Running()) << "No goes on";
  fDialogs.Push(mrYes);
  QCoreApplication::sendEvent(&lWindow, &lEsc);
  // Yes only requests the end; the run may take a while to stop, hence the wait.
  ASSERT_TRUE(WaitUntil([&lWindow] { return !lWindow.Running(); }));
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Cancel tasks?"));
  EXPECT_TRUE(lWindow.Cancelled());
  EXPECT_TRUE(lWindow.isVisible()) << "a cancelled run keeps its window";
  EXPECT_EQ(lWindow.Run().LogLines.filter(QStringLiteral("Cancelled by user.")).size(), 1);
}

} // namespace

// The total bar spans the window whatever the workers' bars do, so its text
// ("Creating thumbnails and images...") is never cut short.
TEST_F(FrmActionProgressTest, TheTotalBarKeepsTheWindowsWidthAsWorkersComeAndGo)
{
  TFormActionProgress lWindow;
  lWindow.show();
  lWindow.ProgressPanelShown();
  // Layout changes arrive as posted events, so they are handled before the width is measured.
  QCoreApplication::processEvents();
  const auto *lBar = lWindow.findChild<TtwProgressBar *>();
  ASSERT_NE(lBar, nullptr);
  const int lWidth = lBar->width();
  // Without this, a bar that stayed narrow throughout would pass the comparisons below.
  EXPECT_GT(lWidth, lWindow.width() / 2);
  // The order matters: bar 1 is added, then removed, then the bars are cleared with none left, and
  // the panel is shown again.
  const std::function<void()> kSteps[] = {[&] { lWindow.ThreadBarAdded(1, 0xFF99FF99); },
                                          [&] { lWindow.ThreadBarRemoved(1); }, [&] { lWindow.ThreadBarsCleared(); },
                                          [&] { lWindow.ProgressPanelShown(); }};
  for (const auto &lStep : kSteps) {
    lStep();
    QCoreApplication::processEvents();
    EXPECT_EQ(lBar->width(), lWidth);
  }
}
