#pragma once
// 3 x 3 convolution filters, sharpening, emboss, watermark blend, whitening
// and the choice of resampler.

#include "imaging/ImagingTypes.h"

#include <array>

class TBitmap32;

using TKernel3x3 = std::array<int, 9>; // rows top to bottom

void SetGraphicFilter(TGraphicFilter aFilter, TKernel3x3 &aRay, int &aDivisor);
void ConvolveExpand(TBitmap32 &aBitmap, const TKernel3x3 &Ray, int Divisor);
void ConvolveExpand(TBitmap32 &aBitmap, TGraphicFilter Filter);
void GetSharpenArray(int aSharpenValue, TKernel3x3 &aArray, int &aDivisor);
void SharpenImage(TBitmap32 &aBitmap, int aSharpenValue);
void QuickEmboss(TBitmap32 &aBitmap);
void QuickEmboss(const TBitmap32 &aSrc, TBitmap32 &aDst);
void WatermarkBlend32(TBitmap32 &aBitmap, const TBitmap32 &aGrayBitmap, int aIntensity, bool aReversed);
void SetImageSampler(TBitmap32 &aBitmap32, TG32ResamplingFilter aResampleFilterType);
void WhitenImage(TBitmap32 &aBitmap, int aAmount);
