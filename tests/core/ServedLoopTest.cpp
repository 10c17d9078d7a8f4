// A nested loop that must stay serves only its own window: keys and clicks
// elsewhere are dropped, and a window asked to close meanwhile closes once
// the loop is over.

#include "core/twshared/TwServedLoopUI.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Counts the keys that reach it.
class TKeyCounter : public QWidget {
public:
  int Keys = 0;

protected:
  void keyPressEvent(QKeyEvent *) override { ++Keys; }
};

void PostKey(QWidget *aTarget)
{
  QCoreApplication::postEvent(aTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

} // namespace

TEST(ServedLoop, OnlyTheServedWindowAndItsDialogsTakeInput)
{
  TKeyCounter lServed, lOther;
  auto *lDialog = new TKeyCounter;
  lDialog->setParent(&lServed, Qt::Dialog);
  lServed.show();
  lOther.show();
  lDialog->show();
  PostKey(&lServed);
  PostKey(&lOther);
  PostKey(lDialog);
  {
    TServedLoop lLoop(&lServed);
    EXPECT_TRUE(TServedLoop::Active());
    lLoop.ProcessEvents();
  }
  EXPECT_FALSE(TServedLoop::Active());
  EXPECT_EQ(lServed.Keys, 1);
  EXPECT_EQ(lOther.Keys, 0) << "a key elsewhere must not run in the middle of the waiting frame";
  EXPECT_EQ(lDialog->Keys, 1);

  // Once the loop is over, every window takes its keys again.
  PostKey(&lOther);
  QCoreApplication::processEvents();
  EXPECT_EQ(lOther.Keys, 1);
}

TEST(ServedLoop, AWindowClosedDuringTheLoopClosesAfterIt)
{
  TKeyCounter lServed;
  auto *lOther = new QWidget;
  lOther->setAttribute(Qt::WA_DeleteOnClose);
  const QPointer<QWidget> lWatch(lOther);
  lServed.show();
  lOther->show();
  QTimer::singleShot(0, lOther, [lOther] { lOther->close(); });
  {
    TServedLoop lOuter(nullptr);
    {
      TServedLoop lInner(&lServed);
      for (int i = 0; i < 5; ++i)
        lInner.ProcessEvents();
    }
    // Still held: the outer loop is not over.
    QCoreApplication::processEvents();
    ASSERT_TRUE(lWatch);
    EXPECT_TRUE(lWatch->isVisible());
  }
  ASSERT_TRUE(lWatch);
  for (int i = 0; i < 5 && lWatch; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(lWatch) << "the close asked for during the loop must happen after it";
}

TEST(ServedLoop, TheServedWindowClosingIsSeenByTheWaitingFrame)
{
  auto *lServed = new QWidget;
  lServed->setAttribute(Qt::WA_DeleteOnClose);
  lServed->show();
  TServedLoop lLoop(lServed);
  QTimer::singleShot(0, lServed, [lServed] { lServed->close(); });
  for (int i = 0; i < 5 && !lLoop.ServedGone(); ++i) {
    lLoop.ProcessEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(lLoop.ServedGone());
}

TEST(ServedLoop, TheModalWindowTheServedOneCameFromWaitsToo)
{
  // A dialog's button opened the served window and runs the loop: a key in
  // the dialog would close it under the button's handler. Questions and
  // other modal windows still take their keys.
  TKeyCounter lDialog, lQuestion;
  lDialog.setWindowModality(Qt::ApplicationModal);
  lDialog.show();
  auto *lServed = new TKeyCounter;
  lServed->setParent(&lDialog, Qt::Window);
  lServed->show();
  TServedLoop lLoop(new QPushButton(lServed)); // a widget of the window serves its window
  lQuestion.setWindowModality(Qt::ApplicationModal);
  lQuestion.show();
  PostKey(&lDialog);
  PostKey(lServed);
  PostKey(&lQuestion);
  lLoop.ProcessEvents();
  EXPECT_EQ(lDialog.Keys, 0);
  EXPECT_EQ(lServed->Keys, 1);
  EXPECT_EQ(lQuestion.Keys, 1);
}

TEST(ServedLoop, ALoopOfItsOwnIsServedAsWell)
{
  TKeyCounter lServed, lOther;
  lServed.show();
  lOther.show();
  PostKey(&lServed);
  PostKey(&lOther);
  const TServedLoop lServing(&lServed);
  QEventLoop lLoop;
  QMetaObject::invokeMethod(&lLoop, &QEventLoop::quit, Qt::QueuedConnection); // after the keys
  lLoop.exec();
  EXPECT_EQ(lServed.Keys, 1);
  EXPECT_EQ(lOther.Keys, 0);
}

// The wizard whose handler waits below the loop (an import it runs) is modal
// and open: its Escape would close it under the waiting frame, so it takes
// none; a question that opens during the loop takes its keys.
TEST(ServedLoop, AModalWindowOpenBeforeTheLoopTakesNoKey)
{
  TKeyCounter lWizard, lServed;
  lWizard.setWindowModality(Qt::ApplicationModal);
  lWizard.show();
  lServed.setParent(&lWizard, Qt::Dialog);
  lServed.show();
  auto *lQuestion = new TKeyCounter;
  lQuestion->setAttribute(Qt::WA_DeleteOnClose);
  {
    TServedLoop lLoop(&lServed);
    lQuestion->setWindowModality(Qt::ApplicationModal);
    lQuestion->show();
    PostKey(&lWizard);
    PostKey(&lServed);
    PostKey(lQuestion);
    lLoop.ProcessEvents();
    EXPECT_EQ(lWizard.Keys, 0);
    EXPECT_EQ(lServed.Keys, 1);
    EXPECT_EQ(lQuestion->Keys, 1);
  }
  lQuestion->close();
}

// A command's key in another window (F5, the explorer's refresh) would run
// the whole command in the middle of the waiting frame: it runs neither
// from the window nor from the menu it is in.
TEST(ServedLoop, AnotherWindowsShortcutDoesNotRun)
{
  for (const bool lInMenu : {false, true}) {
    SCOPED_TRACE(lInMenu ? "also in a menu" : "on the window");
    QWidget lOther, lServed;
    int lRuns = 0;
    auto *lRefresh = new QAction(&lOther);
    lRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(lRefresh, &QAction::triggered, [&lRuns] { ++lRuns; });
    lOther.addAction(lRefresh);
    QMenu lMenu(&lOther);
    if (lInMenu)
      lMenu.addAction(lRefresh);
    lServed.show();
    lOther.show();
    lOther.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lOther));
    QTest::keyClick(&lOther, Qt::Key_F5);
    ASSERT_EQ(lRuns, 1) << "the key runs its command outside a loop";
    {
      TServedLoop lLoop(&lServed);
      QTimer::singleShot(0, &lOther, [&lOther] { QTest::keyClick(&lOther, Qt::Key_F5); });
      lLoop.ProcessEvents();
      lLoop.ProcessEvents();
    }
    EXPECT_EQ(lRuns, 1);
  }
}
