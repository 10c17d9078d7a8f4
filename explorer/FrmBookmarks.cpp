/*
 * Shows the bookmarks as a tree with a button and a context menu, and turns clicks, keys and menu
 * entries into actions on the current node. The tree view only detects the gestures and calls
 * OnOpen and OnDelete; the panel carries them out through the model and hands a folder to open to
 * its owner through OnOpenFolder. The model is filled late, at the first showing or the first new
 * bookmark, so code that needs its nodes calls EnsureFilled first. New and moved nodes both end in
 * ShowMoved, which makes them current and visible.
 */
#include "explorer/FrmBookmarks.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwDesktopIcons.h"
#include "explorer/BookmarkModel.h"

#include <QAction>
#include <QDrag>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the tree

TBookmarkTreeView::TBookmarkTreeView(QWidget *aParent) : QTreeView(aParent)
{
  setObjectName(QStringLiteral("BookmarksTree"));
  header()->hide();
  setRootIsDecorated(true);
  setMouseTracking(true); // hot tracking
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setExpandsOnDoubleClick(true);
  setAnimated(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
}

// Drags the current node alone and offers nothing but a move. The base class would remove the
// dragged rows after a move; here the result of exec is ignored, so the view removes nothing
// itself.
void TBookmarkTreeView::startDrag(Qt::DropActions)
{
  const QModelIndex lIndex = currentIndex();
  QMimeData *lData = lIndex.isValid() ? model()->mimeData({lIndex}) : nullptr;
  if (!lData)
    return;
  // Set before exec, which returns only when the drag is over; a release that arrives after it
  // must not open the bookmark.
  fDragStarted = true;
  auto *lDrag = new QDrag(this);
  lDrag->setMimeData(lData);
  lDrag->exec(Qt::MoveAction, Qt::MoveAction);
}

void TBookmarkTreeView::dropEvent(QDropEvent *aEvent)
{
  RunGuarded([&] { QTreeView::dropEvent(aEvent); });
}

void TBookmarkTreeView::mousePressEvent(QMouseEvent *aEvent)
{
  // Each press starts afresh, or one drag would make the next plain click do nothing.
  fDragStarted = false;
  QTreeView::mousePressEvent(aEvent);
}

void TBookmarkTreeView::mouseReleaseEvent(QMouseEvent *aEvent)
{
  QTreeView::mouseReleaseEvent(aEvent);
  if (aEvent->button() != Qt::LeftButton || fDragStarted)
    return;
  const QPoint lPos = aEvent->position().toPoint();
  // With an item starting at x = 40, a click at 25 only expands or collapses it, while one at 60
  // opens it.
  const QModelIndex lIndex = indexAt(lPos);
  // Left of the item's rectangle lie its expand button and indentation.
  if (lIndex.isValid() && lPos.x() >= visualRect(lIndex).left() && OnOpen)
    OnOpen();
}

namespace {

bool IsOpenOrDeleteKey(const QKeyEvent *aEvent)
{
  // Enter on the numeric keypad carries KeypadModifier, so that one is let through; with Ctrl,
  // Shift or Alt the keys keep their usual handling.
  return aEvent->modifiers() == Qt::NoModifier || aEvent->modifiers() == Qt::KeypadModifier
             ? aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter || aEvent->key() == Qt::Key_Delete
             : false;
}

} // namespace

// Enter and Delete act when released; their presses are taken here so the
// window does not act on them too.
void TBookmarkTreeView::keyPressEvent(QKeyEvent *aEvent)
{
  // While a name is edited, the keys belong to the editor and the base class.
  if (!Editing() && IsOpenOrDeleteKey(aEvent)) {
    aEvent->accept();
    return;
  }
  QTreeView::keyPressEvent(aEvent);
}

void TBookmarkTreeView::keyReleaseEvent(QKeyEvent *aEvent)
{
  // A key held down can send repeated releases; only the real one counts, so holding Delete
  // removes one bookmark, not a row of them.
  if (!aEvent->isAutoRepeat() && !Editing() && IsOpenOrDeleteKey(aEvent)) {
    const auto &lRun = aEvent->key() == Qt::Key_Delete ? OnDelete : OnOpen;
    // The key is taken even when no handler is set.
    if (lRun)
      lRun();
    aEvent->accept();
    return;
  }
  QTreeView::keyReleaseEvent(aEvent);
}

// ---- the panel

TFrameBookmarks::TFrameBookmarks(QWidget *aParent) : QWidget(aParent)
{
  setObjectName(QStringLiteral("FrameBookmarks"));
  Model = new TBookmarkModel(this);
  // Without a desktop theme the style's folder pictures stand in.
  const auto lIcon = [this](std::initializer_list<const char *> aNames, QStyle::StandardPixmap aStandard) {
    const QIcon lIcon = DesktopIcon(aNames);
    return lIcon.isNull() ? style()->standardIcon(aStandard) : lIcon;
  };
  Model->SetIcons(lIcon({"folder"}, QStyle::SP_DirIcon), lIcon({"folder-bookmark"}, QStyle::SP_DirLinkIcon));
  BookmarksTree = new TBookmarkTreeView(this);
  BookmarksTree->setModel(Model);
  BookmarksTree->OnOpen = [this] { RunGuarded([this] { OpenSelectedBookmark(); }); };
  BookmarksTree->OnDelete = [this] { RunGuarded([this] { DeleteSelectedBookmark(); }); };
  connect(Model, &TBookmarkModel::BookmarkMoved, this, &TFrameBookmarks::ShowMoved);
  // Needs the tree, whose context menu it connects, and must come before the button below, which
  // uses ActionBookmarkCurrentFolder.
  CreateActions();

  auto *lAdd = new QToolButton(this);
  lAdd->setObjectName(QStringLiteral("ButtonAddBookmark"));
  lAdd->setDefaultAction(ActionBookmarkCurrentFolder);
  // After setDefaultAction, which puts the action's own text on the button and would overwrite
  // "Add".
  lAdd->setText(QStringLiteral("Add"));
  lAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  lAdd->setAutoRaise(true);
  auto *lBar = new QHBoxLayout;
  lBar->setContentsMargins(0, 0, 0, 0);
  lBar->addWidget(lAdd);
  lBar->addStretch();
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  lLayout->addLayout(lBar);
  lLayout->addWidget(BookmarksTree);
  // Focus given to the panel goes to the tree, so its keys work at once.
  setFocusProxy(BookmarksTree);
}

void TFrameBookmarks::CreateActions()
{
  // Makes an action from a member function without arguments. The two creating actions pass
  // arguments to CreateNewBookmark and are therefore built by hand.
  const auto lNew = [this](const char *aText, auto aRun) {
    auto *a = new QAction(QLatin1String(aText), this);
    connect(a, &QAction::triggered, this, [this, aRun] { RunGuarded([this, aRun] { (this->*aRun)(); }); });
    return a;
  };
  ActionOpen = lNew("Open", &TFrameBookmarks::OpenSelectedBookmark);
  ActionBookmarkCurrentFolder = new QAction(QStringLiteral("Bookmark Current Folder"), this);
  ActionBookmarkCurrentFolder->setShortcut(Qt::CTRL | Qt::Key_D);
  ActionBookmarkCurrentFolder->setIcon(DesktopIcon({"bookmark-new", "list-add"}));
  // The shown folder is asked for at each trigger, not when the action is made. Without
  // ShownFolder the path is empty, and CreateNewBookmark answers with its error message.
  connect(ActionBookmarkCurrentFolder, &QAction::triggered, this,
          [this] { RunGuarded([this] { CreateNewBookmark(false, ShownFolder ? ShownFolder() : QString()); }); });
  ActionNewCategory = new QAction(QStringLiteral("New Category"), this);
  connect(ActionNewCategory, &QAction::triggered, this,
          [this] { RunGuarded([this] { CreateNewBookmark(true, QString()); }); });
  ActionRename = lNew("Rename", &TFrameBookmarks::RenameFocusedBookmark);
  ActionSortLevel = lNew("Sort Level by Name", &TFrameBookmarks::SortBookmarkLevelByName);
  ActionDelete = lNew("Delete", &TFrameBookmarks::DeleteSelectedBookmark);

  PopupBookmarks = new QMenu(this);
  PopupBookmarks->addActions({ActionOpen, ActionBookmarkCurrentFolder, ActionNewCategory});
  PopupBookmarks->addSeparator();
  PopupBookmarks->addActions({ActionRename, ActionSortLevel});
  PopupBookmarks->addSeparator();
  PopupBookmarks->addAction(ActionDelete);
  PopupBookmarks->setDefaultAction(ActionOpen);
  BookmarksTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BookmarksTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPos) {
    const QModelIndex lNode = BookmarksTree->indexAt(aPos);
    // A right click on empty space keeps the current node, and the menu then acts on that one.
    if (lNode.isValid())
      BookmarksTree->setCurrentIndex(lNode);
    // With no current node, only the two creating entries stay enabled.
    const bool lFocused = BookmarksTree->currentIndex().isValid();
    for (QAction *a : {ActionOpen, ActionRename, ActionSortLevel, ActionDelete})
      a->setEnabled(lFocused);
    PopupBookmarks->popup(BookmarksTree->viewport()->mapToGlobal(aPos));
  });
}

void TFrameBookmarks::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  RunGuarded([this] { EnsureFilled(); });
}

// Cheap to call repeatedly: once the model reports itself filled, nothing is read again.
void TFrameBookmarks::EnsureFilled()
{
  if (!Model->Filled())
    FillBookmarksTree();
}

void TFrameBookmarks::FillBookmarksTree()
{
  BookmarksTree->setUpdatesEnabled(false);
  Model->FillBookmarksTree();
  BookmarksTree->setUpdatesEnabled(true);
}

void TFrameBookmarks::CreateNewBookmark(bool aIsCategory, const QString &aFolder)
{
  if (OnShowPanel)
    OnShowPanel();
  // The shortcut can come before the panel was ever shown; the stored bookmarks must be in the
  // tree before a node is added to it.
  EnsureFilled();
  const QString lFolder = aFolder.trimmed();
  // Refuses an empty text, a missing path and a path to a file; a category needs no folder and
  // skips the test.
  if (!aIsCategory && (lFolder.isEmpty() || !QFileInfo(lFolder).isDir())) {
    KelnoDialog(QStringLiteral("Cannot create folder bookmark. Folder %1 does not exist.").arg(lFolder), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  // The current node tells the model where the new one goes; it may be invalid in an empty tree.
  const QModelIndex lNew = Model->CreateNewBookmark(BookmarksTree->currentIndex(), aIsCategory, lFolder);
  ShowMoved(lNew);
  // A new category opens its name editor at once, which needs the node visible, hence after
  // ShowMoved.
  if (aIsCategory)
    BookmarksTree->edit(lNew);
}

void TFrameBookmarks::ShowMoved(const QModelIndex &aIndex)
{
  if (!aIndex.isValid())
    return;
  // Expands every ancestor, from the parent up to the top level, as a node inside a collapsed
  // category could not be seen.
  for (QModelIndex p = aIndex.parent(); p.isValid(); p = p.parent())
    BookmarksTree->expand(p);
  BookmarksTree->setCurrentIndex(aIndex);
  BookmarksTree->scrollTo(aIndex);
}

void TFrameBookmarks::OpenSelectedBookmark()
{
  const QModelIndex lIndex = BookmarksTree->currentIndex();
  // Null when there is no current node, so Enter in an empty tree does nothing.
  const TBookmarkData *d = Model->Bookmark(lIndex);
  if (!d)
    return;
  // Opening a category only toggles it. A bookmark's folder is checked anew each time, as it can
  // vanish or come back while the tree is shown.
  if (d->IsCategory) {
    BookmarksTree->setExpanded(lIndex, !BookmarksTree->isExpanded(lIndex));
  } else if (Model->RecheckFolder(lIndex)) {
    if (OnOpenFolder)
      OnOpenFolder(d->Folder);
  } else {
    KelnoDialog(QStringLiteral("Bookmark folder \"%1 \"does not exist.").arg(d->Folder), mtError,
                MsgDlgButtons({mbOK}));
  }
}

void TFrameBookmarks::DeleteSelectedBookmark()
{
  const QModelIndex lIndex = BookmarksTree->currentIndex();
  if (!lIndex.isValid())
    return;
  // The model refuses a category that still has subitems and returns false; the message tells the
  // user why nothing went.
  if (!Model->DeleteBookmark(lIndex))
    KelnoDialog(
        QStringLiteral("Cannot delete bookmark. The bookmark category is not empty. Delete the subitems first."),
        mtError, MsgDlgButtons({mbOK}));
}

void TFrameBookmarks::RenameFocusedBookmark()
{
  const QModelIndex lIndex = BookmarksTree->currentIndex();
  if (lIndex.isValid())
    BookmarksTree->edit(lIndex);
}

void TFrameBookmarks::SortBookmarkLevelByName()
{
  const QModelIndex lIndex = BookmarksTree->currentIndex();
  Model->SortBookmarkLevelByName(lIndex);
  // The current index is read again, since sorting can move the node to another row and lIndex
  // would then point at the old place.
  BookmarksTree->scrollTo(BookmarksTree->currentIndex());
}
