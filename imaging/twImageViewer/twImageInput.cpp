// The image view's mouse, wheel and keys, and its mouse cursor.

#include "imaging/twImageViewer/twImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A magnifier with a plus or a minus.
QCursor ZoomCursor(bool aZoomIn)
{
  // The glyph is drawn twice, a 5 pixel white stroke first and a 2 pixel black one over it, so a
  // white rim keeps the cursor readable on dark pictures.
  QPixmap lPixmap(32, 32);
  lPixmap.fill(Qt::transparent);
  QPainter p(&lPixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto &[lColor, lWidth] : {std::pair{Qt::white, 5}, std::pair{Qt::black, 2}}) {
    p.setPen(QPen(lColor, lWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(2, 2, 18, 18));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.drawLine(QPointF(7, 11), QPointF(15, 11));
    if (aZoomIn)
      p.drawLine(QPointF(11, 7), QPointF(11, 15));
  }
  // Painting has to end before the pixmap is handed to the cursor.
  p.end();
  // The hot spot 11, 11 is the centre of the lens, which spans 2 to 20 on both axes.
  return QCursor(lPixmap, 11, 11);
}

// Built on the first call and then kept: a QPixmap needs a running QGuiApplication, so a
// namespace-scope constant would be built too early.
const QCursor &ZoomInCursor()
{
  static const QCursor lCursor = ZoomCursor(true);
  return lCursor;
}

const QCursor &ZoomOutCursor()
{
  static const QCursor lCursor = ZoomCursor(false);
  return lCursor;
}

// Hits other than the edges and corners get the move cursor, smtNone included, so the caller has
// to rule that one out first.
Qt::CursorShape SizingCursor(TSelectionResizeType aType)
{
  switch (aType) {
  case smtLeft:
  case smtRight: return Qt::SizeHorCursor;
  case smtTop:
  case smtBottom: return Qt::SizeVerCursor;
  case smtTopLeft:
  case smtBottomRight: return Qt::SizeFDiagCursor;
  case smtTopRight:
  case smtBottomLeft: return Qt::SizeBDiagCursor;
  default: return Qt::SizeAllCursor;
  }
}

enum TKeyAction : int32_t {
  kaCancel,
  kaFit,
  kaZoom100,
  kaZoom50,
  kaZoomOut,
  kaZoomIn,
  kaLeft,
  kaRight,
  kaUp,
  kaDown,
  kaPageLeft,
  kaPageRight,
  kaPageUp,
  kaPageDown
};
// Qt gives a digit the same key code on the main row and on the number pad; only KeypadModifier
// tells them apart.
enum TKeyPad : int32_t { kpMain, kpNumeric, kpEither };

struct TKeyBinding {
  int Key;
  TKeyPad Pad;
  TKeyAction Action;
};

constexpr TKeyBinding kKeys[] = {
    {Qt::Key_Escape, kpEither, kaCancel}, {Qt::Key_Space, kpEither, kaFit},
    {Qt::Key_0, kpEither, kaFit},         {Qt::Key_4, kpMain, kaFit},
    {Qt::Key_8, kpMain, kaFit},           {Qt::Key_Asterisk, kpEither, kaFit},
    {Qt::Key_1, kpEither, kaZoom100},     {Qt::Key_Slash, kpEither, kaZoom100},
    {Qt::Key_5, kpMain, kaZoom50},        {Qt::Key_2, kpMain, kaZoomOut},
    {Qt::Key_Minus, kpEither, kaZoomOut}, {Qt::Key_3, kpMain, kaZoomIn},
    {Qt::Key_Plus, kpEither, kaZoomIn},   {Qt::Key_Equal, kpMain, kaZoomIn},
    {Qt::Key_Left, kpEither, kaLeft},     {Qt::Key_4, kpNumeric, kaLeft},
    {Qt::Key_Right, kpEither, kaRight},   {Qt::Key_6, kpNumeric, kaRight},
    {Qt::Key_Up, kpEither, kaUp},         {Qt::Key_8, kpNumeric, kaUp},
    {Qt::Key_Down, kpEither, kaDown},     {Qt::Key_2, kpNumeric, kaDown},
    {Qt::Key_Home, kpEither, kaPageLeft}, {Qt::Key_End, kpEither, kaPageRight},
    {Qt::Key_PageUp, kpEither, kaPageUp}, {Qt::Key_PageDown, kpEither, kaPageDown},
};

// The first matching row wins. Key_4 from the main row matches the kpMain row and gives kaFit;
// from the number pad that row fails and the later kpNumeric row gives kaLeft. Key_6 from the main
// row matches nothing and yields null.
const TKeyBinding *FindKey(int aKey, bool aKeypad)
{
  for (const TKeyBinding &b : kKeys)
    if (b.Key == aKey && (b.Pad == kpEither || (b.Pad == kpNumeric) == aKeypad))
      return &b;
  return nullptr;
}

bool IsModifierKey(int aKey)
{
  return aKey == Qt::Key_Shift || aKey == Qt::Key_Control || aKey == Qt::Key_Alt;
}

} // namespace

// The client point that should stay put during a zoom. The mouse position counts only when
// strictly inside the client area, so a coordinate of 0 falls back to the centre, as does any mode
// but zcCursor.
QPoint TtwImage::ZoomFixedPoint() const
{
  const QSize c = ClientSize();
  const QPoint m = fLastMousePos;
  if (fZoomCenter == zcCursor && m.x() > 0 && m.y() > 0 && m.x() < c.width() && m.y() < c.height())
    return m;
  return {c.width() / 2, c.height() / 2};
}

// False while a pan or selection drag runs, so dragging across the button neither highlights nor
// clicks it.
bool TtwImage::OverMovieButton(QPoint aPoint) const
{
  return fIsMovie && fMovieButton->Visible() && fMouseAction == imaNone && !fMovieButton->Bitmap().Empty()
         && PointInRect(fMovieButton->ScreenRect, aPoint);
}

// The order of the tests is the priority, and it mirrors what a click does: Alt before Ctrl as in
// mouseReleaseEvent, then the movie button, the selection and panning as in mousePressEvent. Shift
// skips the selection and pan cursors because a Shift press starts a new selection instead.
void TtwImage::UpdateCursor()
{
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  // The last event position may lie outside the viewport; the real pointer position then takes its
  // place.
  const QPoint m = viewport()->rect().contains(fLastMousePos) ? fLastMousePos : p;
  const bool lShift = fShiftState & Qt::ShiftModifier;
  if (fShiftState & Qt::AltModifier)
    viewport()->setCursor(ZoomOutCursor());
  else if (fShiftState & Qt::ControlModifier)
    viewport()->setCursor(ZoomInCursor());
  else if (OverMovieButton(m))
    viewport()->setCursor(Qt::PointingHandCursor);
  else if (fMouseAction == imaPan)
    viewport()->setCursor(Qt::ClosedHandCursor);
  else if (fSelection->Visible() && !lShift && SelectionHandleAt(fSelection->ScreenRect, m) != smtNone)
    viewport()->setCursor(fSelection->Style() == ssSizable
                              ? QCursor(SizingCursor(SelectionHandleAt(fSelection->ScreenRect, m)))
                              : ZoomInCursor());
  else if (fScrollbarType != TScrollbarType::stNone && !lShift)
    viewport()->setCursor(Qt::OpenHandCursor);
  else
    viewport()->setCursor(Qt::ArrowCursor);
}

void TtwImage::mousePressEvent(QMouseEvent *aEvent)
{
  const QPoint p = aEvent->position().toPoint();
  fLastMousePos = p;
  fShiftState = aEvent->modifiers();
  if (aEvent->button() == Qt::MiddleButton) {
    // The middle button toggles: at 100 percent it goes to fit, from any other zoom to 100 around
    // the cursor.
    if (Zoom() == 100) {
      ZoomFit();
    } else {
      ZoomStep(zcCursor, 100);
    }
    return;
  }
  if (aEvent->button() != Qt::LeftButton)
    return;
  setFocus(Qt::MouseFocusReason);
  // Ctrl and Alt clicks, like those on the movie button below, are carried out on release, which
  // needs fMouseAction left at imaNone.
  if (fShiftState & (Qt::ControlModifier | Qt::AltModifier))
    return;
  if (OverMovieButton(p))
    return;
  const bool lShift = fShiftState & Qt::ShiftModifier;
  // A press on the selection never falls through to panning. With a style other than ssSizable
  // nothing starts here, and the release may zoom on the selection.
  if (!lShift && fSelection->Visible() && SelectionHandleAt(fSelection->ScreenRect, p) != smtNone) {
    if (fSelection->Style() == ssSizable)
      StartSelectionResize(p);
    return;
  }
  if (fScrollbarType != TScrollbarType::stNone && !lShift) {
    fMouseAction = imaPan;
    // Both starting values stay fixed for the whole drag, as mouseMoveEvent works out each
    // position from them.
    fMouseStart = p;
    fOldScrollPos = fScrollPos;
    UpdateCursor();
    return;
  }
  if (HasPicture() && PointInRect(fPaintInfo.RectDestination, p))
    StartNewSelection(p);
}

void TtwImage::mouseMoveEvent(QMouseEvent *aEvent)
{
  const QPoint p = aEvent->position().toPoint();
  fLastMousePos = p;
  const bool lOnMovie = OverMovieButton(p);
  // Repaints only when the pointer enters or leaves the button, not on each move.
  if (lOnMovie != fCursorOnMovie) {
    fCursorOnMovie = lOnMovie;
    Repaint();
  }
  switch (fMouseAction) {
  case imaPan:
    fZoomAnchorValid = false;
    // Screen distance becomes picture pixels: at zoom 200, dragging 50 pixels right lowers the
    // scroll position by 25. Measuring from the start of the drag keeps rounding errors from
    // adding up.
    fScrollPos = fOldScrollPos
                 - QPoint(MulDiv(p.x() - fMouseStart.x(), 100, fZoom), MulDiv(p.y() - fMouseStart.y(), 100, fZoom));
    // A drag can ask for a position beyond the picture, so it is corrected before the scroll bars
    // take it over.
    ValidateScrollPos();
    UpdateScrollBars();
    break;
  case imaSelect:
  case imaSelectionResize: DragSelection(p); break;
  default: UpdateCursor(); break;
  }
}

void TtwImage::mouseReleaseEvent(QMouseEvent *aEvent)
{
  const QPoint p = aEvent->position().toPoint();
  fLastMousePos = p;
  // The action is remembered and reset before anything else, because OverMovieButton below answers
  // true only at imaNone.
  const TMouseAction lAction = fMouseAction;
  fMouseAction = imaNone;
  viewport()->setCursor(Qt::ArrowCursor);
  if (aEvent->button() != Qt::LeftButton)
    return;
  switch (lAction) {
  case imaPan: Repaint(); break;
  case imaSelect:
  case imaSelectionResize: EndSelectionDrag(); break;
  default: {
    const Qt::KeyboardModifiers m = aEvent->modifiers();
    if (m & Qt::AltModifier)
      ZoomOut(zcCursor, false);
    else if (m & Qt::ControlModifier)
      ZoomIn(zcCursor, false);
    else if (OverMovieButton(p)) {
      if (OnMovieClick)
        OnMovieClick(this);
    } else if (fSelection->Visible() && fSelection->Style() == ssZoom && PointInRect(fSelection->ScreenRect, p))
      ZoomOnSelection();
    break;
  }
  }
  UpdateCursor();
}

// Qt sends this in place of the second press, so that press starts no pan or selection. The
// release after it still arrives, which lets quick Ctrl or Alt clicks zoom once each.
void TtwImage::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
  fLastMousePos = aEvent->position().toPoint();
  if (aEvent->button() == Qt::LeftButton
      && !(aEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && OnDblClick)
    OnDblClick(this);
}

void TtwImage::wheelEvent(QWheelEvent *aEvent)
{
  // Accepted up front, so the wheel does not also scroll a parent widget, even when the delta is
  // 0.
  aEvent->accept();
  fLastMousePos = aEvent->position().toPoint();
  // With Alt held the window system turns the wheel sideways.
  const QPoint a = aEvent->angleDelta();
  const int lDelta = a.y() != 0 ? a.y() : a.x();
  bool lHandled = false;
  // The owner's handler sees the wheel first and can suppress the zoom through lHandled.
  if (OnMouseWheel)
    OnMouseWheel(this, lDelta, fLastMousePos, lHandled);
  if (lHandled || lDelta == 0)
    return;
  const bool lSmall = aEvent->modifiers() & Qt::AltModifier;
  if (lDelta > 0)
    ZoomIn(zcCursor, lSmall);
  else
    ZoomOut(zcCursor, lSmall);
}

// A nonzero aStep moves by that amount and ignores aAction; otherwise aAction is a slider action
// such as a page step. The scroll bar itself keeps the value within its range.
void TtwImage::ScrollBy(Qt::Orientation aOrientation, int aAction, int aStep)
{
  QScrollBar *b = aOrientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  if (aStep != 0)
    b->setValue(b->value() + aStep);
  else
    b->triggerAction(QAbstractSlider::SliderAction(aAction));
}

void TtwImage::keyPressEvent(QKeyEvent *aEvent)
{
  // Qt reports the modifiers as they are after the event, so pressing Ctrl already shows the zoom
  // cursor.
  fShiftState = aEvent->modifiers();
  const int lKey = aEvent->key();
  if (IsModifierKey(lKey)) {
    UpdateCursor();
    return;
  }
  const TKeyBinding *b = FindKey(lKey, aEvent->modifiers() & Qt::KeypadModifier);
  if (!b) {
    QAbstractScrollArea::keyPressEvent(aEvent);
    return;
  }
  // KeypadModifier is masked out, or Ctrl with a number pad arrow would not compare equal to Ctrl
  // alone. Combinations such as Ctrl+Shift get the step of 10.
  const Qt::KeyboardModifiers m = aEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Ctrl alone 50 picture pixels, Shift alone one line, else 10.
  const int lStep = m == Qt::ControlModifier ? 50 : m == Qt::ShiftModifier ? 1 : 10;
  // Scrolling runs from the event loop after this handler has returned. The values are captured by
  // copy since the locals are gone by then, and Qt drops the call if the view is destroyed first.
  const auto lPost = [this](Qt::Orientation o, int aAction, int aStep) {
    QMetaObject::invokeMethod(
        this, [this, o, aAction, aStep] { ScrollBy(o, aAction, aStep); }, Qt::QueuedConnection);
  };
  switch (b->Action) {
  case kaCancel: CancelMouseAction(); break;
  case kaFit: ZoomFit(); break;
  case kaZoom100: ZoomOnWindowCenter(100); break;
  case kaZoom50: ZoomOnWindowCenter(50); break;
  case kaZoomOut: ZoomOut(zcWindow, false); break;
  case kaZoomIn: ZoomIn(zcWindow, false); break;
  case kaLeft: lPost(Qt::Horizontal, 0, -lStep); break;
  case kaRight: lPost(Qt::Horizontal, 0, lStep); break;
  case kaUp: lPost(Qt::Vertical, 0, -lStep); break;
  case kaDown: lPost(Qt::Vertical, 0, lStep); break;
  case kaPageLeft: lPost(Qt::Horizontal, QAbstractSlider::SliderPageStepSub, 0); break;
  case kaPageRight: lPost(Qt::Horizontal, QAbstractSlider::SliderPageStepAdd, 0); break;
  case kaPageUp: lPost(Qt::Vertical, QAbstractSlider::SliderPageStepSub, 0); break;
  case kaPageDown: lPost(Qt::Vertical, QAbstractSlider::SliderPageStepAdd, 0); break;
  default: break;
  }
  aEvent->accept();
}

// Unlike a press, each release is also passed on to the base class.
void TtwImage::keyReleaseEvent(QKeyEvent *aEvent)
{
  fShiftState = aEvent->modifiers();
  if (IsModifierKey(aEvent->key()))
    UpdateCursor();
  QAbstractScrollArea::keyReleaseEvent(aEvent);
}
