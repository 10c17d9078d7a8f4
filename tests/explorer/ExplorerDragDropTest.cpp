// Drag and drop and the clipboard of the explorer, with drops built from
// QMimeData onto the offscreen views, real files and a real image database.

#include "ExplorerWindowFixture.h"
#include "explorer/ExplorerDropRules.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <sys/stat.h>

namespace {

// Sends synthetic drags, clipboard pastes and tree drops to a live explorer window, then checks
// the action reported, the files on disk, the captions shown and the database rows. A test opens a
// folder with ShowFolder, builds a payload with Files or Link and passes it to Drag, or fills the
// clipboard and runs the paste command. The window, the temporary folder, the database and the
// queue of dialog answers come from the base fixture. ShowFolder has to run before Captions or
// ItemCentre, since both read the thumbnail view of the window it opens.
class ExplorerDragDrop : public ExplorerWindow {
protected:
  TFormImageExplorer &ShowFolder(const QString &aName, int aPictures)
  {
    TFormImageExplorer &e = Open();
    Show(Folder(aName, aPictures));
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function that
    // returns void.
    EXPECT_TRUE(LoadDone());
    QCoreApplication::processEvents();
    return e;
  }
  // The captions come in the order of the view's items, so comparing the list checks the sort
  // order as well as the contents.
  QStringList Captions() const
  {
    QStringList l;
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      l << lItems[i]->Caption();
    return l;
  }
  QPoint ItemCentre(int aIndex) const { return fExplorer->ThumbView->ItemRect(aIndex).center(); }
  // A drag over aTarget at aPoint then, when it is taken, the drop: the
  // action the drop took (IgnoreAction when refused).
  static Qt::DropAction Drag(QWidget *aTarget, const QMimeData &aData, const QPoint &aPoint,
                             Qt::KeyboardModifiers aKeys = Qt::NoModifier)
  {
    const Qt::DropActions lAll = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // Enter, move and drop are sent in the order Qt itself uses, and a refusal ends the sequence
    // as it would in a real drag. sendEvent delivers at once, so the event on the stack can be
    // asked for its answer right after the call.
    QDragEnterEvent lEnter(aPoint, lAll, &aData, Qt::LeftButton, aKeys);
    QCoreApplication::sendEvent(aTarget, &lEnter);
    if (!lEnter.isAccepted())
      return Qt::IgnoreAction;
    // The move is judged apart from the enter: a view may take the kind of data and still refuse
    // the spot under the pointer.
    QDragMoveEvent lMove(aPoint, lAll, &aData, Qt::LeftButton, aKeys);
    QCoreApplication::sendEvent(aTarget, &lMove);
    if (!lMove.isAccepted())
      return Qt::IgnoreAction;
    QDropEvent lDrop(QPointF(aPoint), lAll, &aData, Qt::LeftButton, aKeys);
    QCoreApplication::sendEvent(aTarget, &lDrop);
    // Copy, move and link are all offered, so the action read back is the target's own choice and
    // not a limit set by the source.
    return lDrop.isAccepted() ? lDrop.dropAction() : Qt::IgnoreAction;
  }
  static std::unique_ptr<QMimeData> Files(const QStringList &aFiles)
  {
    // The unique_ptr takes over the raw pointer. The false asks for a copy list, without the cut
    // marker.
    return std::unique_ptr<QMimeData>(FileListMimeData(aFiles, false));
  }
  // An empty title leaves just the URL in the data, which is how the tests reach the fallback
  // shortcut name.
  static std::unique_ptr<QMimeData> Link(const QString &aURL, const QString &aTitle)
  {
    auto d = std::make_unique<QMimeData>();
    d->setUrls({QUrl(aURL)});
    if (!aTitle.isEmpty())
      d->setData(QStringLiteral("_NETSCAPE_URL"), (aURL + QLatin1Char('\n') + aTitle).toUtf8());
    return d;
  }
};

TEST_F(ExplorerDragDrop, DraggingWithinTheFolderReordersEvenWithCtrlAndTheOrderSurvivesARefresh)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("order"), 4);
  const QString lFolder = e.CurrentFolder().FullName;
  // This is the picture at index 3 of the folder shown, so the drag's source folder and its target
  // folder are the same.
  const auto lData = Files({lFolder + QStringLiteral("/p003.jpg")});
  EXPECT_EQ(Drag(e.ThumbView, *lData, ItemCentre(3)), Qt::IgnoreAction) << "a picture onto itself";
  EXPECT_EQ(Captions().first(), QStringLiteral("p000.jpg"));

  EXPECT_EQ(Drag(e.ThumbView, *lData, ItemCentre(0), Qt::ControlModifier), Qt::MoveAction);
  // p003.jpg lands in front of the item it was dropped on, index 0, and the other three keep their
  // order behind it.
  const QStringList lOrder{QStringLiteral("p003.jpg"), QStringLiteral("p000.jpg"), QStringLiteral("p001.jpg"),
                           QStringLiteral("p002.jpg")};
  EXPECT_EQ(Captions(), lOrder);
  EXPECT_EQ(e.CurrentFolder().ImageSort.SortType, istCustom);
  EXPECT_EQ(QDir(lFolder).entryList(QDir::Files).size(), 4) << "nothing copied into the same folder";

  // Showing the folder again loads it anew, so the order has to come from what was stored and not
  // from the items already in the view.
  e.SetGUI(lFolder, rtAll);
  EXPECT_TRUE(LoadDone());
  EXPECT_EQ(Captions(), lOrder);
  // A fresh record holding just the path, so the sort type is read through the data module and not
  // from the window's own copy.
  TFolderInfo lStored;
  lStored.FullName = lFolder;
  DataModule1->LoadFolderDBInfo(lStored);
  EXPECT_EQ(lStored.ImageSort.SortType, istCustom);
}

TEST_F(ExplorerDragDrop, FilesFromAnotherFileSystemDefaultToCopyAndFromTheSameToMove)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("shown"), 1);
  const QString lSame = Folder(QStringLiteral("other"), 1) + QStringLiteral("/p000.jpg");
  // Far outside the single thumbnail, so no item lies under the pointer and the effect rests on
  // folders, keys and file systems.
  const QPoint lNowhere(5000, 5000);
  // The dragged file is in another folder under the same temporary root: a plain drag moves it,
  // and Ctrl turns that into a copy.
  EXPECT_EQ(e.FileViewDropEffect(*Files({lSame}), lNowhere, Qt::NoModifier, false), deMove);
  EXPECT_EQ(e.FileViewDropEffect(*Files({lSame}), lNowhere, Qt::ControlModifier, false), deCopy);

  struct stat lShm {
  }, lTemp{};
  // st_dev identifies the file system a path is on. If both paths report the same one, a drop
  // across file systems cannot be staged here, and the rest is skipped.
  if (stat("/dev/shm", &lShm) != 0 || stat(fTemp.Path().toLocal8Bit().constData(), &lTemp) != 0
      || lShm.st_dev == lTemp.st_dev)
    GTEST_SKIP() << "no /dev/shm on another file system";
  // The XXXXXX is replaced by a unique ending, and the folder is deleted when lOutside goes out of
  // scope.
  QTemporaryDir lOutside(QStringLiteral("/dev/shm/kelno-dnd-XXXXXX"));
  ASSERT_TRUE(lOutside.isValid());
  MakeJpegs(lOutside.path(), 1);
  const QString lShmFile = lOutside.filePath(QStringLiteral("shm.jpg"));
  // The folder shown already holds a p000.jpg, so the file gets a name of its own to keep a name
  // clash out of this test.
  ASSERT_TRUE(QFile::rename(lOutside.filePath(QStringLiteral("p000.jpg")), lShmFile));
  const auto lData = Files({lShmFile});
  // Without keys the differing file system decides for a copy; Shift overrides that and forces a
  // move.
  EXPECT_EQ(e.FileViewDropEffect(*lData, lNowhere, Qt::NoModifier, false), deCopy);
  EXPECT_EQ(e.FileViewDropEffect(*lData, lNowhere, Qt::ShiftModifier, false), deMove);
  EXPECT_EQ(Drag(e.ThumbView, *lData, lNowhere), Qt::CopyAction);
  EXPECT_TRUE(QFileInfo(e.CurrentFolder().FullName + QStringLiteral("/shm.jpg")).isFile());
  EXPECT_TRUE(QFileInfo(lShmFile).isFile()) << "copied, not moved";
}

TEST_F(ExplorerDragDrop, DroppedLinksBecomeShortcutsAndAPicturesAddressADownloadInsideTheFolder)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("links"), 1);
  const QString lFolder = e.CurrentFolder().FullName;
  // The title supplies the file name, with its space turned into an underscore: "Example Page"
  // gives Example_Page.url.
  EXPECT_EQ(
      Drag(e.ThumbView, *Link(QStringLiteral("https://example.com/a"), QStringLiteral("Example Page")), QPoint(1, 1)),
      Qt::LinkAction);
  EXPECT_TRUE(QFileInfo(lFolder + QStringLiteral("/Example_Page.url")).isFile());
  // Two drops without a title want the same name, so the second one is numbered with -2 and the
  // first shortcut is kept.
  for (int i = 0; i < 2; ++i)
    Drag(e.ThumbView, *Link(QStringLiteral("https://example.com/b"), QString()), QPoint(1, 1));
  EXPECT_TRUE(QFileInfo(lFolder + QStringLiteral("/Internet Shortcut.url")).isFile());
  EXPECT_TRUE(QFileInfo(lFolder + QStringLiteral("/Internet Shortcut-2.url")).isFile());

  QStringList lAsked;
  // The picture arrives after the drop is over, as a download's end does.
  e.DownloadDroppedFile = [&](const QString &aURL, const QString &aFile, std::function<void(bool)> aArrived) {
    lAsked << aURL;
    MakeJpegs(fTemp.File(QStringLiteral("web")), 1);
    const bool lCopied = QFile::copy(fTemp.File(QStringLiteral("web/p000.jpg")), aFile);
    // The queued call runs from the event loop, after Drag has returned. The callback and the
    // result are captured by value because this function's locals are gone by then; passing e as
    // context drops the call if the window no longer exists.
    QMetaObject::invokeMethod(
        &e, [aArrived, lCopied] { aArrived(lCopied); }, Qt::QueuedConnection);
  };
  // The last path segment is taken before decoding. "..%2F..%2Fnew.jpg" becomes "../../new.jpg",
  // its slashes turn into underscores and the leading dots go, which leaves "_.._new.jpg". The
  // query is not part of the name.
  Drag(e.ThumbView, *Link(QStringLiteral("https://example.com/x/..%2F..%2Fnew.jpg?size=2"), QString()), QPoint(1, 1));
  // The download has been asked for by the time the drop returns, but its end is still waiting in
  // the event queue.
  ASSERT_EQ(lAsked.size(), 1);
  // Delivers the queued arrival. The checks below, the selection above all, depend on it having
  // run.
  QCoreApplication::processEvents();
  const QString lNew = lFolder + QStringLiteral("/_.._new.jpg");
  EXPECT_TRUE(QFileInfo(lNew).isFile()) << "the name stays inside the folder";
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("new.jpg"))));
  EXPECT_EQ(e.GetFocusedFileName(), lNew) << "the new file is selected";
}

TEST_F(ExplorerDragDrop, TwoPastedPicturesBecomeImagePngAndImage2Png)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("pasted"), 1);
  QImage lImage(32, 24, QImage::Format_RGB32);
  lImage.fill(QColor(200, 40, 10));
  QGuiApplication::clipboard()->setImage(lImage);
  ASSERT_TRUE(e.CanPaste());
  // The clipboard is the same for both pastes, so the second meets the image.png of the first and
  // has to take the next free name.
  e.ActionPasteExecute();
  e.ActionPasteExecute();
  const QString lFolder = e.CurrentFolder().FullName;
  EXPECT_TRUE(Captions().contains(QStringLiteral("image.png")));
  EXPECT_TRUE(Captions().contains(QStringLiteral("image[2].png")));
  // The focus follows the latest paste, not the first one.
  EXPECT_EQ(e.GetFocusedFileName(), lFolder + QStringLiteral("/image[2].png"));
  // pngcheck is an outside program that tests the structure of the files; the naming checks above
  // do not need it.
  if (QStandardPaths::findExecutable(QStringLiteral("pngcheck")).isEmpty())
    GTEST_SKIP() << "pngcheck is not installed";
  QProcess p;
  p.start(QStringLiteral("pngcheck"),
          {lFolder + QStringLiteral("/image.png"), lFolder + QStringLiteral("/image[2].png")});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
  // Setting text replaces the image on the clipboard, and plain words are nothing the explorer can
  // paste.
  QGuiApplication::clipboard()->setText(QStringLiteral("words"));
  EXPECT_FALSE(e.CanPaste());
}

// A paste makes a new file in the folder shown: a link of the name leads
// elsewhere, and nothing is written through it.
TEST_F(ExplorerDragDrop, APastedPictureIsANewFileBesideALinkOfItsName)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("linked"), 1);
  const QString lFolder = e.CurrentFolder().FullName;
  const QString lElsewhere = fTemp.File(QStringLiteral("elsewhere/image.png"));
  // Only the parent folder is made, so the link dangles. With the folder there, a write through
  // the link would succeed and create the file, which is what the check below looks for.
  QDir().mkpath(QFileInfo(lElsewhere).absolutePath());
  // QFile::link takes the target first and the link's own name second.
  ASSERT_TRUE(QFile::link(lElsewhere, lFolder + QStringLiteral("/image.png")));
  QImage lImage(16, 12, QImage::Format_RGB32);
  lImage.fill(QColor(10, 200, 40));
  QGuiApplication::clipboard()->setImage(lImage);
  e.ActionPasteExecute();
  EXPECT_FALSE(QFileInfo::exists(lElsewhere)) << "written through the link";
  // The name image.png counts as taken although the link's target does not exist, so the paste
  // moves on to [2].
  const QFileInfo lPasted(lFolder + QStringLiteral("/image[2].png"));
  // isFile follows links, so isSymLink is asked as well to prove that this is a file of its own.
  EXPECT_TRUE(lPasted.isFile() && !lPasted.isSymLink());
  // PNG is lossless, so the colour must come back exactly.
  EXPECT_EQ(QImage(lPasted.filePath()).pixelColor(3, 3), QColor(10, 200, 40));
  EXPECT_EQ(e.GetFocusedFileName(), lPasted.filePath());
}

// A copy pasted into its own folder is refused with an error, and leaves
// the folder's order as it was.
TEST_F(ExplorerDragDrop, ACopyPastedIntoItsOwnFolderIsRefusedAndTheSortStays)
{
  TFormImageExplorer &e = ShowFolder(QStringLiteral("own"), 3);
  const QString lFolder = e.CurrentFolder().FullName;
  // The starting sort is pinned down first, otherwise the "unchanged" checks at the end would
  // prove nothing.
  ASSERT_EQ(e.CurrentFolder().ImageSort.SortType, istName);
  e.ThumbView->SelectThumbs(2, Qt::NoModifier);
  // A widget has the focus only while its window is the active one, so the window is activated
  // first; the wait gives the event loop time to deliver that.
  QApplication::setActiveWindow(&e);
  e.ThumbView->setFocus();
  ASSERT_TRUE(WaitFor([&] { return e.ThumbView->hasFocus(); }));
  e.ActionCopyCutExecute(false);
  // The selection moves away from the copied picture. Were the paste treated as a reorder in front
  // of the selected item, p002.jpg would come first and the caption check would fail.
  e.ThumbView->SelectThumbs(0, Qt::NoModifier);
  // The answer is queued beforehand because the error dialog is asked from inside the paste call.
  fDialogs.Push(mrOk);
  e.ActionPasteExecute();
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].DlgType, mtError);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("not copied onto itself")))
      << fDialogs.Asked[0].Msg.toStdString();
  EXPECT_EQ(Captions(), (QStringList{"p000.jpg", "p001.jpg", "p002.jpg"}));
  EXPECT_EQ(QDir(lFolder).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(e.CurrentFolder().ImageSort.SortType, istName);
  // The database is asked too, so a custom sort that was stored but not yet shown would be
  // noticed.
  EXPECT_EQ(fDatabase->ImagesSortTypeFromDB(lFolder), istName);
}

TEST_F(ExplorerDragDrop, CutThenPasteIntoAnotherFolderThroughTheTreeMovesTheFilesAndTheirRows)
{
  const QString lTo = Folder(QStringLiteral("to"), 0);
  TFormImageExplorer &e = ShowFolder(QStringLiteral("from"), 3);
  const QString lFrom = e.CurrentFolder().FullName;
  // Saving the mark gives p000.jpg a row in the database, which the test later looks for under the
  // new path.
  fDatabase->SaveImageSelected(lFrom + QStringLiteral("/p000.jpg"), false);
  e.ThumbView->SelectThumbs(0, Qt::NoModifier);
  // The first call selects item 0 alone; Ctrl adds item 1 to it, and item 2 stays out of the cut.
  e.ThumbView->SelectThumbs(1, Qt::ControlModifier);
  QApplication::setActiveWindow(&e);
  e.ThumbView->setFocus();
  ASSERT_TRUE(WaitFor([&] { return e.ThumbView->hasFocus(); }));
  e.ActionCopyCutExecute(true);
  // Cut items carry a flag in the view, while their files stay in place until the paste.
  EXPECT_TRUE(e.ThumbView->Items()[0]->Cut());
  EXPECT_TRUE(e.ThumbView->Items()[1]->Cut());
  EXPECT_FALSE(e.ThumbView->Items()[2]->Cut());
  EXPECT_TRUE(QGuiApplication::clipboard()
                  ->mimeData()
                  ->data(QStringLiteral("x-special/gnome-copied-files"))
                  .startsWith("cut\n"));

  e.ChangeImageFolder(lTo, true);
  ASSERT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lTo; }));
  // The focus goes to the tree, so the paste comes from there and not from the thumbnail view, as
  // the copy did.
  e.FolderTree->setFocus();
  e.ActionPasteExecute();
  for (const char *n : {"p000.jpg", "p001.jpg"}) {
    EXPECT_TRUE(QFileInfo(lTo + QLatin1Char('/') + QLatin1String(n)).isFile()) << n;
    EXPECT_FALSE(QFileInfo::exists(lFrom + QLatin1Char('/') + QLatin1String(n))) << n;
  }
  EXPECT_TRUE(QFileInfo(lFrom + QStringLiteral("/p002.jpg")).isFile());
  // The row has to follow its file: present under the new path and gone from the old one.
  EXPECT_TRUE(fDatabase->FileExistsInDB(lTo + QStringLiteral("/p000.jpg")));
  EXPECT_FALSE(fDatabase->FileExistsInDB(lFrom + QStringLiteral("/p000.jpg")));
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("p000.jpg"), QStringLiteral("p001.jpg")}));
}

TEST_F(ExplorerDragDrop, AFolderMovedOntoATreeNodeIsShownThereAndACopyIntoItselfIsRefused)
{
  const QString lTarget = Folder(QStringLiteral("top/target"), 0);
  const QString lMoved = Folder(QStringLiteral("top/moved"), 2);
  TFormImageExplorer &e = ShowFolder(QStringLiteral("top"), 0);
  // Gives a picture inside the folder a row, to show that moving a folder carries the rows of its
  // contents along.
  fDatabase->SaveImageSelected(lMoved + QStringLiteral("/p001.jpg"), false);

  TDragOver o;
  o.HasFiles = true;
  o.DragFolder = e.CurrentFolder().FullName;
  // This target lies inside the dragged folder and is not created on disk; the refusal comes from
  // comparing paths.
  o.DropFolder = lMoved + QStringLiteral("/inner");
  EXPECT_EQ(GetTreeDropEffect(o, {lMoved}), deNone);

  // Calls the tree's drop handler with the effect already chosen, so neither mouse events nor the
  // effect rule take part.
  e.FolderTreeDrop({lMoved}, lTarget, deMove);
  const QString lNow = lTarget + QStringLiteral("/moved");
  EXPECT_TRUE(QFileInfo(lNow + QStringLiteral("/p001.jpg")).isFile());
  EXPECT_TRUE(fDatabase->FileExistsInDB(lNow + QStringLiteral("/p001.jpg")));
  // The window leaves "top" and follows the folder to its new place, which is waited for.
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lNow; }));
}

} // namespace
