/*
 * Checks how a window's proposed position is pulled to the edges of other windows and of the work
 * area. The tables feed plain rectangles to StickWindowPos(), which changes the position in place,
 * so they need no real windows. The last test uses live widgets: StickForm() works on a proposed
 * position, and InstallStickForm() then makes the window react to moves as they happen.
 */
#include "core/StickForm.h"

#include "common/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Right and bottom are the first coordinates outside: a window 200 wide touches the right edge at
// x = 1720.
const TRect kWorkArea{0, 0, 1920, 1040};
const TRect kOther{100, 100, 500, 400}; // left, top, right, bottom

// The current size tells a move from a resize: a proposed width or height that differs from it
// means a border is being dragged.
struct TStickCase {
  const char *What;
  TWindowPos Proposed;
  int CurrentWidth, CurrentHeight;
  TWindowPos Expected;
};

TEST(StickForm, EdgesWithinTenPixelsSnap)
{
  // Ten pixels still snap and eleven do not. In a resize the opposite edge holds still: 508 + 202
  // = 710, so a left edge pulled to 500 makes the width 210. With SWP_NOSIZE the same proposal
  // keeps its 202 and only moves.
  const TStickCase kCases[] = {
      {"10 px right of the other's right edge", {510, 200, 200, 100}, 200, 100, {500, 200, 200, 100}},
      {"11 px stays", {511, 200, 200, 100}, 200, 100, {511, 200, 200, 100}},
      {"10 px left of the other's left edge", {10, 200, 80, 100}, 80, 100, {20, 200, 80, 100}},
      {"no vertical overlap, no side snap", {505, 420, 200, 100}, 200, 100, {505, 420, 200, 100}},
      {"side by side: tops align too", {505, 95, 200, 100}, 200, 100, {500, 100, 200, 100}},
      {"below the other", {200, 405, 200, 100}, 200, 100, {200, 400, 200, 100}},
      {"on top of the other, right edges align", {295, 45, 200, 50}, 200, 50, {300, 50, 200, 50}},
      {"resizing by the left border keeps the right edge", {508, 200, 202, 100}, 200, 100, {500, 200, 210, 100}},
      {"resizing by the bottom border snaps the bottom", {600, 900, 200, 135}, 200, 100, {600, 900, 200, 140}},
      {"near the work area's top", {800, 8, 200, 100}, 200, 100, {800, 0, 200, 100}},
      {"near the work area's right", {1715, 600, 200, 100}, 200, 100, {1720, 600, 200, 100}},
      {"partly off the screen by more than 10", {-50, 600, 200, 100}, 200, 100, {-50, 600, 200, 100}},
      {"no-move is never changed", {510, 8, 300, 100, SWP_NOMOVE}, 200, 100, {510, 8, 300, 100, SWP_NOMOVE}},
      {"no-size makes it a move", {508, 200, 202, 100, SWP_NOSIZE}, 200, 100, {500, 200, 202, 100, SWP_NOSIZE}},
  };
  for (const TStickCase &c : kCases) {
    TWindowPos p = c.Proposed;
    StickWindowPos(p, c.CurrentWidth, c.CurrentHeight, {kOther}, kWorkArea);
    EXPECT_EQ(p, c.Expected) << c.What << ": got " << p.x << "," << p.y << " " << p.cx << "x" << p.cy;
  }
}

TEST(StickForm, LaterTargetsAndTheWorkAreaMoveEdgesAgain)
{
  // The first window pulls the left edge to 500, the second one to 505.
  TWindowPos p{509, 200, 200, 100};
  // 509 is within ten pixels of both 500 and 505, and the later window in the list decides.
  StickWindowPos(p, 200, 100, {kOther, {0, 150, 505, 300}}, kWorkArea);
  EXPECT_EQ(p.x, 505);
}

TEST(StickForm, AHiddenProgramWindowStillAttracts)
{
  QWidget lMain;
  lMain.setGeometry(100, 100, 400, 300);
  lMain.show();
  lMain.hide();
  SetStickFormWindow(swFormKelnoMain, &lMain);
  QWidget lMoving;
  lMoving.setGeometry(700, 150, 200, 100);
  lMoving.show();
  QApplication::processEvents();

  // The frame is measured, not assumed, since the window system may add borders or place the
  // window elsewhere.
  const QRect lMain0 = lMain.frameGeometry();
  TWindowPos p{lMain0.x() + lMain0.width() + 7, 150, lMoving.frameGeometry().width(), lMoving.frameGeometry().height()};
  StickForm(&lMoving, p);
  EXPECT_EQ(p.x, lMain0.x() + lMain0.width());

  InstallStickForm(&lMoving);
  // The program's own move stays where the program put it.
  lMoving.move(lMain0.x() + lMain0.width() + 9, 150);
  // The condition is never true, so this waits the full 600 ms and gives an unwanted snap time to
  // happen.
  WaitUntil([] { return false; }, 600);
  EXPECT_EQ(lMoving.frameGeometry().x(), lMain0.x() + lMain0.width() + 9);
  // A move the window system reports, as when the user drags the window, snaps.
  lMoving.windowHandle()->setFramePosition({lMain0.x() + lMain0.width() + 8, 150});
  EXPECT_TRUE(WaitUntil([&] { return lMoving.frameGeometry().x() == lMain0.x() + lMain0.width(); }, 5000))
      << lMoving.frameGeometry().x();
  // lMain ends with this test, so the registered pointer to it must be cleared.
  SetStickFormWindow(swFormKelnoMain, nullptr);
}

} // namespace
