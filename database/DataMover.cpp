/*
 * Copies one text value per file between the database columns Title1, Title2 and Link and three
 * IPTC datasets, or previews that copy. A table describes each kind of value, and TFileValues
 * reads the source and the target of one file with its help. DataMovePreview and MoveFileData
 * share this reading and the test for IPTC support; they differ in that the preview turns an IPTC
 * read error into text while the move lets it through. DataMoveFiles and DataMoveRefusal supply
 * the file list and the checks that belong before a run.
 */
#include "database/DataMover.h"

#include "core/ExplorerServices.h"
#include "core/twshared/TWStrings.h"
#include "database/SQLiteQt.h"
#include "database/UpdateElseInsert.h"
#include "metadata/IPTCData.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"

#include <optional>

namespace {

// Dataset tells the two families apart: 0 means a database column, any other number an IPTC
// dataset with no Column.
struct TMoveTypeInfo {
  TKelnoDataMoveType Type;
  const char *Caption;
  const char *Column; // of "Files", for the database types
  int Dataset;        // of IPTC record 2, for the IPTC types
};

// DataMoveTypeOfItem maps an item index straight to this order, 0 to amtDBTitle1 and 3 to
// amtIPTCCaption, so a selection list has to show the kinds in the same order.
constexpr TMoveTypeInfo kMoveTypes[] = {
    {amtDBTitle1, "Kelno Database Title 1", "Title1", 0}, {amtDBTitle2, "Kelno Database Title 2", "Title2", 0},
    {amtDBLink, "Kelno Database Link", "Link", 0},        {amtIPTCCaption, "IPTC Caption", nullptr, 120},
    {amtIPTCHeadline, "IPTC Headline", nullptr, 105},     {amtIPTCSource, "IPTC Source", nullptr, 115},
};

// Null for amtNone and for any type the table lacks, so the result needs a check before use.
const TMoveTypeInfo *Info(TKelnoDataMoveType aType)
{
  for (const TMoveTypeInfo &i : kMoveTypes)
    if (i.Type == aType)
      return &i;
  return nullptr;
}

const QString kNoIPTC = QStringLiteral("[File does not support IPTC]");

// The values of one file, read only for the kinds involved. An unreadable
// IPTC raises, or with aKeepIPTCError reads as its message in brackets.
class TFileValues {
public:
  TFileValues(TSQLiteDatabase &aDb, const QString &aFileName, TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo,
              bool aKeepIPTCError)
  {
    // Loaded even if IPTC is only the target: the preview needs the current value, and
    // MoveFileData changes one dataset in the loaded data before saving it.
    if (IsIPTCMoveType(aFrom) || IsIPTCMoveType(aTo)) {
      fIPTC.emplace();
      try {
        fIPTC->LoadFromGraphic(aFileName);
      } catch (const std::exception &e) {
        if (!aKeepIPTCError)
          throw;
        fIPTCError = QLatin1Char('[') + QString::fromUtf8(e.what()) + QLatin1Char(']');
      }
    }
    if (!IsIPTCMoveType(aFrom) || !IsIPTCMoveType(aTo)) {
      AddParam(aDb, "FullFilename", aFileName);
      // The column order fixes the meaning of fDB[0] to fDB[2], which Value relies on. Without a
      // row the three stay empty.
      TSQLiteQuery q = aDb.Query("SELECT Title1, Title2, Link From Files WHERE FullFilename=:FullFilename;");
      if (!q.Eof())
        for (int i = 0; i < 3; ++i)
          fDB[i] = FieldText(q, i);
    }
  }
  QString Value(TKelnoDataMoveType aType) const
  {
    const TMoveTypeInfo *i = Info(aType);
    if (!i)
      return QString();
    if (i->Dataset && !fIPTCError.isEmpty())
      return fIPTCError;
    if (i->Dataset)
      return fIPTC ? fIPTC->GetString(i->Dataset) : QString();
    // Requires amtDBTitle1, amtDBTitle2 and amtDBLink to be consecutive in the enum, in the order
    // of the SELECT.
    return fDB[aType - amtDBTitle1];
  }
  // Valid only if one of the two types is an IPTC type; otherwise the optional is empty and must
  // not be dereferenced.
  TIPTCData &IPTC() { return *fIPTC; }

private:
  std::optional<TIPTCData> fIPTC;
  QString fIPTCError;
  QString fDB[3];
};

bool SkipsForIPTC(const QString &aFileName, TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo)
{
  return (IsIPTCMoveType(aFrom) || IsIPTCMoveType(aTo)) && !FileSupportsIPTC(aFileName);
}

} // namespace

QString DataMoveTypeCaption(TKelnoDataMoveType aType)
{
  const TMoveTypeInfo *i = Info(aType);
  return i ? QString::fromLatin1(i->Caption) : QString();
}

bool IsIPTCMoveType(TKelnoDataMoveType aType)
{
  const TMoveTypeInfo *i = Info(aType);
  return i && i->Dataset;
}

TKelnoDataMoveType DataMoveTypeOfItem(int aItemIndex)
{
  return aItemIndex >= 0 && aItemIndex < int(std::size(kMoveTypes)) ? kMoveTypes[aItemIndex].Type : amtNone;
}

QStringList DataMoveFiles(TDataMoveFileSet aFileSet, TSQLiteDatabase &aDb)
{
  QStringList r;
  if (aFileSet == dmfDatabase) {
    for (TSQLiteQuery q = aDb.Query("SELECT Fullfilename From Files;"); !q.Eof(); q.Next())
      r << FieldText(q, 0);
    return r;
  }
  if (!FormImageExplorer)
    return r;
  if (aFileSet == dmfSelected)
    FormImageExplorer->GetSelectedFileList(r, true, false);
  else if (aFileSet == dmfChecked)
    FormImageExplorer->GetCheckedFileList(r, true);
  else
    FormImageExplorer->GetFileList(r, true, false, false);
  return r;
}

// An empty result means the move may start. The tests run in order and the first that applies
// gives the message.
QString DataMoveRefusal(TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo, TDataMoveFileSet aFileSet, int aFileCount)
{
  if (aFrom == amtNone)
    return QStringLiteral("Unable to move data. No \"From\" field selected.");
  if (aTo == amtNone)
    return QStringLiteral("Unable to move data. No \"To\" field selected.");
  if (aFrom == aTo)
    return QStringLiteral("Unable to move data. From type should be different from To type.");
  if (aFileCount == 0)
    return QStringLiteral("Unable to move data. No files found.");
  if (aFileSet == dmfDatabase && IsIPTCMoveType(aFrom))
    return QStringLiteral("Unable to move data. The \"All files in Kelno database\" options only works if the From "
                          "type is set to an Kelno database item.");
  return QString();
}

QString DataMovePreviewText(const QString &aValue)
{
  QString s = Replace_NewLines_With_Space(aValue);
  // Replaces single line break characters that the call above may have left, so the preview stays
  // on one line.
  s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // A text of 250 characters is shown as its first 200 plus "...", one of exactly 200 unchanged.
  return s.size() > 200 ? s.left(200) + QStringLiteral("...") : s;
}

TDataMovePreview DataMovePreview(TSQLiteDatabase &aDb, const QString &aFileName, TKelnoDataMoveType aFrom,
                                 TKelnoDataMoveType aTo, bool aOnlyNotEmpty)
{
  if (aFrom == amtNone || aTo == amtNone)
    return {};
  if (SkipsForIPTC(aFileName, aFrom, aTo))
    return {kNoIPTC, kNoIPTC};
  // A file whose IPTC cannot be read shows why in place of those values.
  const TFileValues v(aDb, aFileName, aFrom, aTo, true);
  TDataMovePreview r{v.Value(aTo), v.Value(aFrom)};
  // An empty source would leave the file alone in MoveFileData, so the preview shows the current
  // value as the new one.
  if (aOnlyNotEmpty && r.New.trimmed().isEmpty())
    r.New = r.Current;
  return {DataMovePreviewText(r.Current), DataMovePreviewText(r.New)};
}

// True means the value was written; false means the file was skipped. Unreadable IPTC data raises
// an exception instead.
bool MoveFileData(TSQLiteDatabase &aDb, const QString &aFileName, TKelnoDataMoveType aFrom, TKelnoDataMoveType aTo,
                  bool aOnlyNotEmpty)
{
  if (SkipsForIPTC(aFileName, aFrom, aTo))
    return false;
  TFileValues v(aDb, aFileName, aFrom, aTo, false);
  const QString lValue = v.Value(aFrom);
  // Without aOnlyNotEmpty an empty source goes on and overwrites the target with an empty text.
  if (aOnlyNotEmpty && lValue.trimmed().isEmpty())
    return false;
  const TMoveTypeInfo *lTo = Info(aTo);
  if (!lTo)
    return false;
  if (lTo->Dataset) {
    v.IPTC().SetString(lTo->Dataset, lValue);
    SaveIPTCData(v.IPTC(), aFileName);
    return true;
  }
  // The column is one of the table's constants above.
  const std::string lColumn = lTo->Column;
  const std::string lUpdate = "UPDATE Files SET " + lColumn + "=:Data WHERE FullFilename=:FullFilename;";
  // FullFileName and FullFilename are the same column, as SQLite ignores case in column names. The
  // parameter names must match those bound below.
  const std::string lInsert = "INSERT INTO Files (FullFileName, " + lColumn + ") VALUES(:FullFilename, :Data);";
  UpdateElseInsert(aDb, lUpdate.c_str(), lInsert.c_str(), [&](TSQLiteDatabase &db) {
    AddParam(db, "FullFilename", aFileName);
    AddParam(db, "Data", lValue);
  });
  return true;
}
