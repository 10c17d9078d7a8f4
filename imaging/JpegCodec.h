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
// Decodes into aBitmap (opaque); where the picture data ends early, the rest
// is grey and a decode warning says so (imaging/JpegDataEnd.h). Raises
// EImagingError on broken data, on a file whose data cannot pay for its
// declared size, on one of too many scans (imaging/JpegLimits.h) and on one
// whose data ends with more than an ordinary picture left; EWorkStopped when
// the worker it runs on is told to stop. Waits for its share of the decode
// memory (DecodeMemory.h).
void DecodeJpeg(const uint8_t *aData, size_t aSize, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap);
// For tests: runs on the decoding thread at every step where a decode can
// be stopped.
void SetJpegDecodeStepHook(void (*aHook)());
TJpegMarkers ReadJpegMarkers(const uint8_t *aData, size_t aSize);
// Writes aBitmap (alpha ignored) with the markers, through a temporary file.
void EncodeJpeg(const QString &aFileName, const TBitmap32 &aBitmap, int aQuality, const TJpegMarkers &aMarkers,
                TSaveSync aSync = ssSync);
