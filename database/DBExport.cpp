/*
 * Exports the rows of one database table as delimited text. ExportDatabaseData checks the options,
 * turns the chosen captions back into column names, gathers the whole text in memory and only then
 * opens the file, so a refused option never touches it. ExportFieldCaptions supplies the captions
 * that are accepted, and ExportFolderIncluded decides row by row what goes in.
 */
#include "database/DBExport.h"

#include "core/KelnoErrors.h"
#include "database/DBPaths.h"
#include "database/SQLiteQt.h"
#include "platform/SaveFileCommit.h"

namespace {

// Columns that are keys of their own or of the past, never exported.
const QStringList &HiddenColumns(TDBDataTable aTable)
{
  static const QStringList kFiles{QStringLiteral("FileKey"), QStringLiteral("Folder")};
  static const QStringList kFolders{QStringLiteral("FolderKey"), QStringLiteral("DefaultImageFolder"),
                                    QStringLiteral("StyleFolder")};
  return aTable == ddtFolders ? kFolders : kFiles;
}

QString RowFolder(const TSQLiteQuery &q, TDBDataTable aTable)
{
  // Rows outside the folder table get their folder from the full file name, not from their hidden
  // Folder column.
  return aTable == ddtFolders ? FieldText(q, "Folder") : FolderOfFile(FieldText(q, "FullFilename"));
}

} // namespace

QStringList ExportFieldCaptions(TSQLiteDatabase &aDb, TDBDataTable aTable)
{
  QStringList r;
  for (const TDBColumn &c : TableColumns(aDb, aTable))
    if (!HiddenColumns(aTable).contains(c.Name))
      r << ColumnCaption(c.Name);
  return r;
}

bool ExportFolderIncluded(const QString &aRowFolder, const TDBExportOptions &aOptions)
{
  if (aOptions.AllData)
    return true;
  // Both paths get the same clean-up, so that a trailing slash on one side does not spoil the
  // comparison.
  const QString lWanted = ExcludeTrailingSlash(TrimControl(aOptions.Folder));
  const QString lRow = ExcludeTrailingSlash(TrimControl(aRowFolder));
  if (lRow == lWanted)
    return true;
  // The added slash lets "/pics/a" take in "/pics/a/b" but not "/pics/ab". An empty wanted folder
  // has no subfolders here, or it would match too much.
  return aOptions.IncludeSubfolders && !lWanted.isEmpty() && lRow.startsWith(WithTrailingSlash(lWanted));
}

void ExportDatabaseData(TSQLiteDatabase &aDb, const TDBExportOptions &aOptions)
{
  const QString lFileName = TrimControl(aOptions.FileName);
  if (lFileName.isEmpty())
    KelnoException(QStringLiteral("No export file name specified."));
  if (aOptions.Fields.isEmpty())
    KelnoException(QStringLiteral("No fields selected."));
  const QStringList lKnown = ExportFieldCaptions(aDb, aOptions.Table);
  std::vector<std::string> lColumns;
  for (const QString &f : aOptions.Fields) {
    if (!lKnown.contains(f))
      KelnoException(QStringLiteral("Unknown field \"%1\".").arg(f));
    // Kept in the order of Fields, so the values of each row line up with the header line.
    lColumns.push_back(U8(ColumnFromCaption(f)));
  }

  const QString lCRLF = QStringLiteral("\r\n");
  QString lText = EncodeLine(aOptions.Fields, aOptions.Format) + lCRLF;
  // Reads all columns because RowFolder needs its path column even when the user did not choose
  // it.
  TSQLiteQuery q = aDb.Query(std::string("SELECT * FROM ") + DBDataTableName(aOptions.Table) + ";");
  for (; !q.Eof(); q.Next()) {
    if (!ExportFolderIncluded(RowFolder(q, aOptions.Table), aOptions))
      continue;
    QStringList lValues;
    for (const std::string &c : lColumns)
      lValues << FieldText(q, c.c_str());
    lText += EncodeLine(lValues, aOptions.Format) + lCRLF;
  }

  TSaveFile lFile(lFileName);
  QByteArray lBytes("\xEF\xBB\xBF");
  lBytes += lText.toUtf8();
  // The order matters: the commit is reached only after the file was opened and every byte
  // written, and a short write counts as a failure.
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lBytes) != lBytes.size() || !CommitSaveFile(lFile))
    KelnoException(QStringLiteral("Unable to write the export file \"%1\": %2").arg(lFileName, lFile.errorString()));
}
