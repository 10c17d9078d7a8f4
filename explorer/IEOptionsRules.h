#pragma once
// The explorer options without their window: the pages, every control in
// page order with the setting it edits, the sort menus, the check before OK,
// and storing an edited copy of the settings with what that sets off.

#include "core/Globals.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <span>

class TDataModule1;
class TFormImageExplorerIntf;
class TThumbnailCache;

enum TIEOptionsPage : int32_t {
  opImageExplorer = 0,
  opInterface = 1,
  opTitles = 2,
  opIPTCEXIF = 3,
  opImages = 4,
  opEmail = 5
};
// Captions in page order.
std::span<const char *const> IEOptionsPageCaptions();

enum TIEOptionsControlKind : int32_t {
  ockList = 0,
  ockBox = 1,
  ockSpin = 2,
  ockEdit = 3,
  ockPassword = 4, // an edit that shows its text masked
  ockFileEdit = 5, // an edit with a "..." button that picks a program
  ockImageSort = 6,
  ockFolderSort = 7
};

struct TIEOptionsListItem {
  const char *Caption;
  int32_t Value;
};

// What a changed value sets off when OK stores it.
enum TIEOptionsEffect : uint32_t {
  oeNone = 0,
  oeRefresh = 1u << 0,      // the explorer shows its folder again
  oeWebSnapshots = 1u << 1, // web-page snapshots are made again
  oeAutoRotate = 1u << 2    // stored rotations and cached thumbnails start again; changing it warns
};

using TIEOptionsRule = bool (*)(const TKelnoSettings &);

struct TIEOptionsControl {
  TIEOptionsPage Page;
  const char *Group; // "": on the page itself
  TIEOptionsControlKind Kind;
  const char *Caption; // the label, or the text of a check box
  // The value the control shows and edits; null for the two sort buttons,
  // which edit ImageDefaultSort and the folder sort themselves.
  QVariant (*Get)(const TKelnoSettings &) = nullptr;
  void (*Set)(TKelnoSettings &, const QVariant &) = nullptr;
  std::span<const TIEOptionsListItem> Items = {}; // lists, in their order
  // Lists: the internal error a value outside the list raises; null shows the first item.
  const char *InvalidError = nullptr;
  int32_t Min = 0, Max = 0, Step = 1; // spins
  const char *Suffix = "";            // spins: the unit after the value
  const char *Hint = "";              // sort buttons: the hint of their reverse button
  uint32_t Effects = oeNone;
  // Shown and enabled while these hold on the edited copy (null: always).
  TIEOptionsRule Shown = nullptr;
  TIEOptionsRule Enabled = nullptr;
};
std::span<const TIEOptionsControl> IEOptionsControls();

// The row of aValue in a list; -1 when it is not there.
int IEOptionsListRow(const TIEOptionsControl &aList, int32_t aValue);
// The internal error of the first list whose setting is outside it, or of a
// sort no menu item stands for; empty when every value can be shown.
QString IEOptionsInvalidSetting(const TKelnoSettings &aSettings);

// ---- sort menus

// Menu items by sort type, in menu order; kIEOptionsSeparator between groups.
inline constexpr int32_t kIEOptionsSeparator = -1;
std::span<const int32_t> IEOptionsImageSortMenu();
std::span<const int32_t> IEOptionsFolderSortMenu();
QString IEOptionsFolderSortCaption(TFoldersSortType aSortType);
// The menu caption, with "->" and the field when there is one; empty for a
// type without menu item.
QString IEOptionsImageSortText(const TImageSortInfo &aSort);
// Choosing an item: "by EXIF" and "by IPTC" ask aPicker for their field
// (starting at the one kept; false empties it), any other item empties it.
using TIEOptionsFieldPicker = std::function<bool(TImagesSortType aSortType, QString &aFieldName)>;
void ChooseIEOptionsImageSort(TImageSortInfo &aSort, TImagesSortType aSortType, const TIEOptionsFieldPicker &aPicker);

// ---- OK

// The warning that keeps the dialog open; empty when OK may store.
QString IEOptionsCheck(const TKelnoSettings &aEdited);

struct TIEOptionsOutcome {
  bool RefreshImageExplorer = false;
  bool AutoRotateChanged = false;
  bool WebSnapshotsStale = false;
};
// Stores the dialog's settings of aEdited into aSettings (a minimum height
// above the maximum becomes the maximum) and says what the changes set off.
TIEOptionsOutcome StoreIEOptions(TKelnoSettings aEdited, TKelnoSettings &aSettings);
// Carries out an outcome: rotations in the image database follow the new
// auto-rotate, web-page snapshots are dropped, the explorer stops loading
// and its thumbnail cache starts empty. Each part may be missing.
void ApplyIEOptionsOutcome(const TIEOptionsOutcome &aOutcome, TDataModule1 *aDatabase,
                           TFormImageExplorerIntf *aExplorer, TThumbnailCache *aThumbnailCache);
