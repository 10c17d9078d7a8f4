#pragma once
// The zoomable image view: one picture shown fitted or zoomed from 5 to 5000
// percent, panned with the mouse, keys and scroll bars, with animated zoom
// steps and transitions between pictures, the selection and the marker
// rectangle (twSelection.h), and a play button over movie frames. Positions
// are client (viewport) pixels unless named picture pixels. Errors show
// standard boxes and raise plain exceptions, as every shared control does.

#include "imaging/Bitmap32.h"
#include "imaging/twImageViewer/twImageLayout.h"
#include "imaging/twImageViewer/twSelection.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>

class TAnimation;
class TPictureFetcher;
#include <QStringList>

enum TZoomCenter : int32_t { zcWindow = 0, zcCursor = 1 };
enum TMouseAction : int32_t { imaNone = 0, imaPan = 1, imaSelect = 2, imaSelectionResize = 3 };

class TtwImage : public QAbstractScrollArea {
public:
  using TZoomEvent = std::function<void(TtwImage *aSender, int aZoom)>;
  using TSelectedEvent = std::function<void(QObject *aSender, const TRect &aRect)>;
  using TNotifyEvent = std::function<void(TtwImage *aSender)>;
  using TMouseWheelEvent = std::function<void(TtwImage *aSender, int aDelta, QPoint aPos, bool &aHandled)>;

  explicit TtwImage(QWidget *aParent = nullptr);
  ~TtwImage() override;

  // Shows aBitmap32 with a transition and returns: for laZoom the old picture
  // zooms away first. A transition still running ends at once. aFullSize, when larger, is the size of the
  // picture aBitmap32 stands for, reduced: zooms are then told in its terms,
  // and a zoom that needs more pixels asks OnFullSizeNeeded for them first.
  // Taken by value: a caller that hands its picture over saves a full copy per step.
  void Load(TBitmap32 aBitmap32, TLoadAnimation aLoadAnimation, bool aIsMovie, QSize aFullSize = {});
  // The answer to OnFullSizeNeeded: more pixels of the reduced picture, its
  // full size, or the most it can have (it then stays reduced, and zooms stop
  // where its pixels end; an empty bitmap: none more). View and zoom stay
  // where they are.
  void ReplaceWithFullSize(const TBitmap32 &aFull);
  bool Reduced() const;
  // Decodes the file at full size, turned by aRotation, on a worker, and
  // shows it when it arrives; a missing file does nothing, a failure clears
  // the view. A newer call gives up an older one.
  void LoadFromFile(const QString &aFullFileName, int aRotation);
  void Clear();
  void Rotate(int aDeltaRotation);
  void ZoomIn(TZoomCenter aZoomCenter, bool aSmallStep);
  void ZoomOut(TZoomCenter aZoomCenter, bool aSmallStep);
  void ZoomOnWindowCenter(int aNewZoom);
  void ZoomFit();
  void ZoomFitNoAnimation();
  // Ends the transition and the zoom under way at once.
  void FinishAnimations();
  bool Animating() const;
  // Stops both animations for good (the window is closing): Load then does
  // nothing, and a picture being read for LoadFromFile is given up.
  void CancelAnimations();
  static void GetZoomValues(QStringList &aZoomValues);
  // Flattens onto aBackgroundColor (ARGB): every pixel ends opaque.
  static void RemoveTransparency(TBitmap32 &aBitmap32, TColor32 aBackgroundColor);

  QPoint ScreenToImage(QPoint aPoint) const;
  TRect ScreenToImage(const TRect &aRect) const;
  TRect ImageToScreen(const TRect &aRect) const;

  const TBitmap32 &Bitmap() const { return fBitmap; }
  int Zoom() const { return FullZoom(fZoom); }
  // At once, without animation; leaves fit mode.
  void SetZoom(int aValue);
  int ZoomTarget() const { return FullZoom(fZoomTarget); }
  bool AutoFit() const { return fAutoFit; }
  bool FitReduceOnly() const { return fFitReduceOnly; }
  void SetFitReduceOnly(bool aValue);
  bool ScrollBars() const { return fScrollBars; }
  void SetScrollBars(bool aValue);
  QPoint ScrollPos() const { return fScrollPos; }
  bool ScrollbarsVisible() const { return fScrollbarType != TScrollbarType::stNone; }
  bool HScrollbarsVisible() const
  {
    return fScrollbarType == TScrollbarType::stHorz || fScrollbarType == TScrollbarType::stBoth;
  }
  bool VScrollbarsVisible() const
  {
    return fScrollbarType == TScrollbarType::stVert || fScrollbarType == TScrollbarType::stBoth;
  }
  const TPaintInfo &PaintInfo() const { return fPaintInfo; }
  TMouseAction MouseAction() const { return fMouseAction; }
  bool Loading() const { return fLoading; }
  bool IsMovie() const { return fIsMovie; }

  TColor Color = 0x000000;
  TColor HighlightColor = 0x000000;
  bool HighLightIfFocused = false;
  TColor TransparentColor = 0xFFFFFF;

  TSelection *Selection() const { return fSelection.get(); }
  TRectangle *Rectangle() const { return fRectangle.get(); }
  TMovieButton *MovieButton() const { return fMovieButton.get(); }

  TZoomEvent OnZoom;
  TSelectedEvent OnSelected;
  TNotifyEvent OnMovieClick;
  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TNotifyEvent OnDblClick;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnFullSizeNeeded;

  QSize sizeHint() const override { return {105, 105}; }

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseMoveEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
  void wheelEvent(QWheelEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void keyReleaseEvent(QKeyEvent *aEvent) override;
  void focusInEvent(QFocusEvent *aEvent) override;
  void focusOutEvent(QFocusEvent *aEvent) override;
  void scrollContentsBy(int aDx, int aDy) override;
  bool viewportEvent(QEvent *aEvent) override;

private:
  friend class TSelection;
  friend class TRectangle;
  friend class TMovieButton;

  bool HasPicture() const { return !fBitmap.Empty(); }
  QSize PictureSize() const { return {fBitmap.Width(), fBitmap.Height()}; }
  QSize ClientSize() const;
  void LoadSecondStep();
  // Zooms told outside are of the full picture; inside, of the bitmap.
  int FullZoom(int aZoom) const;
  // The bitmap's zoom for aFullZoom, after fetching the full size when the
  // reduced bitmap has too few pixels for it.
  int PrepareZoom(int aFullZoom);
  // OnFullSizeNeeded, once per picture.
  void AskForMorePixels();
  // The zoom at which each pixel of the bitmap covers one screen pixel.
  int MostPixelsZoom() const;
  void TakeMorePixels(const TBitmap32 &aFull);
  void FireZoom(int aZoom);
  void SetZoomStep(int aZoom);
  void AnimateZoomTo(int aTarget);
  // To a new target (the full picture's zoom) from the current zoom; nothing
  // when it is the target.
  void ZoomStep(TZoomCenter aZoomCenter, int aNewTarget);
  void UpdatePaintInfo();
  void UpdateScreenRects();
  void UpdateScrollBars();
  void ValidateScrollPos();
  void ZoomOnSelection();
  void Repaint();

  // Input (twImageInput.cpp).
  QPoint ZoomFixedPoint() const;
  void UpdateCursor();
  bool OverMovieButton(QPoint aPoint) const;
  void ScrollBy(Qt::Orientation aOrientation, int aAction, int aStep);

  // Selection drags (twSelection.cpp).
  void StartSelectionResize(QPoint aPoint);
  void StartNewSelection(QPoint aPoint);
  void DragSelection(QPoint aPoint);
  void EndSelectionDrag();
  void CancelMouseAction();
  void FireSelected(QObject *aSender, const TRect &aRect);

  // Painting (twImagePaint.cpp).
  void PaintMarchingAnts(class QPainter &aPainter, const TRect &aRect) const;
  void PaintShading(class QPainter &aPainter) const;
  void PaintMovieButton(class QPainter &aPainter) const;

  TBitmap32 fBitmap, fPendingBitmap;
  QSize fFullSize, fPendingFullSize;
  // OnFullSizeNeeded was asked for the picture shown: it gave all it could.
  bool fMorePixelsAsked = false;
  bool fMorePixelsPending = false; // asked, not answered yet
  bool fClosed = false;
  std::unique_ptr<TPictureFetcher> fFetcher; // LoadFromFile's worker
  uint64_t fFetchTicket = 0;
  bool fPendingIsMovie = false, fIsMovie = false;
  TLoadAnimation fLoadAnimationType = laNone;
  bool fLoading = false;
  int fLoadProgress = 0;
  int fZoom = 100, fZoomTarget = 100;
  TZoomCenter fZoomCenter = zcWindow;
  bool fAutoFit = false, fFitReduceOnly = true;
  QPoint fScrollPos, fOldScrollPos, fMouseStart, fLastMousePos{-1, -1};
  TScrollbarType fScrollbarType = TScrollbarType::stNone;
  bool fScrollBars = false;
  TPaintInfo fPaintInfo, fPendingPaintInfo;
  TMouseAction fMouseAction = imaNone;
  Qt::KeyboardModifiers fShiftState;
  bool fCursorOnMovie = false;
  std::unique_ptr<TSelection> fSelection;
  std::unique_ptr<TRectangle> fRectangle;
  std::unique_ptr<TMovieButton> fMovieButton;
  TAnimation *fZoomAnimation, *fLoadAnimation;
  QImage fInactivePattern;
  // The selection drag: its frame in client and picture pixels.
  TRect fDragFrame, fDragFrameImage;
  bool fFocusFrameDrawn = false;
  // The selection a new drag started from: a click that draws nothing keeps it.
  TRect fSelectionBefore;
  bool fSelectionBeforeVisible = false;
  bool fUpdatingScrollBars = false, fResizeAgain = false;
  // The picture point a running zoom keeps under its fixed point, taken
  // once so the frames' roundings do not add up.
  bool fZoomAnchorValid = false;
  QPoint fZoomAnchorFixed, fZoomAnchorImage;
};
