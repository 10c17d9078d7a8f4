#pragma once
// The "Bookmarks" side panel of the explorer: the bookmark tree with its
// pop-up menu, keys and moves by drag, over TBookmarkModel.

#include <QTreeView>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class TBookmarkModel;

// A tree that drags its entries itself (a move never removes rows behind the
// model's back) and opens on release, not when a release ends a drag or
// lands on an expand button.
class TBookmarkTreeView : public QTreeView {
  Q_OBJECT
public:
  explicit TBookmarkTreeView(QWidget *aParent = nullptr);
  std::function<void()> OnOpen;
  std::function<void()> OnDelete;
  bool Editing() const { return state() == EditingState; }

protected:
  void startDrag(Qt::DropActions aSupportedActions) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  void keyReleaseEvent(QKeyEvent *aEvent) override;
  void dropEvent(QDropEvent *aEvent) override;

private:
  bool fDragStarted = false;
};

class TFrameBookmarks : public QWidget {
  Q_OBJECT
public:
  explicit TFrameBookmarks(QWidget *aParent = nullptr);

  // What the panel needs of the explorer.
  std::function<QString()> ShownFolder;
  std::function<void(const QString &aFolder)> OnOpenFolder;
  std::function<void()> OnShowPanel;

  void FillBookmarksTree();
  void CreateNewBookmark(bool aIsCategory, const QString &aFolder);
  void OpenSelectedBookmark();
  void DeleteSelectedBookmark();
  void RenameFocusedBookmark();
  void SortBookmarkLevelByName();

  TBookmarkTreeView *BookmarksTree = nullptr;
  TBookmarkModel *Model = nullptr;
  QMenu *PopupBookmarks = nullptr;
  QAction *ActionOpen = nullptr;
  // Ctrl+D; the explorer window holds it too, so it works with the panel hidden.
  QAction *ActionBookmarkCurrentFolder = nullptr;
  QAction *ActionNewCategory = nullptr;
  QAction *ActionRename = nullptr;
  QAction *ActionSortLevel = nullptr;
  QAction *ActionDelete = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  void CreateActions();
  void EnsureFilled();
  void ShowMoved(const QModelIndex &aIndex);
};
