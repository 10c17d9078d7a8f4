// The selection and marker rectangle objects, and the view's selection drags.

#include "imaging/twImageViewer/twSelection.h"

#include "imaging/twImageViewer/twImage.h"

#include <QTimer>
#include <cmath>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
// Shared by all selections, so changing it through one view recolours the ants of the others at
// their next repaint.
TColor gSelectionColor = kWhite;

TRect ClipToPicture(const TRect &aRect, QSize aPicture)
{
  // Without the ratio lock the handle type just has to differ from smtAll, which would shift the
  // rectangle instead of cutting it; the ratio of 1.0 is not used.
  return LimitSelectionFrame(aRect, smtBottomRight, aPicture, false, 1.0);
}

} // namespace

// TSelection ------------------------------------------------------------------

TSelection::TSelection(TtwImage *aOwner) : QObject(aOwner), fOwner(aOwner), fTimer(new QTimer(this))
{
  gSelectionColor = kWhite;
  fTimer->setInterval(100);
  connect(fTimer, &QTimer::timeout, this, [this] {
    // Turns against the direction in which PaintMarchingAnts rotates along the trace, so the ants
    // walk clockwise, one pixel per tick: 1 becomes 128, then 64.
    StartCounter = RotateRight8(StartCounter);
    fOwner->Repaint();
  });
}

TSelection::~TSelection() = default;

TColor TSelection::Color()
{
  return gSelectionColor;
}

void TSelection::SetColor(TColor aValue)
{
  gSelectionColor = aValue;
}

TRect TSelection::ImageRect() const
{
  return fVisible ? fImageRect : TRect{};
}

void TSelection::SetImageRect(const TRect &aRect)
{
  if (!fOwner->HasPicture() || aRect == fImageRect)
    return;
  const QSize lPicture = fOwner->PictureSize();
  if (fLockAspectRatio) {
    // The edge that changed leads and the other side follows. At ratio 2, going from (0, 0, 100,
    // 50) to (0, 0, 200, 50) moves the right edge, so the bottom becomes 100 if the picture has
    // room.
    const TSelectionResizeType lLead = aRect.Right != fImageRect.Right ? smtRight : smtBottom;
    fImageRect = NormalizeRect(LimitSelectionFrame(aRect, lLead, lPicture, true, fAspectRatio));
  } else {
    fImageRect = ClipToPicture(aRect, lPicture);
  }
  ScreenRect = fOwner->ImageToScreen(fImageRect);
  fOwner->Repaint();
  fOwner->FireSelected(this, fImageRect);
}

void TSelection::SetVisible(bool aValue)
{
  if (fVisible == aValue)
    return;
  fVisible = aValue;
  if (aValue) {
    // The screen rectangle is worked out anew on showing, because a drag uses ScreenRect as its
    // starting frame and may have left another value in it.
    ScreenRect = fOwner->ImageToScreen(fImageRect);
    fTimer->start();
  } else {
    fTimer->stop();
  }
  fOwner->Repaint();
}

void TSelection::FitToRatio()
{
  if (!fVisible)
    return;
  TRect r = fOwner->ScreenToImage(ScreenRect);
  // As a bottom-right drag this keeps the top-left corner and shortens the side that is too long:
  // 100 by 80 becomes 100 by 50 at ratio 2 and 80 by 80 at ratio 1.
  ApplyAspectRatio(r, smtBottomRight, fAspectRatio);
  fImageRect = r;
  ScreenRect = fOwner->ImageToScreen(fImageRect);
  fOwner->Repaint();
  fOwner->FireSelected(this, fImageRect);
}

void TSelection::SetAspectRatio(double aValue)
{
  // Zero and negative ratios are refused because heights are computed by dividing by the ratio.
  if (std::fabs(aValue - fAspectRatio) <= 1e-6 || aValue <= 0)
    return;
  fAspectRatio = aValue;
  if (fLockAspectRatio)
    FitToRatio();
}

void TSelection::SetLockAspectRatio(bool aValue)
{
  if (fLockAspectRatio == aValue)
    return;
  fLockAspectRatio = aValue;
  if (aValue)
    FitToRatio();
}

void TSelection::Assign(const TSelection &aSource)
{
  // The colour is one variable for all selections, so the style is all there is to copy.
  fStyle = aSource.fStyle;
}

// TRectangle ------------------------------------------------------------------

void TRectangle::SetImageRect(const TRect &aRect)
{
  if (!fOwner->HasPicture())
    return;
  if (aRect != fImageRect) {
    fImageRect = ClipToPicture(aRect, fOwner->PictureSize());
    ScreenRect = fOwner->ImageToScreen(fImageRect);
    fOwner->Repaint();
  }
  // Outside the comparison, so that setting the same rectangle again still brings back a hidden
  // marker.
  SetVisible(true);
}

void TRectangle::SetVisible(bool aValue)
{
  if (fVisible == aValue)
    return;
  fVisible = aValue;
  if (aValue)
    ScreenRect = fOwner->ImageToScreen(fImageRect);
  fOwner->Repaint();
}

// TMovieButton ----------------------------------------------------------------

void TMovieButton::Assign(const TMovieButton &aSource)
{
  fBitmap = aSource.fBitmap;
  fBitmapMouseOver = aSource.fBitmapMouseOver;
  fOwner = aSource.fOwner;
  fVisible = aSource.fVisible;
}

void TMovieButton::SetBitmap(const TBitmap32 &aValue)
{
  fBitmap = aValue;
  // The button takes its size from this picture, so its screen rectangle has to be updated before
  // the repaint. The hover picture does not affect the size.
  fOwner->UpdateScreenRects();
  fOwner->Repaint();
}

void TMovieButton::SetBitmapMouseOver(const TBitmap32 &aValue)
{
  fBitmapMouseOver = aValue;
  fOwner->Repaint();
}

void TMovieButton::SetVisible(bool aValue)
{
  if (fVisible == aValue)
    return;
  fVisible = aValue;
  fOwner->Repaint();
}

// Selection drags of the view ---------------------------------------------------

void TtwImage::FireSelected(QObject *aSender, const TRect &aRect)
{
  if (OnSelected)
    OnSelected(aSender, aRect);
}

// ScreenRect stays at the frame the drag began with, and DragSelection adds the whole mouse offset
// to it. The dotted frame is marked as drawn at once, so a resize follows the mouse without the
// threshold that a new selection has to pass.
void TtwImage::StartSelectionResize(QPoint aPoint)
{
  fMouseAction = imaSelectionResize;
  fMouseStart = aPoint;
  fSelection->ResizeType = SelectionHandleAt(fSelection->ScreenRect, aPoint);
  fDragFrame = fSelection->ScreenRect;
  fDragFrameImage = fSelection->fImageRect;
  fSelection->SetVisible(false);
  fFocusFrameDrawn = true;
  Repaint();
}

void TtwImage::StartNewSelection(QPoint aPoint)
{
  fMouseAction = imaSelect;
  fMouseStart = aPoint;
  // The old rectangle and visibility must be saved before the lines below overwrite and hide them;
  // EndSelectionDrag puts them back after a mere click.
  fSelectionBefore = fSelection->fImageRect;
  fSelectionBeforeVisible = fSelection->Visible();
  fSelection->ResizeType = smtBottomRight;
  fDragFrame = {aPoint.x(), aPoint.y(), aPoint.x(), aPoint.y()};
  fSelection->ScreenRect = fDragFrame;
  fFocusFrameDrawn = false;
  fSelection->SetVisible(false);
}

void TtwImage::DragSelection(QPoint aPoint)
{
  const TSelectionResizeType lType = fSelection->ResizeType;
  if (lType == smtNone)
    return;
  const int dx = aPoint.x() - fMouseStart.x(), dy = aPoint.y() - fMouseStart.y();
  // The threshold applies until the frame first appears. After that, small offsets count too, so
  // the frame can be dragged back to a small size.
  if (!fFocusFrameDrawn && std::abs(dx) <= kSelectionThreshold && std::abs(dy) <= kSelectionThreshold)
    return;
  const TRect lFrame = DragSelectionFrame(fSelection->ScreenRect, lType, dx, dy);
  // Limits are applied in picture pixels and the result is turned back into screen pixels, so the
  // dotted frame shows the area that will be selected. The selection's own fImageRect stays
  // untouched until the drag ends.
  fDragFrameImage = LimitSelectionFrame(ScreenToImage(lFrame), lType, PictureSize(), fSelection->fLockAspectRatio,
                                        fSelection->fAspectRatio);
  fDragFrame = ImageToScreen(fDragFrameImage);
  fFocusFrameDrawn = true;
  Repaint();
  FireSelected(this, fDragFrameImage);
}

void TtwImage::EndSelectionDrag()
{
  if (fFocusFrameDrawn) {
    fFocusFrameDrawn = false;
    // With the ratio locked, a frame dragged past its fixed corner is still inverted here, so it
    // is normalized before it is stored.
    fSelection->fImageRect = NormalizeRect(fDragFrameImage);
    fSelection->ScreenRect = NormalizeRect(fDragFrame);
    const TRect &r = fSelection->fImageRect;
    // A frame without width or height leaves the selection hidden, though the listener is still
    // told below.
    fSelection->SetVisible(RectWidth(r) > 0 && RectHeight(r) > 0);
  } else {
    // A click that drew nothing: the selection stays as it was, and nobody hears of it.
    fSelection->ResizeType = smtNone;
    fSelection->fImageRect = fSelectionBefore;
    fSelection->ScreenRect = ImageToScreen(fSelectionBefore);
    fSelection->SetVisible(fSelectionBeforeVisible);
    Repaint();
    return;
  }
  fSelection->ResizeType = smtNone;
  FireSelected(this, fSelection->fImageRect);
  Repaint();
}

void TtwImage::CancelMouseAction()
{
  // Remembered before the reset because the branches below depend on it. A cancelled resize gets
  // its old frame back: the drag never wrote fImageRect, and SetVisible derives ScreenRect from
  // it.
  const TMouseAction lAction = fMouseAction;
  fMouseAction = imaNone;
  fFocusFrameDrawn = false;
  fSelection->ResizeType = smtNone;
  if (lAction == imaSelect)
    fSelection->SetVisible(false);
  else if (lAction == imaSelectionResize)
    fSelection->SetVisible(true);
  else
    fSelection->SetVisible(false);
  Repaint();
  UpdateCursor();
}
