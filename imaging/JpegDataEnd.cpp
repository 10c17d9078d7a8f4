#include "imaging/JpegDataEnd.h"

#include "imaging/JpegLimits.h"
#include "imaging/PictureCost.h"

#include <algorithm>

#include <jerror.h>

namespace {

bool IsRestartMarker(int aMarker)
{
  return aMarker >= JPEG_RST0 && aMarker <= JPEG_RST0 + 7;
}

// The rows of the picture from the row of blocks aRow on.
JDIMENSION PictureRowFrom(const jpeg_decompress_struct &aInfo, JDIMENSION aRow)
{
  return JDIMENSION(
      std::min<uint64_t>(uint64_t(aRow) * unsigned(aInfo.max_v_samp_factor) * DCTSIZE, aInfo.image_height));
}

} // namespace

bool JpegWarningLacksData(const jpeg_decompress_struct &aInfo, int aCode)
{
  if (aInfo.arith_code)
    return aCode == JWRN_JPEG_EOF;
  return aCode == JWRN_HIT_MARKER && !IsRestartMarker(aInfo.unread_marker);
}

bool TJpegDataEnd::GoOn(const jpeg_decompress_struct &aInfo, int aLackedScan)
{
  if (fStopped)
    return false;
  const int scan = aInfo.input_scan_number;
  if (aInfo.input_iMCU_row >= aInfo.total_iMCU_rows)
    return true; // between scans, or past the last
  const bool lacked = aLackedScan == scan;
  const int marker = aInfo.unread_marker;
  if (!lacked && !(aInfo.arith_code && marker != 0 && !IsRestartMarker(marker)))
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
