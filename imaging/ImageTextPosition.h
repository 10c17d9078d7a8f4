#pragma once
// Where a caption or a logo goes on a picture. Stored ordinals: never reorder.

#include <cstdint>

enum TImageTextPosition : int32_t {
  ipCenter = 0,
  ipBottomLeft = 1,
  ipBottomCenter = 2,
  ipBottomRight = 3,
  ipTopLeft = 4,
  ipTopCenter = 5,
  ipTopRight = 6,
  ipCenterLeft = 7,
  ipCenterRight = 8
};
