// The explorer's commands do the same in the thumbnail view and in the
// details grid: one table of commands, run in each view on a folder of real
// JPEG files (the last one ends the session); the viewer that follows the
// explorer; a name edited in place whose question waits until a shortcut is
// over; options on disk before the end of the session.

#include "ExplorerWindowFixture.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwUtils.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmImageExif.h"
#include "explorer/FrmJpegComment.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twImage.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

// Runs a real explorer window on temporary folders of numbered JPEG files and compares its
// widgets, the global Settings, the image database and the files on disk. OpenIn brings the window
// to a known state, and Key, ClickFolder and ShowAgain drive it from there. In the command table
// the cases of one view share a window, so what a case changes is there for the next, and each but
// the last has to end with the item at index 1 focused. The viewer is reached through the global
// FormFullScreen, so tests wait on that pointer.
class ExplorerCommandsByView : public ExplorerWindow {
protected:
  // Deleted files go to the test's own trash.
  ExplorerCommandsByView() : fOldDataHome(qgetenv("XDG_DATA_HOME"))
  {
    // Qt looks up the home trash under XDG_DATA_HOME, so this has to be set before anything is
    // deleted. The old value was saved in the initializer list.
    qputenv("XDG_DATA_HOME", fTemp.File(QStringLiteral("xdg-data")).toLocal8Bit());
    QDir().mkpath(fTemp.File(QStringLiteral("xdg-data")));
    Settings.EXIFAutoRotate = false;
  }
  ~ExplorerCommandsByView() override
  {
    // The viewer is a window of its own and may still be open when a test stops early. Deleting a
    // null pointer does nothing.
    delete FormFullScreen.data();
    // A variable that was not set at the start comes back set but empty, which the XDG rules treat
    // as not set.
    qputenv("XDG_DATA_HOME", fOldDataHome);
  }
  // Four pictures in the view asked for, the window active, the view focused
  // on the second picture.
  TFormImageExplorer &OpenIn(TImageViewType aView, const QString &aName)
  {
    // Lets one test call OpenIn for several views: the window of the previous pass goes first, and
    // references to it end here.
    Close();
    TFormImageExplorer &e = Open();
    // Set after Open and before Show, so the folder is first shown in the view asked for.
    Settings.ImageViewType = aView;
    Settings.ShowSubFolders = false;
    Show(Folder(aName, 4));
    // LoadDone waits for thumbnails, so it is used in the thumbnail view only.
    if (aView == ivtThumbs) {
      EXPECT_TRUE(LoadDone());
    }
    // Key sends to the application's focus widget, so the window has to be active and the view
    // focused before a test uses it.
    QApplication::setActiveWindow(&e);
    e.ItemView().Widget()->setFocus();
    e.SelectGridItemByID(ID(1));
    return e;
  }
  // The ID of the item now at aIndex. Filters, deletions and sorting move items, so a test that
  // needs a picture afterwards takes its ID beforehand.
  int32_t ID(int aIndex) const { return fExplorer->ItemView().Item(aIndex).ID; }
  int Focused() const { return fExplorer->ItemView().FocusedIndex(); }
  // Sends the key straight to the focused widget's handler. Shortcuts are not consulted on this
  // path; the tests that need them use QTest::keyClick.
  void Key(int aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
  {
    QWidget *lTarget = QApplication::focusWidget();
    ASSERT_NE(lTarget, nullptr);
    QKeyEvent lEvent(QEvent::KeyPress, aKey, aModifiers);
    QApplication::sendEvent(lTarget, &lEvent);
  }
  // Gives an empty array when the file cannot be opened.
  static QByteArray FileBytes(const QString &aFile)
  {
    QFile f(aFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Gives -1 while there is no viewer, so a wait for a picture's ID also covers the time until the
  // window exists.
  int32_t ViewerID() const { return FormFullScreen ? FormFullScreen->Core().ImageInfo.IDFiles : -1; }
  // A click on aFolder's node: the tree takes the focus, then the node.
  static void ClickFolder(TFormImageExplorer &e, const QString &aFolder)
  {
    // The focus moves before the current folder does, as in a real click. An editor open on a name
    // loses the focus and commits while its own folder is still shown.
    e.FolderTree->setFocus();
    e.FolderTree->setCurrentIndex(e.FolderTreeModel->index(aFolder));
    EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == aFolder; }));
  }
  // aFolder shown again, the second item focused in the view.
  void ShowAgain(TFormImageExplorer &e, const QString &aFolder)
  {
    // Cases that went to another folder call this last, to give the next case the focus at index 1
    // that the table's loop asserts.
    e.ChangeImageFolder(aFolder, false);
    if (Settings.ImageViewType == ivtThumbs) {
      EXPECT_TRUE(LoadDone());
    }
    e.ItemView().Widget()->setFocus();
    e.SelectGridItemByID(ID(1));
  }

  // XDG_DATA_HOME as it was before the fixture, put back by the destructor.
  QByteArray fOldDataHome;
};

// One row of the command table. Check gets the window and does both the action and the
// expectations; a failed ASSERT in it leaves that row only, and the loop goes on to the next.
struct TCommandCase {
  const char *Command;
  std::function<void(TFormImageExplorer &e)> Check;
};

} // namespace

// The order of the rows matters: renames, the filter and the deletion act on the same folder one
// after another, and later rows take their names and IDs from the window instead of assuming the
// first state. A new row has to go before the one that exits and put back what it changes.
TEST_F(ExplorerCommandsByView, EveryCommandWorksInBothViews)
{
  const TCommandCase kCases[] = {
      {"enabled with a picture selected",
       [](TFormImageExplorer &e) {
         e.UpdateStatusbar();
         for (QAction *a : {e.ActionOpen, e.ActionEdit, e.ActionDelete, e.ActionRename, e.ActionProperties,
                            e.ActionRotateRight, e.ActionRotateLeft, e.ActionDefaultFolderImage,
                            e.ActionRefreshThumbnail, e.ActionEXIFInfo, e.ActionIPTCInfo, e.ActionJpegComment})
           EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
         EXPECT_TRUE(e.MenuLossless->isEnabled());
         // Emits the signal without opening the menu, so the handlers that prepare its entries run
         // and no popup takes the input.
         emit e.PopupItems->aboutToShow();
         for (QAction *a : {e.ActionViewer, e.ActionEdit, e.ActionDefineCrop})
           EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
         emit e.PopupItems->aboutToHide();
       }},
      {"preview",
       [this](TFormImageExplorer &e) {
         e.DockPreview->show();
         // Clearing first means that a bitmap found later was loaded by the selection below. The
         // selection goes to another picture so that there is a change to follow.
         e.ClearPreview();
         e.SelectGridItemByID(ID(2));
         EXPECT_TRUE(WaitFor([&] { return !e.twImagePreview->Bitmap().Empty(); }, 3000));
         e.DockPreview->hide();
         e.SelectGridItemByID(ID(1));
       }},
      {"Alt moves",
       [this](TFormImageExplorer &e) {
         // Down from item 0 moves by a row but not past item 3, the last. With one item to a row
         // it lands on 1, with three on 3, and with five on 3 again.
         const int lRow = std::min(e.ItemView().RowLength(), 3);
         // Each move starts where the one before ended, beginning at 1: Right gives 2, Left 1, End
         // 3, Home 0. PageDown then goes from 0 to 1 and PageUp back to 0.
         const struct {
           int Key, Expected;
         } kMoves[] = {{Qt::Key_Right, 2},   {Qt::Key_Left, 1}, {Qt::Key_End, 3},      {Qt::Key_Home, 0},
                       {Qt::Key_Down, lRow}, {Qt::Key_Up, 0},   {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0}};
         for (const auto &m : kMoves) {
           Key(m.Key, Qt::AltModifier);
           EXPECT_EQ(Focused(), m.Expected) << m.Key;
           // Alt with a move takes the selection along instead of adding to it.
           EXPECT_EQ(e.GetSelectedCount(), 1) << m.Key;
         }
         e.SelectGridItemByID(ID(1));
       }},
      {"default action (Enter)",
       [this](TFormImageExplorer &) {
         Settings.ImageDefaultAction = daViewFullScreen;
         Key(Qt::Key_Return);
         EXPECT_TRUE(WaitFor([&] { return ViewerID() == ID(1); }));
         // The viewer is removed so that the following rows start without one.
         delete FormFullScreen.data();
       }},
      {"viewer (F12)",
       [this](TFormImageExplorer &e) {
         e.ActionViewer->trigger();
         EXPECT_TRUE(WaitFor([&] { return ViewerID() == ID(1); }));
         delete FormFullScreen.data();
       }},
      {"Rotate (Ctrl+R)",
       [this](TFormImageExplorer &e) {
         e.ActionRotateRight->trigger();
         // MemImageInfo is one shared record that LoadMemImageInfo fills, so it is loaded again
         // right before it is read.
         ASSERT_TRUE(DataModIE->LoadMemImageInfo(ID(1), true));
         EXPECT_EQ(DataModIE->MemImageInfo.Rotation, 9000);
       }},
      {"Properties",
       [this](TFormImageExplorer &e) {
         // No session bus: no file manager answers, and the small box shows.
         const QByteArray lBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
         qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelno-test-bus");
         // The answer is queued before the trigger because the box is asked while the action runs.
         fDialogs.Push(mrOk);
         e.ActionProperties->trigger();
         // Put back at once, so the unreachable bus applies to this one command.
         qputenv("DBUS_SESSION_BUS_ADDRESS", lBus);
         ASSERT_FALSE(fDialogs.Asked.empty());
         EXPECT_EQ(fDialogs.Asked.back().Caption, QStringLiteral("p001.jpg Properties"));
       }},
      {"Rename (F2), from any of the grid's cells",
       [this](TFormImageExplorer &e) {
         // Moves the current cell to the size column and leaves the selection alone. F2 still has
         // to edit the name, which the editor's text proves.
         if (Settings.ImageViewType == ivtGrid)
           e.Grid->selectionModel()->setCurrentIndex(e.GridModel->index(1, gcSize), QItemSelectionModel::NoUpdate);
         Key(Qt::Key_F2);
         EXPECT_TRUE(e.ItemView().Editing());
         // The in-place editor is found as the widget that has the focus. The cast gives null if
         // no line edit opened.
         auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(lEditor, nullptr);
         EXPECT_EQ(lEditor->text(), QStringLiteral("p001.jpg"));
         // Escape drops the edit, so the file keeps its name for the rows that follow.
         QKeyEvent lEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(lEditor, &lEscape);
         EXPECT_TRUE(WaitFor([&] { return !e.ItemView().Editing(); }));
         e.ItemView().Widget()->setFocus();
       }},
      {"Home after a click on empty space",
       [this](TFormImageExplorer &e) {
         e.SelectGridItemByID(ID(0));
         // The grid takes mouse events on its viewport, the thumbnail view on the widget itself.
         QWidget *lArea = Settings.ImageViewType == ivtGrid ? e.Grid->viewport() : e.ThumbView;
         // Four pixels in from the bottom right corner, where four pictures do not reach. The
         // check that nothing is selected confirms the click hit empty space.
         QTest::mouseClick(lArea, Qt::LeftButton, {}, QPoint(lArea->width() - 4, lArea->height() - 4));
         ASSERT_EQ(e.GetSelectedCount(), 0);
         // The focus was on item 0 and stays there, so the key moves nothing; what it has to do is
         // select that item again.
         Key(Qt::Key_Home);
         EXPECT_EQ(Focused(), 0);
         EXPECT_EQ(e.GetSelectedCount(), 1) << "the key selects the row it is on";
         e.SelectGridItemByID(ID(1));
       }},
      {"Ctrl+E, Ctrl+I and Ctrl+J without a picture selected",
       [this](TFormImageExplorer &e) {
         // Window is a function because the dialogs are created by the command: the global pointer
         // has to be read after the key, not when the table is built.
         const struct {
           QAction *Action;
           Qt::Key Key;
           std::function<QWidget *()> Window;
         } kCommands[] = {{e.ActionEXIFInfo, Qt::Key_E, [] { return FormImageExif.data(); }},
                          {e.ActionIPTCInfo, Qt::Key_I, [] { return FormIPTC.data(); }},
                          {e.ActionJpegComment, Qt::Key_J, [] { return FormJpegComment.data(); }}};
         QWidget *lArea = Settings.ImageViewType == ivtGrid ? e.Grid->viewport() : e.ThumbView;
         for (const auto &c : kCommands) {
           SCOPED_TRACE(c.Action->text().toStdString());
           QTest::mouseClick(lArea, Qt::LeftButton, {}, QPoint(lArea->width() - 4, lArea->height() - 4));
           ASSERT_EQ(e.GetSelectedCount(), 0);
           // The action's state is allowed to follow the selection a little later, hence the wait.
           EXPECT_TRUE(WaitFor([&] { return !c.Action->isEnabled(); }));
           // QTest::keyClick offers the key to the shortcuts before the widget, which is how these
           // commands are reached.
           QTest::keyClick(lArea, c.Key, Qt::ControlModifier);
           EXPECT_FALSE(c.Window()) << "no window of no file";
           // Usually deletes null. If a window did open, it is gone before the second half asks
           // whether the key opens one.
           delete c.Window();
           e.SelectGridItemByID(ID(1));
           EXPECT_TRUE(WaitFor([&] { return c.Action->isEnabled(); }));
           QTest::keyClick(lArea, c.Key, Qt::ControlModifier);
           EXPECT_TRUE(c.Window()) << "the key reaches the command";
           delete c.Window();
         }
       }},
      // The same names in another folder: clicking it there answers the edit
      // in the folder it was typed in.
      {"Rename, then another folder clicked",
       [this](TFormImageExplorer &e) {
         const QString lShown = e.CurrentFolder().FullName, lOther = Folder(QStringLiteral("other"), 4);
         // Asked keeps the dialogs of earlier rows as well, so the check compares with the count
         // at the start instead of with zero.
         const size_t lAsked = fDialogs.Asked.size();
         e.ActionRename->trigger();
         auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(lEditor, nullptr);
         lEditor->setText(QStringLiteral("moved.jpg"));
         // Enter is never pressed: the commit comes from the editor losing the focus. The rename
         // has to use the folder of the edit, although the other folder holds a p001.jpg too.
         ClickFolder(e, lOther);
         EXPECT_TRUE(QFileInfo::exists(lShown + QStringLiteral("/moved.jpg")));
         EXPECT_FALSE(QFileInfo::exists(lShown + QStringLiteral("/p001.jpg")));
         EXPECT_TRUE(QFileInfo::exists(lOther + QStringLiteral("/p001.jpg")));
         EXPECT_FALSE(QFileInfo::exists(lOther + QStringLiteral("/moved.jpg")));
         EXPECT_EQ(fDialogs.Asked.size(), lAsked) << "nothing to ask";
         ShowAgain(e, lShown);
       }},
      {"Folder renamed in the tree, then another folder clicked",
       [this](TFormImageExplorer &e) {
         const QString lShown = e.CurrentFolder().FullName, lOther = Folder(QStringLiteral("other"), 4);
         const QString lRenamed = lShown + QStringLiteral("-renamed");
         // The same rename action serves pictures and folders. With the focus in the tree it edits
         // the folder's name.
         e.FolderTree->setFocus();
         e.ActionRename->trigger();
         auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(lEditor, nullptr);
         lEditor->setText(QFileInfo(lRenamed).fileName());
         ClickFolder(e, lOther);
         EXPECT_TRUE(QFileInfo(lRenamed).isDir());
         EXPECT_FALSE(QFileInfo::exists(lShown));
         EXPECT_TRUE(QFileInfo::exists(lOther + QStringLiteral("/p001.jpg")));
         // Lets events queued by the rename arrive, so a late reaction to the folder's new name
         // would have its chance to switch the view away from the folder clicked.
         QCoreApplication::processEvents();
         EXPECT_EQ(e.CurrentFolder().FullName, lOther) << "the folder clicked stays shown";
         // The folder now has its new name, and later rows read it from CurrentFolder.
         ShowAgain(e, lRenamed);
       }},
      // p002 and p003 have "Kite" in Title 2; p001 and p002 are selected.
      {"a filter lets go of what it hides",
       [this](TFormImageExplorer &e) {
         Settings.Title1Storage = tsIPTCCaption;
         Settings.Title2Storage = tsKelnoDatabase;
         for (int i : {2, 3}) {
           TImagePanel p;
           p.Title2 = QStringLiteral("Kite");
           p.CheckedMultiTitle2 = true;
           DataModIE->SaveTitles({ID(i)}, p);
         }
         // Taken while the four items are still shown. After the filter the picture at index 2 is
         // at index 0, and the one at index 1 has no index.
         const int32_t lHidden = ID(1), lShown = ID(2);
         const QString lFolder = e.CurrentFolder().FullName;
         const QByteArray lHiddenBytes = FileBytes(lFolder + QStringLiteral("/p001.jpg"));
         const int64_t lSize2 = QFileInfo(lFolder + QStringLiteral("/p002.jpg")).size();
         const int64_t lSize3 = QFileInfo(lFolder + QStringLiteral("/p003.jpg")).size();
         // Two items are selected and the focus is on index 1, which the filter hides, so both the
         // selection and the focus have to let go of it.
         e.ItemView().Select({1, 2}, 1);
         e.EditSearch->setText(QStringLiteral("Kite"));
         QTest::keyClick(e.EditSearch, Qt::Key_Return);
         ASSERT_EQ(e.GetItemsCount(), 2);
         EXPECT_EQ(e.GetSelectedImagesIDs(), QList<int32_t>{lShown}) << "what stays shown stays selected";
         EXPECT_EQ(e.GetFocusedIDFromGUI(), lShown);
         EXPECT_EQ(e.ImageInfo->SelectedFileIDs(), QList<int32_t>{lShown}) << "the panel follows at once";
         EXPECT_EQ(e.LabelImageInfo->text(), QStringLiteral("Image Info - p002.jpg"));
         // The sizes are added up from the files themselves. The size of the selection is expected
         // in the thumbnail view but not in the grid.
         QString lCounts = QStringLiteral("2 items (%1), 1 selected").arg(FormatFileSize(lSize2 + lSize3));
         if (Settings.ImageViewType == ivtThumbs)
           lCounts += QStringLiteral(" (%1)").arg(FormatFileSize(lSize2));
         EXPECT_EQ(e.StatusItems[TFormImageExplorer::siCount]->text().toStdString(), lCounts.toStdString());

         // A title typed now goes to the picture shown, never to the hidden one.
         e.MemoTitle1->setPlainText(QStringLiteral("hiddenT1"));
         // SaveChanges writes to the files the panel holds, so a panel still holding the hidden
         // picture would change the wrong one.
         EXPECT_TRUE(e.ImageInfo->SaveChanges());
         EXPECT_EQ(FileBytes(lFolder + QStringLiteral("/p001.jpg")), lHiddenBytes);
         ASSERT_TRUE(DataModIE->LoadMemImageInfo(lShown, true));
         EXPECT_EQ(DataModIE->MemImageInfo.Title1, QStringLiteral("hiddenT1"));

         // Select All and Unmark take only the pictures shown.
         QTest::keyClick(e.ItemView().Widget(), Qt::Key_A, Qt::ControlModifier);
         EXPECT_EQ(e.GetSelectedCount(), 2);
         // The grid widget has a selection of its own beside the explorer's count, and a hidden
         // row could stay selected there unseen.
         if (Settings.ImageViewType == ivtGrid) {
           EXPECT_EQ(e.Grid->selectionModel()->selectedRows().size(), 2) << "no hidden row in the grid's own selection";
         }
         e.ActionUnmark->trigger();
         // Loaded by ID, since the picture has no place in the filtered view.
         ASSERT_TRUE(DataModIE->LoadMemImageInfo(lHidden, true));
         EXPECT_TRUE(DataModIE->MemImageInfo.Selected) << "the hidden picture keeps its check mark";
         EXPECT_TRUE(e.StatusItems[TFormImageExplorer::siCount]->text().endsWith(QStringLiteral(", 0 checked")))
             << e.StatusItems[TFormImageExplorer::siCount]->text().toStdString();

         // The filter ends: the hidden picture comes back unselected.
         e.EditSearch->selectAll();
         // Emptying the box is enough to end the filter; no Return is pressed.
         QTest::keyClick(e.EditSearch, Qt::Key_Backspace);
         ASSERT_EQ(e.GetItemsCount(), 4);
         EXPECT_FALSE(e.ItemView().IsSelected(1));
         // Undoes the unmark above and returns the focus to index 1, so the next row starts as
         // this one did.
         e.ActionSelectAll->trigger();
         e.ActionMark->trigger();
         e.SelectGridItemByID(ID(1));
       }},
      {"Delete",
       [this](TFormImageExplorer &e) {
         // Both are read before the deletion: afterwards the focus has moved on and the item at
         // index 2 has moved to index 1.
         const QString lFile = e.GetFocusedFileName();
         const int32_t lNext = ID(2);
         // Answers the question that the delete command asks.
         fDialogs.Push(mrYes);
         e.ActionDelete->trigger();
         EXPECT_FALSE(QFileInfo::exists(lFile));
         EXPECT_EQ(e.GetItemsCount(), 3) << "its item leaves the view";
         EXPECT_EQ(e.GetFocusedIDFromGUI(), lNext) << "the next one takes its place";
         EXPECT_TRUE(e.StatusItems[TFormImageExplorer::siCount]->text().startsWith(QStringLiteral("3 items")));
         // The other view shows the same three.
         const TImageViewType lOther = Settings.ImageViewType == ivtGrid ? ivtThumbs : ivtGrid;
         // The view is not switched back, so the last row runs in this other view. The picture
         // that followed the deleted one is now at index 1, where the loop expects the focus.
         e.ChangeImageViewType(lOther, dsClassic);
         EXPECT_EQ(e.GetItemsCount(), 3);
         EXPECT_EQ(e.GetFocusedIDFromGUI(), lNext);
       }},
      // Last: it ends the session.
      {"Folder renamed in the tree, then Exit",
       [this](TFormImageExplorer &e) {
         // Built from the name shown now, so the suffixes add up: a folder renamed earlier to end
         // in -renamed now ends in -renamed-quit.
         const QString lShown = e.CurrentFolder().FullName, lRenamed = lShown + QStringLiteral("-quit");
         e.FolderTree->setFocus();
         e.ActionRename->trigger();
         auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(lEditor, nullptr);
         lEditor->setText(QFileInfo(lRenamed).fileName());
         // What Exit (Ctrl+Q) does, with the editor open.
         EXPECT_TRUE(e.close());
         // An ASSERT, since the restart below makes no sense without the renamed folder.
         ASSERT_TRUE(QFileInfo(lRenamed).isDir());
         ASSERT_FALSE(e.isVisible());
         // Events are still handled on the way out (the loop, the loader's
         // threads being joined): the tree's model sees the old name go.
         EXPECT_TRUE(WaitFor([&] { return !e.FolderTreeModel->index(lShown).isValid(); }));
         // Ends the window that e refers to. From here on the new one is reached through
         // fExplorer.
         Close();
         Open();
         // No folder is given, so the window has to come up with the one it remembered.
         Show();
         EXPECT_EQ(fExplorer->CurrentFolder().FullName, lRenamed) << "the next start opens the renamed folder";
       }},
  };
  // Each view gets a folder of its own, because the first pass leaves its folder renamed and one
  // picture short.
  for (const TImageViewType lView : {ivtThumbs, ivtGrid}) {
    TFormImageExplorer &e = OpenIn(lView, lView == ivtGrid ? QStringLiteral("grid") : QStringLiteral("thumbs"));
    for (const TCommandCase &c : kCases) {
      // Names the command and the starting view in every failure reported while this row runs.
      SCOPED_TRACE(std::string(c.Command) + (lView == ivtGrid ? " in the grid" : " in the thumbnails"));
      // A viewer shown before took the activation.
      QApplication::setActiveWindow(&e);
      e.ItemView().Widget()->setFocus();
      // An ASSERT here stops the whole test, so a row that leaves the focus elsewhere is noticed
      // before the next one works on the wrong picture.
      ASSERT_EQ(Focused(), 1);
      c.Check(e);
    }
  }
}

// Checks the two stages of following: the viewer takes the new picture's name and ID at once, and
// its image later. The refresh at the end closes the viewer, so the next view opens a new one.
TEST_F(ExplorerCommandsByView, AViewerBehindTheExplorerFollowsItAndEveryRefreshClosesIt)
{
  for (const TImageViewType lView : {ivtThumbs, ivtGrid}) {
    SCOPED_TRACE(lView == ivtGrid ? "grid" : "thumbnails");
    TFormImageExplorer &e = OpenIn(lView, lView == ivtGrid ? QStringLiteral("g") : QStringLiteral("t"));
    e.ActionViewer->trigger();
    ASSERT_TRUE(WaitFor([&] { return ViewerID() == ID(1); }));
    // The viewer took the activation when it opened. It has to be behind the explorer for the keys
    // to go to the view and for this way of following to be tested.
    QApplication::setActiveWindow(&e);
    e.ItemView().Widget()->setFocus();
    ASSERT_FALSE(FormFullScreen->isActiveWindow());
    Key(Qt::Key_Right, Qt::AltModifier);
    // Read without a wait, directly after the key: the label has to change within the handling of
    // the key itself.
    EXPECT_TRUE(FormFullScreen->LabelFileName->text().startsWith(QStringLiteral("Loading: p002.jpg")));
    EXPECT_EQ(ViewerID(), ID(2)) << "what it names is what its commands act on";
    EXPECT_TRUE(WaitFor([&] { return !FormFullScreen->Core().Waiting(); })) << "the preview timer has it load";
    EXPECT_EQ(FormFullScreen->LabelFileName->text(), QStringLiteral("p002.jpg"));
    e.ActionRefreshThumbnail->trigger(); // shows the folder again from the model
    // Waits for the global pointer to turn null, which means the window is gone and not merely
    // hidden.
    EXPECT_TRUE(WaitFor([&] { return !FormFullScreen; }));
  }
}

// Alt+V while a name is edited in the grid: the editor commits as the menu
// takes the focus, inside the menu bar's shortcut; the question about the
// extension waits until that is over.
TEST_F(ExplorerCommandsByView, AQuestionOfANameEditedInPlaceWaitsUntilTheShortcutIsOver)
{
  TFormImageExplorer &e = OpenIn(ivtGrid, QStringLiteral("rename"));
  const QString lFolder = e.CurrentFolder().FullName;
  // Starts the edit directly on the name cell of row 1, the picture p001.jpg.
  e.Grid->edit(e.GridModel->index(1, gcName));
  auto *lEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_NE(lEditor, nullptr);
  // The new name has no extension, which is what raises the question.
  lEditor->setText(QStringLiteral("harbour"));
  // Queued before the key, so the question is answered whenever it comes.
  fDialogs.Push(mrYes);
  QTest::keyClick(lEditor, Qt::Key_V, Qt::AltModifier);
  if (e.ItemView().Editing())
    e.EditSearch->setFocus(); // no menu took the focus here: the same commit by a focus change
  // Checked before events are processed again: a dialog opened inside the commit would already be
  // in the list.
  EXPECT_TRUE(fDialogs.Asked.empty()) << "nothing asked inside the commit";
  ASSERT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); }));
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("extension")));
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(lFolder + QStringLiteral("/harbour")); }));
  EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/p001.jpg")));
  // The model's row follows the rename, and stays row 1 under its new name.
  EXPECT_EQ(e.GridModel->Row(1).FileName, QStringLiteral("harbour"));
  // The shortcut may have left a menu open, and an open popup would keep taking the input.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMenu *>(w))
      w->close();
}

TEST_F(ExplorerCommandsByView, OptionsAreOnDiskOnceAWindowCloses)
{
  // Two rounds: first the view type, written after the viewer closes, then panels and a toolbar
  // button, written while the windows stay open. The explorer is closed only after both have been
  // found on disk.
  TFormImageExplorer &e = OpenIn(ivtThumbs, QStringLiteral("options"));
  e.ChangeImageViewType(ivtGrid, dsClassic);
  e.ActionViewer->trigger();
  ASSERT_TRUE(WaitFor([&] { return FormFullScreen && FormFullScreen->isVisible(); }));
  FormFullScreen->close();
  // Loading fills the global Settings, so the session's values are kept aside and put back.
  // Without that, each poll would replace the running session's options with those on disk.
  const auto lStored = [] {
    const TKelnoSettings lSession = Settings;
    LoadImageExplorerOptions();
    const TImageViewType r = Settings.ImageViewType;
    Settings = lSession;
    return r;
  };
  EXPECT_TRUE(WaitFor([&] { return lStored() == ivtGrid; }, 3000)) << "written while the program runs";

  // A panel, a side panel and a toolbar button, on disk as soon as they
  // change, and back in the next session.
  const auto lOnDisk = [](const QString &aValue) {
    QString lValue;
    // A new store is made for each call, so that every poll asks for the value again.
    TSettingsStore().ReadString(QLatin1String(kExplorerToolbarsKey), aValue, lValue);
    return lValue;
  };
  // Works as lStored does, for the folder info panel.
  const auto lFolderInfoStored = [] {
    const TKelnoSettings lSession = Settings;
    LoadImageExplorerOptions();
    const bool r = Settings.FolderInfoPanelVisible;
    Settings = lSession;
    return r;
  };
  // The action toggles, so the panel has to be off for the trigger below to turn it on.
  ASSERT_FALSE(Settings.FolderInfoPanelVisible);
  e.ToolbarGeneral->addAction(e.ActionDefineCrop);
  e.ActionViewFolderInfoPanel->trigger();
  e.ActionViewPreview->trigger();
  ASSERT_TRUE(e.DockPreview->isVisible());
  EXPECT_TRUE(WaitFor(
      [&] {
        // The conditions have to hold in the same poll. The window state is compared as a whole
        // with the one the window would save now, so a state written before the last change does
        // not pass.
        return lFolderInfoStored() && lOnDisk(QStringLiteral("State")) == QString::fromLatin1(e.saveState().toBase64())
               && lOnDisk(QStringLiteral("ToolbarGeneralButtons")).contains(e.ActionDefineCrop->text());
      },
      3000));
  Close();
  // A second session in the same test. Close ended the first window, so e is not used after it.
  TFormImageExplorer &lNext = Open();
  Show();
  EXPECT_TRUE(lNext.DockPreview->isVisible());
  EXPECT_TRUE(lNext.ToolbarGeneral->actions().contains(lNext.ActionDefineCrop));
  EXPECT_TRUE(lNext.ActionViewFolderInfoPanel->isChecked());
}

// However loading is stopped (a refresh, a view change, the folder box
// choosing the folder shown, a window that stops it and shows nothing new),
// every thumbnail comes.
TEST_F(ExplorerCommandsByView, AStoppedLoadNeverLeavesThumbnailsLoading)
{
  // The many large pictures give the load enough work that the stops below can come while it is
  // still running.
  const QString lFolder = fTemp.File(QStringLiteral("big"));
  MakeJpegs(lFolder, 24, 1200, 900);
  TFormImageExplorer &e = Open();
  Settings.ImageViewType = ivtThumbs;
  Show(lFolder);
  const struct {
    const char *What;
    std::function<void()> Stop;
  } kStops[] = {
      {"stopped, nothing shown again", [&] { e.FreeAndWaitForThreads(0); }},
      {"the folder shown chosen in the folder box", [&] { emit e.CBFolderHistory->textActivated(lFolder); }},
      {"grid, files changed, F5, sorted by an EXIF field, thumbnails",
       [&] {
         e.ChangeImageViewType(ivtGrid, dsClassic);
         // Writes the same 24 names again at another size, so the thumbnails have to be made anew
         // from changed files.
         MakeJpegs(lFolder, 24, 1000, 750);
         e.RefreshView();
         e.SortImages(istEXIF, QStringLiteral("Model"));
         e.ChangeImageViewType(ivtThumbs, dsClassic);
       }},
  };
  for (const auto &s : kStops) {
    SCOPED_TRACE(s.What);
    // Starts a load for the stop to interrupt. The three ways run one after another in the same
    // window, so each also begins from what the one before left.
    e.RefreshSelectedThumbnails(); // loads again
    s.Stop();
    // Every way of stopping ends in the thumbnail view, the third by switching back to it, so this
    // wait applies to all of them.
    EXPECT_TRUE(LoadDone());
  }
}
