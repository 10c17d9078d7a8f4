// The explorer's file and folder operations on real files, a real image
// database and the test's own trash: delete, rename, new folder, turns
// (stored, in EXIF, lossless), edit, properties, default folder picture.

#include "ExplorerWindowFixture.h"
#include "common/AnotherAccount.h"
#include "core/ListInfoText.h"
#include "core/twshared/TwRenameSelection.h"
#include "core/twshared/TwUtils.h"
#include "database/SQLiteQt.h"
#include "imaging/LosslessJpeg.h"
#include "metadata/KelnoExif.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <sys/stat.h>

namespace {

// Works the explorer on real files and checks each operation in the places that must agree: the
// disk, the view, the model and the image database. A test makes its folder, opens the explorer
// and waits for the thumbnails, then selects items by their place in the view and acts. Answers to
// dialogs are queued before the act, since the dialog is answered while the operation runs, and
// the recorded requests are compared afterwards. Selections go by index, so a test that adds,
// removes or renames items has to count again from the new order.
bool HaveTool(const char *aTool)
{
  return !QStandardPaths::findExecutable(QLatin1String(aTool)).isEmpty();
}

// Asks exiftool for the number alone: -n gives the stored value instead of words and -s3 drops the
// tag name. The line end is trimmed, so the result compares directly with a text such as "6".
QByteArray ExifOrientation(const QString &aFile)
{
  QProcess p;
  p.start(QStringLiteral("exiftool"),
          {QStringLiteral("-s3"), QStringLiteral("-n"), QStringLiteral("-Orientation"), aFile});
  p.waitForFinished(60000);
  return p.readAllStandardOutput().trimmed();
}

// Gives the window fixture a private data home, and with it a private trash, plus helpers that
// read the view and the model separately. The old value of the variable is kept in a member and
// put back by the destructor, which runs before the base class closes the explorer.
class FileOps : public ExplorerWindow {
protected:
  // The trash of these tests is their own.
  FileOps() : fOldDataHome(qgetenv("XDG_DATA_HOME"))
  {
    // The base class is built first, so fTemp already exists here, and the explorer is created
    // later by Open(), so it starts with the new data home in place.
    qputenv("XDG_DATA_HOME", fTemp.File(QStringLiteral("xdg-data")).toLocal8Bit());
    QDir().mkpath(fTemp.File(QStringLiteral("xdg-data")));
    ResetConfirmRotateEXIF();
  }
  ~FileOps() override { qputenv("XDG_DATA_HOME", fOldDataHome); }
  // The desktop trash standard keeps deleted files under Trash/files in the data home. The name is
  // unchanged unless it is already taken there, and each test starts with an empty trash.
  QString Trashed(const QString &aName) const { return fTemp.File(QStringLiteral("xdg-data/Trash/files/")) + aName; }
  // Shown with every thumbnail loaded: the model knows the picture sizes.
  TFormImageExplorer &ShowFolder(const QString &aName, int aPictures)
  {
    TFormImageExplorer &e = Open();
    Show(Folder(aName, aPictures));
    Loaded();
    return e;
  }
  // Needed again after each RefreshView() whose result a test relies on. The last round of events
  // handles what the final thumbnail left in the queue.
  void Loaded()
  {
    EXPECT_TRUE(LoadDone());
    QCoreApplication::processEvents();
  }
  // Names in the order shown, folders included. They can equal ModelNames() only when no folder is
  // shown and the view runs by name.
  QStringList Captions() const
  {
    QStringList l;
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      l << lItems[i]->Caption();
    return l;
  }
  // Reads the model's own table of files, not the image database on disk. Sorting by name makes
  // the result independent of the view's order, and folders are not part of it.
  QStringList ModelNames() const
  {
    QStringList l;
    for (TSQLiteQuery q = fModel->SQLiteDatabase->Query("SELECT FileName FROM Files ORDER BY FileName;"); !q.Eof();
         q.Next())
      l << FieldText(q, 0);
    return l;
  }
  // Qt gives the focus only within the active window, so the explorer is made active first. Just
  // the press is sent, which is what the commands tested here react to. A key that is recognised
  // by its character needs aText, as "[" does.
  void Key(QWidget *aTarget, int aKey, Qt::KeyboardModifiers aModifiers, const QString &aText = QString())
  {
    QApplication::setActiveWindow(fExplorer.get());
    aTarget->setFocus();
    QKeyEvent lEvent(QEvent::KeyPress, aKey, aModifiers, aText);
    QCoreApplication::sendEvent(aTarget, &lEvent);
  }
  // aIndex is a place in the view, turned into the model's ID here. The model loads into one
  // shared record, so a copy is returned; otherwise a second call would change the first result.
  TMemImageInfo Record(int aIndex)
  {
    fModel->LoadMemImageInfo(fExplorer->ThumbView->Items()[aIndex]->ID, true);
    return fModel->MemImageInfo;
  }

  QByteArray fOldDataHome;
};

// A refusal is tested first, on the same selection, so that it also shows that nothing was lost
// before the second try. Five pictures less the last two leave three, and the selection must land
// on index 2, since the old indexes 3 and 4 are gone.
TEST_F(FileOps, DeletingTheLastTwoOfFiveSelectsTheNewLastAndARefusalKeepsThem)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("five"), 5);
  const QString lFolder = e.CurrentFolder().FullName;
  Select({3, 4});
  fDialogs.Push(mrNo);
  e.DeleteSelectedFiles(false);
  EXPECT_EQ(Captions().size(), 5) << "refused: nothing leaves";
  EXPECT_EQ(e.ThumbView->SelectedCount(), 2);

  fDialogs.Push(mrYes);
  e.DeleteSelectedFiles(false);
  EXPECT_TRUE(fDialogs.Asked.back().Msg.contains(QStringLiteral("trash")));
  EXPECT_EQ(Captions(), QStringList({"p000.jpg", "p001.jpg", "p002.jpg"}));
  EXPECT_EQ(ModelNames(), Captions());
  EXPECT_EQ(fModel->FileCount, 3);
  EXPECT_EQ(fModel->FileSortIDs.size(), 3);
  ASSERT_EQ(e.ThumbView->SelectedCount(), 1);
  EXPECT_EQ(e.ThumbView->Selected(), e.ThumbView->Items()[2]) << "the new last";
  // Missing from the folder is not enough: a permanent delete would pass that too. The file must
  // also be found in the trash.
  for (const char *n : {"p003.jpg", "p004.jpg"}) {
    EXPECT_FALSE(QFileInfo::exists(lFolder + QLatin1Char('/') + QLatin1String(n)));
    EXPECT_TRUE(QFileInfo::exists(Trashed(QLatin1String(n)))) << n;
  }
}

TEST_F(FileOps, TheDeleteKeyTrashesAndShiftDeleteSkipsTheTrash)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("keys"), 3);
  const QString lFolder = e.CurrentFolder().FullName;
  // Subfolders are shown and come before the files, which shifts the pictures by one: "sub" is 0,
  // p000 is 1 and p001 is 2.
  e.SetShowSubFolders(true);
  QDir().mkpath(lFolder + QStringLiteral("/sub"));
  // The subfolder was made behind the explorer's back, so the view is read anew before items are
  // picked by index.
  e.RefreshView();
  Loaded();
  ASSERT_EQ(Captions(), QStringList({"sub", "p000.jpg", "p001.jpg", "p002.jpg"}));
  // A picture and the folder, permanently.
  Select({0, 2});
  fDialogs.Push(mrYes);
  Key(e.ThumbView, Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_FALSE(fDialogs.Asked.empty());
  EXPECT_TRUE(fDialogs.Asked.back().Msg.contains(QStringLiteral("permanently")));
  EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/p001.jpg")));
  EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/sub")));
  EXPECT_FALSE(QFileInfo::exists(Trashed(QStringLiteral("p001.jpg"))));
  EXPECT_EQ(Captions(), QStringList({"p000.jpg", "p002.jpg"}));
  // The folder has to leave both the count and the list of sort IDs, or the model would go on
  // offering an item the view no longer has.
  EXPECT_EQ(fModel->FolderCount, 0) << "the folder leaves the model too";
  EXPECT_EQ(fModel->FolderSortIDs.size(), 0);

  // Index 0 was the subfolder before; with that gone it is p000.jpg.
  Select({0});
  fDialogs.Push(mrYes);
  Key(e.ThumbView, Qt::Key_Delete, Qt::NoModifier);
  EXPECT_TRUE(QFileInfo::exists(Trashed(QStringLiteral("p000.jpg"))));
  EXPECT_EQ(Captions(), QStringList({"p002.jpg"}));
}

TEST_F(FileOps, ASecondNewFolderIsNewFolder2AndIsShown)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("base"), 1);
  const QString lBase = e.CurrentFolder().FullName;
  e.CreateNewFolder(lBase);
  EXPECT_TRUE(QFileInfo(lBase + QStringLiteral("/New Folder")).isDir());
  // The name is taken now, so a 2 is added without a space. The explorer then moves into the new
  // folder and opens its name for editing in the tree.
  e.CreateNewFolder(lBase);
  EXPECT_TRUE(QFileInfo(lBase + QStringLiteral("/New Folder2")).isDir());
  EXPECT_EQ(e.CurrentFolder().FullName, lBase + QStringLiteral("/New Folder2"));
  EXPECT_TRUE(e.DockFolders->isVisible());
  // The name editor is found through the focus, and must lie inside the tree. This checks in one
  // go that it opened and that typing would reach it.
  const auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_TRUE(lEditor && e.FolderTree->isAncestorOf(lEditor)) << "its name is being edited";
  EXPECT_EQ(lEditor->text(), QStringLiteral("New Folder2"));
  // A parent that does not exist is reported by an exception, so callers have to be ready for one.
  EXPECT_THROW(e.CreateNewFolder(lBase + QStringLiteral("/missing")), std::exception);
}

TEST_F(FileOps, ACaptionRenamesTheFileAndAnotherExtensionAsksFirst)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("names"), 2);
  const QString lFolder = e.CurrentFolder().FullName;
  Select({0});
  e.RotateSelectedImages(9000, false); // gives the picture a database row
  // Goes the way of a user: opens the editor on the caption, replaces the text and commits it. The
  // assertion inside leaves just the lambda, not the test.
  const auto lEditCaption = [&](const QString &aText) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last editor
    e.ThumbView->EditCaption();
    auto *lEdit = e.ThumbView->findChild<QLineEdit *>();
    ASSERT_NE(lEdit, nullptr);
    lEdit->setText(aText);
    e.ThumbView->SaveCaptionEdit();
  };
  // The queued No answers the question about changing .jpg to .png. The next rename keeps .jpg,
  // and the count of requests staying at 1 shows that the question depends on the extension.
  fDialogs.Push(mrNo);
  lEditCaption(QStringLiteral("p000.png"));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("extension")));
  EXPECT_TRUE(QFileInfo::exists(lFolder + QStringLiteral("/p000.jpg")));
  EXPECT_EQ(Captions().first(), QStringLiteral("p000.jpg")) << "a refused rename keeps the caption";

  lEditCaption(QStringLiteral("harbour at dusk.jpg"));
  EXPECT_EQ(fDialogs.Asked.size(), 1u) << "the same extension asks nothing";
  const QString lNew = lFolder + QStringLiteral("/harbour at dusk.jpg");
  EXPECT_TRUE(QFileInfo::exists(lNew));
  EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/p000.jpg")));
  // One rename has to reach four places: the file, the item in the view, the model's record and
  // the row in the image database. The rotation saved beforehand shows that the row was carried
  // over and not made anew.
  EXPECT_EQ(e.ThumbView->Items()[0]->FullFileName(), lNew);
  EXPECT_EQ(Record(0).FullFilename, lNew);
  EXPECT_TRUE(fDatabase->FileExistsInDB(lNew));
  EXPECT_FALSE(fDatabase->FileExistsInDB(lFolder + QStringLiteral("/p000.jpg")));
  EXPECT_EQ(fDatabase->LoadImageRotationInfoFromDB(lNew), 9000) << "the record moved with the file";

  // Another file of that name is never replaced.
  fDialogs.Push(mrOk);
  // p001.jpg is the second picture, still in the folder, so the rename would overwrite it.
  lEditCaption(QStringLiteral("p001.jpg"));
  EXPECT_TRUE(fDialogs.Asked.back().Msg.contains(QStringLiteral("already exists")));
  EXPECT_TRUE(QFileInfo::exists(lNew));

  // A name that leads out of the folder goes back, and the user is told why.
  fDialogs.Push(mrOk);
  lEditCaption(QStringLiteral("../escaped.jpg"));
  EXPECT_EQ(fDialogs.Asked.back().Msg, NameRefusal(QStringLiteral("../escaped.jpg")));
  EXPECT_TRUE(QFileInfo::exists(lNew));
  // The name would have led one level up, into the test's own folder, so that is where a stray
  // file is looked for.
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("escaped.jpg"))));
  EXPECT_EQ(Captions().first(), QStringLiteral("harbour at dusk.jpg"));
}

// F2 on a name the folder will not let change refuses at once, with the
// reason, and opens no editor: a read-only folder, a sticky folder holding
// another account's file (as nobody: root passes both), a file already gone
// (which leaves the view). The folder tree's F2 is refused the same way.
TEST_F(FileOps, F2OnANameThatCannotChangeSaysWhyAtOnce)
{
  // A rename needs write access to the folder holding the name, not to the file. That is why the
  // cases below change the mode of the folder, and for the tree the mode of its parent.
  TFormImageExplorer &e = ShowFolder(QStringLiteral("names"), 3);
  const QString lFolder = e.CurrentFolder().FullName;
  const QString lFile = lFolder + QStringLiteral("/p000.jpg");
  const QString lCannot = QStringLiteral("Unable to rename \"%1\". %2.");
  // Presses F2 as the account nobody and tells whether exactly one message came. The switch of
  // account lasts until the lambda returns, so the checks after it run as before. If the switch is
  // not possible the result is false, and the test stops instead of passing for the wrong reason.
  const auto lF2 = [&](QWidget *aOn) {
    fDialogs.Push(mrOk);
    const size_t lAsked = fDialogs.Asked.size();
    TAsNobody lNobody;
    if (!lNobody.Active())
      return false;
    Key(aOn, Qt::Key_F2, Qt::NoModifier);
    return fDialogs.Asked.size() == lAsked + 1;
  };
  const struct {
    const char *Name;
    // 0555 takes the write right from everybody. 01777 gives it to everybody, but the sticky bit
    // lets only the owner of the file, of the folder or root rename an entry, so the two cases
    // fail for different reasons and must give different texts.
    mode_t Mode;
    const char *Reason;
  } kFolders[] = {{"a read-only folder", 0555, "Its folder is read-only"},
                  {"a sticky folder", 01777, "File belongs to another account"}};
  {
    TOpenToNobody lPass({lFolder}, false);
    for (const auto &f : kFolders) {
      SCOPED_TRACE(f.Name);
      ASSERT_EQ(::chmod(QFile::encodeName(lFolder).constData(), f.Mode), 0);
      Select({0});
      ASSERT_TRUE(lF2(e.ThumbView)) << "one refusal";
      EXPECT_EQ(fDialogs.Asked.back().Msg, lCannot.arg(lFile, QLatin1String(f.Reason)));
      EXPECT_FALSE(e.ItemView().Editing());
    }
    // A folder in a read-only parent, renamed in the tree.
    ASSERT_EQ(::chmod(QFile::encodeName(lFolder).constData(), 0555), 0);
    // The index is taken while the parent can still be changed; the mode is narrowed just around
    // the key press.
    const QModelIndex lNode = e.FolderTreeModel->index(lFolder);
    ASSERT_TRUE(lNode.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(lFolder).absolutePath()).constData(), 0555), 0);
    e.FolderTree->setCurrentIndex(lNode);
    // The result is kept and checked after the parent's mode is back. An assertion at this point
    // would leave the test with a read-only folder behind it.
    const bool lTreeRefused = lF2(e.FolderTree);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(lFolder).absolutePath()).constData(), 0755), 0);
    ASSERT_TRUE(lTreeRefused);
    EXPECT_EQ(fDialogs.Asked.back().Msg, lCannot.arg(lFolder, QStringLiteral("Its folder is read-only")));
    // An editor object may outlive its use until its deferred deletion, so what counts is that
    // none is visible.
    for (const QLineEdit *lEditor : e.FolderTree->viewport()->findChildren<QLineEdit *>())
      EXPECT_FALSE(lEditor->isVisible()) << "no name editor";
  }
  // The rest needs a writable folder: a file is removed next, and the last part expects a name
  // that may be changed.
  ASSERT_EQ(::chmod(QFile::encodeName(lFolder).constData(), 0755), 0);

  // Gone: said at once, and its stale thumbnail leaves the view and the model.
  ASSERT_TRUE(QFile::remove(lFolder + QStringLiteral("/p001.jpg")));
  // Index 1 is still p001.jpg, because the view has not yet noticed that the file is gone.
  Select({1});
  fDialogs.Push(mrOk);
  Key(e.ThumbView, Qt::Key_F2, Qt::NoModifier);
  EXPECT_EQ(fDialogs.Asked.back().Msg,
            QStringLiteral("Unable to rename \"%1\": it no longer exists. It was deleted or moved outside Kelno.")
                .arg(lFolder + QStringLiteral("/p001.jpg")));
  EXPECT_FALSE(e.ItemView().Editing());
  // The stale item must go from the view and the model together; if one kept it, the indexes of
  // the two would no longer match.
  EXPECT_EQ(Captions(), QStringList({"p000.jpg", "p002.jpg"}));
  EXPECT_EQ(ModelNames(), Captions());

  // A name that may change opens the editor, and nothing is said.
  const size_t lAsked = fDialogs.Asked.size();
  // The counterpart to the refusals: without it, an F2 that refused everything would pass the
  // cases above.
  Select({0});
  Key(e.ThumbView, Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(e.ItemView().Editing());
  EXPECT_EQ(fDialogs.Asked.size(), lAsked);
}

TEST_F(FileOps, AFolderRenamedInTheTreeTakesItsRecordsAlongAndIsShown)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("tree"), 0);
  const QString lOld = Folder(QStringLiteral("tree/before"), 1);
  // Gives the picture a row in the image database, so that there is a record to follow the
  // folder's new name.
  fDatabase->SaveImageSelected(lOld + QStringLiteral("/p000.jpg"), false);
  const QModelIndex lNode = e.FolderTreeModel->index(lOld);
  ASSERT_TRUE(e.FolderTreeModel->flags(lNode) & Qt::ItemIsEditable);
  fDialogs.Push(mrOk);
  // The refusal comes back at once as false, but the message arrives later through the event loop,
  // which is why it is waited for.
  EXPECT_FALSE(e.FolderTreeModel->setData(lNode, QStringLiteral("../elsewhere"))) << "one name, in its folder";
  ASSERT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); })) << "and the user is told why";
  EXPECT_EQ(fDialogs.Asked.back().Msg, NameRefusal(QStringLiteral("../elsewhere")));
  EXPECT_TRUE(QFileInfo(lOld).isDir());

  // The return value says nothing about the disk yet, since the rename runs afterwards. The tests
  // that follow wait for the picture under its new path.
  e.FolderTreeModel->setData(lNode, QStringLiteral("after")); // renamed once the editor's commit is over
  const QString lNew = fTemp.File(QStringLiteral("tree/after"));
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(lNew + QStringLiteral("/p000.jpg")).isFile(); }));
  EXPECT_FALSE(QFileInfo::exists(lOld));
  // The row belongs to a picture inside the folder, so its stored path has to change though the
  // picture's own name did not.
  EXPECT_TRUE(fDatabase->FileExistsInDB(lNew + QStringLiteral("/p000.jpg")));
  EXPECT_FALSE(fDatabase->FileExistsInDB(lOld + QStringLiteral("/p000.jpg")));
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lNew; }));
}

// The folder shown deleted by another program, with a title typed for one of
// its pictures: the explorer goes to the stand-in folder (the last source
// folder here) and says that the folder and the edit are gone; nothing of the
// edit is written anywhere.
TEST_F(FileOps, TheFolderShownDeletedOutsideIsSaidWithTheEditItTookAlong)
{
  const QString lSource = Folder(QStringLiteral("source"), 1);
  Settings.LastSourceFolder = lSource;
  TFormImageExplorer &e = ShowFolder(QStringLiteral("gone"), 2);
  const QString lGone = e.CurrentFolder().FullName;
  Settings.LastSourceFolder = lSource; // the options the explorer read had none
  Select({0});
  // The panels' update for the selection saves what is typed: it comes first.
  ASSERT_TRUE(WaitFor([&] { return !e.findChild<QTimer *>(QStringLiteral("PanelUpdate"))->isActive(); }));
  e.MemoTitle1->setPlainText(QStringLiteral("typed, never saved"));
  // Confirms that the panel took the text as an unsaved change. Without that the message would
  // have no edit to report.
  ASSERT_TRUE(e.ImageInfo->TitleModified);

  fDialogs.Push(mrOk);
  // Moved away in one step: deleted file by file, the pictures could go a
  // refresh before their folder does.
  ASSERT_TRUE(QDir().rename(lGone, fTemp.File(QStringLiteral("moved"))));
  ASSERT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); })) << "nothing was said";
  // The lost folder and the lost edit are told in one message, not in two one after the other.
  EXPECT_EQ(fDialogs.Asked.size(), 1u) << fDialogs.Messages().join('\n').toStdString();
  EXPECT_EQ(fDialogs.Asked[0].Msg.toStdString(),
            QStringLiteral("The folder \"%1\" no longer exists: it was deleted or moved outside Kelno. Kelno shows "
                           "\"%2\" instead.\n\nThe changes typed in the image or folder panel for it could not be "
                           "saved.")
                .arg(lGone, lSource)
                .toStdString());
  EXPECT_EQ(e.CurrentFolder().FullName, lSource);
  EXPECT_EQ(Captions(), QStringList({QStringLiteral("p000.jpg")}));
  EXPECT_FALSE(e.ImageInfo->TitleModified);
  EXPECT_FALSE(fDatabase->FileExistsInDB(lGone + QStringLiteral("/p000.jpg"))) << "the edit went nowhere";
  // The picture still exists under the moved folder, so a save that followed it there would leave
  // a row. Neither the old path nor the new one may have any.
  EXPECT_FALSE(fDatabase->FileExistsInDB(fTemp.File(QStringLiteral("moved/p000.jpg"))));
  // Nothing more is asked when the stand-in folder is left.
  e.ChangeImageFolder(fTemp.Path(), false);
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
}

// Started on a folder of the command line, the explorer stands it in for
// every other folder shown that is moved away, as long as it exists itself;
// then the last source folder stands in.
TEST_F(FileOps, AFolderShownMovedAwayGivesWayToTheCommandLineFolderWhileItExists)
{
  const QString lStart = Folder(QStringLiteral("start"), 1), lSource = Folder(QStringLiteral("source"), 2);
  // Set before Open() so that the explorer starts with it; the fixture's destructor clears it for
  // the next test.
  CommandLineFolder = lStart;
  TFormImageExplorer &e = Open();
  // No folder is passed, so the one shown first is the explorer's own choice and must be that of
  // the command line.
  Show();
  ASSERT_EQ(e.CurrentFolder().FullName, lStart);
  Settings.LastSourceFolder = lSource; // the options the explorer read had none
  const struct {
    const char *Shown;
    QString StandIn;
    bool StartGoesFirst;
  } kRows[] = {{"first", lStart, false}, {"second", lStart, false}, {"third", lSource, true}};
  // The rows build on one another. The first two leave the start folder in place and show that it
  // serves more than once; the third moves it away first and so needs the last source folder.
  // Another order would leave the later rows without a start folder.
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Shown);
    if (r.StartGoesFirst) {
      ASSERT_TRUE(QDir().rename(lStart, lStart + QStringLiteral(" moved")));
    }
    // A folder of its own for each row, as the one before has been moved away.
    const QString lShown = Folder(QLatin1String(r.Shown), 1);
    e.ChangeImageFolder(lShown, false);
    ASSERT_EQ(e.CurrentFolder().FullName, lShown);
    fDialogs.Push(mrOk);
    const size_t lAsked = fDialogs.Asked.size();
    ASSERT_TRUE(QDir().rename(lShown, lShown + QStringLiteral(" moved")));
    ASSERT_TRUE(WaitFor([&] { return fDialogs.Asked.size() > lAsked; })) << "nothing was said";
    EXPECT_EQ(e.CurrentFolder().FullName, r.StandIn);
  }
}

// The gallery data cannot follow a new name: with a database that cannot be
// written the rename is refused before the disk changes, and when the
// records fail to follow the rename is undone. Either is said in plain
// words, and the file and its data keep the old name.
TEST_F(FileOps, ARenameWhoseDataCannotFollowIsRefusedOrUndoneAndSaidPlainly)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("kept"), 2);
  const QString lFolder = e.CurrentFolder().FullName;
  const QString lSub = Folder(QStringLiteral("other/sub"), 1);
  const QString lFile = lFolder + QStringLiteral("/p000.jpg");
  // Both pictures get a row first. The trigger used below fires on updates of existing rows, so
  // without them nothing would be there to refuse.
  fDatabase->SaveImageSelected(lFile, false);
  fDatabase->SaveImageSelected(lSub + QStringLiteral("/p000.jpg"), false);
  TSQLiteDatabase &db = *fDatabase->SQLiteDatabase;
  // Closing matters as much as the mode: a temporary trigger lives in its connection, so reopening
  // also removes the one from the second case.
  const auto lReopen = [&](bool aReadOnly) {
    db.Close();
    db.Open(U8(Settings.DatabaseFile), aReadOnly);
  };
  const auto lCaption = [&](const QString &aText) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last editor
    Select({0});
    e.ThumbView->EditCaption();
    auto *lEdit = e.ThumbView->findChild<QLineEdit *>();
    ASSERT_NE(lEdit, nullptr);
    lEdit->setText(aText);
    e.ThumbView->SaveCaptionEdit();
  };
  const struct {
    const char *Case;
    std::function<void()> Break;
    QString Said;
  } kCases[] = {
      {"read-only database", [&] { lReopen(true); },
       QStringLiteral("cannot be written (it is read-only), so its gallery data")},
      {"records refused",
       [&] {
         // The database is writable again here, so the early refusal does not apply and the rename
         // goes ahead. The trigger then aborts the update of Files, which forces the way back: the
         // file has to get its old name again.
         lReopen(false);
         db.ExecSQL(
             "CREATE TEMP TRIGGER Refuse BEFORE UPDATE ON main.Files BEGIN SELECT RAISE(ABORT, 'refused'); END;");
       },
       QStringLiteral("could not follow the new name into the image database")},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Case);
    c.Break();
    // Emptied for each step, so that the count and index 0 below refer to this step's message
    // alone.
    fDialogs.Asked.clear();
    fDialogs.Push(mrOk);
    lCaption(QStringLiteral("renamed.jpg"));
    ASSERT_EQ(fDialogs.Asked.size(), 1u) << fDialogs.Messages().join(QLatin1String("\n---\n")).toStdString();
    const QString lSaid = fDialogs.Asked[0].Msg;
    EXPECT_TRUE(lSaid.startsWith(QStringLiteral("\"%1\" was not renamed: ").arg(lFile))) << lSaid.toStdString();
    EXPECT_TRUE(lSaid.contains(c.Said)) << lSaid.toStdString();
    // The user must not be shown database statements; the two texts looked for would come from
    // such a statement.
    EXPECT_FALSE(lSaid.contains(QLatin1String("FROM Files")) || lSaid.contains(QLatin1String("UPDATE")))
        << lSaid.toStdString();
    // In the second case the file may have had the new name for a moment, so the old name has to
    // exist and the new one must be gone.
    EXPECT_TRUE(QFileInfo::exists(lFile));
    EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/renamed.jpg")));
    EXPECT_EQ(Captions().first(), QStringLiteral("p000.jpg"));
    EXPECT_EQ(Record(0).FullFilename, lFile);

    // The folder tree's rename alike.
    fDialogs.Asked.clear();
    fDialogs.Push(mrOk);
    // The same two failures through the tree, where the message comes later by the event loop and
    // a whole folder has to keep its name.
    e.FolderTreeModel->setData(e.FolderTreeModel->index(lSub), QStringLiteral("sub2"));
    EXPECT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); }));
    EXPECT_TRUE(QFileInfo(lSub).isDir());
    EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("other/sub2"))));
  }
  lReopen(false);
  EXPECT_TRUE(fDatabase->FileExistsInDB(lFile));
  EXPECT_TRUE(fDatabase->FileExistsInDB(lSub + QStringLiteral("/p000.jpg")));
  EXPECT_FALSE(fDatabase->FileExistsInDB(lFolder + QStringLiteral("/renamed.jpg")));
}

TEST_F(FileOps, RightTurnsTheSelectedPicturesNotTheFolder)
{
  Settings.EXIFAutoRotate = false;
  TFormImageExplorer &e = ShowFolder(QStringLiteral("turn"), 3);
  e.SetShowSubFolders(true);
  QDir().mkpath(e.CurrentFolder().FullName + QStringLiteral("/sub"));
  e.RefreshView();
  Loaded();
  // Indexes with the subfolder in front: 0 is "sub", 1 is p000, 2 is p001 and 3 is p002. The
  // folder is selected on purpose, to show that a turn passes over it.
  Select({0, 1, 3});
  // The crop is put into the model and the image database, because the turn has to change both and
  // each is read back on its own.
  fModel->SaveCrop(e.ThumbView->Items()[1]->ID, ctAll, TRect{8, 4, 24, 20});
  fDatabase->SaveCropRect(e.ThumbView->Items()[1]->FullFileName(), ctAll, TRect{8, 4, 24, 20});
  e.ActionRotateRight->trigger();
  EXPECT_EQ(e.ActionRotateRight->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  EXPECT_EQ(e.ActionRotateLeft->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  for (int i : {1, 3}) {
    const TMemImageInfo r = Record(i);
    EXPECT_EQ(r.Rotation, 9000) << i;
    // A quarter turn swaps the sides, so 64 x 48 is recorded as 48 x 64. Rotation counts
    // hundredths of a degree, 9000 for 90.
    EXPECT_EQ(std::pair(r.Width, r.Height), std::pair(48, 64)) << i;
    EXPECT_EQ(fDatabase->LoadImageRotationInfoFromDB(r.FullFilename), 9000) << i;
    EXPECT_EQ(e.ThumbView->Items()[i]->Rotation(), 9000) << i;
  }
  // Turned right in a height of 48, the crop 8, 4, 24, 20 gets left 48 - 20 = 28, top 8, right 48
  // - 4 = 44 and bottom 24.
  EXPECT_EQ(Record(1).TNCrop, (TRect{28, 8, 44, 24})) << "turned within 64 x 48";
  EXPECT_EQ(fDatabase->LoadThumbnailRect(Record(1).FullFilename, ctThumbnail), (TRect{28, 8, 44, 24}));
  EXPECT_EQ(Record(2).Rotation, 0) << "not selected";

  // "[" turns left, "]" right; a stored 27000 turned right is 0.
  Select({2});
  // Left from 0 gives 27000 and not -9000, as values stay within one full turn of 36000. The right
  // turn after it makes 36000, which is stored as 0.
  Key(e.ThumbView, Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("["));
  EXPECT_EQ(Record(2).Rotation, 27000);
  Key(e.ThumbView, Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]"));
  EXPECT_EQ(Record(2).Rotation, 0);
  e.ActionRotate180->trigger();
  EXPECT_EQ(Record(2).Rotation, 18000);
  e.ActionRotateReset->trigger();
  EXPECT_EQ(Record(2).Rotation, 0);
}

TEST_F(FileOps, TheTurnGoesIntoTheEXIFOrientationAndAResetFollowsIt)
{
  if (!HaveTool("exiftool"))
    GTEST_SKIP() << "exiftool is not available";
  Settings.EXIFAutoRotate = true;
  Settings.EXIFSaveOrientationOnRotate = true;
  Settings.EXIFRotationConfirmSave = false;
  const QString lFolder = Folder(QStringLiteral("exif"), 1);
  const QString lFile = lFolder + QStringLiteral("/p000.jpg");
  // The # makes exiftool take the value as the number 1, upright, instead of as words. The file
  // thus starts with an orientation the turns can change.
  ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                           QStringLiteral("-Orientation#=1"), lFile}),
            0);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  Loaded();
  Select({0});
  // Each step starts where the last one ended: 0 + 9000 is 9000, then + 18000 is 27000, then +
  // 9000 is 36000 and so 0. The orientations 6, 8 and 1 are the EXIF values for those angles.
  const struct {
    QAction *Command;
    int32_t Rotation;
    const char *Orientation;
  } kSteps[] = {{e.ActionRotateRight, 9000, "6"}, {e.ActionRotate180, 27000, "8"}, {e.ActionRotateRight, 0, "1"}};
  for (const auto &s : kSteps) {
    s.Command->trigger();
    EXPECT_EQ(Record(0).Rotation, s.Rotation);
    EXPECT_EQ(ExifOrientation(lFile), QByteArray(s.Orientation)) << s.Rotation;
  }
  // Without writing the orientation, a reset goes back to what the file says.
  Settings.EXIFSaveOrientationOnRotate = false;
  // Changed outside the explorer, after the last step had left the file at 1. A reset that relied
  // on what was known before would give 0 instead of 9000.
  ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                           QStringLiteral("-Orientation#=6"), lFile}),
            0);
  e.ActionRotateReset->trigger();
  const TMemImageInfo r = Record(0);
  EXPECT_EQ(r.Rotation, 9000);
  EXPECT_EQ(std::pair(r.Width, r.Height), std::pair(48, 64));
}

TEST_F(FileOps, ALosslessTurnChangesTheFileAndItsRecordAndStopsAtANonJpeg)
{
  Settings.EXIFAutoRotate = false;
  const QString lFolder = Folder(QStringLiteral("lossless"), 0);
  // The sides are no multiples of 16, so a lossless turn cannot keep everything: the height of 45
  // holds two whole blocks of 16, and 32 rows remain. The other tests' 64 x 48 would need no
  // trimming.
  MakeJpegs(lFolder, 2, 70, 45);
  QImage(20, 20, QImage::Format_RGB32).save(lFolder + QStringLiteral("/p002.png"), "PNG");
  TFormImageExplorer &e = Open();
  Show(lFolder);
  Loaded();
  ASSERT_EQ(Captions(), QStringList({"p000.jpg", "p001.jpg", "p002.png"}));
  fModel->SaveCrop(e.ThumbView->Items()[0]->ID, ctThumbnail, TRect{60, 0, 70, 10});
  fDatabase->SaveCropRect(lFolder + QStringLiteral("/p000.jpg"), ctThumbnail, TRect{60, 0, 70, 10});
  const QByteArray lPng = TTempFolder::Read(lFolder + QStringLiteral("/p002.png"));
  // The PNG ends the run after the two JPEG files, which lose their bottom
  // edges once the question about them is answered Yes.
  Select({0, 1, 2});
  fDialogs.Push(mrYes);
  e.LossJPEGTransformSelected(ljRotate90);
  for (int i : {0, 1}) {
    const TMemImageInfo r = Record(i);
    // Turned right, the trimmed height of 32 becomes the width and the full width of 70 the
    // height. The width needs no trimming, since its incomplete blocks end up at the bottom edge,
    // where a JPEG may have them.
    EXPECT_EQ(std::pair(r.Width, r.Height), std::pair(32, 70)) << "the size follows the trimmed file";
    // The pixels themselves have turned, so a stored rotation on top would turn the picture twice.
    EXPECT_EQ(r.Rotation, 0) << "the stored rotation stays";
    EXPECT_EQ(r.Size, QFileInfo(r.FullFilename).size());
    TBitmap32 b;
    const QByteArray lData = TTempFolder::Read(r.FullFilename);
    // The file is decoded as well, since the record alone could claim a size the file does not
    // have.
    DecodeJpeg(reinterpret_cast<const uint8_t *>(lData.constData()), size_t(lData.size()), 0, 0, b);
    EXPECT_EQ(std::pair(b.Width(), b.Height()), std::pair(32, 70));
  }
  // The crop is turned within the trimmed height: 60, 0, 70, 10 gets left 32 - 10 = 22, top 60,
  // right 32 - 0 = 32 and bottom 70. With the old height of 45 the left would be 35, outside the
  // new width.
  EXPECT_EQ(Record(0).TNCrop, (TRect{22, 60, 32, 70}));
  EXPECT_EQ(fDatabase->LoadThumbnailRect(lFolder + QStringLiteral("/p000.jpg"), ctThumbnail), (TRect{22, 60, 32, 70}))
      << "a full refresh keeps the turned crop";
  EXPECT_EQ(TTempFolder::Read(lFolder + QStringLiteral("/p002.png")), lPng);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  // Two, though three files are selected: the question counts the JPEG files that lose an edge,
  // not the PNG.
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("these 2 pictures")))
      << fDialogs.Asked[0].Msg.toStdString();
}

TEST_F(FileOps, EditPassesTheFileAsOneArgumentAndWithoutAnEditorNoStartsNothing)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("edit"), 1);
  // Space, both kinds of quotes, a dollar sign and a semicolon: a shell would split or replace
  // parts of this name, so it arrives whole only if it is passed as one argument.
  const QString lFile = e.CurrentFolder().FullName + QStringLiteral("/it's \"a\" $HOME;pic.jpg");
  ASSERT_TRUE(QFile::rename(e.CurrentFolder().FullName + QStringLiteral("/p000.jpg"), lFile));
  e.RefreshView();
  Loaded();
  Select({0});
  Settings.DefaultImageEditor.clear();
  int lAsked = 0;
  // Replaces the file chooser by a counter, which shows that after No the user isn't asked for an
  // editor at all.
  e.AskImageEditor = [&] {
    ++lAsked;
    return QString();
  };
  fDialogs.Push(mrNo);
  e.EditSelectedFiles();
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Cannot edit image. No valid editor specified. Do you want to select "
                                                  "the default image editor now?"));
  EXPECT_EQ(lAsked, 0);

  // The editor chosen after Yes gets the file.
  const QString lEditor = fTemp.Write(QStringLiteral("editor.sh"),
                                      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
  // The script can be started only with the execute right. It writes each argument on a line of
  // its own to a file beside itself, so a split name would show as several lines.
  QFile::setPermissions(lEditor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  e.AskImageEditor = [&] { return lEditor; };
  fDialogs.Push(mrYes);
  e.EditSelectedFiles();
  EXPECT_EQ(Settings.DefaultImageEditor, lEditor);
  // The editor runs as a process of its own and the call does not wait for it, so the output is
  // awaited.
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(lEditor + QStringLiteral(".out")).size() > 0; }));
  EXPECT_EQ(QString::fromUtf8(TTempFolder::Read(lEditor + QStringLiteral(".out"))), lFile + QLatin1Char('\n'));
}

TEST_F(FileOps, PropertiesWithoutAFileManagerShowASmallBox)
{
  // No session bus: no file manager answers.
  const QByteArray lBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // Points to a socket that does not exist, so the result does not depend on a file manager
  // running on the machine of the test.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelno-test-bus");
  TFormImageExplorer &e = ShowFolder(QStringLiteral("props"), 1);
  Select({0});
  fDialogs.Push(mrOk);
  e.ShowSelectedProperties();
  // Put back before the first assertion, so that a failure cannot leave later tests without their
  // bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", lBus);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  const TDialogRequest &r = fDialogs.Asked[0];
  EXPECT_EQ(r.Caption, QStringLiteral("p000.jpg Properties"));
  EXPECT_TRUE(r.Msg.startsWith(QStringLiteral("Type: ")));
  EXPECT_TRUE(r.Msg.contains(QStringLiteral("\nName: p000.jpg\n")));
  EXPECT_TRUE(r.Msg.contains(QStringLiteral("Picture size: 64 x 48")));
  EXPECT_EQ(r.Buttons, MsgDlgButtons({mbOK}));
}

TEST_F(FileOps, TheFocusedPictureBecomesTheFoldersDefaultPicture)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("default"), 2);
  Select({1});
  e.ActionDefaultFolderImage->trigger();
  // A fresh record with just the name is filled from the database, which shows that the choice was
  // saved and not merely set in the folder on display.
  TFolderInfo lStored;
  lStored.FullName = e.CurrentFolder().FullName;
  fDatabase->LoadFolderDBInfo(lStored);
  EXPECT_EQ(lStored.DefaultImage, e.ThumbView->Items()[1]->FullFileName());
  EXPECT_EQ(e.CurrentFolder().DefaultImage, lStored.DefaultImage);
}

TEST_F(FileOps, DeleteImageByNameAndCropIconsForTheViewerAndCropWindow)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("entry"), 3);
  const int32_t lID = e.ThumbView->Items()[2]->ID;
  // ctAll covers both crops of an item, so the two rectangles of the thumbnail are checked, and
  // the model's record too.
  e.SetUserDefinedCropIcon(lID, ctAll, TRect{1, 2, 30, 40});
  EXPECT_EQ(e.ThumbView->Items()[2]->CropRect(), (TRect{1, 2, 30, 40}));
  EXPECT_EQ(e.ThumbView->Items()[2]->CropRect2(), (TRect{1, 2, 30, 40}));
  EXPECT_EQ(Record(2).ImageCrop, (TRect{1, 2, 30, 40}));

  fDialogs.Push(mrYes);
  e.DeleteImageByName(e.CurrentFolder().FullName + QStringLiteral("/p001.jpg"));
  EXPECT_EQ(Captions(), QStringList({"p000.jpg", "p002.jpg"}));
  EXPECT_TRUE(QFileInfo::exists(Trashed(QStringLiteral("p001.jpg"))));

  // One the viewer shows as gone, deleted outside: said at once, and never
  // asked about; it leaves the view.
  const QString lGone = e.CurrentFolder().FullName + QStringLiteral("/p002.jpg");
  ASSERT_TRUE(QFile::remove(lGone));
  const size_t lAsked = fDialogs.Asked.size();
  fDialogs.Push(mrOk);
  e.DeleteImageByName(lGone);
  // Takes just the messages added since the count. The list must hold this one alone, so a
  // question about deleting would fail the comparison.
  EXPECT_EQ(fDialogs.Messages().mid(int(lAsked)), QStringList{lGone + QStringLiteral(": does not exist")});
  EXPECT_EQ(Captions(), QStringList{"p000.jpg"});
}

} // namespace

// Each text drawn tells its item's number, name and size, whatever happened
// to the folder; and the info shown at the start is drawn.
TEST_F(FileOps, ThumbnailInfoStaysTrueAfterAStartF5ARenameAndADelete)
{
  // Returns the texts as the items hold them after painting. Painting is what requests them, so
  // without the grab a text could be out of date or not there yet.
  const auto lDrawn = [this] {
    fExplorer->ThumbView->grab(); // paints, asking for the texts it lacks
    QStringList l;
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      l << lItems[i]->InfoText;
    return l.join(QLatin1Char('|')).toStdString();
  };
  // Builds the expected texts from the items' present places and captions, not from a fixed list,
  // so it also holds after a rename or a delete. 64x48 is the size MakeJpegs() uses by default.
  const auto lTrue = [this] {
    QStringList l;
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      l << QStringLiteral("%1: %2\n64x48").arg(i + 1).arg(lItems[i]->Caption());
    return l.join(QLatin1Char('|')).toStdString();
  };
  const struct {
    const char *What;
    bool InfoAtStart; // else switched on by Ctrl+T
    std::function<void(TFormImageExplorer &e)> Do;
  } kCases[] = {
      {"a start", true, [](TFormImageExplorer &) {}},
      // The sizes come from the thumbnail cache; the texts are drawn before
      // the model learns them.
      {"F5", false,
       [&](TFormImageExplorer &e) {
         e.RefreshView();
         // Drawing this early is the point of the case: texts made before the sizes are known must
         // be made again later, or the final comparison finds them incomplete.
         lDrawn();
         Loaded();
       }},
      {"a rename", false,
       [&](TFormImageExplorer &e) {
         Select({1});
         e.ThumbView->EditCaption();
         auto *lEdit = e.ThumbView->findChild<QLineEdit *>();
         ASSERT_NE(lEdit, nullptr);
         lEdit->setText(QStringLiteral("kite.jpg"));
         e.ThumbView->SaveCaptionEdit();
         ASSERT_EQ(e.ThumbView->Items()[1]->Caption(), QStringLiteral("kite.jpg"));
       }},
      {"a delete", false,
       [&](TFormImageExplorer &e) {
         Select({0});
         fDialogs.Push(mrYes);
         e.DeleteSelectedFiles(false);
         // With the first picture gone the others move up, so p001 has to read 1 instead of 2
         // although nothing about the file changed.
         ASSERT_EQ(e.ThumbView->Items().Count(), 3);
       }},
  };
  int lFolder = 0;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    // The old explorer and databases are destroyed before new ones are made, so each case starts
    // with a window of its own.
    Close();
    TFormImageExplorer &e = Open();
    // Has to stand between Open() and Show(): creating the explorer loads the options and would
    // replace the value, while the first showing already uses it.
    Settings.ShowThumbnailInfoText = c.InfoAtStart;
    ImageExplorerInfoTexts->Reset();
    ImageExplorerInfoTexts->AddInfoText(QStringLiteral("Number, name, size"))
        ->SetText(QStringLiteral("<FileIndex>: <filename>\r\n<ImageWidth>x<ImageHeight>"));
    ImageExplorerInfoTexts->SetSelectedIndex(2);
    // A new folder name per case, info1 and so on, keeps the renamed or deleted files of one case
    // out of the next.
    Show(Folder(QStringLiteral("info%1").arg(++lFolder), 4));
    Loaded();
    e.resize(2000, 1500); // every item in sight
    if (!c.InfoAtStart) {
      e.ActionShowInfoText->trigger();
      // The info does not reach its full size at once after the command, so the test waits for 100
      // percent before it draws.
      ASSERT_TRUE(WaitFor([&] { return e.ThumbView->InfoSizePercentage() == 100; }));
    }
    // Has the texts made once before the change. Otherwise the items would have none that could go
    // stale, and the check after the change would prove little.
    lDrawn();
    c.Do(e);
    EXPECT_EQ(e.ThumbView->InfoSizePercentage(), 100) << "the info is drawn";
    EXPECT_EQ(lDrawn(), lTrue());
  }
}
