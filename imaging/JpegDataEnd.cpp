#include "imaging/JpegDataEnd.h"

#include "imaging/JpegLimits.h"
#include "imaging/PictureCost.h"

#include <algorithm>
#include <iterator>

#include <jerror.h>
#include <jpegint.h>

namespace {

// When an arithmetic decoder meets the marker after its data, its code
// register still holds the last two bytes or so of that data, which give
// the MCUs its encoder wrote last: one or two of a photograph, a few more of
// a sky, up to seven in the cheap first scan of a progressive file. An MCU
// that changes what the one before it showed hardly takes less than a bit
// of them, so so many past the marker are taken for the data's.
constexpr int kLookAheadMcus = 24;

// Whether the marker aMarker, met in a scan's data, ends that data: any but
// the restart marker of a scan in restart intervals, which the decoder
// passes to go on with the next interval.
bool EndsScanData(const jpeg_decompress_struct &aInfo, int aMarker)
{
  const bool restart = aMarker >= JPEG_RST0 && aMarker <= JPEG_RST0 + 7;
  return aMarker != 0 && (!restart || aInfo.restart_interval == 0);
}

// The rows of the picture from the row of blocks aRow on.
JDIMENSION PictureRowFrom(const jpeg_decompress_struct &aInfo, JDIMENSION aRow)
{
  return JDIMENSION(
      std::min<uint64_t>(uint64_t(aRow) * unsigned(aInfo.max_v_samp_factor) * DCTSIZE, aInfo.image_height));
}

// The picture an MCU of the current scan covers, at most.
uint64_t McuPixels(const jpeg_decompress_struct &aInfo)
{
  const uint64_t mcus = uint64_t(aInfo.MCUs_per_row) * aInfo.MCU_rows_in_scan;
  const uint64_t pixels = uint64_t(aInfo.image_width) * aInfo.image_height;
  return mcus == 0 ? pixels : (pixels + mcus - 1) / mcus;
}

bool SeveralScans(const jpeg_decompress_struct &aInfo)
{
  return jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&aInfo)); // it only reads
}

} // namespace

bool TJpegLackedData::FromNothing(uint64_t aPixels)
{
  fFromNothingPixels += aPixels;
  return fFromNothingPixels > uint64_t(kOrdinaryPixels);
}

// An arithmetic decoder has read past its data when it comes to the end of
// the file. A bad code stops its reading for the rest of the restart
// interval, or of the scan where there are none; the blocks decoded in the
// meantime are followed from here (Decoded). A Huffman decoder has read past
// its data when it needs bits beyond a marker (it reads ahead, so a marker
// reached is no sign by itself). Where that marker starts the next restart
// interval, only the interval lacks its data.
void TJpegLackedData::Note(const jpeg_decompress_struct &aInfo, int aCode)
{
  if (aInfo.arith_code && aCode == JWRN_JPEG_EOF) {
    fAtFileEnd = true;
    Lacked(aInfo);
  } else if (aInfo.arith_code && aCode == JWRN_ARITH_BAD_CODE) {
    if (aInfo.restart_interval == 0)
      Lacked(aInfo);
    fBadCode = true;
  } else if (aInfo.arith_code && aCode == JWRN_MUST_RESYNC) {
    // A marker other than the next interval's: the scan's data has ended,
    // and what is left of it would be decoded from nothing.
    if (EndsScanData(aInfo, aInfo.unread_marker))
      Lacked(aInfo);
  } else if (aInfo.arith_code || aCode != JWRN_HIT_MARKER)
    return;
  else if (EndsScanData(aInfo, aInfo.unread_marker))
    Lacked(aInfo);
  // Files of several scans are taken in whole before any row is made,
  // which costs what their data holds; in a single scan each empty
  // interval costs its rows.
  else if (!SeveralScans(aInfo) && FromNothing(aInfo.restart_interval * McuPixels(aInfo)))
    Lacked(aInfo);
}

void TJpegLackedData::Watch(jpeg_decompress_struct &aInfo)
{
  aInfo.client_data = this;
  fStartPass = aInfo.entropy->start_pass;
  aInfo.entropy->start_pass = StartPass;
  fDecodeMcu = aInfo.entropy->decode_mcu;
  aInfo.entropy->decode_mcu = DecodeMcu;
  StartScan(aInfo);
}

// Each scan of a progressive file has a decoding step of its own.
void TJpegLackedData::StartPass(j_decompress_ptr aInfo)
{
  auto &self = *static_cast<TJpegLackedData *>(aInfo->client_data);
  self.fStartPass(aInfo);
  self.fDecodeMcu = aInfo->entropy->decode_mcu;
  aInfo->entropy->decode_mcu = DecodeMcu;
  self.StartScan(*aInfo);
}

void TJpegLackedData::StartScan(const jpeg_decompress_struct &aInfo)
{
  // A flat area of a later scan would count once a scan; what a file of
  // several scans costs beyond its first is bounded from its header.
  fCounting = !SeveralScans(aInfo) || aInfo.input_scan_number == 1;
  fMcus = 0;
  fMcuPixels = McuPixels(aInfo);
  fBadCode = false;
  fBeyondMarker = 0;
  std::fill(std::begin(fLastDc), std::end(fLastDc), JCOEF(0));
}

boolean TJpegLackedData::DecodeMcu(j_decompress_ptr aInfo, JBLOCKROW *aBlocks)
{
  auto &self = *static_cast<TJpegLackedData *>(aInfo->client_data);
  if (aInfo->restart_interval && self.fMcus > 0 && self.fMcus % aInfo->restart_interval == 0) {
    // The decoder takes up the next interval afresh.
    self.fBadCode = false;
    self.fBeyondMarker = 0;
    std::fill(std::begin(self.fLastDc), std::end(self.fLastDc), JCOEF(0));
  }
  const boolean decoded = self.fDecodeMcu(aInfo, aBlocks);
  if (aInfo->unread_marker && self.fEndScan != aInfo->input_scan_number && EndsScanData(*aInfo, aInfo->unread_marker)) {
    self.fEndScan = aInfo->input_scan_number;
    self.fEndRow = aInfo->input_iMCU_row;
  }
  ++self.fMcus;
  self.Decoded(*aInfo, aBlocks);
  return decoded;
}

void TJpegLackedData::Decoded(const jpeg_decompress_struct &aInfo, JBLOCKROW *aBlocks)
{
  if (!fCounting)
    return;
  const bool flat = Flat(aInfo, aBlocks);
  // Past a bad code the decoder decodes nothing.
  if (fBadCode) {
    if (FromNothing(fMcuPixels))
      Lacked(aInfo);
    return;
  }
  // Past a marker the decoder reads zeros, which a flat area at the end of
  // an interval is made of; and its code register still holds the last
  // bits of the data, which give the blocks before that area.
  if (!aInfo.unread_marker || flat)
    return;
  ++fBeyondMarker;
  if (fBeyondMarker <= kLookAheadMcus)
    return;
  // Where no interval follows, the data is gone for good.
  if (EndsScanData(aInfo, aInfo.unread_marker) || FromNothing(fMcuPixels))
    Lacked(aInfo);
}

bool TJpegLackedData::Flat(const jpeg_decompress_struct &aInfo, JBLOCKROW *aBlocks)
{
  bool flat = true;
  for (int b = 0; b < aInfo.blocks_in_MCU; ++b) {
    JCOEF &last = fLastDc[std::clamp(aInfo.MCU_membership[b], 0, MAX_COMPS_IN_SCAN - 1)];
    const JCOEF *block = aBlocks[b][0];
    flat = flat && block[0] == last;
    last = block[0];
  }
  if (!flat || !aInfo.unread_marker)
    return flat; // the coefficients matter only past a marker
  for (int b = 0; b < aInfo.blocks_in_MCU; ++b)
    if (std::any_of(aBlocks[b][0] + 1, aBlocks[b][0] + DCTSIZE2, [](JCOEF c) { return c != 0; }))
      return false;
  return true;
}

bool TJpegDataEnd::GoOn(const jpeg_decompress_struct &aInfo, const TJpegLackedData &aLacked)
{
  if (fStopped)
    return false;
  const int scan = aInfo.input_scan_number;
  if (aInfo.input_iMCU_row >= aInfo.total_iMCU_rows)
    return true; // between scans, or past the last
  if (aLacked.Scan() != scan)
    return true;
  if (fScan != scan) {
    fScan = scan;
    fRow = aInfo.input_iMCU_row;
  }
  fPictureRow = PictureRowFrom(aInfo, fRow);
  fPictureRows = aInfo.image_height;
  fSeveralScans = SeveralScans(aInfo);
  const bool large = uint64_t(fPictureRows - fPictureRow) * aInfo.image_width > uint64_t(kOrdinaryPixels);
  const bool refused = large && scan == 1;
  // The blocks a decoder lacks in a file of several scans, which it skips
  // for nothing and whose later scans may hold data, unless the file has
  // ended.
  const bool goOn = fSeveralScans && !aLacked.AtFileEnd();
  if (goOn && !refused)
    return true;
  fStopped = true;
  fStopRow = aInfo.input_iMCU_row;
  fRefused = refused;
  return false;
}

bool TJpegDataEnd::Unfinished(const jpeg_decompress_struct &aInfo, const TJpegLackedData &aLacked)
{
  if (!aInfo.progressive_mode || !aInfo.coef_bits || fStopped)
    return false;
  bool refined = true;
  for (int c = 0; c < aInfo.num_components; ++c)
    refined = refined && std::all_of(aInfo.coef_bits[c], aInfo.coef_bits[c] + DCTSIZE2, [](int b) { return b == 0; });
  if (refined)
    return false;
  fScan = aLacked.EndScan() ? aLacked.EndScan() : aInfo.input_scan_number;
  fPictureRow = PictureRowFrom(aInfo, aLacked.EndScan() ? aLacked.EndRow() : aInfo.total_iMCU_rows);
  fPictureRows = aInfo.image_height;
  fSeveralScans = true;
  return true;
}

JDIMENSION TJpegDataEnd::OutputRowsWithData(const jpeg_decompress_struct &aInfo) const
{
  const uint64_t rows =
      aInfo.image_height ? uint64_t(PictureRowFrom(aInfo, fStopRow + 1)) * aInfo.output_height / aInfo.image_height : 0;
  return JDIMENSION(std::min<uint64_t>(rows, aInfo.output_height));
}

std::string TJpegDataEnd::Warning() const
{
  std::string text =
      "its picture data ends at row " + std::to_string(fPictureRow) + " of " + std::to_string(fPictureRows);
  if (fSeveralScans)
    text += " in scan " + std::to_string(fScan);
  return text;
}
