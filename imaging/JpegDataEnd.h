#pragma once
// Where a JPEG decode has used up the picture data of a scan. From there on
// a decoder reads nothing: a Huffman decoder skips the blocks, and an
// arithmetic one decodes zeros, which its encoder is free to leave out at
// the end of a scan or of a restart interval (a flat area there costs no
// data at all). An arithmetic decoder meets the marker after its data while
// its code register still holds the last bits of that data, which give the
// last blocks before such a flat area: an MCU or two of a photograph, a few
// more of a sky. So past the marker the blocks of a single scan, or of the
// first of several, are watched one by one: flat ones are what the encoder
// left out and go on for nothing, and beyond what the register can hold,
// blocks that change are decoded from nothing. Where no restart interval
// follows, the first of them ends the data. The later scans of a file of
// several scans, whose cost is bounded from its header, take their zeros as
// their encoder meant them; but a file that ends before its scans have
// refined every coefficient was cut short, and is warned of.
// Once the data has ended, a decoder that skips the blocks goes on to the
// later scans of a file of several scans. Otherwise, and once an arithmetic
// decoder has come to the end of the file, the decode stops there: what the
// data gave is kept and the rest is grey, as in a damaged picture. Where
// the first scan's data ends with more than an ordinary picture left
// (imaging/JpegLimits.h), nothing holds that part: the file is refused, as
// one made to cost far more than its data.
// A decoder whose restart interval lacks data takes it up again at the next
// restart marker, as a damaged photo wants: a Huffman decoder that meets the
// marker early, an arithmetic one that met a code no encoder writes (from
// there it reads nothing until the next interval) or that decodes blocks
// that change from nothing. But a file made of such intervals would be
// decoded from nothing throughout. So the blocks decoded from nothing count
// as the data's end once they come to more than an ordinary picture.

#include <cstdint>
#include <cstdio>
#include <string>

#include <jpeglib.h>

// Takes a decoder's warnings in, and follows an arithmetic decoder's blocks:
// the scan in which it last read past its data, 0 while none has.
class TJpegLackedData {
public:
  // Follows the arithmetic decoder of aInfo block by block from its current
  // scan on, through the decoder's own entry points; aInfo's client_data is
  // this. After jpeg_start_decompress, before any block is decoded.
  void Watch(jpeg_decompress_struct &aInfo);
  void Note(const jpeg_decompress_struct &aInfo, int aCode);
  int Scan() const { return fScan; }
  // An arithmetic decoder came to the end of the file: no later scan holds
  // anything.
  bool AtFileEnd() const { return fAtFileEnd; }
  // The scan, and the row of blocks in it, where the decoder last met a
  // marker ending a scan's data; 0 while it has met none.
  int EndScan() const { return fEndScan; }
  JDIMENSION EndRow() const { return fEndRow; }

private:
  static void StartPass(j_decompress_ptr aInfo);
  static boolean DecodeMcu(j_decompress_ptr aInfo, JBLOCKROW *aBlocks);
  void StartScan(const jpeg_decompress_struct &aInfo);
  // After an MCU was decoded into aBlocks.
  void Decoded(const jpeg_decompress_struct &aInfo, JBLOCKROW *aBlocks);
  // Whether the MCU just decoded shows what the blocks before it did.
  bool Flat(const jpeg_decompress_struct &aInfo, JBLOCKROW *aBlocks);
  // Adds aPixels decoded from nothing; whether those added up are more than
  // an ordinary picture.
  bool FromNothing(uint64_t aPixels);
  void Lacked(const jpeg_decompress_struct &aInfo) { fScan = aInfo.input_scan_number; }

  int fScan = 0;
  bool fAtFileEnd = false;
  int fEndScan = 0;
  JDIMENSION fEndRow = 0;
  uint64_t fFromNothingPixels = 0;
  // The watched decoder's entry points, and where it is in its scan.
  void (*fStartPass)(j_decompress_ptr) = nullptr;
  boolean (*fDecodeMcu)(j_decompress_ptr, JBLOCKROW *) = nullptr;
  bool fCounting = false; // in a single scan, or the first of several
  uint64_t fMcus = 0, fMcuPixels = 0;
  bool fBadCode = false; // in the current restart interval
  int fBeyondMarker = 0; // MCUs that changed past the marker, in this interval or scan
  JCOEF fLastDc[MAX_COMPS_IN_SCAN] = {};
};

class TJpegDataEnd {
public:
  // Whether the decode may take the current scan a row further. Once false,
  // it stays false.
  bool GoOn(const jpeg_decompress_struct &aInfo, const TJpegLackedData &aLacked);
  bool Stopped() const { return fStopped; }
  // Of a stopped decode, the output rows that a single scan has decoded
  // already or smooths into the rows it decoded: those above the row of
  // blocks after the one it stopped in.
  JDIMENSION OutputRowsWithData(const jpeg_decompress_struct &aInfo) const;
  bool Refused() const { return fRefused; }
  // Of a progressive file taken in to its end: whether its scans left
  // coefficients unrefined, as a file cut short and closed does, its later
  // scans taking the zeros of its last for what was meant. Then the warning
  // names where that scan's data ended. Before jpeg_finish_decompress.
  bool Unfinished(const jpeg_decompress_struct &aInfo, const TJpegLackedData &aLacked);
  // What happened, for the warning or the refusal: "its picture data ends
  // at row 272 of 65500".
  std::string Warning() const;

private:
  int fScan = 0;       // whose data ran out, 0 while none has
  JDIMENSION fRow = 0; // the row of blocks the decoder had come to
  JDIMENSION fStopRow = 0;
  JDIMENSION fPictureRow = 0, fPictureRows = 0;
  bool fSeveralScans = false;
  bool fStopped = false, fRefused = false;
};
