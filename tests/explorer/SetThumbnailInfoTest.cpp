// The info-text editor on the program's list of info texts.

#include "core/Globals.h"
#include "core/ListInfoText.h"
#include "explorer/FrmSetThumbnailInfo.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets its own info-text list, put in place of the global ImageExplorerInfoTexts that
// the window under test works on. Open fills the list and then creates the window; the tests act
// through the window's widgets and actions, or on the list directly, and compare the two. The
// destructor body puts the global back first; then the members go in reverse order, so the window
// is destroyed while its list still exists.
class SetThumbnailInfo : public ::testing::Test {
protected:
  SetThumbnailInfo() : fSaved(ImageExplorerInfoTexts), fList(std::make_unique<TListInfoText>())
  {
    ImageExplorerInfoTexts = fList.get();
  }
  ~SetThumbnailInfo() override { ImageExplorerInfoTexts = fSaved; }
  // Texts "one", "two", ... with templates "text one", ...; the first selected.
  TFormSetThumbnailInfo &Open(std::initializer_list<const char *> aNames)
  {
    // Appends to whatever the list already holds, so a test that opens twice has to clear the list
    // in between.
    for (const char *n : aNames)
      fList->AddInfoText(QLatin1String(n))->SetText(QStringLiteral("text ") + QLatin1String(n));
    fList->SetSelectedIndex(0);
    // The new window is built before the old one is destroyed, and references from an earlier Open
    // dangle afterwards.
    fForm = std::make_unique<TFormSetThumbnailInfo>(nullptr);
    fForm->show();
    return *fForm;
  }
  QStringList Rows() const
  {
    QStringList r;
    for (int i = 0; i < fForm->VTList->topLevelItemCount(); ++i)
      r << fForm->VTList->topLevelItem(i)->text(0) + QLatin1Char(' ') + fForm->VTList->topLevelItem(i)->text(1);
    return r;
  }
  void Focus(int aRow) { fForm->VTList->setCurrentItem(fForm->VTList->topLevelItem(aRow)); }

  TListInfoText *fSaved;
  std::unique_ptr<TListInfoText> fList;
  std::unique_ptr<TFormSetThumbnailInfo> fForm;
};

TEST_F(SetThumbnailInfo, ShowsTheSelectedTextAndEditsItAtOnce)
{
  // Put in ahead of Open's texts, this makes "one" index 1 and row number 2, so an index mistaken
  // for a row number shows up.
  fList->AddInfoText(QStringLiteral("zero"));
  TFormSetThumbnailInfo &f = Open({"one", "two"});
  fList->SetSelectedIndex(1);
  // The selection was changed in the list behind the window's back, so the window has to be told
  // to read it again.
  f.SetGUI();
  EXPECT_EQ(Rows(), (QStringList{"1 zero", "2 one", "3 two"}));
  EXPECT_EQ(f.cxMemoInfoText->toPlainText(), QStringLiteral("text one"));
  EXPECT_EQ(f.LabelEditInfo->text(), QStringLiteral("Info Text - one"));

  f.cxMemoInfoText->setPlainText(QStringLiteral("<filename>\n<filesize>"));
  // The memo's plain \n is kept in the list as \r\n.
  EXPECT_EQ(fList->GetItem(1)->Text(), QStringLiteral("<filename>\r\n<filesize>"));
  Focus(2);
  EXPECT_EQ(fList->SelectedIndex(), 2);
  EXPECT_EQ(f.cxMemoInfoText->toPlainText(), QStringLiteral("text two"));

  // Adding does not select; the list shows the new text.
  f.ActionAddInfoText->trigger();
  EXPECT_EQ(Rows().last(), QStringLiteral("4 Info Text"));
  EXPECT_EQ(fList->SelectedIndex(), 2);
}

TEST_F(SetThumbnailInfo, DeletingShowsTheNeighbourAndTheLastLeavesNothing)
{
  const struct {
    int Delete;
    const char *Shown;
    // Deleting the first text selects the one that moves up into index 0; otherwise the one before
    // it is selected, so deleting index 1 shows "text one", not "text three".
    int Selected;
  } kCases[] = {{0, "text two", 0}, {2, "text two", 1}, {1, "text one", 0}};
  for (const auto &c : kCases) {
    fList->Clear();
    TFormSetThumbnailInfo &f = Open({"one", "two", "three"});
    Focus(c.Delete);
    f.ActionDeleteInfoText->trigger();
    EXPECT_EQ(fList->Count(), 2);
    EXPECT_EQ(f.cxMemoInfoText->toPlainText(), QLatin1String(c.Shown)) << c.Delete;
    EXPECT_EQ(fList->SelectedIndex(), c.Selected) << c.Delete;
    // The rows are numbered anew: with row 0 deleted, "two" becomes number 1.
    EXPECT_EQ(Rows().first().left(2), QStringLiteral("1 "));
  }

  fList->Clear();
  TFormSetThumbnailInfo &f = Open({"only"});
  f.ActionDeleteInfoText->trigger();
  EXPECT_EQ(fList->Count(), 0);
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(f.cxMemoInfoText->toPlainText().isEmpty());
  EXPECT_EQ(fList->SelectedIndex(), -1);
  f.cxMemoInfoText->setPlainText(QStringLiteral("typed"));
  EXPECT_EQ(fList->Count(), 0) << "typing changes nothing";
  f.ActionDeleteInfoText->trigger(); // nothing to delete
}

TEST_F(SetThumbnailInfo, RenamesTrimmedAndKeepsTheNameForBlanks)
{
  TFormSetThumbnailInfo &f = Open({"one"});
  QTreeWidgetItem *lRow = f.VTList->topLevelItem(0);
  // Setting the name column's text stands for the user's edit in the row.
  lRow->setText(1, QStringLiteral("   "));
  EXPECT_EQ(fList->GetItem(0)->Name, QStringLiteral("one"));
  EXPECT_EQ(lRow->text(1), QStringLiteral("one"));
  lRow->setText(1, QStringLiteral("  Camera  "));
  EXPECT_EQ(fList->GetItem(0)->Name, QStringLiteral("Camera"));
  EXPECT_EQ(f.LabelEditInfo->text(), QStringLiteral("Info Text - Camera"));
}

TEST_F(SetThumbnailInfo, TagsGoToTheCaretAndACancelledPickerInsertsNothing)
{
  TFormSetThumbnailInfo &f = Open({"one"});
  // Emptied so that the final text consists of the inserted tags alone.
  f.cxMemoInfoText->setPlainText(QString());
  // A caption that matches no action inserts nothing, which the comparison of the whole text below
  // would reveal.
  const auto lTag = [&](const char *aCaption) {
    for (QAction *a : f.TagActions)
      if (a->text() == QLatin1String(aCaption))
        a->trigger();
  };
  lTag("File Index");
  lTag("JPEG Comment");
  f.AskEXIFField = [](QString &) { return false; };
  lTag("EXIF...");
  f.AskIPTCField = [](QString &aField) {
    aField = QStringLiteral("City");
    return true;
  };
  lTag("IPTC...");
  EXPECT_EQ(fList->GetItem(0)->Text(), QStringLiteral("<FileIndex><ImageJPEGComment><iptc field=City>"));
  EXPECT_EQ(f.TagActions.size(), 14);
}

} // namespace
