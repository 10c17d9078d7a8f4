#pragma once
// The recursive blur: linear in the pixel count whatever the radius.

class TBitmap32;
class QRect;

void twBlur(TBitmap32 &Bmp32, double Radius);
// Blurs the rectangle, clipped to the bitmap; its right() and bottom()
// pixels are included, as QRect counts them.
void twBlur(TBitmap32 &Bmp32, const QRect &Rec, double Radius);
