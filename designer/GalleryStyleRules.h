#pragma once
// What the frames and popup options windows decide apart from their
// controls: numbers typed as text, which controls a state enables, and the
// couplings of the index frame position, the popup size type and the
// close-on-click image link.

#include "core/Globals.h"

#include <QString>

// The number an edit holds; aDefault for a text that is no integer.
int32_t IntegerTextOr(const QString &aText, int32_t aDefault);

inline constexpr int32_t kDefaultFrameMargin = 20;
inline constexpr int32_t kDefaultPopupSize = 500;

// ---- frames
struct TFramesEnabling {
  bool IndexFrameWidth = false;
  bool IndexFrameHeight = false;
  bool AutoScrollControls = false; // speed, "At end:", stop on mouse over, hide scrollbar
};
TFramesEnabling FramesEnabling(const TKelnoSettings &aSettings);
// A position chosen in the window: one that differs from the stored one is
// stored and the settings are offered to fit it (a question). False when
// the position was already set and nothing happened.
bool ChooseFramePosition(TFramePosition aPosition);

// ---- popup
// Thumbnails open image pages (the only link kind a popup page can close).
bool ThumbnailsLinkToImagePages(const TKelnoSettings &aSettings);
struct TPopupEnabling {
  bool Size = false;         // "Width:", "Height:" and their edits
  bool SingleWindow = false; // "Open each image in same window"
  bool ResizableAndStatusBar = false;
  bool AddCloseLink = false;
  bool CloseControls = false; // close text and button picture with their browse button
};
TPopupEnabling PopupEnabling(const TKelnoSettings &aSettings);
// Stores a size type chosen in the list; full screen is refused (false,
// nothing stored) unless thumbnails link to image pages.
bool ChoosePopupSizeType(TPopupSizeType aSizeType);
extern const char kPopupFullScreenRefused[];
// The image link kind after the close-on-click box is set: ticked closes
// the window; unticked clears only a close link.
TImageLinkType CloseImageLinkType(bool aTicked, TImageLinkType aCurrent);
