#pragma once
// Kernel resamplers for TBitmap32; the kernels and their parameters are
// described with the bitmap (imaging/Bitmap32.h).

#include "imaging/Bitmap32.h"
#include "imaging/ImagingTypes.h"

#include <cstdint>

enum TKernelKind : int32_t {
  kkBox = 0,
  kkLinear = 1,
  kkCubic = 2,
  kkHermite = 3,
  kkSpline = 4,
  kkLanczos = 5,
  kkMitchell = 6,
  kkGaussian = 7,
  kkBlackman = 8,
  kkSinsh = 9,
  kkDraft = 10
};

// The kernel a stored resampler value stands for; raises for unknown values.
TKernelKind KernelOfFilter(TG32ResamplingFilter aFilter);
double KernelRadius(TKernelKind aKind);
double KernelValue(TKernelKind aKind, double aX);

// Resamples the whole of aSrc into the whole of aDst (sized by the caller),
// opaque, with aSrc's resampler. Separable; large pictures run row-parallel.
void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc);
// The same with the given resampler, for shared pictures that are not changed.
void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc, TG32ResamplingFilter aResampler);
// Halves both sides (rounding up): each pixel the mean of the 2 x 2 it
// covers, as a JPEG decoded at the next reduction would give it.
void HalveBitmap(TBitmap32 &aBitmap);
