#include "imaging/twImageViewer/twThumbnailReduce.h"

#include "core/twshared/TwUtils.h"
#include "imaging/Resamplers.h"

void ReduceToLoaderThumbnail(TBitmap32 &aBitmap)
{
  const int W = aBitmap.Width();
  const int H = aBitmap.Height();
  if (W <= kLoaderThumbnailSide || H <= kLoaderThumbnailSide)
    return;
  const int lWidth = H < W ? MulDiv(kLoaderThumbnailSide, W, H) : kLoaderThumbnailSide;
  const int lHeight = H < W ? kLoaderThumbnailSide : MulDiv(kLoaderThumbnailSide, H, W);
  aBitmap.Resampler = g32rDraft;
  TBitmap32 lScaled(lWidth, lHeight);
  StretchTransfer(lScaled, aBitmap);
  lScaled.DrawMode = dmBlend;
  TBitmap32 lResult(lWidth, lHeight);
  lResult.Clear(0xFFC0C0C0);
  lScaled.DrawTo(lResult, 0, 0);
  aBitmap.Assign(lResult);
}
