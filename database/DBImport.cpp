/*
 * Turns a delimited text file into rows and writes the chosen ones into the image database.
 * ReadImportFile yields rows of equal width, AutoSetFieldNames proposes a table column for each of
 * them, and TDBImporter::ImportDataIntoDatabase checks the choice before it hands row after row to
 * the image or folder method. One transaction spans the run. A cancel travels as EImportCancelled
 * from wherever it is raised to the end of the run, while other exceptions concern a single row
 * and let the user go on.
 */
#include "database/DBImport.h"

#include "core/KelnoErrors.h"
#include "core/twshared/twTextCodec.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Raised by a cancel inside a row, so it is not taken for a failing row.
struct EImportCancelled {};

const QString kFullFilename = QStringLiteral("FullFilename");
const QString kFolder = QStringLiteral("Folder");

QString Quoted(const QString &s)
{
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// An empty number takes the column's default (NULL without one), so an empty
// "Selected" cell does not uncheck anything; "true" and "false" become 1 and 0.
void BindValue(TSQLiteDatabase &aDb, const TDBColumn &aColumn, const QString &aValue)
{
  // The parameter is named after the column, so the SQL text has to use the same spelling behind
  // its colon.
  const std::string lParam = U8(aColumn.Name);
  if (aValue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    AddParam(aDb, lParam.c_str(), QStringLiteral("1"));
  else if (aValue.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    AddParam(aDb, lParam.c_str(), QStringLiteral("0"));
  else if (aColumn.Numeric && TrimControl(aValue).isEmpty() && aColumn.Default)
    AddParam(aDb, lParam.c_str(), *aColumn.Default);
  else if (aColumn.Numeric && TrimControl(aValue).isEmpty())
    aDb.AddParamNull(lParam);
  else
    AddParam(aDb, lParam.c_str(), aValue);
}

// Gives the end iterator when the row has no such column. The comparison is case-sensitive, which
// works because the names come from the table itself.
template <typename V> auto FindColumn(const V &aValues, const QString &aName)
{
  return std::find_if(aValues.begin(), aValues.end(), [&aName](const auto &v) { return v.first->Name == aName; });
}

} // namespace

TDBImportData ReadImportFile(const QString &aFileName, const TDelimitedTextFormat &aFormat)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    KelnoException(QStringLiteral("Unable to read import file %1: %2").arg(Quoted(aFileName), lFile.errorString()));
  // The reader gets the whole decoded text, so the file need not stay open while the lines are
  // split.
  TDelimitedLineReader lReader(DecodeText(lFile.readAll()), aFormat);
  lFile.close();

  std::unique_ptr<TDBProgress> lProgress =
      ShowDBProgress(QStringLiteral("Checking import data file"), QStringLiteral("Initializing"), true, 0);
  TDBImportData r;
  QString lLine;
  while (lReader.NextLine(lLine)) {
    r.Rows.push_back(SplitLine(lLine, aFormat));
    // The widest line so far decides the column count, which is final only after the last line.
    r.ColumnCount = std::max(r.ColumnCount, int(r.Rows.back().size()));
    lProgress->SetLabel(QStringLiteral("Checking line %1").arg(r.Rows.size()));
    // Progress in percent of the characters consumed: 500 of 2000 gives 25. The lower bound of 1
    // keeps the divisor from being zero.
    lProgress->SetPosition(int(lReader.Position() * 100 / std::max<qsizetype>(1, lReader.Size())));
    if (lProgress->Cancelled())
      KelnoException(QStringLiteral("Checking import data cancelled by user."));
  }
  // SplitLine returns no field after a final delimiter, so "a,b," yields two fields; padding
  // brings such rows to the common width.
  for (QStringList &lRow : r.Rows)
    while (lRow.size() < r.ColumnCount)
      lRow << QString();
  return r;
}

QStringList ImportTableFieldNames(TSQLiteDatabase &aDb, TDBDataTable aTable)
{
  QStringList r{QString()};
  for (const TDBColumn &c : TableColumns(aDb, aTable))
    if (!(aTable == ddtImages && c.Name == QLatin1String("FileKey")))
      r << ColumnCaption(c.Name);
  return r;
}

QStringList AutoSetFieldNames(const TDBImportData &aData, const QStringList &aTableFieldNames, int &aStartRow)
{
  QStringList r;
  bool lAnyMatched = false;
  for (int c = 0; c < aData.ColumnCount; ++c) {
    QString lName;
    // A lone line is taken as data, so names are matched only when at least one more row follows.
    if (aData.Rows.size() > 1) {
      const QString lHeader = TrimControl(aData.Rows.front().value(c));
      for (const QString &n : aTableFieldNames)
        if (!n.isEmpty() && n.compare(lHeader, Qt::CaseInsensitive) == 0)
          lName = n;
    }
    lAnyMatched = lAnyMatched || !lName.isEmpty();
    r << lName;
  }
  // One matching name is enough to treat the first line as a header. A start row of 1 then becomes
  // 2, while a start row of 5 stays 5.
  if (lAnyMatched && aStartRow <= 1)
    aStartRow = 2;
  return r;
}

// ---- the import run

TDBImporter::TAnswer TDBImporter::AskToAll(const QString &aQuestion, int aDlgType, bool aWithCancel, bool &aNoToAll,
                                           bool &aYesToAll)
{
  // An earlier "to all" answer settles the question without a dialog. The flags belong to the
  // caller, so each kind of question remembers its own answer.
  if (aNoToAll)
    return aNo;
  if (aYesToAll)
    return aYes;
  TMsgDlgButtons lButtons = MsgDlgButtons({mbYes, mbNo, mbNoToAll, mbYesToAll});
  if (aWithCancel)
    lButtons |= MsgDlgButtons({mbCancel});
  switch (KelnoDialog(aQuestion, TMsgDlgType(aDlgType), lButtons)) {
  case mrYes: return aYes;
  case mrYesToAll: aYesToAll = true; return aYes;
  case mrNoToAll: aNoToAll = true; return aNo;
  // A dialog can report cancel even when no such button was offered; that counts as No for this
  // one row.
  case mrCancel: return aWithCancel ? aCancel : aNo;
  default: return aNo;
  }
}

void TDBImporter::CancelImport()
{
  // The exception leaves the row method and the loop at once, so nothing after the call runs.
  fImportCanceled = true;
  throw EImportCancelled();
}

void TDBImporter::ImportImageDataRecord(const TRowValues &aValues)
{
  // The iterator is used unchecked: ImportDataIntoDatabase refuses a run in which the key column
  // is not chosen.
  const QString lFileName = FindColumn(aValues, kFullFilename)->second;
  if (!QFileInfo::exists(lFileName)) {
    const TAnswer a =
        AskToAll(QStringLiteral("File %1 does not exist. Import data for this file?").arg(Quoted(lFileName)),
                 mtConfirmation, true, fNoToAll_ImportNonExistingFile, fYesToAll_ImportNonExistingFile);
    if (a == aCancel)
      CancelImport();
    if (a == aNo)
      return;
  }
  // The question comes up only for a file that already has a record, and any answer but Yes leaves
  // that record as it is.
  if (fModule.FileExistsInDB(lFileName)
      && AskToAll(QStringLiteral("Image %1 already exists in the database. Overwrite the current record?")
                      .arg(Quoted(lFileName)),
                  mtWarning, false, fNoToAllOverwriteDBImage, fYesToAllOverwriteDBImage)
             != aYes)
    return;

  TSQLiteDatabase &db = *fModule.SQLiteDatabase;
  AddParam(db, "FullFilename", lFileName);
  // Makes sure there is a row for the UPDATE below to find. An existing row is kept, so columns
  // that were not chosen retain their values.
  db.ExecSQL("INSERT OR IGNORE INTO Files (FullFilename) VALUES(:FullFilename);");
  QStringList lAssignments;
  // With FullFilename, A and B chosen, this gives "A=:A" and "B=:B". The names come from the
  // table's own column list, not from the import file, and the values travel as parameters.
  for (const auto &[lColumn, lValue] : aValues)
    if (lColumn->Name != kFullFilename)
      lAssignments << lColumn->Name + QStringLiteral("=:") + lColumn->Name;
  if (lAssignments.isEmpty())
    return; // nothing but the name: the row alone
  // Binds the file name as well, because the WHERE clause needs it although it is not among the
  // assignments.
  for (const auto &[lColumn, lValue] : aValues)
    BindValue(db, *lColumn, lValue);
  db.ExecSQL(U8(QStringLiteral("UPDATE Files SET ") + lAssignments.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE FullFilename=:FullFilename")));
}

void TDBImporter::ImportFolderDataRecord(const TRowValues &aValues)
{
  const QString lFolder = FindColumn(aValues, kFolder)->second;
  // Shares the "to all" flags with the missing-file question. They cannot mix, since a run handles
  // one table and clears them first.
  if (!QFileInfo(lFolder).isDir()
      && AskToAll(QStringLiteral("Folder %1 does not exist. Import data for this folder?").arg(Quoted(lFolder)),
                  mtConfirmation, false, fNoToAll_ImportNonExistingFile, fYesToAll_ImportNonExistingFile)
             != aYes)
    return;
  if (fModule.FolderExistsInDB(lFolder)
      && AskToAll(QStringLiteral("The folder %1 already exists in the database. Overwrite the current record?")
                      .arg(Quoted(lFolder)),
                  mtWarning, false, fNoToAllOverwriteDBImage, fYesToAllOverwriteDBImage)
             != aYes)
    return;

  // The whole row is replaced: what the file does not give takes the
  // column's default, or the empty text.
  TSQLiteDatabase &db = *fModule.SQLiteDatabase;
  QStringList lNames, lParams;
  for (const TDBColumn &c : fColumns) {
    // The key is not written even when its column was chosen in the grid.
    if (c.Name == QLatin1String("FolderKey"))
      continue;
    const auto v = FindColumn(aValues, c.Name);
    // A column that was not chosen is bound as an empty cell, so BindValue picks its default, NULL
    // or the empty text.
    BindValue(db, c, v != aValues.end() ? v->second : QString());
    lNames << c.Name;
    lParams << QLatin1Char(':') + c.Name;
  }
  db.ExecSQL(U8(QStringLiteral("INSERT OR REPLACE INTO Folders (%1) VALUES(%2);")
                    .arg(lNames.join(QStringLiteral(", ")), lParams.join(QStringLiteral(", ")))));
}

void TDBImporter::ImportDataIntoDatabase(const TDBImportData &aData, const TDBImportRun &aRun)
{
  TSQLiteDatabase &db = *fModule.SQLiteDatabase;
  // lChosen points into this vector, so it must not change before the run is over.
  fColumns = TableColumns(db, aRun.Table);
  // Only the table's own columns, each once, in grid column order.
  std::vector<std::pair<int, const TDBColumn *>> lChosen;
  // Stops at the shorter of the two, since a choice beyond the last data column has no cells to
  // read.
  for (int i = 0; i < aRun.ColumnNames.size() && i < aData.ColumnCount; ++i) {
    const QString lCaption = aRun.ColumnNames[i];
    if (lCaption.isEmpty())
      continue;
    const QString lName = ColumnFromCaption(lCaption);
    const auto c = std::find_if(fColumns.begin(), fColumns.end(), [&lName](const TDBColumn &x) {
      return x.Name.compare(lName, Qt::CaseInsensitive) == 0;
    });
    if (c == fColumns.end())
      KelnoException(QStringLiteral("Unable to import data. Unknown column type %1.").arg(Quoted(lCaption)));
    // When two grid columns name the same table column the first one wins; otherwise the column
    // would appear twice in the SQL.
    if (std::none_of(lChosen.begin(), lChosen.end(), [&c](const auto &e) { return e.second == &*c; }))
      lChosen.emplace_back(i, &*c);
  }
  const QString lKey = aRun.Table == ddtFolders ? kFolder : kFullFilename;
  if (std::none_of(lChosen.begin(), lChosen.end(), [&lKey](const auto &e) { return e.second->Name == lKey; })) {
    const QString lCaption = ColumnCaption(lKey);
    KelnoException(
        QStringLiteral("Unable to import data. No %1 column type found. You should at least select the %1 column.")
            .arg(lCaption));
  }

  // "To all" answers hold for one run, so an importer used again asks afresh.
  fNoToAllOverwriteDBImage = fYesToAllOverwriteDBImage = false;
  fYesToAll_ImportNonExistingFile = fNoToAll_ImportNonExistingFile = false;
  fImportCanceled = false;
  std::unique_ptr<TDBProgress> lProgress = ShowDBProgress(QString(), QStringLiteral("Initializing"), true, 0);
  try {
    TSQLiteTransaction lTransaction(db);
    bool lCancelAsked = false;
    const int n = int(aData.Rows.size());
    // StartFromRow counts from 1: a value of 2 starts at index 1, and 0 or less starts at the
    // first row.
    for (int i = std::max(0, aRun.StartFromRow - 1); i < n; ++i) {
      if (i < int(aRun.Checked.size()) && !aRun.Checked[size_t(i)])
        continue;
      lProgress->SetLabel(QStringLiteral("Importing line %1").arg(i));
      lProgress->SetPosition((i + 1) * 100 / n);
      // The question is put once per run. After a No, the cancel state of the progress window is
      // ignored for the remaining rows.
      if (lProgress->Cancelled() && !lCancelAsked) {
        lCancelAsked = true;
        if (KelnoDialog(QStringLiteral("Are you sure you want to cancel the data import?"), mtConfirmation,
                        MsgDlgButtons({mbYes, mbNo}))
            == mrYes)
          CancelImport();
      }
      TRowValues lValues;
      for (const auto &[lIndex, lColumn] : lChosen)
        lValues.emplace_back(lColumn, aData.Rows[size_t(i)].value(lIndex));
      try {
        if (aRun.Table == ddtFolders)
          ImportFolderDataRecord(lValues);
        else
          ImportImageDataRecord(lValues);
      } catch (const EImportCancelled &) {
        // Goes on to the outer handler; the question about a failing row must not appear after a
        // cancel.
        throw;
      } catch (const std::exception &e) {
        const QString lQuestion =
            QStringLiteral("Unable to import row %1.\r\n%2\r\n\r\nProceed importing the other records?")
                .arg(i)
                .arg(QString::fromUtf8(e.what()));
        // Refusing to go on cancels the whole run, including the rows already written, because
        // Commit is not reached.
        if (KelnoDialog(lQuestion, mtError, MsgDlgButtons({mbYes, mbNo})) != mrYes)
          CancelImport();
      }
    }
    lTransaction.Commit();
  } catch (const EImportCancelled &) {
    // lTransaction has already been destroyed uncommitted at this point. The progress window goes
    // away before the message is raised.
    lProgress.reset();
    KelnoException(QStringLiteral("Data import cancelled by user."));
  }
}
