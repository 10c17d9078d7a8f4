// Seekers that find an EXIF entry in a JPEG stream without a full parse, for
// the writers that change one value in place; and the byte helpers.

#include "metadata/ExifUtils.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

namespace {

// Two bytes in the given order; nothing at the end of the stream.
std::optional<uint16_t> ReadU16(QIODevice &aStream, bool aMotorola)
{
  // Filled only by a complete read. One byte left in the stream gives nothing, not a number made
  // from half its bytes.
  char b[2];
  if (aStream.read(b, 2) != 2)
    return std::nullopt;
  return TByteView(b, 2).U16(0, aMotorola);
}

} // namespace

bool FindJPEGEXIFSection(QIODevice &aStream)
{
  if (!ReadJPEGMarker(aStream))
    return false;
  for (int i = 0; i < 4; ++i) {
    const qint64 start = aStream.pos();
    // Twelve bytes cover the marker, the length and the "Exif" signature at offset 4. Fewer than
    // four cannot hold a marker and a length, so the search ends there.
    const QByteArray head = aStream.read(12);
    if (head.size() < 4)
      return false;
    const TByteView h(head);
    if (*h.U8(0) != 0xFF)
      throw EExifError("Invalid Jpeg section marker. Jpeg section does not start with $FF.");
    const uint8_t marker = *h.U8(1);
    // EOI and SOS end the search: beyond them lie no more header segments to step over.
    if (marker == 217 || marker == 218)
      return false;
    // XMP also travels in APP1, so the marker alone does not identify EXIF. The stream is left on
    // the length field, where ReadJPEGEXIFSegment reads on.
    if (marker == 225 && h.StartsWith(4, "Exif\0", 5)) {
      aStream.seek(start + 2);
      return true;
    }
    // The length is big-endian whatever the TIFF byte order, and counts its own two bytes but not
    // the marker. A segment at 2 with length 16 is followed by one at 2 + 2 + 16 = 20.
    const qint64 next = start + 2 + *h.U16(2, true);
    // The size is compared first because a file can accept a seek beyond its end.
    if (next > aStream.size() || !aStream.seek(next))
      return false;
  }
  return false;
}

bool ReadJPEGEXIFSegment(QIODevice &aStream, QByteArray &aSegment, qint64 &aSegmentStart)
{
  if (!aStream.seek(0) || !FindJPEGEXIFSection(aStream))
    return false;
  const auto length = ReadU16(aStream, true);
  if (!length)
    return false;
  aSegmentStart = aStream.pos();
  // The two length bytes are already consumed, hence the subtraction; a length of 0 or 1 gives an
  // empty segment.
  aSegment = aStream.read(qMax(0, int(*length) - 2));
  return true;
}

std::optional<uint64_t> FindEXIFSegmentTag(TByteView aSegment, int32_t aTagNo, TTiffHeader &aTiffHeader)
{
  constexpr uint64_t kTiffStart = 6; // after "Exif" and two zero bytes
  if (!aSegment.StartsWith(0, "Exif\0", 5))
    return std::nullopt;
  // Every entry must lie inside the segment: an offset that points into the
  // picture data never gets an entry read or written there.
  const TByteView tiff = aSegment.From(kTiffStart);
  // ReadTiffHeader gets no other argument, so the view has to be in place before the call.
  aTiffHeader.Pointer = tiff;
  const bool legal = ReadTiffHeader(aTiffHeader);
  aTiffHeader.Pointer = TByteView(); // the caller's bytes may not outlive the header
  if (!legal)
    throw EExifError("Unable to read Exif information. Illegal Tiff header.");
  const bool motorola = aTiffHeader.MotorolaOrder;
  // Widened as unsigned, so the 64-bit sums below cannot wrap, even with the largest offset and
  // 65535 entries.
  const uint64_t ifd = uint32_t(aTiffHeader.OffsetToIFD);
  const auto count = tiff.U16(ifd, motorola);
  if (!count)
    return std::nullopt;
  for (uint64_t i = 0; i < *count; ++i) {
    // Entries follow the two-byte count. With the IFD at 8, the third entry (i = 2) lies at 8 + 2
    // + 24 = 34, returned as 40 because callers count from "Exif".
    const uint64_t entry = ifd + 2 + 12 * i;
    if (!tiff.Contains(entry, 12))
      return std::nullopt;
    // A linear scan that does not rely on sorted tags; of duplicates, the first is taken.
    if (*tiff.U16(entry, motorola) == aTagNo)
      return kTiffStart + entry;
  }
  return std::nullopt;
}

bool SeekEXIFTagStartInStream(QIODevice &aStream, int32_t aTagNo, TTiffHeader &aTiffHeader)
{
  QByteArray segment;
  qint64 segmentStart = 0;
  if (!ReadJPEGEXIFSegment(aStream, segment, segmentStart))
    return false;
  const auto entry = FindEXIFSegmentTag(TByteView(segment), aTagNo, aTiffHeader);
  return entry && aStream.seek(segmentStart + qint64(*entry));
}

bool SeekEXIFTagDataInStream(QIODevice &aStream, int32_t aTagNo, TTiffHeader &aTiffHeader)
{
  // Tag number, type and count take 2 + 2 + 4 bytes before the value field.
  return SeekEXIFTagStartInStream(aStream, aTagNo, aTiffHeader) && aStream.seek(aStream.pos() + 8);
}

bool ContainsEXIFTag(const QString &aFullFileName, int32_t aTagNo)
{
  if (!IsValidJPEGFile(aFullFileName))
    return false;
  try {
    QFile file(aFullFileName);
    TTiffHeader header;
    return file.open(QIODevice::ReadOnly) && SeekEXIFTagStartInStream(file, aTagNo, header);
  } catch (const std::exception &) {
    return false;
  }
}

bool WalkJPEGSections(QIODevice &aJpegStream, int aMaxSections, const std::function<bool(const TJpegSection &)> &aVisit)
{
  if (!ReadJPEGMarker(aJpegStream))
    return false;
  TJpegSection section;
  for (int i = 0; i < aMaxSections; ++i) {
    const bool whole = ReadJPEGSectionFromStream(aJpegStream, section);
    // A length below 2 cannot be spliced without damaging what follows.
    if (whole && section.DataSize < 2 && section.Marker != 217 && section.Marker != 218)
      throw EExifError("Invalid Jpeg section length.");
    // The order matters: SOS and EOI stop the walk before aVisit sees them, while a segment cut
    // short is visited before !whole ends the loop.
    if (section.Marker == 217 || section.Marker == 218 || !aVisit(section) || !whole)
      break;
  }
  return true;
}

QByteArray StreamToString(QIODevice &aStream)
{
  if (!aStream.seek(0))
    return QByteArray();
  return aStream.readAll();
}

void StringToStream(const QByteArray &aString, QIODevice &aStream)
{
  // The old content is dropped first, else a shorter aString would leave the previous tail behind
  // it.
  if (auto *buffer = qobject_cast<QBuffer *>(&aStream))
    buffer->buffer().clear();
  else if (auto *file = qobject_cast<QFileDevice *>(&aStream))
    file->resize(0);
  aStream.seek(0);
  aStream.write(aString);
}

static void WriteBytes(QByteArray &aBuffer, uint32_t aValue, int aSize, int32_t aPosition, bool aMotorolaOrder)
{
  // Position 1 is index 0; a position of 0 or less writes nothing.
  const qsizetype at = qsizetype(aPosition) - 1;
  if (at < 0)
    return;
  // Any gap is filled with zeros: 4 bytes at position 9 of a 5-byte buffer make it 12 long, with
  // indexes 5 to 7 zero.
  if (aBuffer.size() < at + aSize)
    aBuffer.resize(at + aSize, '\0');
  for (int i = 0; i < aSize; ++i) {
    // For 0x0112 in two bytes, Motorola order shifts by 8 then 0 and stores 01 12; the other order
    // stores 12 01.
    const int shift = 8 * (aMotorolaOrder ? aSize - 1 - i : i);
    aBuffer[at + i] = char((aValue >> shift) & 0xFF);
  }
}

void WriteInt16(QByteArray &aBuffer, int32_t aInt, int32_t aPosition, bool aMotorolaOrder)
{
  WriteBytes(aBuffer, uint32_t(aInt), 2, aPosition, aMotorolaOrder);
}

void WriteInt32(QByteArray &aBuffer, int32_t aInteger, int32_t aPosition, bool aMotorolaOrder)
{
  WriteBytes(aBuffer, uint32_t(aInteger), 4, aPosition, aMotorolaOrder);
}

QByteArray FourByteAlign(const QByteArray &aString)
{
  // Five bytes leave a rest of 1 and get three zeros; an empty string or a multiple of four comes
  // back unchanged.
  const qsizetype rest = aString.size() % 4;
  return rest == 0 ? aString : aString + QByteArray(4 - rest, '\0');
}
