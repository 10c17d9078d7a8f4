#pragma once
// The explorer's sort commands: the picture and folder sort menus, the
// details grid's columns they mark and that sort when their header is
// clicked, the direction a request leaves, and the label of a sort.

#include "core/UserDefs.h"

#include <QString>
#include <cstdint>
#include <span>

class TCustomDBFieldList;

// The details grid's fixed columns by index; metadata columns follow, one
// per custom field of the folder model, in its order.
enum TGridColumnIndex : int32_t {
  gcName = 0,
  gcSize = 1,
  gcModified = 2,
  gcImageAge = 3,
  gcTitle1 = 4,
  gcTitle2 = 5,
  gcFileType = 6,
  gcFolderTitle = 7,
  gcLink = 8,
  gcWidth = 9,
  gcHeight = 10,
  gcPixels = 11,
  gcJPEGComment = 12,
  gcFileNumber = 13,
  gcFirstMetadata = 14
};

struct TImageSortCommand {
  TImagesSortType SortType;
  const char *Caption;
  int32_t GridColumn; // -1: none, or the metadata column of the field
  const char *FieldName;
};
// In menu order; "by EXIF" and "by IPTC" ask for their field.
std::span<const TImageSortCommand> ImageSortCommands();
// Null for a type without a command.
const TImageSortCommand *FindImageSortCommand(TImagesSortType aSortType);

struct TFolderSortCommand {
  TFoldersSortType SortType;
  const char *Caption;
};
std::span<const TFolderSortCommand> FolderSortCommands();
const TFolderSortCommand *FindFolderSortCommand(TFoldersSortType aSortType);

// The picture direction after a sort request: a click on the header of the
// column sorted already turns it, any other request sorts forward, and the
// custom order always runs forward.
bool ImageSortReversedAfter(const TImageSortInfo &aCurrent, TImagesSortType aSortType, const QString &aFieldName,
                            bool aHeaderClick);

// "by Name", ..., "by Exif->" or "by IPTC->" with the field; "" for a type
// without a command.
QString ImageSortLabel(const TImageSortInfo &aSort);

// The grid column a picture sort marks; -1 for none.
int SortGridColumn(const TImageSortInfo &aSort, const TCustomDBFieldList &aMetadataColumns);

// What a click on a column header sorts: pictures (by a field for metadata
// columns) and, for some columns, folders too. Sortable is false for the
// columns that do not take clicks.
struct THeaderSort {
  bool Sortable = false;
  TImagesSortType ImageSort = istName;
  QString FieldName;
  bool SortFolders = false;
  TFoldersSortType FolderSort = fstName;
};
THeaderSort HeaderClickSort(int aColumn, const TCustomDBFieldList &aMetadataColumns);
