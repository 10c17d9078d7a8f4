#pragma once
// The picture file formats the program reads, by extension: one table for
// the picture loader and for the folder scans that decide which files are
// pictures. Movies, web pages and shortcuts are told by their own tests
// (core/twshared/TwFileUtils.h).

#include <QString>
#include <cstdint>

enum TImageFileFormat : int32_t { iffRaster = 0, iffJpeg = 1, iffRaw = 2 };

struct TImageFileExtension {
  const char *Extension; // lower case, without the dot
  TImageFileFormat Format;
};

// The table itself, for readers that pick a decoder by extension.
const TImageFileExtension *ImageFileExtensions(int &aCount);

// The entry for the file's extension (any letter case); nullptr when the
// extension names no picture format the program reads.
const TImageFileExtension *FindImageFileExtension(const QString &aFileName);

// A picture format the loader reads (camera raw included, movies and web
// pages not).
bool IsKnownImageFormat(const QString &aFileName);
// Camera raw files, which look like TIFF and are told by their extension.
bool IsRawImageFile(const QString &aFileName);
