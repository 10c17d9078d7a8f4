/*
 * Corrects a proposed window rectangle in place so that edges close to another window's or to the
 * work area's meet them exactly. One TEdges works on the caller's rectangle throughout, so each
 * target is tested against what the earlier ones left, and the work area, taken last, has the
 * final say.
 */
#include "core/StickForm.h"

#include <cstdlib>

namespace {

bool Near(int32_t a, int32_t b)
{
  return std::abs(a - b) <= kStickDistance;
}

class TEdges {
public:
  TEdges(TWindowPos &aPos, bool aResizing) : p(aPos), fResizing(aResizing) {}

  void SetLeft(int32_t L)
  {
    if (fResizing)
      p.cx += p.x - L;
    p.x = L;
  }
  // N is the left edge a pure move would need: the wanted right edge less the width. In a resize
  // the left edge stays and the width takes the difference: with x 100, cx 295 and a wanted right
  // edge of 400, N is 105 and cx becomes 300.
  void SetRight(int32_t N)
  {
    if (fResizing)
      p.cx += N - p.x;
    else
      p.x = N;
  }
  void SetTop(int32_t T)
  {
    if (fResizing)
      p.cy += p.y - T;
    p.y = T;
  }
  void SetBottom(int32_t N)
  {
    if (fResizing)
      p.cy += N - p.y;
    else
      p.y = N;
  }
  void AlignHorizontally(const TRect &R)
  {
    if (Near(p.x, R.Left))
      SetLeft(R.Left);
    if (Near(p.x + p.cx, R.Right))
      SetRight(R.Right - p.cx);
  }
  void AlignVertically(const TRect &R)
  {
    if (Near(p.y, R.Top))
      SetTop(R.Top);
    if (Near(p.y + p.cy, R.Bottom))
      SetBottom(R.Bottom - p.cy);
  }
  void StickTo(const TRect &R)
  {
    // Sides attract only when the vertical spans overlap or touch; kStickDistance gives no slack
    // here.
    if (p.y + p.cy >= R.Top && R.Bottom >= p.y) {
      if (Near(p.x, R.Right)) {
        SetLeft(R.Right);
        AlignVertically(R);
      }
      if (Near(p.x + p.cx, R.Left)) {
        SetRight(R.Left - p.cx);
        AlignVertically(R);
      }
    }
    if (p.x + p.cx >= R.Left && R.Right >= p.x) {
      if (Near(p.y + p.cy, R.Top)) {
        SetBottom(R.Top - p.cy);
        AlignHorizontally(R);
      }
      if (Near(p.y, R.Bottom)) {
        SetTop(R.Bottom);
        AlignHorizontally(R);
      }
    }
  }

private:
  TWindowPos &p;
  bool fResizing;
};

} // namespace

void StickWindowPos(TWindowPos &aWindowPos, int32_t aCurrentWidth, int32_t aCurrentHeight,
                    const std::vector<TRect> &aTargets, const TRect &aWorkArea)
{
  if (aWindowPos.flags & SWP_NOMOVE)
    return;
  const bool lResizing =
      (aWindowPos.cx != aCurrentWidth || aWindowPos.cy != aCurrentHeight) && !(aWindowPos.flags & SWP_NOSIZE);
  TEdges lEdges(aWindowPos, lResizing);
  for (const TRect &r : aTargets)
    lEdges.StickTo(r);
  lEdges.AlignHorizontally(aWorkArea);
  lEdges.AlignVertically(aWorkArea);
}
