// The information panels over the real folder model, image database and
// JPEG files: title edits are saved at the next move away, for one picture
// unasked, for several only the marked fields after a Yes; the folder panel
// saves into the image database; the panels' hints, widths and pop-ups.

#include "ExplorerWindowFixture.h"
#include "common/XServer.h"

#include "core/KelnoUtils.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "explorer/ExplorerPanelRules.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRect>
#include <QScrollArea>
#include <QStandardPaths>

namespace {

class ExplorerInfoPanels : public ExplorerWindow {
protected:
  // Options are set in aOptions: the explorer loads the stored ones when created.
  TFormImageExplorer &OpenPictures(int aCount, const std::function<void()> &aOptions = {})
  {
    fFolder = Folder(QStringLiteral("titles"), aCount);
    TFormImageExplorer &e = Open();
    if (aOptions)
      aOptions();
    Show(fFolder);
    return e;
  }
  // A selection change as the user makes it, with the panel refresh it brings.
  void Select(std::initializer_list<int> aIndexes)
  {
    ExplorerWindow::Select(aIndexes);
    fExplorer->UpdatePanelsAndWindows();
  }
  QString Pic(int i) const { return QStringLiteral("%1/p%2.jpg").arg(fFolder).arg(i, 3, 10, QLatin1Char('0')); }
  int32_t ID(int i) const { return fExplorer->ThumbView->Items()[i]->ID; }
  // A title as the image database file holds it.
  QString Stored(int i, const char *aColumn)
  {
    TSQLiteDatabase db;
    db.Open(Settings.DatabaseFile.toStdString(), true);
    AddParam(db, "F", Pic(i));
    TSQLiteQuery q = db.Query(std::string("SELECT ") + aColumn + " FROM Files WHERE FullFilename=:F;");
    return q.Eof() ? QStringLiteral("<none>") : FieldText(q, 0);
  }
  static QString Exiv2Iptc(const QString &aFile)
  {
    QProcess p;
    p.start(QStringLiteral("exiv2"), {QStringLiteral("-pi"), aFile});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  void SeedTitles(std::initializer_list<std::pair<const char *, const char *>> aTitles)
  {
    int i = 0;
    for (const auto &t : aTitles) {
      TImagePanel p;
      p.Title1 = QLatin1String(t.first);
      p.Title2 = QLatin1String(t.second);
      DataModIE->SaveTitles({ID(i++)}, p);
    }
  }
  QString fFolder;
};

TEST_F(ExplorerInfoPanels, OnePictureEditedAndLeftIsWrittenUnaskedIntoDatabaseAndIPTC)
{
  TFormImageExplorer &e = OpenPictures(3, [] {
    Settings.Title1Storage = tsIPTCCaption;
    Settings.Title2Storage = tsKelnoDatabase;
  });
  Select({0});
  EXPECT_EQ(e.LabelImageInfo->text(), QStringLiteral("Image Info - p000.jpg"));
  EXPECT_FALSE(e.CBMultiTitle1->isVisibleTo(e.PanelImageInfo));
  const auto lHint = [&](const char *aLabel) { return e.PanelImageInfo->findChild<QLabel *>(aLabel)->toolTip(); };
  EXPECT_EQ(lHint("LabelTitle1"), QStringLiteral("Title 1\nData saved in Image file (IPTC Caption)"));
  EXPECT_EQ(lHint("LabelTitle2"), QStringLiteral("Title 2\nData saved in Kelno Database"));
  e.MemoTitle1->setPlainText(QStringLiteral("Sunset at sea"));
  e.MemoTitle2->setPlainText(QStringLiteral("Evening"));
  EXPECT_TRUE(e.ImageInfo->TitleModified);

  Select({1}); // no question: the dialog service throws on any
  EXPECT_TRUE(fDialogs.Asked.empty());
  EXPECT_FALSE(e.ImageInfo->TitleModified);
  EXPECT_EQ(Stored(0, "Title1"), QString()) << "kept in the file, not the database";
  EXPECT_EQ(Stored(0, "Title2"), QStringLiteral("Evening"));
  EXPECT_EQ(Stored(1, "Title2"), QStringLiteral("<none>")) << "the next picture is untouched";
  EXPECT_TRUE(Exiv2Iptc(Pic(0)).contains(QStringLiteral("Iptc.Application2.Caption")))
      << Exiv2Iptc(Pic(0)).toStdString();
  EXPECT_TRUE(Exiv2Iptc(Pic(0)).contains(QStringLiteral("Sunset at sea")));
  EXPECT_TRUE(e.MemoTitle1->toPlainText().isEmpty()) << "the panel shows the new picture";

  Select({0}); // and reads back from the folder model
  EXPECT_EQ(e.MemoTitle1->toPlainText(), QStringLiteral("Sunset at sea"));
  EXPECT_FALSE(e.ImageInfo->TitleModified) << "filling the panel is no edit";
}

TEST_F(ExplorerInfoPanels, SeveralPicturesWriteOnlyTheMarkedFieldsAfterYes)
{
  TFormImageExplorer &e = OpenPictures(4, [] {
    Settings.Title1Storage = tsKelnoDatabase;
    Settings.Title2Storage = tsKelnoDatabase;
  });
  SeedTitles({{"t", "a"}, {"t", "b"}, {"t", "c"}});
  Select({0, 1, 2});
  EXPECT_EQ(e.LabelImageInfo->text(), QStringLiteral("Image Info - 3 images"));
  EXPECT_EQ(e.MemoTitle1->toPlainText(), QStringLiteral("t"));
  EXPECT_EQ(e.MemoTitle2->toPlainText(), QString()) << "they differ";
  EXPECT_TRUE(e.CBMultiTitle2->isVisibleTo(e.PanelImageInfo));
  EXPECT_FALSE(e.CBMultiTitle1->isChecked());

  e.MemoTitle1->setPlainText(QStringLiteral("Shared"));
  EXPECT_TRUE(e.CBMultiTitle1->isChecked());
  EXPECT_FALSE(e.CBMultiTitle2->isChecked());

  // No drops the edit: nothing written, the boxes unticked, the panel shows
  // what the pictures share, and no save point asks again.
  fDialogs.Push(mrNo);
  EXPECT_TRUE(e.ImageInfo->SaveChanges());
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Save title changes to 3 selected files?"));
  EXPECT_TRUE(fDialogs.Asked[0].HasCheckBox);
  EXPECT_EQ(Stored(1, "Title1"), QStringLiteral("t"));
  EXPECT_FALSE(e.CBMultiTitle1->isChecked());
  EXPECT_FALSE(e.ImageInfo->TitleModified);
  EXPECT_EQ(e.MemoTitle1->toPlainText(), QStringLiteral("t"));
  EXPECT_TRUE(e.ImageInfo->SaveChanges());
  e.UpdatePanelsAndWindows();
  EXPECT_EQ(fDialogs.Asked.size(), 1u);

  // Edited anew, it is asked about anew.
  e.MemoTitle1->setPlainText(QStringLiteral("Shared"));
  EXPECT_TRUE(e.CBMultiTitle1->isChecked());
  fDialogs.Push(mrYes);
  Select({3});
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Stored(i, "Title1"), QStringLiteral("Shared"));
    EXPECT_EQ(Stored(i, "Title2"), QString(QChar(u'a' + i))) << "Title 2 was not marked";
  }
  EXPECT_EQ(Stored(3, "Title1"), QStringLiteral("<none>"));
  EXPECT_TRUE(Settings.ImageExplorerWarnSavingMultipleTitles) << "the box was left unticked";
}

TEST_F(ExplorerInfoPanels, ABoxUntickedByHandIsNotWritten)
{
  TFormImageExplorer &e = OpenPictures(2, [] {
    Settings.Title1Storage = tsKelnoDatabase;
    Settings.Title2Storage = tsKelnoDatabase;
  });
  SeedTitles({{"one", "x"}, {"two", "y"}});
  Select({0, 1});
  e.MemoTitle1->setPlainText(QStringLiteral("Both"));
  e.MemoTitle2->setPlainText(QStringLiteral("typed, then taken back"));
  e.CBMultiTitle2->click(); // unticks it
  EXPECT_FALSE(e.CBMultiTitle2->isChecked());
  fDialogs.Push(mrYes, true); // and "don't ask again"
  EXPECT_TRUE(e.ImageInfo->SaveTitleChanges());
  EXPECT_EQ(Stored(0, "Title1"), QStringLiteral("Both"));
  EXPECT_EQ(Stored(0, "Title2"), QStringLiteral("x"));
  EXPECT_EQ(Stored(1, "Title2"), QStringLiteral("y"));
  EXPECT_FALSE(Settings.ImageExplorerWarnSavingMultipleTitles);
}

// A dialog service that, while its question is open, starts another save
// as a timer or a click in the running event loop would.
class TNestingDialogs : public TDialogService {
public:
  TIEImageInfo *Controller = nullptr;
  int Questions = 0;
  bool NestedSaved = true;
  int Show(TDialogRequest &) override
  {
    ++Questions;
    NestedSaved = Controller->SaveTitleChanges();
    Controller->SaveChanges();
    return mrYes;
  }
};

TEST_F(ExplorerInfoPanels, ASaveStartedWhileTheQuestionIsOpenDoesNotNest)
{
  TFormImageExplorer &e = OpenPictures(3, [] { Settings.Title1Storage = tsKelnoDatabase; });
  Select({0, 1, 2});
  e.MemoTitle1->setPlainText(QStringLiteral("Once"));
  TNestingDialogs lDialogs;
  lDialogs.Controller = e.ImageInfo.get();
  {
    TScopedDialogService lScope(&lDialogs);
    EXPECT_TRUE(e.ImageInfo->SaveTitleChanges());
  }
  EXPECT_EQ(lDialogs.Questions, 1);
  EXPECT_FALSE(lDialogs.NestedSaved);
  EXPECT_EQ(Stored(2, "Title1"), QStringLiteral("Once"));
  EXPECT_FALSE(e.ImageInfo->TitleModified);
}

// Every row of the tables as sqlite3 reads them from the file.
QString Rows(const QString &aDatabaseFile)
{
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {aDatabaseFile, QStringLiteral("SELECT * FROM Files ORDER BY FullFileName; "
                                                                    "SELECT * FROM Folders ORDER BY Folder;")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A title typed and not yet saved when Database > Restore... replaces the
// image database: the edit is settled first (saved, or dropped after No),
// and the restored database is the backup row for row, after the refresh
// and the next move away too.
TEST_F(ExplorerInfoPanels, ARestoreDuringATitleEditLeavesTheBackupRowForRow)
{
  if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
    GTEST_SKIP() << "sqlite3 is not installed";
  const struct {
    const char *Name;
    TTitleStorage Title1Storage;
    std::initializer_list<int> Selected;
    std::vector<int> Answers; // before the restore's own two
    const char *InFile;       // the Title 1 in the first picture's IPTC afterwards
  } kCases[] = {
      {"one picture, titles in the database", tsKelnoDatabase, {0}, {}, ""},
      {"one picture, Title 1 in the picture's IPTC", tsIPTCCaption, {0}, {}, "EDIT2"},
      {"three pictures, No to the title question", tsKelnoDatabase, {0, 1, 2}, {mrNo}, ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TFormImageExplorer &e = OpenPictures(4, [&] {
      Settings.Title1Storage = c.Title1Storage;
      Settings.Title2Storage = tsKelnoDatabase;
    });
    SeedTitles({{"backup 1", "backup 2"}, {"b1", "b2"}, {"c1", "c2"}});
    const QString lBackup = fTemp.File(QStringLiteral("backup.klk"));
    QFile::remove(lBackup);
    DataModule1->BackupDatabaseTo(lBackup);
    const QString lBackupRows = Rows(lBackup);
    ASSERT_TRUE(lBackupRows.contains(QStringLiteral("backup 2"))) << lBackupRows.toStdString();
    SeedTitles({{"later 1", "later 2"}});
    ASSERT_NE(Rows(Settings.DatabaseFile), lBackupRows);

    Select(c.Selected);
    e.MemoTitle1->setFocus();
    e.MemoTitle1->setPlainText(QStringLiteral("EDIT2")); // and the focus stays in the box
    ASSERT_TRUE(e.ImageInfo->TitleModified);
    DataModuleHooks().AskFileName = [&](const TDBFileDialogRequest &) { return lBackup; };
    for (int a : c.Answers)
      fDialogs.Push(a);
    fDialogs.Push(mrOk); // "Restore Kelno database ...?"
    fDialogs.Push(mrOk); // "... has been successfully restored."
    QAction *lRestore = nullptr;
    for (QAction *a : MenuNamed(e.menuBar(), QStringLiteral("&Database"))->actions())
      if (a->text() == QStringLiteral("Restore..."))
        lRestore = a;
    ASSERT_TRUE(lRestore);
    lRestore->trigger();
    DataModuleHooks().AskFileName = nullptr;
    EXPECT_TRUE(fDialogs.Messages().last().endsWith(QStringLiteral("has been successfully restored.")))
        << fDialogs.Messages().join('\n').toStdString();
    EXPECT_FALSE(e.ImageInfo->TitleModified);
    EXPECT_EQ(Rows(Settings.DatabaseFile), lBackupRows);
    Select({3});
    EXPECT_EQ(Rows(Settings.DatabaseFile), lBackupRows) << "after the next move away";
    EXPECT_EQ(Exiv2Iptc(Pic(0)).contains(QStringLiteral("EDIT2")), *c.InFile != 0);
    Close();
  }
}

TEST_F(ExplorerInfoPanels, FolderPanelEditsAreSavedWhenTheFolderChanges)
{
  TFormImageExplorer &e = OpenPictures(1, [] { Settings.FolderInfoPanelVisible = true; });
  const QString lOther = Folder(QStringLiteral("other"), 1);
  e.UpdatePanelsAndWindows();
  EXPECT_EQ(e.LabelFolderInfo->text(), QStringLiteral("Folder Info - ") + fFolder);
  EXPECT_TRUE(e.MemoFolderTitle->isEnabled());
  e.MemoFolderTitle->setPlainText(QStringLiteral("Holiday"));
  e.EditFolderDefaultImage->setText(Pic(0));
  EXPECT_TRUE(e.ImageInfo->FolderInfoModified);

  e.ChangeImageFolder(lOther, false);
  EXPECT_FALSE(e.ImageInfo->FolderInfoModified);
  TFolderInfo lStored;
  lStored.FullName = fFolder;
  DataModule1->LoadFolderDBInfo(lStored);
  EXPECT_EQ(lStored.Title, QStringLiteral("Holiday"));
  EXPECT_EQ(lStored.DefaultImage, Pic(0));

  e.ChangeImageFolder(fFolder, false);
  e.UpdatePanelsAndWindows();
  EXPECT_EQ(e.MemoFolderTitle->toPlainText(), QStringLiteral("Holiday"));
  EXPECT_FALSE(e.ImageInfo->FolderInfoModified) << "filling the panel is no edit";

  // The default picture there is drawn as any text; only a missing one grey.
  const auto lText = [&](QPalette::ColorGroup g) {
    return e.EditFolderDefaultImage->palette().color(g, QPalette::Text);
  };
  const QColor lGrey = e.palette().color(QPalette::Disabled, QPalette::Text);
  ASSERT_NE(e.palette().color(QPalette::Active, QPalette::Text), lGrey);
  EXPECT_EQ(e.EditFolderDefaultImage->text(), Pic(0));
  EXPECT_EQ(lText(QPalette::Active), e.palette().color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(lText(QPalette::Inactive), e.palette().color(QPalette::Inactive, QPalette::Text));
  e.EditFolderDefaultImage->setText(fFolder + QStringLiteral("/gone.jpg"));
  EXPECT_EQ(lText(QPalette::Active), lGrey);
}

TEST_F(ExplorerInfoPanels, PanelsPlacedAndItemMenuFollowsTheSelection)
{
  const QString lFolder = Folder(QStringLiteral("mixed"), 2);
  Folder(QStringLiteral("mixed/sub"), 0);
  TFormImageExplorer &e = Open();
  Settings.ShowSubFolders = true;
  Show(lFolder);
  ASSERT_TRUE(e.ThumbView->Items()[0]->IsFolder);
  EXPECT_TRUE(WaitFor([&] { return e.PanelImageInfo->isVisible(); }, 2000)) << "shown with a folder focused at start";
  e.ActionViewFolderInfoPanel->trigger();
  EXPECT_TRUE(WaitFor([&] { return e.PanelFolderInfo->y() == e.PanelImageInfo->geometry().bottom() + 2; }, 2000))
      << "the folder panel stands 1 pixel below";

  fExplorer->ThumbView->UnSelectAll();
  fExplorer->ThumbView->SelectThumbs(0, Qt::NoModifier);
  const auto lVisible = [&](const QString &aCaption) {
    for (QAction *a : e.PopupItems->actions())
      if (a->text() == aCaption)
        return a->isVisible();
    return false;
  };
  Q_EMIT e.PopupItems->aboutToShow();
  EXPECT_FALSE(lVisible(QStringLiteral("Edit")));
  EXPECT_FALSE(lVisible(QStringLiteral("Rotate")));
  EXPECT_TRUE(lVisible(QStringLiteral("Sort Folders")));
  Q_EMIT e.PopupItems->aboutToHide();
  fExplorer->ThumbView->SelectThumbs(1, Qt::NoModifier);
  Q_EMIT e.PopupItems->aboutToShow();
  EXPECT_TRUE(lVisible(QStringLiteral("Edit")));
  EXPECT_TRUE(lVisible(QStringLiteral("Rotate")));
  EXPECT_FALSE(lVisible(QStringLiteral("Sort Folders")));
}

// Over the grid the panels leave the header and a row: in a window with that
// room the image panel shows whole, its row of links included, also once the
// panel has been filled in after it was first laid out.
TEST_F(ExplorerInfoPanels, TheImagePanelShowsWholeOverTheGrid)
{
  TFormImageExplorer &e = OpenPictures(12);
  e.resize(900, 480);
  e.ActionViewGrid->trigger();
  if (!e.ActionViewImageInfoPanel->isChecked())
    e.ActionViewImageInfoPanel->trigger();
  Select({0});
  auto *lArea = e.findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"));
  ASSERT_TRUE(lArea);
  EXPECT_TRUE(WaitFor([&] { return lArea->viewport()->height() >= e.PanelImageInfo->sizeHint().height(); }, 2000))
      << lArea->viewport()->height() << " < " << e.PanelImageInfo->sizeHint().height();
}

// The first window of a new user, under a window manager at one and twice
// the scale of a 2560x1600 screen: the image panel shows whole, the window
// on the screen.
TEST(ExplorerFirstWindow, ShowsTheImagePanelWholeAtOneAndTwiceTheScale)
{
  const TXServer lServer(QStringLiteral("2560x1600x24"), true);
  if (!lServer.Missing().isEmpty())
    GTEST_SKIP() << lServer.Missing().toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "no X server with a window manager";
  const QProcessEnvironment lEnv = lServer.Environment();
  TTempFolder lPictures;
  MakeJpegs(lPictures.Path(), 6, 640, 400);

  for (const char *lScale : {"1", "2"}) {
    SCOPED_TRACE(std::string("scale ") + lScale);
    TTempFolder lHome; // a new user each time
    QProcessEnvironment lUser = lEnv;
    for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      lUser.insert(QLatin1String(v), lHome.Path());
    lUser.insert("QT_SCALE_FACTOR", QLatin1String(lScale));
    QProcess lProbe;
    lProbe.setProcessEnvironment(lUser);
    lProbe.start(QStringLiteral(EXPLORER_PROBE), {lPictures.Path()});
    const bool lFinished = lProbe.waitForFinished(60000);
    if (!lFinished)
      lProbe.kill();
    const QString lOut = QString::fromUtf8(lProbe.readAllStandardOutput());
    ASSERT_TRUE(lFinished && lProbe.exitCode() == 0)
        << lOut.toStdString() << lProbe.readAllStandardError().toStdString();
    QMap<QString, QList<int>> lFacts;
    for (const QString &l : lOut.split('\n', Qt::SkipEmptyParts)) {
      QStringList f = l.split(' ');
      const QString lName = f.takeFirst();
      for (const QString &n : f)
        lFacts[lName] << n.toInt();
    }
    ASSERT_EQ(lFacts.value("panels").size(), 2) << lOut.toStdString();
    EXPECT_GE(lFacts["panels"][0], lFacts["panels"][1]) << "the panel is cut: " << lOut.toStdString();
    ASSERT_EQ(lFacts.value("frame").size(), 4) << lOut.toStdString();
    ASSERT_EQ(lFacts.value("screen").size(), 4) << lOut.toStdString();
    const QRect lFrame(lFacts["frame"][0], lFacts["frame"][1], lFacts["frame"][2], lFacts["frame"][3]);
    const QRect lScreen(lFacts["screen"][0], lFacts["screen"][1], lFacts["screen"][2], lFacts["screen"][3]);
    EXPECT_TRUE(lScreen.contains(lFrame)) << lOut.toStdString();
  }
}

TEST(ExplorerPanelRules, StorageHintsAndEditWidths)
{
  const struct {
    TTitleField Field;
    TTitleStorage Storage;
    const char *Hint;
  } kHints[] = {
      {tfTitle1, tsKelnoDatabase, "Title 1\nData saved in Kelno Database"},
      {tfTitle1, tsIPTCCaption, "Title 1\nData saved in Image file (IPTC Caption)"},
      {tfTitle1, tsIPTCHeadline, ""},
      {tfTitle2, tsIPTCHeadline, "Title 2\nData saved in Image file (IPTC Headline)"},
      {tfTitle2, tsIPTCSource, ""},
      {tfLink, tsIPTCSource, "Link\nData saved in image file (IPTC Source)"},
      {tfLink, tsIPTCCaption, ""},
      {tfLink, tsKelnoDatabase, "Link\nData saved in Kelno Database"},
  };
  for (const auto &h : kHints)
    EXPECT_EQ(TitleStorageHint(h.Field, h.Storage), QString::fromUtf8(h.Hint)) << h.Field << " " << h.Storage;

  EXPECT_EQ(InfoPanelEditWidth(400, 100, 120, 100), 280);
  EXPECT_EQ(InfoPanelEditWidth(240, 100, 120, 100), 120);
  EXPECT_EQ(InfoPanelEditWidth(239, 100, 120, 100), 100);
  EXPECT_EQ(InfoPanelEditWidth(150, 60, 70, 50), 70);
  EXPECT_EQ(InfoPanelEditWidth(149, 60, 70, 50), 50);
}

} // namespace
