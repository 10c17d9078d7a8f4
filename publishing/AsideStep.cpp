#include "publishing/AsideStep.h"

#include "core/twshared/TwUserInterfaceThread.h"

#include <QMetaObject>
#include <chrono>

TAsideStep::TAsideStep(QObject *aContext, TWork aWork, TEnded aEnded)
{
  const std::weak_ptr<const bool> lAlive = fAlive;
  fThread.Start([this, aContext, lAlive, aWork = std::move(aWork), aEnded = std::move(aEnded)] {
    std::exception_ptr lError;
    {
      TWorkStopScope lScope(fStop);
      try {
        aWork(fStop);
      } catch (...) {
        lError = std::current_exception();
      }
    }
    // The context outlives this call: whoever owns the step lives in it,
    // and the step joins the worker as it goes.
    QMetaObject::invokeMethod(
        aContext,
        [lAlive, aEnded, lError] {
          if (!lAlive.expired())
            aEnded(lError);
        },
        Qt::QueuedConnection);
    fDone = true;
  });
}

TAsideStep::~TAsideStep()
{
  fStop = true;
  // A stopped step may wait for this thread (a web page drawn as a
  // picture); serving it would run events in a window being destroyed.
  while (!fDone) {
    RefuseUserInterfaceCalls({fThread.Id()});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  fThread.Join();
}
