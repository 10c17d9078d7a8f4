#include "imaging/JpegLimits.h"

#include "imaging/DecodeMemory.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureCost.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Pictures of ordinary size (imaging/PictureCost.h) decode whatever their
// bytes: a flat sky of 24 megapixels takes some 200 bytes in arithmetic
// coding, so bytes cannot tell a bomb from a sky, and the cost of a picture
// this size is bounded. Above it, the pixels one byte of picture data may pay
// for, in either coding. Huffman coding spends at least a bit on each 8x8
// block of the first scan, which no complete picture goes below; flat skies
// take 85 to 250. An arithmetic coder spends far less on what it predicts,
// and decoding what it makes of garbage costs a full block each: flat colour
// skies take 170 to 340 pixels a byte in progressive coding and pass, while a
// larger picture of nearly nothing in sequential coding (a flat or graded
// sky) is refused.
constexpr uint64_t kPixelsPerByte = 8 * 64;
// A progressive encoder's usual scans; the bound above holds up to these.
constexpr int kUsualScans = 10;

constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kRestart0 = 0xD0;

// Where the marker that ends entropy-coded data starts, from aFrom on; aSize
// when there is none. Stuffed zeros and restart markers belong to the data.
size_t NextMarker(const uint8_t *aData, size_t aSize, size_t aFrom)
{
  for (size_t i = aFrom; i + 1 < aSize; ++i) {
    const auto *fill = static_cast<const uint8_t *>(std::memchr(aData + i, 0xFF, aSize - 1 - i));
    if (!fill)
      break;
    i = size_t(fill - aData);
    const uint8_t code = aData[i + 1];
    if (code != 0 && code != 0xFF && (code < kRestart0 || code > kRestart0 + 7))
      return i;
  }
  return aSize;
}

struct TScans {
  uint64_t Bytes = 0; // of entropy-coded data
  int Count = 1;      // the first, whose header the decoder has read
};

// The scans in aData, which starts with the first scan's data: their number,
// and the bytes of their data up to the end-of-image marker, without the
// segments between the scans of a progressive file (tables, comments) and
// without what follows the end of the image.
TScans CountScans(const uint8_t *aData, size_t aSize)
{
  TScans scans;
  size_t scan = 0;
  for (;;) {
    size_t marker = NextMarker(aData, aSize, scan);
    scans.Bytes += marker - scan;
    for (;;) {
      if (marker + 4 > aSize || aData[marker + 1] == kEndOfImage)
        return scans;
      const size_t next = marker + 2 + ((size_t(aData[marker + 2]) << 8) | aData[marker + 3]);
      if (aData[marker + 1] == kStartOfScan) {
        ++scans.Count;
        scan = std::min(next, aSize);
        break;
      }
      marker = NextMarker(aData, aSize, std::min(next, aSize));
    }
  }
}

uint64_t RoundUp(uint64_t aValue, uint64_t aStep)
{
  return (aValue + aStep - 1) / aStep * aStep;
}

// Above the ordinary size the file's picture data must pay for the pixels:
// aPixelsPerByte of them a byte at most.
void CheckPaidFor(const jpeg_decompress_struct &aInfo, const TScans &aScans, uint64_t aPixelsPerByte)
{
  const uint64_t pixels = uint64_t(aInfo.image_width) * aInfo.image_height;
  if (pixels <= uint64_t(kOrdinaryPixels))
    return;
  // Each scan passes over the whole picture again: scans beyond those of a
  // usual progressive file must be paid for as well.
  const uint64_t passes = std::max(aScans.Count, kUsualScans);
  if (pixels * passes > aScans.Bytes * aPixelsPerByte * kUsualScans)
    throw EImagingError("Unable to read the JPEG picture: its declared size of " + std::to_string(aInfo.image_width)
                        + " x " + std::to_string(aInfo.image_height)
                        + (aScans.Count > 1 ? " in " + std::to_string(aScans.Count) + " scans" : std::string())
                        + " does not fit its " + std::to_string(aScans.Bytes) + " bytes of picture data");
}

// The pixels a byte may pay for in a file of several scans whose
// coefficients, held whole while decoding, take more than large decodes may
// hold: such a decode holds every other large one back. Photographs of that
// size (100 megapixels and more) spend well under 20 pixels a byte, so they
// still load; files of noise declaring four hundred megapixels in 800 KB do not.
constexpr uint64_t kLargeHoldPixelsPerByte = 64;

} // namespace

void CheckJpegDeclaredSize(const jpeg_decompress_struct &aInfo, const uint8_t *aData, size_t aSize)
{
  const size_t scanStart = aSize - aInfo.src->bytes_in_buffer; // jpeg_read_header stops there
  const TScans scans = CountScans(aData + scanStart, aSize - scanStart);
  if (scans.Count > kMaxJpegScans)
    throw EImagingError("Unable to read the JPEG picture: it holds more than " + std::to_string(kMaxJpegScans)
                        + " scans");
  const uint64_t lHeld = JpegCoefficientBytes(aInfo);
  // A sound picture over the limit is told so, not taken for a broken one.
  if (lHeld > uint64_t(kMaxJpegDecoderMemory))
    throw EImagingError(JpegTooLargeToHold(aInfo));
  const bool lHoldsMuch = lHeld > TDecodeMemory::LargeShare();
  CheckPaidFor(aInfo, scans, lHoldsMuch ? kLargeHoldPixelsPerByte : kPixelsPerByte);
}

uint64_t JpegCoefficientBytes(const jpeg_decompress_struct &aInfo)
{
  // As the decoder asks for its whole-picture buffer: a file whose first
  // scan leaves out components or coefficients has more scans to come.
  if (!aInfo.progressive_mode && aInfo.comps_in_scan >= aInfo.num_components)
    return 0;
  uint64_t bytes = 0;
  for (int c = 0; c < aInfo.num_components; ++c) {
    const jpeg_component_info &comp = aInfo.comp_info[c];
    bytes += RoundUp(comp.width_in_blocks, uint64_t(comp.h_samp_factor))
             * RoundUp(comp.height_in_blocks, uint64_t(comp.v_samp_factor)) * sizeof(JBLOCK);
  }
  return bytes;
}

uint64_t JpegDecodeBytes(const jpeg_decompress_struct &aInfo)
{
  return uint64_t(aInfo.output_width) * aInfo.output_height * 4 + JpegCoefficientBytes(aInfo);
}

std::string JpegTooLargeToHold(const jpeg_decompress_struct &aInfo)
{
  constexpr uint64_t kMB = 1 << 20;
  // Where the decoder's own buffers tipped it over, the coefficients alone
  // may be just within the limit; the need is above it all the same.
  const uint64_t lNeed = std::max(JpegCoefficientBytes(aInfo), uint64_t(kMaxJpegDecoderMemory) + 1);
  return "Unable to read the JPEG picture: at " + std::to_string(aInfo.image_width) + " x "
         + std::to_string(aInfo.image_height) + " pixels in "
         + (aInfo.progressive_mode ? "progressive coding" : "a coding of several scans")
         + " it must be held whole while it is read, which would take " + std::to_string((lNeed + kMB - 1) / kMB)
         + " MB of memory; at most " + std::to_string(kMaxJpegDecoderMemory / kMB) + " MB is allowed";
}
