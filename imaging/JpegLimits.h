#pragma once
// What decoding a JPEG may cost, judged from its headers before a pixel is
// decoded. A picture of ordinary size decodes whatever its bytes; above that
// the file's picture data must pay for the pixels its header declares, as
// any sound file does, and for every pass over them beyond a usual
// progressive file's. The number of scans is capped, so that a small file
// cannot make the decoder pass over the same picture again and again; a file
// of several scans whose coefficients take more than large decodes may hold
// (imaging/DecodeMemory.h) must pay for its pixels at a photograph's rate.

#include "imaging/PictureCost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <jpeglib.h>

// Progressive encoders write about ten scans; fifty would be a rare file.
constexpr int kMaxJpegScans = 100;
// What the coefficients of a whole picture, which a file of several scans
// holds while it is read, may take. A file that needs more is refused from
// its header rather than written out to disk.
constexpr long kMaxJpegDecoderMemory = 1L << 30;
// What the decoder allocates besides: row buffers and tables, a few
// megabytes even for the widest picture. The decoder is held to both
// together, so that the refusal above is the one met.
constexpr long kJpegDecoderWorkMemory = 64L << 20;

// Raises EImagingError when the file holds too many scans, when its whole
// picture would take more than kMaxJpegDecoderMemory to hold, or when the
// declared size is more than the picture data in aData (the whole file) can
// hold. After jpeg_read_header.
void CheckJpegDeclaredSize(const jpeg_decompress_struct &aInfo, const uint8_t *aData, size_t aSize);
// The bytes a decode at the output size chosen (jpeg_calc_output_dimensions)
// holds: the picture, and for a file of several scans the coefficients of
// the whole picture, which the decoder keeps until the last scan.
uint64_t JpegDecodeBytes(const jpeg_decompress_struct &aInfo);
// The coefficients of the whole picture, which the decoder keeps for a file
// of several scans; 0 for a file of one. After jpeg_read_header.
uint64_t JpegCoefficientBytes(const jpeg_decompress_struct &aInfo);
// The refusal of a file of several scans whose whole picture would take
// more than kMaxJpegDecoderMemory to hold: its size, that memory and the
// limit, in megabytes rounded up so that the one is seen above the other.
std::string JpegTooLargeToHold(const jpeg_decompress_struct &aInfo);
