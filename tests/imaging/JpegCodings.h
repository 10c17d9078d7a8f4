#pragma once
// JPEG files in each of the four codings a decoder meets (Huffman or
// arithmetic, sequential or progressive), made row by row so that pictures
// of tens of megapixels cost no more memory than the encoder's own, and the
// kinds of broken file that make a decoder work hard for little data.

#include <QByteArray>
#include <QString>

struct TJpegCoding {
  const char *Name;
  bool Arithmetic, Progressive;
};
inline constexpr TJpegCoding kJpegCodings[] = {{"Huffman", false, false},
                                               {"progressive Huffman", false, true},
                                               {"arithmetic", true, false},
                                               {"progressive arithmetic", true, true}};

enum TSky { skFlat, skGradient, skNoise };

// A colour (or grey) picture of aSky, quality 75 with the encoder's usual
// 4:2:0 sampling.
QByteArray SkyJpeg(int aWidth, int aHeight, TSky aSky, const TJpegCoding &aCoding, bool aGrey = false,
                   int aQuality = 75);
// The same coefficients in another coding.
QByteArray Recoded(const QByteArray &aJpeg, const TJpegCoding &aCoding);
// The file with its last scan repeated aTimes more, as a file that keeps
// refining the picture with no new data.
QByteArray WithLastScanRepeated(const QByteArray &aJpeg, int aTimes);
