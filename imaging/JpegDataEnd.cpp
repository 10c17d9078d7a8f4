#include "imaging/JpegDataEnd.h"

#include "imaging/JpegLimits.h"
#include "imaging/PictureCost.h"

#include <algorithm>

#include <jerror.h>

namespace {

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

// The picture a restart interval of the current scan covers, at most.
uint64_t IntervalPixels(const jpeg_decompress_struct &aInfo)
{
  const uint64_t mcus = uint64_t(aInfo.MCUs_per_row) * aInfo.MCU_rows_in_scan;
  const uint64_t pixels = uint64_t(aInfo.image_width) * aInfo.image_height;
  return mcus == 0 ? pixels : aInfo.restart_interval * ((pixels + mcus - 1) / mcus);
}

} // namespace

// An arithmetic decoder has read past its data when it comes to the end of
// the file; its encoder leaves out the zeros that end a restart interval, so
// a restart marker met early is no sign. A Huffman decoder has when it needs
// bits beyond a marker (it reads ahead, so a marker reached is no sign by
// itself). Where that marker starts the next restart interval, only the
// interval lacks its data.
void TJpegLackedData::Note(const jpeg_decompress_struct &aInfo, int aCode)
{
  bool lacked = false;
  if (aInfo.arith_code)
    lacked = aCode == JWRN_JPEG_EOF;
  else if (aCode != JWRN_HIT_MARKER)
    return;
  else if (EndsScanData(aInfo, aInfo.unread_marker))
    lacked = true;
  else if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&aInfo))) { // it only reads
    // Files of several scans are taken in whole before any row is made,
    // which costs what their data holds; in a single scan each empty
    // interval costs its rows.
    fEmptyIntervalPixels += IntervalPixels(aInfo);
    lacked = fEmptyIntervalPixels > uint64_t(kOrdinaryPixels);
  }
  if (lacked)
    fScan = aInfo.input_scan_number;
}

bool TJpegDataEnd::GoOn(const jpeg_decompress_struct &aInfo, int aLackedScan)
{
  if (fStopped)
    return false;
  const int scan = aInfo.input_scan_number;
  if (aInfo.input_iMCU_row >= aInfo.total_iMCU_rows)
    return true; // between scans, or past the last
  const bool lacked = aLackedScan == scan;
  if (!lacked && !(aInfo.arith_code && EndsScanData(aInfo, aInfo.unread_marker)))
    return true;
  if (fScan != scan) {
    fScan = scan;
    fRow = aInfo.input_iMCU_row;
  }
  fPictureRow = PictureRowFrom(aInfo, fRow);
  fPictureRows = aInfo.image_height;
  fSeveralScans = jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&aInfo)); // it only reads
  const bool large = uint64_t(fPictureRows - fPictureRow) * aInfo.image_width > uint64_t(kOrdinaryPixels);
  const bool refused = large && scan == 1;
  // An arithmetic coder's zeros, as its encoder may have meant them; the
  // blocks a Huffman decoder lacks in a file of several scans, which it
  // skips for nothing and whose later scans may hold data.
  const bool goOn = aInfo.arith_code ? !lacked && !large : fSeveralScans;
  if (goOn && !refused)
    return true;
  fStopped = true;
  fRefused = refused;
  return false;
}

std::string TJpegDataEnd::Warning() const
{
  std::string text =
      "its picture data ends at row " + std::to_string(fPictureRow) + " of " + std::to_string(fPictureRows);
  if (fSeveralScans)
    text += " in scan " + std::to_string(fScan);
  return text;
}
