#pragma once
// The grid of thumbnail cells of the explorer and the e-mail window: items
// from the owner (OnFindFiles), thumbnails from its background loader,
// selection by mouse and keys, check boxes, in-place caption editing, crop
// areas, the NEW badge, the info button and a sliding info-text column,
// smooth scrolling. Drawn into one off-screen bitmap per paint.

#include "imaging/twImageViewer/twImageLoader.h"
#include "imaging/twImageViewer/twImageViewerBase.h"
#include "imaging/twImageViewer/twThumbItem.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TAnimation;
class TTwThumbView;
class QScrollBar;

// The in-place caption editor: Enter saves, Escape cancels, leaving saves;
// each through a posted call to the grid.
class TCaptionEdit : public QLineEdit {
public:
  explicit TCaptionEdit(TTwThumbView *aGrid);

protected:
  bool event(QEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void focusOutEvent(QFocusEvent *aEvent) override;

private:
  TTwThumbView *fGrid;
};

enum TThumbBorderStyle : int32_t { bsNone = 0, bsSingle = 1 };

class TTwThumbView : public TtwImageViewerBase {
public:
  using TTWFindFiles = std::function<void(TTwThumbView *aSender, TThumbItems &aItems)>;
  using TTWImageLoadingEvent = std::function<void(TTwThumbView *aSender, TThumbItem *&aThumbItem, bool &aDoLoad)>;
  using TTWNotifyEvent = std::function<void(TTwThumbView *aSender)>;
  using TTWImageLoadedEvent = std::function<void(TTwThumbView *aSender, TThumbItem *aThumbItem)>;
  using TTWSelectItemEvent = std::function<void(TTwThumbView *aSender, TThumbItem *aItem, bool aSelected)>;
  using TTWCheckedChange = std::function<void(TThumbItem *aSender, TThumbItem *aItem)>;
  using TTWEditingEvent = std::function<void(TTwThumbView *aSender, TThumbItem *aItem, bool &aAllowEdit)>;
  using TTWEditedEvent = std::function<void(TTwThumbView *aSender, TThumbItem *aItem, QString &aS)>;
  using TTWOnGetInfoText = std::function<void(TTwThumbView *aSender, TThumbItem *aItem, QString &aInfoText)>;
  using TTWOnShowInfo = std::function<void(TTwThumbView *aSender, bool aVisible)>;

  explicit TTwThumbView(QWidget *aParent = nullptr);
  ~TTwThumbView() override;

  // Events.
  TTWFindFiles OnFindFiles;
  TTWImageLoadingEvent OnImageLoading;
  TTWNotifyEvent BeforeLoadImages;
  TTWImageLoadedEvent OnImageLoaded;
  TTWNotifyEvent AfterLoadImages;
  TTWSelectItemEvent OnSelectItem;
  TTWCheckedChange OnCheckedChange;
  TTWEditingEvent OnEditing;
  TTWEditedEvent OnEdited;
  TTWOnGetInfoText OnGetInfoText;
  TTWOnShowInfo OnShowInfo;
  TTWNotifyEvent OnDblClick;

  // Loading and content.
  void RefreshView();
  void LoadImages();
  void Abort();
  void Clear();
  // How many times the items were cleared: a new read of the folder shows.
  uint64_t ClearCount() const { return fClearCount; }
  void DeleteSelected();
  void RefreshInfoText();
  void RefreshImageIndexNumbers();
  // Puts the items in the order aLess gives (equal ones keep theirs), numbers
  // them again and redraws; selection and focus stay with their items.
  void SortItems(const std::function<bool(const TThumbItem &, const TThumbItem &)> &aLess);
  TThumbItem *FindItem(const QString &aFileName, int aMostProbableIndex) const;
  TThumbItem *FindByID(int32_t aID) const;
  int ItemAtPos(int X, int Y) const; // -1: none
  QRect ItemRect(int aItemIndex) const;
  QRect ThumbnailPanelRect(int aItemIndex) const;
  TThumbItem *CreateThumbItem() { return new TThumbItem(this); }
  bool IsEditing() const { return fCaptionEdit != nullptr; }
  // Items a stopped load left without a thumbnail are loaded; false when
  // there are none or loading runs.
  bool ResumeLoading();
  void EditCaption();
  void CancelEdit();
  void CalcThumbviewBitmapSize(int aImageWidth, int aImageHeight, int &aThumbnailWidth, int &aThumbnailHeight) const;
  void SetThumbnailMinSize(int aMinThumbnailWidth, int aMinThumbnailHeight);

  // Selection and navigation.
  void SelectThumbs(int aItemIndex, Qt::KeyboardModifiers aShiftState);
  void SelectAll();
  void UnSelectAll();
  void InvertSelection();
  void SelectFirst() { KeyNavImages(Qt::Key_Home, Qt::NoModifier); }
  void SelectLast() { KeyNavImages(Qt::Key_End, Qt::NoModifier); }
  void SelectNext() { KeyNavImages(Qt::Key_Right, Qt::NoModifier); }
  void SelectPrevious() { KeyNavImages(Qt::Key_Left, Qt::NoModifier); }
  void SelectDown() { KeyNavImages(Qt::Key_Down, Qt::NoModifier); }
  void SelectUp() { KeyNavImages(Qt::Key_Up, Qt::NoModifier); }
  void KeyNavImages(int aKey, Qt::KeyboardModifiers aShift);
  void ScrollInView(int aItemIndex, bool aCenter, bool aSmoothScroll);
  void ScrollToPixel(int aItemIndex, int aTopPixelViewPort, bool aSmoothScroll);

  // Viewer operations.
  void ThumbnailAvailable(int32_t aImageIndex, const QString &aError, TBitmap32 &aBitmap, int32_t aWidth,
                          int32_t aHeight) override;
  // Shown like a loaded one, but OnImageLoaded is not raised: the owner
  // has nothing new to store.
  void CachedThumbnailAvailable(int32_t aImageIndex, TBitmap32 &aBitmap, int32_t aWidth, int32_t aHeight) override;
  TThumbnailFit ThumbnailFit() const override;
  void ThumbnailPaintImageAvailable(int32_t aImageIndex, QImage &aImage) override;
  void FullImageAvailable(int32_t aImageIndex, TBitmap32 &aBitmap) override {}
  void LoadingCompleted() override;

  // Properties.
  TThumbItems &Items() { return fItems; }
  const TThumbItems &Items() const { return fItems; }
  TImageLoader &ImageLoader() { return *fImageLoader; }
  int ColCount() const { return fColCount; }
  int RowCount() const { return fRowCount; }
  int ItemWidth() const { return fItemWidth; }
  int ItemHeight() const { return fItemHeight; }
  int TopPixelVisible() const { return fTopPixelVisible; }
  TThumbItem *FocusedItem() const { return fFocusedItem; }
  void SetFocusedItem(TThumbItem *aItem);
  TThumbItem *Selected() const;
  void SetSelected(TThumbItem *aItem);
  bool FolderSelected() const;
  int SelectedCount() const { return fSelectedCount; }
  int SelectedImagesCount() const { return fSelectedImagesCount; }
  int64_t SelectedFileSize() const { return fSelectedFileSize; }
  int64_t TotalFileSize() const { return fTotalFileSize; }
  int FirstSelIndex() const { return fFirstSelIndex; }
  TBitmap32 &FolderSizedBitmap() { return fFolderSizedBitmap; }
  TBitmap32 &MovieBitmap() { return fMovieBitmap; }
  TButtonInfo &ButtonInfo() { return fButtonInfo; }
  const TNewLabel &NewLabel() const { return fNewLabel; }
  void SetNewLabel(const TNewLabel &aValue);
  void SetNewLabelDays(int32_t aValue);
  void SetNewLabelVisible(bool aValue);
  // The badge shows on this item.
  bool NewBadgeVisible(const TThumbItem &aItem) const;
  const TBitmap32 &NewBitmap() const { return fNewBitmap; }

  TThumbviewDisplayStyle DisplayStyle() const { return fDisplayStyle; }
  void SetDisplayStyle(TThumbviewDisplayStyle aValue);
  int ThumbnailMinWidth() const { return fThumbnailMinWidth; }
  int ThumbnailMinHeight() const { return fThumbnailMinHeight; }
  void SetThumbnailMinWidth(int aValue) { SetThumbnailMinSize(aValue, fThumbnailMinHeight); }
  void SetThumbnailMinHeight(int aValue) { SetThumbnailMinSize(fThumbnailMinWidth, aValue); }
  TThumbBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TThumbBorderStyle aValue);
  TColor32 BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(TColor32 aValue);
  bool CheckBoxes() const { return fCheckBoxes; }
  void SetCheckBoxes(bool aValue);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool aValue) { fReadOnly = aValue; }
  bool ShowCropRectangles() const { return fShowCropRectangles; }
  void SetShowCropRectangles(bool aValue);
  bool ShowFileIndex() const { return fShowFileIndex; }
  void SetShowFileIndex(bool aValue);
  bool ShowInfoText() const { return fShowInfoText; }
  void SetShowInfoText(bool aValue);
  int InfoSizePercentage() const { return fInfoSizePercentage; }
  bool SmoothScoll() const { return fSmoothScroll; }
  void SetSmoothScroll(bool aValue) { fSmoothScroll = aValue; }
  // The bytes of thumbnail pixels kept. Past them, those of the cells
  // farthest out of view are let go, and read back (from the owner's cache
  // when it stored them) once such a cell is drawn again; the cells on the
  // screen keep theirs.
  int64_t ThumbnailMemory() const { return fThumbnailMemory; }
  void SetThumbnailMemory(int64_t aBytes);
  int64_t HeldThumbnailBytes() const { return fHeldBytes; }
  // The area the cells are laid out in.
  QRect ClientRect() const;

  // What items tell their grid.
  void ItemChanged(TThumbItem *aItem);
  void ItemSelectedChanged(TThumbItem *aItem);
  void ItemFileSizeChanged(TThumbItem *aItem, int64_t aDelta);
  void ItemCheckedChanged(TThumbItem *aItem);
  void ItemFreed(TThumbItem *aItem);
  void ItemsChanged();

  // The caption editor's posted requests.
  void SaveCaptionEdit();
  void CancelCaptionEdit();

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void resizeEvent(QResizeEvent *aEvent) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
  void mouseMoveEvent(QMouseEvent *aEvent) override;
  void leaveEvent(QEvent *aEvent) override;
  void wheelEvent(QWheelEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void keyReleaseEvent(QKeyEvent *aEvent) override;
  void focusInEvent(QFocusEvent *aEvent) override;
  void focusOutEvent(QFocusEvent *aEvent) override;
  bool focusNextPrevChild(bool aNext) override;

private:
  // Puts an arrived thumbnail into its item; null when the item is gone.
  TThumbItem *TakeThumbnail(int32_t aImageIndex, TBitmap32 &aBitmap, int32_t aWidth, int32_t aHeight);
  // Starts the loader on a folder's items.
  void LoadFolderItems();
  // The size aItem's thumbnail is drawn at.
  QSize DrawnSize(const TThumbItem &aItem) const;

  // Thumbnail memory (twThumbViewMemory.cpp).
  // The first and the last item on the screen; none when last < first.
  std::pair<int, int> ScreenItems() const;
  // Counts the change in the pixels aItem holds.
  void CountPixels(TThumbItem &aItem);
  // Lets the pixels go of the cells farthest out of view while more are
  // held than ThumbnailMemory.
  void TrimThumbnails();
  // aItem, drawn without its current thumbnail, has it read back once the
  // paint is done (ReadBackThumbnails).
  void ReadBack(TThumbItem &aItem);
  void ReadBackThumbnails();

  // Geometry.
  void CalculateItemSize();
  void DoItemResize();
  void CalcRowsCols();
  void UpdateScrollRange();
  int ScrollRangeEnd() const;
  void SetTopPixelVisible(int aValue);
  void ScrollTo(int aPosition, bool aSmooth);
  void ScrollBy(int aAction);
  void ScrollBarMoved(int aValue);
  int RowOf(int aItemIndex) const;
  int ColumnOf(int aItemIndex) const;
  int RowWidth() const;
  int ColumnLeft(int aColumn) const; // 0-based, from the client area's left
  int WidestColumn() const;

  // Painting (twThumbViewPaint.cpp).
  void CreateNewBitmap();
  void CreateThumbnailDefBitmap();
  void BuildItemBackgrounds();
  void BuildFolderSizedBitmap();
  void PaintCell(QPainter &aPainter, int aIndex);
  void PaintClassicCell(QPainter &aPainter, TThumbItem &aItem, const QRect &aPanel, bool aHovered);
  void PaintImageOnlyCell(QPainter &aPainter, TThumbItem &aItem, const QRect &aPanel, bool aHovered);
  void PaintThumbnail(QPainter &aPainter, TThumbItem &aItem, const QRect &aTarget);
  void PaintCropRects(QPainter &aPainter, TThumbItem &aItem, const QRect &aThumb);
  void PaintCheckBox(QPainter &aPainter, const TThumbItem &aItem, const QRect &aPanel);
  void PaintInfoButton(QPainter &aPainter, const QRect &aPanel);
  void PaintInfoText(QPainter &aPainter, TThumbItem &aItem, const QRect &aCell);
  QRect ThumbRectInPanel(const TThumbItem &aItem, const QRect &aPanel) const;
  QRect CheckBoxRect(const QRect &aPanel) const;
  QRect InfoButtonRect(const QRect &aPanel) const;
  QRect CaptionRect(const TThumbItem &aItem, const QRect &aPanel) const;
  void InvalidateItem(int aIndex);

  // Input (twThumbViewInput.cpp).
  void LeftButtonOnItem(int aIndex, const QPoint &aPos, Qt::KeyboardModifiers aModifiers);
  void UpdateHint(int aIndex);
  void AnimateInfo(int aTo);
  void FinishInfoAnimation();
  int FocusedIndex() const { return fFocusedItem ? fFocusedItem->Index() : -1; }
  void SetSelectedNoEvent(TThumbItem *aItem, bool aValue);
  void FreeCaptionEdit();

  TThumbItems fItems;
  std::unique_ptr<TImageLoader> fImageLoader;
  TThumbviewDisplayStyle fDisplayStyle = dsClassic;
  int fThumbnailMinWidth = 100;
  int fThumbnailMinHeight = 100;
  int fClassicMargin = 40;
  int fInfoMargin = 6;
  int fInfoSizePercentage = 0;
  int fThumbAreaWidth = 0, fInfoWidth = 0, fItemWidth = 0, fItemHeight = 0;
  int fColCount = 1, fRowCount = 0;
  int fTopPixelVisible = 0;
  TColor32 fBackgroundColor = 0;
  TThumbBorderStyle fBorderStyle = bsSingle;
  bool fCheckBoxes = true;
  bool fReadOnly = false;
  bool fShowCropRectangles = true;
  bool fShowFileIndex = true;
  bool fShowInfoText = false;
  bool fSmoothScroll = true;
  TThumbItem *fFocusedItem = nullptr;
  TThumbItem *fEditedItem = nullptr;
  TThumbItem *fItemUnderMouse = nullptr;
  TThumbItem *fItemLastHint = nullptr;
  TThumbItem *fLastTaken = nullptr; // the item of the last delivery
  int fFirstSelIndex = -1;
  int fSelectedCount = 0, fSelectedImagesCount = 0;
  int64_t fSelectedFileSize = 0, fTotalFileSize = 0;
  bool fCtrlKeyDown = false, fHandleSelectInOnKeyUp = false, fThumbnailClicked = true;
  bool fMouseOverButtonInfo = false, fSavingCaptionEdit = false;
  bool fSkipNextDblClick = false;
  int fPendingSelectIndex = -1;
  QPoint fMousePosition;
  TButtonInfo fButtonInfo;
  TNewLabel fNewLabel;
  QPointer<TCaptionEdit> fCaptionEdit;
  TBitmap32 fMovieBitmap, fFolderSizedBitmap, fThumbnailDefBmp;
  TBitmap32 fItemBackground, fItemSelectedBackground, fNewBitmap;
  TAnimation *fAnimationScroll;
  TAnimation *fAnimationInfo;
  QScrollBar *fScrollBar;
  bool fClearing = false;
  // Counts the times the items were cleared, so that a step that let events
  // run can tell whether the items it holds are still there.
  uint64_t fClearCount = 0;
  int64_t fThumbnailMemory = int64_t(32) << 20;
  int64_t fHeldBytes = 0;
  // Bumped whenever the loader starts or stops: a read-back asked in an
  // earlier run that never came is asked again.
  uint64_t fLoaderRun = 1;
  bool fLoadingFolder = false;          // the run loads a folder's items, not read-backs only
  bool fReadBacksAsked = false;         // in this run
  std::vector<TThumbItem *> fReadBacks; // of the paint under way
};
