// The HTML design window: the example boxes drawn from the settings, the
// colour pairs, the banners and the shared design of the image pages.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FrmHTMLPageOptions.h"
#include "designer/FrmHTMLPageOptionsPart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class FrmHTMLPageOptionsTest : public DesignerFixture {
protected:
  // The two ways in differ in the page shown first: the action opens the window on the index page,
  // while the direct call with false opens it on the image pages.
  TFormHTMLPageOptions *Open(bool aIndexPage = true)
  {
    if (aIndexPage)
      fForm->ActionHTMLDesignOptions->trigger();
    else
      ShowFormHTMLPageOptions(fForm, false);
    return FormHTMLPageOptions;
  }
  static QImage Example(const THTMLPageOptionsPart *aPart) { return aPart->Example->grab().toImage(); }
  // How many pixels of a row band have this colour.
  static int CountInBand(const QImage &aImage, int aTop, int aBottom, QRgb aColor)
  {
    int n = 0;
    // The band is cut to the image, so bounds that reach outside are harmless. The mask drops the
    // alpha byte, so that only red, green and blue are compared.
    for (int y = std::max(aTop, 0); y < std::min(aBottom, aImage.height()); ++y)
      for (int x = 0; x < aImage.width(); ++x)
        n += (aImage.pixel(x, y) & 0xFFFFFF) == (aColor & 0xFFFFFF);
    return n;
  }
  // The text rows of the example: the band around each fifth of the box.
  static std::pair<int, int> Band(const QImage &aImage, int aIndex)
  {
    // With a height of 120 a fifth is 24. Row 0 is centred on 24 and covers 12 to 35, row 1 is
    // centred on 48 and covers 36 to 59. The bands touch but don't overlap, so no pixel is counted
    // for two rows.
    const int lCentre = (aIndex + 1) * aImage.height() / 5;
    return {lCentre - aImage.height() / 10, lCentre + aImage.height() / 10};
  }
};

} // namespace

TEST_F(FrmHTMLPageOptionsTest, EmptyColoursShowWhiteWithTheBrowsersTextColoursInTheirRows)
{
  TFormHTMLPageOptions *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageControl->currentIndex(), 0);
  const QImage lImage = Example(w->IndexPage);
  ASSERT_EQ(lImage.size(), QSize(128, 120));
  EXPECT_EQ(lImage.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(lImage.pixel(127, 119) & 0xFFFFFF, 0xFFFFFFu);
  // Listed in the order of the rows from top to bottom, since the index picks both the colour and
  // the band.
  const QRgb lColours[] = {qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(128, 0, 128), qRgb(255, 0, 0)};
  for (int i = 0; i < 4; ++i) {
    const auto [lTop, lBottom] = Band(lImage, i);
    // Font smoothing blends the edges of letters with the background, so only a few pixels need to
    // have the exact colour. The other three colours must not occur in the band at all.
    EXPECT_GT(CountInBand(lImage, lTop, lBottom, lColours[i]), 5) << "text " << i;
    for (int j = 0; j < 4; ++j) {
      if (j != i) {
        EXPECT_EQ(CountInBand(lImage, lTop, lBottom, lColours[j]), 0) << "text " << i << " colour " << j;
      }
    }
  }
}

TEST_F(FrmHTMLPageOptionsTest, SmallBackgroundTilesFromTheTopLeftOverTheColour)
{
  QImage lTile(10, 10, QImage::Format_RGB32);
  lTile.fill(qRgb(0, 200, 0));
  // The single red pixel marks the corner where each copy of the green tile begins.
  lTile.setPixel(0, 0, qRgb(200, 0, 0));
  const QString lFile = fTemp.File(QStringLiteral("tile.png"));
  ASSERT_TRUE(lTile.save(lFile));
  Settings.ImageBGColor = QStringLiteral("NAVY");
  TFormHTMLPageOptions *w = Open(false);
  EXPECT_EQ(w->PageControl->currentIndex(), 1);
  EXPECT_EQ(Example(w->ImagePages).pixel(5, 5) & 0xFFFFFF, 0x000080u); // navy, no picture yet
  w->ImagePages->Background.Edit->setText(lFile);
  EXPECT_EQ(Settings.ImageBackground, lFile);
  const QImage lImage = Example(w->ImagePages);
  // All coordinates are multiples of 10, so each point is the first pixel of a copy. At x = 125
  // the offset within the tile is 5, which is green; that check also shows the last, cut-off
  // column being drawn.
  for (const QPoint p : {QPoint(0, 0), QPoint(10, 0), QPoint(0, 10), QPoint(120, 110)})
    EXPECT_EQ(lImage.pixel(p) & 0xFFFFFF, 0xC80000u) << p.x() << "," << p.y();
  EXPECT_EQ(lImage.pixel(125, 0) & 0xFFFFFF, 0x00C800u);
  EXPECT_EQ(lImage.pixel(1, 1) & 0xFFFFFF, 0x00C800u);
  // A name that is no file empties the picture again; nothing is reported.
  w->ImagePages->Background.Edit->setText(lFile + QStringLiteral(".gone"));
  EXPECT_EQ(Example(w->ImagePages).pixel(0, 0) & 0xFFFFFF, 0x000080u);
  EXPECT_TRUE(fDialogs.Asked.empty());
}

TEST_F(FrmHTMLPageOptionsTest, TypedAndPickedColoursReachTheSettingAndTheExample)
{
  TFormHTMLPageOptions *w = Open();
  TColorEditPair *lBackground = w->IndexPage->Colors[0];
  // Each key changes the text and is checked at once. Four answers are queued but three are used,
  // because the fourth letter completes a valid name. The lower case letters end up as "NAVY", in
  // the edit's upper case.
  for (const QChar c : QStringLiteral("navy")) {
    fDialogs.Push(mrOk);
    QKeyEvent lKey(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(lBackground->Edit, &lKey);
  }
  EXPECT_EQ(fDialogs.Asked.size(), 3u); // "N", "NA", "NAV"
  EXPECT_EQ(Settings.IndexBGColor, QStringLiteral("NAVY"));
  EXPECT_EQ(Example(w->IndexPage).pixel(0, 0) & 0xFFFFFF, 0x000080u);

  TColorEditPair *lLink = w->IndexPage->Colors[2];
  lLink->Button->SetColor(0x00CC11); // blue 0x00, green 0xCC, red 0x11
  EXPECT_EQ(lLink->Edit->text(), QStringLiteral("#11CC00"));
  EXPECT_EQ(Settings.IndexlinkColor, QStringLiteral("#11CC00"));
  // Clearing through the button leads to an empty setting, not to some text for "no colour". The
  // image pages have their own link colour, which must stay untouched.
  lLink->Button->SetColor(clNone); // "Clear"
  EXPECT_EQ(Settings.IndexlinkColor, QString());
  EXPECT_EQ(Settings.ImagelinkColor, QString());
}

TEST_F(FrmHTMLPageOptionsTest, BannersAndSharedDesignHideWithoutLosingValues)
{
  Settings.IndexTopBanner = false;
  Settings.IndexBottomBanner = false;
  // The option is on while both banners are off. Its box must be disabled and yet remain ticked,
  // so that the choice is still there when a banner is turned on.
  Settings.ShowBannersOnIndexPageOnly = true;
  Settings.AllPagesSameLayout = false;
  Settings.ImagePage_CustomHTML_Head = QStringLiteral("<meta name=\"x\">");
  TFormHTMLPageOptions *w = Open();
  THTMLPageOptionsPart *p = w->IndexPage;
  EXPECT_FALSE(p->CBBannersOnIndexPageOnly->isEnabled());
  EXPECT_TRUE(p->CBBannersOnIndexPageOnly->isChecked());
  EXPECT_FALSE(p->Banners[0].Image.Edit->isEnabled());
  // One banner is enough to make the shared option usable. The fields of each banner follow their
  // own box, so those of the other one stay disabled.
  p->Banners[1].Enabled->setChecked(true);
  EXPECT_TRUE(Settings.IndexBottomBanner);
  EXPECT_TRUE(p->CBBannersOnIndexPageOnly->isEnabled());
  EXPECT_TRUE(p->Banners[1].Target->isEnabled());
  EXPECT_FALSE(p->Banners[0].Link->isEnabled());
  p->Banners[1].Target->setEditText(QStringLiteral("_top"));
  EXPECT_EQ(Settings.IndexBannerBottomTarget, QStringLiteral("_top"));
  // The option exists on the index page alone, so code that handles both parts must allow for a
  // null pointer here.
  EXPECT_EQ(w->ImagePages->CBBannersOnIndexPageOnly, nullptr);

  EXPECT_FALSE(w->ImagePages->Tabs->isHidden());
  // Sharing the design hides the tabs of the image pages and nothing more; their own settings are
  // kept for when the box is unticked.
  w->CBSameLayout->setChecked(true);
  EXPECT_TRUE(Settings.AllPagesSameLayout);
  EXPECT_TRUE(w->ImagePages->Tabs->isHidden());
  EXPECT_EQ(Settings.ImagePage_CustomHTML_Head, QStringLiteral("<meta name=\"x\">"));
  // Even while its tab is hidden, the memo remains connected to its setting.
  w->ImagePages->Memos[2]->setPlainText(QStringLiteral("<style></style>"));
  EXPECT_EQ(Settings.ImagePage_CustomHTML_Head, QStringLiteral("<style></style>"));
}
