#pragma once
// The thumbnail cache's bitmap files: 32-bit BMP with an alpha mask, so
// transparent thumbnail edges survive the round trip.

#include <QImage>
#include <QString>

// Writes through a temporary file; false when the file could not be written,
// with the reason in aReason.
bool SaveThumbnailBmp(const QImage &aImage, const QString &aFileName, QString *aReason = nullptr);
// A null image when the file is missing or not a readable bitmap; the image
// comes as QImage::Format_ARGB32.
QImage LoadThumbnailBmp(const QString &aFileName);
