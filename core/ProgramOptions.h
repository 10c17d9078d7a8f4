#pragma once
// The program's own options in the per-user options store: load and save of
// each group, the explorer grid's columns, the thumbnail info texts, the
// designer's recent files and the EXIF summary list.

#include "core/OptionTable.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TKelnoSettings;
class TSettingsStore;

// Keys of the options tree.
inline constexpr char kOptionsImageExplorerKey[] = "Image Explorer";
inline constexpr char kOptionsGridKey[] = "Image Explorer\\Grid";
inline constexpr char kOptionsInfoTextsKey[] = "Image Explorer\\InfoTexts";
inline constexpr char kOptionsMRUKey[] = "RecentFiles\\MRUList";
inline constexpr int kMRUMaxFiles = 8;

// Each Load sets its group's defaults, then reads what is stored; each Save
// writes what this copy changed in the group since, over what the store
// holds then (another copy's changes stay). Saving throws std::runtime_error
// when the store cannot be written.
void LoadEnvironmentOptions();
void SaveEnvironmentOptions();
void LoadGUIOptions();
void SaveGUIOptions();
void LoadImageExplorerOptions();
void SaveImageExplorerOptions();
void LoadImageDBOptions();
void SaveImageDBOptions();

// The thumbnail info texts (ImageExplorerInfoTexts); part of the explorer
// group. Without stored texts the list gets its built-in ones.
void LoadInfoTexts();
void SaveInfoTexts();

// One column of the explorer's details grid, as the grid reports it.
struct TGridColumn {
  QString Caption;
  int Index = 0; // the column's own index
  int Position = 0;
  int Width = 0;
  int MinWidth = 0;
  int MaxWidth = 0;
  bool Visible = true;
};
// The name the column's values are stored under: its caption, or "Column n"
// when the caption cannot be a value name.
QString GridColumnDisplayName(const TGridColumn &aColumn);
// Takes stored positions inside the column count and widths inside each
// column's limits; nothing happens when the grid key is missing.
void LoadGridColumns(std::vector<TGridColumn> &aColumns);
void SaveGridColumns(const std::vector<TGridColumn> &aColumns);

// Most recent first; at most kMRUMaxFiles.
void LoadMRUSettings(QStringList &aRecentFiles);
// Saves what this copy changed of the list since it loaded or saved it (the
// files it put first, those it took out) over the list as other copies of
// Kelno saved it meanwhile; the list now stored.
QStringList SaveMRUSettings(const QStringList &aRecentFiles);

// EXIFSummaryFieldNames from Settings.EXIFSummaryFile (one name a line), or
// the default list when there is none.
void LoadEXIFSummaryFields();
void SaveEXIFSummaryFields();
void SetDefaultEXIFSummaryFields();

// How a session hears that its options file is left as it is because this
// account may not write it: once, with windows in a box once the event loop
// runs (and in the log), without them as the program's unanswered questions
// are (the log, and standard error for -n).
void InstallOptionsRefusalReport();
QString OptionsRefusedMessage(const QString &aFileName, const QString &aReason);

// The table of the grouped options (for checks).
const TOptionRow<TKelnoSettings> *ProgramOptionRows(int &aCount);
