/*
 * Paints and runs a two-part colour button: a main area with glyph, caption and colour swatch, and
 * an arrow zone that opens a TColorPopup. The colour is held twice, as a TColor and as HTML text,
 * and the setters keep the two in step before Changed repaints and calls OnChange. SetDroppedDown
 * opens and closes the popup, which returns its choice through SetColor or DoDefaultEvent and then
 * closes itself through SetDroppedDown. The conversions between TColor and HTML text at the top
 * serve the popup too.
 */
#include "core/twshared/TwColorSpeedButton.h"

#include "core/twshared/twdialogs.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace {

QColor ToQColor(TColor c)
{
  const uint32_t v = uint32_t(ColorToRGB(c));
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TColor FromQColor(const QColor &c)
{
  return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Ties the index in the low byte of a system colour to a palette entry.
struct TSystemColor {
  int Index;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};
// The Windows system colour indexes the program uses, on the palette.
constexpr TSystemColor kSystemColors[] = {
    {1, QPalette::Active, QPalette::Window},          // background
    {4, QPalette::Active, QPalette::Window},          // menu
    {5, QPalette::Active, QPalette::Base},            // window
    {6, QPalette::Active, QPalette::Shadow},          // window frame
    {7, QPalette::Active, QPalette::Text},            // menu text
    {8, QPalette::Active, QPalette::Text},            // window text
    {9, QPalette::Active, QPalette::HighlightedText}, // caption text
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button}, // button face
    {16, QPalette::Active, QPalette::Dark},   // button shadow
    {17, QPalette::Disabled, QPalette::Text}, // grey text
    {18, QPalette::Active, QPalette::ButtonText},
    {20, QPalette::Active, QPalette::Light},    // button highlight
    {21, QPalette::Active, QPalette::Shadow},   // 3-D dark shadow
    {22, QPalette::Active, QPalette::Midlight}, // 3-D light
    {23, QPalette::Active, QPalette::ToolTipText},
    {24, QPalette::Active, QPalette::ToolTipBase},
};

} // namespace

// Values from 0 up are plain colours and come back unchanged. A negative one names a system colour
// by its low byte: 0x8000000F has index 15 and gives the palette's button colour. The palette is
// read at each call, so a changed theme shows at the next painting. An index not in the table
// gives black.
TColor ColorToRGB(TColor aColor)
{
  if (aColor >= 0)
    return aColor;
  const int lIndex = int(uint32_t(aColor) & 0xFF);
  const QPalette lPalette = QApplication::palette();
  for (const TSystemColor &s : kSystemColors)
    if (s.Index == lIndex)
      return FromQColor(lPalette.color(s.Group, s.Role));
  return clBlack;
}

// Red sits in the lowest byte and is written first, so 0x0000FF gives "#FF0000". System colours
// are resolved to their present value, and clNone gives an empty text.
QString WinColorToHTMLColor(TColor WinColor)
{
  if (WinColor == clNone)
    return QString();
  const uint32_t v = uint32_t(ColorToRGB(WinColor));
  return QStringLiteral("#%1%2%3")
      .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

// Empty text gives black without a message. Text that cannot be read, or that yields clNone,
// brings up an error message and gives white.
TColor HTMLColorToWinColor(const QString &HTMLColor)
{
  if (HTMLColor.isEmpty())
    return clBlack;
  TColor lColor = clNone;
  // No item: only names and hexadecimal forms give a colour.
  if (TryHTMLColorToWinColor(HTMLColor, QString(), lColor) && lColor != clNone)
    return lColor;
  MessageDlg(InvalidHTMLColorMessage(HTMLColor), mtError, MsgDlgButtons({mbOK}));
  return clWhite;
}

TTWColorSpeedButton::TTWColorSpeedButton(QWidget *aParent) : QWidget(aParent), fPopup(new TColorPopup(this))
{
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  resize(sizeHint());
  // When the whole application loses activation, an open popup is cancelled and the colour stays.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive && fDroppedDown)
      fPopup->EndSelection(true);
  });
}

TTWColorSpeedButton::~TTWColorSpeedButton()
{
  // The popup must not report back to a button being destroyed.
  fDroppedDown = false;
  // The popup was created without a parent widget, so Qt does not delete it along with the button.
  delete fPopup;
}

// OnChange comes last, so a handler finds the colour, the text and an open popup's selection
// already up to date.
void TTWColorSpeedButton::Changed()
{
  update();
  if (fDroppedDown)
    fPopup->SelectColor(fColor);
  if (OnChange)
    OnChange();
}

// Setting the same colour again leaves the HTML text alone, so a colour name given through
// SetHTMLColor is not replaced by its number form.
void TTWColorSpeedButton::SetColor(TColor aValue)
{
  if (aValue == fColor) {
    // No colour again still empties the text and reports a change.
    if (aValue == clNone) {
      fHTMLColor.clear();
      Changed();
    }
    return;
  }
  fColor = aValue;
  fHTMLColor = WinColorToHTMLColor(aValue);
  Changed();
}

// Compares and keeps the text as written, so another spelling of the same colour still counts as a
// change. The text is kept even where HTMLColorToWinColor fell back to white.
void TTWColorSpeedButton::SetHTMLColor(const QString &aValue)
{
  if (aValue == fHTMLColor)
    return;
  fColor = aValue.isEmpty() ? clNone : HTMLColorToWinColor(aValue);
  fHTMLColor = aValue;
  Changed();
}

void TTWColorSpeedButton::SetNoneColor(TColor aValue)
{
  if (aValue == fNoneColor)
    return;
  fNoneColor = aValue;
  // The popup paints from its own copy, which has to follow.
  fPopup->NoneColor = aValue;
  update();
  if (fDroppedDown)
    fPopup->update();
  if (OnChange)
    OnChange();
}

// This and the next five methods pass straight through to the popup, which holds the values.
bool TTWColorSpeedButton::ShowClearColorButton() const
{
  return fPopup->ShowClear();
}
void TTWColorSpeedButton::SetShowClearColorButton(bool aValue)
{
  fPopup->SetShowClear(aValue);
}
QString TTWColorSpeedButton::ButtonOtherColorsCaption() const
{
  return fPopup->OtherCaption();
}
void TTWColorSpeedButton::SetButtonOtherColorsCaption(const QString &aValue)
{
  fPopup->SetOtherCaption(aValue);
}
QString TTWColorSpeedButton::ButtonClearColorCaption() const
{
  return fPopup->ClearCaption();
}
void TTWColorSpeedButton::SetButtonClearColorCaption(const QString &aValue)
{
  fPopup->SetClearCaption(aValue);
}

// OnDropChanging can refuse opening as well as closing; then nothing changes and OnDropChanged is
// not called.
void TTWColorSpeedButton::SetDroppedDown(bool aValue)
{
  if (aValue == fDroppedDown)
    return;
  bool lAllowed = true;
  if (OnDropChanging)
    OnDropChanging(lAllowed);
  if (!lAllowed)
    return;
  // Set before the popup is hidden: its hideEvent asks DroppedDown and would otherwise start a
  // cancel.
  fDroppedDown = aValue;
  if (aValue) {
    fPopup->NoneColor = fNoneColor;
    fPopup->Open(fColor);
  } else {
    fPopup->hide();
  }
  if (OnDropChanged)
    OnDropChanged();
  update();
}

void TTWColorSpeedButton::SetDown(bool aValue)
{
  // A button outside a group cannot stay down.
  if (GroupIndex == 0)
    aValue = false;
  if (aValue == fDown)
    return;
  fDown = aValue;
  if (fDown && parentWidget()) {
    // One button of a group is down at a time.
    for (auto *b : parentWidget()->findChildren<TTWColorSpeedButton *>(Qt::FindDirectChildrenOnly))
      if (b != this && b->GroupIndex == GroupIndex && b->fDown) {
        b->fDown = false;
        b->update();
      }
  }
  update();
}

void TTWColorSpeedButton::DoDefaultEvent()
{
  if (OnDefaultSelect)
    OnDefaultSelect();
}

// The area left of the arrow zone; presses outside it work the popup.
QRect TTWColorSpeedButton::MainRect() const
{
  return QRect(0, 0, width() - DropDownWidth, height());
}

QRect TTWColorSpeedButton::SwatchRect() const
{
  // Both corners are inclusive, hence the extra -1. With a width of 60 and an arrow zone of 15 the
  // swatch spans x from 5 to 41, which leaves 3 pixels before the arrow zone.
  QRect r(QPoint(5, 5), QPoint(width() - DropDownWidth - 3 - 1, height() - 5 - 1));
  // Moves with the pressed face by one pixel.
  if (fPressed || fDown)
    r.translate(1, 1);
  return r;
}

void TTWColorSpeedButton::PaintGlyphAndCaption(QPainter &p, const QRect &aArea)
{
  if (Glyph.isNull() && Caption.isEmpty())
    return;
  QPixmap lGlyph;
  if (!Glyph.isNull()) {
    // A strip of NumGlyphs pictures: up, disabled, down, exclusive.
    const int w = Glyph.width() / fNumGlyphs;
    // The disabled picture needs a strip of at least two, the pressed one at least three;
    // otherwise the first picture is used.
    const int lPart = !isEnabled() && fNumGlyphs > 1 ? 1 : (fPressed || fDown) && fNumGlyphs > 2 ? 2 : 0;
    lGlyph = Glyph.copy(lPart * w, 0, w, Glyph.height());
  }
  const QSize lText = p.fontMetrics().size(Qt::TextShowMnemonic, Caption);
  const bool lVertical = Layout == blGlyphTop || Layout == blGlyphBottom;
  // The gap counts only when there are both a glyph and a caption to separate.
  const int lGap = lGlyph.isNull() || Caption.isEmpty() ? 0 : HorizontalMargin;
  const QSize lTotal = lVertical
                           ? QSize(std::max(lGlyph.width(), lText.width()), lGlyph.height() + lGap + lText.height())
                           : QSize(lGlyph.width() + lGap + lText.width(), std::max(lGlyph.height(), lText.height()));
  QRect lBox(QPoint(0, 0), lTotal);
  lBox.moveCenter(aArea.center());
  // A negative Margin leaves the pair centred. From 0 up it fixes the distance on the glyph's
  // side, and only where glyph and caption stand side by side.
  if (Margin >= 0 && !lVertical)
    lBox.moveLeft(Layout == blGlyphLeft ? aArea.left() + Margin : aArea.right() - Margin - lTotal.width());
  QRect lGlyphRect(QPoint(0, 0), lGlyph.size()), lTextRect(QPoint(0, 0), lText);
  // Glyph and caption go to opposite ends of the common box, which leaves the gap between them.
  switch (Layout) {
  case blGlyphRight:
    lTextRect.moveTopLeft(lBox.topLeft());
    lGlyphRect.moveTopRight(lBox.topRight());
    break;
  case blGlyphTop:
    lGlyphRect.moveTop(lBox.top());
    lGlyphRect.moveLeft(lBox.center().x() - lGlyph.width() / 2);
    lTextRect.moveBottom(lBox.bottom());
    lTextRect.moveLeft(lBox.center().x() - lText.width() / 2);
    break;
  case blGlyphBottom:
    lTextRect.moveTop(lBox.top());
    lTextRect.moveLeft(lBox.center().x() - lText.width() / 2);
    lGlyphRect.moveBottom(lBox.bottom());
    lGlyphRect.moveLeft(lBox.center().x() - lGlyph.width() / 2);
    break;
  default:
    lGlyphRect.moveTopLeft(lBox.topLeft());
    lTextRect.moveTopRight(lBox.topRight());
    break;
  }
  if (!lGlyph.isNull())
    p.drawPixmap(lGlyphRect.topLeft(), lGlyph);
  if (!Caption.isEmpty())
    p.drawText(lTextRect, Qt::TextShowMnemonic | Qt::AlignCenter, Caption);
}

void TTWColorSpeedButton::paintEvent(QPaintEvent *)
{
  QPainter p(this);
  QStyleOptionButton o;
  o.initFrom(this);
  // A flat button shows its face only while hovered, pressed, down or dropped down.
  const bool lFace = !Flat || fHovered || fPressed || fDown || fDroppedDown;
  if (!Transparent)
    p.fillRect(rect(), palette().color(QPalette::Window));
  if (lFace) {
    o.rect = MainRect();
    o.state |= (fPressed || fDown) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, this);
    o.rect = QRect(width() - DropDownWidth, 0, DropDownWidth, height());
    // The option still carries the main area's state; both flags must go before the arrow zone
    // sets its own.
    o.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
    o.state |= fDroppedDown ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, this);
  }
  PaintGlyphAndCaption(p, MainRect());

  const QRect s = SwatchRect();
  if (!isEnabled()) {
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(QBrush(palette().color(QPalette::Dark), Qt::BDiagPattern));
    p.drawRect(s.adjusted(0, 0, -1, -1));
  } else {
    p.fillRect(s, ToQColor(fColor == clNone ? fNoneColor : fColor));
    switch (IndicatorBorder) {
    case ibFlat:
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawRect(s.adjusted(0, 0, -1, -1));
      break;
    case ibSunken:
    case ibRaised: qDrawShadePanel(&p, s, palette(), IndicatorBorder == ibSunken, 1); break;
    default: break;
    }
  }

  // The arrow: a triangle 6 wide and 3 high in the drop-down zone.
  const int d = fDroppedDown ? 1 : 0;
  // For a width of 100, a zone of 16 and a height of 22 the centre is (91, 10) and the corners are
  // (88, 9), (94, 9) and (91, 12). An open popup shifts the arrow by one pixel.
  const int cx = width() - DropDownWidth / 2 - 1 + d, cy = height() / 2 - 1 + d;
  const QPoint lArrow[] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? ToQColor(DropDownArrowColor) : palette().color(QPalette::Dark));
  p.drawPolygon(lArrow, 3);

  if (hasFocus()) {
    QStyleOptionFocusRect f;
    f.initFrom(this);
    f.rect = MainRect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
  }
}

void TTWColorSpeedButton::mousePressEvent(QMouseEvent *aEvent)
{
  if (aEvent->button() != Qt::LeftButton || !isEnabled())
    return;
  // The arrow zone acts on the press itself, while the main area waits for the release and only
  // begins tracking here.
  if (!MainRect().contains(aEvent->position().toPoint())) {
    SetDroppedDown(!fDroppedDown);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  fTracking = true;
  fPressed = true;
  update();
}

void TTWColorSpeedButton::mouseMoveEvent(QMouseEvent *aEvent)
{
  if (!fTracking)
    return;
  // While the mouse button is held the face follows the pointer in and out of the main area, so a
  // release outside it is no click.
  const bool lInside = MainRect().contains(aEvent->position().toPoint());
  if (lInside != fPressed) {
    fPressed = lInside;
    update();
  }
}

void TTWColorSpeedButton::mouseReleaseEvent(QMouseEvent *aEvent)
{
  if (!fTracking || aEvent->button() != Qt::LeftButton)
    return;
  fTracking = false;
  // Kept before the flag is cleared, since it decides whether this release counts as a click.
  const bool lClicked = fPressed;
  fPressed = false;
  if (lClicked) {
    if (GroupIndex != 0)
      SetDown(fDown ? !AllowAllUp : true);
    if (OnClick)
      OnClick();
  }
  // The pointer may have moved away during the hold or while OnClick ran, so its real position is
  // asked for.
  fHovered = rect().contains(mapFromGlobal(QCursor::pos()));
  update();
}

void TTWColorSpeedButton::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
  // fDown can be set only in a group, so a button with GroupIndex 0 reports no double click. The
  // base class is not called, so the second press does not begin tracking.
  if (fDown && MainRect().contains(aEvent->position().toPoint()) && OnDblClick)
    OnDblClick();
}

void TTWColorSpeedButton::keyPressEvent(QKeyEvent *aEvent)
{
  switch (aEvent->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    // The key that opens the popup is used up here. Once open, the same keys go to HandleKey and
    // make the choice.
    if (!fDroppedDown) {
      SetDroppedDown(true);
      return;
    }
    break;
  default: break;
  }
  if (fDroppedDown && fPopup->HandleKey(aEvent->key(), aEvent->text()))
    return;
  // Keys not used here, such as Escape with the popup closed, go on to the base class.
  QWidget::keyPressEvent(aEvent);
}

void TTWColorSpeedButton::enterEvent(QEnterEvent *aEvent)
{
  fHovered = true;
  // In paintEvent fHovered matters only for a flat button, so others need no repaint for it.
  if (Flat)
    update();
  QWidget::enterEvent(aEvent);
}

void TTWColorSpeedButton::leaveEvent(QEvent *aEvent)
{
  fHovered = false;
  if (Flat)
    update();
  QWidget::leaveEvent(aEvent);
}

void TTWColorSpeedButton::changeEvent(QEvent *aEvent)
{
  switch (aEvent->type()) {
  // The enabled state changes glyph, swatch and arrow, and the font changes the caption's size.
  case QEvent::EnabledChange:
  case QEvent::FontChange: update(); break;
  default: break;
  }
  QWidget::changeEvent(aEvent);
}
