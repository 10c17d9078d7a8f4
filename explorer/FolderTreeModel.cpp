/*
 * Turns the inline edit of a folder's name into a posted call of OnRename and ghosts the nodes
 * IsCut reports. setData checks the text, then leaves the rename or the refusal message to
 * fPendingRename, so that neither runs inside the editor's commit.
 */
#include "explorer/FolderTreeModel.h"

#include "core/twshared/TwRenameSelection.h"
#include "explorer/ExplorerDropRules.h"

#include <QDir>
#include <QFileInfo>

// Connected before any view is given the model, so the flag is up before a
// view hears of the rows going.
TFolderTreeModel::TFolderTreeModel(QObject *aParent) : QFileSystemModel(aParent)
{
  connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { fRemovingRows = true; });
  connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { fRemovingRows = false; });
}

Qt::ItemFlags TFolderTreeModel::flags(const QModelIndex &aIndex) const
{
  Qt::ItemFlags lFlags = QFileSystemModel::flags(aIndex);
  const QString lPath = filePath(aIndex);
  // Without OnRename the tree is read-only; "/" has no name to edit.
  if (aIndex.isValid() && aIndex.column() == 0 && OnRename && !lPath.isEmpty() && lPath != QLatin1String("/"))
    lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

QVariant TFolderTreeModel::data(const QModelIndex &aIndex, int aRole) const
{
  const QVariant lValue = QFileSystemModel::data(aIndex, aRole);
  // The role is tested first, so IsCut is asked only for the two roles that ghosting changes.
  if ((aRole != Qt::ForegroundRole && aRole != Qt::DecorationRole) || !IsCut || !IsCut(filePath(aIndex)))
    return lValue;
  return GhostedData(aRole, lValue);
}

bool TFolderTreeModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable))
    return false;
  const QString lName = aValue.toString();
  if (lName == fileName(aIndex))
    return false;
  if (!IsPlainName(lName)) {
    fPendingRename.Post(this, [lName] { TellNameRefusal(lName); });
    return false;
  }
  const QString lOld = filePath(aIndex);
  // "/a/b" edited to "c" gives "/a/c".
  const QString lNew = QDir(QFileInfo(lOld).path()).filePath(lName);
  // The tree sees the new name on disk.
  fPendingRename.Post(this, [this, lOld, lNew] { OnRename(lOld, lNew); });
  // False also for an accepted name, as the model's data has not changed yet.
  return false;
}
