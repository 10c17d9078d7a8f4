#pragma once
// Small rules of the viewer and the crop window that need no window.

#include "core/twshared/TwUtils.h"

#include <QString>
#include <cstdint>

// A movie time: "1:02:03" with hours, else "0:05", "12:34".
QString MovieTimeText(int64_t aMilliseconds);
// A pause in the first moments of a movie (within the double-click time) is
// taken for the start of a double click and ignored.
bool MoviePauseAllowed(int64_t aPositionMs, int aDoubleClickMs);

// Valid (CropRectValid) and inside a picture of aWidth x aHeight.
bool CropRectValidInImage(const TRect &aRect, int aWidth, int aHeight);
// The crop window's status line; "No crop specified" without a selection.
// The ratio uses the user's number format.
QString CropStatusText(const TRect &aSelection, bool aVisible);

// How the aspect controls follow a stored crop.
enum TCropAspect : int32_t { caSameAsImage = 0, caInverted = 1, caValue = 2, caFree = 3 };
TCropAspect CropAspect(const TRect &aRect, double aImageAspectRatio, double aAspectValue);
