/*
 * Checks the easing formulas as plain static calls, then runs real tweens on the Qt event loop and
 * records what reaches their callbacks. Ticks arrive only while events are processed, so the tests
 * that need frames pump the loop after Start. Stop, Cancel and Finish act at once, without the
 * loop, and differ in whether the value jumps to the end and whether the done callback runs.
 */
#include "core/twshared/TwAnimation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <vector>

namespace {

struct TEaseCase {
  TAnimationEasing Easing;
  TAnimationMotionType Motion;
  double P, Expected;
};

TEST(TAnimation, EasingValues)
{
  // Back at 0.5 is 0.5² * (2.618 * 0.5 - 1.618), and exponential at 0.9 is 2^(10 * (0.9 - 1)) =
  // 0.5. Ease-in-out squeezes the curve into each half: quadratic at 0.25 gives (2 * 0.25)² / 2 =
  // 0.125.
  const TEaseCase kCases[] = {
      {aeEaseIn, amtLinear, 0.3, 0.3},
      {aeEaseOut, amtQuadratic, 0.5, 0.75},
      {aeEaseIn, amtCubic, 0.5, 0.125},
      {aeEaseInOut, amtQuadratic, 0.25, 0.125},
      {aeEaseInOut, amtQuadratic, 0.75, 0.875},
      {aeEaseIn, amtQuartic, 0.5, 0.0625},
      {aeEaseIn, amtQuintic, 0.5, 0.03125},
      {aeEaseIn, amtExponential, 1.0, 1.0},
      {aeEaseIn, amtExponential, 0.9, 0.5},
      {aeEaseIn, amtSine, 0.0, 0.0},
      {aeEaseIn, amtSine, 1.0, 1.0},
      {aeEaseIn, amtCircular, 1.0, 1.0},
      {aeEaseIn, amtCircular, 0.0, 0.0},
      {aeEaseIn, amtBack, 1.0, 1.0},
      {aeEaseIn, amtBack, 0.5, 0.25 * (1.309 - 1.618)},
      {aeEaseIn, amtBounce, 0.0, 0.0},
      {aeEaseIn, amtBounce, 1.0, 1.0},
      {aeEaseIn, amtElastic, 0.0, 1.0 / 1024},
      {aeEaseIn, amtElastic, 0.3, 1.0 / 128},
      {aeEaseIn, amtClock, 0.4, 0.08},
      {aeEaseIn, amtClock, 0.55, 0.1},
      {aeEaseIn, amtClock, 0.69, 0.1},
      {aeEaseIn, amtClock, 0.8, 0.4},
      {aeEaseOut, amtLinear, 0.3, 0.3},
  };
  for (const TEaseCase &c : kCases)
    EXPECT_NEAR(TAnimation::GetMotionPosition(c.Easing, c.Motion, c.P), c.Expected, 1e-9)
        << "easing " << c.Easing << " motion " << c.Motion << " at " << c.P;
  // The casts make values that are no enumerators; both lookups must throw instead of falling back
  // to some default curve.
  EXPECT_THROW(TAnimation::GetMotionPosition(TAnimationEasing(7), amtLinear, 0.5), std::runtime_error);
  EXPECT_THROW(TAnimation::GetMotionFunctionValue(TAnimationMotionType(12), 0.5), std::runtime_error);
  EXPECT_GE(TAnimation::GetMotionFunctionValue(amtBounce, -1.0), -10.0) << "returns for a position below 0";
}

// The application's events until the animation has ended.
void RunToTheEnd(const TAnimation &a)
{
  QElapsedTimer t;
  t.start();
  while (a.Running() && t.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST(TAnimation, ADefaultTweenCountsIntervalsToTheEndThenReportsDoneOnce)
{
  TAnimation a;
  EXPECT_EQ(a.TimerInterval(), 20);
  std::vector<int> lValues;
  int lDone = 0;
  a.Start(
      0, 100, [&](int32_t v) { lValues.push_back(v); }, [&] { ++lDone; });
  EXPECT_TRUE(lValues.empty()) << "starting runs nothing of the application's";
  RunToTheEnd(a);
  // 25 intervals of 20 ms make 500 ms, and each tick adds 100 / 25 = 4. The exact list holds on a
  // slow machine too, because progress follows the ticks counted and not the clock.
  ASSERT_EQ(lValues.size(), 25u);
  for (size_t k = 0; k < lValues.size(); ++k)
    EXPECT_EQ(lValues[k], int(4 * (k + 1)));
  EXPECT_EQ(lDone, 1);
  EXPECT_EQ(a.Value, 100);
  EXPECT_FALSE(a.Running());
}

TEST(TAnimation, ClockMotionHoldsAtOneTenthBetweenHalfAndSeventyPercent)
{
  TAnimation a;
  a.Easing = aeEaseIn;
  a.MotionType = amtClock;
  std::vector<int> lValues;
  // Over a range of 1000 the plateau at 0.1 becomes 100. Ticks lie 4 % apart, so tick 12 (48 %) is
  // still before it and tick 18 (72 %) past it.
  a.Start(0, 1000, [&](int32_t v) { lValues.push_back(v); });
  RunToTheEnd(a);
  ASSERT_EQ(lValues.size(), 25u);
  // Ticks 13 to 17 are 52 % to 68 % of the way.
  for (int k = 13; k <= 17; ++k)
    EXPECT_EQ(lValues[size_t(k - 1)], 100) << "tick " << k;
}

TEST(TAnimation, StopJumpsToTheEndAndCancelLeavesTheValue)
{
  TAnimation a;
  std::vector<int> lValues;
  int lDone = 0;
  a.Start(
      0, 100, [&](int32_t v) { lValues.push_back(v); }, [&] { ++lDone; });
  QElapsedTimer t;
  t.start();
  while (lValues.size() < 3 && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Started before Stop, so it never shows less time than has passed since the stop. A reading
  // under 100 ms below therefore proves that the quiet time was still running.
  QElapsedTimer lSinceStop;
  lSinceStop.start();
  a.Stop();
  EXPECT_EQ(lValues.back(), 100);
  // Three ticks were awaited; the fourth value is the end value, delivered inside Stop itself.
  EXPECT_EQ(lValues.size(), 4u);
  EXPECT_FALSE(a.Running());

  // Started again at once, the first 100 ms of ticks are skipped.
  lValues.clear();
  a.Start(0, 100, [&](int32_t v) { lValues.push_back(v); });
  while (lSinceStop.elapsed() < 80)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  // A loaded machine may have slept past the quiet time.
  if (lSinceStop.elapsed() < 100) {
    EXPECT_TRUE(lValues.empty());
  }
  a.Cancel();
  const int lLast = a.Value;
  a.Finish(); // a cancelled animation has nothing to finish
  EXPECT_TRUE(a.Cancelled());
  EXPECT_EQ(a.Value, lLast);
  // The counter belongs to the first Start, which Stop ended: jumping to the end does not report
  // done.
  EXPECT_EQ(lDone, 0);
}

TEST(TAnimation, FinishEndsAtOnceAsTheLastFrameWould)
{
  TAnimation a;
  int lDone = 0, lValueAtDone = -1;
  a.Start(
      0, 100, [](int32_t) {},
      [&] {
        ++lDone;
        // Read inside the callback to prove the order: the end value is in place before done is
        // reported.
        lValueAtDone = a.Value;
      });
  a.Finish();
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(lDone, 1);
  EXPECT_EQ(lValueAtDone, 100);
  a.Finish();
  EXPECT_EQ(lDone, 1) << "only a running animation finishes";
}

TEST(TAnimation, FramesPerSecondSetTheInterval)
{
  TAnimation a;
  a.SetFramesPerSecond(30);
  // 1000 / 30 is cut to whole milliseconds. Zero frames, tried next, gives the interval of one
  // frame per second and no division by zero.
  EXPECT_EQ(a.TimerInterval(), 33);
  a.SetFramesPerSecond(0);
  EXPECT_EQ(a.TimerInterval(), 1000);
}

} // namespace
