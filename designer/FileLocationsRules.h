#pragma once
// What the file locations window decides apart from its controls: its file
// name and folder rows, the naming check each change runs, which edits a
// location type enables, its warnings and the user-file lists.

#include "core/Globals.h"

#include <QString>
#include <QStringList>
#include <vector>

enum TNamingCheck : int32_t { ncNone = 0, ncThumbnails = 1, ncImages = 2, ncPages = 3 };

// Runs one naming check on the settings as they are; its error raises
// (KelnoException). Thumbnail and image checks see the folders the settings
// give now.
void RunNamingCheck(TNamingCheck aCheck);
// Stores aText trimmed, then runs aCheck: a conflict raises, the stored value
// stays.
void StoreNamingText(QString TKelnoSettings::*aSetting, const QString &aText, TNamingCheck aCheck);

// The edits of the "File Names" tab, in their groups' order.
struct TFileNameRow {
  const char *Group;
  const char *Caption;
  QString TKelnoSettings::*Setting;
  TNamingCheck Check;
};
const std::vector<TFileNameRow> &FileNameRows();
// The page extensions offered (the user may type any).
QStringList PageExtensionItems();

// The groups of the "Folders" tab that choose a TFileLocationType.
struct TFolderRow {
  const char *Group;
  TFileLocationType TKelnoSettings::*Type;
  QString TKelnoSettings::*Location;
  bool OffersUserDefined;
  TNamingCheck Check;
};
const std::vector<TFolderRow> &FolderRows();
bool FolderEditEnabled(TFileLocationType aType);
bool StyleSheetEditEnabled(TStyleSheetsLocationType aType);
// The questions asked before a location is set to one for experienced users.
QString UserDefinedFolderWarning();
QString StyleSheetLocationWarning();

// ---- user files: kept as one text, entries separated by ";", an entry with
// blanks or ";" in double quotes (the form the gallery run reads).
QStringList SplitUserFiles(const QString &aText);
QString JoinUserFiles(const QStringList &aFiles);
// A name the stored form cannot carry (it holds a double quote).
bool UserFileStorable(const QString &aFileName);
