// The drop-down window of the colour button.
#include "core/twshared/TwColorSpeedButton.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <qdrawutil.h>

namespace {

constexpr int kEdge = 2; // the width of a 3-D edge
// The distance from one cell's edge to the same edge of the next.
constexpr int kStep = TColorPopup::CellSize + TColorPopup::Spacing;
constexpr uint8_t kLevels[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
// Written as 0xRRGGBB and turned into TColor by Rgb.
constexpr uint32_t kSysColors[SysColorCount] = {0xFFFFFF, 0xCCCCCC, 0x999999, 0x666666, 0x333333, 0x000000,
                                                0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00};

// TColor holds red in its lowest byte, so red and blue change places: 0xFF0000 becomes 0x0000FF.
TColor Rgb(uint32_t aRRGGBB)
{
  return TColor(((aRRGGBB >> 16) & 0xFF) | (aRRGGBB & 0xFF00) | ((aRRGGBB & 0xFF) << 16));
}

QColor ToQColor(TColor c)
{
  const uint32_t v = uint32_t(ColorToRGB(c));
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Right and bottom are exclusive here, unlike those of a QRect built from two points.
QRect FromEdges(int aLeft, int aTop, int aRight, int aBottom)
{
  return QRect(aLeft, aTop, aRight - aLeft, aBottom - aTop);
}

// For "&Other" Qt gives Alt+O. Only the key is compared, so a plain O works in the popup too. A
// caption without a marked letter matches no key.
bool IsMnemonic(const QString &aCaption, int aKey)
{
  const QKeySequence lMnemonic = QKeySequence::mnemonic(aCaption);
  return !lMnemonic.isEmpty() && (lMnemonic[0].key() & ~Qt::AltModifier) == Qt::Key(aKey);
}

} // namespace

// Indexes run through the web grid row by row and then through the system colours; others,
// including the negative codes of header and buttons, give clNone. Green changes with the column
// and blue with the row inside a block of 6 by 6, while red is fixed for the block: row 0, column
// 7 is #333300. With rows below 12 and columns below 18 the red level's index stays within
// kLevels.
TColor PopupCellColor(int aIndex)
{
  if (aIndex >= 0 && aIndex < DefaultColorCount) {
    const int r = aIndex / TColorPopup::Columns, c = aIndex % TColorPopup::Columns;
    const uint32_t lRed = kLevels[(r / 6) * 3 + c / 6], lGreen = kLevels[c % 6], lBlue = kLevels[r % 6];
    return Rgb((lRed << 16) | (lGreen << 8) | lBlue);
  }
  if (aIndex >= DefaultColorCount && aIndex < DefaultColorCount + SysColorCount)
    return Rgb(kSysColors[aIndex - DefaultColorCount]);
  return clNone;
}

TColorPopup::TColorPopup(TTWColorSpeedButton *aButton)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), fButton(aButton),
      fOtherCaption(QStringLiteral("&Other colors...")), fClearCaption(QStringLiteral("&Clear"))
{
  // The press that closes the popup is not passed on to the widget below it; otherwise a click on
  // the button's arrow could open the popup again at once.
  setAttribute(Qt::WA_NoMouseReplay);
  // Without tracking, moves would arrive only while a mouse button is held, and the hovered cell
  // would not follow the pointer.
  setMouseTracking(true);
  LayoutPopup();
}

void TColorPopup::SetOtherCaption(const QString &aValue)
{
  fOtherCaption = aValue;
  // A button without a caption must not stay the selected item.
  if (aValue.isEmpty() && fSelectedIndex == OtherColorButton)
    fSelectedIndex = NoCell;
  update();
}

void TColorPopup::SetClearCaption(const QString &aValue)
{
  fClearCaption = aValue;
  if (aValue.isEmpty() && fSelectedIndex == ClearColorButton)
    fSelectedIndex = NoCell;
  update();
}

// This only repaints. The button rectangles follow with the next LayoutPopup, which Open runs
// before showing the popup.
void TColorPopup::SetShowClear(bool aValue)
{
  fShowClear = aValue;
  update();
}

// Stacks the parts from top to bottom, with lHeight as the running lower edge: header, web grid,
// optional system row, optional buttons. CellRect, HitTest and paintEvent all use the positions
// set here, so a change of spacing must be carried into them as well.
void TColorPopup::LayoutPopup()
{
  const int m = kEdge, h = fHorizontalMargin;
  const QFontMetrics fm(font());
  // The ampersand only marks the mnemonic and takes no room of its own.
  const QString lOther = QString(fOtherCaption).remove(QLatin1Char('&'));
  const int t = fm.height() + 4 * m + 2;
  // The header must hold a colour text and the lower button its caption, even if the grid is
  // narrower.
  const int lTextWidth =
      std::max(fm.horizontalAdvance(lOther), fm.horizontalAdvance(QStringLiteral("#CCCCCC"))) + 2 * m;
  const int w = std::max(kStep * Columns + 2 * h, lTextWidth);
  int lHeight = kStep * WebRows + 2 * m;

  fHeaderRect = FromEdges(m + h, 2 * m, w - m - h, 2 * m + t);
  lHeight += t + 2 * m;
  fExampleRect = QRect(fHeaderRect.left(), fHeaderRect.top() + 2 * m, ExampleWidth, t - 4 * m);
  fGridTop = fHeaderRect.bottom() + 1;
  if (ShowSysColors)
    lHeight += CellSize + 4 * m;

  // Empty rectangles contain no point and are skipped in painting, so buttons that are not laid
  // out need no further test there.
  fOtherRect = fClearRect = QRect();
  if (HasOther()) {
    const int lWidth = w - 2 * h;
    if (fShowClear) {
      // The two buttons share the width with a gap of m: for a width of 100 and m = 2 they cover 0
      // to 49 and 51 to 100, counted from h.
      fClearRect = FromEdges(h, lHeight, h + (lWidth - m) / 2, lHeight + t);
      fOtherRect = FromEdges(h + (lWidth + m) / 2, lHeight, h + lWidth, lHeight + t);
    } else {
      fOtherRect = FromEdges(h, lHeight, h + lWidth, lHeight + t);
    }
    lHeight += t + 4 * m;
  }
  resize(w, lHeight);
}

// The counterpart of HitTest: the same margins, and the same 3 * m between the grid and the system
// row. An index that is no cell gives an empty rectangle.
QRect TColorPopup::CellRect(int aIndex) const
{
  const int m = kEdge, h = fHorizontalMargin;
  if (aIndex >= 0 && aIndex < DefaultColorCount)
    return QRect(m + h + (aIndex % Columns) * kStep, fGridTop + (aIndex / Columns) * kStep, CellSize, CellSize);
  if (aIndex >= DefaultColorCount && aIndex < DefaultColorCount + SysColorCount)
    return QRect(m + h + (aIndex - DefaultColorCount) * kStep, fGridTop + WebRows * kStep + 3 * m, CellSize, CellSize);
  return QRect();
}

// Returns a cell index or one of the codes for button, header and nothing. The fixed areas are
// tested first; what remains is worked out from the cell distance.
int TColorPopup::HitTest(const QPoint &aPoint) const
{
  if (fOtherRect.contains(aPoint))
    return OtherColorButton;
  if (HasClear() && fClearRect.contains(aPoint))
    return ClearColorButton;
  if (fHeaderRect.contains(aPoint))
    return HeaderArea;
  const int m = kEdge, h = fHorizontalMargin;
  int x = aPoint.x(), y = aPoint.y() - fGridTop;
  if (x < h || y < 0)
    return NoCell;
  // Taking the gap out gives the system row the row number WebRows, right after the grid.
  if (y >= WebRows * kStep + 3 * m)
    y -= 3 * m;
  // The added 1 counts the pixel just before a cell as part of it. At x = h the numerator is -1,
  // which integer division turns into column 0.
  const int lColumn = (x - h - m + 1) / kStep, lRow = (y + 1) / kStep;
  if (lRow < WebRows && lColumn < Columns)
    return lRow * Columns + lColumn;
  if (lRow == WebRows && ShowSysColors && lColumn < SysColorCount)
    return DefaultColorCount + lColumn;
  return NoCell;
}

void TColorPopup::SetHoverIndex(int aIndex)
{
  // Only positive indexes are limited; the negative codes for header and buttons pass through.
  if (aIndex >= 0 && aIndex > LastCell())
    aIndex = NoCell;
  if (aIndex == fHoverIndex)
    return;
  fHoverIndex = aIndex;
  // Over a cell the header previews that cell; elsewhere it returns to CurrentColor.
  if (aIndex >= 0) {
    fExampleColor = PopupCellColor(aIndex);
  } else {
    fExampleColor = CurrentColor;
  }
  fHeaderText = WinColorToHTMLColor(fExampleColor);
  update();
}

void TColorPopup::SelectColor(TColor aColor)
{
  if (aColor == clNone) {
    fSelectedIndex = NoCell;
    return;
  }
  if (aColor == clDefault) {
    fSelectedIndex = HeaderArea;
    return;
  }
  if (aColor < 0) {
    for (int i = 0; i < SysColorCount; ++i)
      if (PopupCellColor(DefaultColorCount + i) == aColor) {
        fSelectedIndex = DefaultColorCount + i;
        return;
      }
  }
  // System colours are resolved first, since the cells hold plain RGB values. The lowest index
  // wins: black is both cell 0 and a system cell, and cell 0 is selected.
  const TColor lColor = ColorToRGB(aColor);
  for (int i = 0; i <= LastCell(); ++i)
    if (PopupCellColor(i) == lColor) {
      fSelectedIndex = i;
      update();
      return;
    }
}

// Works out the next item without changing anything. Right and Left walk a ring of cells, Clear
// button and Other button, leaving out buttons that are absent. From the header or from nothing,
// Right and Down enter at cell 0, Left and Up at the last cell.
int TColorPopup::NextIndex(int aFrom, int aKey) const
{
  const int lLast = LastCell();
  const int lBeforeFirst = HasOther() ? OtherColorButton : lLast;
  const int lAfterOther = HasClear() ? ClearColorButton : lLast;
  const bool lCell = aFrom >= 0 && aFrom <= lLast;
  switch (aKey) {
  case Qt::Key_Right:
  case Qt::Key_Tab:
    if (lCell)
      return aFrom < lLast ? aFrom + 1 : AfterLastCell();
    if (aFrom == ClearColorButton)
      return HasOther() ? OtherColorButton : 0;
    return 0;
  case Qt::Key_Left:
    if (lCell)
      return aFrom > 0 ? aFrom - 1 : lBeforeFirst;
    if (aFrom == OtherColorButton)
      return lAfterOther;
    return lLast;
  case Qt::Key_Down:
    if (lCell) {
      if (aFrom + Columns < DefaultColorCount)
        return aFrom + Columns;
      // From the last grid row Down enters the system row in the same column; columns beyond its
      // end go on to what follows the cells.
      const int lColumn = aFrom % Columns;
      if (aFrom < DefaultColorCount && ShowSysColors && lColumn < SysColorCount)
        return DefaultColorCount + lColumn;
      return AfterLastCell();
    }
    if (aFrom == ClearColorButton)
      return HasOther() ? OtherColorButton : 0;
    return 0;
  case Qt::Key_Up:
    if (lCell) {
      // Back from the system row to the last grid row, same column.
      if (aFrom >= DefaultColorCount)
        return aFrom - DefaultColorCount + (WebRows - 1) * Columns;
      return aFrom >= Columns ? aFrom - Columns : lBeforeFirst;
    }
    if (aFrom == OtherColorButton)
      return lAfterOther;
    return lLast;
  default: return aFrom;
  }
}

// Serves the popup's own key events and those the button passes on while dropped down. The result
// tells whether the key was used. Mnemonics are tested before the fixed keys.
bool TColorPopup::HandleKey(int aKey, const QString &aText)
{
  Q_UNUSED(aText);
  if (HasClear() && IsMnemonic(fClearCaption, aKey)) {
    CurrentColor = clNone;
    fSelectedIndex = ClearColorButton;
    EndSelection(false);
    return true;
  }
  if (HasOther() && IsMnemonic(fOtherCaption, aKey)) {
    OpenColorDialog();
    return true;
  }
  switch (aKey) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    fSelectedIndex = fHoverIndex;
    if (fHoverIndex == OtherColorButton) {
      OpenColorDialog();
    } else {
      if (fHoverIndex == ClearColorButton)
        CurrentColor = clNone;
      EndSelection(false);
    }
    return true;
  case Qt::Key_Escape: EndSelection(true); return true;
  case Qt::Key_Right:
  case Qt::Key_Tab:
  case Qt::Key_Left:
  case Qt::Key_Down:
  // Movement starts at the hovered item, or at the selected one while nothing is hovered, so the
  // first arrow key moves on from the current colour.
  case Qt::Key_Up: SetHoverIndex(NextIndex(fHoverIndex != NoCell ? fHoverIndex : fSelectedIndex, aKey)); return true;
  default: return false;
  }
}

// The common end of choosing and cancelling. fSelectedIndex, and for the two buttons CurrentColor,
// must be set before a call with false. The button gets its colour while it still counts as
// dropped down, so its OnChange runs before OnDropChanged.
void TColorPopup::EndSelection(bool aCancel)
{
  // Callbacks and the hiding of the window can lead back here; the flag lets the first call finish
  // alone.
  if (fEnding)
    return;
  fEnding = true;
  if (!aCancel) {
    if (fSelectedIndex >= 0)
      fButton->SetColor(PopupCellColor(fSelectedIndex));
    else if (fSelectedIndex == OtherColorButton || fSelectedIndex == ClearColorButton)
      fButton->SetColor(CurrentColor);
    else
      fButton->DoDefaultEvent();
  }
  fMouseDown = false;
  fButton->SetDroppedDown(false);
  fEnding = false;
}

void TColorPopup::OpenColorDialog()
{
  fSelectedIndex = OtherColorButton;
  // With the flag set, hideEvent does not take this for a cancel.
  fEnding = true; // hidden for the dialog, not closed
  hide();
  fEnding = false;
  const QColor lColor =
      QColorDialog::getColor(CurrentColor == clNone ? QColor(Qt::black) : ToQColor(CurrentColor), fButton, QString());
  if (lColor.isValid())
    CurrentColor = TColor(lColor.red() | (lColor.green() << 8) | (lColor.blue() << 16));
  else
    CurrentColor = fButton->Color();
  EndSelection(false);
}

void TColorPopup::Open(TColor aColor)
{
  CurrentColor = aColor;
  fExampleColor = aColor;
  fHeaderText = WinColorToHTMLColor(aColor);
  // Set directly along with the header, because SetHoverIndex returns early when the index is
  // unchanged and would leave an old preview.
  fHoverIndex = NoCell;
  fMouseDown = false;
  SelectColor(aColor);
  // The size must be final before PlacePopup reads it below.
  LayoutPopup();
  const QRect lButton(fButton->mapToGlobal(QPoint(0, 0)), fButton->size());
  const QScreen *lScreen = fButton->screen();
  move(PlacePopup(lButton, size(), lScreen ? lScreen->geometry() : QRect(0, 0, 1 << 16, 1 << 16)));
  show();
}

// Prefers the place below the button, one pixel to its left. On a screen 1080 high, a button at
// 900 with height 25 and a popup of 300 would reach 1225, so the popup goes above, to 600.
QPoint TColorPopup::PlacePopup(const QRect &aButton, const QSize &aPopup, const QRect &aScreen)
{
  QPoint p(aButton.left() - 1, aButton.top() + aButton.height());
  if (p.y() + aPopup.height() > aScreen.top() + aScreen.height()) {
    p.setY(aScreen.top() + aScreen.height() - aPopup.height());
    if (p.y() < aButton.top() + aButton.height())
      p.setY(aButton.top() - aPopup.height());
  }
  if (p.x() + aPopup.width() > aScreen.left() + aScreen.width())
    p.setX(aScreen.left() + aScreen.width() - aPopup.width());
  if (p.x() < 0)
    p.setX(0);
  return p;
}

void TColorPopup::paintEvent(QPaintEvent *)
{
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  if (fExampleColor != clNone)
    p.drawText(fHeaderRect, Qt::AlignCenter, fHeaderText);
  p.fillRect(fExampleRect, ToQColor(fExampleColor == clNone ? NoneColor : fExampleColor));
  p.setPen(Qt::black);
  // A one-pixel outline is drawn one pixel beyond the given width and height, hence the -1.
  p.drawRect(fExampleRect.adjusted(0, 0, -1, -1));
  for (int i = 0; i <= LastCell(); ++i) {
    const QRect r = CellRect(i);
    p.fillRect(r, ToQColor(PopupCellColor(i)));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (i == fHoverIndex) {
      // Exclusive-or with white inverts the pixels, so the mark shows on dark and light cells
      // alike. The normal mode has to return before the next cell is filled.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.setPen(Qt::white);
      p.drawRect(r.adjusted(1, 1, -2, -2));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  auto Button = [&](const QRect &r, const QString &aCaption, int aIndex) {
    if (r.isEmpty())
      return;
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = r;
    o.text = aCaption;
    o.state |= (fMouseDown && fHoverIndex == aIndex) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (fHoverIndex == aIndex)
      o.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButton, &o, &p, this);
  };
  Button(fOtherRect, fOtherCaption, OtherColorButton);
  if (HasClear())
    Button(fClearRect, fClearCaption, ClearColorButton);
  qDrawShadePanel(&p, rect(), palette(), false, 1);
}

// Cells show their HTML colour. For the other areas the text can come only from OnPopupHint; if it
// stays empty, a hint still showing is hidden.
void TColorPopup::ShowHint(const QPoint &aPos)
{
  if (!fButton->ShowPopupHint)
    return;
  const int lIndex = HitTest(aPos);
  QString lHint;
  QRect lArea;
  if (lIndex >= 0) {
    lHint = WinColorToHTMLColor(PopupCellColor(lIndex));
    lArea = CellRect(lIndex);
  } else {
    if (fButton->OnPopupHint)
      fButton->OnPopupHint(lIndex, lHint);
    lArea = lIndex == HeaderArea         ? fHeaderRect
            : lIndex == OtherColorButton ? fOtherRect
            : lIndex == ClearColorButton ? fClearRect
                                         : QRect(aPos, QSize());
  }
  if (lHint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(mapToGlobal(lArea.bottomLeft()), lHint, this, lArea);
}

void TColorPopup::mouseMoveEvent(QMouseEvent *aEvent)
{
  SetHoverIndex(HitTest(aEvent->position().toPoint()));
  ShowHint(aEvent->position().toPoint());
}

void TColorPopup::mousePressEvent(QMouseEvent *aEvent)
{
  // An open popup also receives presses outside its own area; such a press cancels.
  if (!rect().contains(aEvent->position().toPoint())) {
    EndSelection(true);
    return;
  }
  if (aEvent->button() == Qt::LeftButton) {
    fMouseDown = true;
    update();
  }
}

void TColorPopup::mouseReleaseEvent(QMouseEvent *aEvent)
{
  if (aEvent->button() != Qt::LeftButton)
    return;
  fMouseDown = false;
  const int lIndex = HitTest(aEvent->position().toPoint());
  if (!rect().contains(aEvent->position().toPoint()) || lIndex == NoCell) {
    update();
    return; // stays open
  }
  // The choice is made on release, so the pointer can still move to another item while the button
  // is held.
  fSelectedIndex = lIndex;
  if (lIndex == OtherColorButton) {
    OpenColorDialog();
    return;
  }
  if (lIndex == ClearColorButton)
    CurrentColor = clNone;
  EndSelection(false);
}

void TColorPopup::keyPressEvent(QKeyEvent *aEvent)
{
  if (!HandleKey(aEvent->key(), aEvent->text()))
    QWidget::keyPressEvent(aEvent);
}

// Closing through SetDroppedDown clears DroppedDown before it hides, and OpenColorDialog sets
// fEnding, so neither is taken for a cancel here.
void TColorPopup::hideEvent(QHideEvent *aEvent)
{
  QWidget::hideEvent(aEvent);
  // Closed from outside (a click elsewhere, another window): a cancel.
  if (fButton->DroppedDown() && !fEnding)
    EndSelection(true);
}
