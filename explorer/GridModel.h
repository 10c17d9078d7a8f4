#pragma once
// The details grid's rows over the folder model: subfolders first (when
// shown), then the pictures in the model's order; pictures the filter
// leaves out follow as hidden rows, still counted. A row's record is made
// the first time it is asked for, and every text from the model's current
// record each time it is drawn.

#include "database/DBCustomFields.h"
#include "database/DataModIE.h"
#include "explorer/GridColumns.h"
#include "explorer/PendingRename.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <functional>

class TCustomDBFieldList;

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TGridModel(QObject *aParent = nullptr);

  // Empties the grid; the folder model then gives the rows anew.
  void Clear();
  void Fill(TDataModIE *aModel, bool aShowSubFolders);
  // The rows in the model's present order, for the same folder.
  void Reorder();
  // ---- metadata columns, each linked to a custom field of the model by
  // its column name
  struct TMetadataColumn {
    QString Caption;
    QString DBFieldName;
    QString TagName;
    TDBCustomExifFieldType FieldType;
  };
  int MetadataColumnCount() const { return int(fColumns.size()); }
  const TMetadataColumn &MetadataColumn(int aColumn) const { return fColumns.at(aColumn - gcFirstMetadata); }
  // One column per custom field of aFields.
  void CreateCustomGridColumns(const TCustomDBFieldList &aFields);
  // Removes the metadata columns of aFieldType whose field is not in
  // aTagNames, from the last to the first.
  void RemoveColumnsNotIn(TDBCustomExifFieldType aFieldType, const QStringList &aTagNames);
  // Links every custom field to the column of its caption, adding a column
  // at the end for a field without one; the indexes of the added columns.
  QList<int> LinkColumns(const TCustomDBFieldList &aFields);

  int FolderRows() const { return fFolderRows; }
  // Rows the filter leaves out: the last ones.
  bool RowHidden(int aRow) const { return aRow >= fFolderRows + fFileRows; }
  int FirstHiddenRow() const { return fFolderRows + fFileRows; }
  // The row's file number: 1, 2, ... over the picture rows; 0 for folders.
  int GetFileIndexFromNode(int aRow) const;
  const TGridData &Row(int aRow) const;
  int RowOfID(int32_t aID) const;
  // Folders and files are numbered apart.
  int RowOfItem(int32_t aID, bool aIsFolder) const;
  QString FullFileName(int aRow) const;
  // The file row aID shows the name the folder model now has for it.
  void NameFileRow(int32_t aID);

  // A new name for the Name cell, after the editor is closed, with the full
  // name the row had when the edit was committed: true when the file or
  // folder took it.
  std::function<bool(const TGridData &aRow, const QString &aFullName, const QString &aNewName)> OnRename;
  // A name committed and not yet renamed is renamed now, while the rows are
  // still the ones it was typed in.
  void ApplyPendingRename() { fPendingRename.Apply(); }
  // A check box was clicked.
  std::function<void(const TGridData &aRow, bool aChecked)> OnChecked;
  // The full name is marked cut: its row is drawn ghosted.
  std::function<bool(const QString &aFullName)> IsCut;
  QIcon FileIcon, FolderIcon;

  int rowCount(const QModelIndex &aParent = {}) const override;
  int columnCount(const QModelIndex &aParent = {}) const override;
  QVariant data(const QModelIndex &aIndex, int aRole) const override;
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole) override;
  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
  void TakeOrder();
  void RenameRow(int32_t aID, const QString &aFullName, const QString &aNewName);
  bool Checked(const TGridData &aRow) const;

  void AddColumn(const TDBCustomField &aField);

  QList<TMetadataColumn> fColumns;
  // The program's folder model while it lives: rows drawn after it was freed
  // show nothing.
  TDataModIE *Model() const { return fFilled ? DataModIE : nullptr; }
  bool fFilled = false;
  bool fShowSubFolders = false;
  QList<int32_t> fIDs; // row order
  int fFolderRows = 0;
  int fFileRows = 0; // rows passing the filter
  mutable QHash<int, TGridData> fRows;
  TPendingRename fPendingRename;
};
