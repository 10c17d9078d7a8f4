#pragma once
// One input through every picture loader: the readers, the header reads, the
// metadata marker read and the EXIF orientation walk. A broken picture must
// give an error, never a crash. Shared by the libFuzzer target and the
// corpus replay.

#include "imaging/Bitmap32.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureReaders.h"
#include "metadata/Exifrotation.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <exception>

template <typename TStep> void GuardedLoaderStep(TStep aStep)
{
  try {
    aStep();
  } catch (const std::exception &) {
    // A clear error is the wanted outcome for broken input.
  }
}

inline void FuzzLoadersInput(const uint8_t *aData, size_t aSize)
{
  for (bool raw : {false, true}) {
    GuardedLoaderStep([&] {
      TPictureHeader header;
      ReadPictureHeader(aData, aSize, raw, header);
    });
    for (int minimum : {0, 16}) {
      GuardedLoaderStep([&] {
        TBitmap32 bitmap;
        DecodePicture(aData, aSize, raw, minimum, minimum, bitmap);
      });
    }
  }
  GuardedLoaderStep([&] {
    TJpegMarkers markers = ReadJpegMarkers(aData, aSize);
    WriteEXIFRotationToSegment(markers.Exif, 0);
  });
}
