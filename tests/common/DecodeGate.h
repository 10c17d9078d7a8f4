#pragma once
// Holds the first JPEG decode that starts while the gate lives at its first
// step, until the worker it runs on is told to stop, and counts the steps
// that decode takes after that: one that heeds the stop takes none. So a
// test stops a decode partway without timing anything. Header only, for the
// test programs that link the imaging library.

#include "core/WorkerThread.h"
#include "imaging/JpegCodec.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TDecodeGate {
public:
  TDecodeGate()
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    TState::Reset();
    SetJpegDecodeStepHook(Step);
  }
  ~TDecodeGate()
  {
    SetJpegDecodeStepHook(nullptr);
    std::lock_guard<std::mutex> lGuard(State().Lock);
    State().Released = true;
    State().Changed.notify_all();
  }
  TDecodeGate(const TDecodeGate &) = delete;
  TDecodeGate &operator=(const TDecodeGate &) = delete;

  // A decode is held; false when none came within a minute. Serves this
  // thread's events meanwhile, as workers may wait for them on their way.
  bool WaitUntilHeld()
  {
    const auto lEnd = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::unique_lock<std::mutex> lGuard(State().Lock);
    while (!State().Held && std::chrono::steady_clock::now() < lEnd) {
      lGuard.unlock();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      lGuard.lock();
      State().Changed.wait_for(lGuard, std::chrono::milliseconds(2));
    }
    return State().Held;
  }
  // A decode is held now or was.
  bool Held() const
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    return State().Held;
  }
  // The held decode went on once its worker was told to stop.
  bool SawStop() const
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    return State().SawStop;
  }
  int StepsAfterStop() const
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    return State().StepsAfterStop;
  }

private:
  struct TState {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Held = false, SawStop = false, Released = false;
    uint64_t Scope = 0;
    int StepsAfterStop = 0;
    std::thread::id Decoder;
    static void Reset()
    {
      State().Held = State().SawStop = State().Released = false;
      State().Scope = 0;
      State().StepsAfterStop = 0;
      State().Decoder = {};
    }
  };
  static TState &State()
  {
    static TState lState;
    return lState;
  }
  static void Step()
  {
    TState &s = State();
    std::unique_lock<std::mutex> lGuard(s.Lock);
    if (s.Held) {
      // A worker that gives up one picture may go on with the next under a
      // stop scope of its own: only the held one's steps count.
      if (s.Decoder == std::this_thread::get_id() && s.Scope == CurrentWorkStopScope() && s.SawStop)
        ++s.StepsAfterStop;
      return;
    }
    s.Held = true;
    s.Decoder = std::this_thread::get_id();
    s.Scope = CurrentWorkStopScope();
    s.Changed.notify_all();
    // The stop flag rings no condition of ours: look at it now and then.
    while (!WorkStopRequested() && !s.Released)
      s.Changed.wait_for(lGuard, std::chrono::milliseconds(2));
    s.SawStop = WorkStopRequested();
  }
};
