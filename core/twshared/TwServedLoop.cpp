/*
 * Keeps count of the served loops alive and tells the window hooks when one begins and ends.
 * Construction and destruction must pair up, which holding the loop as a local object ensures.
 */
#include "core/twshared/TwServedLoop.h"

#include "core/twshared/TwWindowHooks.h"

#include <QCoreApplication>

namespace {

int &ServedDepth()
{
  static int sDepth = 0;
  return sDepth;
}

} // namespace

TServedLoop::TServedLoop(QObject *aServed) : TServedLoop(TServedLoopMode{aServed, false, {}}) {}

TServedLoop::TServedLoop(const TServedLoopMode &aMode) : fServed(aMode.Served), fWasServing(aMode.Served)
{
  ++ServedDepth();
  if (const auto &lEnter = TwWindowHooks().ServedLoopEnter) {
    lEnter(aMode);
    fEntered = true;
  }
}

TServedLoop::~TServedLoop()
{
  --ServedDepth();
  // Leave is called only if enter was, so hooks installed during the loop see no unmatched leave.
  if (fEntered && TwWindowHooks().ServedLoopLeave)
    TwWindowHooks().ServedLoopLeave();
}

void TServedLoop::ProcessEvents(int aMaxTime)
{
  // Without an application object there are no events to run.
  if (!QCoreApplication::instance())
    return;
  if (aMaxTime > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents, aMaxTime);
  else
    QCoreApplication::processEvents();
}

bool TServedLoop::Active()
{
  return ServedDepth() > 0;
}

void ProcessEventsServing(QObject *aServed, int aMaxTime)
{
  TServedLoop lLoop(aServed);
  lLoop.ProcessEvents(aMaxTime);
}
