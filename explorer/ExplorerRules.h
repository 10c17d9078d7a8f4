#pragma once
// The explorer's small decisions (folders, history, sizes, badge days, the
// status bar's count text, the caption), apart from its window.

#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h" // SameFolder: exact, trailing "/" ignored

#include <QString>
#include <QStringList>
#include <cstdint>

// ---- folders
// The folder without a trailing "/" ("/" itself stays).
QString WithoutTrailingDelimiter(const QString &aFolder);
// aPath is aFolder or lies below it, by whole components ("/g2" is not in "/g").
bool IsPathInside(const QString &aPath, const QString &aFolder);
// The parent folder; "/" stays "/".
QString ParentFolder(const QString &aFolder);
// The folder shown at start: CommandLineFolder, LastImageExplorerFolder,
// each when it exists, else the user's documents folder.
QString StartFolder();
// aFolder when it exists; else CommandLineFolder (as long as it exists),
// LastSourceFolder, each when it exists, else the current directory.
QString ExistingFolderOrFallback(const QString &aFolder);

// A folder typed into the folder box: "~" is the home folder, a relative
// path lies in aCurrentFolder; empty for an empty text.
QString TypedFolderPath(const QString &aText, const QString &aCurrentFolder);

// ---- folder history: most recent first, at most kFolderHistoryCount
inline constexpr int kFolderHistoryCount = 8;
// Inserts aFolder at the top unless present (a present entry keeps its
// place); true when the list changed.
bool AddToFolderHistory(QStringList &aHistory, const QString &aFolder);

// ---- side panel
// The width the side panel takes at the first showing.
int SidePanelWidth(int aClientWidth, int aStoredWidth);

// ---- thumbnail size
inline constexpr int kThumbSizeMin = 50;
inline constexpr int kThumbSizeMax = 350;
inline constexpr int kThumbSizeWheelStep = 25;
// The size after a Ctrl+wheel turn (aWheelDelta > 0: up, larger).
int WheelThumbSize(int aSize, int aWheelDelta);
// The presets of the layout pop-up menu's "Thumbnail Size", smallest first,
// all within the track bar's range.
struct TThumbSizePreset {
  const char *Caption;
  int Size;
};
const TThumbSizePreset *ThumbSizePresets(int &aCount);

// ---- "NEW" badge: the entries of "New if younger than..."
struct TNewLabelDaysEntry {
  const char *Caption;
  int32_t Days;
};
const TNewLabelDaysEntry *NewLabelDaysEntries(int &aCount);
// The entry for aDays; -1 stands for "Custom".
int NewLabelDaysEntryIndex(int32_t aDays);

// ---- status bar
struct TStatusCounts {
  int Items = 0;
  int64_t TotalSize = 0;
  int Selected = 0;
  int64_t SelectedSize = 0;     // ignored unless ShowSelectedSize
  bool ShowSelectedSize = true; // the thumbnail view shows it, the grid not
  int Checked = 0;
};
// "No Items" when empty; else "3 items (1.2 MB), 1 selected (400 KB), 2 checked".
QString StatusCountText(const TStatusCounts &aCounts);

// ---- start-up
// Options written by build 2530 or older keep thumbnails the cache must drop.
// Build 0 was written by no build: nothing is stored yet, and a new home
// holds no old thumbnails.
inline constexpr int32_t kLastBuildWithOldThumbnails = 2530;
bool ThumbnailCacheNeedsReset(const TFileVersionInfo &aSettingsVersion);
// "Kelno Image Explorer <version>[ beta][ - <folder>]".
QString ExplorerCaption(const TFileVersionInfo &aVersion, bool aBeta, const QString &aFolder);
