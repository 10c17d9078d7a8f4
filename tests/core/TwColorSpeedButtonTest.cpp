/*
 * Drives a colour button and the popup it owns, partly through direct calls and partly through key
 * events. Cells are numbered row by row: 0 to 215 are web colours in rows of 18, 216 to 227 a
 * shorter extra row of 12, and separate codes stand for the Clear and Other buttons, the header
 * and no hit. Opening the popup looks up the button's colour as the selection, keys move a hover
 * index from there, and accepting a cell writes its colour back to the button.
 */
#include "core/twshared/TwColorSpeedButton.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSet>

namespace {

// TColor keeps red in the lowest byte, so the outer bytes change places: 0x123456 becomes
// 0x563412.
TColor Rgb(uint32_t aRRGGBB)
{
  return TColor(((aRRGGBB >> 16) & 0xFF) | (aRRGGBB & 0xFF00) | ((aRRGGBB & 0xFF) << 16));
}

TEST(TTWColorSpeedButton, PaletteOfWebAndExtraColours)
{
  // Green grows by 0x33 per cell, red every 6 cells and blue every row of 18. Index 17 is 2 * 6 +
  // 5, so red is 0x66 and green 0xFF. Index 108 opens the seventh row, where red starts again at
  // 0x99 and blue at 0.
  const struct {
    int Index;
    const char *Html;
  } kCells[] = {{0, "#000000"},   {1, "#003300"},   {5, "#00FF00"},   {6, "#330000"},   {17, "#66FF00"},
                {18, "#000033"},  {108, "#990000"}, {215, "#FFFFFF"}, {216, "#FFFFFF"}, {221, "#000000"},
                {222, "#FF0000"}, {225, "#00FFFF"}, {227, "#FFFF00"}};
  for (const auto &c : kCells)
    EXPECT_EQ(WinColorToHTMLColor(PopupCellColor(c.Index)), QLatin1String(c.Html)) << c.Index;
  // The set drops duplicates, so its size equals the count only if no two web cells match. The
  // extra row is left out because it repeats some of them, such as white at 215 and 216.
  QSet<TColor> lWeb;
  for (int i = 0; i < DefaultColorCount; ++i)
    lWeb.insert(PopupCellColor(i));
  EXPECT_EQ(lWeb.size(), DefaultColorCount) << "216 different web colours";
  // One past the last cell, 227, gives clNone.
  EXPECT_EQ(PopupCellColor(228), clNone);
}

TEST(TTWColorSpeedButton, ColourAndHtmlTextFollowEachOther)
{
  TTWColorSpeedButton b;
  int lChanges = 0;
  b.OnChange = [&] { ++lChanges; };
  EXPECT_EQ(b.HTMLColor(), QStringLiteral("#000000"));

  b.SetColor(Rgb(0xFF0000));
  EXPECT_EQ(b.HTMLColor(), QStringLiteral("#FF0000"));
  // A system colour has no fixed RGB value, so the text must come from its resolved colour.
  b.SetColor(clBtnFace);
  EXPECT_EQ(b.HTMLColor(), WinColorToHTMLColor(ColorToRGB(clBtnFace)));
  EXPECT_TRUE(b.HTMLColor().startsWith(QLatin1Char('#')));

  b.SetHTMLColor(QStringLiteral("red"));
  EXPECT_EQ(b.Color(), Rgb(0xFF0000));
  EXPECT_EQ(b.HTMLColor(), QStringLiteral("red")) << "kept as given";
  b.SetHTMLColor(QString());
  EXPECT_EQ(b.Color(), clNone);
  // Two calls of SetColor and two of SetHTMLColor, each with a new value.
  EXPECT_EQ(lChanges, 4);
  b.SetHTMLColor(QString()); // the same text: nothing
  EXPECT_EQ(lChanges, 4);

  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  // The answer is queued first because SetHTMLColor shows its message before it returns.
  lDialogs.Push(mrOk);
  b.SetHTMLColor(QStringLiteral("#zzzzzz"));
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_TRUE(lDialogs.Asked[0].Msg.startsWith(QStringLiteral("#zzzzzz is not a valid HTML color value.")));
  // Text that cannot be parsed is kept as typed, while the colour falls back to white and not to
  // the previous colour.
  EXPECT_EQ(b.Color(), clWhite);
  EXPECT_EQ(b.HTMLColor(), QStringLiteral("#zzzzzz"));
}

TEST(TTWColorSpeedButton, ClearTwiceReportsTwoChanges)
{
  TTWColorSpeedButton b;
  b.show();
  int lChanges = 0;
  b.OnChange = [&] { ++lChanges; };
  // The second round clears a button that is already clear. The popup's choice still counts as a
  // change, unlike setting the same HTML text twice.
  for (int i = 0; i < 2; ++i) {
    b.SetDroppedDown(true);
    ASSERT_TRUE(b.Popup()->isVisible());
    EXPECT_TRUE(b.Popup()->HandleKey(Qt::Key_C, QStringLiteral("c"))); // the "&Clear" accelerator
    EXPECT_FALSE(b.DroppedDown());
    EXPECT_FALSE(b.Popup()->isVisible());
  }
  EXPECT_EQ(b.Color(), clNone);
  EXPECT_TRUE(b.HTMLColor().isEmpty());
  EXPECT_EQ(lChanges, 2);
}

// One key press: From and Expected are cell indices or button codes, and the two flags say which
// optional parts of the popup take part.
struct TKeyCase {
  int From, Key;
  bool ShowClear, ShowExtras;
  int Expected;
};

TEST(TTWColorSpeedButton, KeyboardCycleThroughCellsAndButtons)
{
  const int Clear = ClearColorButton, Other = OtherColorButton;
  // Down adds 18, so 200 goes to 218 in the extra row. From 213 it would reach 231, past the last
  // cell 227, and so goes on to the buttons. A hidden Clear button or extra row is stepped over,
  // and both ends wrap: Left from 0 gives Other, Right from Other gives 0.
  const TKeyCase kCases[] = {
      {0, Qt::Key_Right, true, true, 1},         {17, Qt::Key_Right, true, true, 18},
      {215, Qt::Key_Tab, true, true, 216},       {227, Qt::Key_Right, true, true, Clear},
      {227, Qt::Key_Right, false, true, Other},  {215, Qt::Key_Right, true, false, Clear},
      {Clear, Qt::Key_Right, true, true, Other}, {Other, Qt::Key_Right, true, true, 0},
      {18, Qt::Key_Left, true, true, 17},        {0, Qt::Key_Left, true, true, Other},
      {Other, Qt::Key_Left, true, true, Clear},  {Other, Qt::Key_Left, false, true, 227},
      {Clear, Qt::Key_Left, true, true, 227},    {Clear, Qt::Key_Left, true, false, 215},
      {3, Qt::Key_Down, true, true, 21},         {200, Qt::Key_Down, true, true, 218},
      {213, Qt::Key_Down, true, true, Clear},    {200, Qt::Key_Down, true, false, Clear},
      {220, Qt::Key_Down, true, true, Clear},    {Clear, Qt::Key_Down, true, true, Other},
      {Other, Qt::Key_Down, true, true, 0},      {21, Qt::Key_Up, true, true, 3},
      {3, Qt::Key_Up, true, true, Other},        {218, Qt::Key_Up, true, true, 200},
      {Other, Qt::Key_Up, true, true, Clear},    {Other, Qt::Key_Up, false, true, 227},
      {Clear, Qt::Key_Up, true, true, 227},
  };
  TTWColorSpeedButton b;
  for (const TKeyCase &c : kCases) {
    // One button serves all cases, so both flags are set anew each time; otherwise they would
    // carry over from the case before.
    b.SetShowClearColorButton(c.ShowClear);
    b.Popup()->ShowSysColors = c.ShowExtras;
    EXPECT_EQ(b.Popup()->NextIndex(c.From, c.Key), c.Expected)
        << "from " << c.From << " key " << c.Key << " clear " << c.ShowClear << " extras " << c.ShowExtras;
  }
}

TEST(TTWColorSpeedButton, PopupHitTestFindsCellsHeaderAndButtons)
{
  TTWColorSpeedButton b;
  TColorPopup &p = *b.Popup();
  // The popup is not opened here, so the layout is requested directly before any rectangle is
  // read.
  p.LayoutPopup();
  for (int i : {0, 1, 17, 18, 100, 215, 216, 227})
    EXPECT_EQ(p.HitTest(p.CellRect(i).center()), i) << i;
  EXPECT_EQ(p.CellRect(1).left() - p.CellRect(0).left(), 17);
  // Cell 198 is 11 * 18, the start of the last web row. The extra row lies one cell pitch of 17
  // below it plus a gap of 6.
  EXPECT_EQ(p.CellRect(216).top() - p.CellRect(198).top(), 17 + 3 * 2) << "the extra row sits apart";
  EXPECT_EQ(p.HitTest(p.HeaderRect().center()), HeaderArea);
  EXPECT_EQ(p.HitTest(p.OtherButtonRect().center()), OtherColorButton);
  EXPECT_EQ(p.HitTest(p.ClearButtonRect().center()), ClearColorButton);
  EXPECT_EQ(p.HitTest(QPoint(p.HorizontalMargin() - 1, p.CellRect(0).center().y())), NoCell);
  // The extra row ends after 12 cells while the rows above run on to 18, so this point lies under
  // web cells but must not count as one.
  EXPECT_EQ(p.HitTest(QPoint(p.CellRect(227).right() + 20, p.CellRect(227).center().y())), NoCell)
      << "right of the extra row";
  EXPECT_LT(p.OtherButtonRect().right(), p.width());
  EXPECT_GT(p.OtherButtonRect().left(), p.ClearButtonRect().right());
}

TEST(TTWColorSpeedButton, PopupPlacement)
{
  // The popup normally goes one pixel left of the button and right below it: 100 - 1 and 100 + 20.
  // At the bottom 720 + 300 passes 800, so it moves above, to 700 - 300. At the right its edge is
  // held at 1000, so x is 1000 - 330 = 670, and at the left x is kept from becoming -1.
  const QRect kScreen(0, 0, 1000, 800);
  const QSize kPopup(330, 300);
  EXPECT_EQ(TColorPopup::PlacePopup(QRect(100, 100, 50, 20), kPopup, kScreen), QPoint(99, 120));
  EXPECT_EQ(TColorPopup::PlacePopup(QRect(100, 700, 50, 20), kPopup, kScreen), QPoint(99, 400)) << "above";
  EXPECT_EQ(TColorPopup::PlacePopup(QRect(900, 100, 50, 20), kPopup, kScreen), QPoint(670, 120));
  EXPECT_EQ(TColorPopup::PlacePopup(QRect(0, 100, 50, 20), kPopup, kScreen), QPoint(0, 120));
}

TEST(TTWColorSpeedButton, OpeningOnAColourInNoTableKeepsThePreviousSelection)
{
  TTWColorSpeedButton b;
  b.show();
  b.SetColor(PopupCellColor(40));
  b.SetDroppedDown(true);
  EXPECT_EQ(b.Popup()->SelectedIndex(), 40);
  b.Popup()->EndSelection(true);
  // None of 0x12, 0x34 and 0x56 is a multiple of 0x33, so this is no web colour. The lookup on
  // opening finds nothing and leaves the selection at 40, although the button holds another
  // colour.
  b.SetColor(Rgb(0x123456));
  b.SetDroppedDown(true);
  EXPECT_EQ(b.Popup()->SelectedIndex(), 40);
  // The keyboard starts from the selection: Right goes to the next cell.
  b.Popup()->HandleKey(Qt::Key_Right, QString());
  EXPECT_EQ(b.Popup()->HoverIndex(), 41);
  EXPECT_EQ(b.Popup()->HeaderText(), WinColorToHTMLColor(PopupCellColor(41)));
  // Return accepts the hovered cell 41, not the selected cell 40.
  b.Popup()->HandleKey(Qt::Key_Return, QString());
  EXPECT_FALSE(b.DroppedDown());
  EXPECT_EQ(b.Color(), PopupCellColor(41));
}

TEST(TTWColorSpeedButton, KeysOnTheButtonOpenThePopupAndEscapeCancels)
{
  TTWColorSpeedButton b;
  b.show();
  b.SetColor(PopupCellColor(5));
  int lDropChanges = 0, lDefaults = 0;
  b.OnDropChanged = [&] { ++lDropChanges; };
  b.OnDefaultSelect = [&] { ++lDefaults; };
  QKeyEvent lEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&b, &lEnter);
  EXPECT_TRUE(b.DroppedDown());
  QKeyEvent lDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(b.Popup(), &lDown);
  // The hover starts at the selected cell 5, and Down adds a row of 18.
  EXPECT_EQ(b.Popup()->HoverIndex(), 23);
  QKeyEvent lEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(b.Popup(), &lEscape);
  EXPECT_FALSE(b.DroppedDown());
  EXPECT_EQ(b.Color(), PopupCellColor(5)) << "cancelled";
  // One report for opening and one for closing; a cancelled choice counts like any other closing.
  EXPECT_EQ(lDropChanges, 2);

  bool lAllow = false;
  // The handler reads lAllow by reference, so changing the variable is enough to let the second
  // opening through.
  b.OnDropChanging = [&](bool &aAllowed) { aAllowed = lAllow; };
  b.SetDroppedDown(true);
  EXPECT_FALSE(b.DroppedDown()) << "refused";
  lAllow = true;
  b.SetDroppedDown(true);
  b.Popup()->HandleKey(Qt::Key_Return, QString()); // nothing hovered: the default event
  EXPECT_EQ(lDefaults, 1);
}

TEST(TTWColorSpeedButton, TheSwatchShowsTheColourOrTheNoneColour)
{
  TTWColorSpeedButton b;
  // A fixed size keeps the sampled points inside the swatch and on its frame; grab() paints the
  // widget without showing it.
  b.resize(60, 24);
  b.SetColor(Rgb(0x00CC33));
  const QPoint lInside(10, 12);
  EXPECT_EQ(b.grab().toImage().pixelColor(lInside), QColor(0x00, 0xCC, 0x33));
  b.SetNoneColor(Rgb(0xABCDEF));
  b.SetColor(clNone);
  EXPECT_EQ(b.grab().toImage().pixelColor(lInside), QColor(0xAB, 0xCD, 0xEF));
  const QImage lImage = b.grab().toImage();
  EXPECT_EQ(lImage.pixelColor(5, 5), QColor(Qt::black)) << "the flat frame";
}

} // namespace
