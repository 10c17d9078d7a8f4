/*
 * Runs an integer from one value to another on a QTimer and reports the steps through callbacks.
 * Start stores the range and callbacks and starts the timer; DoTimer then advances a clock of its
 * own, eases the progress with GetMotionPosition and passes the new Value to OnAnimate. A run ends
 * through EndAnimation, which calls the done callback, or early through Stop or Cancel, which do
 * not. Whether a run is active is read from the timer itself.
 */
#include "core/twshared/TwAnimation.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Milliseconds of a monotonic clock, wrapping like a 32-bit tick count.
uint32_t TickCount()
{
  // One clock serves all animations. Unsigned differences of its ticks stay right when the 32-bit
  // count wraps.
  static QElapsedTimer lClock;
  if (!lClock.isValid())
    lClock.start();
  return uint32_t(lClock.elapsed());
}

constexpr uint32_t kStopQuietMs = 100;

} // namespace

TAnimation::TAnimation(QObject *aOwner) : QObject(aOwner), Timer(new QTimer(this))
{
  Timer->setTimerType(Qt::PreciseTimer);
  connect(Timer, &QTimer::timeout, this, [this] { DoTimer(); });
  UpdateInterval();
}

TAnimation::~TAnimation()
{
  Cancel();
}

// Value keeps its old content until the first tick. The quiet time after a Stop carries over:
// ticks within it are skipped and the animation's clock stands still meanwhile.
void TAnimation::Start(int32_t aFrom, int32_t aTo, TAnimateEvent aOnAnimate, TAnimationDoneEvent aOnAnimationDone)
{
  fCancelled = false;
  FromValue = aFrom;
  ToValue = aTo;
  OnAnimate = std::move(aOnAnimate);
  OnAnimationDone = std::move(aOnAnimationDone);
  fStartTick = TickCount();
  fNowTick = fStartTick;
  fEndTick = fStartTick + fDuration;
  Timer->start();
}

void TAnimation::Stop()
{
  if (!Running())
    return;
  Timer->stop();
  fStopped = true;
  fStopTick = TickCount();
  if (Value != ToValue) {
    Value = ToValue;
    if (OnAnimate)
      OnAnimate(Value);
  }
}

void TAnimation::Cancel()
{
  fCancelled = true;
  Timer->stop();
}

void TAnimation::Finish()
{
  if (!Running())
    return;
  EndAnimation();
}

void TAnimation::EndAnimation()
{
  Value = ToValue;
  // Stopped before the callback, so Running is already false inside it. OnAnimate is not called
  // for this last value.
  Timer->stop();
  if (OnAnimationDone)
    OnAnimationDone();
}

bool TAnimation::Running() const
{
  return Timer->isActive();
}

void TAnimation::SetDuration(uint32_t aValue)
{
  if (aValue == fDuration)
    return;
  fDuration = aValue;
  UpdateInterval();
}

void TAnimation::SetFramesPerSecond(int32_t aValue)
{
  if (aValue == fFramesPerSecond)
    return;
  fFramesPerSecond = aValue;
  UpdateInterval();
}

int TAnimation::TimerInterval() const
{
  return Timer->interval();
}

void TAnimation::UpdateInterval()
{
  // A rate of 0 or less would divide by zero: one frame a second then.
  Timer->setInterval(1000 / std::max(fFramesPerSecond, 1));
}

void TAnimation::DoTimer()
{
  if (fStopped) {
    if (TickCount() - fStopTick < kStopQuietMs)
      return;
    fStopped = false;
  }
  // The animation's clock counts intervals, not elapsed time.
  fNowTick += uint32_t(Timer->interval());
  // The signed difference orders the ticks correctly across a wrap. With 500 ms at 20 ms a tick,
  // tick 25 still draws progress 1 and tick 26 ends the run.
  if (int32_t(fNowTick - fEndTick) > 0) {
    EndAnimation();
    return;
  }
  const double p = fDuration == 0 ? 1.0 : double(fNowTick - fStartTick) / fDuration;
  const double m = GetMotionPosition(Easing, MotionType, p);
  // Subtracting as double avoids an integer overflow when the two values lie far apart.
  Value = FromValue + int32_t(std::nearbyint(m * (double(ToValue) - FromValue)));
  if (OnAnimate)
    OnAnimate(Value);
}

// Ease-out mirrors the curve and ease-in-out joins two half-size copies. Quadratic at 0.25 gives
// 0.0625 for in, 0.4375 for out and 0.125 for in-out.
double TAnimation::GetMotionPosition(TAnimationEasing aEasing, TAnimationMotionType aMotionType, double aP)
{
  switch (aEasing) {
  case aeEaseIn: return GetMotionFunctionValue(aMotionType, aP);
  case aeEaseOut: return 1 - GetMotionFunctionValue(aMotionType, 1 - aP);
  case aeEaseInOut:
    if (aP <= 0.5)
      return GetMotionFunctionValue(aMotionType, 2 * aP) / 2;
    return (2 - GetMotionFunctionValue(aMotionType, 2 * (1 - aP))) / 2;
  default: throw std::runtime_error("Unknown Easing type in TAnimation.GetMotionPosition.");
  }
}

double TAnimation::GetMotionFunctionValue(TAnimationMotionType aMotionType, double p)
{
  switch (aMotionType) {
  // Negative below about 0.618, so Value first moves away from the target.
  case amtBack: return p * p * (2.618 * p - 1.618);
  case amtBounce: {
    // Finds the arc that p falls in, each half as wide as the last. For p = 0.5 the loop ends with
    // a = 1 and b = 0.5, and the result is 0.234375.
    double a = 0, b = 1;
    // b ends the loop for a position below 0, which would otherwise never stop.
    while ((7 - 4 * a) / 11 > p && b > 1e-9) {
      a += b;
      b /= 2;
    }
    const double t = (11 - 6 * a - 11 * p) / 4;
    return b * b - t * t;
  }
  case amtCircular: return 1 - std::sin(std::acos(p));
  case amtCubic: return p * p * p;
  case amtElastic: return std::pow(2.0, 10 * (p - 1)) * std::cos(20 * std::numbers::pi * p / 3);
  case amtExponential: return std::pow(2.0, 10 * (p - 1));
  case amtLinear: return p;
  case amtQuadratic: return p * p;
  case amtQuartic: return p * p * p * p;
  case amtQuintic: return p * p * p * p * p;
  case amtSine: return 1 - std::sin((1 - p) * std::numbers::pi / 2);
  // Creeps to 0.1 by half time, rests there until 0.7, then runs evenly to 1.
  case amtClock:
    if (p < 0.5)
      return 0.2 * p;
    if (p < 0.7)
      return 0.1;
    return (p - 0.7) * 3 + 0.1;
  default: throw std::runtime_error("Unknown motion type in TAnimation.GetMotionFunctionValue.");
  }
}
