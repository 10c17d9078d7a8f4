#pragma once
// Byte-order reads, JPEG segments, TIFF headers and directory entries, typed
// value reads, and the readers of one tag straight from a file.

#include "metadata/TwExifDefs.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>

class QIODevice;

int32_t GetExifSignedByte(TByteView aBuffer, bool aMotorolaOrder);
int32_t GetExifUnsignedByte(TByteView aBuffer, bool aMotorolaOrder);
int32_t GetExifSignedShort(TByteView aBuffer, bool aMotorolaOrder);
int32_t GetExifUnsignedShort(TByteView aBuffer, bool aMotorolaOrder);
int32_t GetExifSignedLong(TByteView aBuffer, bool aMotorolaOrder);
uint32_t GetExifUnsignedLong(TByteView aBuffer, bool aMotorolaOrder);
int32_t GetEXIFDataFormatSize(int32_t aDataFormat);
// Reads past the end of aPointer give 0.
int64_t GetExifInteger(TByteView aPointer, TEXIFRawDataType aExifDataFormat, bool aMotorolaOrder);
void GetExifIntegerArray(const TTIFFTag &aTag, QVector<int32_t> &aIntArray);
double GetExifFloat(TByteView aPointer, const TTIFFTag &aTag);
void GetExifUnsignedRational(TByteView aPByte, const TTIFFTag &aTag, uint32_t &aNumerator, uint32_t &aDenominator);
void GetExifSignedRational(TByteView aPByte, const TTIFFTag &aTag, int32_t &aNumerator, int32_t &aDenominator);

bool ReadJPEGMarker(QIODevice &aJpegStream);
// False at the end of the data: a segment cut short keeps in Data the bytes
// there are. Throws EExifError when the segment does not start with FF.
bool ReadJPEGSectionFromStream(QIODevice &aStream, TJpegSection &aSection);
bool Get_JPEG_Section(QIODevice &aJpegStream, int32_t aSectionID, TJpegSection &aSection);
// The first segment of each wanted marker, in one pass over the first 21
// segments before the picture data; one not met is left reset (Marker 0).
// Those found before a damaged segment (EExifError) stay filled.
struct TJpegSectionWanted {
  int32_t SectionID;
  TJpegSection *Section;
};
void Get_JPEG_Sections(QIODevice &aJpegStream, std::initializer_list<TJpegSectionWanted> aWanted);
inline bool Get_EXIF_Section(QIODevice &aStream, TJpegSection &aSection)
{
  return Get_JPEG_Section(aStream, 225, aSection);
}
inline bool Get_IPTC_Section(QIODevice &aStream, TJpegSection &aSection)
{
  return Get_JPEG_Section(aStream, 237, aSection);
}
void ResetJpegSection(TJpegSection &aSection);
// Calls aVisit with each of the first aMaxSections segments until it returns
// false, SOS or EOI comes, or a segment is cut short by the end of the data
// (that one is still visited). False when the stream does not begin FF D8;
// EExifError for a segment without FF or with a length below 2.
bool WalkJPEGSections(QIODevice &aJpegStream, int aMaxSections,
                      const std::function<bool(const TJpegSection &)> &aVisit);

bool ReadTiffHeader(TTiffHeader &aTiffHeader);
// Reads the 8 header bytes at the stream's position into aBuffer, which
// aTiffHeader.Pointer then views.
bool ReadTiffHeader(QIODevice &aStream, TTiffHeader &aTiffHeader, QByteArray &aBuffer);
bool ReadTiffTag(TTIFFTag &aTiffTag, TByteView aPTiff, uint64_t aTagOffset, bool aMotorolaOrder);
void TiffTag2ExifTag(const TTIFFTag &aTiffTag, bool aIsMakerTag, TEXIFTag &aExifTag);

bool IsValidJPEGFile(const QString &aFullFileName);
bool IsTiffFileName(const QString &aFullFileName);
// aSection is an APP1 Data: "Exif" and a zero byte at offset 2.
bool IsValidJPEGEXIFHeader(TByteView aSection);

// 8-bit text of a file: UTF-8 when valid, else Windows-1252.
QString AnsiToString(const QByteArray &aBytes);
// Leading and trailing bytes of value 32 or less removed.
QByteArray TrimBytes(const QByteArray &aBytes);

// The TIFF data of a TIFF file, or of the EXIF segment of a JPEG file
// (aTiffStart: where the TIFF header begins). Throws EExifError for a damaged
// segment. With the _From_EXIFTiffSection readers below, one read of the file
// serves several tags.
bool ReadEXIFTiffOfFile(const QString &aFileName, QByteArray &aData, uint64_t &aTiffStart);
// Single-tag readers (no full parse); they never throw.
int32_t FindExifTagNo(const QString &aTagName);
bool ReadEXIFGeneralTagFromFile(const QString &aFullFileName, int32_t aTagNo, TEXIFTag &aEXIFTag);
bool ReadEXIFMakerTagFromFile(const QString &aFullFileName, const QString &aTagName, TEXIFTag &aEXIFTag);
bool ReadEXIFGeneralTag_From_EXIFTiffSection(TByteView aTiff, int32_t aTagNo, TEXIFTag &aExifTag);
bool ReadEXIFMakerTag_From_EXIFTiffSection(TByteView aTiff, const QString &aTagName, TEXIFTag &aExifTag);

// Seekers on a JPEG stream: the EXIF APP1 among the first 4 segments, and
// an entry of its IFD0. They throw EExifError for a segment that does not
// start with FF or an illegal TIFF header; reads past the end give false.
bool FindJPEGEXIFSection(QIODevice &aStream);
// The data of that APP1 (from its "Exif" on; a segment cut short keeps the
// bytes there are) and where it starts in the stream, looked for from the
// stream's start.
bool ReadJPEGEXIFSegment(QIODevice &aStream, QByteArray &aSegment, qint64 &aSegmentStart);
// The IFD0 entry aTagNo of such data: its offset in aSegment, all 12 bytes
// inside. Both byte orders; no sub-directory is searched.
std::optional<uint64_t> FindEXIFSegmentTag(TByteView aSegment, int32_t aTagNo, TTiffHeader &aTiffHeader);
// Leaves the stream at the start of the IFD0 entry aTagNo.
bool SeekEXIFTagStartInStream(QIODevice &aStream, int32_t aTagNo, TTiffHeader &aTiffHeader);
// Leaves the stream at the entry's value field, 8 bytes further.
bool SeekEXIFTagDataInStream(QIODevice &aStream, int32_t aTagNo, TTiffHeader &aTiffHeader);
// Never throws; false for a file that is not a valid JPEG.
bool ContainsEXIFTag(const QString &aFullFileName, int32_t aTagNo);

QByteArray StreamToString(QIODevice &aStream);
void StringToStream(const QByteArray &aString, QIODevice &aStream);
// Store 2 or 4 bytes at the 1-based aPosition; the buffer grows when needed.
void WriteInt16(QByteArray &aBuffer, int32_t aInt, int32_t aPosition, bool aMotorolaOrder);
void WriteInt32(QByteArray &aBuffer, int32_t aInteger, int32_t aPosition, bool aMotorolaOrder);
QByteArray FourByteAlign(const QByteArray &aString);

// Finds a Canon maker tag; installed by the maker-note decoders.
using TCanonTagFinder = bool (*)(TByteView aTiff, const TTIFFTag &aMakerNote, const QString &aModel,
                                 const QString &aTagName, TEXIFTag &aTag);
void SetCanonTagFinder(TCanonTagFinder aFinder);
