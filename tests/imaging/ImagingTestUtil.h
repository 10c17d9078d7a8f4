#pragma once
// Pictures made in code and the outside tools that check our files.

#include "imaging/Bitmap32.h"

#include <QImage>
#include <QString>
#include <QStringList>

// A picture with a smooth pattern, different in every pixel region.
QImage PatternImage(int aWidth, int aHeight, bool aAlpha = false);
// Saves aImage with Qt's writer ("JPG", "PNG") and returns the file name.
QString SavePicture(const QString &aFileName, const QImage &aImage, const char *aFormat, int aQuality = 90);
TBitmap32 FlatBitmap(int aWidth, int aHeight, TColor32 aColor);

struct TToolOutput {
  int ExitCode = -1;
  QByteArray Out;
};
TToolOutput RunTool(const QString &aProgram, const QStringList &aArgs);
// The picture djpeg decodes from aFile at 1/aDenom, opaque RGB32; null
// when it gives none.
QImage DjpegImage(const QString &aFile, int aDenom = 1);
