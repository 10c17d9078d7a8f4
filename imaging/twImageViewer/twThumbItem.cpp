/*
 * Keeps the state and pixels of one thumbnail cell, and the owning list that gives each cell its
 * position. A delivered thumbnail sits in fBitmap until fPaintImage is made of it at the drawn
 * size; the bitmap is then emptied and its size kept in fThumbnailSize. The setters store the new
 * value first and then tell the grid, which reads it back from the item to adjust its totals or
 * repaint.
 */
#include "imaging/twImageViewer/twThumbItem.h"

#include "core/KelnoErrors.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "imaging/twImageViewer/twThumbnailReduce.h"
#include "imaging/twgr32.h"

#include <QTransform>
#include <algorithm>
#include <utility>

// ---- TThumbItem

TThumbItem::TThumbItem(TTwThumbView *aOwner) : fOwner(aOwner) {}

// The grid takes the item out of its totals and clears its own pointers to it here, reading the
// size and selection while the members still exist.
TThumbItem::~TThumbItem()
{
  if (fOwner)
    fOwner->ItemFreed(this);
}

// An item not yet in the list has index -1 and no cell to repaint.
void TThumbItem::Changed()
{
  if (fOwner && fIndex >= 0)
    fOwner->ItemChanged(this);
}

// The info text tells the item's name: a new one makes it stale.
void TThumbItem::SetCaption(const QString &aValue)
{
  if (aValue != fCaption)
    InfoTextNeeded = true;
  fCaption = aValue;
  Changed();
}

void TThumbItem::SetFileSize(int64_t aValue)
{
  // The grid keeps running sums, so it gets the difference: going from 100 to 250 bytes reports
  // 150.
  const int64_t lDelta = aValue - fFileSize;
  fFileSize = aValue;
  if (fOwner && lDelta != 0)
    fOwner->ItemFileSizeChanged(this, lDelta);
}

void TThumbItem::SetSelected(bool aValue)
{
  // The grid adds or subtracts one per report, so a repeated value has to stop here or its
  // selected counts would drift.
  if (fSelected == aValue)
    return;
  fSelected = aValue;
  if (fOwner)
    fOwner->ItemSelectedChanged(this);
  Changed();
}

void TThumbItem::SetFocused(bool aValue)
{
  if (fFocused == aValue)
    return;
  fFocused = aValue;
  Changed();
}

void TThumbItem::SetChecked(bool aValue)
{
  if (fChecked == aValue)
    return;
  fChecked = aValue;
  if (fOwner)
    fOwner->ItemCheckedChanged(this);
  Changed();
}

void TThumbItem::SetCut(bool aValue)
{
  if (fCut == aValue)
    return;
  fCut = aValue;
  // Whitened as it stands; the uncut look is made or read back anew.
  if (fCut && !fPaintCut && !fPaintImage.isNull()) {
    // Whitening alters the pixels for good, and fPaintCut prevents a second pass. Taking the cut
    // back leaves fPaintCut true, so PaintImageCurrent turns false.
    WhitenPaintImage(fPaintImage);
    fPaintCut = true;
  }
  Changed();
}

void TThumbItem::SetCropRect(const TRect &aValue)
{
  fCropRect = aValue;
  CropRectsChanged();
}

void TThumbItem::SetCropRect2(const TRect &aValue)
{
  fCropRect2 = aValue;
  CropRectsChanged();
}

void TThumbItem::CropRectsChanged()
{
  fShowCropIcon = ValidCropRect(fCropRect) || ValidCropRect(fCropRect2);
  fCropRectsEqual = fCropRect == fCropRect2;
  Changed();
}

QSize TThumbItem::ThumbnailSize() const
{
  return fBitmap.Empty() ? fThumbnailSize : QSize(fBitmap.Width(), fBitmap.Height());
}

// A held Bitmap() is newer than any drawn image.
bool TThumbItem::PaintImageCurrent(const QSize &aSize, qreal aScale) const
{
  // QImage::size() counts device pixels, hence the comparison with DeviceSize and the separate
  // check of the ratio.
  return fBitmap.Empty() && !fPaintImage.isNull() && fPaintCut == fCut
         && fPaintImage.size() == DeviceSize(aSize, aScale) && fPaintImage.devicePixelRatio() == aScale;
}

const QImage &TThumbItem::PaintImage(const QSize &aSize, qreal aScale)
{
  if (!fBitmap.Empty() && !PaintImageCurrent(aSize, aScale)) {
    fPaintImage = ThumbnailPaintImage(std::as_const(fBitmap).Image(), aSize, fCut, aScale);
    fPaintCut = fCut;
    ReleaseBitmap();
  }
  return fPaintImage;
}

void TThumbItem::SetPaintImage(QImage &&aImage)
{
  fPaintImage = std::move(aImage);
  fPaintCut = fCut;
  if (fCut)
    WhitenPaintImage(fPaintImage);
  ReleaseBitmap();
}

void TThumbItem::ReleaseBitmap()
{
  if (fBitmap.Empty())
    return;
  // Has to come before the bitmap is replaced, because ThumbnailSize() still answers from it here.
  fThumbnailSize = ThumbnailSize();
  fBitmap = TBitmap32();
}

void TThumbItem::ReleasePixels()
{
  ReleaseBitmap();
  fPaintImage = QImage();
}

int64_t TThumbItem::HeldBytes() const
{
  return fBitmap.Image().sizeInBytes() + fPaintImage.sizeInBytes();
}

int TThumbItem::Top() const
{
  if (!fOwner || fIndex < 0)
    return 0;
  return fOwner->ItemRect(fIndex).top();
}

void TThumbItem::Rotate(int32_t aRotation)
{
  // The remainder keeps its sign in C++, so 36000 is added: from 27000 to 0 gives -27000, then
  // 9000, a quarter turn.
  const int32_t lTurn = ((aRotation - fRotation) % 36000 + 36000) % 36000;
  if (lTurn == 0)
    return;
  // Raised before anything is changed, so the item stays as it was.
  if (lTurn != 9000 && lTurn != 18000 && lTurn != 27000)
    throw EKelnoException(QStringLiteral("Illegal rotation angle %1 in TThumbItem.Rotate ").arg(aRotation));
  // The crop areas turn within the old width and height, so this precedes the swap below.
  for (TRect *r : {&fCropRect, &fCropRect2})
    if (ValidCropRect(*r))
      *r = RotateRectInImage(*r, fImageWidth, fImageHeight, lTurn);
  if (!fBitmap.Empty()) {
    RotateBitmap32(fBitmap, lTurn);
  } else if (!fPaintImage.isNull()) {
    const qreal lScale = fPaintImage.devicePixelRatio();
    fPaintImage = fPaintImage.transformed(QTransform().rotate(lTurn / 100));
    fPaintImage.setDevicePixelRatio(lScale);
  }
  if (lTurn != 18000) {
    std::swap(fImageWidth, fImageHeight);
    fThumbnailSize.transpose();
  }
  // What the cache holds is of the old turn.
  fReadBackFile.clear();
  fRotation = aRotation;
  CropRectsChanged();
}

void TThumbItem::CalcPaintCropRects(int aThumbnailWidth, int aThumbnailHeight)
{
  // An edge at 1000 of a 4000 pixel wide picture drawn 200 wide lands at 50. An invalid area, or
  // an unknown picture or thumbnail size, gives TRect().
  const auto lScale = [&](const TRect &r) {
    if (!ValidCropRect(r) || fImageWidth <= 0 || fImageHeight <= 0 || !HasThumbnail())
      return TRect();
    return TRect{MulDiv(r.Left, aThumbnailWidth, fImageWidth), MulDiv(r.Top, aThumbnailHeight, fImageHeight),
                 MulDiv(r.Right, aThumbnailWidth, fImageWidth), MulDiv(r.Bottom, aThumbnailHeight, fImageHeight)};
  };
  fPaintCropRect = lScale(fCropRect);
  fPaintCropRect2 = lScale(fCropRect2);
}

// ---- TThumbItems

TThumbItems::~TThumbItems()
{
  Clear();
}

void TThumbItems::CheckIndex(int aIndex) const
{
  if (aIndex < 0 || aIndex >= Count())
    throw EKelnoException(QStringLiteral("ThumbItems out of range.\r\nIndex: %1, Count: %2").arg(aIndex).arg(Count()));
}

TThumbItem *TThumbItems::GetItem(int aIndex) const
{
  CheckIndex(aIndex);
  return fItems[size_t(aIndex)].get();
}

void TThumbItems::Add(TThumbItem *aItem)
{
  // The list deletes the item later, so it must come from new and be in no list yet.
  fItems.emplace_back(aItem);
  aItem->fIndex = Count() - 1;
}

void TThumbItems::SetItem(int aIndex, TThumbItem *aItem)
{
  CheckIndex(aIndex);
  // reset() puts the new item in place before it frees the old one, whose destructor reports to
  // the grid.
  fItems[size_t(aIndex)].reset(aItem);
  aItem->fIndex = aIndex;
}

void TThumbItems::Delete(int aIndex)
{
  CheckIndex(aIndex);
  fItems.erase(fItems.begin() + aIndex);
  Reindex(aIndex);
}

void TThumbItems::Clear()
{
  // Freed last to first, so the grid's counters never see a half list.
  while (!fItems.empty())
    fItems.pop_back();
}

void TThumbItems::Exchange(int aIndex1, int aIndex2)
{
  CheckIndex(aIndex1);
  CheckIndex(aIndex2);
  // Only the pointers change places, so the grid's own pointers to the items stay valid.
  std::swap(fItems[size_t(aIndex1)], fItems[size_t(aIndex2)]);
  fItems[size_t(aIndex1)]->fIndex = aIndex1;
  fItems[size_t(aIndex2)]->fIndex = aIndex2;
  if (fOwner)
    fOwner->ItemsChanged();
}

void TThumbItems::Sort(const std::function<bool(const TThumbItem &, const TThumbItem &)> &aLess)
{
  // aLess must be a strict ordering, false for equal items; those keep their present order.
  std::stable_sort(
      fItems.begin(), fItems.end(),
      [&](const std::unique_ptr<TThumbItem> &a, const std::unique_ptr<TThumbItem> &b) { return aLess(*a, *b); });
  Reindex(0);
  if (fOwner)
    fOwner->ItemsChanged();
}

void TThumbItems::Reindex(int aFrom)
{
  for (size_t i = size_t(std::max(aFrom, 0)); i < fItems.size(); ++i)
    fItems[i]->fIndex = int(i);
}
