#pragma once
// The effect editor's example picture, apart from the window: when the
// coalesced redraw is due, when the picture must be loaded again, and the
// drawing of a chain on the kept picture.

#include "imaging/Bitmap32.h"
#include "imaging/ImagingTypes.h"

#include <QSize>
#include <QString>
#include <cstdint>

class TImageEffect;

// Redraws wait a while after the last request: a later request moves the
// due time. Times are milliseconds of a monotonic clock.
class TExampleSchedule {
public:
  static constexpr uint32_t kEditDelay = 300;
  static constexpr uint32_t kResizeDelay = 1000;
  static constexpr uint32_t kTickInterval = 100;

  void Request(uint32_t aNow, uint32_t aDelay)
  {
    fDue = aNow + aDelay;
    fActive = true;
  }
  void Stop() { fActive = false; }
  bool Active() const { return fActive; }
  // The due time lies before aNow.
  bool Due(uint32_t aNow) const { return fActive && int32_t(aNow - fDue) > 0; }

private:
  uint32_t fDue = 0;
  bool fActive = false;
};

// What the kept picture was loaded for.
struct TExampleSource {
  QString FileName;
  QSize ViewSize;
  // The picture's own size, turned as the gallery turns it.
  QSize PictureSize;
  bool NeedsReload(const QString &aFileName, const QSize &aViewSize) const
  {
    return aFileName != FileName || aViewSize != ViewSize;
  }
};

// The opaque mid grey shown when there is no picture.
inline constexpr TColor32 kExamplePlaceholderColor = 0xFF7F7F7F;

// Loads aFileName (turned by aRotation) fitted into aViewSize; a file that
// cannot be read, or a picture under 2 x 2 pixels, gives the grey placeholder
// of the view's size.
void LoadExamplePicture(TBitmap32 &aPicture, const QString &aFileName, int aRotation, const QSize &aViewSize);

// The size of the picture aLoaded was loaded from, turned by aRotation; the
// loaded one's when the file tells none (the placeholder stands for itself).
QSize ExamplePictureSize(const QString &aFileName, int aRotation, const TBitmap32 &aLoaded);

// How the gallery sizes the pictures that the chain is drawn on.
struct TExampleScaling {
  QSize MaxSize{10000, 10000};
  bool ARLocked = true, CropToFit = false;
  // Unless asked to reduce only, a picture smaller than MaxSize is enlarged.
  bool ReduceOnly = true;
  // Where crop to fit keeps the picture, in percent of its width and height.
  int CropXCenter = 50, CropYCenter = 50;
};

// The size the gallery makes of a picture of aPicture's size with aChain
// drawn on it, its margins included, made smaller where it would not fit
// into aViewSize.
QSize EffectExampleSize(const QSize &aPicture, const TImageEffect &aChain, const TExampleScaling &aScaling,
                        const QSize &aViewSize);

// aPicture, loaded from a picture of aPictureSize, cut as the gallery cuts
// that picture when it crops to fit; aPicture as it is when it does not.
TBitmap32 ExampleCroppedToFit(const TBitmap32 &aPicture, const QSize &aPictureSize, const TImageEffect &aChain,
                              const TExampleScaling &aScaling);

// The picture fitted into aSize less the chain's margins, the chain drawn on
// it, transparent parts on a checkerboard.
TBitmap32 DrawEffectExample(const TBitmap32 &aPicture, TImageEffect &aChain, const QSize &aSize,
                            TG32ResamplingFilter aResampler);
