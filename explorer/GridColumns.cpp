/*
 * Supplies the explorer grid with its column tables, the text of each cell and the hint of a row,
 * and decides when JPEG comments are needed. Cell texts come partly from the row itself and partly
 * from the data model, which holds one current image record and one current folder record. The
 * row's record must therefore be loaded by its ID before a field is read, and a reference to it is
 * good only until another row is loaded.
 */
#include "explorer/GridColumns.h"

#include "core/Globals.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModIE.h"

#include <QLocale>

namespace {

const TGridColumnDef kFixedColumns[] = {
    {"Name", false, 150, 100, true, true},
    {"Size", true, 75, 40, true, true},
    {"Modified", false, 150, 40, true, true},
    {"Image Age", true, 100, kGridDefaultMinWidth, true, true},
    {"Title 1", false, 125, 40, true, true},
    {"Title 2", false, 125, 40, true, true},
    {"File Type", false, 125, 40, true, true},
    {"Folder Title", false, 125, 40, true, false},
    {"Link", false, 125, 40, true, true},
    {"Width", true, 60, 40, true, true},
    {"Height", true, 60, 40, true, true},
    {"Pixels", true, 60, 40, true, true},
    {"JPEG Comment", false, kGridDefaultWidth, kGridDefaultMinWidth, false, true},
    {"", true, 35, 35, true, false},
};

// Captions are spelled as in kFixedColumns. "Name" and the column without a caption have no
// command here.
const TGridColumnCommand kColumnCommands[] = {
    {"Size", gcSize},
    {"Modified", gcModified},
    {"Image Age", gcImageAge},
    {"Title 1", gcTitle1},
    {"Title 2", gcTitle2},
    {"File Type", gcFileType},
    {"Folder Title", gcFolderTitle},
    {"Link", gcLink},
    {"Width", gcWidth},
    {"Height", gcHeight},
    {"Pixels", gcPixels},
    {"JPEG Comment", gcJPEGComment},
};

// Indexed by the number of the field type, so the order must follow TDBCustomExifFieldType.
const char *const kKindSuffixes[] = {" (EXIF)", " (EXIF Maker)", " (IPTC)"};

QString DateTimeText(const QDateTime &aTime)
{
  return QLocale().toString(aTime, QLocale::ShortFormat);
}

// Width and height of the current picture, read from the file when the
// model has none yet.
const TMemImageInfo &WithSize(TDataModIE &aModel)
{
  // Works on the record loaded last, so callers load the row's image info first.
  aModel.LoadHeightWidthFromFile();
  return aModel.MemImageInfo;
}

// Folders have text in three columns only; the others stay empty. The name needs no load from the
// model.
QString FolderCellText(TDataModIE &aModel, const TGridData &aRow, int aColumn)
{
  switch (aColumn) {
  case gcName: return aRow.FileName;
  case gcModified: aModel.LoadMemFolderInfo(aRow.ID, false); return DateTimeText(aModel.MemFolderInfo.Modified);
  case gcFolderTitle: aModel.LoadMemFolderInfo(aRow.ID, false); return aModel.MemFolderInfo.FolderTitle;
  default: return QString();
  }
}

// Answers in two steps: name, size and number come from the arguments, so these columns cost no
// load. The rest need the image record.
QString FileCellText(TDataModIE &aModel, const TGridData &aRow, int aColumn, int aFileIndex)
{
  switch (aColumn) {
  case gcName: return aRow.FileName;
  case gcSize: return FormatFileSize(aRow.Size);
  case gcFileNumber: return QString::number(aFileIndex);
  default: break;
  }
  aModel.LoadMemImageInfo(aRow.ID, false);
  const TMemImageInfo &m = aModel.MemImageInfo;
  switch (aColumn) {
  case gcModified: return DateTimeText(m.Modified);
  case gcImageAge: return AgeToString(m.ImageAge);
  case gcTitle1: return GridOneLine(m.Title1);
  case gcTitle2: return GridOneLine(m.Title2);
  case gcLink: return GridOneLine(m.Link);
  case gcJPEGComment: return GridOneLine(m.JPEGComment);
  case gcFileType: return m.FileType;
  // Only the three size columns go through WithSize, so a grid without them does not make the
  // model read picture files for their dimensions.
  case gcWidth: return QString::number(WithSize(aModel).Width);
  case gcHeight: return QString::number(WithSize(aModel).Height);
  case gcPixels: return PixelsToMegaPixelString(WithSize(aModel).Pixels(), false);
  default: break;
  }
  return QString();
}

} // namespace

std::span<const TGridColumnDef> GridFixedColumns()
{
  return kFixedColumns;
}

std::span<const TGridColumnCommand> GridColumnCommands()
{
  return kColumnCommands;
}

QString GetEXIFGridColumnCaption(const TDBCustomField &aDBEXIFField)
{
  // A type outside 0 to 2 gets the bare caption. Type 2 with the caption "City" gives "City
  // (IPTC)".
  const int lKind = int(aDBEXIFField.FieldType);
  return aDBEXIFField.Caption + QLatin1String(lKind >= 0 && lKind <= 2 ? kKindSuffixes[lKind] : "");
}

QString GridOneLine(const QString &aText)
{
  QString lText = Replace_NewLines_With_Space(aText);
  // Each line break character still left becomes one space, so the result has neither \n nor \r
  // and fits a single grid line.
  lText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  lText.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return lText;
}

QString GridCellText(TDataModIE &aModel, const TGridData &aRow, int aColumn, int aFileIndex)
{
  return aRow.IsFile ? FileCellText(aModel, aRow, aColumn, aFileIndex) : FolderCellText(aModel, aRow, aColumn);
}

// Folders get a name and a date without time; files get number, name, size, date with time and,
// where known, the dimensions. The third file named a.jpg starts with "3: a.jpg".
QString GridHint(TDataModIE &aModel, const TGridData &aRow, int aFileIndex)
{
  if (!aRow.IsFile) {
    aModel.LoadMemFolderInfo(aRow.ID, false);
    return aRow.FileName + QStringLiteral("\nModified: ")
           + QLocale().toString(aModel.MemFolderInfo.Modified.date(), QLocale::ShortFormat);
  }
  aModel.LoadMemImageInfo(aRow.ID, false);
  // Loads the dimensions before the text is built, since the test below reads them from this same
  // record.
  const TMemImageInfo &m = WithSize(aModel);
  QString r = QString::number(aFileIndex) + QStringLiteral(": ") + aRow.FileName + QStringLiteral("\nFile size: ")
              + FormatFileSize(aRow.Size) + QStringLiteral("\nModified: ") + DateTimeText(m.Modified);
  // Dimensions that could not be found leave the line out instead of showing 0 x 0.
  if (m.Width > 0 && m.Height > 0) {
    r += QStringLiteral("\nImage size: %1 x %2").arg(m.Width).arg(m.Height);
    const QString lPixels = PixelsToMegaPixelString(m.Pixels(), true);
    // An empty megapixel text would otherwise leave a pair of empty brackets.
    if (!lPixels.isEmpty())
      r += QStringLiteral(" (") + lPixels + QLatin1Char(')');
  }
  return r;
}

void WriteColumnListFile(const QString &aFileName, const QStringList &aTagNames)
{
  QString lText;
  // Every name ends with \r\n, the last one too; an empty list gives an empty text.
  for (const QString &n : aTagNames)
    lText += n + QStringLiteral("\r\n");
  SaveTextToFile(aFileName, lText, false);
}

QString ColumnListFileName(TDBCustomExifFieldType aFieldType)
{
  // Every type but IPTC shares the EXIF file, so maker fields are listed there as well.
  return aFieldType == dbftIPTC ? Settings.GridIPTCColumnsFile : Settings.GridEXIFColumnsFile;
}

// Any one of three uses is enough: a visible comment column in a visible grid, sorting by comment
// even with the column hidden, or a shown info text whose template holds the tag in any letter
// case.
bool JPEGCommentNeeded(const TJPEGCommentNeed &aNeed)
{
  return (aNeed.GridShown && aNeed.CommentColumnShown) || aNeed.SortType == istJPEGComment
         || (aNeed.InfoTextsShown
             && aNeed.InfoTemplate.contains(QLatin1String("<ImageJPEGComment>"), Qt::CaseInsensitive));
}
