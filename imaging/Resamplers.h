#pragma once
// Kernel resamplers for TBitmap32. The kernels and their parameters:
//   box       1 on |x| <= 0.5                          radius 0.5
//   linear    1 - |x|                                   radius 1
//   cubic     Keys' cubic convolution, a = -0.5         radius 2
//   hermite   (2|x| - 3) x^2 + 1                        radius 1
//   spline    cubic B-spline                            radius 2
//   lanczos   sinc(x) sinc(x / 3)                       radius 3
//   mitchell  Mitchell-Netravali, B = C = 1/3           radius 2
//   gaussian  exp(-x^2 / (2 sigma^2)), sigma = 0.5      radius 2
//   blackman  sinc(x) with a Blackman window            radius 3
//   sinsh     sin(pi x) / sinh(pi x)                    radius 2
// On reduction a kernel is widened by the reduction factor, so every source
// pixel counts (an area-weighted average for the box). The draft resampler
// uses no kernel of its own: nearest pixel on enlargement, box on reduction.
// Weights of each output pixel are normalised to sum 1; edges clamp.

#include "imaging/ImagingTypes.h"

#include <cstdint>

class TBitmap32;

enum TKernelKind : int32_t {
  kkBox = 0, kkLinear = 1, kkCubic = 2, kkHermite = 3, kkSpline = 4, kkLanczos = 5, kkMitchell = 6,
  kkGaussian = 7, kkBlackman = 8, kkSinsh = 9, kkDraft = 10
};

constexpr double kCubicA = -0.5;
constexpr double kLanczosRadius = 3.0;
constexpr double kMitchellB = 1.0 / 3.0, kMitchellC = 1.0 / 3.0;
constexpr double kGaussianSigma = 0.5;

// The kernel a stored resampler value stands for; raises for unknown values.
TKernelKind KernelOfFilter(TG32ResamplingFilter aFilter);
double KernelRadius(TKernelKind aKind);
double KernelValue(TKernelKind aKind, double aX);

// Resamples the whole of aSrc into the whole of aDst (sized by the caller),
// opaque, with aSrc's resampler. Separable; large pictures run row-parallel.
void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc);
