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
    aPicture.SetSize(0, 0);
  }
  if (aPicture.Empty() || aPicture.Width() < 2 || aPicture.Height() < 2) {
    aPicture.SetSize(std::max(aViewSize.width(), 2), std::max(aViewSize.height(), 2));
    aPicture.Clear(kExamplePlaceholderColor);
  }
}

TBitmap32 DrawEffectExample(const TBitmap32 &aPicture, TImageEffect &aChain, const QSize &aMaxSize,
                            const QSize &aViewSize, TG32ResamplingFilter aResampler)
{
  TBitmap32 lExample(std::max(std::min(aMaxSize.width(), aViewSize.width()), 1),
                     std::max(std::min(aMaxSize.height(), aViewSize.height()), 1));
  AddImageEffectAndResizeImage(aPicture, lExample, aChain, aResampler);
  TransparencyCheckeredBackground(lExample);
  return lExample;
}
