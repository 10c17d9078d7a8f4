#pragma once
// The pixel routines the effects draw with. Routines that grow a picture
// replace the content of the bitmap object they are given, so later members
// of a chain see the grown picture.

#include "imaging/ImagingTypes.h"
#include "imaging/twDropShadow.h"
#include "imaging/twImageborders/imageborders.h"

#include <cstdint>

class TBitmap32;
using TColor32 = uint32_t;

// Stored ordinals: never reorder.
enum TBorderPosition : int32_t { bpLeft = 0, bpTop = 1, bpRight = 2, bpBottom = 3 };

// The value used for one picture: the set value, one drawn from -aValue to
// aValue, or the set value with a random sign. Each thread has its own
// generator, so workers drawing in parallel neither race nor repeat.
int GetRandomValue(TRandomType aRandomType, int aValue);
// A whole number from aLow to aHigh inclusive, from the thread's generator.
int RandomBetween(int aLow, int aHigh);

void AddSolidBorder(TBitmap32 &aBitmap32, const TImageEffect_SolidBorder &aBorder);
// The button, 3D bevel and inverted button edges (the bevel draws white
// and black bands, whatever its Color).
void AddBorder(TBitmap32 &aBitmap32, const TImageEffect_SolidBorder &aBorder);
void AddImageOverlay(TBitmap32 &aBitmap, const TBitmap32 &aOverlayBitmap, const TMargins &aMargins,
                     const TDropShadowSettings &aDropShadowSettings, int aStretchSize, int aLocation,
                     bool aBitmapOnTop);
// The frame of aWidth x aHeight built from the overlay's corners and edges.
void BuildOverlayFrame(TBitmap32 &aFrame, int aWidth, int aHeight, const TBitmap32 &aOverlay, int aStretchSize,
                       int aLocation);
void MirrorImage(TBitmap32 &aBitmap, int aReflectionHeight, int aTransparency, int aSpacerHeight);
void ApplyMask(TBitmap32 &aBitmap, const TBitmap32 &aMaskBitmap);
void ApplyMaskResized(TBitmap32 &aBitmap, const TBitmap32 &aMaskBitmap);
// A null aDst means in place.
void Projection3D(TBitmap32 &aSrc, int aTransformAmount, TG32ResamplingFilter aResamplerType, TBitmap32 *aDst);
void Rotate(TBitmap32 &aSrc, int aRotDeg, TG32ResamplingFilter aResampler, TBitmap32 *aDst, int aScaleRotDeg);
// The scale that fits a picture turned by aRotDeg into the destination; with
// aScaleRotDeg other than aRotDeg it depends on aScaleRotDeg only, so every
// picture of a gallery is scaled alike.
double RotationScale(int aWidth, int aHeight, int aDstWidth, int aDstHeight, int aRotDeg, int aScaleRotDeg);
void ColorMixer(TBitmap32 &aBitmap, int aRotation, int aAmount);
TColor32 HSLAtoRGBA(int H, int S, int L, int A);
void GrayScale(TBitmap32 &aBitmap);
void Sepia(TBitmap32 &aBitmap, int SepiaIntensity);
// A Windows colour value moved towards white by aAmount percent.
int LightenColor(int aColor, int aAmount);
