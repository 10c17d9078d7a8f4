#pragma once
// The control behind which the picture loader delivers its results. All
// three operations run on the user-interface thread.

#include "imaging/Bitmap32.h"
#include "imaging/twImageViewer/twThumbnailReduce.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class TtwImageViewerBase : public QWidget {
public:
  using QWidget::QWidget;

  // The picture that stands for a folder; the derived control fills it.
  TBitmap32 &FolderBitmap() { return fFolderBitmap; }
  const TBitmap32 &FolderBitmap() const { return fFolderBitmap; }

  // A thumbnail is ready. aError is "" when the load succeeded; aWidth and
  // aHeight are the full picture's size (-1 when unknown). aBitmap belongs
  // to the loader and is emptied after the call: the viewer may take its
  // pixels.
  virtual void ThumbnailAvailable(int32_t aImageIndex, const QString &aError, TBitmap32 &aBitmap, int32_t aWidth,
                                  int32_t aHeight) = 0;
  // A thumbnail read back from the owner's cache: nothing was decoded, so
  // there is nothing to store again. Reported as a loaded one by default.
  virtual void CachedThumbnailAvailable(int32_t aImageIndex, TBitmap32 &aBitmap, int32_t aWidth, int32_t aHeight)
  {
    ThumbnailAvailable(aImageIndex, QString(), aBitmap, aWidth, aHeight);
  }
  virtual void FullImageAvailable(int32_t aImageIndex, TBitmap32 &aBitmap) = 0;
  // Where thumbnails are drawn, read as a load run starts: the workers
  // scale each thumbnail to it, so painting need not.
  virtual TThumbnailFit ThumbnailFit() const { return {}; }
  // The thumbnail just made available, scaled to ThumbnailFit(); the
  // viewer may take the pixels.
  virtual void ThumbnailPaintImageAvailable(int32_t aImageIndex, QImage &aImage) {}
  // The loader finished or was stopped.
  virtual void LoadingCompleted() = 0;

protected:
  TBitmap32 fFolderBitmap;
};
