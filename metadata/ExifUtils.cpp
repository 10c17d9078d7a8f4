/*
 * Reads JPEG segments and TIFF directory entries and decodes their values. A JPEG is walked
 * segment by segment until the wanted ones are found; in TIFF data, ReadTiffHeader must first
 * settle the byte order and the offset of the first directory, which ReadTiffTag and the number
 * getters depend on. Data that is too short mostly yields 0 or false, while EExifError marks a
 * wrong value type or a broken segment marker.
 */
#include "metadata/ExifUtils.h"
#include "metadata/TwExif.h"

#include "core/twshared/twTextCodec.h"

#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cstring>

int32_t GetExifSignedByte(TByteView aBuffer, bool)
{
  return aBuffer.U8(0).value_or(0);
}
int32_t GetExifUnsignedByte(TByteView aBuffer, bool)
{
  return aBuffer.U8(0).value_or(0);
}
// The signed short is not sign-extended: callers compare against 65535.
int32_t GetExifSignedShort(TByteView aBuffer, bool aMotorolaOrder)
{
  return aBuffer.U16(0, aMotorolaOrder).value_or(0);
}
int32_t GetExifUnsignedShort(TByteView aBuffer, bool aMotorolaOrder)
{
  return aBuffer.U16(0, aMotorolaOrder).value_or(0);
}
int32_t GetExifSignedLong(TByteView aBuffer, bool aMotorolaOrder)
{
  // The cast brings back the sign: 0xFFFFFFFE becomes -2.
  return int32_t(aBuffer.U32(0, aMotorolaOrder).value_or(0));
}
uint32_t GetExifUnsignedLong(TByteView aBuffer, bool aMotorolaOrder)
{
  return aBuffer.U32(0, aMotorolaOrder).value_or(0);
}

// Gives the bytes per component for formats 1 to 12 and 0 for any other number. Callers take 0 to
// mean that there is nothing to read.
int32_t GetEXIFDataFormatSize(int32_t aDataFormat)
{
  static const int32_t sizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return aDataFormat >= 0 && aDataFormat <= 12 ? sizes[aDataFormat] : 0;
}

// The 64-bit result holds both negative signed longs and unsigned longs up to 4294967295. Text,
// rational and floating formats throw.
int64_t GetExifInteger(TByteView aPointer, TEXIFRawDataType aExifDataFormat, bool aMotorolaOrder)
{
  switch (aExifDataFormat) {
  case erdfUByte:
  case erdfSByte: return GetExifUnsignedByte(aPointer, aMotorolaOrder);
  case erdfUShort:
  case erdfSShort: return GetExifUnsignedShort(aPointer, aMotorolaOrder);
  case erdfULong: return GetExifUnsignedLong(aPointer, aMotorolaOrder);
  case erdfSLong: return GetExifSignedLong(aPointer, aMotorolaOrder);
  default: throw EExifError("Internal error: Cannot get EXIF integer value. Dataformat not an integer.");
  }
}

void GetExifIntegerArray(const TTIFFTag &aTag, QVector<int32_t> &aIntArray)
{
  aIntArray.clear();
  const int32_t size = aTag.RawDataTypeSize();
  if (size == 0)
    return;
  const TByteView raw(aTag.RawData);
  // Trusts neither the declared count nor the buffer alone: ten declared shorts with only 6 raw
  // bytes give three values.
  const uint64_t count = std::min<uint64_t>(aTag.ComponentCount, raw.Size() / size);
  // Narrowing to 32 bits turns unsigned longs from 2^31 up into negative numbers.
  for (uint64_t i = 0; i < count; ++i)
    aIntArray.append(int32_t(GetExifInteger(raw.From(i * size), aTag.RawDataType, aTag.TiffHeader.MotorolaOrder)));
}

// The numerator comes first, the denominator four bytes later. Either one missing from the data
// reads as 0.
void GetExifUnsignedRational(TByteView aPByte, const TTIFFTag &aTag, uint32_t &aNumerator, uint32_t &aDenominator)
{
  aNumerator = aPByte.U32(0, aTag.TiffHeader.MotorolaOrder).value_or(0);
  aDenominator = aPByte.U32(4, aTag.TiffHeader.MotorolaOrder).value_or(0);
}

void GetExifSignedRational(TByteView aPByte, const TTIFFTag &aTag, int32_t &aNumerator, int32_t &aDenominator)
{
  aNumerator = int32_t(aPByte.U32(0, aTag.TiffHeader.MotorolaOrder).value_or(0));
  aDenominator = int32_t(aPByte.U32(4, aTag.TiffHeader.MotorolaOrder).value_or(0));
}

double GetExifFloat(TByteView aPointer, const TTIFFTag &aTag)
{
  if (aTag.RawDataType == erdfURational) {
    uint32_t n, d;
    GetExifUnsignedRational(aPointer, aTag, n, d);
    // A zero denominator gives 0.0 instead of infinity or NaN.
    return d == 0 ? 0.0 : double(n) / double(d);
  }
  if (aTag.RawDataType == erdfSRational) {
    int32_t n, d;
    GetExifSignedRational(aPointer, aTag, n, d);
    // A denominator of zero or below gives 0.0, so only the numerator decides the sign.
    return d > 0 ? double(n) / double(d) : 0.0;
  }
  throw EExifError("Internal error: Cannot get EXIF float value. Dataformat not a float.");
}

// Consumes the two bytes it tests, which leaves the stream at the first segment for
// Get_JPEG_Sections.
bool ReadJPEGMarker(QIODevice &aJpegStream)
{
  char b[2];
  return aJpegStream.read(b, 2) == 2 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8;
}

// Returns true only for a complete segment and leaves the stream at the next one. A missing 0xFF
// raises an error, as the position is then not at a segment.
bool ReadJPEGSectionFromStream(QIODevice &aStream, TJpegSection &aSection)
{
  ResetJpegSection(aSection);
  aSection.StartPosition = aStream.pos();
  char head[4];
  if (aStream.read(head, 4) != 4)
    return false;
  if (uint8_t(head[0]) != 0xFF)
    throw EExifError("Invalid Jpeg section marker. Jpeg section does not start with $FF.");
  aSection.Marker = uint8_t(head[1]);
  // The length is big-endian and counts its own two bytes: 0x00 0x10 means 16, so 14 more are
  // read.
  aSection.DataSize = uint8_t(head[2]) * 256 + uint8_t(head[3]);
  // Data begins with the two length bytes just read; a length field below 2
  // still moves the stream to StartPosition + 2 + DataSize.
  aSection.Data.resize(aSection.DataSize);
  qint64 have = std::min<qint64>(2, aSection.DataSize);
  std::memcpy(aSection.Data.data(), head + 2, size_t(have));
  if (aSection.DataSize < 2 && !aStream.seek(aSection.StartPosition + 2 + aSection.DataSize))
    return false;
  if (aSection.DataSize > 2) {
    const qint64 got = aStream.read(aSection.Data.data() + 2, aSection.DataSize - 2);
    // A failed read returns -1, which must not reduce the count of bytes held.
    have += std::max<qint64>(got, 0);
  }
  // A segment cut short by the end of the file keeps the bytes there are; the
  // walk ends with it.
  aSection.Data.truncate(qsizetype(have));
  return have == aSection.DataSize;
}

void Get_JPEG_Sections(QIODevice &aJpegStream, std::initializer_list<TJpegSectionWanted> aWanted)
{
  // Clearing every target first means that a section not found has marker 0 on each way out.
  for (const TJpegSectionWanted &w : aWanted)
    ResetJpegSection(*w.Section);
  if (!ReadJPEGMarker(aJpegStream))
    return;
  size_t missing = aWanted.size();
  TJpegSection section;
  // Looks at 21 segments at most and stops early once everything wanted is found. Markers 217 and
  // 218 are JPEG's end of image and start of scan, where the run of header segments ends.
  for (int i = 0; i < 21 && missing > 0; ++i) {
    if (!ReadJPEGSectionFromStream(aJpegStream, section) || section.Marker == 217 || section.Marker == 218)
      return;
    // A target takes the first matching segment and keeps it. If the same marker is wanted twice,
    // the break hands the first occurrence to the first target and the second to the next.
    for (const TJpegSectionWanted &w : aWanted)
      if (section.Marker == w.SectionID && w.Section->Marker == 0) {
        *w.Section = section;
        --missing;
        break;
      }
  }
}

bool Get_JPEG_Section(QIODevice &aJpegStream, int32_t aSectionID, TJpegSection &aSection)
{
  Get_JPEG_Sections(aJpegStream, {{aSectionID, &aSection}});
  // Marker 0 is what an unfilled section holds, so asking for 0 must not count as found.
  return aSection.Marker == aSectionID && aSectionID != 0;
}

void ResetJpegSection(TJpegSection &aSection)
{
  aSection = TJpegSection();
}

// The caller sets Pointer beforehand. A null pointer raises an error; a wrong signature or short
// data only returns false, possibly after MotorolaOrder has changed.
bool ReadTiffHeader(TTiffHeader &aTiffHeader)
{
  const TByteView &p = aTiffHeader.Pointer;
  if (p.IsNull())
    throw EExifError("Cannot read tiff header if pointer is nil.");
  if (p.StartsWith(0, "II", 2))
    aTiffHeader.MotorolaOrder = false;
  else if (p.StartsWith(0, "MM", 2))
    aTiffHeader.MotorolaOrder = true;
  else
    return false;
  const auto id = p.U16(2, aTiffHeader.MotorolaOrder);
  const auto offset = p.U32(4, aTiffHeader.MotorolaOrder);
  if (!id || !offset)
    return false;
  aTiffHeader.ID = *id;
  if (aTiffHeader.ID != 42)
    return false;
  // Stored as signed, so users of the offset cast it back to uint32_t.
  aTiffHeader.OffsetToIFD = int32_t(*offset);
  return true;
}

// Pointer becomes a view of aBuffer, so the buffer must outlive the header's use and stay
// unchanged. The view covers only these eight bytes, not the directories.
bool ReadTiffHeader(QIODevice &aStream, TTiffHeader &aTiffHeader, QByteArray &aBuffer)
{
  aBuffer = aStream.read(8);
  aTiffHeader.Pointer = TByteView(aBuffer);
  return aBuffer.size() == 8 && ReadTiffHeader(aTiffHeader);
}

// False means the entry should be skipped. Some fields may be set by then, so a reused tag needs
// Clear before the next entry.
bool ReadTiffTag(TTIFFTag &aTiffTag, TByteView aPTiff, uint64_t aTagOffset, bool aMotorolaOrder)
{
  const auto entry = aPTiff.Sub(aTagOffset, 12);
  if (!entry)
    return false;
  aTiffTag.TagOffset = uint32_t(aTagOffset);
  // These reads need no check of their own, because Sub has already secured all 12 bytes of the
  // entry.
  aTiffTag.TagNo = *entry->U16(0, aMotorolaOrder);
  const uint16_t type = *entry->U16(2, aMotorolaOrder);
  if (type < 1 || type > 12)
    return false;
  aTiffTag.RawDataType = TEXIFRawDataType(type);
  aTiffTag.ComponentCount = *entry->U32(4, aMotorolaOrder);
  // 64-bit: a count near 2^32 times 8 must not wrap.
  const uint64_t byteCount = uint64_t(aTiffTag.ComponentCount) * uint64_t(GetEXIFDataFormatSize(type));
  // Refusing sizes beyond the whole data here keeps a forged count from causing a huge allocation
  // below.
  if (byteCount == 0 || byteCount > aPTiff.Size())
    return false;
  aTiffTag.DataByteCount = uint32_t(byteCount);
  std::optional<TByteView> data;
  // Values of up to four bytes sit in the entry itself, larger ones at an offset. Two shorts take
  // 4 bytes and are read in place; three take 6 and are read from DataOffset.
  if (byteCount > 4) {
    aTiffTag.DataOffset = *entry->U32(8, aMotorolaOrder);
    data = aPTiff.Sub(aTiffTag.DataOffset, byteCount);
  } else {
    data = entry->Sub(8, byteCount);
  }
  if (!data)
    return false;
  // PData is a view that lives only as long as the TIFF data, while RawData gets its own copy.
  aTiffTag.PData = *data;
  // Into the buffer of the entry before: one walk serves all entries of a directory.
  aTiffTag.RawData.resize(qsizetype(byteCount));
  std::memcpy(aTiffTag.RawData.data(), data->Data(), size_t(byteCount));
  return true;
}

void TiffTag2ExifTag(const TTIFFTag &aTiffTag, bool aIsMakerTag, TEXIFTag &aExifTag)
{
  // Starting from a fresh object keeps values of an earlier tag from lingering in fields not
  // copied here.
  aExifTag = TEXIFTag();
  aExifTag.IsMakerTag = aIsMakerTag;
  aExifTag.Name = aTiffTag.Name;
  aExifTag.SortType = aTiffTag.SortType;
  aExifTag.ValueString = aTiffTag.ValueString;
  aExifTag.ValueDateTime = aTiffTag.ValueDateTime;
  aExifTag.ValueInteger = aTiffTag.ValueInteger;
  aExifTag.ValueFloat = aTiffTag.ValueFloat;
}

// Checks the extension and that the file exists; the content is not looked at.
bool IsValidJPEGFile(const QString &aFullFileName)
{
  const QFileInfo info(aFullFileName);
  const QString ext = info.suffix().toLower();
  return info.exists() && (ext == "jpg" || ext == "jpeg");
}

bool IsTiffFileName(const QString &aFullFileName)
{
  const QString ext = QFileInfo(aFullFileName).suffix().toLower();
  return ext == "tif" || ext == "tiff";
}

bool IsValidJPEGEXIFHeader(TByteView aSection)
{
  // Starts at 2 because section data begins with its length bytes.
  return aSection.StartsWith(2, "Exif\0", 5);
}

QString AnsiToString(const QByteArray &aBytes)
{
  // UTF-8 is tried first because its multi-byte rules rarely fit other text by chance. A lone byte
  // E9 is not valid UTF-8 and is read as Windows-1252, giving "é".
  return IsValidUtf8(aBytes) ? QString::fromUtf8(aBytes) : DecodeWindows1252(aBytes);
}

QByteArray TrimBytes(const QByteArray &aBytes)
{
  qsizetype b = 0, e = aBytes.size();
  // Removes zeros and control characters as well as blanks. The cast keeps bytes from 128 up,
  // which would be negative, and so trimmed, where char is signed.
  while (b < e && uint8_t(aBytes[b]) <= 32)
    ++b;
  while (e > b && uint8_t(aBytes[e - 1]) <= 32)
    --e;
  return aBytes.mid(b, e - b);
}

void TTIFFTag::Clear()
{
  // Field by field: the strings keep no allocation, the header and kind stay.
  ComponentCount = DataByteCount = DataOffset = 0;
  FormatFunction = nullptr;
  Name.clear();
  Options.clear();
  PData = TByteView();
  // Resizing to zero keeps the allocation, which ReadTiffTag reuses for the next entry.
  RawData.resize(0);
  RawDataType = erdfUnassigned;
  SortType = estString;
  TagNo = TagOffset = 0;
  ValueDateTime = ValueFloat = 0;
  ValueInteger = 0;
  ValueSDenominator = ValueSNumerator = 0;
  ValueString.clear();
  ValueUDenominator = ValueUNumerator = 0;
}

int32_t TTIFFTag::RawDataTypeInteger() const
{
  if (RawDataType == erdfUnassigned)
    throw EExifError("Unable to get raw data type integer. Illegal raw data type.");
  return RawDataType;
}

void TTIFFTag::SetRawDataTypeInteger(int32_t aValue)
{
  // Checked before the cast, so that no number outside 1 to 12 becomes a raw data type.
  if (aValue < 1 || aValue > 12)
    throw EExifError("Unknown tiff field type. Value = " + std::to_string(aValue));
  RawDataType = TEXIFRawDataType(aValue);
}

int32_t TTIFFTag::RawDataTypeSize() const
{
  return GetEXIFDataFormatSize(RawDataType);
}
