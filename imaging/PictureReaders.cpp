/*
 * The first bytes of a buffer, and the caller's raw flag, pick one of three decoders.
 * DecodePicture and ReadPictureHeader both switch on PictureKindOfData, so they agree on which
 * content is unsupported and return false for it, while broken data of a known kind raises. The
 * raw and raster decoders build the picture in a bitmap of their own and swap it into the caller's
 * under its lock as the last step, so a failure or a stop before that leaves the caller's pixels
 * as they were.
 */
#include "imaging/PictureReaders.h"

#include "core/ImageFileTypes.h"
#include "core/WorkerThread.h"

#include "core/twshared/TwFileUtils.h"
#include "imaging/Bitmap32.h"
#include "imaging/ColourProfiles.h"
#include "imaging/DecodeMemory.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include <libraw/libraw.h>

namespace {

constexpr qsizetype kAllocationLimitMb = 2048;

// Qt keeps this limit for the whole process, so it is set once however many threads decode.
void RaiseQtAllocationLimit()
{
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(int(kAllocationLimitMb)); });
}

// The bytes are wrapped, not copied: the caller's buffer must outlive the device. Bytes is
// declared before Buffer because Buffer's constructor takes its address.
struct TMemoryDevice {
  QByteArray Bytes;
  QBuffer Buffer;
  TMemoryDevice(const uint8_t *aData, size_t aSize)
      : Bytes(QByteArray::fromRawData(reinterpret_cast<const char *>(aData), qsizetype(aSize))), Buffer(&Bytes)
  {
    Buffer.open(QIODevice::ReadOnly);
  }
};

bool IsJpegData(const uint8_t *aData, size_t aSize)
{
  return aSize >= 3 && aData[0] == 0xFF && aData[1] == 0xD8 && aData[2] == 0xFF;
}

// libraw's processor, opened on the buffer; raises when it cannot be opened.
std::unique_ptr<LibRaw> OpenRaw(const uint8_t *aData, size_t aSize)
{
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  // Zero switches off libraw's turning by the camera's orientation flag, as
  // setAutoTransform(false) does for the raster formats.
  raw->imgdata.params.user_flip = 0;
  int rc = raw->open_buffer(const_cast<uint8_t *>(aData), aSize);
  if (rc != LIBRAW_SUCCESS)
    throw EImagingError(std::string("Unable to read the camera raw picture: ") + libraw_strerror(rc));
  return raw;
}

// libraw asks between the stages of its work whether to go on.
int RawProgress(void *, LibRaw_progress, int, int)
{
  // A nonzero answer makes libraw end with LIBRAW_CANCELLED_BY_CALLBACK, which DecodeRaw turns
  // into EWorkStopped.
  return WorkStopRequested() ? 1 : 0;
}

void DecodeRaw(const uint8_t *aData, size_t aSize, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap)
{
  auto raw = OpenRaw(aData, aSize);
  raw->set_progress_handler(RawProgress, nullptr);
  auto &sizes = raw->imgdata.sizes;
  CheckBitmapSize(sizes.width, sizes.height);
  raw->imgdata.params.output_bps = 8;
  raw->imgdata.params.use_camera_wb = 1;
  // Half size is taken only when it still covers the least size asked for: 6000 x 4000 for a
  // minimum of 1920 x 1080 gives 3000 x 2000. A minimum of zero on either side means full size.
  if (aMinWidth > 0 && aMinHeight > 0 && sizes.width / 2 >= aMinWidth && sizes.height / 2 >= aMinHeight)
    raw->imgdata.params.half_size = 1;
  int rc = raw->unpack();
  if (rc == LIBRAW_SUCCESS)
    rc = raw->dcraw_process();
  // Looked at before the general failure, so that a stop is not reported as a broken picture.
  if (rc == LIBRAW_CANCELLED_BY_CALLBACK)
    throw EWorkStopped();
  if (rc != LIBRAW_SUCCESS)
    throw EImagingError(std::string("Unable to read the camera raw picture: ") + libraw_strerror(rc));
  libraw_processed_image_t *image = raw->dcraw_make_mem_image(&rc);
  // The block belongs to libraw and must go back through its own function, also when a check or
  // the bitmap below raises.
  std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> guard(
      image, [](libraw_processed_image_t *p) { LibRaw::dcraw_clear_mem(p); });
  if (!image || image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || (image->colors != 3 && image->colors != 1))
    throw EImagingError(std::string("Unable to read the camera raw picture: ") + libraw_strerror(rc));
  TBitmap32 result(image->width, image->height);
  const int colors = image->colors;
  for (int y = 0; y < image->height; ++y) {
    // The rows are packed without padding. The size_t comes first so that the product is not
    // computed in int.
    const uint8_t *src = image->data + size_t(y) * image->width * colors;
    TColor32 *dst = result.ScanLine(y);
    for (int x = 0; x < image->width; ++x, src += colors)
      dst[x] = colors == 3 ? Color32(src[0], src[1], src[2]) : Color32(src[0], src[0], src[0]);
  }
  TBitmapLock lock(aBitmap);
  aBitmap.SwapPixels(result);
}

void DecodeRaster(const uint8_t *aData, size_t aSize, TBitmap32 &aBitmap)
{
  RaiseQtAllocationLimit();
  TMemoryDevice device(aData, aSize);
  QImageReader reader(&device.Buffer);
  reader.setAutoTransform(false);
  // Taken from the header without decoding. Some formats do not tell; then the size check is
  // skipped and the memory figure below is 0.
  QSize size = reader.size();
  if (size.isValid())
    CheckBitmapSize(size.width(), size.height());
  // Qt's readers cannot be stopped partway: a stop is heeded before and after.
  CheckWorkStopped();
  // Four bytes per pixel, multiplied in 64 bits: 4000 x 3000 makes 48,000,000.
  const TDecodeMemory memory(size.isValid() ? uint64_t(size.width()) * uint64_t(size.height()) * 4 : 0);
  QImage image;
  if (!reader.read(&image))
    throw EImagingError("Unable to read the picture: " + reader.errorString());
  CheckWorkStopped();
  ConvertToSRgb(image, image.colorSpace());
  TBitmap32 result;
  result.TakeImage(std::move(image));
  TBitmapLock lock(aBitmap);
  aBitmap.SwapPixels(result);
}

// RGB32 stores 32 bits but one byte is unused, so it counts as 24. Format_Invalid, when the reader
// cannot tell, becomes 0 for unknown.
int BitsOfQtFormat(QImage::Format aFormat)
{
  switch (aFormat) {
  case QImage::Format_Invalid: return 0;
  case QImage::Format_RGB32:
  case QImage::Format_RGB888:
  case QImage::Format_BGR888: return 24;
  default: return QImage::toPixelFormat(aFormat).bitsPerPixel();
  }
}

} // namespace

TPictureKind PictureKindOfName(const QString &aFileName)
{
  if (IsHTMLImageFile(aFileName))
    return pkWebPage;
  if (IsMovieImageFile(aFileName))
    return pkMovie;
  if (IsRawImageFile(aFileName))
    return pkRaw;
  return pkUnknown;
}

bool IsRawFileName(const QString &aFileName)
{
  return PictureKindOfName(aFileName) == pkRaw;
}

TPictureKind PictureKindOfData(const uint8_t *aData, size_t aSize, bool aRaw)
{
  // Tested before the raw flag, so JPEG data under a camera raw name is still decoded as JPEG.
  if (IsJpegData(aData, aSize))
    return pkJpeg;
  if (aRaw)
    return pkRaw;
  TMemoryDevice device(aData, aSize);
  return QImageReader::imageFormat(&device.Buffer).isEmpty() ? pkUnknown : pkRaster;
}

bool DecodePicture(const uint8_t *aData, size_t aSize, bool aRaw, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap)
{
  switch (PictureKindOfData(aData, aSize, aRaw)) {
  case pkJpeg: DecodeJpeg(aData, aSize, aMinWidth, aMinHeight, aBitmap); return true;
  case pkRaw: DecodeRaw(aData, aSize, aMinWidth, aMinHeight, aBitmap); return true;
  case pkRaster: DecodeRaster(aData, aSize, aBitmap); return true;
  default: return false;
  }
}

bool ReadPictureHeader(const uint8_t *aData, size_t aSize, bool aRaw, TPictureHeader &aHeader)
{
  switch (PictureKindOfData(aData, aSize, aRaw)) {
  case pkJpeg: {
    TJpegHeader h = ReadJpegHeader(aData, aSize);
    aHeader = {h.Width, h.Height, 8 * h.Components};
    return true;
  }
  case pkRaw: {
    auto raw = OpenRaw(aData, aSize);
    // The full dimensions, even where DecodeRaw would choose half size; 24 is three channels at
    // the 8 bits DecodeRaw asks for.
    aHeader = {raw->imgdata.sizes.width, raw->imgdata.sizes.height, 24};
    return true;
  }
  case pkRaster: {
    TMemoryDevice device(aData, aSize);
    QImageReader reader(&device.Buffer);
    reader.setAutoTransform(false);
    QSize size = reader.size();
    if (!size.isValid())
      throw EImagingError("Unable to read the picture header: " + reader.errorString());
    aHeader = {size.width(), size.height(), BitsOfQtFormat(reader.imageFormat())};
    return true;
  }
  default: return false;
  }
}
