// The database options, emptying and data mover windows and their logic, on
// the offscreen platform with a real database, cache and JPEG files.

#include "DatabaseFixture.h"
#include "core/ExplorerServices.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModuleHooksUI.h"
#include "database/DataMover.h"
#include "database/FEmptyDatabase.h"
#include "database/FrmDBExport.h"
#include "database/FrmDBImport.h"
#include "database/FrmDBOptions.h"
#include "database/FrmDBWindows.h"
#include "database/FrmDataMover.h"
#include "database/ThumbnailCache.h"
#include "metadata/IPTCData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class DBWindowsTest : public DatabaseTest {
protected:
  void SetUp() override { Open(); }
  // Writes a real JPEG and returns its full path. The IPTC block is added only for a non-empty
  // caption, and only after the image is saved, because SaveToGraphic works on an existing file.
  QString Jpeg(const QString &aName, const QString &aCaption = QString())
  {
    const QString lFile = Temp.File(aName);
    QImage lImage(16, 8, QImage::Format_RGB32);
    lImage.fill(Qt::darkCyan);
    EXPECT_TRUE(lImage.save(lFile, "JPEG"));
    if (!aCaption.isEmpty()) {
      TIPTCData d;
      // 120 is the caption dataset of the IPTC standard's application record.
      d.SetString(120, aCaption);
      d.SaveToGraphic(lFile);
    }
    return lFile;
  }
  // Reads whichever dataset is asked for, not just the caption; the data mover test uses it for
  // the headline, 105.
  static QString Caption(const QString &aFile, int aDataset)
  {
    TIPTCData d;
    d.LoadFromGraphic(aFile);
    return d.GetString(aDataset);
  }
};

// The explorer's view as the data mover asks for it.
class TFakeExplorer : public TFormImageExplorerIntf {
public:
  // Registers itself as the one global explorer and the destructor clears the pointer again.
  // Create it before the window under test, so that it is destroyed after the window, and keep
  // only one alive at a time.
  explicit TFakeExplorer(QStringList aFiles) : Files(std::move(aFiles)) { FormImageExplorer = this; }
  ~TFakeExplorer() override { FormImageExplorer = nullptr; }
  // Ignores the three flags and hands out the full list, so a test decides exactly which files the
  // mover sees.
  void GetFileList(QStringList &aList, bool, bool, bool) override { aList = Files; }
  void KillAllProcesses() override { ++Kills; }
  QStringList Files;
  int Kills = 0;
};

} // namespace

TEST_F(DBWindowsTest, CacheSizeAboveTheLimitIsRefusedAndEveryValueIsLive)
{
  TThumbnailCache lCache(Temp.File(QStringLiteral("local/CacheDB.SQLite")), Temp.File(QStringLiteral("local/tc")));
  // Has to be set before the window is built, which takes its starting value from here.
  Settings.MaxCacheSizeMB = 500;
  TFormDBOptions lForm(nullptr, &lCache);
  lForm.show();
  EXPECT_TRUE(lForm.LabelDBSize->text().startsWith(QStringLiteral("Database size: ")));
  EXPECT_TRUE(lForm.LabelDBSize->text().endsWith(QStringLiteral(" | 0 files")));
  EXPECT_EQ(lForm.LabelCacheSize->text(), QStringLiteral("Cache size: %1 | 0 images").arg(FormatFileSize(0)));
  EXPECT_EQ(lForm.SpinEditMaxCacheSize->value(), 500);

  // The answer is queued first because the message comes up while setValue is still running.
  Dialogs.Push(mrOk);
  lForm.SpinEditMaxCacheSize->setValue(6000);
  // Exactly one message: putting the box back from 6000 to 5000 must not raise a second one. Box,
  // setting and cache then all hold 5000, with no OK button pressed.
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("The database size must be smaller than 5000 MB."));
  EXPECT_EQ(lForm.SpinEditMaxCacheSize->value(), 5000);
  EXPECT_EQ(Settings.MaxCacheSizeMB, 5000);
  EXPECT_EQ(lCache.MaxSizeMB(), 5000);

  lForm.SpinEditMaxCacheSize->setValue(200);
  EXPECT_EQ(Settings.MaxCacheSizeMB, 200);
  EXPECT_EQ(lCache.MaxSizeMB(), 200);
  // Ten steps at once count as a page of 50, not as ten single steps of 10, so 200 becomes 250.
  // The single step down after it takes off 10 and gives 240.
  lForm.SpinEditMaxCacheSize->stepBy(10); // a page up
  EXPECT_EQ(lCache.MaxSizeMB(), 250);
  lForm.SpinEditMaxCacheSize->stepBy(-1);
  EXPECT_EQ(lCache.MaxSizeMB(), 240);

  // Flips whatever the setting holds, so the box really changes and its handler runs for either
  // default.
  lForm.CheckBoxRemoveNonExisting->setChecked(!Settings.DBCleanRemoveNonExistImg);
  EXPECT_EQ(Settings.DBCleanRemoveNonExistImg, lForm.CheckBoxRemoveNonExisting->isChecked());
}

TEST_F(DBWindowsTest, CleanAndClearCacheStopTheExplorerFirst)
{
  TFakeExplorer lExplorer({});
  TThumbnailCache lCache(Temp.File(QStringLiteral("local/CacheDB.SQLite")), Temp.File(QStringLiteral("local/tc")));
  // The row has a file name and no other value, which makes it one that cleaning removes. It also
  // lets the label be checked in the singular, "1 file", before and as "0 files" after.
  Db().ExecSQL("INSERT INTO Files (FullFilename) VALUES('/nowhere/a.jpg');"); // holds nothing: cleaned
  TFormDBOptions lForm(nullptr, &lCache);
  lForm.show();
  EXPECT_TRUE(lForm.LabelDBSize->text().endsWith(QStringLiteral(" | 1 file")));
  lForm.ButtonClean->click();
  // The counter runs on over both buttons: 1 after cleaning and 2 after clearing the cache, so
  // each click stops the explorer exactly once.
  EXPECT_EQ(lExplorer.Kills, 1);
  EXPECT_EQ(Count("Files"), 0);
  EXPECT_TRUE(lForm.LabelDBSize->text().endsWith(QStringLiteral(" | 0 files")));
  lForm.ButtonClearCache->click();
  EXPECT_EQ(lExplorer.Kills, 2);
  EXPECT_TRUE(lForm.DoRefreshView);
}

// The filters of backup and restore, in the file dialog they are shown in:
// the names it lists from a folder of backups and others.
TEST_F(DBWindowsTest, TheBackupDialogsListTheirBackups)
{
  std::vector<TDBFileDialogRequest> lAsked;
  // Records the request and returns an empty name, which is how a cancelled dialog answers.
  // Neither call goes on to touch a file, and only the filters are kept.
  DataModuleHooks().AskFileName = [&](const TDBFileDialogRequest &r) {
    lAsked.push_back(r);
    return QString();
  };
  Module->BackupDatabase();
  Module->RestoreDatabase();
  ASSERT_EQ(lAsked.size(), 2u);
  const QString lFolder = Temp.File(QStringLiteral("backups"));
  QDir().mkpath(lFolder);
  // Two backups, a text file, and a file named just "klk", which has no extension and must not
  // slip through the pattern.
  for (const char *lName : {"old.klz", "new.klk", "notes.txt", "klk"})
    Temp.Write(QStringLiteral("backups/") + QLatin1String(lName), "x");
  // In the order of the calls above, since index i picks both the case and its recorded request.
  // Restoring also offers the older .klz files, while a backup is written as .klk only.
  const struct {
    const char *What;
    QStringList Listed;
  } kCases[] = {{"backup", {QStringLiteral("new.klk")}},
                {"restore", {QStringLiteral("new.klk"), QStringLiteral("old.klz")}}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].What);
    QFileDialog lDialog;
    // Only Qt's own dialog has the QFileSystemModel looked up below; a native one has no such
    // child.
    lDialog.setOption(QFileDialog::DontUseNativeDialog);
    // The request's filter has its text and pattern on either side of a bar, a form Qt does not
    // take, so it is converted first.
    lDialog.setNameFilter(DBFileDialogFilter(lAsked[i].Filter));
    lDialog.setDirectory(lFolder);
    auto *lModel = lDialog.findChild<QFileSystemModel *>();
    ASSERT_NE(lModel, nullptr);
    bool lLoaded = false;
    // The model reads folders in a thread of its own and reports through the event loop. It may
    // report other folders too, so only lFolder counts, and once set the flag stays set.
    QObject::connect(lModel, &QFileSystemModel::directoryLoaded,
                     [&](const QString &aLoaded) { lLoaded = lLoaded || aLoaded == lFolder; });
    QElapsedTimer lClock;
    lClock.start();
    // Events must be processed here or the signal never arrives. After five seconds the loop gives
    // up and the comparison below fails on the incomplete list instead of hanging.
    while (!lLoaded && lClock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QStringList lListed;
    const QModelIndex lRoot = lModel->index(lFolder);
    for (int r = 0; r < lModel->rowCount(lRoot); ++r)
      lListed << lModel->fileName(lModel->index(r, 0, lRoot));
    // Sorted because the model's order is not under test; the expected lists are alphabetical.
    lListed.sort();
    EXPECT_EQ(lListed, kCases[i].Listed);
  }
}

TEST_F(DBWindowsTest, EmptyingAsksForTheTickedItemsOnly)
{
  // Called twice. The first window removes only the bookmark, so the picture and folder rows are
  // still there the second time and need OR REPLACE. Each table then holds one row again.
  const auto lFill = [this] {
    Db().ExecSQL("INSERT OR REPLACE INTO Files (FullFilename) VALUES('/a.jpg');");
    Db().ExecSQL("INSERT OR REPLACE INTO Folders (Folder) VALUES('/a');");
    Db().ExecSQL("INSERT INTO FolderBookmarks (Name) VALUES('x');");
  };
  lFill();
  {
    TFormEmptyDatabase lForm(nullptr);
    lForm.CheckBoxBookmarks->setChecked(true);
    Dialogs.Push(mrOk);
    lForm.ButtonOK->click();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    // The question names just the ticked item, on a line of its own, so the user sees what will
    // go.
    EXPECT_EQ(Dialogs.Asked[0].Msg,
              QStringLiteral("Remove the following items from Kelno database?\r\n- All folder bookmarks.\r\n"));
    EXPECT_EQ(lForm.result(), QDialog::Accepted);
    EXPECT_EQ(Count("FolderBookmarks"), 0);
    EXPECT_EQ(Count("Files"), 1);
    EXPECT_EQ(Count("Folders"), 1);
  }
  lFill();
  {
    TFormEmptyDatabase lForm(nullptr);
    // A new dialog's result is 0, the same as Rejected. With -1 set beforehand, an unchanged value
    // shows that the window was neither accepted nor rejected.
    lForm.setResult(-1);
    // Forgets the first window's question, so that index 0 below is the message of this one.
    Dialogs.Asked.clear();
    Dialogs.Push(mrOk);
    lForm.ButtonOK->click(); // nothing ticked: the window stays
    EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("No options selected."));
    EXPECT_EQ(lForm.result(), -1);
    lForm.CheckBoxImages->setChecked(true);
    lForm.CheckBoxFolders->setChecked(true);
    Dialogs.Push(mrCancel);
    lForm.ButtonOK->click();
    EXPECT_EQ(lForm.result(), QDialog::Accepted); // closes OK, removing nothing
    // One row in each of the three tables, so the declined question removed nothing although the
    // window closed with OK.
    EXPECT_EQ(Count("Files") + Count("Folders") + Count("FolderBookmarks"), 3);
  }
}

TEST_F(DBWindowsTest, DataMoverSkipsFilesWithoutIPTCAndMovesWholeValues)
{
  QString lLong;
  for (int i = 0; i < 25; ++i)
    lLong += QStringLiteral("line %1 x\n").arg(i, 2, 10, QLatin1Char('0')); // 250 characters with breaks
  ASSERT_EQ(lLong.size(), 250);
  const QString lPng = Temp.File(QStringLiteral("p.png"));
  ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(lPng, "PNG"));
  const QString lJpeg = Jpeg(QStringLiteral("a.jpg"), lLong);
  const QString lNoRow = Jpeg(QStringLiteral("b.jpg"), QStringLiteral("short"));
  // None of the three files has a row in Files yet, so the move has to add rows and not just
  // update them.
  TFakeExplorer lExplorer({lPng, lJpeg, lNoRow});

  const TDataMovePreview lPngRow = DataMovePreview(Db(), lPng, amtIPTCCaption, amtDBTitle1, true);
  // Both columns show the notice, although only the source is an IPTC field.
  EXPECT_EQ(lPngRow.Current, QStringLiteral("[File does not support IPTC]"));
  EXPECT_EQ(lPngRow.New, QStringLiteral("[File does not support IPTC]"));
  const TDataMovePreview lLongRow = DataMovePreview(Db(), lJpeg, amtIPTCCaption, amtDBTitle1, true);
  // 203 is the first 200 characters plus three dots. The line breaks are gone from the preview,
  // and only from the preview: the move below has to store all 250 characters unchanged.
  EXPECT_EQ(lLongRow.New.size(), 203);
  EXPECT_TRUE(lLongRow.New.endsWith(QStringLiteral("...")));
  EXPECT_FALSE(lLongRow.New.contains(QLatin1Char('\n')));

  TFormDataMover lForm(nullptr);
  // The numbers are positions in the boxes, so a change in the order of their entries has to be
  // followed here.
  lForm.ComboFrom->setCurrentIndex(3); // IPTC Caption
  lForm.ComboTo->setCurrentIndex(0);   // Kelno Database Title 1
  lForm.show();
  ASSERT_EQ(lForm.ListReport->topLevelItemCount(), 3);
  EXPECT_EQ(lForm.ListReport->headerItem()->text(1), QStringLiteral("Current Kelno Database Title 1"));
  EXPECT_EQ(lForm.ListReport->topLevelItem(0)->text(0), QStringLiteral("p.png"));
  Dialogs.Push(mrYes);
  ASSERT_TRUE(lForm.MoveData());
  // The count includes p.png, which the move then skips: it is the number of files listed, not of
  // values found.
  EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("Are you sure you want to copy data for 3 files?"));
  EXPECT_TRUE(lForm.DataMoved);
  EXPECT_EQ(Value(QStringLiteral("SELECT Title1 FROM Files WHERE FullFilename='%1'").arg(lJpeg)), lLong);
  EXPECT_EQ(Value(QStringLiteral("SELECT Title1 FROM Files WHERE FullFilename='%1'").arg(lNoRow)),
            QStringLiteral("short"));
  // A skipped file leaves no empty row behind.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Files WHERE FullFilename='%1'").arg(lPng)), QStringLiteral("0"));

  // Back into the files' IPTC: only where the database has a value.
  EXPECT_TRUE(MoveFileData(Db(), lNoRow, amtDBTitle1, amtIPTCHeadline, true));
  EXPECT_EQ(Caption(lNoRow, 105), QStringLiteral("short"));
  // p.png has no row and cannot hold IPTC, so nothing is moved and the result is false. That is no
  // error, unlike the unreadable file further down, which throws.
  EXPECT_FALSE(MoveFileData(Db(), lPng, amtDBTitle1, amtIPTCHeadline, true));

  // A picture whose IPTC cannot be read still previews its database value, and is not written.
  Db().ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES('/gone/x.jpg', 'kept');");
  const TDataMovePreview lGone =
      DataMovePreview(Db(), QStringLiteral("/gone/x.jpg"), amtDBTitle1, amtIPTCHeadline, true);
  EXPECT_EQ(lGone.New, QStringLiteral("kept"));
  // In place of the unreadable value stands a notice in square brackets. Its wording is left open,
  // so only the bracket is checked.
  EXPECT_TRUE(lGone.Current.startsWith(QLatin1Char('['))) << lGone.Current.toStdString();
  EXPECT_THROW(MoveFileData(Db(), QStringLiteral("/gone/x.jpg"), amtDBTitle1, amtIPTCHeadline, true), std::exception);
}

TEST_F(DBWindowsTest, DataMoverRefusals)
{
  // The rules look at From, To, their difference, the file count and the file set. The last two
  // cases show that the set of all database files limits only the From side: an IPTC target is
  // allowed, and an empty text means no refusal.
  const struct {
    TKelnoDataMoveType From, To;
    TDataMoveFileSet Set;
    int Count;
    const char *Message;
  } kCases[] = {
      {amtNone, amtDBTitle1, dmfAll, 1, "Unable to move data. No \"From\" field selected."},
      {amtDBTitle1, amtNone, dmfAll, 1, "Unable to move data. No \"To\" field selected."},
      {amtDBLink, amtDBLink, dmfAll, 1, "Unable to move data. From type should be different from To type."},
      {amtDBLink, amtDBTitle2, dmfAll, 0, "Unable to move data. No files found."},
      {amtIPTCSource, amtDBTitle2, dmfDatabase, 1,
       "Unable to move data. The \"All files in Kelno database\" options only works if the From type is set to an "
       "Kelno database item."},
      {amtDBTitle2, amtIPTCSource, dmfDatabase, 1, ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(DataMoveRefusal(c.From, c.To, c.Set, c.Count), QString::fromLatin1(c.Message));
}

TEST_F(DBWindowsTest, ExportWizardWalksItsSteps)
{
  Db().ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES('/g/a.jpg', 'abc');");
  TFormDBExport lForm(nullptr);
  lForm.show();
  EXPECT_FALSE(lForm.ButtonBack->isEnabled());
  EXPECT_FALSE(lForm.EditFolder->isEnabled());
  lForm.NextClick();
  ASSERT_EQ(lForm.Step(), 1);
  // Makes sure the list is filled before item(0) is used below.
  ASSERT_GT(lForm.ListFields->count(), 10);
  EXPECT_EQ(lForm.ListFields->item(0)->text(), QStringLiteral("Filename"));
  // The refusal is shown in a message box, so it needs an answer even though the wizard stays on
  // the same step.
  Dialogs.Push(mrOk);
  lForm.NextClick(); // nothing checked
  EXPECT_EQ(lForm.Step(), 1);
  EXPECT_EQ(Dialogs.Asked.back().Msg, QStringLiteral("No fields selected."));
  lForm.ListFields->item(0)->setCheckState(Qt::Checked);
  lForm.NextClick();
  ASSERT_EQ(lForm.Step(), 2);
  EXPECT_EQ(lForm.ButtonNext->text(), QStringLiteral("Finish"));
  lForm.EditFileName->setText(Temp.File(QStringLiteral("out.txt")));
  // This answer is for the success message, which comes before the window closes.
  Dialogs.Push(mrOk);
  lForm.NextClick();
  EXPECT_EQ(Dialogs.Asked.back().Msg, QStringLiteral("Database data has been successfully exported to \"%1\".")
                                          .arg(Temp.File(QStringLiteral("out.txt"))));
  EXPECT_EQ(lForm.result(), QDialog::Accepted);
  // The wizard writes the same form as a direct export: byte order mark, enclosed fields and CRLF
  // at the end of each line. Only the checked field is in it.
  EXPECT_EQ(TTempFolder::Read(Temp.File(QStringLiteral("out.txt"))),
            QByteArray("\xEF\xBB\xBF\"Filename\"\r\n\"/g/a.jpg\"\r\n"));
}

TEST_F(DBWindowsTest, ImportWizardMapsTheHeaderAndImportsTheCheckedRows)
{
  // "Other" is no field of the table, so its chooser further down starts empty and the column is
  // not imported.
  const QString lFile = Temp.Write(QStringLiteral("in.csv"), "Filename,Title1,Other\n/g/a.jpg,abc,x\n/g/b.jpg,def,y\n");
  TFormDBImport lForm(nullptr);
  lForm.show();
  lForm.NextClick();
  const struct {
    QString Name;
    QString Message;
  } kRefusals[] = {
      {"", "No import file specified."},
      {Temp.File("none.csv"), QStringLiteral("Import file \"%1\" does not exist.\"").arg(Temp.File("none.csv"))}};
  for (const auto &r : kRefusals) {
    // Each bad name brings up its own message and leaves the wizard on step 1, so the next name
    // can be typed without going back.
    lForm.EditFileName->setText(r.Name);
    Dialogs.Push(mrOk);
    lForm.NextClick();
    EXPECT_EQ(lForm.Step(), 1);
    EXPECT_EQ(Dialogs.Asked.back().Msg, r.Message);
  }
  lForm.EditFileName->setText(lFile);
  lForm.NextClick();
  ASSERT_EQ(lForm.Step(), 2);
  EXPECT_EQ(lForm.SpinStartFromRow->value(), 2);
  EXPECT_EQ(lForm.ColumnChooser(0)->currentText(), QStringLiteral("Filename"));
  EXPECT_EQ(lForm.ColumnChooser(1)->currentText(), QStringLiteral("Title1"));
  EXPECT_EQ(lForm.ColumnChooser(2)->currentText(), QString());
  // Grid rows match the file's line numbers counted from 1: the header is 1, a.jpg is 2 and b.jpg
  // is 3.
  lForm.Grid->item(3, 0)->setCheckState(Qt::Unchecked); // the line of b.jpg
  Dialogs.Push(mrYesToAll);                             // the pictures do not exist
  Dialogs.Push(mrOk);
  lForm.NextClick();
  EXPECT_EQ(Dialogs.Asked.back().Msg, QStringLiteral("Data imported successfully."));
  EXPECT_EQ(lForm.result(), QDialog::Accepted);
  // The result holds a.jpg alone, so the unticked line was neither imported nor added as an empty
  // row.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(FullFilename || '=' || Title1) FROM Files")),
            QStringLiteral("/g/a.jpg=abc"));
}
