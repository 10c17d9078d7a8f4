#pragma once
// What makes a picture costly to decode: its pixels. Up to an ordinary size,
// above most cameras' pictures, a decode takes a fraction of a second and
// memory within bounds whatever the file holds; above it, time and memory
// grow with the pixels the file declares. The picture loader keeps such
// pictures to workers of their own (imaging/twImageViewer/twLoadActions.h).

#include <cstdint>

// A JPEG up to this size decodes whatever its bytes (imaging/JpegLimits.h): a
// flat sky of 24 megapixels takes some 200 bytes in arithmetic coding, so
// bytes cannot tell a bomb from a sky, and the cost of a picture this size is
// bounded.
constexpr int64_t kOrdinaryPixels = 50'000'000;

// False for a size not known (below 1).
constexpr bool CostlyToDecode(int64_t aWidth, int64_t aHeight)
{
  return aWidth > 0 && aHeight > 0 && aWidth * aHeight > kOrdinaryPixels;
}
