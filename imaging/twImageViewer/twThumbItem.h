#pragma once
// One cell of the thumbnail grid, the grid's list of cells, and the small
// settings records of the info button and the NEW badge.

#include "core/ImagingDefs.h"
#include "core/twshared/TwUtils.h"
#include "database/ThumbnailCache.h"
#include "imaging/Bitmap32.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TTwThumbView;

// Valid when its right and bottom are at least 1.
inline bool ValidCropRect(const TRect &aRect)
{
  return aRect.Right >= 1 && aRect.Bottom >= 1;
}

class TThumbItem : public TThumbCacheItem {
public:
  // Items belong to one grid, which keeps its counters through them.
  explicit TThumbItem(TTwThumbView *aOwner);
  ~TThumbItem() override;
  TThumbItem(const TThumbItem &) = delete;
  TThumbItem &operator=(const TThumbItem &) = delete;

  int32_t ID = 0;
  int32_t ImageIndex = 0; // the number shown on picture cells

  const QString &Caption() const { return fCaption; }
  void SetCaption(const QString &aValue);
  QString FullFileName() const override { return fFullFileName; }
  void SetFullFileName(const QString &aValue) { fFullFileName = aValue; }
  // The thumbnail as the loader delivered it (a shorter side of up to 350):
  // held from its delivery, while the owner stores it, until the drawn
  // image is made of it; empty after that.
  TBitmap32 &Bitmap() { return fBitmap; }
  const TBitmap32 &Bitmap() const { return fBitmap; }
  // A thumbnail was delivered. Its pixels may have been let go since: the
  // grid reads it back when the item is drawn again.
  bool HasThumbnail() const { return !ThumbnailSize().isEmpty(); }
  // The delivered thumbnail's size, which places it in its cell.
  QSize ThumbnailSize() const;

  int32_t ImageWidth() const override { return fImageWidth; }
  int32_t ImageHeight() const override { return fImageHeight; }
  int32_t Rotation() const override { return fRotation; }
  void SetImageWidth(int32_t aValue) override { fImageWidth = aValue; }
  void SetImageHeight(int32_t aValue) override { fImageHeight = aValue; }
  void SetRotation(int32_t aValue) override { fRotation = aValue; }
  double Modified() const override { return fModified; } // days since 1899-12-30
  void SetModified(double aValue) { fModified = aValue; }
  QImage &CacheBitmap() override { return fBitmap.Image(); }
  // A cache hit's bitmap is read by the grid's loader, off the
  // user-interface thread.
  bool DeferCacheBitmap(const QString &aBitmapFile) override
  {
    fCacheBitmapFile = fReadBackFile = aBitmapFile;
    return true;
  }
  void CacheBitmapSaved(const QString &aBitmapFile) override { fReadBackFile = aBitmapFile; }
  // The cached bitmap still to be read; "" when none.
  const QString &CacheBitmapFile() const { return fCacheBitmapFile; }
  void ClearCacheBitmapFile() { fCacheBitmapFile.clear(); }
  // The cache file the thumbnail is read back from once its pixels were let
  // go; "" when none: the picture itself is loaded again.
  const QString &ReadBackFile() const { return fReadBackFile; }

  int64_t FileSize() const { return fFileSize; }
  void SetFileSize(int64_t aValue);
  double Age() const { return fAge; } // days
  void SetAge(double aValue) { fAge = aValue; }

  const TRect &CropRect() const { return fCropRect; }
  const TRect &CropRect2() const { return fCropRect2; }
  void SetCropRect(const TRect &aValue);
  void SetCropRect2(const TRect &aValue);
  const TRect &PaintCropRect() const { return fPaintCropRect; }
  const TRect &PaintCropRect2() const { return fPaintCropRect2; }
  bool CropRectsEqual() const { return fCropRectsEqual; }
  bool ShowCropIcon() const { return fShowCropIcon; }

  bool Checked() const { return fChecked; }
  void SetChecked(bool aValue);
  bool Selected() const { return fSelected; }
  void SetSelected(bool aValue);
  bool Focused() const { return fFocused; }
  void SetFocused(bool aValue);
  bool Cut() const { return fCut; }
  void SetCut(bool aValue);

  bool IsFolder = false;
  bool IsImage = true;
  bool IsMovie = false;
  bool ShowBorder = true;
  // The thumbnail as drawn at aSize (device pixels at aScale), whitened
  // when cut: made of Bitmap() while that is held, which is let go then;
  // else the one kept, which may be stale or null (PaintImageCurrent).
  const QImage &PaintImage(const QSize &aSize, qreal aScale = 1);
  bool PaintImageCurrent(const QSize &aSize, qreal aScale = 1) const;
  // The delivered thumbnail as drawn, scaled elsewhere (not cut): Bitmap()
  // is let go.
  void SetPaintImage(QImage &&aImage);
  // Lets the thumbnail's pixels go; it stays HasThumbnail.
  void ReleasePixels();
  // The bytes of pixels held.
  int64_t HeldBytes() const;
  QString InfoText;
  bool InfoTextNeeded = true;

  // Position in the grid's list; -1 when not in it.
  int Index() const { return fIndex; }
  // Pixel top of the item's row in the view.
  int Top() const;

  // Turns the thumbnail, its crop areas and its size to aRotation
  // (hundredths of a degree); other turns than quarter ones raise.
  void Rotate(int32_t aRotation);
  // The crop areas scaled to a thumbnail drawn aThumbnailWidth x aThumbnailHeight.
  void CalcPaintCropRects(int aThumbnailWidth, int aThumbnailHeight);
  void RefreshInfoText() { InfoTextNeeded = true; }

private:
  friend class TThumbItems;
  friend class TTwThumbView;
  void Changed();
  void CropRectsChanged();
  // Bitmap() goes; its size stays.
  void ReleaseBitmap();

  TTwThumbView *fOwner;
  int fIndex = -1;
  QString fCaption;
  QString fFullFileName;
  QString fCacheBitmapFile;
  QString fReadBackFile;
  TBitmap32 fBitmap;
  QSize fThumbnailSize; // of the delivered thumbnail, once let go
  int32_t fImageWidth = 0;
  int32_t fImageHeight = 0;
  int64_t fFileSize = 0;
  double fModified = 0;
  double fAge = 0;
  int32_t fRotation = 0;
  TRect fCropRect, fCropRect2, fPaintCropRect, fPaintCropRect2;
  bool fCropRectsEqual = true;
  bool fShowCropIcon = false;
  bool fChecked = true;
  bool fSelected = false;
  bool fFocused = false;
  bool fCut = false;
  QImage fPaintImage;
  bool fPaintCut = false;
  // The grid's: the bytes it counts for the item, and the loader run in
  // which it asked for the thumbnail to be read back.
  int64_t fCountedBytes = 0;
  uint64_t fReadBackRun = 0;
};

// The grid's cells in display order; owns them.
class TThumbItems {
public:
  explicit TThumbItems(TTwThumbView *aOwner) : fOwner(aOwner) {}
  ~TThumbItems();
  TThumbItems(const TThumbItems &) = delete;
  TThumbItems &operator=(const TThumbItems &) = delete;

  int Count() const { return int(fItems.size()); }
  // Raises "ThumbItems out of range." for an index outside the list.
  TThumbItem *GetItem(int aIndex) const;
  TThumbItem *operator[](int aIndex) const { return GetItem(aIndex); }
  // Takes the item; it must belong to this list's grid.
  void Add(TThumbItem *aItem);
  void SetItem(int aIndex, TThumbItem *aItem);
  void Delete(int aIndex);
  void Clear();
  void Exchange(int aIndex1, int aIndex2);
  // A stable sort of the whole list.
  void Sort(const std::function<bool(const TThumbItem &, const TThumbItem &)> &aLess);
  int IndexOf(const TThumbItem *aItem) const { return aItem && aItem->fIndex < Count() ? aItem->fIndex : -1; }

private:
  void CheckIndex(int aIndex) const;
  void Reindex(int aFrom);

  TTwThumbView *fOwner;
  std::vector<std::unique_ptr<TThumbItem>> fItems;
};

struct TButtonInfo {
  TBitmap32 Bitmap;
  TBitmap32 BitmapMouseOver;
  bool Visible = false;
  int Width() const { return Bitmap.Width(); }
  int Height() const { return Bitmap.Height(); }
};

struct TNewLabelFont {
  QString Name = QStringLiteral("Verdana");
  int32_t Size = 18; // points
  bool Bold = true;
  TColor Color = 0x03EFFC; // yellow
};

struct TNewLabel {
  QString Text = QStringLiteral("NEW");
  TNewLabelFont Font;
  int32_t Rotation = 325; // degrees
  TColor32 BorderColor = 0xFF000000;
  int32_t Days = 60;
  bool Visible = false;
};
