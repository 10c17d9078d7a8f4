#pragma once
// Pictures with an embedded colour profile are turned into sRGB when they
// load, so they show the colours they were made with.

class QByteArray;
class QColorSpace;
class QImage;

// Does nothing for sRGB, for no profile and for profiles Qt cannot use.
void ConvertToSRgb(QImage &aImage, const QColorSpace &aSpace);
void ConvertToSRgb(QImage &aImage, const QByteArray &aIccProfile);
