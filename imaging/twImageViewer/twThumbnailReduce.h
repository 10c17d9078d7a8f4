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
  int MaxWidth = 0, MaxHeight = 0;  // 0: no box known
  bool Fill = false;
  bool Known() const { return MaxWidth > 0 && MaxHeight > 0; }
  QSize DrawnSize(int aImageWidth, int aImageHeight) const;
};

// aSource scaled to aSize for drawing, whitened when cut.
QImage ThumbnailPaintImage(const QImage &aSource, const QSize &aSize, bool aCut);

class QPainter;
class QPoint;

// Draws aImage at aAt as bands of a few rows. Qt hands a taller copy to its
// own thread pool and waits for it; while the grid's loaders keep every
// core busy, that wait costs more than the copy.
void DrawImageInBands(QPainter &aPainter, const QPoint &aAt, const QImage &aImage);
