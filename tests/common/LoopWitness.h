#pragma once
// Another window, open while a nested loop of the program runs: a key in it
// closes it, and it notes whether that (or a close a timer asks for) came
// while the loop still ran. A loop that serves only its own window drops the
// key and holds the close until it is over; a plain loop lets both in.

#include "common/TestUtil.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class TLoopWitness {
public:
  // aLoopRuns: whether the loop under test runs now (asked on the
  // user-interface thread).
  explicit TLoopWitness(std::function<bool()> aLoopRuns) : fLoopRuns(std::move(aLoopRuns))
  {
    Window = new TWindow(*this);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Window->setWindowTitle(QStringLiteral("Another window"));
    Window->show();
  }
  ~TLoopWitness() { delete Window.data(); }
  TLoopWitness(const TLoopWitness &) = delete;
  TLoopWitness &operator=(const TLoopWitness &) = delete;

  int KeysInLoop = 0, ClosesInLoop = 0;
  QPointer<QWidget> Window;

  // What a user and a timer do meanwhile, queued from any thread: a key
  // that closes the window, and a close.
  void PostKeyAndClose()
  {
    QWidget *w = Window.data();
    if (!w)
      return;
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QMetaObject::invokeMethod(
        w, [w] { w->close(); }, Qt::QueuedConnection);
  }
  // Once the loop is over: neither the key nor the close got in while it
  // ran, and the close held meanwhile comes now.
  ::testing::AssertionResult ServedOnlyItsOwnWindow()
  {
    if (KeysInLoop > 0)
      return ::testing::AssertionFailure() << "a key in another window ran inside the loop";
    return ClosedAfterTheLoop();
  }
  // Once the loop is over: the close asked for while it ran (by the key or
  // the timer) was held until then, and comes now.
  ::testing::AssertionResult ClosedAfterTheLoop()
  {
    if (ClosesInLoop > 0)
      return ::testing::AssertionFailure() << "another window closed inside the loop";
    const bool lClosed = WaitUntil([this] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !Window;
    });
    if (!lClosed)
      return ::testing::AssertionFailure() << "the close asked for during the loop never came";
    return ::testing::AssertionSuccess();
  }

private:
  std::function<bool()> fLoopRuns;

  class TWindow : public QWidget {
  public:
    explicit TWindow(TLoopWitness &aOwner) : fOwner(aOwner) {}

  protected:
    void keyPressEvent(QKeyEvent *) override
    {
      if (fOwner.fLoopRuns())
        ++fOwner.KeysInLoop;
      close();
    }
    void closeEvent(QCloseEvent *aEvent) override
    {
      if (fOwner.fLoopRuns())
        ++fOwner.ClosesInLoop;
      QWidget::closeEvent(aEvent);
    }

  private:
    TLoopWitness &fOwner;
  };
};
