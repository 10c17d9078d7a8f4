#pragma once
// Window snapping: a window moved or resized so that an edge comes within
// kStickDistance pixels of another program window's edge or of its monitor's
// work area jumps onto it.

#include "core/twshared/TwUtils.h"

#include <cstdint>
#include <vector>

class QWidget;

inline constexpr int32_t kStickDistance = 10;

// Flags of a proposed window position.
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;

// A proposed outer window rectangle: left, top, width, height.
struct TWindowPos {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t flags = 0;
  bool operator==(const TWindowPos &) const = default;
};

// The rule itself: aCurrentWidth/Height are the window's size before the
// change (a different proposed size makes it a resize), aTargets the other
// windows in their order, aWorkArea the monitor's work area last.
void StickWindowPos(TWindowPos &aWindowPos, int32_t aCurrentWidth, int32_t aCurrentHeight,
                    const std::vector<TRect> &aTargets, const TRect &aWorkArea);

// The windows that attract edges, in the order they are tried.
enum TStickFormWindow : int32_t {
  swFormKelnoMain = 0,
  swFormImageExplorer = 1,
  swFormFullScreen = 2,
  swFormRenameFiles = 3,
  swFormFilesAdvanced = 4,
  swFormThumbnailOptions = 5,
  swFormCropToFitOptions = 6,
  swFormImageProps = 7,
  swFormImageBorder = 8,
  swFormThumbnailBorder = 9,
  swFormHTMLPageOptions = 10,
  swFormNavigation = 11,
  swFormIndexPageAdv = 12,
  swFormImagePagesAdv = 13,
  swFormTitles = 14,
  swFormGalleryStyle = 15,
  swFormPopupStyleOptions = 16,
  swFormFont = 17,
  swFormSlideShow = 18,
  swFormTemplates = 19,
  swFormMultiFolders = 20,
  swFormImageExif = 21,
  swFormPublish = 22,
  swFormDefineThumbnail = 23,
  swFormIPTC = 24,
  swFormIPTCTemplates = 25,
  swFormJpegComment = 26,
  swFormEmailImages = 27,
  swFormScreenshot = 28,
  swFormSubcategoriesOptions = 29
};
inline constexpr int kStickFormWindowCount = 30;

// A window fills its slot when created; it attracts edges while it exists,
// shown or hidden. The slot empties itself when the window is destroyed.
void SetStickFormWindow(TStickFormWindow aSlot, QWidget *aWindow);

// Corrects aWindowPos, the proposed place of Sender, against the other
// windows and Sender's monitor.
void StickForm(QWidget *Sender, TWindowPos &aWindowPos);

// Lets aWindow snap when the user moves or resizes it on the screen, where
// the window system lets programs place their windows. The program's own
// placing and the window system's own answers snap nothing; the snap comes
// once the user's move has come to rest. Each time it opens, its title bar
// is kept on the screen.
void InstallStickForm(QWidget *aWindow);
