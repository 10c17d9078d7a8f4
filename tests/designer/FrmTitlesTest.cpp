// The titles window and the RSS feed window: the title being edited, its
// tags, the options it shows, and the designer kept in step both ways.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "database/DataModIE.h"
#include "designer/FrmRSSFeedOptions.h"
#include "designer/FrmTitles.h"
#include "designer/TitlePopupMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// Drives the titles window and the feed window through their own controls inside a running
// designer, then compares the window, the global Settings and the designer's matching controls.
// Open goes through the designer's action, while Listed and Sorted reduce the shown tags and the
// tag table to lists that can be compared. The test of picker tags swaps a static function pointer
// for one of two stubs, which record in gPickerAsked that they ran. Windows have to be gone before
// the data module is released, so the tear-down order matters.
class FrmTitlesTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    DesignerFixture::SetUp();
    fModel = std::make_unique<TDataModIE>();
  }
  void TearDown() override
  {
    // Deleting a null pointer does nothing, so this also serves a test that has already closed the
    // feed window and seen its pointer nulled.
    delete FormRSSFeedOptions;
    DesignerFixture::TearDown();
    // Released last, so the model outlives the windows destroyed above.
    fModel.reset();
  }
  TFormTitles *Open()
  {
    fForm->ActionTitlesOptions->trigger();
    return FormTitles;
  }
  static QStringList Listed(const TFormTitles *w)
  {
    QStringList l;
    for (int i = 0; i < w->ListTags->count(); ++i)
      l << w->ListTags->item(i)->text();
    // Sorting both sides makes the comparison independent of display order, while a missing or
    // doubled tag still shows up.
    l.sort();
    return l;
  }
  static QStringList Sorted(const std::vector<TTitleTagRow> &aRows)
  {
    QStringList l;
    for (const TTitleTagRow &r : aRows)
      l << r.Name;
    l.sort();
    return l;
  }
  // ASSERT_EQ needs a void function and leaves only this helper when it fails, so the caller still
  // runs on. The exact match keeps a tag whose text merely contains the wanted one from being
  // picked.
  static void Select(TFormTitles *w, const QString &aTag)
  {
    const auto lItems = w->ListTags->findItems(aTag, Qt::MatchExactly);
    ASSERT_EQ(lItems.size(), 1) << aTag.toStdString();
    w->ListTags->setCurrentItem(lItems.front());
  }

  std::unique_ptr<TDataModIE> fModel;
};

// Nothing clears this by itself, so a test sets it to false before the click it wants to judge.
bool gPickerAsked = false;
// Plays the user who accepts a field: the name goes out through the reference and true means it
// was chosen.
bool PickDateTime(QString &aField)
{
  gPickerAsked = true;
  aField = QStringLiteral("ExposureTime");
  return true;
}
// Plays the user who cancels: the field stays untouched and false has to stop the insertion.
bool PickNothing(QString &)
{
  gPickerAsked = true;
  return false;
}

} // namespace

TEST_F(FrmTitlesTest, OpensOnTheGalleryTitleWithFolderTagsAndSwapsEditorForTheQuicklist)
{
  Settings.ConvertLineBreaksToHTMLBreaks = false;
  Settings.GalleryTitle = QStringLiteral("Summer");
  TFormTitles *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelectedTitle(), stGalleryTitle);
  EXPECT_EQ(w->TreeTitles->currentItem()->text(0), QStringLiteral("Gallery title"));
  EXPECT_EQ(w->PanelTitle->text(), QStringLiteral("Gallery title"));
  EXPECT_EQ(w->MemoTitle->toPlainText(), QStringLiteral("Summer"));
  QStringList lTags = Listed(w);
  // The title being edited must not be offered as a tag inside itself.
  EXPECT_FALSE(lTags.contains(QStringLiteral("Gallery title")));
  EXPECT_TRUE(lTags.contains(QStringLiteral("Line break")));
  EXPECT_EQ(lTags, Sorted(TitleTagRows(ttFolderNoGalleryTags, false, false)));

  w->SelectTitle(stImageQuickList);
  // isVisibleTo asks whether the control would show if the window did, so the check does not
  // depend on the window being on screen.
  EXPECT_TRUE(w->EditTitle->isVisibleTo(w));
  EXPECT_FALSE(w->MemoTitle->isVisibleTo(w));
  EXPECT_EQ(w->EditTitle->text(), Settings.ImageQuickListTitle);
  EXPECT_EQ(Listed(w), Sorted(TitleTagRows(ttImageTags, false, false)));

  // A tag goes in at the caret of the single-line edit and is stored.
  Settings.ImageQuickListTitle = QStringLiteral("ab");
  // Settings was changed behind the window's back, so the edit has to be refilled before the caret
  // can be placed in the new text.
  w->SetGUI();
  // Position 1 in "ab" lies between the two letters, which gives "a<FileIndex>b" rather than a tag
  // at either end.
  w->EditTitle->setCursorPosition(1);
  Select(w, QStringLiteral("File index"));
  w->ButtonInsertTag->click();
  EXPECT_EQ(Settings.ImageQuickListTitle, QStringLiteral("a<FileIndex>b"));
  EXPECT_EQ(fForm->CBImageQuickListTitle->currentText(), QStringLiteral("User defined"));

  // A group node: nothing to edit, no tags.
  w->TreeTitles->setCurrentItem(w->TreeTitles->topLevelItem(1));
  EXPECT_EQ(w->SelectedTitle(), stNone);
  EXPECT_FALSE(w->MemoTitle->isVisibleTo(w));
  EXPECT_FALSE(w->EditTitle->isVisibleTo(w));
  EXPECT_FALSE(w->LabelTypeTitle->isVisibleTo(w));
  EXPECT_EQ(w->ListTags->count(), 0);
}

TEST_F(FrmTitlesTest, ImageTitleLocationShowsItsAlignments)
{
  TFormTitles *w = Open();
  w->SelectTitle(stImage);
  EXPECT_TRUE(w->GroupTitleOptions->isVisibleTo(w));
  // Each row gives the text picked, the value stored and which of the three alignment combos show.
  // Left offers text and vertical alignment, Top offers text and image alignment, and no title
  // offers none.
  struct {
    const char *Location;
    TTitleLocation Stored;
    bool Text, VAlign, ImageAlign;
  } const lCases[] = {
      {"[None]", tlNone, false, false, false}, {"Left", tlLeft, true, true, false}, {"Top", tlTop, true, false, true}};
  for (const auto &c : lCases) {
    w->ComboTitleLocation->setCurrentText(QLatin1String(c.Location));
    EXPECT_EQ(Settings.ImageTitleLocation, c.Stored) << c.Location;
    EXPECT_EQ(fForm->CBImageTitleLocation->currentText(), QLatin1String(c.Location));
    EXPECT_EQ(w->ComboTextAlign->isVisibleTo(w), c.Text) << c.Location;
    EXPECT_EQ(w->ComboVAlign->isVisibleTo(w), c.VAlign) << c.Location;
    EXPECT_EQ(w->ComboImageAlign->isVisibleTo(w), c.ImageAlign) << c.Location;
  }
  // The designer's location combo reaches the window too.
  fForm->CBImageTitleLocation->setCurrentText(QStringLiteral("Right"));
  EXPECT_EQ(w->ComboTitleLocation->currentText(), QStringLiteral("Right"));
  EXPECT_TRUE(w->ComboVAlign->isVisibleTo(w));

  w->SelectTitle(stThumbnailTable);
  EXPECT_FALSE(w->GroupTitleOptions->isVisibleTo(w));
  EXPECT_TRUE(w->PageControlOptions->isVisibleTo(w));
  // The page is the check box itself, not a container around it.
  EXPECT_EQ(w->PageControlOptions->currentWidget(), static_cast<QWidget *>(w->CBHideTNTableTitle));
  w->SelectTitle(stThumbnailTooltip);
  EXPECT_FALSE(w->PageControlOptions->isVisibleTo(w));
}

TEST_F(FrmTitlesTest, TitlesAndDesignerFollowEachOtherWithoutEcho)
{
  TFormTitles *w = Open();
  w->SelectTitle(stThumbnail);
  // Setting the text fires the same change signal as typing, so this covers storing it and naming
  // it in the designer's combo.
  w->MemoTitle->setPlainText(QStringLiteral("<filename>"));
  EXPECT_EQ(Settings.ThumbnailTitle, QStringLiteral("<filename>"));
  EXPECT_EQ(fForm->CBThumbnailTitle->currentText(), QStringLiteral("File name"));
  // The designer's pick is shown in the window and stays as picked.
  fForm->CBThumbnailTitle->setCurrentText(QStringLiteral("EXIF summary"));
  EXPECT_EQ(w->MemoTitle->toPlainText(), QStringLiteral("<ImageExifSummary>"));
  EXPECT_EQ(Settings.ThumbnailTitle, QStringLiteral("<ImageExifSummary>"));
  // A title the window does not show is left alone there.
  fForm->CBImageTitle->setCurrentText(QStringLiteral("None"));
  // The memo still shows the thumbnail title, so a change to the image title must not overwrite
  // it.
  EXPECT_EQ(w->MemoTitle->toPlainText(), QStringLiteral("<ImageExifSummary>"));

  w->SelectTitle(stGalleryTitle);
  w->MemoTitle->setPlainText(QStringLiteral("From the window"));
  EXPECT_EQ(fForm->MemoGalleryTitle->toPlainText(), QStringLiteral("From the window"));
  // The reverse direction on the same title: an echo of the earlier window text would show up in
  // the memo or in Settings below.
  fForm->MemoGalleryTitle->setPlainText(QStringLiteral("From the designer"));
  EXPECT_EQ(w->MemoTitle->toPlainText(), QStringLiteral("From the designer"));
  EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("From the designer"));
}

TEST_F(FrmTitlesTest, PickerTagsAskForTheirFieldAndNoSelectionIsReported)
{
  // The picker is a static pointer shared by the whole program, so the original is kept here and
  // put back at the end.
  const auto lExif = TTitlePopupMenu::ExifFieldPicker;
  TFormTitles *w = Open();
  w->SelectTitle(stImageTooltip);
  // Starting from an empty title makes the stored text exactly what the insertion produced.
  Settings.ImageTooltip.clear();
  w->SetGUI();

  w->ListTags->setCurrentItem(nullptr);
  // The answer is queued before the click, because the message is asked while the click is being
  // handled.
  fDialogs.Push(mrOk);
  w->ButtonInsertTag->click();
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("No tag selected"));

  TTitlePopupMenu::ExifFieldPicker = &PickNothing;
  gPickerAsked = false;
  Select(w, QStringLiteral("Image EXIF tag"));
  w->ButtonInsertTag->click();
  EXPECT_TRUE(gPickerAsked);
  // A cancelled picker leaves the title empty, with no half-built tag in it.
  EXPECT_EQ(Settings.ImageTooltip, QString());

  TTitlePopupMenu::ExifFieldPicker = &PickDateTime;
  // The tag row is still selected from the cancelled attempt, so only the picker's answer differs.
  // The field it returns ends up in the Tag attribute.
  w->ButtonInsertTag->click();
  EXPECT_EQ(Settings.ImageTooltip, QStringLiteral("<ImageExif Tag=\"ExposureTime\">"));
  TTitlePopupMenu::ExifFieldPicker = lExif;
}

TEST_F(FrmTitlesTest, FeedWindowStoresItsTextsAndOpensTheFeedTitle)
{
  Settings.RSSFileName = QStringLiteral("rss.xml");
  Settings.RSSWebsiteLocation = QStringLiteral("http://old/");
  TFormRSSFeedOptions *r = ShowFormRSSFeedOptions();
  ASSERT_EQ(r, FormRSSFeedOptions);
  EXPECT_EQ(r->EditWebsiteLocation->text(), QStringLiteral("http://old/"));
  // Filling the edit on opening must not alter the stored address.
  EXPECT_EQ(Settings.RSSWebsiteLocation, QStringLiteral("http://old/"));
  const std::pair<const char *, const char *> lCases[] = {{" http://x ", "http://x/"}, {"", ""}};
  for (const auto &[lTyped, lStored] : lCases) {
    r->EditWebsiteLocation->setText(QLatin1String(lTyped));
    EXPECT_EQ(Settings.RSSWebsiteLocation, QLatin1String(lStored));
    // Only the stored value is tidied; the edit keeps the text as typed, blanks included.
    EXPECT_EQ(r->EditWebsiteLocation->text(), QLatin1String(lTyped));
  }
  r->EditRSSFileName->setText(QStringLiteral(" feed.xml"));
  // Unlike the address, the file name is stored with its leading blank.
  EXPECT_EQ(Settings.RSSFileName, QStringLiteral(" feed.xml"));

  r->ButtonEditFeedTitles->click();
  ASSERT_NE(FormTitles, nullptr);
  // The titles window belongs to the window that opened it, which is why closing the feed window
  // below must null both pointers.
  EXPECT_EQ(FormTitles->parentWidget(), r);
  EXPECT_EQ(FormTitles->SelectedTitle(), stRSSFeedTitle);
  EXPECT_EQ(FormTitles->TreeTitles->currentItem()->text(0), QStringLiteral("Feed title"));
  EXPECT_EQ(FormTitles->MemoTitle->toPlainText(), Settings.RSSFeedTitle);
  r->close();
  // No event loop runs here, so the deferred deletes are delivered by hand before the pointers are
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormRSSFeedOptions, nullptr);
  EXPECT_EQ(FormTitles, nullptr);
}
