// The font and style window: each row edits its own style, colours are kept
// only when they are colours, and the unit list follows the size.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FontRules.h"
#include "designer/FrmFont.h"
#include "designer/OptionControls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using FrmFontTest = DesignerFixture;

TEST_F(FrmFontTest, UnitListFollowsTheSizeAndUnknownUnitsShowNone)
{
  Settings.GalleryTitle_style.font_size = QStringLiteral("18");
  Settings.GalleryTitle_style.font_sizetype = QStringLiteral("pixels");
  fForm->ActionEditFontAndStyleOptions->trigger();
  TFormFont *w = FormFont;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PanelItem->text(), QStringLiteral("Gallery title"));
  EXPECT_EQ(w->CBSizeUnit->currentText(), QStringLiteral("pixels"));
  // The unit list is enabled for whole numbers, and disabled for a word, a fraction or an empty
  // size. Ending on "36" shows that it comes back. The stored unit stays "pixels" throughout, even
  // while the list is disabled.
  struct {
    const char *Size;
    bool Enabled;
  } const lCases[] = {{"12", true}, {"large", false}, {"1.5", false}, {"", false}, {"36", true}};
  for (const auto &c : lCases) {
    w->CBSize->setEditText(QLatin1String(c.Size));
    EXPECT_EQ(w->CBSizeUnit->isEnabled(), c.Enabled) << c.Size;
    EXPECT_EQ(Settings.GalleryTitle_style.font_size, QLatin1String(c.Size));
    EXPECT_EQ(Settings.GalleryTitle_style.font_sizetype, QStringLiteral("pixels")) << c.Size;
  }

  // A unit none of the rows names shows no row and is kept through other edits.
  Settings.ThumbnailTitle_style.font_sizetype = QStringLiteral("furlongs");
  // Row 2 is the thumbnail title. Its unit is changed before the row is selected, because the
  // controls are filled on selection.
  w->ListItems->setCurrentRow(2);
  EXPECT_EQ(w->CBSizeUnit->currentIndex(), -1);
  // The unit list shows no row at this point. Storing the weight must not write that empty choice
  // over "furlongs"; the unit changes only when one is picked, as below.
  w->CBWeight->setEditText(QStringLiteral("bold"));
  EXPECT_EQ(Settings.ThumbnailTitle_style.font_weight, QStringLiteral("bold"));
  EXPECT_EQ(Settings.ThumbnailTitle_style.font_sizetype, QStringLiteral("furlongs"));
  w->CBSizeUnit->setCurrentText(QStringLiteral("ems"));
  EXPECT_EQ(Settings.ThumbnailTitle_style.font_sizetype, QStringLiteral("ems"));
}

TEST_F(FrmFontTest, SwitchingRowsNeverCarriesValuesIntoTheNextStyle)
{
  // Every style is emptied first, so that a value from the navigation text turning up in another
  // row is certain to have been carried over.
  for (const TFontItem &i : FontItems())
    ClearStyle(Settings.*i.Style);
  Settings.NavigationText_style.font_family = QStringLiteral("Georgia");
  Settings.NavigationText_style.color = QStringLiteral("#112233");
  Settings.NavigationText_style.custom = QStringLiteral("letter-spacing: 1px;");
  // A full copy taken before the window opens. Walking through the rows and filling the controls
  // must leave every style equal to it.
  const TKelnoSettings lBefore = Settings;
  fForm->ActionEditFontAndStyleOptions->trigger();
  TFormFont *w = FormFont;
  for (int lRow = 0; lRow < w->ListItems->count(); ++lRow)
    w->ListItems->setCurrentRow(lRow);
  w->ListItems->setCurrentRow(5);
  EXPECT_EQ(w->PanelItem->text(), QStringLiteral("Navigation text"));
  EXPECT_EQ(w->CBFont->currentText(), QStringLiteral("Georgia"));
  EXPECT_EQ(w->Color->Edit->text(), QStringLiteral("#112233"));
  // Going from a filled row to an empty one is the critical case: the controls must be cleared,
  // without the old texts being stored in the new row or the clearing being stored in the old one.
  w->ListItems->setCurrentRow(6);
  EXPECT_EQ(w->CBFont->currentText(), QString());
  EXPECT_EQ(w->MemoCustom->toPlainText(), QString());
  for (const TFontItem &i : FontItems())
    EXPECT_EQ(Settings.*i.Style, lBefore.*i.Style) << i.Caption;

  // Row 6 is the image title, so the text must reach that style and leave the navigation text,
  // edited in row 5, as it was.
  w->MemoCustom->setPlainText(QStringLiteral("a: b;"));
  EXPECT_EQ(Settings.ImageTitle_style.custom, QStringLiteral("a: b;"));
  EXPECT_EQ(Settings.NavigationText_style.custom, QStringLiteral("letter-spacing: 1px;"));
}

TEST_F(FrmFontTest, ColoursAreStoredOnlyWhenTheyAreColours)
{
  Settings.GalleryTitle_style.color = QStringLiteral("#FF0000");
  fForm->ActionEditFontAndStyleOptions->trigger();
  TFormFont *w = FormFont;
  ASSERT_TRUE(fDialogs.Asked.empty());
  // An empty text is valid and means no colour, so it is stored without a message.
  w->Color->Edit->clear();
  EXPECT_TRUE(fDialogs.Asked.empty());
  EXPECT_EQ(Settings.GalleryTitle_style.color, QString());

  fDialogs.Push(mrOk);
  // The rejected text stays in the edit so that the user can correct it, while the setting keeps
  // its last valid value, here the empty one.
  w->Color->Edit->setText(QStringLiteral("NOCOLOUR"));
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(Settings.GalleryTitle_style.color, QString());
  EXPECT_EQ(w->Color->Edit->text(), QStringLiteral("NOCOLOUR"));

  // The colour edit still holds "NOCOLOUR". Storing the background must neither check that text
  // again nor write it to the style.
  w->BackgroundColor->Edit->setText(QStringLiteral("TEAL"));
  EXPECT_EQ(Settings.GalleryTitle_style.background_color, QStringLiteral("TEAL"));
  EXPECT_EQ(Settings.GalleryTitle_style.color, QString());
  // Setting the button's colour fills the edit, and the setting follows from there. The number has
  // blue in its high byte while the text starts with red, so the pairs appear in reverse order.
  w->Color->Button->SetColor(0x336699); // a pick: blue 0x33, green 0x66, red 0x99
  EXPECT_EQ(w->Color->Edit->text(), QStringLiteral("#996633"));
  EXPECT_EQ(Settings.GalleryTitle_style.color, QStringLiteral("#996633"));
}
