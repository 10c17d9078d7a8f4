#pragma once
// The folder tree's model: the disk's folders, whose names can be edited.
// An edited name goes to OnRename (old and new full path), which does the
// renaming and its checks; the model itself never renames anything.

#include "explorer/PendingRename.h"

#include <QFileSystemModel>
#include <functional>

class TFolderTreeModel : public QFileSystemModel {
public:
  explicit TFolderTreeModel(QObject *aParent = nullptr);
  std::function<bool(const QString &aOldPath, const QString &aNewPath)> OnRename;
  // The folder is marked cut: its node is drawn ghosted.
  std::function<bool(const QString &aPath)> IsCut;

  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;
  // A name committed and not yet renamed is renamed now.
  void ApplyPendingRename() { fPendingRename.Apply(); }
  // Nodes are being dropped as the model catches up with the disk (a folder
  // renamed or gone, or a listing older than a rename); a view moves its
  // current node off them meanwhile, which no user chose.
  bool RemovingRows() const { return fRemovingRows; }

private:
  TPendingRename fPendingRename;
  bool fRemovingRows = false;
};
