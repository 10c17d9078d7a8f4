#pragma once
// The delimited-text import into the image database's "Files" or "Folders"
// table: reading the file into rows, matching columns by the header line, and
// writing the chosen rows in one transaction. Questions go through the dialog
// service; refusals and a cancel raise EKelnoException, the database then
// left as it was.

#include "database/DBTableColumns.h"
#include "database/DBTextFormat.h"

#include <vector>

class TDataModule1;

struct TDBImportData {
  std::vector<QStringList> Rows; // one per line, every one as wide as the widest
  int ColumnCount = 0;
};

// Reads and splits the file, with a progress window that can cancel. A
// byte-order mark selects the encoding, else UTF-8 when valid, else Windows-1252.
TDBImportData ReadImportFile(const QString &aFileName, const TDelimitedTextFormat &aFormat);

// The entries of the column choosers: an empty one first (not imported),
// then the table's columns, "Filename" for "FullFilename", without "FileKey".
QStringList ImportTableFieldNames(TSQLiteDatabase &aDb, TDBDataTable aTable);
// The chosen name per column after matching the first line against the
// table's names (any case); when any matched and aStartRow is 1 or less it
// becomes 2. Columns without a match get "".
QStringList AutoSetFieldNames(const TDBImportData &aData, const QStringList &aTableFieldNames, int &aStartRow);

struct TDBImportRun {
  TDBDataTable Table = ddtImages;
  QStringList ColumnNames;   // the chooser of each column; "" when not imported
  std::vector<bool> Checked; // per row; missing rows count as checked
  int StartFromRow = 1;      // 1-based
};

class TDBImporter {
public:
  explicit TDBImporter(TDataModule1 &aModule) : fModule(aModule) {}
  void ImportDataIntoDatabase(const TDBImportData &aData, const TDBImportRun &aRun);

private:
  // The chosen columns of one row with their values.
  using TRowValues = std::vector<std::pair<const TDBColumn *, QString>>;
  enum TAnswer { aYes, aNo, aCancel };
  // A question whose "to all" answers hold for the rest of the run.
  TAnswer AskToAll(const QString &aQuestion, int aDlgType, bool aWithCancel, bool &aNoToAll, bool &aYesToAll);
  void ImportImageDataRecord(const TRowValues &aValues);
  void ImportFolderDataRecord(const TRowValues &aValues);
  [[noreturn]] void CancelImport();

  TDataModule1 &fModule;
  std::vector<TDBColumn> fColumns;
  bool fNoToAllOverwriteDBImage = false, fYesToAllOverwriteDBImage = false;
  bool fYesToAll_ImportNonExistingFile = false, fNoToAll_ImportNonExistingFile = false;
  bool fImportCanceled = false;
};
