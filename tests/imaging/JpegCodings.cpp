#include "JpegCodings.h"
#include "common/TestJpegs.h"

#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

uint8_t Channel(TSky aSky, int aBase, int aRange, int x, int y, int aWidth, int aHeight, uint32_t &aNoise)
{
  switch (aSky) {
  case skGradient: return uint8_t(aBase + aRange * y / std::max(1, aHeight - 1) + 20 * x / std::max(1, aWidth - 1));
  case skNoise: aNoise = aNoise * 1664525u + 1013904223u; return uint8_t(aNoise >> 24);
  case skNoiseBesideFlat:
    return Channel(x < aWidth / 10 ? skNoise : skFlat, aBase, aRange, x, y, aWidth, aHeight, aNoise);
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

void SetCoding(jpeg_compress_struct &aOut, const TJpegCoding &aCoding, int aRestartRows)
{
  aOut.arith_code = aCoding.Arithmetic ? TRUE : FALSE;
  if (aCoding.Progressive)
    jpeg_simple_progression(&aOut);
  aOut.restart_in_rows = aRestartRows;
}

uint8_t Byte(const QByteArray &aData, qsizetype aAt)
{
  return uint8_t(aData[aAt]);
}

// Where the picture data that starts at aFrom ends: at the first marker
// other than a restart marker.
qsizetype ScanDataEnd(const QByteArray &aJpeg, qsizetype aFrom)
{
  for (qsizetype i = aJpeg.indexOf(char(0xFF), aFrom); i >= 0; i = aJpeg.indexOf(char(0xFF), i + 1)) {
    const uint8_t code = Byte(aJpeg, i + 1);
    if (code != 0 && code != 0xFF && (code < 0xD0 || code > 0xD7))
      return i;
  }
  return aJpeg.size();
}

// The restart intervals of a scan's picture data.
QList<QByteArray> Intervals(const QByteArray &aData)
{
  QList<QByteArray> intervals;
  qsizetype start = 0;
  for (qsizetype i = aData.indexOf(char(0xFF)); i >= 0; i = aData.indexOf(char(0xFF), i + 1))
    if (Byte(aData, i + 1) >= 0xD0 && Byte(aData, i + 1) <= 0xD7) {
      intervals << aData.mid(start, i - start);
      start = i + 2;
    }
  return intervals << aData.mid(start);
}

int CeilDiv(int aValue, int aBy)
{
  return (aValue + aBy - 1) / aBy;
}

} // namespace

QByteArray SkyJpeg(int aWidth, int aHeight, TSky aSky, const TJpegCoding &aCoding, bool aGrey, int aQuality,
                   int aRestartRows)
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
  SetCoding(out, aCoding, aRestartRows);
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

QByteArray Recoded(const QByteArray &aJpeg, const TJpegCoding &aCoding, int aRestartRows)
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
  SetCoding(out, aCoding, aRestartRows);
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

QByteArray IntervalsCutShort(int aWidth, int aClaimedHeight, int aKeep, const TJpegCoding &aCoding, bool aGrey)
{
  const int kRows = 4; // of MCUs, repeated
  const QByteArray source = SkyJpeg(aWidth, kRows * (aGrey ? 8 : 16), skNoise, aCoding, aGrey, 75, 1);
  QByteArray out = source.left(2);
  std::map<uint8_t, int> vertical; // sampling of each component
  int vMax = 1;
  for (qsizetype i = 2; i + 4 <= source.size() && Byte(source, i + 1) != 0xD9;) {
    const uint8_t marker = Byte(source, i + 1);
    const qsizetype end = i + 2 + ((Byte(source, i + 2) << 8) | Byte(source, i + 3));
    const QByteArray segment = source.mid(i, end - i);
    out += segment;
    i = end;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC)
      for (int c = 0; c < Byte(segment, 9); ++c) {
        vertical[Byte(segment, 10 + 3 * c)] = Byte(segment, 11 + 3 * c) & 15;
        vMax = std::max(vMax, Byte(segment, 11 + 3 * c) & 15);
      }
    if (marker != 0xDA)
      continue;
    // The rows of MCUs the scan has at the claimed height: of its component
    // alone, or of the whole picture.
    const int rows = Byte(segment, 4) == 1 ? CeilDiv(CeilDiv(aClaimedHeight * vertical[Byte(segment, 5)], vMax), 8)
                                           : CeilDiv(aClaimedHeight, 8 * vMax);
    const qsizetype dataEnd = ScanDataEnd(source, i);
    const QList<QByteArray> intervals = Intervals(source.mid(i, dataEnd - i));
    for (int r = 0; r < rows; ++r) {
      if (r > 0)
        out.append(char(0xFF)).append(char(0xD0 + (r - 1) % 8));
      out += intervals[r % intervals.size()].left(aKeep);
    }
    i = dataEnd;
  }
  out.append("\xFF\xD9", 2);
  return WithClaimedJpegSize(out, aWidth, aClaimedHeight);
}

QByteArray WithNoiseAfterItsData(QByteArray aJpeg, qsizetype aBytes)
{
  QByteArray noise;
  noise.reserve(aBytes + aBytes / 128);
  uint32_t state = 777;
  for (qsizetype i = 0; i < aBytes; ++i) {
    state = state * 1664525u + 1013904223u;
    noise.append(char(state >> 24));
    if (uint8_t(state >> 24) == 0xFF)
      noise.append(char(0));
  }
  return aJpeg.insert(aJpeg.size() - 2, noise);
}
