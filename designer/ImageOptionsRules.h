#pragma once
// What the thumbnail and image options windows decide apart from their
// controls: which controls a state enables, the effect counts they show and
// the crop-to-fit example with the strips a square crop cuts away.

#include "core/Globals.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// ---- resizing and saving (thumbnails and images alike)
struct TImageSaveState {
  bool Sharpen = false;
  bool PNG = false;
  bool SaveTransparency = false; // ticked
  bool UseWebpageBackgroundColor = false;
};
struct TImageSaveEnabling {
  bool SharpenControls = false;
  bool QualityControls = false;
  bool SaveTransparency = false;
  bool UseWebpageBackgroundColor = false;
  bool BackgroundColor = false;
};
TImageSaveEnabling ImageSaveEnabling(const TImageSaveState &aState);

// "Effects: " + the enabled effects of a chain (0 for a disabled chain).
int EnabledEffectCount(const TEffectChainHolder &aChain);
QString EffectsLabelText(const TEffectChainHolder &aChain);

// ---- crop to fit
int ClampCropCenter(int aPercent);
// The fixed example: its size and where its two pictures lie.
inline constexpr QSize kCropExampleSize{280, 140};
inline constexpr QRect kCropExampleLandscape{20, 25, 120, 90};
inline constexpr QRect kCropExamplePortrait{165, 10, 90, 120};
inline constexpr QRgb kCropDarkening = 0xBB000000;
// The parts a square crop at aX / aY percent cuts away; empty strips left out.
QList<QRect> CropExampleDarkStrips(int aX, int aY);
// Paints the example in its own coordinates (kCropExampleSize): the two
// pictures, drawn in code so they are sharp at any scale, and over them the
// darkened strips.
class QPainter;
void PaintCropExample(QPainter &aPainter, int aX, int aY);
QImage CropExampleImage(int aX, int aY);
