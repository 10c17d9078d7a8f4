// The "Bookmarks" panel in its dock, Ctrl+D and the folder tree's
// "Bookmark Folder".

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "explorer/FrmBookmarks.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

// Puts the bookmarks frame into its dock and ties it to the window through three callbacks, by
// which the frame asks for the folder shown, opens a folder and has its panel brought up. The two
// methods below only hand their call on to the frame, so CreateBookmarksPanel must have run before
// either is used.
void TFormImageExplorer::CreateBookmarksPanel()
{
  FrameBookmarks = new TFrameBookmarks(DockBookmarks);
  DockBookmarks->setWidget(FrameBookmarks);
  FrameBookmarks->ShownFolder = [this] { return fCurrentFolder.FullName; };
  FrameBookmarks->OnOpenFolder = [this](const QString &aFolder) { ChangeImageFolder(aFolder, false); };
  FrameBookmarks->OnShowPanel = [this] {
    if (!DockBookmarks->isHidden())
      return;
    DockBookmarks->show();
    ToggleSideBarBookmarks();
  };
  // The shortcut works while the panel is hidden.
  QAction *lBookmark = FrameBookmarks->ActionBookmarkCurrentFolder;
  addAction(lBookmark);
  lBookmark->setToolTip(QStringLiteral("Bookmark current folder"));
  if (QMenu *lFile = MenuNamed(menuBar(), QStringLiteral("&File"))) {
    const QList<QAction *> lItems = lFile->actions();
    // If ActionNewFolder is not in the menu, indexOf gives -1 and the command goes first; if it is
    // the last entry, value() gives null and the command is appended.
    lFile->insertAction(lItems.value(lItems.indexOf(ActionNewFolder) + 1), lBookmark);
  }
  PopupFolders->addAction(QStringLiteral("Bookmark Folder"), this, [this] {
    RunGuarded([this] {
      if (QFileInfo(fPopupFolder).isDir())
        CreateNewBookmark(false, fPopupFolder);
    });
  });
}

void TFormImageExplorer::FillBookmarksTree()
{
  FrameBookmarks->FillBookmarksTree();
}

void TFormImageExplorer::CreateNewBookmark(bool aIsCategory, const QString &aFolder)
{
  FrameBookmarks->CreateNewBookmark(aIsCategory, aFolder);
}
