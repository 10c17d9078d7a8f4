#pragma once
// Holds JPEG decodes at their first step until the worker each runs on is
// told to stop: the first decode that starts while the gate lives, or every
// one that holds a given amount of decode memory and no other. It counts the
// steps the first held decode takes after the stop: one that heeds the stop
// takes none. So a test stops a decode partway, or keeps a costly one going,
// without timing anything. Header only, for the test programs that link the
// imaging library.

#include "core/WorkerThread.h"
#include "imaging/DecodeMemory.h"
#include "imaging/JpegCodec.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

class TDecodeGate {
public:
  // With aHoldFrom above 0, holds every decode whose thread holds at least
  // aHoldFrom bytes of decode memory.
  explicit TDecodeGate(uint64_t aHoldFrom = 0)
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    TState::Reset();
    State().HoldFrom = aHoldFrom;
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

  // aCount decodes are held; false when they were not within a minute.
  // Serves this thread's events meanwhile, as workers may wait for them on
  // their way.
  bool WaitUntilHeld(int aCount = 1)
  {
    const auto lEnd = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::unique_lock<std::mutex> lGuard(State().Lock);
    while (State().Held < aCount && std::chrono::steady_clock::now() < lEnd) {
      lGuard.unlock();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      lGuard.lock();
      State().Changed.wait_for(lGuard, std::chrono::milliseconds(2));
    }
    return State().Held >= aCount;
  }
  // Decodes held so far.
  int Held() const
  {
    std::lock_guard<std::mutex> lGuard(State().Lock);
    return State().Held;
  }
  // The first held decode went on once its worker was told to stop.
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
    uint64_t HoldFrom = 0;
    int Held = 0;
    bool SawStop = false, Released = false;
    int StepsAfterStop = 0;
    std::thread::id Decoder;         // the first held
    uint64_t Scope = 0;              // its stop scope
    std::set<std::thread::id> Holds; // every thread held once
    static void Reset()
    {
      State().HoldFrom = 0;
      State().Held = 0;
      State().SawStop = State().Released = false;
      State().StepsAfterStop = 0;
      State().Decoder = {};
      State().Scope = 0;
      State().Holds.clear();
    }
  };
  static TState &State()
  {
    static TState lState;
    return lState;
  }
  static bool ToHold(const TState &s)
  {
    if (s.HoldFrom == 0)
      return s.Held == 0;
    return TDecodeMemory::HeldByThisThread() >= s.HoldFrom && !s.Holds.count(std::this_thread::get_id());
  }
  static void Step()
  {
    TState &s = State();
    std::unique_lock<std::mutex> lGuard(s.Lock);
    const auto lMe = std::this_thread::get_id();
    if (!ToHold(s)) {
      // A worker that gives up one picture may go on with the next under a
      // stop scope of its own: only the held one's steps count.
      if (s.Decoder == lMe && s.Scope == CurrentWorkStopScope() && s.SawStop)
        ++s.StepsAfterStop;
      return;
    }
    if (++s.Held == 1) {
      s.Decoder = lMe;
      s.Scope = CurrentWorkStopScope();
    }
    s.Holds.insert(lMe);
    s.Changed.notify_all();
    // The stop flag rings no condition of ours: look at it now and then.
    while (!WorkStopRequested() && !s.Released)
      s.Changed.wait_for(lGuard, std::chrono::milliseconds(2));
    if (s.Decoder == lMe)
      s.SawStop = WorkStopRequested();
  }
};
