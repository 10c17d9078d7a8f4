#pragma once
// JPEG reading and writing through libjpeg-turbo.

#include "platform/SaveSync.h"

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

class QString;
class TBitmap32;

struct TJpegHeader {
  int Width = 0, Height = 0, Components = 0;
};

// The metadata blocks of a JPEG file, as their marker payloads.
struct TJpegMarkers {
  QByteArray Exif;            // APP1 starting "Exif\0\0"
  QByteArray Iptc;            // APP13 starting "Photoshop 3.0\0"
  QList<QByteArray> Comments; // COM
};

// Header only; raises EImagingError on a broken header.
TJpegHeader ReadJpegHeader(const uint8_t *aData, size_t aSize);
// The strongest DCT reduction (8, 4, 2, else 1) whose result is at least
// aMinWidth x aMinHeight; 1 when either minimum is 0 or less.
int ChooseJpegScaleDenom(int aWidth, int aHeight, int aMinWidth, int aMinHeight);
// Decodes into aBitmap (opaque); raises EImagingError on broken data.
void DecodeJpeg(const uint8_t *aData, size_t aSize, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap);
TJpegMarkers ReadJpegMarkers(const uint8_t *aData, size_t aSize);
// Writes aBitmap (alpha ignored) with the markers, through a temporary file.
void EncodeJpeg(const QString &aFileName, const TBitmap32 &aBitmap, int aQuality, const TJpegMarkers &aMarkers,
                TSaveSync aSync = ssSync);
