/*
 * Serves folder bookmarks to Qt item views as a one-column tree of heap nodes, with each index
 * carrying its node's address. A level is read through TBookmarkStore the first time EnsureLoaded
 * reaches it. Commands write to the database first and touch the nodes afterwards, so a statement
 * that raises leaves the matching nodes unchanged. Row changes are then announced through the
 * begin/end calls or the layout signals. Drops arrive as an ID in the mime data, pass
 * CanMoveBookmark and end in MoveBookmark.
 */
#include "explorer/BookmarkModel.h"

#include "core/KelnoErrors.h"
#include "database/DataModule1.h"

#include <QBrush>
#include <QFileInfo>
#include <QMimeData>
#include <algorithm>

// A parent owns its children, and Parent is a plain back pointer that is null only for the root.
// Model indexes hold the node's address. It stays the same when Children grows, is sorted or hands
// the node to another level, because only the unique_ptr moves.
struct TBookmarkModel::TNode {
  TBookmarkData Data;
  TNode *Parent = nullptr;
  std::vector<std::unique_ptr<TNode>> Children;
  // Also set when the level turned out to be empty, so that it is not queried again. From then on
  // Children alone tells whether there are entries.
  bool Loaded = false;
  bool StoredChildren = false; // before the level is loaded
};

namespace {

QString BookmarkHint(const TBookmarkData &d)
{
  if (d.IsCategory)
    return QStringLiteral("Category: ") + d.Name;
  QString lHint = d.Name + QLatin1Char('\n') + d.Folder;
  if (!d.FolderExists)
    lHint += QStringLiteral("\nError: folder does not exist.");
  return lHint;
}

QString BookmarkName(const QString &aFolder)
{
  // "/photos/2020" gives "2020". A path ending in a slash, such as a drive root, has an empty file
  // name, so the whole path becomes the name and the entry is never left blank.
  const QString lName = QFileInfo(aFolder).fileName();
  return lName.isEmpty() ? aFolder : lName;
}

} // namespace

TBookmarkModel::TBookmarkModel(QObject *aParent) : QAbstractItemModel(aParent), fRoot(std::make_unique<TNode>()) {}

TBookmarkModel::~TBookmarkModel() = default;

// Built anew for each command, so the model keeps no reference to the data module between calls.
TBookmarkStore TBookmarkModel::Store() const
{
  if (!DataModule1)
    KelnoException(QStringLiteral("The image database is not open."));
  return TBookmarkStore(*DataModule1);
}

void TBookmarkModel::FillBookmarksTree()
{
  beginResetModel();
  fRoot = std::make_unique<TNode>();
  // Set before the reset ends, because views may call canFetchMore as soon as they hear of it. If
  // such a call loads the top level, the EnsureLoaded below finds it loaded and returns.
  fFilled = DataModule1 != nullptr;
  endResetModel();
  if (fFilled)
    EnsureLoaded(fRoot.get());
}

void TBookmarkModel::SetIcons(const QIcon &aCategory, const QIcon &aBookmark)
{
  fCategoryIcon = aCategory;
  fBookmarkIcon = aBookmark;
}

// ---- nodes and indexes

TBookmarkModel::TNode *TBookmarkModel::Node(const QModelIndex &aIndex) const
{
  // An invalid index stands for the root, so callers that need a real entry must test isValid
  // first.
  return aIndex.isValid() ? static_cast<TNode *>(aIndex.internalPointer()) : fRoot.get();
}

// Found by a linear search, since nodes don't store their row and so have nothing to update after
// inserts, moves or sorts. The root has no row and gives -1.
int TBookmarkModel::RowOf(const TNode *aNode) const
{
  if (!aNode->Parent)
    return -1;
  const auto &lSiblings = aNode->Parent->Children;
  const auto lIt =
      std::find_if(lSiblings.begin(), lSiblings.end(), [aNode](const auto &n) { return n.get() == aNode; });
  return int(lIt - lSiblings.begin());
}

QModelIndex TBookmarkModel::IndexOf(const TNode *aNode) const
{
  // The root must map to the invalid index, which is how Qt names the top level. parent() relies
  // on this for top-level entries.
  if (!aNode || aNode == fRoot.get())
    return {};
  return createIndex(RowOf(aNode), 0, const_cast<TNode *>(aNode));
}

// Depth first, through loaded nodes only. An entry in a level that has not been read yet is not
// found, and IndexOfID then returns an invalid index.
TBookmarkModel::TNode *TBookmarkModel::FindNode(TNode *aFrom, int64_t aID) const
{
  for (const auto &c : aFrom->Children) {
    if (c->Data.ID == aID)
      return c.get();
    if (TNode *n = FindNode(c.get(), aID))
      return n;
  }
  return nullptr;
}

const TBookmarkData *TBookmarkModel::Bookmark(const QModelIndex &aIndex) const
{
  return aIndex.isValid() ? &Node(aIndex)->Data : nullptr;
}

QModelIndex TBookmarkModel::IndexOfID(int64_t aID) const
{
  return IndexOf(FindNode(fRoot.get(), aID));
}

QModelIndex TBookmarkModel::index(int aRow, int aColumn, const QModelIndex &aParent) const
{
  const TNode *p = Node(aParent);
  if (aColumn != 0 || aRow < 0 || aRow >= int(p->Children.size()))
    return {};
  return createIndex(aRow, 0, p->Children[size_t(aRow)].get());
}

QModelIndex TBookmarkModel::parent(const QModelIndex &aChild) const
{
  return aChild.isValid() ? IndexOf(Node(aChild)->Parent) : QModelIndex();
}

int TBookmarkModel::rowCount(const QModelIndex &aParent) const
{
  return int(Node(aParent)->Children.size());
}

int TBookmarkModel::columnCount(const QModelIndex &) const
{
  return 1;
}

// ---- lazy levels

bool TBookmarkModel::NodeHasChildren(const TNode *aNode) const
{
  // Before loading, the flag taken from the stored count lets a view draw the expander without
  // reading the level.
  return aNode->Loaded ? !aNode->Children.empty() : aNode->StoredChildren;
}

bool TBookmarkModel::hasChildren(const QModelIndex &aParent) const
{
  return NodeHasChildren(Node(aParent));
}

bool TBookmarkModel::canFetchMore(const QModelIndex &aParent) const
{
  const TNode *n = Node(aParent);
  // Bookmarks have no level of their own, so only the root and categories are ever fetched, and
  // nothing is while no database was open at the last fill.
  return fFilled && !n->Loaded && (n == fRoot.get() || n->Data.IsCategory);
}

// Views ask from their event handlers: a failure is shown there.
void TBookmarkModel::fetchMore(const QModelIndex &aParent)
{
  if (canFetchMore(aParent))
    RunGuarded([&] { EnsureLoaded(Node(aParent)); });
}

void TBookmarkModel::EnsureLoaded(TNode *aNode)
{
  if (aNode->Loaded)
    return;
  TBookmarkStore lStore = Store();
  // The root's default ID is kBookmarkTopLevel, so the same query serves the top level. If it
  // raises, Loaded is still false and a later call tries again.
  std::vector<TBookmarkData> lLevel = lStore.LoadLevel(aNode->Data.ID);
  aNode->Loaded = true;
  if (lLevel.empty())
    return;
  beginInsertRows(IndexOf(aNode), 0, int(lLevel.size()) - 1);
  for (TBookmarkData &d : lLevel) {
    auto n = std::make_unique<TNode>();
    // Must read d before the next line moves it into the node.
    n->StoredChildren = d.IsCategory && lStore.ChildrenCount(d.ID) > 0;
    n->Data = std::move(d);
    n->Parent = aNode;
    aNode->Children.push_back(std::move(n));
  }
  endInsertRows();
}

// ---- showing and editing

QVariant TBookmarkModel::data(const QModelIndex &aIndex, int aRole) const
{
  if (!aIndex.isValid())
    return {};
  const TBookmarkData &d = Node(aIndex)->Data;
  switch (aRole) {
  case Qt::DisplayRole:
  case Qt::EditRole: return d.Name;
  case Qt::ToolTipRole: return BookmarkHint(d);
  case Qt::DecorationRole: return d.IsCategory ? fCategoryIcon : fBookmarkIcon;
  case Qt::ForegroundRole:
    if (!d.IsCategory && !d.FolderExists)
      return QBrush(Qt::gray);
    return {};
  default: return {};
  }
}

// RenameBookmark emits dataChanged itself. Blank text returns false without a message, so the old
// name stays.
bool TBookmarkModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  if (aRole != Qt::EditRole)
    return false;
  try {
    return RenameBookmark(aIndex, aValue.toString());
  } catch (...) {
    // Reported once the editor's commit, inside a focus change or a
    // shortcut, is over: no box opens inside it.
    QMetaObject::invokeMethod(
        this, [e = std::current_exception()] { RunGuarded([&] { std::rethrow_exception(e); }); }, Qt::QueuedConnection);
    return false;
  }
}

Qt::ItemFlags TBookmarkModel::flags(const QModelIndex &aIndex) const
{
  // Lets a view offer drops at the top level. CanMoveBookmark still refuses the blank area, where
  // the parent is invalid and the row is -1, and accepts a place between top-level rows.
  if (!aIndex.isValid())
    return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool TBookmarkModel::RenameBookmark(const QModelIndex &aIndex, const QString &aName)
{
  const QString lName = aName.trimmed();
  if (!aIndex.isValid() || lName.isEmpty())
    return false;
  TNode *n = Node(aIndex);
  Store().Rename(n->Data.ID, lName);
  n->Data.Name = lName;
  emit dataChanged(aIndex, aIndex);
  return true;
}

bool TBookmarkModel::RecheckFolder(const QModelIndex &aIndex)
{
  if (!aIndex.isValid())
    return false;
  TBookmarkData &d = Node(aIndex)->Data;
  const bool lExists = !d.Folder.isEmpty() && QFileInfo(d.Folder).isDir();
  // Views are told only when the state flips, since the grey text and the hint's error line depend
  // on it.
  if (lExists != d.FolderExists) {
    d.FolderExists = lExists;
    emit dataChanged(aIndex, aIndex);
  }
  return lExists;
}

// ---- order of a level

std::vector<int64_t> TBookmarkModel::LevelIDs(const TNode *aParent) const
{
  std::vector<int64_t> lIDs;
  for (const auto &c : aParent->Children)
    lIDs.push_back(c->Data.ID);
  return lIDs;
}

// Repeats in memory the numbers that TBookmarkStore has just written, so both must count from 1 in
// list order.
void TBookmarkModel::Renumbered(TNode *aParent)
{
  int32_t lSortID = 0;
  for (const auto &c : aParent->Children)
    c->Data.SortID = ++lSortID;
}

void TBookmarkModel::SortLevel(TNode *aParent)
{
  auto &lLevel = aParent->Children;
  // An empty list stands for the whole tree, the top level's parent.
  QList<QPersistentModelIndex> lParents;
  if (aParent != fRoot.get())
    lParents << QPersistentModelIndex(IndexOf(aParent));
  emit layoutAboutToBeChanged(lParents, QAbstractItemModel::VerticalSortHint);
  std::stable_sort(lLevel.begin(), lLevel.end(),
                   [](const auto &a, const auto &b) { return BookmarkLess(a->Data, b->Data); });
  QModelIndexList lFrom, lTo;
  // Persistent indexes (selection, expanded nodes) still hold the old rows but point to the same
  // nodes, so the new row can be looked up from the node. If B, A becomes A, B, an index to B goes
  // from row 0 to row 1. Other levels keep their rows and are left out.
  for (const QModelIndex &i : persistentIndexList()) {
    TNode *n = Node(i);
    if (i.isValid() && n->Parent == aParent) {
      lFrom << i;
      lTo << createIndex(RowOf(n), 0, n);
    }
  }
  changePersistentIndexList(lFrom, lTo);
  emit layoutChanged(lParents, QAbstractItemModel::VerticalSortHint);
}

void TBookmarkModel::SaveNodeSortingOrder(const QModelIndex &aParent)
{
  TNode *p = Node(aParent);
  Store().Renumber(LevelIDs(p));
  Renumbered(p);
}

void TBookmarkModel::SortBookmarkLevelByName(const QModelIndex &aIndex)
{
  if (!aIndex.isValid())
    return;
  // aIndex is a member of the level, not its parent. A valid index never means the root, so Parent
  // is not null.
  TNode *p = Node(aIndex)->Parent;
  Store().Unnumber(LevelIDs(p));
  // With equal positions throughout, BookmarkLess falls through to category and then name.
  for (const auto &c : p->Children)
    c->Data.SortID = kBookmarkUnnumbered;
  SortLevel(p);
}

// ---- new and deleted entries

QModelIndex TBookmarkModel::NewEntryParent(const QModelIndex &aFocused) const
{
  if (!aFocused.isValid())
    return {};
  return Node(aFocused)->Data.IsCategory ? aFocused : aFocused.parent();
}

QModelIndex TBookmarkModel::CreateNewBookmark(const QModelIndex &aFocused, bool aIsCategory, const QString &aFolder)
{
  TNode *p = Node(NewEntryParent(aFocused));
  // Must come before the insert into the database. Loading afterwards would read the new row as
  // well, and the entry would appear twice.
  EnsureLoaded(p);
  auto n = std::make_unique<TNode>();
  n->Data.IsCategory = aIsCategory;
  n->Data.ParentID = p->Data.ID;
  if (aIsCategory) {
    n->Data.Name = QStringLiteral("New Category");
  } else {
    n->Data.Folder = aFolder.trimmed();
    n->Data.Name = BookmarkName(n->Data.Folder);
  }
  // Taken as given without looking at the disk; RecheckFolder or the next load finds the real
  // state.
  n->Data.FolderExists = true;
  n->Loaded = true; // a new entry has none
  TBookmarkStore lStore = Store();
  n->Data.ID = lStore.Insert(n->Data);
  TNode *lNew = n.get();
  const int lRow = int(p->Children.size());
  beginInsertRows(IndexOf(p), lRow, lRow);
  n->Parent = p;
  p->Children.push_back(std::move(n));
  endInsertRows();
  // Insert stores no position, so the whole level is numbered here with the new entry last: after
  // three entries it gets 4.
  SaveNodeSortingOrder(IndexOf(p));
  SortLevel(p);
  return IndexOf(lNew);
}

bool TBookmarkModel::HasEntries(const QModelIndex &aIndex)
{
  if (!aIndex.isValid())
    return false;
  const TNode *n = Node(aIndex);
  // The stored rows decide: another window may have added some.
  return !n->Children.empty() || (n->Data.IsCategory && Store().ChildrenCount(n->Data.ID) > 0);
}

bool TBookmarkModel::DeleteBookmark(const QModelIndex &aIndex)
{
  if (!aIndex.isValid() || HasEntries(aIndex))
    return false;
  TNode *n = Node(aIndex);
  // The siblings keep their numbers. Positions 1, 2, 3 without the second become 1, 3, which still
  // sort the same way.
  Store().Delete(n->Data.ID);
  const int lRow = aIndex.row();
  beginRemoveRows(aIndex.parent(), lRow, lRow);
  n->Parent->Children.erase(n->Parent->Children.begin() + lRow);
  endRemoveRows();
  return true;
}

// ---- moves

bool TBookmarkModel::CanMoveBookmark(int64_t aID, const QModelIndex &aParent, int aRow) const
{
  const TNode *lDragged = FindNode(fRoot.get(), aID);
  if (!lDragged || (aRow < 0 && !aParent.isValid()))
    return false;
  const TNode *p = Node(aParent);
  // The walk starts at the target itself, so it refuses a drop onto the entry as well as one into
  // its descendants.
  for (const TNode *a = p; a; a = a->Parent)
    if (a == lDragged)
      return false;
  // Beside itself: the node under the mouse is the dragged one.
  if (aRow >= 0 && lDragged->Parent == p) {
    const int lRow = RowOf(lDragged);
    // aRow is a gap between rows. An entry at row 2 lies between gaps 2 and 3, and both would
    // leave it where it is.
    return aRow != lRow && aRow != lRow + 1;
  }
  return true;
}

QModelIndex TBookmarkModel::MoveBookmark(int64_t aID, const QModelIndex &aParent, int aRow)
{
  if (!CanMoveBookmark(aID, aParent, aRow))
    return {};
  TNode *lDragged = FindNode(fRoot.get(), aID);
  TNode *p = Node(aParent);
  int lRow = aRow;
  if (aRow < 0 && !p->Data.IsCategory) { // onto a bookmark: before it
    lRow = RowOf(p);
    p = p->Parent;
  }
  // Loaded before the move is stored, so the dragged entry is not read back as part of its new
  // level. A row of -1, meaning onto a category, then becomes the end of the level.
  EnsureLoaded(p);
  if (lRow < 0 || lRow > int(p->Children.size()))
    lRow = int(p->Children.size());

  // The level as it will be, stored first: a failure leaves the tree as it was.
  std::vector<int64_t> lLevel = LevelIDs(p);
  const int lFrom = RowOf(lDragged);
  const bool lSameLevel = lDragged->Parent == p;
  int lTo = lRow;
  if (lSameLevel) {
    lLevel.erase(lLevel.begin() + lFrom);
    // Taking the entry out shifts the later rows up by one. In A, B, C, D, moving A to gap 3 gives
    // lFrom 0 and lTo 2, so the result is B, C, A, D.
    if (lTo > lFrom)
      --lTo;
  }
  lLevel.insert(lLevel.begin() + lTo, aID);
  Store().Move(aID, p->Data.ID, lLevel);

  TNode *lOld = lDragged->Parent;
  // beginMoveRows rejects a move to the entry's own place, which can still come up here, as when
  // the last entry is dropped onto its own category. The numbering is saved even then.
  if (!lSameLevel || lTo != lFrom) {
    // Qt wants the target row as it was before the removal (lRow), while the insert below works on
    // the shortened list and uses lTo.
    beginMoveRows(IndexOf(lOld), lFrom, lFrom, IndexOf(p), lRow);
    std::unique_ptr<TNode> lTaken = std::move(lOld->Children[size_t(lFrom)]);
    lOld->Children.erase(lOld->Children.begin() + lFrom);
    lTaken->Parent = p;
    p->Children.insert(p->Children.begin() + lTo, std::move(lTaken));
    endMoveRows();
  }
  lDragged->Data.ParentID = p->Data.ID;
  Renumbered(p);
  return IndexOf(lDragged);
}

// ---- drag and drop inside the tree

int64_t TBookmarkModel::DragID(const QMimeData *aData)
{
  bool lOk = false;
  const qint64 lID = aData ? aData->data(QLatin1String(kBookmarkMimeType)).toLongLong(&lOk) : 0;
  // Null data, a missing format or text that is no number gives kBookmarkTopLevel, which
  // canDropMimeData treats as no entry.
  return lOk ? lID : kBookmarkTopLevel;
}

QStringList TBookmarkModel::mimeTypes() const
{
  return {QLatin1String(kBookmarkMimeType)};
}

QMimeData *TBookmarkModel::mimeData(const QModelIndexList &aIndexes) const
{
  if (aIndexes.isEmpty() || !aIndexes.first().isValid())
    return nullptr;
  auto *lData = new QMimeData;
  // Only the first index is carried, so a drag moves one entry. The caller owns the returned
  // object.
  lData->setData(QLatin1String(kBookmarkMimeType), QByteArray::number(Node(aIndexes.first())->Data.ID));
  return lData;
}

bool TBookmarkModel::canDropMimeData(const QMimeData *aData, Qt::DropAction aAction, int aRow, int,
                                     const QModelIndex &aParent) const
{
  const int64_t lID = DragID(aData);
  return aAction == Qt::MoveAction && lID != kBookmarkTopLevel && CanMoveBookmark(lID, aParent, aRow);
}

bool TBookmarkModel::dropMimeData(const QMimeData *aData, Qt::DropAction aAction, int aRow, int aColumn,
                                  const QModelIndex &aParent)
{
  if (!canDropMimeData(aData, aAction, aRow, aColumn, aParent))
    return false;
  const QModelIndex lMoved = MoveBookmark(DragID(aData), aParent, aRow);
  if (lMoved.isValid())
    emit BookmarkMoved(lMoved);
  // The node has already been moved at this point. The class does not override removeRows, and
  // Qt's base version removes nothing, so a view clearing the drag source afterwards does not
  // delete the entry.
  return lMoved.isValid();
}
