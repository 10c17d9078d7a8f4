#pragma once
// A timer-driven tween of an integer from one value to another with easing,
// for smooth scrolling, zooming and fading.

#include <QObject>
#include <cstdint>
#include <functional>

class QTimer;

enum TAnimationEasing : int32_t { aeEaseIn = 0, aeEaseOut = 1, aeEaseInOut = 2 };
enum TAnimationMotionType : int32_t {
  amtBack = 0,
  amtBounce = 1,
  amtCircular = 2,
  amtCubic = 3,
  amtElastic = 4,
  amtExponential = 5,
  amtLinear = 6,
  amtQuadratic = 7,
  amtQuartic = 8,
  amtQuintic = 9,
  amtSine = 10,
  amtClock = 11
};

class TAnimation : public QObject {
public:
  using TAnimateEvent = std::function<void(int32_t aValue)>;
  using TAnimationDoneEvent = std::function<void()>;

  explicit TAnimation(QObject *aOwner = nullptr);
  ~TAnimation() override;

  void Start(int32_t aFrom, int32_t aTo, TAnimateEvent aOnAnimate, TAnimationDoneEvent aOnAnimationDone = {});
  // Jumps to the end value (one OnAnimate, no done callback).
  void Stop();
  // Leaves the value where it is; calls nothing.
  void Cancel();
  // Ends a running animation at once as its last frame would: the end
  // value, then the done callback. Where one thing must follow another
  // (the next picture after a transition) this takes the place of waiting.
  void Finish();

  bool Cancelled() const { return fCancelled; }
  bool Running() const;
  uint32_t Duration() const { return fDuration; }
  void SetDuration(uint32_t aValue);
  int32_t FramesPerSecond() const { return fFramesPerSecond; }
  void SetFramesPerSecond(int32_t aValue);
  int TimerInterval() const;

  // The eased position 0 ... 1 of progress aP; throws std::runtime_error for
  // an unknown easing or motion type.
  static double GetMotionPosition(TAnimationEasing aEasing, TAnimationMotionType aMotionType, double aP);
  static double GetMotionFunctionValue(TAnimationMotionType aMotionType, double aP);

  TAnimateEvent OnAnimate;
  TAnimationDoneEvent OnAnimationDone;
  int32_t Value = 0;
  TAnimationEasing Easing = aeEaseOut;
  TAnimationMotionType MotionType = amtLinear;
  int32_t FromValue = 0;
  int32_t ToValue = 0;

private:
  void DoTimer();
  void EndAnimation();
  void UpdateInterval();

  bool fCancelled = false;
  uint32_t fDuration = 500;
  int32_t fFramesPerSecond = 50;
  uint32_t fEndTick = 0, fNowTick = 0, fStartTick = 0;
  bool fStopped = false;
  uint32_t fStopTick = 0;
  QTimer *Timer;
};
