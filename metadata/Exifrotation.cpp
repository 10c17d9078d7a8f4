/*
 * Finds the orientation entry in a JPEG's EXIF segment, turns its value into degrees or a
 * correction angle, and patches it in place. Most readers and all writers go through
 * FindOrientation, which reports the value's position, byte order, type and content. Writers hand
 * that result to WriteOrientation, which edits bytes in memory; only SetEXIFRotation carries the
 * edit to disk, by loading and saving the whole file. The segment search can throw on damaged
 * data, so the functions that start it catch the exception and report failure.
 */
#include "metadata/Exifrotation.h"

#include "metadata/ExifUtils.h"
#include "metadata/MetaFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <optional>

namespace {

constexpr int32_t kOrientationTag = 274;
constexpr uint16_t kShort = 3;

// Where the orientation's value field lies in the bytes searched, and what
// the entry holds.
struct TOrientationEntry {
  // Zero-based, counted from the start of the stream or array that is searched, so it can index
  // the same bytes when writing.
  qint64 ValuePosition = 0;
  bool Motorola = false;
  uint16_t Type = 0;
  uint16_t Value = 0;
};

// aSegment: the data of an EXIF APP1, found at aSegmentStart.
std::optional<TOrientationEntry> FindOrientation(const QByteArray &aSegment, qint64 aSegmentStart)
{
  const TByteView segment(aSegment);
  TTiffHeader header;
  const auto entry = FindEXIFSegmentTag(segment, kOrientationTag, header);
  if (!entry)
    return std::nullopt;
  TOrientationEntry r;
  r.ValuePosition = aSegmentStart + qint64(*entry) + 8;
  r.Motorola = header.MotorolaOrder;
  // Dereferenced without a test because FindEXIFSegmentTag returns only entries whose 12 bytes all
  // lie inside the segment.
  r.Type = *segment.U16(*entry + 2, r.Motorola);
  r.Value = *segment.U16(*entry + 8, r.Motorola);
  return r;
}

std::optional<TOrientationEntry> FindOrientation(QIODevice &aStream)
{
  QByteArray segment;
  qint64 segmentStart = 0;
  if (!ReadJPEGEXIFSegment(aStream, segment, segmentStart))
    return std::nullopt;
  return FindOrientation(segment, segmentStart);
}

// Only a one-value SHORT holds the value in its first two bytes; any other
// type there would be an offset or another number.
bool WriteOrientation(QByteArray &aBytes, const std::optional<TOrientationEntry> &aEntry, int32_t aRotation)
{
  if (!aEntry || aEntry->Type != kShort)
    return false;
  // WriteInt16 counts positions from 1, hence the + 1. The value goes back in the byte order it
  // was found in, since the rest of the TIFF data keeps that order.
  WriteInt16(aBytes, RotationToEXIFOrientation(aRotation), int32_t(aEntry->ValuePosition) + 1, aEntry->Motorola);
  return true;
}

std::optional<TOrientationEntry> FindOrientationInFile(const QString &aFullFileName)
{
  if (!IsValidJPEGFile(aFullFileName))
    return std::nullopt;
  try {
    QFile file(aFullFileName);
    if (!file.open(QIODevice::ReadOnly))
      return std::nullopt;
    return FindOrientation(file);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

int32_t Correction(int32_t aRotation)
{
  // The modulo turns a full circle into none: 90 gives 27000, while 0 gives 36000 and so 0.
  return ((360 - aRotation) * 100) % 36000;
}

} // namespace

// Angles are not normalised: -90 or 450 falls to the default and gives 1, the upright orientation.
uint16_t RotationToEXIFOrientation(int32_t aRotation)
{
  switch (aRotation) {
  case 90: return 8;
  case 180: return 3;
  case 270: return 6;
  default: return 1;
  }
}

// The mirrored orientations 2, 4, 5 and 7 have no pure rotation and give 0, as do values outside
// the standard range.
int32_t EXIFOrientationToRotation(int32_t aOrientation)
{
  switch (aOrientation) {
  case 3: return 180;
  case 6: return 270;
  case 8: return 90;
  default: return 0;
  }
}

bool ContainsEXIFOrientationTag(const QString &aFullFileName)
{
  return ContainsEXIFTag(aFullFileName, kOrientationTag);
}

int32_t GetEXIFRotation(const QString &aFullFileName)
{
  const auto entry = FindOrientationInFile(aFullFileName);
  // 0 stands both for a missing tag and for an upright picture; GetEXIFOrientationCorrection tells
  // the two apart.
  return entry ? EXIFOrientationToRotation(entry->Value) : 0;
}

int32_t GetEXIFCorrectionRotation(const QString &aFullFileName)
{
  return Correction(GetEXIFRotation(aFullFileName));
}

int32_t GetEXIFCorrectionRotationConfirmed(const QString &aFullFileName, bool aConfirmed)
{
  // Without confirmation the file is not even opened.
  return aConfirmed ? GetEXIFCorrectionRotation(aFullFileName) : 0;
}

bool GetEXIFOrientationCorrection(const QString &aFullFileName, int32_t &aRotation)
{
  const auto entry = FindOrientationInFile(aFullFileName);
  // Without a tag aRotation keeps the caller's value.
  if (entry)
    aRotation = Correction(EXIFOrientationToRotation(entry->Value));
  return entry.has_value();
}

bool GetEXIFOrientationCorrectionFromTiff(TByteView aTiff, int32_t &aRotation)
{
  TEXIFTag tag;
  if (!ReadEXIFGeneralTag_From_EXIFTiffSection(aTiff, kOrientationTag, tag))
    return false;
  aRotation = Correction(EXIFOrientationToRotation(int32_t(tag.ValueInteger)));
  return true;
}

int32_t GetEXIFRotationFromStream(const QByteArray &aStream)
{
  try {
    QBuffer buffer;
    buffer.setData(aStream);
    buffer.open(QIODevice::ReadOnly);
    const auto entry = FindOrientation(buffer);
    return entry ? EXIFOrientationToRotation(entry->Value) : 0;
  } catch (const std::exception &) {
    return 0;
  }
}

bool WriteEXIFRotationToStream(QByteArray &aStream, int32_t aRotation)
{
  try {
    std::optional<TOrientationEntry> entry;
    {
      // The inner block ends the QBuffer's hold on aStream before WriteOrientation changes the
      // array.
      QBuffer buffer(&aStream);
      buffer.open(QIODevice::ReadOnly);
      entry = FindOrientation(buffer);
    }
    return WriteOrientation(aStream, entry, aRotation);
  } catch (const std::exception &) {
    return false;
  }
}

bool WriteEXIFRotationToSegment(QByteArray &aExifSegment, int32_t aRotation)
{
  try {
    // A start of 0 makes the position found an index into aExifSegment itself.
    return WriteOrientation(aExifSegment, FindOrientation(aExifSegment, 0), aRotation);
  } catch (const std::exception &) {
    return false;
  }
}

bool SetEXIFRotation(const QString &aFullFileName, int32_t aRotation, bool aUpdateFileModifiedTime)
{
  if (!IsValidJPEGFile(aFullFileName) || IsReadOnlyFile(aFullFileName))
    return false;
  try {
    const QByteArray original = ReadWholeFile(aFullFileName);
    // The array is shared until the first write, which detaches it and leaves original intact for
    // the comparison below.
    QByteArray edited = original;
    if (!WriteEXIFRotationToStream(edited, aRotation))
      return false;
    // When the orientation already has the wanted value, the file and its modified time stay
    // untouched, and the result is still true.
    if (edited != original)
      SaveFileSafely(aFullFileName, edited, aUpdateFileModifiedTime);
    return true;
  } catch (const std::exception &) {
    return false;
  }
}
