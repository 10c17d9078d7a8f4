#pragma once
// PNG writing through libpng.

#include "platform/SaveSync.h"

class QString;
class TBitmap32;

// libpng's row filter bits (PNG_FILTER_NONE 0x08 ... PNG_FILTER_PAETH 0x80).
constexpr int kPngFilterPaeth = 0x80;

// With aAlpha the alpha channel goes along (RGBA), else RGB.
void EncodePng(const QString &aFileName, const TBitmap32 &aBitmap, bool aAlpha, int aFilters = kPngFilterPaeth,
               TSaveSync aSync = ssSync);
