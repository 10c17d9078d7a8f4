#pragma once
// What the option windows let a value be, held also when the value is read
// from the settings file: a hand-edited file cannot set a value that the
// program uses one way and its window shows another.

#include "core/UserDefs.h"

#include <cstdint>
#include <span>

struct TOptionRange {
  int32_t Min, Max;
};

// The web-page snapshot's render width, minimum and maximum height, and load time-out in seconds.
inline constexpr TOptionRange kHTMLImageWidthRange{100, 100000};
inline constexpr TOptionRange kHTMLImageHeightRange{100, 100000};
inline constexpr TOptionRange kHTMLImageTimeoutRange{1, 6000};
// Where crop to fit centres the kept part of a thumbnail, in percent of the
// width and of the height (a gallery setting, held as a gallery file is read).
inline constexpr TOptionRange kCropCenterRange{0, 100};

// The values a choice may take. A value outside them takes the first, as
// its list shows it, or, where a choice names what is unknown, the option's
// default, and that name is logged.
struct TOptionChoices {
  std::span<const int32_t> Values;
  const char *Unknown = nullptr;
};

inline constexpr int32_t kImagesSortTypeValues[] = {
    istName, istSize,  istType,   istDate,   istImageAge, istSelected, istTitle1,      istTitle2,
    istLink, istWidth, istHeight, istPixels, istEXIF,     istIPTC,     istJPEGComment, istCustom};
inline constexpr int32_t kFoldersSortTypeValues[] = {fstName, fstDate, fstFolderTitle, fstSelected, fstCustom};
inline constexpr int32_t kImageDefaultActionValues[] = {daExternalEditor, daViewFullScreen, daWindowsOpen};
inline constexpr int32_t kTitle1StorageValues[] = {tsKelnoDatabase, tsIPTCCaption};
inline constexpr int32_t kTitle2StorageValues[] = {tsKelnoDatabase, tsIPTCHeadline};
inline constexpr int32_t kLinkStorageValues[] = {tsKelnoDatabase, tsIPTCSource};
inline constexpr int32_t kEmailSendMethodValues[] = {esmMAPI, esmMAPISend, esmSMTP};

inline constexpr TOptionChoices kImagesSortChoices{kImagesSortTypeValues,
                                                   "Unknown ImageDefaultSort.SortType in TFormIEOptions.SetGui."};
inline constexpr TOptionChoices kFoldersSortChoices{
    kFoldersSortTypeValues, "Unknown FoldersDefaultSortType.SortType in TFormIEOptions.SetGui."};
inline constexpr TOptionChoices kImageDefaultActionChoices{kImageDefaultActionValues};
inline constexpr TOptionChoices kTitle1StorageChoices{kTitle1StorageValues,
                                                      "Invalid Title1Storage type in  TFormIEOptions.SetGui."};
inline constexpr TOptionChoices kTitle2StorageChoices{kTitle2StorageValues,
                                                      "Invalid Title2Storage type in  TFormIEOptions.SetGui."};
inline constexpr TOptionChoices kLinkStorageChoices{kLinkStorageValues,
                                                    "Invalid LinkStorage type in  TFormIEOptions.SetGui."};
inline constexpr TOptionChoices kEmailSendMethodChoices{kEmailSendMethodValues};
