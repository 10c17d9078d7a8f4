// A step run aside: its end comes back to the window that started it, and
// destroying it (a window going as the program quits) stops it without
// waiting for anything the step itself waits for.

#include "publishing/AsideStep.h"
#include "core/twshared/TwUserInterfaceThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>

TEST(AsideStep, ItsEndComesBackWithWhatTheWorkRaised)
{
  for (const bool lRaises : {false, true}) {
    SCOPED_TRACE(lRaises ? "raises" : "returns");
    QObject lWindow;
    std::optional<std::exception_ptr> lEnded;
    std::thread::id lRanOn;
    TAsideStep lStep(
        &lWindow,
        [&](const std::atomic<bool> &) {
          lRanOn = std::this_thread::get_id();
          if (lRaises)
            throw std::runtime_error("no");
        },
        [&](std::exception_ptr aError) { lEnded = aError; });
    QElapsedTimer t;
    t.start();
    while (!lEnded && !t.hasExpired(30000))
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(lEnded);
    EXPECT_NE(lRanOn, std::this_thread::get_id());
    EXPECT_EQ(bool(*lEnded), lRaises);
  }
}

// Freed while its work waits: for its stop, or for a call on this thread,
// which this thread cannot serve while it frees the step.
TEST(AsideStep, FreedWhileItsWorkWaitsItStopsAndTellsNobody)
{
  for (const bool lOnThisThread : {false, true}) {
    SCOPED_TRACE(lOnThisThread ? "a call on this thread" : "its stop");
    QObject lWindow;
    std::atomic<bool> lWaiting{false};
    bool lCallRan = false, lEnded = false;
    {
      TAsideStep lStep(
          &lWindow,
          [&](const std::atomic<bool> &aStop) {
            lWaiting = true;
            if (lOnThisThread)
              RunOnUserInterfaceThread([&] { lCallRan = true; });
            while (!aStop)
              std::this_thread::yield();
          },
          [&](std::exception_ptr) { lEnded = true; });
      while (!lWaiting)
        std::this_thread::yield();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(lCallRan);
    EXPECT_FALSE(lEnded);
  }
}
