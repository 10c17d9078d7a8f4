// libFuzzer target for the picture loaders: every reader, the header reads,
// the metadata marker read and the EXIF orientation walk. A broken picture
// must give an error, never a crash. The same entry replays the corpus in
// the imaging tests.

#include "imaging/Bitmap32.h"
#include "imaging/ExifOrientation.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureReaders.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace {
template <typename TStep> void Guarded(TStep aStep) {
  try {
    aStep();
  } catch (const std::exception &) {
    // A clear error is the wanted outcome for broken input.
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize) {
  for (bool raw : {false, true}) {
    Guarded([&] {
      TPictureHeader header;
      ReadPictureHeader(aData, aSize, raw, header);
    });
    for (int minimum : {0, 16}) {
      Guarded([&] {
        TBitmap32 bitmap;
        DecodePicture(aData, aSize, raw, minimum, minimum, bitmap);
      });
    }
  }
  Guarded([&] {
    TJpegMarkers markers = ReadJpegMarkers(aData, aSize);
    SetExifOrientation(markers.Exif, 1);
  });
  QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray(reinterpret_cast<const char *>(aData), qsizetype(aSize));
  GetExifOrientation(exif);
  SetExifOrientation(exif, 1);
  return 0;
}
