#include "common/TestJpegs.h"

#include <algorithm>
#include <stdexcept>

namespace {

void AddWord(QByteArray &aOut, int aValue)
{
  aOut.append(char(aValue >> 8)).append(char(aValue & 0xFF));
}

// A segment: its marker, then its length (which counts itself) and aBody.
void AddSegment(QByteArray &aOut, char aMarker, const QByteArray &aBody)
{
  aOut.append(char(0xFF)).append(aMarker);
  AddWord(aOut, int(aBody.size()) + 2);
  aOut.append(aBody);
}

// A Huffman table of one symbol, 0, coded as the single bit "0": a DC
// difference of category 0, or an AC end of block.
QByteArray SingleCodeTable(char aClassAndId)
{
  QByteArray lTable(1, aClassAndId);
  lTable.append(char(1)).append(15, char(0)); // one code of length 1
  lTable.append(char(0));                     // the symbol
  return lTable;
}

} // namespace

QByteArray UniformGreyJpeg(int aWidth, int aHeight, int aRestartInterval, qint64 aIntervalsWithData)
{
  QByteArray lJpeg("\xFF\xD8", 2);
  AddSegment(lJpeg, char(0xDB), QByteArray(1, char(0)) + QByteArray(64, char(1)));
  QByteArray lFrame(1, char(8));
  AddWord(lFrame, aHeight);
  AddWord(lFrame, aWidth);
  lFrame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
  AddSegment(lJpeg, char(0xC0), lFrame);
  AddSegment(lJpeg, char(0xC4), SingleCodeTable(0x00) + SingleCodeTable(0x10));
  if (aRestartInterval > 0) {
    QByteArray lInterval;
    AddWord(lInterval, aRestartInterval);
    AddSegment(lJpeg, char(0xDD), lInterval);
  }
  AddSegment(lJpeg, char(0xDA), QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
  const qint64 lBlocks = qint64((aWidth + 7) / 8) * ((aHeight + 7) / 8);
  const qint64 lPerInterval = aRestartInterval > 0 ? aRestartInterval : lBlocks;
  const qint64 lIntervals = (lBlocks + lPerInterval - 1) / lPerInterval;
  for (qint64 i = 0; i < lIntervals; ++i) {
    if (i > 0)
      lJpeg.append(char(0xFF)).append(char(0xD0 + (i - 1) % 8));
    if (aIntervalsWithData >= 0 && i >= aIntervalsWithData)
      continue;
    // Two zero bits a block, the last byte filled up with ones.
    const qint64 lBits = 2 * std::min(lPerInterval, lBlocks - i * lPerInterval);
    lJpeg.append(QByteArray(lBits / 8, char(0)));
    if (lBits % 8)
      lJpeg.append(char(0xFF >> (lBits % 8)));
  }
  lJpeg.append("\xFF\xD9", 2);
  return lJpeg;
}

QByteArray WithClaimedJpegSize(QByteArray aJpeg, int aWidth, int aHeight)
{
  for (const char lMarker : {char(0xC0), char(0xC1), char(0xC2), char(0xC9), char(0xCA)}) {
    const qsizetype lFrame = aJpeg.indexOf(QByteArray(1, char(0xFF)) + lMarker);
    if (lFrame < 0 || lFrame + 9 > aJpeg.size())
      continue;
    // Marker, length and precision come before the height and the width.
    aJpeg[lFrame + 5] = char(aHeight >> 8);
    aJpeg[lFrame + 6] = char(aHeight & 0xFF);
    aJpeg[lFrame + 7] = char(aWidth >> 8);
    aJpeg[lFrame + 8] = char(aWidth & 0xFF);
    return aJpeg;
  }
  throw std::runtime_error("no JPEG frame header to change");
}
