#pragma once
// The explorer's drag feedback cursors, drawn for the screen's pixel ratio:
// an arrow with a copy, move or link badge, and their forms while the view
// scrolls under the drag; and the cross.

#include <QPixmap>
#include <cstdint>

// The cursor numbers of the explorer's cursor table.
enum TKelnoCursor : int32_t {
  crIECopy = 5,
  crIEMove = 6,
  crIELink = 7,
  crIECopySC = 8,
  crIEMoveSC = 9,
  crIELinkSC = 10,
  crIECross = 11
};

// The cursor's picture; its hot spot is its top left corner, the cross's
// its centre.
QPixmap KelnoCursorPixmap(TKelnoCursor aCursor, qreal aDevicePixelRatio);
// The drag cursor for aAction (copy, move or link), scrolling or not.
QPixmap DragCursorPixmap(Qt::DropAction aAction, bool aScrolling, qreal aDevicePixelRatio);
