/*
 * Builds JPEG files in memory with libjpeg and reworks finished ones into long or damaged ones.
 * SkyJpeg and PhotoJpeg hand Encode a function that fills one row at a time, and Recoded carries
 * coefficients from one file into another; both routes set coding and restart intervals through
 * SetCoding. The remaining builders find markers in the finished bytes and cut, repeat or insert
 * data there. Noise comes from a generator with fixed seeds, so the same arguments give the same
 * noise.
 */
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
  // The largest sum is aBase + aRange + 20, at the bottom right: for the blue of SkyJpeg 200 + 35
  // + 20 = 255, the most a byte holds. The max calls keep a picture one pixel high or wide from
  // dividing by zero.
  case skGradient: return uint8_t(aBase + aRange * y / std::max(1, aHeight - 1) + 20 * x / std::max(1, aWidth - 1));
  // The state belongs to the caller and moves on with each noise sample. The top byte is taken
  // because the low bits of such a generator repeat soon.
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
  // libjpeg allocates the buffer with malloc and jpeg_destroy_compress leaves it alone, so it is
  // freed here, after Bytes has copied it.
  ~TMemoryOut() { std::free(Buffer); }
  QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char *>(Buffer), qsizetype(Size)); }
};

// Must follow jpeg_set_defaults or jpeg_copy_critical_parameters, which reset these fields, and
// come before compression starts. Where Rows is above 0, libjpeg works out the interval from it
// and Mcus has no effect.
void SetCoding(jpeg_compress_struct &aOut, const TJpegCoding &aCoding, TRestart aRestart)
{
  aOut.arith_code = aCoding.Arithmetic ? TRUE : FALSE;
  if (aCoding.Progressive)
    jpeg_simple_progression(&aOut);
  aOut.restart_in_rows = aRestart.Rows;
  aOut.restart_interval = unsigned(aRestart.Mcus);
}

// Encodes a picture whose rows aFill gives, a row of aComponents bytes a
// pixel at a time.
template <typename TFill>
QByteArray Encode(int aWidth, int aHeight, int aComponents, int aQuality, const TJpegCoding &aCoding, TRestart aRestart,
                  bool aFullChroma, TFill aFill)
{
  jpeg_compress_struct out;
  jpeg_error_mgr err;
  out.err = jpeg_std_error(&err);
  jpeg_create_compress(&out);
  TMemoryOut memory;
  jpeg_mem_dest(&out, &memory.Buffer, &memory.Size);
  out.image_width = JDIMENSION(aWidth);
  out.image_height = JDIMENSION(aHeight);
  out.input_components = aComponents;
  out.in_color_space = aComponents == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&out);
  jpeg_set_quality(&out, aQuality, TRUE);
  // Colour starts with luma at 2 x 2 against chroma at 1 x 1; luma at 1 x 1 too makes it 4:4:4.
  if (aFullChroma)
    out.comp_info[0].h_samp_factor = out.comp_info[0].v_samp_factor = 1;
  SetCoding(out, aCoding, aRestart);
  jpeg_start_compress(&out, TRUE);
  std::vector<uint8_t> row(size_t(aWidth) * size_t(aComponents));
  for (int y = 0; y < aHeight; ++y) {
    aFill(y, row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&out, &r, 1);
  }
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);
  return memory.Bytes();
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
    // In picture data 0xFF 0x00 stands for a plain 0xFF byte, and a 0xFF before another is fill,
    // so neither ends the scan.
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
  // What follows the last marker is an interval too, so the list is never empty, as the modulo in
  // IntervalsCutShort needs.
  return intervals << aData.mid(start);
}

int CeilDiv(int aValue, int aBy)
{
  return (aValue + aBy - 1) / aBy;
}

} // namespace

QByteArray SkyJpeg(int aWidth, int aHeight, TSky aSky, const TJpegCoding &aCoding, bool aGrey, int aQuality,
                   TRestart aRestart)
{
  uint32_t noise = 12345;
  return Encode(aWidth, aHeight, aGrey ? 1 : 3, aQuality, aCoding, aRestart, false, [&](int y, uint8_t *aRow) {
    for (int x = 0; x < aWidth; ++x) {
      uint8_t *p = aRow + (aGrey ? x : 3 * x);
      p[0] = Channel(aSky, 60, 120, x, y, aWidth, aHeight, noise);
      if (!aGrey) {
        p[1] = Channel(aSky, 110, 100, x, y, aWidth, aHeight, noise);
        p[2] = Channel(aSky, 200, 35, x, y, aWidth, aHeight, noise);
      }
    }
  });
}

QByteArray PhotoJpeg(int aWidth, int aHeight, TSampling aSampling, int aPhotoRows)
{
  const int components = aSampling == smGrey ? 1 : 3;
  uint32_t noise = 4242;
  return Encode(aWidth, aHeight, components, 90, kJpegCodings[0], {}, aSampling == sm444, [&](int y, uint8_t *aRow) {
    // Here x counts bytes, not pixels: with 3 components, x = 7 is channel 1 of pixel 2.
    for (int x = 0; x < aWidth * components; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int c = x % components;
      aRow[x] = aPhotoRows >= 0 && y >= aPhotoRows
                    ? uint8_t(230 + 10 * c)
                    : uint8_t(40 + 50 * c + (x / components + y) / 16 % 150 + int(noise >> 30));
    }
  });
}

QByteArray Recoded(const QByteArray &aJpeg, const TJpegCoding &aCoding, TRestart aRestart)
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
  SetCoding(out, aCoding, aRestart);
  jpeg_write_coefficients(&out, coefficients);
  // Until this returns, out reads coefficient arrays that in owns, so in is finished and destroyed
  // later.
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
  // Scan header and data together, so each copy is a complete scan: aTimes = 3 leaves four of them
  // in the file.
  const QByteArray last = aJpeg.mid(scan, end - scan);
  result.reserve(result.size() + last.size() * aTimes + 2);
  for (int i = 0; i < aTimes; ++i)
    result += last;
  return result + QByteArray("\xFF\xD9", 2);
}

QByteArray IntervalsCutShort(int aWidth, int aClaimedHeight, int aKeep, const TJpegCoding &aCoding, bool aGrey,
                             int aIntervalMcus)
{
  const int kRows = 4; // of MCUs, repeated
  const TRestart restart = aIntervalMcus ? TRestart{0, aIntervalMcus} : TRestart{1};
  const QByteArray source = SkyJpeg(aWidth, kRows * (aGrey ? 8 : 16), skNoise, aCoding, aGrey, 75, restart);
  QByteArray out = source.left(2);
  std::map<uint8_t, std::pair<int, int>> sampling; // of each component, across and down
  int hMax = 1, vMax = 1;
  for (qsizetype i = 2; i + 4 <= source.size() && Byte(source, i + 1) != 0xD9;) {
    const uint8_t marker = Byte(source, i + 1);
    // The length counts its own two bytes but not the two of the marker, hence the 2.
    const qsizetype end = i + 2 + ((Byte(source, i + 2) << 8) | Byte(source, i + 3));
    const QByteArray segment = source.mid(i, end - i);
    out += segment;
    i = end;
    // Frame headers; 0xC4 and 0xCC in the same range define Huffman tables and arithmetic
    // conditioning.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC)
      for (int c = 0; c < Byte(segment, 9); ++c) {
        const int h = Byte(segment, 11 + 3 * c) >> 4, v = Byte(segment, 11 + 3 * c) & 15;
        sampling[Byte(segment, 10 + 3 * c)] = {h, v};
        hMax = std::max(hMax, h);
        vMax = std::max(vMax, v);
      }
    if (marker != 0xDA)
      continue;
    // The MCUs the scan has at the claimed height: of its component alone,
    // or of the whole picture.
    const auto [h, v] = sampling[Byte(segment, 5)];
    const bool single = Byte(segment, 4) == 1;
    // A scan of one component counts blocks of its own samples: at 12000 rows in 4:2:0, luma has
    // 1500 rows and chroma 750, while a scan of all three has 750 rows of MCUs.
    const int rows = single ? CeilDiv(CeilDiv(aClaimedHeight * v, vMax), 8) : CeilDiv(aClaimedHeight, 8 * vMax);
    const int across = single ? CeilDiv(CeilDiv(aWidth * h, hMax), 8) : CeilDiv(aWidth, 8 * hMax);
    // For 8200 x 6200 in 4:2:0, a scan of all components has 388 rows of 513 MCUs: 199044
    // intervals of one MCU, or 99522 of two.
    const qsizetype count = aIntervalMcus ? CeilDiv(rows * across, aIntervalMcus) : rows;
    const qsizetype dataEnd = ScanDataEnd(source, i);
    const QList<QByteArray> intervals = Intervals(source.mid(i, dataEnd - i));
    out.reserve(out.size() + count * (aKeep + 2));
    for (qsizetype r = 0; r < count; ++r) {
      // Intervals dropped the source's own restart markers, as the repeated data needs its own
      // numbering: 0xD0 to 0xD7, then from 0xD0 again.
      if (r > 0)
        out.append(char(0xFF)).append(char(0xD0 + (r - 1) % 8));
      // A cut just after a 0xFF leaves that byte as fill before the next marker.
      out += intervals[r % intervals.size()].left(aKeep);
    }
    i = dataEnd;
  }
  out.append("\xFF\xD9", 2);
  // Until here the frame header still gives the height of the small source picture.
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
  // The last two bytes must be the end-of-image marker, as Encode and Recoded leave them.
  return aJpeg.insert(aJpeg.size() - 2, noise);
}
