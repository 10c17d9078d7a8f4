#pragma once
// The loader's thumbnail size: large pictures are cut down fast to a
// shorter side of 350 on silver; small ones keep their size and alpha.

#include "imaging/Bitmap32.h"

constexpr int kLoaderThumbnailSide = 350;

void ReduceToLoaderThumbnail(TBitmap32 &aBitmap);
