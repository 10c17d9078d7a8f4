#pragma once
// The delimited-text export of the image database's "Files" or "Folders"
// rows: UTF-8 with a byte-order mark, CR LF after every line, the header line
// first.

#include "database/DBTableColumns.h"
#include "database/DBTextFormat.h"

struct TDBExportOptions {
  TDBDataTable Table = ddtImages;
  bool AllData = true; // else only the rows of Folder (and below it with IncludeSubfolders)
  QString Folder;
  bool IncludeSubfolders = false;
  QStringList Fields; // captions as the field list shows them ("Filename")
  QString FileName;
  TDelimitedTextFormat Format;
};

// The captions of step 2: the table's columns without its internal keys.
QStringList ExportFieldCaptions(TSQLiteDatabase &aDb, TDBDataTable aTable);
// Whether a row whose folder is aRowFolder belongs to the export: the whole
// folder path compared exactly, below it only by whole path components.
bool ExportFolderIncluded(const QString &aRowFolder, const TDBExportOptions &aOptions);
// Writes the file; refusals and write failures raise EKelnoException.
void ExportDatabaseData(TSQLiteDatabase &aDb, const TDBExportOptions &aOptions);
