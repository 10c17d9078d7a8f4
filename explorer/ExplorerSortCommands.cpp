/*
 * Two constant tables tie sort types to captions and, for pictures, to grid columns. They are read
 * in both directions: from a sort to its label and marked column, and from a clicked column to the
 * sort it starts. EXIF and IPTC sorts have no fixed column, so they are matched by field against
 * the folder model's custom field list. Nothing is kept between calls; the current sort comes in
 * as an argument.
 */
#include "explorer/ExplorerSortCommands.h"

#include "database/DBCustomFields.h"

#include <algorithm>

namespace {

// A grid column belongs in one row at most: HeaderClickSort runs through all rows without
// stopping, so a later match would replace an earlier one.
const TImageSortCommand kImageSortCommands[] = {
    {istName, "by Name", gcName, ""},
    {istSize, "by Size", gcSize, ""},
    {istDate, "by Date", gcModified, ""},
    {istType, "by Type", gcFileType, ""},
    {istTitle1, "by Title 1", gcTitle1, ""},
    {istTitle2, "by Title 2", gcTitle2, ""},
    {istSelected, "by Selected", -1, ""},
    {istLink, "by Link", gcLink, ""},
    {istHeight, "by Height", gcHeight, ""},
    {istWidth, "by Width", gcWidth, ""},
    {istPixels, "by Pixels", gcPixels, ""},
    {istJPEGComment, "by JPEG Comment", gcJPEGComment, "JPEGComment"},
    {istImageAge, "by Image Age", gcImageAge, ""},
    {istEXIF, "by EXIF", -1, ""},
    {istIPTC, "by IPTC", -1, ""},
    {istCustom, "Custom", -1, ""},
};

const TFolderSortCommand kFolderSortCommands[] = {
    {fstName, "by Name"},         {fstDate, "by Date"},  {fstFolderTitle, "by Folder Title"},
    {fstSelected, "by Selected"}, {fstCustom, "Custom"},
};

// Columns whose header sorts the folders too.
const struct {
  int32_t Column;
  TFoldersSortType FolderSort;
} kFolderHeaderSorts[] = {{gcName, fstName}, {gcModified, fstDate}};

bool IsMetadataSort(TImagesSortType aSortType)
{
  return aSortType == istEXIF || aSortType == istIPTC;
}

// The folder model's custom field of a metadata column; null for others.
const TDBCustomField *MetadataColumnField(int aColumn, const TCustomDBFieldList &aColumns)
{
  // With gcFirstMetadata at 14, column 15 is field 1, while column 7 gives -7 and so null.
  const int i = aColumn - gcFirstMetadata;
  return i >= 0 && i < aColumns.Count() ? aColumns.Items(i) : nullptr;
}

} // namespace

std::span<const TImageSortCommand> ImageSortCommands()
{
  return kImageSortCommands;
}

const TImageSortCommand *FindImageSortCommand(TImagesSortType aSortType)
{
  const auto *c = std::find_if(std::begin(kImageSortCommands), std::end(kImageSortCommands),
                               [&](const TImageSortCommand &c) { return c.SortType == aSortType; });
  return c == std::end(kImageSortCommands) ? nullptr : c;
}

std::span<const TFolderSortCommand> FolderSortCommands()
{
  return kFolderSortCommands;
}

const TFolderSortCommand *FindFolderSortCommand(TFoldersSortType aSortType)
{
  const auto *c = std::find_if(std::begin(kFolderSortCommands), std::end(kFolderSortCommands),
                               [&](const TFolderSortCommand &c) { return c.SortType == aSortType; });
  return c == std::end(kFolderSortCommands) ? nullptr : c;
}

bool ImageSortReversedAfter(const TImageSortInfo &aCurrent, TImagesSortType aSortType, const QString &aFieldName,
                            bool aHeaderClick)
{
  if (aSortType == istCustom || !aHeaderClick)
    return false;
  // All EXIF fields share one sort type, and so do all IPTC fields, so the field name must match
  // too; a click on another EXIF column starts forward.
  const bool lSame = aCurrent.SortType == aSortType && (!IsMetadataSort(aSortType) || aCurrent.FieldName == aFieldName);
  // Repeated clicks on one header alternate: forward, reversed, forward.
  return lSame && !aCurrent.Reversed;
}

QString ImageSortLabel(const TImageSortInfo &aSort)
{
  if (aSort.SortType == istEXIF)
    return QStringLiteral("by Exif->") + aSort.FieldName;
  if (aSort.SortType == istIPTC)
    return QStringLiteral("by IPTC->") + aSort.FieldName;
  const TImageSortCommand *c = FindImageSortCommand(aSort.SortType);
  return c ? QLatin1String(c->Caption) : QString();
}

int SortGridColumn(const TImageSortInfo &aSort, const TCustomDBFieldList &aMetadataColumns)
{
  if (!IsMetadataSort(aSort.SortType)) {
    const TImageSortCommand *c = FindImageSortCommand(aSort.SortType);
    return c ? c->GridColumn : -1;
  }
  for (int i = 0; i < aMetadataColumns.Count(); ++i) {
    const TDBCustomField *f = aMetadataColumns.Items(i);
    // Every field type but dbftIPTC counts as EXIF, as in HeaderClickSort. The two must agree, or
    // a clicked metadata column would not be the one marked afterwards.
    if ((f->FieldType == dbftIPTC) == (aSort.SortType == istIPTC) && f->TagName == aSort.FieldName)
      return gcFirstMetadata + i;
  }
  return -1;
}

THeaderSort HeaderClickSort(int aColumn, const TCustomDBFieldList &aMetadataColumns)
{
  THeaderSort r;
  if (const TDBCustomField *f = MetadataColumnField(aColumn, aMetadataColumns)) {
    r.Sortable = true;
    r.ImageSort = f->FieldType == dbftIPTC ? istIPTC : istEXIF;
    r.FieldName = f->TagName;
    return r;
  }
  // Columns without a row, such as gcFolderTitle and gcFileNumber, leave Sortable false. The test
  // for aColumn >= 0 keeps a column of -1 from matching the rows that hold -1 for "no column".
  for (const TImageSortCommand &c : kImageSortCommands)
    if (c.GridColumn == aColumn && aColumn >= 0) {
      r.Sortable = true;
      r.ImageSort = c.SortType;
      r.FieldName = QLatin1String(c.FieldName);
    }
  // A click on gcName thus sorts pictures by istName and folders by fstName.
  for (const auto &f : kFolderHeaderSorts)
    if (f.Column == aColumn) {
      r.SortFolders = true;
      r.FolderSort = f.FolderSort;
    }
  return r;
}
