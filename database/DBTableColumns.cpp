/*
 * Describes the two tables by asking SQLite for their columns, and translates between column names
 * and the captions users see, so that export and import agree on both.
 */
#include "database/DBTableColumns.h"

#include "database/SQLiteQt.h"

namespace {
const QString kFullFilename = QStringLiteral("FullFilename");
const QString kFilename = QStringLiteral("Filename");
} // namespace

const char *DBDataTableName(TDBDataTable aTable)
{
  return aTable == ddtFolders ? "Folders" : "Files";
}

std::vector<TDBColumn> TableColumns(TSQLiteDatabase &aDb, TDBDataTable aTable)
{
  std::vector<TDBColumn> r;
  // The table name is one of two constants, never outside text.
  for (TSQLiteQuery q = aDb.Query(std::string("PRAGMA table_info(") + DBDataTableName(aTable) + ");"); !q.Eof();
       q.Next()) {
    TDBColumn c;
    c.Name = FieldText(q, "name");
    const QString lType = FieldText(q, "type").toUpper();
    // Looks for a part of the declared type, so BIGINT counts as numeric just as INTEGER does.
    c.Numeric = lType.contains(QLatin1String("INT")) || lType.contains(QLatin1String("FLOAT"))
                || lType.contains(QLatin1String("REAL"));
    // NULL here means that no default was declared; Default then stays unset, which differs from a
    // default that is empty.
    if (!q.FieldIsNull(q.FieldIndex("dflt_value")))
      c.Default = FieldText(q, "dflt_value");
    r.push_back(c);
  }
  return r;
}

QString ColumnCaption(const QString &aColumnName)
{
  return aColumnName == kFullFilename ? kFilename : aColumnName;
}

QString ColumnFromCaption(const QString &aCaption)
{
  return aCaption.compare(kFilename, Qt::CaseInsensitive) == 0 ? kFullFilename : aCaption;
}
