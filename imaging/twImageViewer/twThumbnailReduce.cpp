/*
 * Scales pictures for the thumbnail grid in two steps: a fast reduction to the loader's size, then
 * an exact scaling to the size and device pixel ratio the cell is drawn at. TThumbnailFit works
 * out that size from the box and the picture's proportions. The finished image is premultiplied
 * and carries its ratio, and DrawImageInBands copies it to the screen without scaling it again.
 */
#include "imaging/twImageViewer/twThumbnailReduce.h"

#include "core/twshared/TwUtils.h"
#include "imaging/Resamplers.h"
#include "imaging/twgr32.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

void ReduceToLoaderThumbnail(TBitmap32 &aBitmap)
{
  const int W = aBitmap.Width();
  const int H = aBitmap.Height();
  // One short side is enough to keep the picture as it is: 4000 by 300 is not reduced.
  if (W <= kLoaderThumbnailSide || H <= kLoaderThumbnailSide)
    return;
  // The shorter side becomes 350 and the other follows: 1400 by 700 gives 700 by 350.
  const int lWidth = H < W ? MulDiv(kLoaderThumbnailSide, W, H) : kLoaderThumbnailSide;
  const int lHeight = H < W ? kLoaderThumbnailSide : MulDiv(kLoaderThumbnailSide, H, W);
  aBitmap.Resampler = g32rDraft;
  TBitmap32 lScaled(lWidth, lHeight);
  StretchTransfer(lScaled, aBitmap);
  // Blending onto opaque silver flattens transparent parts of the picture.
  lScaled.DrawMode = dmBlend;
  TBitmap32 lResult(lWidth, lHeight);
  lResult.Clear(0xFFC0C0C0);
  lScaled.DrawTo(lResult, 0, 0);
  aBitmap.Assign(lResult);
}

QSize TThumbnailFit::DrawnSize(int aImageWidth, int aImageHeight) const
{
  const int W = std::max(aImageWidth, 1), H = std::max(aImageHeight, 1);
  const int MW = MaxWidth, MH = MaxHeight;
  int w, h;
  if (W <= MW && H <= MH) {
    w = W;
    h = H;
  } else if (Fill) {
    // Fill sets the shorter side to the box, and the longer may stick out: 600 by 300 in a box of
    // 200 by 200 gives 400 by 200.
    if (H < W) {
      h = MH;
      w = MulDiv(MH, W, H);
    } else {
      w = MW;
      h = MulDiv(MW, H, W);
    }
  } else if (H < W) {
    w = MW;
    h = MulDiv(MW, H, W);
    // Fitting the longer side may leave the other too long: 600 by 500 in 300 by 200 first gives
    // 300 by 250, then 240 by 200.
    if (h > MH) {
      h = MH;
      w = MulDiv(MH, W, H);
    }
  } else {
    h = MH;
    w = MulDiv(MH, W, H);
    if (w > MW) {
      w = MW;
      h = MulDiv(MW, H, W);
    }
  }
  // Very long, thin pictures would otherwise round to a side of 0.
  return {std::max(w, 1), std::max(h, 1)};
}

QSize TThumbnailFit::PaintSize(int aImageWidth, int aImageHeight) const
{
  return DeviceSize(DrawnSize(aImageWidth, aImageHeight), Scale);
}

QSize DeviceSize(const QSize &aSize, qreal aScale)
{
  if (aScale == 1)
    return aSize;
  return QSize(std::max(qRound(aSize.width() * aScale), 1), std::max(qRound(aSize.height() * aScale), 1));
}

namespace {

// aBitmap as painting takes it, whitened when cut.
QImage PaintImageOf(TBitmap32 &&aBitmap, bool aCut, qreal aScale)
{
  // Has to come first, as the conversion below moves the pixels out of aBitmap.
  if (aCut)
    WhitenImage(aBitmap, 60);
  QImage lImage = std::move(aBitmap.Image()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  lImage.setDevicePixelRatio(aScale);
  return lImage;
}

} // namespace

QImage ThumbnailPaintImage(const QImage &aSource, const QSize &aSize, bool aCut, qreal aScale)
{
  // Our own area filter, not Qt's smooth scaling: that hands pictures of
  // this size to Qt's thread pool, where the loader's workers queue up.
  TBitmap32 lSource;
  // Takes a QImage copy that shares its pixels, so aSource stays with the caller.
  lSource.TakeImage(QImage(aSource));
  const QSize lSize = DeviceSize(aSize, aScale);
  TBitmap32 lScaled(lSize.width(), lSize.height());
  StretchTransfer(lScaled, lSource, g32rBox);
  return PaintImageOf(std::move(lScaled), aCut, aScale);
}

void WhitenPaintImage(QImage &aImage)
{
  // Read before the image is moved away.
  const qreal lScale = aImage.devicePixelRatio();
  TBitmap32 lBitmap;
  lBitmap.TakeImage(std::move(aImage));
  aImage = PaintImageOf(std::move(lBitmap), true, lScale);
}

void DrawImageInBands(QPainter &aPainter, const QPoint &aAt, const QImage &aImage, int aWidth)
{
  // Qt keeps a copy of fewer than 96 rows on the calling thread.
  constexpr int kBand = 64;
  const qreal r = aImage.devicePixelRatio();
  // Rounded up, so that no partial pixel stays bare: 101 at a ratio of 1.5 takes 152 columns.
  const int lWidth = aWidth < 0 ? aImage.width() : std::min(aImage.width(), qCeil(aWidth * r));
  if (r == 1) {
    // An image of 150 rows goes out as bands of 64, 64 and 22.
    for (int y = 0; y < aImage.height(); y += kBand)
      aPainter.drawImage(aAt + QPoint(0, y), aImage, QRect(0, y, lWidth, std::min(kBand, aImage.height() - y)));
    return;
  }
  // Rows of device pixels; each band lands where its first row belongs.
  for (int y = 0; y < aImage.height(); y += kBand)
    aPainter.drawImage(QPointF(aAt.x(), aAt.y() + y / r), aImage,
                       QRectF(0, y, lWidth, std::min(kBand, aImage.height() - y)));
}
