#pragma once
// The bookmark tree over the image database: levels load when first needed,
// every level keeps the bookmark order, and the tree's commands (new entry,
// rename, delete, renumber, sort by name, moves by drag) change the tree and
// the database together. Windows show it in a tree view.

#include "explorer/BookmarkStore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <vector>

// The drag format of a bookmark moved inside the tree: its ID.
inline constexpr char kBookmarkMimeType[] = "application/x-kelno-bookmark";

class TBookmarkModel : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TBookmarkModel(QObject *aParent = nullptr);
  ~TBookmarkModel() override;

  // Empties the tree and loads its top level from the image database (none
  // while no database is open).
  void FillBookmarksTree();
  bool Filled() const { return fFilled; }

  const TBookmarkData *Bookmark(const QModelIndex &aIndex) const;
  QModelIndex IndexOfID(int64_t aID) const;
  // Where a new entry goes when aFocused is focused: into a focused
  // category, else beside the focused bookmark; the top level (invalid) when
  // nothing is focused.
  QModelIndex NewEntryParent(const QModelIndex &aFocused) const;
  // Stores a new category ("New Category") or a bookmark of aFolder (named
  // after its last part) as the last entry of aFocused's level; its index.
  QModelIndex CreateNewBookmark(const QModelIndex &aFocused, bool aIsCategory, const QString &aFolder);
  // Numbers the entries below aParent (invalid: the top level) 1, 2, 3, ...
  void SaveNodeSortingOrder(const QModelIndex &aParent);
  // aIndex's level, unnumbered: categories first, each group by name.
  void SortBookmarkLevelByName(const QModelIndex &aIndex);
  // The name trimmed; false (and nothing changed) when it is empty.
  bool RenameBookmark(const QModelIndex &aIndex, const QString &aName);
  // False, nothing changed, for a category that still holds entries.
  bool DeleteBookmark(const QModelIndex &aIndex);
  bool HasEntries(const QModelIndex &aIndex);
  // Whether the entry aID may go to row aRow of aParent (aRow -1: onto
  // aParent): never onto, beside or into itself or its descendants.
  bool CanMoveBookmark(int64_t aID, const QModelIndex &aParent, int aRow) const;
  // Onto a category: its last entry; onto a bookmark: before it; at a row:
  // there. The moved entry's index, invalid when nothing moved.
  QModelIndex MoveBookmark(int64_t aID, const QModelIndex &aParent, int aRow);
  // The folder's existence looked up again (a bookmark about to open).
  bool RecheckFolder(const QModelIndex &aIndex);

  void SetIcons(const QIcon &aCategory, const QIcon &aBookmark);

  // QAbstractItemModel
  QModelIndex index(int aRow, int aColumn, const QModelIndex &aParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex &aChild) const override;
  int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex &aParent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex &aParent) const override;
  void fetchMore(const QModelIndex &aParent) override;
  QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData *mimeData(const QModelIndexList &aIndexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  bool canDropMimeData(const QMimeData *aData, Qt::DropAction aAction, int aRow, int aColumn,
                       const QModelIndex &aParent) const override;
  bool dropMimeData(const QMimeData *aData, Qt::DropAction aAction, int aRow, int aColumn,
                    const QModelIndex &aParent) override;

signals:
  // A drop moved an entry; windows show it.
  void BookmarkMoved(const QModelIndex &aIndex);

private:
  struct TNode;
  TNode *Node(const QModelIndex &aIndex) const;
  QModelIndex IndexOf(const TNode *aNode) const;
  int RowOf(const TNode *aNode) const;
  TNode *FindNode(TNode *aFrom, int64_t aID) const;
  // Loads aNode's entries unless they are loaded.
  void EnsureLoaded(TNode *aNode);
  bool NodeHasChildren(const TNode *aNode) const;
  void SortLevel(TNode *aParent);
  void Renumbered(TNode *aParent);
  std::vector<int64_t> LevelIDs(const TNode *aParent) const;
  static int64_t DragID(const QMimeData *aData);
  TBookmarkStore Store() const;

  std::unique_ptr<TNode> fRoot;
  bool fFilled = false;
  QIcon fCategoryIcon, fBookmarkIcon;
};
