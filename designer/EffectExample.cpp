/*
 * Builds the effect preview in steps that pass bitmaps and sizes along and keep no state. A
 * picture is loaded fitted to the view, and its full size is read separately, because the
 * gallery's scaling has to be worked out from the original. From that size come the preview's
 * dimensions and the crop, which is then applied to the small loaded copy. Drawing the chain is
 * the last step.
 */
#include "designer/EffectExample.h"

#include "core/KelnoUtils.h"
#include "imaging/ImgUtils.h"

#include <QFileInfo>
#include <algorithm>

void LoadExamplePicture(TBitmap32 &aPicture, const QString &aFileName, int aRotation, const QSize &aViewSize)
{
  // A picture that fails keeps nothing of the one before it.
  aPicture.SetSize(0, 0);
  try {
    if (!aFileName.isEmpty() && QFileInfo(aFileName).isFile())
      LoadResizedExampleImage(aFileName, aPicture, aViewSize.width(), aViewSize.height(), aRotation, false);
  } catch (const std::exception &) {
    // A load that throws may leave the bitmap partly filled; emptying it leads into the
    // placeholder below.
    aPicture.SetSize(0, 0);
  }
  if (aPicture.Empty() || aPicture.Width() < 2 || aPicture.Height() < 2) {
    // At least 2 x 2, so that the placeholder meets the same minimum as a loaded picture even in a
    // collapsed view.
    aPicture.SetSize(std::max(aViewSize.width(), 2), std::max(aViewSize.height(), 2));
    aPicture.Clear(kExamplePlaceholderColor);
  }
}

QSize ExamplePictureSize(const QString &aFileName, int aRotation, const TBitmap32 &aLoaded)
{
  int lHeight = 0, lWidth = 0;
  try {
    // The helper reports height before width, the reverse of QSize; the same holds for
    // ScaleHeightWidth below.
    if (!aFileName.isEmpty() && QFileInfo(aFileName).isFile())
      GetImageSize(aFileName, aRotation, lHeight, lWidth);
  } catch (const std::exception &) {
    lHeight = lWidth = 0;
  }
  if (lHeight < 1 || lWidth < 1)
    return QSize(aLoaded.Width(), aLoaded.Height());
  return QSize(lWidth, lHeight);
}

QSize EffectExampleSize(const QSize &aPicture, const TImageEffect &aChain, const TExampleScaling &aScaling,
                        const QSize &aViewSize)
{
  int lHeight = 0, lWidth = 0;
  ScaleHeightWidth(aPicture.height(), aPicture.width(), aScaling.MaxSize.height(), aScaling.MaxSize.width(),
                   aChain.GetImageEffectDeltaHeight(), aChain.GetImageEffectDeltaWidth(), lHeight, lWidth,
                   aScaling.ARLocked, aScaling.CropToFit, aScaling.ReduceOnly);
  QSize lSize(std::max(lWidth, 1), std::max(lHeight, 1));
  // Shrinks with the proportions kept: 800 x 600 in a 400 x 400 view becomes 400 x 300. A very
  // flat picture can round to a height of 0, which the last line raises to 1.
  if (lSize.width() > aViewSize.width() || lSize.height() > aViewSize.height())
    lSize.scale(aViewSize.boundedTo(lSize).expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
  return lSize.expandedTo(QSize(1, 1));
}

TBitmap32 ExampleCroppedToFit(const TBitmap32 &aPicture, const QSize &aPictureSize, const TImageEffect &aChain,
                              const TExampleScaling &aScaling)
{
  TBitmap32 lCropped(aPicture);
  // The test for an empty aPictureSize also protects the divisions below from a zero divisor.
  if (!aScaling.ARLocked || !aScaling.CropToFit || aPicture.Empty() || aPictureSize.isEmpty())
    return lCropped;
  // The part the gallery keeps of the picture itself: the shape of the
  // thumbnail inside the chain's margins.
  const int dh = aChain.GetImageEffectDeltaHeight(), dw = aChain.GetImageEffectDeltaWidth();
  int lHeight = 0, lWidth = 0;
  ScaleHeightWidth(aPictureSize.height(), aPictureSize.width(), aScaling.MaxSize.height(), aScaling.MaxSize.width(), dh,
                   dw, lHeight, lWidth, true, true, aScaling.ReduceOnly);
  // The computed size includes the chain's margins. They come off both sides or neither, so
  // margins larger than the result cannot give a negative size.
  if (lHeight - dh > 0 && lWidth - dw > 0) {
    lHeight -= dh;
    lWidth -= dw;
  }
  // The same cut on the picture as loaded, at its own scale.
  const double lX = double(aPicture.Width()) / aPictureSize.width();
  const double lY = double(aPicture.Height()) / aPictureSize.height();
  CropToFit(lCropped, aScaling.CropXCenter, aScaling.CropYCenter, std::max(1, qRound(lHeight * lY)),
            std::max(1, qRound(lWidth * lX)), aScaling.ReduceOnly);
  return lCropped;
}

TBitmap32 DrawEffectExample(const TBitmap32 &aPicture, TImageEffect &aChain, const QSize &aSize,
                            TG32ResamplingFilter aResampler)
{
  TBitmap32 lExample(std::max(aSize.width(), 1), std::max(aSize.height(), 1));
  AddImageEffectAndResizeImage(aPicture, lExample, aChain, aResampler);
  // Runs after the chain, because the effects decide which parts end up transparent.
  TransparencyCheckeredBackground(lExample);
  return lExample;
}
