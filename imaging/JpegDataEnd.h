#pragma once
// Where a JPEG decode has used up the picture data of a scan. From there on
// a decoder reads nothing: a Huffman decoder skips the blocks, and an
// arithmetic one decodes zeros, which its encoder is free to leave out at
// the end of a scan (a flat area there costs no data at all). So an
// arithmetic scan goes on from nothing as long as what is left of the
// picture is no larger than an ordinary picture (imaging/JpegLimits.h), and
// a Huffman decoder goes on to the later scans of a file of several scans.
// Otherwise, and once an arithmetic decoder has come to the end of the
// file, the decode stops there: what the data gave is kept and the rest is
// grey, as in a damaged picture. Where the first scan's data ends with more
// than an ordinary picture left, nothing holds that part: the file is
// refused, as one made to cost far more than its data.
// A Huffman decoder whose restart interval lacks data takes it up again at
// the next restart marker, as a damaged photo wants; but a file of a single
// scan made of empty intervals would be decoded from nothing throughout. So
// its intervals without data count as the data's end once they come to more
// than an ordinary picture.

#include <cstdint>
#include <cstdio>
#include <string>

#include <jpeglib.h>

// Takes a decoder's warnings in: the scan in which it last read past its
// data, 0 while none has.
class TJpegLackedData {
public:
  void Note(const jpeg_decompress_struct &aInfo, int aCode);
  int Scan() const { return fScan; }

private:
  int fScan = 0;
  uint64_t fEmptyIntervalPixels = 0; // what restart intervals without data cover
};

class TJpegDataEnd {
public:
  // Whether the decode may take the current scan a row further. aLackedScan
  // is TJpegLackedData::Scan(). Once false, it stays false.
  bool GoOn(const jpeg_decompress_struct &aInfo, int aLackedScan);
  bool Stopped() const { return fStopped; }
  bool Refused() const { return fRefused; }
  // What happened, for the warning or the refusal: "its picture data ends
  // at row 272 of 65500".
  std::string Warning() const;

private:
  int fScan = 0;       // whose data ran out, 0 while none has
  JDIMENSION fRow = 0; // the row of blocks the decoder had come to
  JDIMENSION fPictureRow = 0, fPictureRows = 0;
  bool fSeveralScans = false;
  bool fStopped = false, fRefused = false;
};
