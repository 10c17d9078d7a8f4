#pragma once
// A step that must not hold up the windows (preparing the pictures of a
// mail, talking to its SMTP server) runs on a worker of its own; its end
// comes back as a queued call to the window that started it. Nothing waits
// for it: destroying the step stops it (a decode gives up between rows, a
// transfer at its next callback, a call it waits for on the user-interface
// thread is refused), joins the worker and drops its end.

#include "core/WorkerThread.h"

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class TAsideStep {
public:
  // aWork runs on the worker with the step's stop flag; aEnded then runs on
  // aContext's thread with what aWork raised (null when it returned), unless
  // aContext or the step is gone by then.
  using TWork = std::function<void(const std::atomic<bool> &aStop)>;
  using TEnded = std::function<void(std::exception_ptr aError)>;
  TAsideStep(QObject *aContext, TWork aWork, TEnded aEnded);
  ~TAsideStep();
  TAsideStep(const TAsideStep &) = delete;
  TAsideStep &operator=(const TAsideStep &) = delete;

  void Stop() { fStop = true; }
  bool Stopped() const { return fStop; }

private:
  std::atomic<bool> fStop{false};
  std::atomic<bool> fDone{false};
  // Its end is delivered only while this lives.
  std::shared_ptr<const bool> fAlive = std::make_shared<const bool>(true);
  TWorkerThread fThread; // last: joined before the members above go
};
