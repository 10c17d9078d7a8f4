// The bookmarks panel in the explorer window: Ctrl+D, the folder tree's
// "Bookmark Folder" and opening a bookmark.

#include "ExplorerWindowFixture.h"
#include "explorer/BookmarkModel.h"
#include "explorer/FrmBookmarks.h"

#include <QAction>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QMenu>
#include <QTreeView>

namespace {

TEST_F(ExplorerWindow, BookmarksFoldersAndOpensThem)
{
  const QString lStart = Folder(QStringLiteral("start"), 1), lOther = Folder(QStringLiteral("other"), 1);
  TFormImageExplorer &e = Open();
  Show(lStart);
  TFrameBookmarks &b = *e.FrameBookmarks;
  ASSERT_TRUE(e.DockBookmarks->isHidden());

  // Ctrl+D works with the panel hidden, and shows it in place of the folders.
  QAction *lAdd = b.ActionBookmarkCurrentFolder;
  EXPECT_TRUE(e.actions().contains(lAdd));
  EXPECT_EQ(lAdd->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  lAdd->trigger();
  EXPECT_FALSE(e.DockBookmarks->isHidden());
  EXPECT_TRUE(e.DockFolders->isHidden());
  EXPECT_EQ(b.Model->Bookmark(b.BookmarksTree->currentIndex())->Folder, lStart);

  // "Bookmark Folder" on another folder of the folder tree.
  e.DockFolders->show();
  const QModelIndex lNode = e.FolderTreeModel->index(lOther);
  ASSERT_TRUE(WaitFor([&] { return e.FolderTree->visualRect(lNode).isValid(); }));
  emit e.FolderTree->customContextMenuRequested(e.FolderTree->visualRect(lNode).center());
  QAction *lBookmarkFolder = nullptr;
  for (QAction *a : e.PopupFolders->actions())
    if (a->text() == QStringLiteral("Bookmark Folder"))
      lBookmarkFolder = a;
  ASSERT_NE(lBookmarkFolder, nullptr);
  lBookmarkFolder->trigger();
  e.PopupFolders->close();
  const QModelIndex lBookmark = b.BookmarksTree->currentIndex();
  EXPECT_EQ(lBookmark.data().toString(), QStringLiteral("other"));
  EXPECT_EQ(b.Model->rowCount(), 2);

  b.OpenSelectedBookmark();
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lOther; }));
}

} // namespace
