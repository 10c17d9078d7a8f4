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

// skNoiseBesideFlat: noise in the left tenth of each row, flat beyond it.
enum TSky { skFlat, skGradient, skNoise, skNoiseBesideFlat };

// Restart intervals of so many rows of MCUs, or else of so many MCUs; none
// where both are 0.
struct TRestart {
  int Rows = 0, Mcus = 0;
};

// A colour (or grey) picture of aSky, quality 75 with the encoder's usual
// 4:2:0 sampling.
QByteArray SkyJpeg(int aWidth, int aHeight, TSky aSky, const TJpegCoding &aCoding, bool aGrey = false,
                   int aQuality = 75, TRestart aRestart = {});
enum TSampling { smGrey, sm420, sm444 };
// A photograph's worth of data: gradients under noise, at quality 90 in
// sequential Huffman coding (Recoded gives the others). Below aPhotoRows,
// where it is less than aHeight, the picture is a flat light colour.
QByteArray PhotoJpeg(int aWidth, int aHeight, TSampling aSampling, int aPhotoRows = -1);
// The same coefficients in another coding, as jpegtran writes them.
QByteArray Recoded(const QByteArray &aJpeg, const TJpegCoding &aCoding, TRestart aRestart = {});
// Noise in restart intervals of a row of MCUs each (or of aIntervalMcus
// MCUs), in every scan, each interval cut to its first aKeep bytes and the
// intervals repeated down to aClaimedHeight: data for the start of each
// interval, the rest of it left to be decoded from nothing.
QByteArray IntervalsCutShort(int aWidth, int aClaimedHeight, int aKeep, const TJpegCoding &aCoding, bool aGrey,
                             int aIntervalMcus = 0);
// aJpeg with aBytes of noise after its picture data, before its
// end-of-image marker, a 0xFF byte followed by a 0 as in picture data.
QByteArray WithNoiseAfterItsData(QByteArray aJpeg, qsizetype aBytes);
// The file with its last scan repeated aTimes more, as a file that keeps
// refining the picture with no new data.
QByteArray WithLastScanRepeated(const QByteArray &aJpeg, int aTimes);
