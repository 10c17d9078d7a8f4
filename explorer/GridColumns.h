#pragma once
// The details grid's columns and what its cells, hints and column list
// files hold. The rows come from the folder model, each made its current
// record when a cell asks.

#include "core/UserDefs.h"
#include "explorer/ExplorerSortCommands.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class TDataModIE;
class TDBCustomField;
enum TDBCustomExifFieldType : int32_t;

// The list widget's defaults, for the columns that keep them.
inline constexpr int kGridDefaultWidth = 50;
inline constexpr int kGridDefaultMinWidth = 10;
inline constexpr int kGridMaxColumnWidth = 1000;
inline constexpr int kGridMetadataWidth = 100;
inline constexpr int kGridMetadataMinWidth = 40;
// Rows 0, 2, 4, ... are drawn on this colour.
inline const QColor kGridEvenRowColor(241, 245, 250);

struct TGridColumnDef {
  const char *Caption;
  bool RightAligned;
  int Width;
  int MinWidth;
  bool ShownAtFirst;
  bool Clickable;
};
// The fixed columns, by index (gcName ... gcFileNumber).
std::span<const TGridColumnDef> GridFixedColumns();

// The caption of a metadata column: the field's caption and its kind.
QString GetEXIFGridColumnCaption(const TDBCustomField &aDBEXIFField);

// One row: a picture or a subfolder of the folder shown.
struct TGridData {
  int32_t ID = -1;
  QString FileName; // the folder's name for a folder row
  bool IsFile = true;
  uint32_t Size = 0;
};

// A cell holds one line: every line break, CR LF or a bare LF or CR as the
// IPTC window and other programs write them, becomes one blank.
QString GridOneLine(const QString &aText);
// The texts of one fixed cell and of a row's hint. The row becomes the model's
// current record (but for Name, Size and the file number); widths and
// heights the model lacks are read from the file. aFileIndex: the row's file
// number (GetFileIndexFromNode).
QString GridCellText(TDataModIE &aModel, const TGridData &aRow, int aColumn, int aFileIndex);
QString GridHint(TDataModIE &aModel, const TGridData &aRow, int aFileIndex);

// The column commands of the "Grid Columns" menu, in menu order.
struct TGridColumnCommand {
  const char *Caption;
  TGridColumnIndex Column;
};
std::span<const TGridColumnCommand> GridColumnCommands();

// Writes a column list file: one tag name a line, each ending with CR LF,
// UTF-8 without byte-order mark, the whole file replaced. Throws
// std::runtime_error when it cannot be written.
void WriteColumnListFile(const QString &aFileName, const QStringList &aTagNames);
// The column list file of a kind of field.
QString ColumnListFileName(TDBCustomExifFieldType aFieldType);

// Whether the folder model must read the JPEG comments: the grid shows the
// comment column, the pictures are sorted by comment, or the info texts are
// shown with a template that holds the comment tag.
struct TJPEGCommentNeed {
  bool GridShown = false;
  bool CommentColumnShown = false;
  TImagesSortType SortType = istName;
  bool InfoTextsShown = false;
  QString InfoTemplate;
};
bool JPEGCommentNeeded(const TJPEGCommentNeed &aNeed);
