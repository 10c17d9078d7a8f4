#pragma once
// PNG writing through libpng, Paeth filter.

class QString;
class TBitmap32;

// With aAlpha the alpha channel goes along (RGBA), else RGB.
void EncodePng(const QString &aFileName, const TBitmap32 &aBitmap, bool aAlpha);
