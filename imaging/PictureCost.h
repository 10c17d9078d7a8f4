#pragma once
// What makes a picture costly to decode: its pixels. Up to an ordinary size,
// above most cameras' pictures, a decode takes a fraction of a second and
// memory within bounds whatever the file holds; above it, time and memory
// grow with the pixels the file declares. The picture loader keeps such
// pictures to workers of their own (imaging/twImageViewer/twLoadActions.h).

#include <cstdint>

constexpr int64_t kOrdinaryPixels = 50'000'000;

// False for a size not known (below 1).
constexpr bool CostlyToDecode(int64_t aWidth, int64_t aHeight)
{
  return aWidth > 0 && aHeight > 0 && aWidth * aHeight > kOrdinaryPixels;
}
