/*
 * Draws a square size grip in the bottom-right corner of a frame and turns a left press on it into
 * a resize of the whole window. Painting and hit testing read the same rectangle, set at
 * construction and again on each resize. A press first hands the drag to the window system; if
 * that declines, the move and release handlers do the resize themselves.
 */
#include "core/twshared/TwSizeGripPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

TSizeGripPanel::TSizeGripPanel(QWidget *aParent)
    : QFrame(aParent), fSizeGripWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)),
      fSizeGripHeight(fSizeGripWidth)
{
  // Without tracking, moves arrive only while a button is held, and the cursor would not change
  // over the grip.
  setMouseTracking(true);
  UpdateGripRect();
}

int TSizeGripPanel::HitTest(const QPoint &aPoint) const
{
  return fSizeGripRect.contains(aPoint) ? HTBOTTOMRIGHT : HTCLIENT;
}

void TSizeGripPanel::UpdateGripRect()
{
  // Inside the frame and its bevels.
  const QRect c = contentsRect();
  // QRect::right() is the last column inside, hence the + 1: contents from 0 to 99 and a grip 16
  // wide give a left edge of 84.
  fSizeGripRect =
      QRect(c.right() + 1 - fSizeGripWidth, c.bottom() + 1 - fSizeGripHeight, fSizeGripWidth, fSizeGripHeight);
}

void TSizeGripPanel::resizeEvent(QResizeEvent *aEvent)
{
  QFrame::resizeEvent(aEvent);
  UpdateGripRect();
  update();
}

void TSizeGripPanel::paintEvent(QPaintEvent *aEvent)
{
  QFrame::paintEvent(aEvent);
  QPainter p(this);
  QStyleOptionSizeGrip o;
  o.initFrom(this);
  o.rect = fSizeGripRect;
  o.corner = Qt::BottomRightCorner;
  style()->drawControl(QStyle::CE_SizeGrip, &o, &p, this);
}

void TSizeGripPanel::mousePressEvent(QMouseEvent *aEvent)
{
  if (aEvent->button() != Qt::LeftButton || HitTest(aEvent->position().toPoint()) != HTBOTTOMRIGHT) {
    QFrame::mousePressEvent(aEvent);
    return;
  }
  QWindow *lWindow = window()->windowHandle();
  if (lWindow && lWindow->startSystemResize(Qt::RightEdge | Qt::BottomEdge))
    return;
  fDragging = true;
  fDragStart = aEvent->globalPosition().toPoint();
  fWindowStart = window()->size();
}

void TSizeGripPanel::mouseMoveEvent(QMouseEvent *aEvent)
{
  if (fDragging) {
    const QPoint d = aEvent->globalPosition().toPoint() - fDragStart;
    // Measured from the press, not from the last move, so a step cut short by a size limit leaves
    // no lasting offset.
    window()->resize(fWindowStart + QSize(d.x(), d.y()));
    return;
  }
  setCursor(HitTest(aEvent->position().toPoint()) == HTBOTTOMRIGHT ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
  QFrame::mouseMoveEvent(aEvent);
}

void TSizeGripPanel::mouseReleaseEvent(QMouseEvent *aEvent)
{
  fDragging = false;
  QFrame::mouseReleaseEvent(aEvent);
}
