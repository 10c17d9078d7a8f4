#pragma once
// Decoding and header reads of picture files held in memory: JPEG through
// libjpeg-turbo, camera raw through libraw, other raster formats through Qt's
// image plugins. The content decides, except for camera raw, whose formats
// look like TIFF and are told apart by their extension.

#include <QString>
#include <cstddef>
#include <cstdint>

class TBitmap32;

enum TPictureKind : int32_t { pkUnknown = 0, pkJpeg = 1, pkRaster = 2, pkRaw = 3, pkWebPage = 4, pkMovie = 5 };

struct TPictureHeader {
  int Width = -1, Height = -1;
  int BitsPerPixel = 0; // bits per sample x samples per pixel; 0 when unknown
};

// Web pages, shortcuts and movies (the file-kind tests of core/twshared) and
// camera raw files, by extension.
TPictureKind PictureKindOfName(const QString &aFileName);
bool IsRawFileName(const QString &aFileName);
// The kind of the content; aRaw when the name says camera raw.
TPictureKind PictureKindOfData(const uint8_t *aData, size_t aSize, bool aRaw);

// Decodes into aBitmap; false when the content is of no supported kind.
// Raises EImagingError on broken data.
bool DecodePicture(const uint8_t *aData, size_t aSize, bool aRaw, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap);
// Header only; false when the content is of no supported kind. Raises on broken headers.
bool ReadPictureHeader(const uint8_t *aData, size_t aSize, bool aRaw, TPictureHeader &aHeader);
