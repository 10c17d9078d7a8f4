/*
 * Works out which part of a selection the mouse has hold of and how the frame changes as it is
 * dragged. SelectionHandleAt picks the handle, DragSelectionFrame moves the edges belonging to it,
 * and LimitSelectionFrame fits the result to the picture, through ApplyAspectRatio when the ratio
 * is locked. The functions share no state. Frames may be inverted along the way, and the ratio
 * helpers keep that orientation so that the edge opposite the handle can stay put.
 */
#include "imaging/twImageViewer/twSelectionGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

bool MovesLeft(TSelectionResizeType t)
{
  return t == smtLeft || t == smtTopLeft || t == smtBottomLeft;
}
bool MovesRight(TSelectionResizeType t)
{
  return t == smtRight || t == smtTopRight || t == smtBottomRight;
}
bool MovesTop(TSelectionResizeType t)
{
  return t == smtTop || t == smtTopLeft || t == smtTopRight;
}
bool MovesBottom(TSelectionResizeType t)
{
  return t == smtBottom || t == smtBottomLeft || t == smtBottomRight;
}

// The height that goes with the frame's width, and the width with its
// height, signed like the frame.
int HeightForWidth(const TRect &r, double aRatio)
{
  // The ratio is width over height and must be above zero, which the callers check. A width of 100
  // at ratio 1.5 gives 67, or -67 when the frame is inverted vertically.
  const int h = int(std::lround(std::abs(r.Right - r.Left) / aRatio));
  return r.Bottom < r.Top ? -h : h;
}

int WidthForHeight(const TRect &r, double aRatio)
{
  const int w = int(std::lround(std::abs(r.Bottom - r.Top) * aRatio));
  return r.Right < r.Left ? -w : w;
}

void SetHeightFromWidth(TRect &r, TSelectionResizeType aType, double aRatio)
{
  // The edge that is not being dragged is the anchor, so the new height is measured from it.
  if (MovesTop(aType))
    r.Top = r.Bottom - HeightForWidth(r, aRatio);
  else
    r.Bottom = r.Top + HeightForWidth(r, aRatio);
}

void SetWidthFromHeight(TRect &r, TSelectionResizeType aType, double aRatio)
{
  if (MovesLeft(aType))
    r.Left = r.Right - WidthForHeight(r, aRatio);
  else
    r.Right = r.Left + WidthForHeight(r, aRatio);
}

// Puts the first of two edges found outside 0 ... aSize onto the edge.
bool ClampFirstOutside(int &aFirst, int &aSecond, int aSize)
{
  for (int *v : {&aFirst, &aSecond})
    if (*v < 0 || *v > aSize) {
      *v = std::clamp(*v, 0, aSize);
      // Returning true tells the caller that this side changed and the other one must be
      // recomputed to keep the ratio.
      return true;
    }
  return false;
}

int ShiftInside(int aLow, int aHigh, int aSize)
{
  if (aLow < 0)
    return -aLow;
  // Edges 80 and 110 in a size of 100 give -10, so the frame becomes 70 to 100. A frame longer
  // than the picture moves back only until its low edge is at 0.
  if (aHigh > aSize)
    return std::max(aSize - aHigh, -aLow);
  return 0;
}

} // namespace

TSelectionResizeType SelectionHandleAt(const TRect &aSelection, QPoint aPoint, int aMargin)
{
  const TRect r = NormalizeRect(aSelection);
  if (!PointInRect(r, aPoint))
    return smtNone;
  const int x = aPoint.x(), y = aPoint.y();
  const bool lLeft = x < r.Left + aMargin, lRight = x >= r.Right - aMargin;
  const bool lTop = y < r.Top + aMargin, lBottom = y >= r.Bottom - aMargin;
  // The first hit wins, so the corners must come before the sides that they also match. In a
  // selection narrower than two margins the left and top zones take precedence where they overlap
  // the right and bottom ones.
  const struct {
    bool Hit;
    TSelectionResizeType Type;
  } kZones[] = {{lTop && lLeft, smtTopLeft},
                {lTop && lRight, smtTopRight},
                {lBottom && lLeft, smtBottomLeft},
                {lBottom && lRight, smtBottomRight},
                {lTop, smtTop},
                {lBottom, smtBottom},
                {lLeft, smtLeft},
                {lRight, smtRight}};
  for (const auto &z : kZones)
    if (z.Hit)
      return z.Type;
  return smtAll;
}

TRect DragSelectionFrame(const TRect &aStart, TSelectionResizeType aType, int aDx, int aDy)
{
  // The edges may cross and are left so, because normalizing here would lose which edge the handle
  // moves. With smtNone the frame comes back unchanged.
  TRect r = aStart;
  const bool lAll = aType == smtAll;
  if (lAll || MovesLeft(aType))
    r.Left += aDx;
  if (lAll || MovesRight(aType))
    r.Right += aDx;
  if (lAll || MovesTop(aType))
    r.Top += aDy;
  if (lAll || MovesBottom(aType))
    r.Bottom += aDy;
  return r;
}

void ApplyAspectRatio(TRect &aFrame, TSelectionResizeType aType, double aRatio)
{
  if (aRatio <= 0 || aType == smtAll || aType == smtNone)
    return;
  // A side handle sets its own dimension and the other follows from the top or left edge. A corner
  // keeps the smaller fitting frame: 90 by 30 at ratio 2 would need a height of 45, so the width
  // drops to 60 instead.
  if (aType == smtLeft || aType == smtRight)
    aFrame.Bottom = aFrame.Top + HeightForWidth(aFrame, aRatio);
  else if (aType == smtTop || aType == smtBottom)
    aFrame.Right = aFrame.Left + WidthForHeight(aFrame, aRatio);
  else if (std::abs(HeightForWidth(aFrame, aRatio)) < std::abs(aFrame.Bottom - aFrame.Top))
    SetHeightFromWidth(aFrame, aType, aRatio);
  else
    SetWidthFromHeight(aFrame, aType, aRatio);
}

TRect LimitSelectionFrame(const TRect &aFrame, TSelectionResizeType aType, QSize aPicture, bool aLockAspectRatio,
                          double aAspectRatio)
{
  const int w = aPicture.width(), h = aPicture.height();
  if (aType == smtAll) {
    const TRect r = NormalizeRect(aFrame);
    // A move shifts the frame and never cuts it, so its size is kept.
    return OffsetRect(r, ShiftInside(r.Left, r.Right, w), ShiftInside(r.Top, r.Bottom, h));
  }
  if (aLockAspectRatio && aAspectRatio > 0) {
    TRect r = aFrame;
    ApplyAspectRatio(r, aType, aAspectRatio);
    // Clamping breaks the ratio, so the other side is recomputed. Dragging the bottom-right corner
    // to (50, 0, 150, 50) at ratio 2 in a picture 120 wide cuts the width to 70 and the height to
    // 35.
    if (ClampFirstOutside(r.Left, r.Right, w))
      SetHeightFromWidth(r, aType, aAspectRatio);
    if (ClampFirstOutside(r.Top, r.Bottom, h))
      SetWidthFromHeight(r, aType, aAspectRatio);
    return r;
  }
  const TRect r = NormalizeRect(aFrame);
  // A frame wholly beyond an edge collapses onto it: 130 to 150 in a width of 100 becomes 100 to
  // 100, an empty selection.
  return {std::clamp(r.Left, 0, w), std::clamp(r.Top, 0, h), std::clamp(r.Right, 0, w), std::clamp(r.Bottom, 0, h)};
}
