// The folder model's shown order: ORDER BY clauses, the text filter, sorting
// by metadata, and the custom order that a drag writes.

#include "database/DataModIE.h"

#include "core/KelnoErrors.h"
#include "database/CustomSortOrder.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCUtils.h"
#include "metadata/KelnoExif.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <iterator>

namespace {

// Pairs a sort type with the column that GetImageORDERClause sorts by. NoCase adds COLLATE NOCASE,
// so that "b.jpg" and "B.jpg" rank together instead of every capital coming first.
struct TImageSortColumn {
  TImagesSortType SortType;
  const char *Column;
  bool NoCase;
};

// istEXIF and istIPTC have no row here because CreateCustomExifSortField picks their column at run
// time. A sort type without a row falls back to Filename with case respected.
const TImageSortColumn kImageSortColumns[] = {
    {istCustom, "SortID", false},     {istName, "Filename", true},
    {istSize, "Size", false},         {istDate, "Modified", false},
    {istType, "FileType", true},      {istTitle1, "Title1", true},
    {istTitle2, "Title2", true},      {istWeDoNotUseThisOne, "Filename", false},
    {istSelected, "Selected", false}, {istLink, "Link", true},
    {istHeight, "Height", false},     {istWidth, "Width", false},
    {istPixels, "Pixels", false},     {istJPEGComment, "JPEGComment", true},
    {istImageAge, "ImageAge", false},
};

// A filter as a LIKE pattern: lower-cased ASCII letters, trimmed, "%" and
// "_" left as wildcards. Empty for no filter.
QString LikePattern(const QString &aFilter)
{
  // Only A to Z are folded, because SQLite's built-in LOWER also changes ASCII letters only.
  // Folding "Ä" here would make the pattern differ from the column text it is compared with.
  QString f = aFilter.trimmed();
  for (QChar &c : f)
    if (c >= u'A' && c <= u'Z')
      c = QChar(c.unicode() + 32);
  // " Sea " becomes "%sea%". A filter of blanks stays empty, which the callers take as a sign to
  // leave out the WHERE clause.
  return f.isEmpty() ? f : QLatin1Char('%') + f + QLatin1Char('%');
}

QString JsonArrayText(const QStringList &aNames)
{
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(aNames)).toJson(QJsonDocument::Compact));
}

// Common form for an IPTC or EXIF value. Kind tells which of the value fields counts, and Found
// stays false when the file has no such tag.
struct TMetaSortValue {
  bool Found = false;
  TExifSortType Kind = estString;
  QString Text;
  int64_t Integer = 0;
  double Float = 0, DateTime = 0;
};

TMetaSortValue ReadSortTag(const QString &aFile, TDBCustomExifFieldType aKind, const QString &aTagName, int32_t aTagNo)
{
  TMetaSortValue r;
  if (aKind == dbftIPTC) {
    TIPTCTag t;
    // The assignment inside the condition is intended. When the tag has no ValueString, its raw
    // Data serves as the text.
    if ((r.Found = ReadIPTCTagFromFile(aFile, aTagName, t)))
      r = {true,           t.DataType,   t.ValueString.isEmpty() ? t.Data : t.ValueString,
           t.ValueInteger, t.ValueFloat, t.ValueDateTime};
    return r;
  }
  TEXIFTag t;
  // The general tag is tried by number first, then the maker tag by name. A negative number skips
  // straight to the maker tag.
  if ((aTagNo >= 0 && ReadEXIFGeneralTagFromFile(aFile, aTagNo, t)) || ReadEXIFMakerTagFromFile(aFile, aTagName, t))
    r = {true, t.SortType, t.ValueString, t.ValueInteger, t.ValueFloat, t.ValueDateTime};
  return r;
}

} // namespace

// Takes the first column of each row as an ID and keeps the order of the query. Parameters the SQL
// needs must be queued on SQLiteDatabase before the call.
QList<int32_t> TDataModIE::IDsFromQuery(const QString &aSQL)
{
  QList<int32_t> r;
  // Room for a million 4-byte IDs, about 4 MB, avoids regrowing the list while rows arrive;
  // squeeze then gives back what was not used.
  r.reserve(1000000);
  for (TSQLiteQuery q = SQLiteDatabase->Query(U8(aSQL)); !q.Eof(); q.Next())
    r.append(int32_t(q.FieldAsInt(0)));
  r.squeeze();
  return r;
}

void TDataModIE::UpdateSortedFileIDs(const TFolderInfo &aFolderInfo, const QString &aFilter)
{
  const QString lPattern = LikePattern(aFilter);
  QString lWhere;
  if (!lPattern.isEmpty()) {
    lWhere = QStringLiteral(" WHERE LOWER(Filename) LIKE :p OR LOWER(Title1) LIKE :p OR LOWER(Title2) LIKE :p OR "
                            "LOWER(Link) LIKE :p ");
  }
  // The clause may run statements of its own: built before the parameter is queued.
  const QString lOrder = GetImageORDERClause(aFolderInfo);
  // Queued only when the WHERE clause exists, since otherwise the statement has no :p. One value
  // serves all four places where :p appears.
  if (!lPattern.isEmpty())
    AddParam(*SQLiteDatabase, "p", lPattern);
  FileSortIDs = IDsFromQuery(QStringLiteral("SELECT ID FROM Files ") + lWhere + lOrder);
  // The cached positions belong to the old list. PositionIn would not notice a new list of the
  // same length, so the cache must be emptied with every replacement.
  fFileSortPositions.clear();
  FilesChanged(-1);
}

// Works like UpdateSortedFileIDs, but the parameter can be queued before the clause is built,
// because GetFoldersORDERClause runs no statements.
void TDataModIE::UpdateSortedFolderIDs(TFoldersSortType aFoldersSortType, bool aSortReversed, const QString &aFilter)
{
  const QString lPattern = LikePattern(aFilter);
  QString lWhere;
  if (!lPattern.isEmpty()) {
    AddParam(*SQLiteDatabase, "p", lPattern);
    lWhere = QStringLiteral(" WHERE LOWER(FolderName)  LIKE :p OR LOWER(FolderTitle) LIKE :p ");
  }
  FolderSortIDs = IDsFromQuery(QStringLiteral("SELECT ID FROM Folders ") + lWhere
                               + GetFoldersORDERClause(aFoldersSortType, aSortReversed));
  fFolderSortPositions.clear();
}

// Building the clause can be slow and can write to the model: EXIF, IPTC and JPEG comment orders
// first copy values from the picture files into columns of Files, so that SQL can sort by them.
QString TDataModIE::GetImageORDERClause(const TFolderInfo &aFolderInfo)
{
  const TImageSortInfo &s = aFolderInfo.ImageSort;
  QString lColumn = QStringLiteral("Filename");
  bool lNoCase = false;
  if (s.SortType == istEXIF || s.SortType == istIPTC) {
    // The returned name depends on the kind of value found. Only SortString holds text, so the
    // numeric columns and the FileName fallback go without NOCASE.
    lColumn = CreateCustomExifSortField(s.SortType == istEXIF ? dbftExif : dbftIPTC, s.FieldName);
    lNoCase = lColumn == QLatin1String("SortString");
  } else {
    if (s.SortType == istJPEGComment)
      LoadJPEGCommentData();
    for (const TImageSortColumn &c : kImageSortColumns)
      if (c.SortType == s.SortType) {
        lColumn = QLatin1String(c.Column);
        lNoCase = c.NoCase;
      }
  }
  // Checked pictures come first when not reversed.
  const bool lDesc = s.SortType == istSelected ? !s.Reversed : s.Reversed;
  return QStringLiteral("ORDER BY ") + lColumn + QStringLiteral(" ")
         + (lNoCase ? QStringLiteral(" COLLATE NOCASE ") : QString()) + (lDesc ? QStringLiteral(" DESC ") : QString());
}

// For fstSelected, not reversed, the clause sorts by Selected descending and then by Folder. DESC
// applies to the first column only, so equal folders stay in ascending name order in both
// directions.
QString TDataModIE::GetFoldersORDERClause(TFoldersSortType aFoldersSortType, bool aSortReversed)
{
  QString lColumn;
  switch (aFoldersSortType) {
  case fstCustom: lColumn = QStringLiteral(" SortID "); break;
  case fstDate: lColumn = QStringLiteral(" Modified "); break;
  case fstFolderTitle: lColumn = QStringLiteral(" FolderTitleSort "); break;
  case fstSelected: lColumn = QStringLiteral(" Selected "); break;
  default: lColumn = QStringLiteral(" Folder "); break;
  }
  QString r = QStringLiteral("ORDER BY ") + lColumn;
  // This test and the one for the tie-breaker rely on the declared order of the enum values. A
  // value added between fstName and fstSelected is caught by them as well.
  const bool lKnown = aFoldersSortType >= fstName && aFoldersSortType <= fstSelected;
  if (lKnown)
    r += QStringLiteral(" COLLATE NOCASE ");
  if (aFoldersSortType == fstSelected ? !aSortReversed : aSortReversed)
    r += QStringLiteral(" DESC ");
  // The tie-breaker ignores letter case too, like every order shown.
  if (aFoldersSortType >= fstDate && aFoldersSortType <= fstSelected)
    r += QStringLiteral(" , Folder COLLATE NOCASE ");
  return r;
}

// Reads one tag from every file of the model, stores the values in a sort column and returns that
// column's name for the ORDER BY clause. When no file has the tag, nothing is written and FileName
// is returned.
QString TDataModIE::CreateCustomExifSortField(TDBCustomExifFieldType aCustomFieldType, const QString &aCustomTagName)
{
  const int32_t lTagNo = aCustomFieldType == dbftIPTC ? -1 : FindExifTagNo(aCustomTagName);
  // The rows are collected first so that the SELECT is finished before the same table is updated.
  QList<QPair<int64_t, QString>> lRows;
  for (TSQLiteQuery q = SQLiteDatabase->Query("SELECT ID, FullFilename FROM Files"); !q.Eof(); q.Next())
    lRows.append({q.FieldAsInt(0), FieldText(q, 1)});
  TSQLiteDatabase &db = *SQLiteDatabase;
  // One transaction covers all rows; without it each UPDATE would be a transaction of its own,
  // which is much slower.
  TSQLiteTransaction lTransaction(db);
  const char *lColumn = nullptr;
  TExifSortType lKind = estString;
  for (const auto &[lID, lFile] : lRows) {
    const TMetaSortValue v = ReadSortTag(lFile, aCustomFieldType, aCustomTagName, lTagNo);
    if (!v.Found)
      continue;
    // The first file that has the tag settles the kind for all. Its column is emptied once, so
    // values from an earlier sort by another tag cannot linger. Files without the tag keep Null,
    // which SQLite places first in ascending order.
    if (!lColumn) {
      lKind = v.Kind;
      lColumn = lKind == estInteger ? "SortInteger" : (lKind == estString ? "SortString" : "SortFloat");
      db.ExecSQL(std::string("UPDATE Files Set ") + lColumn + "=Null;");
    }
    // The branch follows lKind, not v.Kind, so every row fills the one chosen column from the same
    // field. Dates share SortFloat with the remaining number kinds.
    if (lKind == estString)
      AddParam(db, "v", v.Text);
    else if (lKind == estInteger)
      db.AddParamInt("v", v.Integer);
    else
      db.AddParamFloat("v", lKind == estDateTime ? v.DateTime : v.Float);
    db.ExecSQL(std::string("UPDATE Files Set ") + lColumn + "=:v WHERE ID=" + std::to_string(lID));
  }
  lTransaction.Commit();
  return lColumn ? QLatin1String(lColumn) : QStringLiteral("FileName");
}

// Fills the JPEGComment column from the files and skips the work while the flag is set. The flag
// is raised only after the commit, so a load that fails is tried again at the next call.
void TDataModIE::LoadJPEGCommentData()
{
  if (fLoadJPEGCommentInfoLoaded)
    return;
  QList<QPair<int64_t, QString>> lRows;
  for (TSQLiteQuery q = SQLiteDatabase->Query("SELECT ID, FullFileName FROM Files;"); !q.Eof(); q.Next())
    lRows.append({q.FieldAsInt(0), FieldText(q, 1)});
  TSQLiteTransaction lTransaction(*SQLiteDatabase);
  for (const auto &[lID, lFile] : lRows) {
    AddParam(*SQLiteDatabase, "JPEGComment", LoadJpegCommentSafe(lFile, jcsReturnEmpty));
    SQLiteDatabase->ExecSQL("UPDATE Files SET JPEGComment=:JPEGComment WHERE ID=" + std::to_string(lID));
  }
  lTransaction.Commit();
  fLoadJPEGCommentInfoLoaded = true;
}

namespace {

// Gives the place of an ID in the shown order, or -1 when it is not there, from a hash built on
// demand. A rebuild happens only when the hash is empty or larger than the list, so code that
// changes the list must clear the hash. A smaller hash is accepted because repeated IDs share one
// entry.
int PositionIn(const QList<int32_t> &aIDs, QHash<int32_t, int> &aPositions, int32_t aID)
{
  if (aPositions.size() > aIDs.size() || (aPositions.isEmpty() && !aIDs.isEmpty())) {
    aPositions.clear();
    // Walking backwards lets earlier entries overwrite later ones: for 7, 9, 7 the ID 7 ends at
    // position 0, not 2.
    for (int i = int(aIDs.size()) - 1; i >= 0; --i)
      aPositions.insert(aIDs[i], i); // the first occurrence wins
  }
  return aPositions.value(aID, -1);
}

} // namespace

// Const although it may fill the position cache: the first lookup after a new list pays for the
// hash, later ones are single probes.
int TDataModIE::FileSortIndex(int32_t aID) const
{
  return PositionIn(FileSortIDs, fFileSortPositions, aID);
}

int TDataModIE::FolderSortIndex(int32_t aID) const
{
  return PositionIn(FolderSortIDs, fFolderSortPositions, aID);
}

// Table and column are pasted into the SQL, so they must be fixed identifiers, never user text.
// The result comes in ID order, not in the order of aNames; names without a row are dropped and a
// repeated name gives its ID once.
QList<int32_t> TDataModIE::IDsFromNames(const char *aTable, const char *aColumn, const QStringList &aNames)
{
  if (aNames.isEmpty())
    return {};
  // One parameter holds every name, however many and whatever they contain.
  AddParam(*SQLiteDatabase, "Names", JsonArrayText(aNames));
  return IDsFromQuery(QStringLiteral("SELECT ID FROM %1 WHERE %2 IN (SELECT value FROM json_each(:Names)) ORDER BY ID;")
                          .arg(QLatin1String(aTable), QLatin1String(aColumn)));
}

void TDataModIE::GetFileIDsFromNames(const QStringList &aFullFileNames, QList<int32_t> &aFileIDs)
{
  aFileIDs = IDsFromNames("Files", "FullFileName", aFullFileNames);
}

void TDataModIE::GetFolderIDsFromNames(const QStringList &aNames, QList<int32_t> &aFolderIDs)
{
  aFolderIDs = IDsFromNames("Folders", "Folder", aNames);
}

// Returns false only when none of the dragged files is in the model. True means the drop was
// recognised, even if no new order was saved.
bool TDataModIE::SortFilesCustom(const QStringList &aFiles, int32_t aDropID, bool aDropIsFolder)
{
  QList<int32_t> lDragged;
  GetFileIDsFromNames(aFiles, lDragged);
  if (lDragged.isEmpty())
    return false;
  int32_t lTarget = aDropID;
  bool lBelow = false;
  // A drop on a folder places the pictures relative to the first one shown, with lBelow left
  // false.
  if (aDropIsFolder && !FileSortIDs.isEmpty()) {
    lTarget = FileSortIDs.first();
  } else if (aDropID == -1 && FileCount > 0) {
    // An ID of -1 means the drop hit no picture. The last unselected picture then becomes the
    // target, and if there is none, there is nothing to order against.
    lBelow = true;
    lTarget = FormImageExplorer ? FormImageExplorer->GetLastUnselectedID() : -1;
    if (lTarget == -1)
      return true;
  }
  if (const auto lOrder = CustomOrderAfterDrop(FileSortIDs, lDragged, lTarget, lBelow))
    SaveFilesSortOrder(*lOrder);
  return true;
}

bool TDataModIE::SortFoldersCustom(const QStringList &aFolders, int32_t aDropID, bool aDropIsFolder)
{
  QList<int32_t> lDragged;
  GetFolderIDsFromNames(aFolders, lDragged);
  if (lDragged.isEmpty())
    return false;
  int32_t lTarget = aDropID;
  // A drop that is not on a folder uses the last shown folder as target and asks for the place
  // below it; otherwise aDropID is taken as given.
  if (!aDropIsFolder && FolderCount > 0) {
    if (FolderSortIDs.isEmpty())
      return true;
    lTarget = FolderSortIDs.last();
  }
  if (const auto lOrder = CustomOrderAfterDrop(FolderSortIDs, lDragged, lTarget, !aDropIsFolder))
    SaveFoldersSortOrder(*lOrder);
  return true;
}

// Numbers the rows by their place in aSortedIDs, in the model as SortID and in the image database
// as SortIndex. Rows missing from the list get -1. The image database is addressed by file or
// folder name, as the IDs used here are the model's.
void TDataModIE::SaveSortOrder(const char *aTable, const char *aKeyColumn, const QList<int32_t> &aSortedIDs,
                               bool aAllOrNothing)
{
  struct TRow {
    QString Key;
    int64_t ID, SortID;
  };
  QList<TRow> lRows;
  const std::string lTable = aTable, lKey = aKeyColumn;
  for (TSQLiteQuery q = SQLiteDatabase->Query("SELECT " + lKey + ", ID, SortID FROM " + lTable + ";"); !q.Eof();
       q.Next())
    lRows.append({FieldText(q, 0), q.FieldAsInt(1), q.FieldAsInt(2)});
  QHash<int32_t, int> lPositions;
  for (int i = int(aSortedIDs.size()) - 1; i >= 0; --i)
    lPositions.insert(aSortedIDs[i], i);

  // Without DataModule1 only the model is renumbered.
  TSQLiteDatabase *lDB = DataModule1 ? DataModule1->SQLiteDatabase.get() : nullptr;
  std::unique_ptr<TSQLiteTransaction> lDBTransaction;
  if (lDB)
    lDBTransaction = std::make_unique<TSQLiteTransaction>(*lDB);
  TSQLiteTransaction lModelTransaction(*SQLiteDatabase);
  const auto lStore = [&] {
    for (const TRow &r : lRows) {
      const int p = lPositions.value(int32_t(r.ID), -1);
      // Rows already in place are skipped in both databases. Turning A, B, C into A, C, B writes
      // just B and C.
      if (p == r.SortID)
        continue;
      SQLiteDatabase->ExecSQL("UPDATE " + lTable + " SET SortID=" + std::to_string(p)
                              + " WHERE ID=" + std::to_string(r.ID));
      if (!lDB)
        continue;
      AddParam(*lDB, "Key", r.Key);
      lDB->ExecSQL("UPDATE " + lTable + " SET SortIndex=" + std::to_string(p) + " WHERE " + lKey + "=:Key");
      // No changed row means the image database does not know this name yet, so a row is added.
      // The key is queued again for this second statement.
      if (lDB->Changes() == 0) {
        AddParam(*lDB, "Key", r.Key);
        lDB->ExecSQL("INSERT INTO " + lTable + " (" + lKey + ", SortIndex)  VALUES(:Key, " + std::to_string(p) + ");");
      }
    }
  };
  if (!aAllOrNothing) {
    // What was written before a failure stays.
    struct TCommit {
      TSQLiteTransaction &m;
      std::unique_ptr<TSQLiteTransaction> &d;
      // Runs on normal return and during an exception from lStore, which then goes on to the
      // caller. Declared after both transactions, it is destroyed before them and can still
      // commit. Its own errors are swallowed because a throwing destructor would end the program.
      ~TCommit()
      {
        try {
          m.Commit();
          if (d)
            d->Commit();
        } catch (...) {
        }
      }
    } lCommit{lModelTransaction, lDBTransaction};
    lStore();
    return;
  }
  // A failure here is logged and not passed on, unlike in the branch above.
  try {
    lStore();
    lModelTransaction.Commit();
    if (lDBTransaction)
      lDBTransaction->Commit();
  } catch (const std::exception &e) {
    // The model keeps its new positions; the image database keeps the old order whole.
    try {
      lModelTransaction.Commit();
    } catch (...) {
    }
    KelnoLogError(QStringLiteral("Unable to save the custom order: ") + QString::fromUtf8(e.what()));
  }
}

// Files are saved all or nothing in the image database, whereas SaveFoldersSortOrder keeps the
// part written before an error.
void TDataModIE::SaveFilesSortOrder(const QList<int32_t> &aSortedIDs)
{
  SaveSortOrder("Files", "FullFilename", aSortedIDs, true);
}

void TDataModIE::SaveFoldersSortOrder(const QList<int32_t> &aSortedIDs)
{
  SaveSortOrder("Folders", "Folder", aSortedIDs, false);
}

// Closes gaps and gives rows at -1 a real place: SortIDs -1, 0, 4 become 0, 1, 2. Other sort types
// are left alone.
void TDataModIE::ResaveCustomSortIndexes(const TFolderInfo &aFolder)
{
  if (aFolder.ImageSort.SortType != istCustom)
    return;
  SaveFilesSortOrder(IDsFromQuery(QStringLiteral("SELECT ID FROM Files ORDER BY SortID;")));
}
