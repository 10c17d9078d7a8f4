#pragma once
// The flat colour of the viewer tests' picture NNN (pNNN.jpg), far enough
// from every other one that a JPEG of it is still told apart.

#include "imaging/Bitmap32.h"

#include <cstdlib>

inline TColor32 ProbeColour(int aIndex)
{
  return Color32(uint8_t(40 + (aIndex % 4) * 60), uint8_t(40 + (aIndex / 4 % 4) * 60),
                 uint8_t(40 + (aIndex / 16 % 4) * 60));
}

// The picture whose colour this is; -1 when none is near.
inline int ProbeColourIndex(TColor32 aColour)
{
  for (int i = 0; i < 64; ++i) {
    const TColor32 c = ProbeColour(i);
    const auto lNear = [&](int aShift) {
      return std::abs(int((c >> aShift) & 0xFF) - int((aColour >> aShift) & 0xFF)) < 20;
    };
    if (lNear(16) && lNear(8) && lNear(0))
      return i;
  }
  return -1;
}
