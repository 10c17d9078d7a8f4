#pragma once
// The rules behind the image view's selection: which handle a point grabs,
// how a drag moves the frame, and how a frame is kept inside the picture and
// at a locked width-to-height ratio; and the marching ants' dash pattern.

#include "imaging/twImageViewer/twImageLayout.h"

#include <cstdint>

enum TSelectionStyle : int32_t { ssZoom = 0, ssSizable = 1 };
enum TSelectionResizeType : int32_t {
  smtNone = 0,
  smtAll = 1,
  smtLeft = 2,
  smtTop = 3,
  smtRight = 4,
  smtBottom = 5,
  smtTopLeft = 6,
  smtTopRight = 7,
  smtBottomLeft = 8,
  smtBottomRight = 9
};

inline constexpr int kSelectionMoveMargin = 5;
inline constexpr int kSelectionThreshold = 5;

// smtNone outside the normalised selection, else the handle under aPoint
// (corners first, then edges) or smtAll.
TSelectionResizeType SelectionHandleAt(const TRect &aSelection, QPoint aPoint, int aMargin = kSelectionMoveMargin);

// The frame at the press with the movement since applied to the edges the
// drag moves.
TRect DragSelectionFrame(const TRect &aStart, TSelectionResizeType aType, int aDx, int aDy);

// Sets the edges the drag leads by so that width / height is aRatio.
void ApplyAspectRatio(TRect &aFrame, TSelectionResizeType aType, double aRatio);

// A dragged frame in picture pixels made valid: a move keeps its size and
// comes back inside; with a locked ratio the ratio rule, kept inside;
// otherwise normalised and clipped.
TRect LimitSelectionFrame(const TRect &aFrame, TSelectionResizeType aType, QSize aPicture, bool aLockAspectRatio,
                          double aAspectRatio);

// The ant colour of one pixel of the trace, by its pattern counter.
inline bool AntIsColoured(uint8_t aCounter)
{
  return aCounter < 16;
}
inline uint8_t RotateLeft8(uint8_t v)
{
  return uint8_t((v << 1) | (v >> 7));
}
inline uint8_t RotateRight8(uint8_t v)
{
  return uint8_t((v >> 1) | (v << 7));
}
