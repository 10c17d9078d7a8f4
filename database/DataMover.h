#pragma once
// The title data mover: copies one kind of title value (database Title 1,
// Title 2 or Link; IPTC Caption, Headline or Source) into another for a set
// of files. Runs on the user-interface thread.

#include <QString>
#include <QStringList>
#include <cstdint>

class TSQLiteDatabase;

enum TKelnoDataMoveType : int32_t {
  amtNone = 0,
  amtDBTitle1 = 1,
  amtDBTitle2 = 2,
  amtDBLink = 3,
  amtIPTCCaption = 4,
  amtIPTCHeadline = 5,
  amtIPTCSource = 6
};

// Which files: the order of the window's choices.
enum TDataMoveFileSet : int32_t { dmfSelected = 0, dmfAll = 1, dmfChecked = 2, dmfDatabase = 3 };

// "Kelno Database Title 1" ...; empty for amtNone.
QString DataMoveTypeCaption(TKelnoDataMoveType aType);
bool IsIPTCMoveType(TKelnoDataMoveType aType);
// The type of a drop-down item (0 to 5), amtNone for none.
TKelnoDataMoveType DataMoveTypeOfItem(int aItemIndex);

// The full names of the file set: the explorer's view, or every picture of the database.
QStringList DataMoveFiles(TDataMoveFileSet aFileSet, TSQLiteDatabase &aDb);

// Why a move cannot start, or empty.
QString DataMoveRefusal(TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo, TDataMoveFileSet aFileSet, int aFileCount);

struct TDataMovePreview {
  QString Current;
  QString New;
};
// The values shown for one file, line breaks as blanks and cut to 200 characters.
TDataMovePreview DataMovePreview(TSQLiteDatabase &aDb, const QString &aFileName, TKelnoDataMoveType aFrom,
                                 TKelnoDataMoveType aTo, bool aOnlyNotEmpty);
// A text as the preview shows it.
QString DataMovePreviewText(const QString &aValue);

// Copies the value of one file; false when the file was skipped. Raises when
// the file cannot be read or written.
bool MoveFileData(TSQLiteDatabase &aDb, const QString &aFileName, TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo,
                  bool aOnlyNotEmpty);
