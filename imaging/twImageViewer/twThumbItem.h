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
  TBitmap32 &Bitmap() { return fBitmap; }
  const TBitmap32 &Bitmap() const { return fBitmap; }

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
    fCacheBitmapFile = aBitmapFile;
    return true;
  }
  // The cached bitmap still to be read; "" when none.
  const QString &CacheBitmapFile() const { return fCacheBitmapFile; }
  void ClearCacheBitmapFile() { fCacheBitmapFile.clear(); }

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
  // The thumbnail as last drawn (scaled, whitened when cut), redone when
  // the thumbnail, the drawn size or the cut mark changes.
  const QImage &PaintImage(const QSize &aSize, qreal aScale = 1);
  // The current thumbnail as drawn, scaled elsewhere (not cut).
  void SetPaintImage(QImage &&aImage);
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
  void Changed();
  void CropRectsChanged();

  TTwThumbView *fOwner;
  int fIndex = -1;
  QString fCaption;
  QString fFullFileName;
  QString fCacheBitmapFile;
  TBitmap32 fBitmap;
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
  qint64 fPaintKey = 0;
  bool fPaintCut = false;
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
