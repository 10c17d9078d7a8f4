#pragma once
// The colour picker of the option windows: a button showing the colour, with
// a drop-down zone at its right edge that opens a grid of web colours, a row
// of extra colours, "Other colors..." (the colour dialog) and "Clear".
// Its value is both a Windows colour (Color) and an HTML text (HTMLColor).

#include "core/twshared/TwUtils.h"

#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <functional>

enum TIndicatorBorder : int32_t { ibNone = 0, ibFlat = 1, ibSunken = 2, ibRaised = 3 };
enum TButtonLayout : int32_t { blGlyphLeft = 0, blGlyphRight = 1, blGlyphTop = 2, blGlyphBottom = 3 };

// System colours: the high bit set, the colour index in the low byte.
constexpr TColor clBtnFace = TColor(0x8000000F);
constexpr TColor clBtnShadow = TColor(0x80000010);
constexpr TColor clWindowFrame = TColor(0x80000006);
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// A system colour resolved to its current RGB value; others unchanged.
TColor ColorToRGB(TColor aColor);
// Empty for clNone, else "#RRGGBB" (upper-case digits).
QString WinColorToHTMLColor(TColor WinColor);
// The sixteen names and the hexadecimal forms; an empty text is black; an
// invalid text shows the error box and gives white.
TColor HTMLColorToWinColor(const QString &HTMLColor);

// Cells of the popup.
constexpr int DefaultColorCount = 216;
constexpr int SysColorCount = 12;
constexpr int NoCell = -1;
constexpr int HeaderArea = -2;
constexpr int OtherColorButton = -3;
constexpr int ClearColorButton = -4;
// The colour of cell aIndex (0 ... 227).
TColor PopupCellColor(int aIndex);

class TTWColorSpeedButton;

class TColorPopup : public QWidget {
public:
  explicit TColorPopup(TTWColorSpeedButton *aButton);

  // Layout constants.
  static constexpr int CellSize = 15;
  static constexpr int Spacing = 2;
  static constexpr int Columns = 18;
  static constexpr int WebRows = 12;
  static constexpr int ExampleWidth = 40;

  TColor CurrentColor = clNone;
  TColor NoneColor = clBtnFace;
  bool ShowSysColors = true;
  int HoverIndex() const { return fHoverIndex; }
  int SelectedIndex() const { return fSelectedIndex; }
  QString HeaderText() const { return fHeaderText; }
  TColor ExampleColor() const { return fExampleColor; }

  QString OtherCaption() const { return fOtherCaption; }
  void SetOtherCaption(const QString &aValue);
  QString ClearCaption() const { return fClearCaption; }
  void SetClearCaption(const QString &aValue);
  bool ShowClear() const { return fShowClear; }
  void SetShowClear(bool aValue);
  int HorizontalMargin() const { return fHorizontalMargin; }
  void SetHorizontalMargin(int aValue) { fHorizontalMargin = std::max(aValue, 0); }

  // Takes the button's colour; lays out, places and shows itself.
  void Open(TColor aColor);
  void LayoutPopup();
  // Where the popup goes for a button at aButton (screen coordinates).
  static QPoint PlacePopup(const QRect &aButton, const QSize &aPopup, const QRect &aScreen);
  // A point in client coordinates to a cell index or an area.
  int HitTest(const QPoint &aPoint) const;
  QRect CellRect(int aIndex) const;
  QRect HeaderRect() const { return fHeaderRect; }
  QRect OtherButtonRect() const { return fOtherRect; }
  QRect ClearButtonRect() const { return fClearRect; }
  void SetHoverIndex(int aIndex);
  // Selects the cell of aColor; a colour in no table keeps the selection.
  void SelectColor(TColor aColor);
  // The hover after an arrow or Tab key, from aFrom.
  int NextIndex(int aFrom, int aKey) const;
  // Handles a key while open; false for keys the popup does not take.
  bool HandleKey(int aKey, const QString &aText);
  void EndSelection(bool aCancel);

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void mouseMoveEvent(QMouseEvent *aEvent) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  bool HasOther() const { return !fOtherCaption.isEmpty(); }
  bool HasClear() const { return fShowClear && HasOther(); }
  int LastCell() const { return ShowSysColors ? DefaultColorCount + SysColorCount - 1 : DefaultColorCount - 1; }
  int AfterLastCell() const { return HasClear() ? ClearColorButton : HasOther() ? OtherColorButton : 0; }
  void OpenColorDialog();
  void ShowHint(const QPoint &aPos);

  TTWColorSpeedButton *fButton;
  int fHoverIndex = NoCell;
  int fSelectedIndex = NoCell;
  QString fHeaderText;
  TColor fExampleColor = clNone;
  QString fOtherCaption;
  QString fClearCaption;
  bool fShowClear = true;
  int fHorizontalMargin = 8;
  bool fMouseDown = false;
  bool fEnding = false;
  QRect fHeaderRect, fExampleRect, fOtherRect, fClearRect;
  int fGridTop = 0;
};

class TTWColorSpeedButton : public QWidget {
public:
  explicit TTWColorSpeedButton(QWidget *aParent = nullptr);
  ~TTWColorSpeedButton() override;

  TColor Color() const { return fColor; }
  void SetColor(TColor aValue);
  QString HTMLColor() const { return fHTMLColor; }
  void SetHTMLColor(const QString &aValue);
  TColor NoneColor() const { return fNoneColor; }
  void SetNoneColor(TColor aValue);
  bool DroppedDown() const { return fDroppedDown; }
  void SetDroppedDown(bool aValue);
  bool Down() const { return fDown; }
  void SetDown(bool aValue);
  int NumGlyphs() const { return fNumGlyphs; }
  void SetNumGlyphs(int aValue)
  {
    fNumGlyphs = std::clamp(aValue, 1, 4);
    update();
  }

  bool ShowClearColorButton() const;
  void SetShowClearColorButton(bool aValue);
  QString ButtonOtherColorsCaption() const;
  void SetButtonOtherColorsCaption(const QString &aValue);
  QString ButtonClearColorCaption() const;
  void SetButtonClearColorCaption(const QString &aValue);
  QString Version() const { return QStringLiteral("1.0"); }
  TColorPopup *Popup() const { return fPopup; }

  int DropDownWidth = 15;
  TColor DropDownArrowColor = clBlack;
  TIndicatorBorder IndicatorBorder = ibFlat;
  bool Flat = false;
  bool Transparent = true;
  int GroupIndex = 0;
  bool AllowAllUp = false;
  QPixmap Glyph;
  QString Caption;
  TButtonLayout Layout = blGlyphLeft;
  int Margin = -1;
  int HorizontalMargin = 4;
  bool ShowPopupHint = false;

  std::function<void()> OnChange, OnClick, OnDblClick, OnDefaultSelect, OnDropChanged;
  std::function<void(bool &Allowed)> OnDropChanging;
  std::function<void(int Cell, QString &Hint)> OnPopupHint;

  // Fires OnDefaultSelect; descendants may do more.
  virtual void DoDefaultEvent();

  QSize sizeHint() const override { return {50, 22}; }

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseMoveEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void enterEvent(QEnterEvent *aEvent) override;
  void leaveEvent(QEvent *aEvent) override;
  void changeEvent(QEvent *aEvent) override;

private:
  friend class TColorPopup;
  QRect MainRect() const;
  QRect SwatchRect() const;
  void Changed();
  void PaintGlyphAndCaption(class QPainter &p, const QRect &aArea);

  TColor fColor = clBlack;
  QString fHTMLColor = QStringLiteral("#000000");
  TColor fNoneColor = clBtnFace;
  bool fDroppedDown = false;
  bool fDown = false;
  int fNumGlyphs = 1;
  bool fPressed = false;  // pressed in the main part, mouse inside
  bool fTracking = false; // the mouse button is held from the main part
  bool fHovered = false;
  TColorPopup *fPopup;
};
