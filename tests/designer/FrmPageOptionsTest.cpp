// The advanced index page and image pages windows and the two small windows
// they open (print service, page protection), reached from the designer as
// a user reaches them: what each control stores, what it enables or shows,
// and the windows that refill each other.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FrmImagePagesAdv.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmOnlinePrintService.h"
#include "designer/FrmPageProtectionOptions.h"
#include "designer/FrmRSSFeedOptions.h"
#include "designer/OptionControls.h"
#include "designer/PageOptionsRules.h"
#include "generator/PreRunChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Drives the option windows through the designer's own buttons and menu actions, then compares the
// controls with the global Settings. Tests typically seed Settings before a window opens, because
// opening fills the controls from it; after that a change made in a control is expected in
// Settings at once. Windows are reached through global pointers such as FormIndexPageAdv, which
// become null once a closed window is really deleted. Answers to questions are queued in fDialogs
// before the step that asks, and fDialogs.Asked then shows what was asked and how often.
class FrmPageOptionsTest : public DesignerFixture {
protected:
  // The pointers must be either null or live here. Deleting a null pointer does nothing, so a test
  // that opened none of these windows needs no special care.
  void TearDown() override
  {
    // The application-owned windows outlive the designer.
    delete FormOnlinePrintService;
    delete FormPageProtectionOptions;
    delete FormRSSFeedOptions;
    DesignerFixture::TearDown();
  }
  // The designer's button of that caption on the tab of that caption.
  QPushButton *DesignerButton(const QString &aTab, const QString &aCaption)
  {
    // Captions are compared exactly, so a mnemonic mark is part of the name: "&Advanced..." is
    // found, "Advanced..." is not. findChildren searches the whole tree below the tab, so buttons
    // nested in group boxes count too.
    QTabWidget *lTabs = fForm->PageControl;
    for (int i = 0; i < lTabs->count(); ++i)
      if (lTabs->tabText(i) == aTab)
        for (QPushButton *b : lTabs->widget(i)->findChildren<QPushButton *>())
          if (b->text() == aCaption)
            return b;
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here with both names and null is returned.
    ADD_FAILURE() << "no button " << aCaption.toStdString() << " on " << aTab.toStdString();
    return nullptr;
  }
  // Looks only at the direct entries of the "&Edit" menu and returns null without recording a
  // failure. The callers compare the result with the designer's own action, which reports a
  // missing item and also proves that menu and action are the same object.
  QAction *EditMenuItem(const QString &aCaption)
  {
    for (QAction *m : fForm->menuBar()->actions())
      if (m->menu() && m->text() == QStringLiteral("&Edit"))
        for (QAction *a : m->menu()->actions())
          if (a->text() == aCaption)
            return a;
    return nullptr;
  }
  static QString TabShown(const QTabWidget *aTabs) { return aTabs->tabText(aTabs->currentIndex()); }
};

} // namespace

// Some line styles need a minimum width to be visible as such, and some border styles need a cell
// spacing. The window raises a value that is too small and leaves a larger one alone.
TEST_F(FrmPageOptionsTest, BorderWidthLineStyleAndSpacingFollowEachOther)
{
  Settings.TableBorderWidth = 1;
  Settings.TableBorderStyle = tbsAll;
  Settings.TableCellSpacing = 0;
  DesignerButton(QStringLiteral("Index Page"), QStringLiteral("Border..."))->click();
  TFormIndexPageAdv *w = FormIndexPageAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TabShown(w->PageControl), QStringLiteral("Borders"));
  EXPECT_EQ(w->CurrentHelpContext(), 14750);

  // Expected is the larger of Width and what the style needs: "Double" lifts 1 to 3 but keeps 4,
  // "Ridge" and "Groove" lift 1 to 2, and "Solid" keeps 1.
  const struct {
    const char *LineStyle;
    int Width, Expected;
  } kCases[] = {{"Double", 1, 3}, {"Ridge", 1, 2}, {"Groove", 1, 2}, {"Double", 4, 4}, {"Solid", 1, 1}};
  for (const auto &c : kCases) {
    // Going back to index 0 before the width is set keeps the previous case out of this one. With
    // "Double" still selected, the next case's width of 1 would meet the rule of the wrong style.
    w->CBLineStyle->setCurrentIndex(0); // "Dashed" needs no width
    w->SEBorderWidth->setValue(c.Width);
    w->CBLineStyle->setCurrentText(QLatin1String(c.LineStyle));
    EXPECT_EQ(w->SEBorderWidth->value(), c.Expected) << c.LineStyle << " " << c.Width;
    EXPECT_EQ(Settings.TableBorderWidth, c.Expected) << c.LineStyle << " " << c.Width;
  }
  // The last case of the table leaves "Solid" selected, so this also shows that the line style
  // itself is stored.
  EXPECT_EQ(Settings.TableBorderLineStyle, cbsSolid);

  // LabelCellSpacing is in the list but the SECellSpacing box is not: the label follows the width
  // alone, while the box also depends on the border style and is checked separately.
  const std::initializer_list<QWidget *> lBorderControls = {
      w->CBBorderStyle,     w->LabelBorderStyle,    w->CBLineStyle,      w->LabelLineStyle,
      w->BorderColor->Edit, w->BorderColor->Button, w->LabelBorderColor, w->LabelCellSpacing};
  // A width of 0 means there is no border, so style, line and colour have nothing to act on and
  // are greyed out.
  w->SEBorderWidth->setValue(0);
  for (QWidget *c : lBorderControls)
    EXPECT_FALSE(c->isEnabled()) << c->metaObject()->className();
  EXPECT_FALSE(w->SECellSpacing->isEnabled());
  w->SEBorderWidth->setValue(2);
  for (QWidget *c : lBorderControls)
    EXPECT_TRUE(c->isEnabled()) << c->metaObject()->className();
  EXPECT_FALSE(w->SECellSpacing->isEnabled()); // "All" has no spacing of its own

  // The spacing is still the 0 seeded at the start. Borders around single cells need a gap between
  // them, so choosing this style lifts it to 1 in both the box and Settings, and the box becomes
  // editable.
  w->CBBorderStyle->setCurrentText(QStringLiteral("Around cells"));
  EXPECT_EQ(Settings.TableBorderStyle, tbsAroundCells);
  EXPECT_EQ(w->SECellSpacing->value(), 1);
  EXPECT_EQ(Settings.TableCellSpacing, 1);
  EXPECT_TRUE(w->SECellSpacing->isEnabled());
  // A spacing above the minimum has to survive the next change of style: 6 stays 6 and is not put
  // back to 1.
  w->SECellSpacing->setValue(6);
  w->CBBorderStyle->setCurrentText(QStringLiteral("Around cells & table"));
  EXPECT_EQ(Settings.TableCellSpacing, 6);
}

// Choosing a title location also sets margin, text alignment and cell alignment to values that
// suit it, overwriting what the user had. Choosing "[None]" must not, since there is no title to
// arrange.
TEST_F(FrmPageOptionsTest, TitleLocationSetsTheLayoutThatSuitsIt)
{
  Settings.ThumbnailTitleLocation = tlBottom;
  // The four seeds differ from the values "Top" sets (8 against 3, right against center, bottom
  // against middle, left against center), so a value that was not rewritten would show up.
  Settings.IndexPageTitleMargin = 8;
  Settings.ThumbnailTitleTextAlign = haRight;
  Settings.IndexTableRowVAlign = hvBottom;
  Settings.IndexPageCellAlign = haLeft;
  DesignerButton(QStringLiteral("Titles"), QStringLiteral("Location..."))->click();
  TFormIndexPageAdv *w = FormIndexPageAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TabShown(w->PageControl), QStringLiteral("Thumbnail"));
  EXPECT_EQ(w->CBTitleLocation->currentText(), QStringLiteral("Bottom"));

  // All four layout values are still the seeded ones after this, although the location itself is
  // stored.
  w->CBTitleLocation->setCurrentText(QStringLiteral("[None]"));
  EXPECT_EQ(Settings.ThumbnailTitleLocation, tlNone);
  EXPECT_EQ(w->SETitleMargin->value(), 8);
  EXPECT_EQ(w->CBTitleTextAlign->currentText(), QStringLiteral("Right"));
  EXPECT_EQ(w->CBCellVAlign->currentText(), QStringLiteral("Bottom"));
  EXPECT_EQ(w->CBThumbnailAlign->currentText(), QStringLiteral("Left"));

  // Now the layout is rewritten. The margin is checked in Settings as well as in the box, which
  // shows that values set by the window itself are stored like typed ones.
  w->CBTitleLocation->setCurrentText(QStringLiteral("Top"));
  EXPECT_EQ(Settings.ThumbnailTitleLocation, tlTop);
  EXPECT_EQ(w->SETitleMargin->value(), 3);
  EXPECT_EQ(w->CBTitleTextAlign->currentText(), QStringLiteral("Center"));
  EXPECT_EQ(w->CBCellVAlign->currentText(), QStringLiteral("Middle"));
  EXPECT_EQ(w->CBThumbnailAlign->currentText(), QStringLiteral("Center"));
  EXPECT_EQ(Settings.IndexPageTitleMargin, 3);

  // Beside the thumbnail the title starts at the top of the cell, so the vertical alignment moves
  // from "Middle" to "Top".
  w->CBTitleLocation->setCurrentText(QStringLiteral("Right (wrap)"));
  EXPECT_EQ(Settings.ThumbnailTitleLocation, tlRightWrapped);
  EXPECT_EQ(w->CBCellVAlign->currentText(), QStringLiteral("Top"));
}

// Covers stored values that the window cannot show as they are, then the way typed texts are
// stored: sizes are trimmed, while the text for empty categories keeps its blanks.
TEST_F(FrmPageOptionsTest, LinksOfPopupAndOldGalleriesAndTheTextsStored)
{
  // Opening the window for a popup gallery empties the link target, in Settings as well as in the
  // box; "_blank" is there to be removed.
  Settings.GalleryStyle = gsPopup;
  Settings.ThumbLinkTarget = QStringLiteral("_blank");
  // This link type has no entry in the list, so the box shows no selection (index -1). Filling the
  // window must leave the stored type alone, which is checked further down.
  Settings.S_TN.LinkType = tltOLDImagesPopup;
  // Units are stored as CSS names and shown as words: "em" appears as "ems". "EM" matches no known
  // unit, so its box stays without a selection.
  Settings.IndexPageCellWidthUnit = QStringLiteral("em");
  Settings.IndexPageCellHeightUnit = QStringLiteral("EM"); // letter case counts
  QAction *lItem = EditMenuItem(QStringLiteral("Advanced Index Page Options..."));
  ASSERT_EQ(lItem, fForm->ActionIndexPageOptions);
  EXPECT_TRUE(lItem->isEnabled());
  lItem->trigger();
  TFormIndexPageAdv *w = FormIndexPageAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TabShown(w->PageControl), QStringLiteral("General"));
  EXPECT_TRUE(Settings.ThumbLinkTarget.isEmpty());
  EXPECT_TRUE(w->CBLinkTarget->currentText().isEmpty());
  EXPECT_EQ(w->CBLinkTo->currentIndex(), -1);
  EXPECT_EQ(Settings.S_TN.LinkType, tltOLDImagesPopup);
  // No custom link is in use yet, so its box is hidden. isHidden() is asked because isVisible()
  // would also be false for a control on a tab that is not the current one.
  EXPECT_TRUE(w->CBCustomLink->isHidden());
  EXPECT_FALSE(w->CBLinkTarget->isHidden());
  EXPECT_EQ(w->CBCellWidthUnit->currentText(), QStringLiteral("ems"));
  EXPECT_EQ(w->CBCellHeightUnit->currentIndex(), -1);
  EXPECT_EQ(w->CBTableWidthUnit->currentText(), QStringLiteral("pixels"));

  w->CBLinkTo->setCurrentText(QStringLiteral("Custom link"));
  EXPECT_EQ(Settings.S_TN.LinkType, tltCustomLink);
  EXPECT_FALSE(w->CBCustomLink->isHidden());
  // setEditText stands for typing and works only on an editable combo box. The tag has to be
  // stored as it is, with its angle brackets.
  w->CBCustomLink->setEditText(QStringLiteral("<FileTitle2>"));
  EXPECT_EQ(Settings.ThumbnailCustomLink, QStringLiteral("<FileTitle2>"));
  // Without a link there is neither an address nor a target to choose, so both boxes disappear.
  w->CBLinkTo->setCurrentText(QStringLiteral("[None]"));
  EXPECT_EQ(Settings.S_TN.LinkType, tltNone);
  EXPECT_TRUE(w->CBCustomLink->isHidden());
  EXPECT_TRUE(w->CBLinkTarget->isHidden());
  w->CBLinkTo->setCurrentText(QStringLiteral("Image pages (with original images)"));
  EXPECT_EQ(Settings.S_TN.LinkType, tltImagePagesOriginal);

  // Blanks and tabs around a size are dropped on the way to Settings: " 80 " is stored as "80",
  // and the height below, with a leading tab, as "120".
  w->EditTableWidth->setText(QStringLiteral(" 80 "));
  EXPECT_EQ(Settings.IndexPageTableWidth, QStringLiteral("80"));
  w->CBTableWidthUnit->setCurrentText(QStringLiteral("%"));
  EXPECT_EQ(Settings.IndexPageTableWidthUnit, QStringLiteral("%"));
  w->EditCellHeight->setText(QStringLiteral("\t120 "));
  EXPECT_EQ(Settings.IndexPageCellHeight, QStringLiteral("120"));
  // The reverse of the translation done on filling: the word "picas" is stored as "pc". It also
  // replaces the "EM" that could not be shown.
  w->CBCellHeightUnit->setCurrentText(QStringLiteral("picas"));
  EXPECT_EQ(Settings.IndexPageCellHeightUnit, QStringLiteral("pc"));
  // This text is shown to visitors, so it is stored exactly as typed, outer blanks included.
  w->EditNoImagesText->setText(QStringLiteral(" Empty "));
  EXPECT_EQ(Settings.SubcategoriesLabelNoImages, QStringLiteral(" Empty "));

  // The first check holds for either default of the automatic width. Setting the box to false and
  // then to true afterwards runs through both states.
  EXPECT_TRUE(w->EditCellWidth->isEnabled() == !Settings.IndexPageCellAutoWidth);
  w->CBCellAutoWidth->setChecked(false);
  EXPECT_TRUE(w->EditCellWidth->isEnabled());
  w->CBCellAutoWidth->setChecked(true);
  EXPECT_FALSE(w->EditCellWidth->isEnabled());
  EXPECT_FALSE(w->LabelCellWidth->isEnabled());
  // Only the number and its label follow the automatic width; the unit stays available.
  EXPECT_TRUE(w->CBCellWidthUnit->isEnabled());
}

// The colour pattern decides how many background colours can be edited: none for "[None]", one for
// a single colour, two for "Checked".
TEST_F(FrmPageOptionsTest, TableColoursAndTheBorderColoursBlackDefault)
{
  Settings.TableColorPatern = cpSingleColor;
  // An empty colour text has no colour of its own, so the button has to fall back to a default.
  Settings.TableFlatBorderColor.clear();
  fForm->ActionIndexPageOptions->trigger();
  TFormIndexPageAdv *w = FormIndexPageAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BorderColor->Button->Color(), 0); // black: the text's default
  EXPECT_TRUE(w->BGColor->Edit->isEnabled());
  EXPECT_FALSE(w->BGColor2->Edit->isEnabled());
  w->CBColorPattern->setCurrentText(QStringLiteral("Checked"));
  EXPECT_EQ(Settings.TableColorPatern, cpChecked);
  EXPECT_TRUE(w->BGColor2->Edit->isEnabled());
  EXPECT_TRUE(w->LabelBGColor2->isEnabled());
  // The text is stored in capitals. The button holds the colour with red in the lowest byte, so
  // "#FF0000" reads as 0x0000FF there, which is red and not blue.
  w->BGColor2->Edit->setText(QStringLiteral("#ff0000"));
  EXPECT_EQ(Settings.TableBGColor2, QStringLiteral("#FF0000"));
  EXPECT_EQ(w->BGColor2->Button->Color(), 0x0000FF);
  // With no pattern even the first colour and its label are disabled.
  w->CBColorPattern->setCurrentText(QStringLiteral("[None]"));
  EXPECT_FALSE(w->BGColor->Edit->isEnabled());
  EXPECT_FALSE(w->LabelBGColor->isEnabled());
}

// The two HTML border boxes may write to Settings only after their window has been shown. Values
// set while it is merely filled must not replace the stored ones.
TEST_F(FrmPageOptionsTest, HTMLBordersAreStoredOnlyOnceShown)
{
  Settings.ThumbHTMLBorderWidth = 2;
  Settings.ImageHTMLBorderWidth = 4;
  // The windows are built directly, not through the designer's actions, because those would also
  // show them and the state between filling and showing could not be tested.
  auto *lIndex = new TFormIndexPageAdv(fForm);
  auto *lImages = new TFormImagePagesAdv(fForm);
  lIndex->SetGUI();
  lImages->SetGUI();
  // Both boxes now hold 9 while Settings still has 2 and 4, which the next two checks confirm.
  lIndex->SEThumbHTMLBorder->setValue(9);
  lImages->SEImageHTMLBorder->setValue(9);
  EXPECT_EQ(Settings.ThumbHTMLBorderWidth, 2);
  EXPECT_EQ(Settings.ImageHTMLBorderWidth, 4);
  // Showing fills the index window again, so the 9 that was never stored gives way to 2. From here
  // on changes are stored, as 7 and 8 show.
  lIndex->show();
  lImages->show();
  EXPECT_EQ(lIndex->SEThumbHTMLBorder->value(), 2);
  lIndex->SEThumbHTMLBorder->setValue(7);
  lImages->SEImageHTMLBorder->setValue(8);
  EXPECT_EQ(Settings.ThumbHTMLBorderWidth, 7);
  EXPECT_EQ(Settings.ImageHTMLBorderWidth, 8);
  // Deleting a child also removes it from its Qt parent, so the designer does not delete these
  // windows a second time.
  delete lIndex;
  delete lImages;
}

// Each kind of image link needs other controls, and a change of kind also refills the index window
// if that is open.
TEST_F(FrmPageOptionsTest, ImageLinkKindsShowTheirControlsAndRefillTheIndexWindow)
{
  Settings.ImagePage.LinkType = iltNextImage;
  // The index window has to be open before the link kind changes, otherwise there would be nothing
  // to refill.
  fForm->ActionIndexPageOptions->trigger();
  DesignerButton(QStringLiteral("Image Pages"), QStringLiteral("&Advanced..."))->click();
  TFormImagePagesAdv *w = FormImagePagesAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TabShown(w->PageControl), QStringLiteral("General"));
  EXPECT_EQ(w->CurrentHelpContext(), 15100);
  EXPECT_EQ(w->CBLinkTo->currentText(), QStringLiteral("Next image"));
  EXPECT_FALSE(w->CBLinkTarget->isHidden());
  EXPECT_TRUE(w->CBCustomLink->isHidden());

  // Closing the window leads nowhere, so target and custom link are both hidden, together with
  // their labels.
  w->CBLinkTo->setCurrentText(QStringLiteral("Close window"));
  EXPECT_EQ(Settings.ImagePage.LinkType, iltCloseWindow);
  EXPECT_TRUE(w->CBLinkTarget->isHidden());
  EXPECT_TRUE(w->LabelLinkTarget->isHidden());
  EXPECT_TRUE(w->CBCustomLink->isHidden());
  // Changed behind the index window's back: the next link change refills it.
  Settings.TableBorderWidth = 17;
  // The index window showing 17 can only come from a refill, since nothing told it about the new
  // border width. A custom link needs address and target, so both come back.
  w->CBLinkTo->setCurrentText(QStringLiteral("Custom link"));
  EXPECT_EQ(Settings.ImagePage.LinkType, iltCustomLink);
  EXPECT_FALSE(w->CBLinkTarget->isHidden());
  EXPECT_FALSE(w->CBCustomLink->isHidden());
  EXPECT_FALSE(w->LabelCustomLink->isHidden());
  EXPECT_EQ(FormIndexPageAdv->SEBorderWidth->value(), 17);
  w->CBLinkTarget->setEditText(QStringLiteral("_top"));
  EXPECT_EQ(Settings.ImageLinkTarget, QStringLiteral("_top"));
  w->CBLinkTo->setCurrentText(QStringLiteral("Next image (last image links to index page)"));
  EXPECT_EQ(Settings.ImagePage.LinkType, iltNextImageLastIndex);

  // Starting from false makes the tick below a real change; setChecked with the state a box
  // already has emits no signal and would store nothing.
  Settings.ImagePageMovieShowControls = false;
  w->SetGUI();
  w->CBMovieShowControls->setChecked(true);
  EXPECT_TRUE(Settings.ImagePageMovieShowControls);
  // With embedding off the three dependent boxes are disabled but show as ticked. That is display
  // only: the stored choice must stay as it was, which the last check confirms for the movie
  // controls.
  w->CBEmbedMovies->setChecked(false);
  EXPECT_FALSE(Settings.ImagePageEmbedMovies);
  for (QCheckBox *c : {w->CBMovieAutostart, w->CBMovieShowControls, w->CBMovieFitToSize}) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(c->isChecked());
  }
  EXPECT_TRUE(Settings.ImagePageMovieShowControls);
}

// A percentage as image height brings up a question. Cancel drops the height; OK keeps it and
// drops the image title instead. Either answer counts until the window is deleted.
TEST_F(FrmPageOptionsTest, PercentInTheImageHeightIsQuestionedOncePerWindowLife)
{
  Settings.ImageTitle = QStringLiteral("<FileName>");
  // Width and height can be edited only while the size is written to the HTML, so both start
  // disabled and the tick below enables them.
  Settings.IsAddHTMLSizeInfo = false;
  QAction *lItem = EditMenuItem(QStringLiteral("Advanced Image Pages Options..."));
  ASSERT_EQ(lItem, fForm->ActionImagePagesOptions);
  lItem->trigger();
  TFormImagePagesAdv *w = FormImagePagesAdv;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->EditHeight->isEnabled());
  w->CBAddSizeInfo->setChecked(true);
  EXPECT_TRUE(Settings.IsAddHTMLSizeInfo);
  EXPECT_TRUE(w->EditHeight->isEnabled());
  EXPECT_TRUE(w->LabelWidth->isEnabled());

  fDialogs.Push(mrCancel);
  // Sets the text as it would stand after each key. "5" and "50" pass without a question; only
  // "50%" asks, so one queued answer is enough.
  for (const char *lTyped : {"5", "50", "50%"})
    w->EditHeight->setText(QLatin1String(lTyped));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QLatin1String(kImageHeightPercentageQuestion));
  // Cancel empties the setting and the edit together, so the window never shows a height that is
  // not stored.
  EXPECT_TRUE(Settings.ImageHeight.isEmpty());
  EXPECT_TRUE(w->EditHeight->text().isEmpty());
  // The question has been answered for this window, so another percentage is stored without
  // asking. A percentage as width adds no question either, and the title is still there.
  w->EditHeight->setText(QStringLiteral("%"));
  EXPECT_EQ(Settings.ImageHeight, QStringLiteral("%"));
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
  w->EditWidth->setText(QStringLiteral("70%"));
  EXPECT_EQ(Settings.ImageWidth, QStringLiteral("70%"));
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(Settings.ImageTitle, QStringLiteral("<FileName>"));

  // A new window life asks again, here while the window fills itself.
  w->close();
  // close() leaves the deletion to a deferred event. No event loop runs here, so the event is
  // delivered by hand; until then FormImagePagesAdv still points to the old window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(FormImagePagesAdv, nullptr);
  Settings.ImageHeight = QStringLiteral("40%");
  // Refreshes the designer so that its title box shows "<FileName>". Without that starting point
  // the last check, index 0, would not prove a change.
  fForm->SetGUI();
  EXPECT_NE(fForm->CBImageTitle->currentIndex(), 0);
  // The answer must be queued before the trigger, because the question comes up while the new
  // window puts "40%" into its height edit.
  fDialogs.Push(mrOk);
  fForm->ActionImagePagesOptions->trigger();
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_TRUE(Settings.ImageTitle.isEmpty());
  EXPECT_EQ(Settings.ImageHeight, QStringLiteral("40%"));
  EXPECT_EQ(FormImagePagesAdv->EditHeight->text(), QStringLiteral("40%"));
  EXPECT_EQ(fForm->CBImageTitle->currentIndex(), 0); // the designer shows no title at once
}

// The index and image pages windows both lead to the same print service, page protection and RSS
// windows. A second opener must get the existing window, not a copy.
TEST_F(FrmPageOptionsTest, PrintServiceAndPageProtectionAreOneWindowEachForBothOpeners)
{
  fForm->ActionIndexPageOptions->trigger();
  fForm->ActionImagePagesOptions->trigger();
  TFormIndexPageAdv *lIndex = FormIndexPageAdv;
  TFormImagePagesAdv *lImages = FormImagePagesAdv;
  ASSERT_TRUE(lIndex && lImages);
  EXPECT_FALSE(lImages->GroupPrintService->isHidden()); // a new gallery offers it

  EXPECT_FALSE(lIndex->ButtonPrintServiceOptions->isEnabled());
  // The options button is disabled until the link is switched on, and click() does nothing on a
  // disabled button, so the tick has to come first.
  lIndex->CBAddPrintServiceLink->setChecked(true);
  EXPECT_TRUE(Settings.IndexPage_AddLinkToPrintService);
  lIndex->ButtonPrintServiceOptions->click();
  TFormOnlinePrintService *lPrint = FormOnlinePrintService;
  ASSERT_NE(lPrint, nullptr);
  // Having no parent, the window is not deleted along with the designer, which is why TearDown
  // deletes it.
  EXPECT_EQ(lPrint->parent(), nullptr);
  for (const QPushButton *b : lPrint->findChildren<QPushButton *>())
    EXPECT_NE(b->text(), QStringLiteral("Help"));
  EXPECT_EQ(lPrint->CBTarget->currentText(), QStringLiteral("Current window"));
  EXPECT_EQ(lPrint->EditLinkText->text(), QStringLiteral("Order print"));
  EXPECT_EQ(lPrint->CBPrintService->currentIndex(), 0);
  lImages->ButtonPrintServiceOptions->click();
  EXPECT_EQ(FormOnlinePrintService, lPrint);
  lPrint->CBPrintService->setCurrentIndex(1);
  EXPECT_EQ(Settings.PrintService, psPhotoColor);
  lPrint->CBTarget->setCurrentText(QStringLiteral("New window"));
  EXPECT_EQ(Settings.PrintServiceTarget, htNewWindow);
  lPrint->EditLinkButton->setText(QStringLiteral("/buttons/print.png"));
  EXPECT_EQ(Settings.PrintServiceLinkButton, QStringLiteral("/buttons/print.png"));
  // The designer refills it with the others.
  Settings.PrintServiceLinkText = QStringLiteral("Buy");
  // The setting was changed directly, so "Buy" appears only if the designer's SetGUI reaches this
  // window too, although it is not the designer's child.
  fForm->SetGUI();
  EXPECT_EQ(lPrint->EditLinkText->text(), QStringLiteral("Buy"));

  lIndex->CBDisableRightClick->setChecked(true);
  lIndex->ButtonRightClickOptions->click();
  TFormPageProtectionOptions *lProtection = FormPageProtectionOptions;
  ASSERT_NE(lProtection, nullptr);
  EXPECT_EQ(lProtection->EditRightClickText->text(), QStringLiteral("Right clicking is not allowed, sorry."));
  lImages->CBDisableRightClick->setChecked(true);
  EXPECT_TRUE(Settings.DisableRightClick);
  lImages->ButtonRightClickOptions->click();
  EXPECT_EQ(FormPageProtectionOptions, lProtection);
  // An empty text is a valid choice and is stored as empty; the default sentence does not come
  // back.
  lProtection->EditRightClickText->clear();
  EXPECT_TRUE(Settings.RightClickText.isEmpty());

  // Both RSS buttons open the one RSS window.
  lIndex->CBAddRSSFeed->setChecked(true);
  lImages->CBAddRSSFeed->setChecked(true);
  // Two settings belong to the two RSS boxes, even though the feed itself is set up in one shared
  // window.
  EXPECT_TRUE(Settings.AddRSSFeed && Settings.AddRSSFeedToImagePage);
  lIndex->ButtonRSSOptions->click();
  TFormRSSFeedOptions *lRSS = FormRSSFeedOptions;
  ASSERT_NE(lRSS, nullptr);
  lImages->ButtonRSSOptions->click();
  EXPECT_EQ(FormRSSFeedOptions, lRSS);

  lPrint->close();
  // Once the deferred deletion has run the global pointer is null again, so TearDown does not
  // delete the window twice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormOnlinePrintService, nullptr);
}

// A stored target that the list does not know is reported, then filling goes on. The window must
// neither stay closed nor replace the stored value.
TEST_F(FrmPageOptionsTest, AnUnknownPrintTargetIsReportedAndTheWindowStillOpens)
{
  // The cast produces an enum value that no entry of the target box stands for, as damaged or
  // foreign settings could.
  Settings.PrintServiceTarget = THTMLTarget(7);
  Settings.PrintService = psPhotoColor;
  // Answers the error message that comes up while the window is being filled, before the function
  // returns.
  fDialogs.Push(mrOk);
  TFormOnlinePrintService *w = ShowFormOnlinePrintService();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(QStringLiteral("Internal error: Unknown print service target type")));
  EXPECT_EQ(w->CBTarget->currentIndex(), -1);
  // The service still being selected shows that filling did not stop at the unknown target.
  EXPECT_EQ(w->CBPrintService->currentIndex(), 1);
  EXPECT_EQ(Settings.PrintServiceTarget, THTMLTarget(7));
}

// The check before a run may change a setting by itself, here the close link after a Yes, and then
// refills the index window, but only while that is visible.
TEST_F(FrmPageOptionsTest, AddingTheCloseLinkBeforeARunRefillsTheVisibleIndexWindow)
{
  // Together these four settings make the check ask: a full screen popup whose image leads to the
  // next one and that has no close link.
  Settings.GalleryStyle = gsPopup;
  Settings.PopupSizeType = pstFullScreen;
  Settings.PopupImagePageAddCloseLink = false;
  Settings.ImagePage.LinkType = iltNextImage;
  fForm->ActionIndexPageOptions->trigger();
  ASSERT_NE(FormIndexPageAdv, nullptr);
  // Changed without telling the window, so 23 in the box proves that the check refilled it.
  Settings.TableBorderWidth = 23;
  fDialogs.Push(mrYes);
  Check_General_CreateHTML_Errors();
  EXPECT_TRUE(Settings.PopupImagePageAddCloseLink);
  EXPECT_EQ(FormIndexPageAdv->SEBorderWidth->value(), 23);

  // Hidden, it is left alone.
  FormIndexPageAdv->hide();
  // The first Yes switched the close link on. It has to be off again or the check would have no
  // reason to ask a second time.
  Settings.PopupImagePageAddCloseLink = false;
  Settings.TableBorderWidth = 24;
  fDialogs.Push(mrYes);
  Check_General_CreateHTML_Errors();
  // The box still shows 23 although Settings says 24: the hidden window was not refilled.
  EXPECT_EQ(FormIndexPageAdv->SEBorderWidth->value(), 23);
}
