#pragma once
// The loader's thumbnail size: large pictures are cut down fast to a
// shorter side of 350 on silver; small ones keep their size and alpha.
// And the size a thumbnail is drawn at in its cell, with the drawn image,
// so the loader's workers can scale it before the grid paints.

#include "imaging/Bitmap32.h"

#include <QImage>
#include <QSize>

constexpr int kLoaderThumbnailSide = 350;

void ReduceToLoaderThumbnail(TBitmap32 &aBitmap);

// The grid's thumbnail box. Pictures that fit keep their size; larger ones
// fit inside, or with Fill (pictures only, no captions) cover the box.
struct TThumbnailFit {
  int MaxWidth = 0, MaxHeight = 0; // 0: no box known
  bool Fill = false;
  // The screen's device pixel ratio: thumbnails are drawn in its pixels.
  qreal Scale = 1;
  bool Known() const { return MaxWidth > 0 && MaxHeight > 0; }
  QSize DrawnSize(int aImageWidth, int aImageHeight) const;
  // DrawnSize in device pixels.
  QSize PaintSize(int aImageWidth, int aImageHeight) const;
};

// The size in device pixels of aSize at aScale.
QSize DeviceSize(const QSize &aSize, qreal aScale);
// aSource scaled to aSize (at aScale device pixels to the pixel) for
// drawing, whitened when cut.
QImage ThumbnailPaintImage(const QImage &aSource, const QSize &aSize, bool aCut, qreal aScale = 1);
// A paint image made uncut, whitened as a cut one is.
void WhitenPaintImage(QImage &aImage);

class QPainter;
class QPoint;

// Draws aImage (at its device pixel ratio) at aAt as bands of a few rows. Qt hands a taller copy to its
// own thread pool and waits for it; while the grid's loaders keep every
// core busy, that wait costs more than the copy. A non-negative aWidth
// draws only the image's left part that wide (in pixels at its ratio).
void DrawImageInBands(QPainter &aPainter, const QPoint &aAt, const QImage &aImage, int aWidth = -1);
