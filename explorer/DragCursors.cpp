/*
 * Paints the cursor pictures with QPainter at run time. One table ties a cursor number to its
 * badge, scroll flag and drop action. DragCursorPixmap searches it by action and scroll state and
 * hands the number to KelnoCursorPixmap, which searches it again by number and calls the paint
 * helpers. The helpers work in a 32 by 32 logical square, which the pixmap's pixel ratio scales to
 * the screen.
 */
#include "explorer/DragCursors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

enum TBadge : int32_t { bgNone, bgPlus, bgArrow, bgLink };

// Each pair of Action and Scroll stands here once, so the first match is the only one. crIECross
// has no row because it is painted apart.
const struct {
  TKelnoCursor Cursor;
  TBadge Badge;
  bool Scroll;
  Qt::DropAction Action;
} kCursors[] = {
    {crIECopy, bgPlus, false, Qt::CopyAction},   {crIEMove, bgArrow, false, Qt::MoveAction},
    {crIELink, bgLink, false, Qt::LinkAction},   {crIECopySC, bgPlus, true, Qt::CopyAction},
    {crIEMoveSC, bgArrow, true, Qt::MoveAction}, {crIELinkSC, bgLink, true, Qt::LinkAction},
};

constexpr int kSize = 32; // logical pixels

// The tip at (1, 1) sits by the hot spot corner; the white outline keeps the black shape visible
// on dark ground.
void PaintArrow(QPainter &p)
{
  QPainterPath lArrow;
  lArrow.moveTo(1, 1);
  lArrow.lineTo(1, 17);
  lArrow.lineTo(5, 13);
  lArrow.lineTo(8, 20);
  lArrow.lineTo(11, 19);
  lArrow.lineTo(8, 12);
  lArrow.lineTo(13, 12);
  lArrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1.2));
  p.setBrush(Qt::black);
  p.drawPath(lArrow);
}

void PaintBadge(QPainter &p, TBadge aBadge)
{
  const QRectF lBox(14, 16, 12, 12);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(lBox);
  p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Signs are measured from the box's centre, here (20, 22), so they move with lBox.
  const QPointF c = lBox.center();
  switch (aBadge) {
  case bgPlus:
    p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
    break;
  case bgArrow:
    p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
    p.drawLine(QPointF(c.x() + 3.5, c.y()), QPointF(c.x() + 0.5, c.y() - 3));
    p.drawLine(QPointF(c.x() + 3.5, c.y()), QPointF(c.x() + 0.5, c.y() + 3));
    break;
  case bgLink: {
    QPainterPath lCurve;
    lCurve.moveTo(c.x() - 3.5, c.y() + 3.5);
    lCurve.quadTo(c.x() - 3.5, c.y() - 3, c.x() + 3.5, c.y() - 3);
    p.drawPath(lCurve);
    p.drawLine(QPointF(c.x() + 3.5, c.y() - 3), QPointF(c.x() + 1, c.y() - 5.5));
    p.drawLine(QPointF(c.x() + 3.5, c.y() - 3), QPointF(c.x() + 1, c.y() - 0.5));
    break;
  }
  default: break;
  }
}

// Up and down triangles beside the badge: the view scrolls.
void PaintScrollMark(QPainter &p)
{
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(28, 17), QPointF(31, 21), QPointF(25, 21)}));
  p.drawPolygon(QPolygonF({QPointF(28, 28), QPointF(31, 24), QPointF(25, 24)}));
}

void PaintCross(QPainter &p)
{
  const qreal m = kSize / 2.0;
  // The wide white pass comes first, so the thin black line over it keeps a white edge.
  for (const auto &[lColor, lWidth] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.0}}) {
    p.setPen(QPen(lColor, lWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(m, 4), QPointF(m, kSize - 4));
    p.drawLine(QPointF(4, m), QPointF(kSize - 4, m));
  }
}

} // namespace

QPixmap KelnoCursorPixmap(TKelnoCursor aCursor, qreal aDevicePixelRatio)
{
  // A ratio of 1.5 gives 48 by 48 device pixels, while painting still counts to 32.
  QPixmap lPixmap(QSize(kSize, kSize) * aDevicePixelRatio);
  lPixmap.setDevicePixelRatio(aDevicePixelRatio);
  // A new pixmap's pixels are undefined until filled.
  lPixmap.fill(Qt::transparent);
  QPainter p(&lPixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (aCursor == crIECross) {
    PaintCross(p);
    return lPixmap;
  }
  for (const auto &c : kCursors)
    if (c.Cursor == aCursor) {
      PaintArrow(p);
      PaintBadge(p, c.Badge);
      if (c.Scroll)
        PaintScrollMark(p);
    }
  return lPixmap;
}

QPixmap DragCursorPixmap(Qt::DropAction aAction, bool aScrolling, qreal aDevicePixelRatio)
{
  for (const auto &c : kCursors)
    if (c.Action == aAction && c.Scroll == aScrolling)
      return KelnoCursorPixmap(c.Cursor, aDevicePixelRatio);
  // An action without a row, such as Qt::IgnoreAction, gives a null pixmap.
  return QPixmap();
}
