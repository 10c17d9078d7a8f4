/*
 * Runs the thumbnail grid: it fills the item list, hands the items to a background loader, keeps
 * selection and scrolling, and converts between item indexes and pixels. LoadImages asks the owner
 * for the items, queues them and starts the loader; deliveries come back by item ID through
 * TakeThumbnail, and the end of a run through LoadingCompleted. Items report their own changes and
 * their destruction, which keeps the selection and size totals in step. Layout runs in a fixed
 * order, item size, then columns and rows, then scroll range, since each step uses the one before.
 */
#include "imaging/twImageViewer/twThumbView.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwAnimation.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>

TTwThumbView::TTwThumbView(QWidget *aParent)
    : TtwImageViewerBase(aParent), fItems(this), fImageLoader(std::make_unique<TImageLoader>(*this)),
      fAnimationScroll(new TAnimation(this)), fAnimationInfo(new TAnimation(this)),
      fScrollBar(new QScrollBar(Qt::Vertical, this))
{
  resize(250, 150);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fAnimationScroll->SetDuration(100);
  fAnimationScroll->MotionType = amtQuadratic;
  fAnimationInfo->SetDuration(500);
  fAnimationInfo->MotionType = amtQuadratic;
  fScrollBar->hide();
  connect(fScrollBar, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarMoved(v); });
  connect(fScrollBar, &QScrollBar::actionTriggered, this, [this](int a) { ScrollBy(a); });
  CreateNewBitmap();
  CreateThumbnailDefBitmap();
  // Comes last because it uses the scroll bar and the loader made above.
  DoItemResize();
}

TTwThumbView::~TTwThumbView()
{
  // The order matters: fClearing silences repaints and AfterLoadImages, the loader goes before the
  // items it delivers to, and the items are freed while the counters that ItemFreed writes to
  // still exist.
  fClearing = true;
  Abort();
  fImageLoader.reset();
  fAnimationScroll->Cancel();
  fAnimationInfo->Cancel();
  FreeCaptionEdit();
  fItems.Clear();
}

// ---- loading

void TTwThumbView::RefreshView()
{
  // LoadImages itself only drops the waiting load actions, so a running loader is stopped here.
  Abort();
  Clear();
  LoadImages();
  update();
}

namespace {
constexpr qint64 kShowFirstScreenAfterMs = 50;
} // namespace

void TTwThumbView::LoadImages()
{
  Clear();
  fImageLoader->ClearLoadActions();
  if (OnFindFiles)
    OnFindFiles(this, fItems);
  // The loop below needs fColCount for the size of the first screen, and its early repaint needs
  // the layout.
  CalcRowsCols();
  RefreshImageIndexNumbers();
  // The owner may fill thumbnails here (from a cache). When its look-ups
  // take a while (a huge folder), the first screen is shown before they end.
  const int lFirstScreen = (ClientRect().height() / std::max(fItemHeight, 1) + 1) * fColCount;
  QElapsedTimer lLookups;
  lLookups.start();
  bool lShown = false;
  for (int i = 0; i < fItems.Count(); ++i) {
    TThumbItem *lItem = fItems[i];
    bool lDoLoad = true;
    if (OnImageLoading)
      OnImageLoading(this, lItem, lDoLoad);
    if (lItem)
      CountPixels(*lItem);
    if (lDoLoad && lItem)
      fImageLoader->Add(lItem->ID, lItem->IsFolder, lItem->FullFileName(), lItem->ImageWidth(), lItem->ImageHeight(),
                        lItem->Rotation(), ltThumbnail, lItem->CacheBitmapFile());
    // Happens once at most. The first screen counts one row more than fits, for a partly visible
    // one: 600 pixels with 150 pixel rows and 5 columns gives (4 + 1) * 5 = 25 items.
    if (!lShown && i + 1 >= lFirstScreen && i + 1 < fItems.Count() && lLookups.elapsed() > kShowFirstScreenAfterMs
        && isVisible()) {
      repaint();
      lShown = true;
    }
  }
  // Worked out again because the handler called in the loop gets the grid and can change its
  // items.
  CalcRowsCols();
  RefreshImageIndexNumbers();
  // An empty list is painted at once and ends here, without BeforeLoadImages or a loader run.
  if (fItems.Count() == 0) {
    repaint();
    return;
  }
  // Painted once the workers run: they need not wait for it.
  update();
  if (BeforeLoadImages)
    BeforeLoadImages(this);
  BuildItemBackgrounds();
  BuildFolderSizedBitmap();
  TrimThumbnails();
  LoadFolderItems();
}

void TTwThumbView::LoadFolderItems()
{
  // Tells a folder load from a run that only reads thumbnails back: AfterLoadImages follows just
  // the former. It is set before Execute so that it is in place when the loader reports its end.
  fLoadingFolder = true;
  ++fLoaderRun;
  fImageLoader->Execute();
}

void TTwThumbView::Abort()
{
  if (fImageLoader && fImageLoader->Active())
    fImageLoader->TerminateAllThreads();
}

// Queues the items that never got a thumbnail and starts one run for them; false when a folder
// load is under way or nothing is missing. HasThumbnail goes by the size, so items whose pixels
// were merely let go are not queued.
bool TTwThumbView::ResumeLoading()
{
  if (fLoadingFolder)
    return false;
  Abort(); // read-backs give way; their cells ask again when drawn
  fImageLoader->ClearLoadActions();
  int lQueued = 0;
  for (int i = 0; i < fItems.Count(); ++i) {
    const TThumbItem *lItem = fItems[i];
    if (lItem->HasThumbnail())
      continue;
    fImageLoader->Add(lItem->ID, lItem->IsFolder, lItem->FullFileName(), lItem->ImageWidth(), lItem->ImageHeight(),
                      lItem->Rotation(), ltThumbnail, lItem->CacheBitmapFile());
    ++lQueued;
  }
  if (lQueued == 0)
    return false;
  BuildFolderSizedBitmap();
  LoadFolderItems();
  return true;
}

void TTwThumbView::Clear()
{
  // The caption edit and the animations end while the items they may refer to still exist.
  SaveCaptionEdit();
  fAnimationScroll->Cancel();
  FinishInfoAnimation();
  fClearing = true;
  // Lets a caller that has run event handlers notice that its items are gone, as SelectThumbs
  // does.
  ++fClearCount;
  fFocusedItem = fEditedItem = fItemUnderMouse = fItemLastHint = fLastTaken = nullptr;
  fItems.Clear();
  fClearing = false;
  fSelectedCount = fSelectedImagesCount = 0;
  fSelectedFileSize = fTotalFileSize = 0;
  fFirstSelIndex = -1;
  fPendingSelectIndex = -1;
  fTopPixelVisible = 0;
  CalcRowsCols();
  update();
}

void TTwThumbView::ThumbnailAvailable(int32_t aImageIndex, const QString &aError, TBitmap32 &aBitmap, int32_t aWidth,
                                      int32_t aHeight)
{
  // A delivery for an ID that is no longer in the list is dropped. With an error text the bitmap
  // is still taken and shown, but OnImageLoaded is not raised.
  TThumbItem *lItem = TakeThumbnail(aImageIndex, aBitmap, aWidth, aHeight);
  if (!lItem)
    return;
  if (aError.isEmpty() && OnImageLoaded)
    OnImageLoaded(this, lItem);
  lItem->RefreshInfoText();
  InvalidateItem(lItem->Index());
}

void TTwThumbView::CachedThumbnailAvailable(int32_t aImageIndex, TBitmap32 &aBitmap, int32_t aWidth, int32_t aHeight)
{
  // A thumbnail read from the cache raises no OnImageLoaded.
  if (TThumbItem *lItem = TakeThumbnail(aImageIndex, aBitmap, aWidth, aHeight)) {
    lItem->RefreshInfoText();
    InvalidateItem(lItem->Index());
  }
}

void TTwThumbView::ThumbnailPaintImageAvailable(int32_t aImageIndex, QImage &aImage)
{
  // fLastTaken saves the search when the drawn image follows its own bitmap. ItemFreed resets it,
  // so it cannot point to a freed item.
  TThumbItem *lItem = fLastTaken && fLastTaken->ID == aImageIndex ? fLastTaken : FindByID(aImageIndex);
  if (!lItem || lItem->Bitmap().Empty())
    return;
  // The item size or the screen's scale may have changed since the loader scaled the image, so the
  // size is worked out afresh and compared.
  const QSize lDrawn = DrawnSize(*lItem);
  const qreal lScale = devicePixelRatioF();
  if (aImage.size() == DeviceSize(lDrawn, lScale) && aImage.devicePixelRatio() == lScale)
    lItem->SetPaintImage(std::move(aImage));
  else
    lItem->PaintImage(lDrawn, lScale); // scaled for another size: made here
  // Both branches emptied the bitmap, so the bytes are counted again before trimming goes by them.
  CountPixels(*lItem);
  TrimThumbnails();
}

TThumbItem *TTwThumbView::TakeThumbnail(int32_t aImageIndex, TBitmap32 &aBitmap, int32_t aWidth, int32_t aHeight)
{
  if (aBitmap.Empty())
    InternalError(QStringLiteral("Internal error: empty thumbnail in TTwThumbView.ThumbnailAvailable."));
  TThumbItem *lItem = FindByID(aImageIndex);
  fLastTaken = lItem;
  if (!lItem)
    return nullptr;
  lItem->Bitmap() = std::move(aBitmap);
  // Only the pending read is cleared. ReadBackFile stays, so the pixels can be fetched again after
  // being let go.
  lItem->ClearCacheBitmapFile();
  lItem->SetImageWidth(aWidth);
  lItem->SetImageHeight(aHeight);
  CountPixels(*lItem);
  return lItem;
}

void TTwThumbView::LoadingCompleted()
{
  // The run number moves at the start and the end of a run, so a mark an item took during this run
  // no longer matches.
  ++fLoaderRun;
  if (std::exchange(fReadBacksAsked, false))
    update();
  // The flag is cleared before the handler is called, so a handler that starts another load does
  // not have its new flag wiped afterwards.
  if (std::exchange(fLoadingFolder, false) && AfterLoadImages && !fClearing)
    AfterLoadImages(this);
}

TThumbItem *TTwThumbView::FindByID(int32_t aID) const
{
  // The selected item is tried first to save the search; otherwise the first item in list order
  // with this ID is returned.
  if (TThumbItem *lSelected = Selected(); lSelected && lSelected->ID == aID)
    return lSelected;
  for (int i = 0; i < fItems.Count(); ++i)
    if (fItems[i]->ID == aID)
      return fItems[i];
  return nullptr;
}

TThumbItem *TTwThumbView::FindItem(const QString &aFileName, int aMostProbableIndex) const
{
  // The probable index is only a hint: a wrong or outside one costs a search through the list.
  // Names are compared exactly, including case.
  if (aMostProbableIndex >= 0 && aMostProbableIndex < fItems.Count()
      && fItems[aMostProbableIndex]->FullFileName() == aFileName)
    return fItems[aMostProbableIndex];
  for (int i = 0; i < fItems.Count(); ++i)
    if (fItems[i]->FullFileName() == aFileName)
      return fItems[i];
  return nullptr;
}

void TTwThumbView::RefreshInfoText()
{
  for (int i = 0; i < fItems.Count(); ++i)
    fItems[i]->RefreshInfoText();
  update();
}

// The info text tells the item's number: a new one makes it stale.
void TTwThumbView::RefreshImageIndexNumbers()
{
  // Folders use up no number: folder, picture, folder, picture gives the pictures 1 and 2.
  int lNumber = 0;
  for (int i = 0; i < fItems.Count(); ++i) {
    TThumbItem *lItem = fItems[i];
    if (lItem->IsFolder)
      continue;
    if (lItem->ImageIndex != ++lNumber)
      lItem->RefreshInfoText();
    lItem->ImageIndex = lNumber;
  }
}

void TTwThumbView::SortItems(const std::function<bool(const TThumbItem &, const TThumbItem &)> &aLess)
{
  // The anchor is held as an item across the sort, because its index changes: an anchor at 2 that
  // sorts to 7 leaves fFirstSelIndex at 7. The pending index belongs to the old order and is
  // dropped.
  const TThumbItem *lAnchor = fFirstSelIndex >= 0 && fFirstSelIndex < fItems.Count() ? fItems[fFirstSelIndex] : nullptr;
  fItems.Sort(aLess);
  fFirstSelIndex = lAnchor ? lAnchor->Index() : -1;
  fPendingSelectIndex = -1;
  RefreshImageIndexNumbers();
  update();
}

void TTwThumbView::DeleteSelected()
{
  if (fFocusedItem && fFocusedItem->Selected())
    fFocusedItem = nullptr;
  bool lRemoved = false;
  // Runs from the back because Delete moves the later items up by one; going forward would skip
  // the item after each deleted one.
  for (int i = fItems.Count() - 1; i >= 0; --i)
    if (fItems[i]->Selected()) {
      fItems.Delete(i);
      lRemoved = true;
    }
  if (!lRemoved)
    return;
  if (fFirstSelIndex >= fItems.Count())
    fFirstSelIndex = -1;
  CalcRowsCols();
  RefreshImageIndexNumbers();
  update();
}

// ---- what items tell the grid

void TTwThumbView::ItemChanged(TThumbItem *aItem)
{
  if (!fClearing)
    InvalidateItem(aItem->Index());
}

void TTwThumbView::ItemSelectedChanged(TThumbItem *aItem)
{
  // The item already holds its new state, which gives the direction. Folders count as selected
  // items but not as selected images.
  const int lSign = aItem->Selected() ? 1 : -1;
  fSelectedCount += lSign;
  fSelectedFileSize += lSign * aItem->FileSize();
  if (!aItem->IsFolder)
    fSelectedImagesCount += lSign;
}

void TTwThumbView::ItemFileSizeChanged(TThumbItem *aItem, int64_t aDelta)
{
  fTotalFileSize += aDelta;
  if (aItem->Selected())
    fSelectedFileSize += aDelta;
}

void TTwThumbView::ItemCheckedChanged(TThumbItem *aItem)
{
  if (OnCheckedChange)
    OnCheckedChange(aItem, aItem);
}

void TTwThumbView::ItemFreed(TThumbItem *aItem)
{
  // Takes out just what the item added. For the pixels that is fCountedBytes, the amount last
  // counted, which may differ from what the item holds now.
  fTotalFileSize -= aItem->FileSize();
  if (aItem->Selected()) {
    fSelectedFileSize -= aItem->FileSize();
    --fSelectedCount;
    if (!aItem->IsFolder)
      --fSelectedImagesCount;
  }
  // These pointers do not own their items, so each one that names the dying item is reset.
  for (TThumbItem **p : {&fFocusedItem, &fEditedItem, &fItemUnderMouse, &fItemLastHint, &fLastTaken})
    if (*p == aItem)
      *p = nullptr;
  fHeldBytes -= aItem->fCountedBytes;
}

void TTwThumbView::ItemsChanged()
{
  update();
}

// ---- selection

TThumbItem *TTwThumbView::Selected() const
{
  // The anchor wins if it is selected, otherwise the first selected item in list order. The count
  // saves the search when nothing is selected.
  if (fFirstSelIndex >= 0 && fFirstSelIndex < fItems.Count() && fItems[fFirstSelIndex]->Selected())
    return fItems[fFirstSelIndex];
  if (fSelectedCount > 0)
    for (int i = 0; i < fItems.Count(); ++i)
      if (fItems[i]->Selected())
        return fItems[i];
  return nullptr;
}

void TTwThumbView::SetSelected(TThumbItem *aItem)
{
  // A null item deselects everything but leaves the anchor and the focus alone. OnSelectItem is
  // not raised here.
  for (int i = 0; i < fItems.Count(); ++i)
    fItems[i]->SetSelected(fItems[i] == aItem);
  if (aItem) {
    fFirstSelIndex = aItem->Index();
    SetFocusedItem(aItem);
  }
}

bool TTwThumbView::FolderSelected() const
{
  const TThumbItem *lItem = Selected();
  return lItem && lItem->IsFolder;
}

void TTwThumbView::SetFocusedItem(TThumbItem *aItem)
{
  if (fFocusedItem == aItem)
    return;
  if (fFocusedItem)
    fFocusedItem->SetFocused(false);
  fFocusedItem = aItem;
  if (aItem)
    aItem->SetFocused(true);
}

// Shift selects from the anchor to the item, Ctrl alone toggles the item, and a plain call leaves
// just the item selected. Shift does not move the anchor: with it at 3, a call for 7 selects 3 to
// 7 and a following one for 1 selects 1 to 3. Adding Ctrl to Shift keeps what was selected before.
void TTwThumbView::SelectThumbs(int aItemIndex, Qt::KeyboardModifiers aShiftState)
{
  if (aItemIndex < 0 || aItemIndex >= fItems.Count())
    return;
  // The owner's answer to a selection change, and a smooth scroll's first
  // step, let events run; one of them may read the folder again.
  const uint64_t lClearCount = fClearCount;
  // Clear() raises the count, so a different value means the items were freed and aItemIndex no
  // longer refers to this list. It is checked after the calls that may run events, before the list
  // is used again.
  const auto lCleared = [&] { return fClearCount != lClearCount; };
  const bool lCtrl = aShiftState & Qt::ControlModifier;
  // Without an anchor a range starts at the item itself.
  if ((aShiftState & Qt::ShiftModifier) && fFirstSelIndex >= 0 && fFirstSelIndex < fItems.Count()) {
    if (!lCtrl)
      UnSelectAll();
    if (lCleared())
      return;
    const int lFrom = std::min(fFirstSelIndex, aItemIndex), lTo = std::max(fFirstSelIndex, aItemIndex);
    for (int i = lFrom; i <= lTo; ++i)
      fItems[i]->SetSelected(true);
  } else {
    fFirstSelIndex = aItemIndex;
    if (lCtrl) {
      fItems[aItemIndex]->SetSelected(!fItems[aItemIndex]->Selected());
    } else {
      for (int i = 0; i < fItems.Count(); ++i)
        if (i != aItemIndex && fItems[i]->Selected()) {
          fItems[i]->SetSelected(false);
          if (OnSelectItem)
            OnSelectItem(this, fItems[i], false);
          if (lCleared())
            return;
        }
      fItems[aItemIndex]->SetSelected(true);
    }
  }
  SetFocusedItem(fItems[aItemIndex]);
  ScrollInView(aItemIndex, false, true);
  if (lCleared())
    return;
  if (OnSelectItem)
    OnSelectItem(this, fItems[aItemIndex], fItems[aItemIndex]->Selected());
}

void TTwThumbView::SetSelectedNoEvent(TThumbItem *aItem, bool aValue)
{
  // OnSelectItem is left out, but the counters still follow through the item's setter.
  aItem->SetSelected(aValue);
}

void TTwThumbView::SelectAll()
{
  SaveCaptionEdit();
  for (int i = 0; i < fItems.Count(); ++i)
    if (!fItems[i]->Selected()) {
      fItems[i]->SetSelected(true);
      if (OnSelectItem)
        OnSelectItem(this, fItems[i], true);
    }
  update();
}

// The anchor index stays, which SelectThumbs needs when it clears the selection before taking a
// range.
void TTwThumbView::UnSelectAll()
{
  for (int i = 0; i < fItems.Count(); ++i)
    if (fItems[i]->Selected()) {
      fItems[i]->SetSelected(false);
      if (OnSelectItem)
        OnSelectItem(this, fItems[i], false);
    }
  update();
}

void TTwThumbView::InvertSelection()
{
  for (int i = 0; i < fItems.Count(); ++i)
    SetSelectedNoEvent(fItems[i], !fItems[i]->Selected());
  update();
}

void TTwThumbView::KeyNavImages(int aKey, Qt::KeyboardModifiers aShift)
{
  const int lCount = fItems.Count();
  const int lFocused = FocusedIndex();
  if (lCount < 2 || lFocused < 0)
    return;
  // Counts full rows only: 500 pixels with 150 pixel rows is 3, so Page Down moves 12 items in 4
  // columns. At least one row keeps the page keys working when a row is taller than the view.
  const int lPageRows = std::max(1, fItemHeight > 0 ? ClientRect().height() / fItemHeight : 1);
  int lTarget = lFocused;
  switch (aKey) {
  case Qt::Key_PageUp: lTarget -= lPageRows * fColCount; break;
  case Qt::Key_PageDown: lTarget += lPageRows * fColCount; break;
  case Qt::Key_Up: lTarget -= fColCount; break;
  case Qt::Key_Down: lTarget += fColCount; break;
  case Qt::Key_Left: lTarget -= 1; break;
  case Qt::Key_Right: lTarget += 1; break;
  case Qt::Key_Home: lTarget = 0; break;
  case Qt::Key_End: lTarget = lCount - 1; break;
  default: return;
  }
  // Steps past either end stop at the first or last item: Up from index 2 in 4 columns gives -2,
  // then 0.
  lTarget = std::clamp(lTarget, 0, lCount - 1);
  if (lTarget == lFocused)
    return;
  // Arrow keys can carry the keypad modifier, which would spoil the comparison with Ctrl alone.
  const Qt::KeyboardModifiers lMods = aShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Ctrl alone moves the focus and leaves the selection and its anchor as they are.
  if (lMods == Qt::ControlModifier) {
    SetFocusedItem(fItems[lTarget]);
    ScrollInView(lTarget, false, true);
  } else {
    SelectThumbs(lTarget, aShift);
  }
}

// ---- geometry

QRect TTwThumbView::ClientRect() const
{
  const int lEdge = fBorderStyle == bsSingle ? 2 : 0;
  QRect r = rect().adjusted(lEdge, lEdge, -lEdge, -lEdge);
  // isHidden() tells the bar's own state. isVisible() would also be false while the grid itself is
  // not yet shown, and the width would come out wrong.
  if (!fScrollBar->isHidden())
    r.setRight(r.right() - fScrollBar->width());
  return r;
}

void TTwThumbView::CalculateItemSize()
{
  switch (fDisplayStyle) {
  case dsClassic:
    fItemHeight = fThumbnailMinHeight + fClassicMargin;
    fThumbAreaWidth = fThumbnailMinWidth + fClassicMargin;
    break;
  case dsImageOnly:
    fItemHeight = fThumbnailMinHeight;
    fThumbAreaWidth = fThumbnailMinWidth;
    break;
  default: InternalError(QStringLiteral("Internal error: Unknown displaystyle in TTwThumbView.CalculateItemSize."));
  }
  // The info panel is added beside the thumbnail area: 160 pixels at 50 percent gives 80 more, an
  // item width of 240.
  fInfoWidth = fInfoSizePercentage > 0 ? MulDiv(fThumbAreaWidth, fInfoSizePercentage, 100) : 0;
  fItemWidth = fThumbAreaWidth + fInfoWidth;
}

void TTwThumbView::DoItemResize()
{
  CalculateItemSize();
  CalcRowsCols();
  BuildItemBackgrounds();
  // Told once the new sizes are in place, so that ThumbnailFit() already answers with them.
  fImageLoader->FitChanged();
  update();
}

void TTwThumbView::CalcRowsCols()
{
  // The scroll bar takes width only when the rows do not fit without it.
  for (int lPass = 0; lPass < 2; ++lPass) {
    // The first pass may show or hide the bar, which changes the client width and so the columns;
    // the second pass works them out for the new width. RowOf counts from 1, so the last item's
    // row is the number of rows.
    fColCount = std::max(1, fItemWidth > 0 ? ClientRect().width() / fItemWidth : 1);
    fRowCount = fItems.Count() == 0 ? 0 : RowOf(fItems.Count() - 1);
    const bool lNeedsBar = int64_t(fRowCount) * fItemHeight > ClientRect().height();
    if (lNeedsBar == !fScrollBar->isHidden())
      break;
    fScrollBar->setVisible(lNeedsBar);
  }
  UpdateScrollRange();
  BuildItemBackgrounds();
}

// The columns share the client width, so the rows end at the scroll bar
// instead of leaving a strip; cells never get narrower than the item width.
int TTwThumbView::RowWidth() const
{
  return std::max(ClientRect().width(), fColCount * fItemWidth);
}

int TTwThumbView::ColumnLeft(int aColumn) const
{
  // Rounding each edge down shares out the spare pixels: 1000 pixels in 3 columns gives edges 0,
  // 333, 666 and 1000. Neighbouring cells use the same edge, so they leave no gap.
  return int(int64_t(aColumn) * RowWidth() / fColCount);
}

int TTwThumbView::WidestColumn() const
{
  // Rounds up, so 1000 pixels in 3 columns gives 334.
  return (RowWidth() + fColCount - 1) / fColCount;
}

int TTwThumbView::ScrollRangeEnd() const
{
  return fRowCount * fItemHeight + (fBorderStyle == bsSingle ? 3 : 0);
}

void TTwThumbView::UpdateScrollRange()
{
  const QRect c = ClientRect();
  const int lMax = std::max(0, ScrollRangeEnd() - c.height());
  const int lEdge = fBorderStyle == bsSingle ? 2 : 0;
  fScrollBar->setGeometry(width() - lEdge - fScrollBar->sizeHint().width(), lEdge, fScrollBar->sizeHint().width(),
                          height() - 2 * lEdge);
  // Without this, changing the range or the value would call ScrollBarMoved in the middle of the
  // update.
  const QSignalBlocker lBlock(fScrollBar);
  fScrollBar->setRange(0, lMax);
  fScrollBar->setPageStep(std::max(1, c.height()));
  fScrollBar->setSingleStep(std::max(1, fItemHeight));
  if (fRowCount * fItemHeight <= c.height())
    fTopPixelVisible = 0;
  // An old offset may lie past the new end: 900 pixels of rows in a 600 pixel view without a
  // border allow 300 at most, so 450 becomes 300.
  fTopPixelVisible = std::clamp(fTopPixelVisible, 0, lMax);
  fScrollBar->setValue(fTopPixelVisible);
}

void TTwThumbView::SetTopPixelVisible(int aValue)
{
  // The bar's maximum is the limit, so UpdateScrollRange must have run for the present rows.
  const int lValue = std::clamp(aValue, 0, fScrollBar->maximum());
  if (lValue == fTopPixelVisible)
    return;
  fTopPixelVisible = lValue;
  const QSignalBlocker lBlock(fScrollBar);
  fScrollBar->setValue(lValue);
  update();
}

int TTwThumbView::ColumnOf(int aItemIndex) const
{
  // Columns and rows count from 1. In 4 columns, index 7 gives 8 % 4 = 0 and so column 4, and
  // RowOf gives (7 + 1 + 3) / 4 = row 2.
  const int c = (aItemIndex + 1) % fColCount;
  return c == 0 ? fColCount : c;
}

int TTwThumbView::RowOf(int aItemIndex) const
{
  return (aItemIndex + 1 + fColCount - 1) / fColCount;
}

QRect TTwThumbView::ItemRect(int aItemIndex) const
{
  // An index outside the list gives a null rectangle, which callers can test for.
  if (aItemIndex < 0 || aItemIndex >= fItems.Count())
    return QRect();
  const QRect c = ClientRect();
  const int lColumn = ColumnOf(aItemIndex) - 1;
  const int lLeft = ColumnLeft(lColumn);
  // The rectangle is in view coordinates and may lie outside the visible part: row 3 of 150 pixel
  // rows, scrolled by 100, starts 200 below the client top.
  return QRect(c.left() + lLeft, c.top() + (RowOf(aItemIndex) - 1) * fItemHeight - fTopPixelVisible,
               ColumnLeft(lColumn + 1) - lLeft, fItemHeight);
}

QRect TTwThumbView::ThumbnailPanelRect(int aItemIndex) const
{
  QRect r = ItemRect(aItemIndex);
  // The info panel keeps its fixed width at the right, so the spare column width goes to the
  // thumbnail.
  if (!r.isNull())
    r.setWidth(r.width() - fInfoWidth);
  return r;
}

// The reverse of ItemRect, with -1 for a point on no item. In a 1000 pixel row of 3 columns, X =
// 332 gives (999 + 999) / 1000 - 1 = column 0 and X = 333 gives (1002 + 999) / 1000 - 1 = column
// 1, matching the edge ColumnLeft puts at 333.
int TTwThumbView::ItemAtPos(int X, int Y) const
{
  const QRect c = ClientRect();
  X -= c.left();
  Y -= c.top();
  const int lRowWidth = RowWidth();
  if (X < 0 || Y < 0 || fItemWidth <= 0 || fItemHeight <= 0 || X >= lRowWidth)
    return -1;
  // The last column whose left edge is at or before X.
  const int lColumn = int((int64_t(X + 1) * fColCount + lRowWidth - 1) / lRowWidth) - 1;
  const int lRow = (Y + fTopPixelVisible) / fItemHeight;
  const int lIndex = lColumn + lRow * fColCount;
  // The last row may be partly filled; its empty places belong to no item.
  return lRow < fRowCount && lIndex < fItems.Count() ? lIndex : -1;
}

QSize TTwThumbView::DrawnSize(const TThumbItem &aItem) const
{
  const QSize lThumbnail = aItem.ThumbnailSize();
  return ThumbnailFit().DrawnSize(lThumbnail.width(), lThumbnail.height());
}

void TTwThumbView::CalcThumbviewBitmapSize(int aImageWidth, int aImageHeight, int &aThumbnailWidth,
                                           int &aThumbnailHeight) const
{
  const QSize lSize = ThumbnailFit().DrawnSize(aImageWidth, aImageHeight);
  aThumbnailWidth = lSize.width();
  aThumbnailHeight = lSize.height();
}

TThumbnailFit TTwThumbView::ThumbnailFit() const
{
  return {fThumbnailMinWidth, fThumbnailMinHeight, fDisplayStyle == dsImageOnly, devicePixelRatioF()};
}

void TTwThumbView::SetThumbnailMinSize(int aMinThumbnailWidth, int aMinThumbnailHeight)
{
  // Raised to the minimum before the comparison, so asking for 10 while 20 is set counts as no
  // change.
  aMinThumbnailWidth = std::max(aMinThumbnailWidth, 20);
  aMinThumbnailHeight = std::max(aMinThumbnailHeight, 20);
  if (aMinThumbnailWidth == fThumbnailMinWidth && aMinThumbnailHeight == fThumbnailMinHeight)
    return;
  fThumbnailMinWidth = aMinThumbnailWidth;
  fThumbnailMinHeight = aMinThumbnailHeight;
  DoItemResize();
}

void TTwThumbView::SetDisplayStyle(TThumbviewDisplayStyle aValue)
{
  if (aValue == fDisplayStyle)
    return;
  fDisplayStyle = aValue;
  DoItemResize();
}

void TTwThumbView::SetBorderStyle(TThumbBorderStyle aValue)
{
  if (aValue == fBorderStyle)
    return;
  fBorderStyle = aValue;
  DoItemResize();
}

void TTwThumbView::resizeEvent(QResizeEvent *aEvent)
{
  TtwImageViewerBase::resizeEvent(aEvent);
  // The item size does not depend on the view's size, so only the columns, rows and scroll range
  // follow.
  CalcRowsCols();
}

// ---- simple properties

#define KELNO_REPAINTING_SETTER(Name, Field, Type)                                                                     \
  void TTwThumbView::Name(Type aValue)                                                                                 \
  {                                                                                                                    \
    if (Field == aValue)                                                                                               \
      return;                                                                                                          \
    Field = aValue;                                                                                                    \
    update();                                                                                                          \
  }
// These values affect the painting only, so their setters repaint without a new layout.
KELNO_REPAINTING_SETTER(SetBackgroundColor, fBackgroundColor, TColor32)
KELNO_REPAINTING_SETTER(SetCheckBoxes, fCheckBoxes, bool)
KELNO_REPAINTING_SETTER(SetShowCropRectangles, fShowCropRectangles, bool)
KELNO_REPAINTING_SETTER(SetShowFileIndex, fShowFileIndex, bool)
KELNO_REPAINTING_SETTER(SetNewLabelDays, fNewLabel.Days, int32_t)
KELNO_REPAINTING_SETTER(SetNewLabelVisible, fNewLabel.Visible, bool)
#undef KELNO_REPAINTING_SETTER

void TTwThumbView::SetNewLabel(const TNewLabel &aValue)
{
  fNewLabel = aValue;
  // The badge bitmap is made anew after the label is stored; the setters for Days and Visible
  // above only repaint.
  CreateNewBitmap();
  update();
}

bool TTwThumbView::NewBadgeVisible(const TThumbItem &aItem) const
{
  // The limit is exclusive: with 60 days, an item aged 59.9 days shows the badge and one aged
  // exactly 60 does not.
  return fNewLabel.Visible && !fNewBitmap.Empty() && fNewLabel.Days > aItem.Age();
}
