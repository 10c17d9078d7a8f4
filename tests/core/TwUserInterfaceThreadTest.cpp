// Calls from workers onto the user-interface thread: run there with their
// errors carried back, or refused for the threads a join waits for.

#include "core/twshared/TwUserInterfaceThread.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(TwUserInterfaceThread, ARefusedCallNeverRunsAndTheOthersStillDo)
{
  std::atomic<bool> lRefusedDone{false}, lRefusedRan{false}, lServedDone{false};
  std::string lRefusedError, lServedError;
  std::thread lRefused([&] {
    try {
      RunOnUserInterfaceThread([&] { lRefusedRan = true; });
    } catch (const std::exception &e) {
      lRefusedError = e.what();
    }
    lRefusedDone = true;
  });
  std::thread lServed([&] {
    try {
      RunOnUserInterfaceThread([] { throw std::runtime_error("raised there"); });
    } catch (const std::exception &e) {
      lServedError = e.what();
    }
    lServedDone = true;
  });
  // As a join does: no events, the waiting calls of one thread refused.
  while (!lRefusedDone) {
    RefuseUserInterfaceCalls({lRefused.get_id()});
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  lRefused.join();
  EXPECT_FALSE(lRefusedError.empty());
  EXPECT_FALSE(lServedDone);
  while (!lServedDone)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  lServed.join();
  EXPECT_EQ(lServedError, "raised there");
  QCoreApplication::processEvents();
  EXPECT_FALSE(lRefusedRan);
}

} // namespace
