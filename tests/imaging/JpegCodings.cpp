#include "JpegCodings.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

uint8_t Channel(TSky aSky, int aBase, int aRange, int x, int y, int aWidth, int aHeight, uint32_t &aNoise)
{
  switch (aSky) {
  case skGradient: return uint8_t(aBase + aRange * y / std::max(1, aHeight - 1) + 20 * x / std::max(1, aWidth - 1));
  case skNoise: aNoise = aNoise * 1664525u + 1013904223u; return uint8_t(aNoise >> 24);
  default: return uint8_t(aBase);
  }
}

// Owns what libjpeg's memory destination gives back.
struct TMemoryOut {
  unsigned char *Buffer = nullptr;
  unsigned long Size = 0;
  ~TMemoryOut() { std::free(Buffer); }
  QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char *>(Buffer), qsizetype(Size)); }
};

void SetCoding(jpeg_compress_struct &aOut, const TJpegCoding &aCoding)
{
  aOut.arith_code = aCoding.Arithmetic ? TRUE : FALSE;
  if (aCoding.Progressive)
    jpeg_simple_progression(&aOut);
}

} // namespace

QByteArray SkyJpeg(int aWidth, int aHeight, TSky aSky, const TJpegCoding &aCoding, bool aGrey, int aQuality)
{
  jpeg_compress_struct out;
  jpeg_error_mgr err;
  out.err = jpeg_std_error(&err);
  jpeg_create_compress(&out);
  TMemoryOut memory;
  jpeg_mem_dest(&out, &memory.Buffer, &memory.Size);
  out.image_width = JDIMENSION(aWidth);
  out.image_height = JDIMENSION(aHeight);
  out.input_components = aGrey ? 1 : 3;
  out.in_color_space = aGrey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&out);
  jpeg_set_quality(&out, aQuality, TRUE);
  SetCoding(out, aCoding);
  jpeg_start_compress(&out, TRUE);
  std::vector<uint8_t> row(size_t(aWidth) * size_t(out.input_components));
  uint32_t noise = 12345;
  for (int y = 0; y < aHeight; ++y) {
    for (int x = 0; x < aWidth; ++x) {
      uint8_t *p = row.data() + size_t(x) * size_t(out.input_components);
      p[0] = Channel(aSky, 60, 120, x, y, aWidth, aHeight, noise);
      if (!aGrey) {
        p[1] = Channel(aSky, 110, 100, x, y, aWidth, aHeight, noise);
        p[2] = Channel(aSky, 200, 35, x, y, aWidth, aHeight, noise);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&out, &r, 1);
  }
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);
  return memory.Bytes();
}

QByteArray Recoded(const QByteArray &aJpeg, const TJpegCoding &aCoding)
{
  jpeg_decompress_struct in;
  jpeg_compress_struct out;
  jpeg_error_mgr inErr, outErr;
  in.err = jpeg_std_error(&inErr);
  out.err = jpeg_std_error(&outErr);
  jpeg_create_decompress(&in);
  jpeg_create_compress(&out);
  jpeg_mem_src(&in, reinterpret_cast<const unsigned char *>(aJpeg.constData()), (unsigned long)aJpeg.size());
  jpeg_read_header(&in, TRUE);
  jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&in);
  TMemoryOut memory;
  jpeg_mem_dest(&out, &memory.Buffer, &memory.Size);
  jpeg_copy_critical_parameters(&in, &out);
  SetCoding(out, aCoding);
  jpeg_write_coefficients(&out, coefficients);
  jpeg_finish_compress(&out);
  jpeg_finish_decompress(&in);
  jpeg_destroy_compress(&out);
  jpeg_destroy_decompress(&in);
  return memory.Bytes();
}

QByteArray WithLastScanRepeated(const QByteArray &aJpeg, int aTimes)
{
  const qsizetype scan = aJpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
  const qsizetype end = aJpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
  if (scan < 0 || end < scan)
    throw std::runtime_error("no scan to repeat");
  QByteArray result = aJpeg.left(end);
  const QByteArray last = aJpeg.mid(scan, end - scan);
  result.reserve(result.size() + last.size() * aTimes + 2);
  for (int i = 0; i < aTimes; ++i)
    result += last;
  return result + QByteArray("\xFF\xD9", 2);
}
