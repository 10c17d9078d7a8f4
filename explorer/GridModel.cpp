/*
 * Serves one folder's subfolders and pictures to Qt's views as a flat table. TakeOrder copies the
 * row order from the folder model as a list of IDs, and the counts fFolderRows and fFileRows alone
 * divide that list into folders, shown pictures and hidden pictures. Row makes a row's record on
 * first use and keeps it by row number, while data builds the texts by moving the folder model to
 * the row's record, so reading a cell changes the model's current record. A new name is not taken
 * at once: setData posts it, and RenameRow later checks the row again before it calls OnRename.
 */
#include "explorer/GridModel.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwRenameSelection.h"
#include "database/DBCustomFields.h"
#include "database/DataModIE.h"
#include "database/SQLiteQt.h"
#include "explorer/ExplorerDropRules.h"

#include <QSet>
#include <algorithm>

TGridModel::TGridModel(QObject *aParent) : QAbstractTableModel(aParent) {}

void TGridModel::Clear()
{
  // With fFilled false, Model() gives null, so every later read yields nothing until Fill runs
  // again. The metadata columns stay.
  beginResetModel();
  fFilled = false;
  fIDs.clear();
  fRows.clear();
  fFolderRows = fFileRows = 0;
  endResetModel();
}

void TGridModel::Fill(TDataModIE *aModel, bool aShowSubFolders)
{
  beginResetModel();
  // The pointer is only compared, not kept: Model() reads the global DataModIE on every call. A
  // null or different model leaves the grid unfilled, and TakeOrder then gives no rows.
  fFilled = aModel != nullptr && aModel == DataModIE;
  fShowSubFolders = aShowSubFolders;
  TakeOrder();
  endResetModel();
}

void TGridModel::Reorder()
{
  if (!Model())
    return;
  // Qt requires this order of steps: announce the change, note what the persistent indexes point
  // at while fIDs still has the old order, rebuild, then move the indexes. This lets a view keep
  // its selection, which the reset in Fill would lose.
  emit layoutAboutToBeChanged();
  const QModelIndexList lOld = persistentIndexList();
  QList<int32_t> lOldIDs;
  for (const QModelIndex &i : lOld)
    lOldIDs << (i.row() < fIDs.size() ? fIDs[i.row()] : -1);
  TakeOrder();
  QModelIndexList lNew;
  for (qsizetype n = 0; n < lOld.size(); ++n) {
    const int lRow = RowOfID(lOldIDs[n]);
    // A row that is gone gets an invalid index, which Qt takes as the end of that persistent
    // index.
    lNew << (lRow >= 0 ? index(lRow, lOld[n].column()) : QModelIndex());
  }
  changePersistentIndexList(lOld, lNew);
  emit layoutChanged();
}

void TGridModel::AddColumn(const TDBCustomField &aField)
{
  fColumns << TMetadataColumn{GetEXIFGridColumnCaption(aField), aField.DBFieldName, aField.TagName, aField.FieldType};
}

void TGridModel::CreateCustomGridColumns(const TCustomDBFieldList &aFields)
{
  // An empty list must stop here, because the range announced below would end one before its
  // start.
  if (aFields.Count() == 0)
    return;
  const int lFirst = gcFirstMetadata + MetadataColumnCount();
  // The range is inclusive: with 2 metadata columns present and 3 new fields, it runs from
  // gcFirstMetadata + 2 to gcFirstMetadata + 4.
  beginInsertColumns({}, lFirst, lFirst + aFields.Count() - 1);
  for (int i = 0; i < aFields.Count(); ++i)
    AddColumn(*aFields.Items(i));
  endInsertColumns();
}

void TGridModel::RemoveColumnsNotIn(TDBCustomExifFieldType aFieldType, const QStringList &aTagNames)
{
  // IPTC is one kind and all other field types together are the second. A call with one non-IPTC
  // type therefore also removes columns of the other non-IPTC types whose tag is not in the list.
  const auto lSameKind = [aFieldType](TDBCustomExifFieldType t) {
    return t == aFieldType || (aFieldType != dbftIPTC && t != dbftIPTC);
  };
  // Going backwards keeps the indexes still to be visited valid after a removal.
  for (int i = MetadataColumnCount() - 1; i >= 0; --i) {
    const TMetadataColumn &c = fColumns[i];
    if (!lSameKind(c.FieldType) || aTagNames.contains(c.TagName))
      continue;
    beginRemoveColumns({}, gcFirstMetadata + i, gcFirstMetadata + i);
    fColumns.removeAt(i);
    endRemoveColumns();
  }
}

QList<int> TGridModel::LinkColumns(const TCustomDBFieldList &aFields)
{
  QList<int> lAdded;
  for (int f = 0; f < aFields.Count(); ++f) {
    const TDBCustomField &lField = *aFields.Items(f);
    const QString lCaption = GetEXIFGridColumnCaption(lField);
    // The caption is the key: a column found by it keeps its place and only takes over the field's
    // present database name, tag and type.
    const auto it =
        std::find_if(fColumns.begin(), fColumns.end(), [&](const TMetadataColumn &c) { return c.Caption == lCaption; });
    if (it != fColumns.end()) {
      *it = TMetadataColumn{lCaption, lField.DBFieldName, lField.TagName, lField.FieldType};
      continue;
    }
    const int lColumn = gcFirstMetadata + MetadataColumnCount();
    beginInsertColumns({}, lColumn, lColumn);
    AddColumn(lField);
    endInsertColumns();
    lAdded << lColumn;
  }
  // Relinked columns may now read another database field, which no insert signal tells the views,
  // so all metadata cells are announced as changed. Without rows there would be no valid index to
  // announce.
  if (rowCount() > 0 && MetadataColumnCount() > 0)
    emit dataChanged(index(0, gcFirstMetadata), index(rowCount() - 1, columnCount() - 1));
  return lAdded;
}

// Folders in their order, the pictures passing the filter in theirs, then
// the others (hidden) by ID.
void TGridModel::TakeOrder()
{
  // The kept records go first, as they are stored by row number and would belong to other items
  // under the new order.
  fRows.clear();
  fIDs.clear();
  fFolderRows = fFileRows = 0;
  if (!Model())
    return;
  const TDataModIE &m = *Model();
  if (fShowSubFolders) {
    fIDs = m.FolderSortIDs;
    fFolderRows = int(fIDs.size());
  }
  fIDs += m.FileSortIDs;
  fFileRows = int(m.FileSortIDs.size());
  // The query runs only when the filter leaves something out. With 2 folders, 5 pictures shown and
  // a FileCount of 8, rows 0-1 are folders, 2-6 shown pictures and 7-9 hidden ones.
  if (fFileRows < m.FileCount) {
    const QSet<int32_t> lShown(m.FileSortIDs.cbegin(), m.FileSortIDs.cend());
    for (TSQLiteQuery q = m.SQLiteDatabase->Query("SELECT ID FROM Files ORDER BY ID;"); !q.Eof(); q.Next())
      if (!lShown.contains(int32_t(q.FieldAsInt(0))))
        fIDs << int32_t(q.FieldAsInt(0));
  }
}

int TGridModel::GetFileIndexFromNode(int aRow) const
{
  // With 2 folder rows, row 2 is file 1 and row 5 is file 4.
  return aRow < fFolderRows ? 0 : aRow + 1 - fFolderRows;
}

const TGridData &TGridModel::Row(int aRow) const
{
  // A kept record is returned without touching the folder model, so a caller cannot rely on the
  // model standing on this row afterwards. The reference points into fRows and holds only until
  // that hash changes.
  auto it = fRows.find(aRow);
  if (it != fRows.end())
    return *it;
  TGridData r;
  if (Model() && aRow >= 0 && aRow < fIDs.size()) {
    r.ID = fIDs[aRow];
    r.IsFile = aRow >= fFolderRows;
    if (r.IsFile) {
      Model()->LoadMemImageInfo(r.ID, false);
      r.FileName = Model()->MemImageInfo.FileName;
      r.Size = uint32_t(Model()->MemImageInfo.Size);
    } else {
      Model()->LoadMemFolderInfo(r.ID, false);
      r.FileName = Model()->MemFolderInfo.FolderName;
    }
  }
  return *fRows.insert(aRow, r);
}

int TGridModel::RowOfID(int32_t aID) const
{
  return aID < 0 ? -1 : int(fIDs.indexOf(aID));
}

int TGridModel::RowOfItem(int32_t aID, bool aIsFolder) const
{
  // A folder is sought in the first fFolderRows rows and a file in all rows after them, the hidden
  // ones included, so equal IDs do not mix.
  const auto lFrom = fIDs.cbegin() + (aIsFolder ? 0 : fFolderRows);
  const auto lTo = aIsFolder ? fIDs.cbegin() + fFolderRows : fIDs.cend();
  const auto it = std::find(lFrom, lTo, aID);
  return aID < 0 || it == lTo ? -1 : int(it - fIDs.cbegin());
}

QString TGridModel::FullFileName(int aRow) const
{
  const TGridData &r = Row(aRow);
  if (!Model() || r.ID < 0)
    return QString();
  if (r.IsFile) {
    Model()->LoadMemImageInfo(r.ID, false);
    return Model()->MemImageInfo.FullFilename;
  }
  Model()->LoadMemFolderInfo(r.ID, false);
  return Model()->MemFolderInfo.Folder;
}

bool TGridModel::Checked(const TGridData &aRow) const
{
  // Read from the folder model each time, as TGridData holds no mark. The caller must have made
  // sure that Model() is not null.
  if (aRow.IsFile) {
    Model()->LoadMemImageInfo(aRow.ID, false);
    return Model()->MemImageInfo.Selected;
  }
  Model()->LoadMemFolderInfo(aRow.ID, false);
  return Model()->MemFolderInfo.Selected;
}

int TGridModel::rowCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : int(fIDs.size());
}

int TGridModel::columnCount(const QModelIndex &aParent) const
{
  if (aParent.isValid())
    return 0;
  return gcFirstMetadata + MetadataColumnCount();
}

QVariant TGridModel::data(const QModelIndex &aIndex, int aRole) const
{
  if (!Model() || !aIndex.isValid() || aIndex.row() >= fIDs.size())
    return {};
  const TGridData &r = Row(aIndex.row());
  const int c = aIndex.column();
  const auto lLook = [&](const QVariant &aValue) {
    // Only the icon and text colour roles come through here. The full name is looked up only when
    // IsCut is set.
    return IsCut && IsCut(FullFileName(aIndex.row())) ? GhostedData(aRole, aValue) : aValue;
  };
  switch (aRole) {
  case Qt::DisplayRole:
    if (c >= gcFirstMetadata) {
      if (!r.IsFile)
        return QString();
      // Needed although Row was called above: a kept record leaves the model on whichever item was
      // loaded last, and the custom fields would be that item's.
      Model()->LoadMemImageInfo(r.ID, false);
      return GridOneLine(Model()->CustomDBFields.ValueByDBFieldName(MetadataColumn(c).DBFieldName));
    }
    return GridCellText(*Model(), r, c, GetFileIndexFromNode(aIndex.row()));
  case Qt::EditRole: return c == gcName ? QVariant(r.FileName) : QVariant();
  case Qt::ToolTipRole: return GridHint(*Model(), r, GetFileIndexFromNode(aIndex.row()));
  case Qt::CheckStateRole: return c == gcName ? QVariant(Checked(r) ? Qt::Checked : Qt::Unchecked) : QVariant();
  case Qt::DecorationRole: return c == gcName ? lLook(r.IsFile ? FileIcon : FolderIcon) : QVariant();
  case Qt::ForegroundRole: return lLook(QVariant());
  case Qt::BackgroundRole: return aIndex.row() % 2 == 0 ? QVariant(kGridEvenRowColor) : QVariant();
  case Qt::TextAlignmentRole: {
    const bool lRight = c < gcFirstMetadata && GridFixedColumns()[size_t(c)].RightAligned;
    return QVariant::fromValue(Qt::Alignment((lRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  default: return {};
  }
}

bool TGridModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  if (!Model() || !aIndex.isValid() || aIndex.column() != gcName)
    return false;
  // A copy, because the record in fRows may change while the callbacks run.
  const TGridData lRow = Row(aIndex.row());
  if (aRole == Qt::CheckStateRole) {
    if (OnChecked)
      OnChecked(lRow, aValue.toInt() == Qt::Checked);
    emit dataChanged(aIndex, aIndex, {Qt::CheckStateRole});
    return true;
  }
  if (aRole != Qt::EditRole)
    return false;
  const QString lName = aValue.toString();
  if (lName == lRow.FileName || !OnRename)
    return false;
  if (!IsPlainName(lName)) {
    // Said once the editor's commit is over, as a rename would report.
    fPendingRename.Post(this, [lName] { TellNameRefusal(lName); });
    return false;
  }
  // The row takes the name when the file has taken it.
  fPendingRename.Post(
      this, [this, lID = lRow.ID, lFullName = FullFileName(aIndex.row()), lName] { RenameRow(lID, lFullName, lName); });
  // False because the cell still has its old name. The posted call carries the ID and full name by
  // value, since the rows may be others when it runs, and RenameRow announces the new name itself.
  return false;
}

// IDs are numbered anew in every folder: the row must still be the file the
// name was typed for, or nothing is renamed.
void TGridModel::RenameRow(int32_t aID, const QString &aFullName, const QString &aNewName)
{
  const int lRow = RowOfID(aID);
  if (lRow < 0 || FullFileName(lRow) != aFullName) {
    KelnoDialog(
        QStringLiteral("\"%1\" was not renamed to \"%2\": the folder shown has changed.").arg(aFullName, aNewName),
        mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  if (!OnRename(Row(lRow), aFullName, aNewName))
    return;
  fRows[lRow].FileName = aNewName;
  emit dataChanged(index(lRow, 0), index(lRow, columnCount() - 1));
}

void TGridModel::NameFileRow(int32_t aID)
{
  const int lRow = RowOfItem(aID, false);
  if (lRow < 0)
    return;
  // Read again from the folder model, which has the name.
  fRows.remove(lRow);
  emit dataChanged(index(lRow, 0), index(lRow, columnCount() - 1));
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &aIndex) const
{
  Qt::ItemFlags f = QAbstractTableModel::flags(aIndex);
  if (aIndex.isValid() && aIndex.column() == gcName)
    f |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
  return f;
}

QVariant TGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
  if (aOrientation != Qt::Horizontal || aSection < 0)
    return {};
  if (aRole == Qt::DisplayRole) {
    if (aSection < gcFirstMetadata)
      return QString::fromLatin1(GridFixedColumns()[size_t(aSection)].Caption);
    return aSection < columnCount() ? QVariant(MetadataColumn(aSection).Caption) : QVariant();
  }
  // Left-aligned and metadata columns fall through to an empty value, which leaves the alignment
  // to the view.
  if (aRole == Qt::TextAlignmentRole && aSection < gcFirstMetadata && GridFixedColumns()[size_t(aSection)].RightAligned)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return {};
}
