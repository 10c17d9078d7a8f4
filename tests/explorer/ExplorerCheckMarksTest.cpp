// Check marks in the explorer: the view, the folder model and the image
// database file change together; the gallery takes what is checked.

#include "ExplorerWindowFixture.h"

#include "core/ImageInfoList.h"
#include "database/SQLiteQt.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImagingServices.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

class ExplorerCheckMarks : public ExplorerWindow {
protected:
  TFormImageExplorer &OpenPictures(int aCount, int aFolders = 0)
  {
    const QString lFolder = Folder(QStringLiteral("marks"), aCount);
    for (int i = 0; i < aFolders; ++i)
      Folder(QStringLiteral("marks/sub%1").arg(i), 0);
    TFormImageExplorer &e = Open();
    Show(lFolder);
    if (aFolders > 0)
      e.SetShowSubFolders(true);
    return e;
  }
  TThumbItem &Item(int aIndex) { return *fExplorer->ThumbView->Items()[aIndex]; }
  // The marks as the view shows them, "x" checked, "-" not.
  QString ViewMarks()
  {
    QString r;
    for (int i = 0; i < fExplorer->ThumbView->Items().Count(); ++i)
      r += Item(i).Checked() ? u'x' : u'-';
    return r;
  }
  // The unchecked pictures of the folder shown as the image database file
  // holds them, read through a connection of its own.
  QStringList StoredUnchecked()
  {
    TSQLiteDatabase db;
    db.Open(Settings.DatabaseFile.toStdString(), true);
    QStringList r;
    for (TSQLiteQuery q = db.Query("SELECT FullFilename FROM Files WHERE Selected=0 ORDER BY FullFilename;"); !q.Eof();
         q.Next())
      if (QFileInfo(FieldText(q, 0)).path() == fExplorer->CurrentFolder().FullName)
        r << QFileInfo(FieldText(q, 0)).fileName();
    return r;
  }
  void Reopen()
  {
    const QString lFolder = fExplorer->CurrentFolder().FullName;
    fExplorer->ChangeImageFolder(Folder(QStringLiteral("elsewhere"), 1), false);
    fExplorer->ChangeImageFolder(lFolder, false);
  }
};

TEST_F(ExplorerCheckMarks, ABoxOnASelectedPictureMarksTheSelectionAndIsStored)
{
  TFormImageExplorer &e = OpenPictures(4);
  Select({0, 1, 2});
  Item(1).SetChecked(false); // what a click on its box does
  EXPECT_EQ(ViewMarks(), QStringLiteral("---x")) << "the three selected follow";
  EXPECT_EQ(StoredUnchecked(), QStringList({"p000.jpg", "p001.jpg", "p002.jpg"}));
  EXPECT_TRUE(e.StatusItems[TFormImageExplorer::siCount]->text().endsWith(QStringLiteral(", 1 checked")));

  Item(3).SetChecked(false); // not selected: only it
  EXPECT_EQ(ViewMarks(), QStringLiteral("----"));
  Item(0).SetChecked(true);
  EXPECT_EQ(ViewMarks(), QStringLiteral("xxx-"));
  EXPECT_EQ(StoredUnchecked(), QStringList({"p003.jpg"}));

  Reopen();
  EXPECT_EQ(ViewMarks(), QStringLiteral("xxx-")) << "the marks come back with the folder";
  QStringList lChecked;
  e.GetCheckedFileList(lChecked, false);
  EXPECT_EQ(lChecked, QStringList({"p000.jpg", "p001.jpg", "p002.jpg"}));

  // A gallery of the folder takes the same pictures.
  ASSERT_TRUE(Images && SelectedImages);
  InstallImagingServices();
  TRunFolders lFolders;
  FindImagesAndLoadImagesInfo(lFolders, e.CurrentFolder().FullName);
  EXPECT_EQ(Images->Count(), 4);
  QStringList lGallery;
  for (int i = 0; i < SelectedImages->Count(); ++i)
    lGallery << SelectedImages->Items(i)->FileName;
  EXPECT_EQ(lGallery, lChecked);
}

TEST_F(ExplorerCheckMarks, MarkUnmarkAndInvertWorkOnTheSelection)
{
  TFormImageExplorer &e = OpenPictures(3, 1); // sub0, p000, p001, p002
  Select({1});
  e.ActionUnmark->trigger();
  EXPECT_EQ(ViewMarks(), QStringLiteral("x-xx"));
  Select({1, 2});
  e.ActionInvert->trigger();
  EXPECT_EQ(ViewMarks(), QStringLiteral("xx-x")) << "one checked and one unchecked picture swap";
  EXPECT_EQ(StoredUnchecked(), QStringList({"p001.jpg"}));
  Select({0, 1});
  e.ActionUnmark->trigger();
  EXPECT_EQ(ViewMarks(), QStringLiteral("---x"));
  EXPECT_FALSE(DataModule1->LoadFolderSelected(Item(0).FullFileName())) << "the folder's mark is stored too";
  EXPECT_EQ(DataModIE->ImagesCheckedCount, 1);
  EXPECT_EQ(DataModIE->FoldersCheckedCount, 0);
  Select({0, 1, 2});
  e.ActionMark->trigger();
  EXPECT_EQ(ViewMarks(), QStringLiteral("xxxx"));
  EXPECT_TRUE(DataModule1->LoadFolderSelected(Item(0).FullFileName()));
  EXPECT_TRUE(StoredUnchecked().isEmpty());
  e.ThumbView->UnSelectAll();
  e.ActionUnmark->trigger();
  EXPECT_EQ(ViewMarks(), QStringLiteral("xxxx")) << "nothing selected, nothing changes";
}

// A failure part way: nothing is stored, the view shows the stored marks
// again, the counts agree, and the user is told.
TEST_F(ExplorerCheckMarks, AFailedSaveRollsBackAndSaysSo)
{
  OpenPictures(3);
  DataModule1->SQLiteDatabase->ExecSQL("CREATE TRIGGER refuse BEFORE INSERT ON Files WHEN NEW.FullFilename LIKE "
                                       "'%p002.jpg' BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
  Select({0, 1, 2});
  fDialogs.Push(mrOk);
  Item(0).SetChecked(false);
  EXPECT_EQ(ViewMarks(), QStringLiteral("xxx"));
  EXPECT_TRUE(StoredUnchecked().isEmpty());
  EXPECT_EQ(DataModIE->ImagesCheckedCount, 3);
  EXPECT_EQ(DataModIE->GetIntegerFromMemTable(QStringLiteral("SELECT COUNT(*) FROM Files WHERE Selected=1")), 3);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("disk says no")));
  DataModule1->SQLiteDatabase->ExecSQL("DROP TRIGGER refuse;");
  Item(0).SetChecked(false);
  EXPECT_EQ(ViewMarks(), QStringLiteral("---")) << "works again";
  EXPECT_EQ(StoredUnchecked().size(), 3);
}

TEST_F(ExplorerCheckMarks, TheShownFolderFollowsItsMarkFromElsewhere)
{
  TFormImageExplorer &e = OpenPictures(1);
  ASSERT_TRUE(e.CurrentFolder().Selected);
  e.SetFolderChecked(fTemp.File(QStringLiteral("other")), false);
  EXPECT_TRUE(e.CurrentFolder().Selected);
  e.SetFolderChecked(e.CurrentFolder().FullName + QLatin1Char('/'), false);
  EXPECT_FALSE(e.CurrentFolder().Selected);
}

// Only folders pass a filter no file name matches; the status bar counts them.
TEST_F(ExplorerCheckMarks, AFilterNoFilePassesLeavesTheFolders)
{
  TFormImageExplorer &e = OpenPictures(3, 2);
  Select({0});
  e.ActionUnmark->trigger();
  e.EditSearch->setText(QStringLiteral("nothing like it"));
  emit e.EditSearch->returnPressed();
  ASSERT_EQ(e.GetItemsCount(), 2);
  EXPECT_TRUE(Item(0).IsFolder && Item(1).IsFolder);
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siCount]->text(), QStringLiteral("2 items, 1 selected, 1 checked"));
  e.EditSearch->clear();
  emit e.EditSearch->returnPressed();
  EXPECT_EQ(e.GetItemsCount(), 5);
}

} // namespace
