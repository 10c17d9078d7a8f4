#pragma once
// The columns of the image database's "Files" and "Folders" tables as the
// delimited-text export and import show and accept them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TSQLiteDatabase;

enum TDBDataTable : int32_t { ddtImages = 0, ddtFolders = 1 };

struct TDBColumn {
  QString Name;
  bool Numeric = false;           // INTEGER or FLOAT
  std::optional<QString> Default; // the declared default, when any
};

const char *DBDataTableName(TDBDataTable aTable);
// The table's columns in column order.
std::vector<TDBColumn> TableColumns(TSQLiteDatabase &aDb, TDBDataTable aTable);
// "FullFilename" is shown and written as "Filename"; other names stay.
QString ColumnCaption(const QString &aColumnName);
QString ColumnFromCaption(const QString &aCaption);
