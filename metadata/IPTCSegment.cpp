/*
 * Turns IIM datasets into bytes and back, wraps them as a Photoshop image resource, and finds or
 * replaces the APP13 segments that carry the resources in a JPEG. Reading goes from the segments,
 * collected by TPhotoshopRun, to their joined resources, then to the IPTC resource's data and its
 * datasets; writing takes the same path backwards. A resource may straddle two segments, so the
 * parts have to be joined before WalkResources sees them. The run rules live in TPhotoshopRun and
 * WalkLeadingSections, which the readers and PutJpegAPP13Segment share, so that a write replaces
 * the same segments a read would use.
 */
#include "metadata/IPTCSegment.h"

#include "metadata/ExifUtils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Used with sizeof, not strlen: the closing zero byte is part of the signature, which makes 14
// bytes and, with the length field, a header of 16.
const char kPhotoshop[] = "Photoshop 3.0";
// "Photoshop 3.0\0" after the length field.
constexpr qsizetype kPhotoshopHeader = 2 + qsizetype(sizeof kPhotoshop);
// The resource bytes one APP13 segment holds: its length field counts itself.
constexpr qsizetype kMaxSegmentResources = 0xFFFF - kPhotoshopHeader;
constexpr uint16_t kIPTCResource = 0x0404, kIPTCDigestResource = 0x0425;
const char kDamaged[] = "Unable to save IPTC data. The Photoshop resources of the file are damaged.";

// Keeps the low aSize bytes, highest first: 0x8004 in two bytes gives 80 04, and 5 in four bytes
// gives 00 00 00 05.
QByteArray BigEndian(uint32_t aValue, int aSize)
{
  QByteArray r(aSize, '\0');
  for (int i = 0; i < aSize; ++i)
    r[i] = char((aValue >> (8 * (aSize - 1 - i))) & 0xFF);
  return r;
}

struct TResource {
  qsizetype Start = 0, End = 0; // whole resource, padding included
  uint16_t Id = 0;
  qsizetype DataStart = 0, DataSize = 0;
};

// The resources in order; throws when one runs past the end. Zero bytes
// after the last resource are padding.
QList<TResource> WalkResources(const QByteArray &aResources)
{
  const TByteView v(aResources);
  QList<TResource> list;
  uint64_t p = 0;
  while (p < v.Size()) {
    const TByteView rest = v.From(p);
    // 12 bytes is the smallest resource: signature 4, id 2, empty name 2, size 4. A shorter tail
    // of zeros therefore cannot be one, while any other tail without a signature counts as damage.
    if (rest.Size() < 12 && std::all_of(rest.Data(), rest.Data() + rest.Size(), [](char c) { return c == 0; }))
      break;
    if (!rest.StartsWith(0, "8BIM", 4))
      throw EExifError(kDamaged);
    const auto id = v.U16(p + 4, true);
    const auto nameLength = v.U8(p + 6);
    if (!id || !nameLength)
      throw EExifError(kDamaged);
    // The name's length byte and the name together are padded to an even size: an empty name takes
    // 2 bytes, one of 3 characters takes 4, one of 4 takes 6.
    const uint64_t sizeAt = p + 6 + ((1 + uint64_t(*nameLength) + 1) & ~uint64_t(1));
    const auto size = v.U32(sizeAt, true);
    uint64_t end = sizeAt + 4 + ((uint64_t(size.value_or(0)) + 1) & ~uint64_t(1));
    // Some writers leave out the pad byte after odd-sized data.
    if (size && (*size & 1) && !v.StartsWith(end, "8BIM", 4) && v.StartsWith(end - 1, "8BIM", 4))
      --end;
    // End may lie one byte past the data when the last resource is odd-sized and has no pad byte;
    // the list entry is then clipped to the real size. The data themselves must fit completely.
    if (!size || !v.Contains(sizeAt + 4, *size) || end > v.Size() + 1)
      throw EExifError(kDamaged);
    list.append(
        {qsizetype(p), qsizetype(std::min<uint64_t>(end, v.Size())), *id, qsizetype(sizeAt + 4), qsizetype(*size)});
    p = end;
  }
  return list;
}

} // namespace

// Marker 237 is APP13. Data starts with the two length bytes, so the signature is compared from
// offset 2.
bool IsPhotoshopSection(const TJpegSection &aSection)
{
  return aSection.Marker == 237 && TByteView(aSection.Data).StartsWith(2, kPhotoshop, sizeof kPhotoshop);
}

QByteArray PhotoshopSectionResources(const TJpegSection &aSection)
{
  return aSection.Data.mid(kPhotoshopHeader);
}

// Example: 1C 02 05 00 03 and three value bytes put the value at p + 5 with size 3, and the next
// search starts at p + 8. Datasets read before a break are still returned.
QList<TIIMDataset> ReadIIMDatasets(TByteView aBlock, bool aExtendedLengths)
{
  QList<TIIMDataset> list;
  for (uint64_t p = 0; p < aBlock.Size();) {
    if (*aBlock.U8(p) != 0x1C) {
      ++p;
      continue;
    }
    const auto record = aBlock.U8(p + 1), number = aBlock.U8(p + 2);
    const auto length = aBlock.U16(p + 3, true);
    if (!record || !number || !length)
      break;
    uint64_t valueAt = p + 5, size = *length;
    // The low 15 bits are the number of length bytes that follow, 1 to 4 here: 80 04 00 00 80 00
    // means 32768 bytes. Without aExtendedLengths, 80 04 is taken as a plain length of 32772.
    if (aExtendedLengths && (size & 0x8000)) {
      const uint64_t n = size & 0x7FFF;
      if (n == 0 || n > 4 || !aBlock.Contains(valueAt, n))
        break;
      size = 0;
      for (uint64_t i = 0; i < n; ++i)
        size = size << 8 | *aBlock.U8(valueAt + i);
      valueAt += n;
    }
    if (!aBlock.Contains(valueAt, size))
      break;
    list.append({*record, *number, aBlock.Bytes(valueAt, size)});
    p = valueAt + size;
  }
  return list;
}

// The first 1:90 decides; a later one is not looked at.
bool IIMDeclaresUtf8(const QList<TIIMDataset> &aDatasets)
{
  for (const TIIMDataset &d : aDatasets)
    if (d.Record == 1 && d.Number == 90)
      return d.Value.startsWith("\x1B%G");
  return false;
}

QString IIMText(const QByteArray &aValue)
{
  return AnsiToString(aValue);
}

bool IsBinaryIIMDataSet(uint8_t aRecord, uint8_t aDataSet)
{
  return aRecord == 2 && aDataSet >= 200 && aDataSet <= 202;
}

QByteArray IIMDataset(uint8_t aRecord, uint8_t aDataSet, const QByteArray &aValue)
{
  const uint32_t size = uint32_t(aValue.size());
  // Up to 32767 the top bit of the two-byte length stays clear, which is how a reader tells both
  // forms apart.
  const QByteArray length = size <= 0x7FFF ? BigEndian(size, 2) : BigEndian(0x8004, 2) + BigEndian(size, 4);
  return QByteArray(1, '\x1C') + char(aRecord) + char(aDataSet) + length + aValue;
}

QByteArray IIMUtf8Declaration()
{
  return IIMDataset(1, 90, QByteArray("\x1B%G"));
}

QByteArray IPTC8BIMResource(const QByteArray &aBlock)
{
  if (aBlock.isEmpty())
    return QByteArray();
  // The pad byte is not counted in the size field: a block of 5 bytes is stored with size 5 and 6
  // data bytes, 18 bytes in all.
  const QByteArray padded = aBlock.size() % 2 ? aBlock + '\0' : aBlock;
  return QByteArray("8BIM\x04\x04\0\0", 8) + BigEndian(uint32_t(aBlock.size()), 4) + padded;
}

QByteArray JpegAPP13Segment(const QByteArray &a8BIMData)
{
  QByteArray segments;
  // Cuts at fixed distances without regard to resource borders: 70000 bytes become parts of 65519
  // and 4481. Empty resources give no segment at all.
  for (qsizetype at = 0; at < a8BIMData.size(); at += kMaxSegmentResources) {
    const QByteArray content = QByteArray(kPhotoshop, sizeof kPhotoshop) + a8BIMData.mid(at, kMaxSegmentResources);
    segments += QByteArray("\xFF\xED", 2) + BigEndian(uint32_t(content.size() + 2), 2) + content;
  }
  return segments;
}

// The walk finishes before anything is copied, so damaged resources throw without a partial
// result. Resources keep their order, and a digest is only renewed where one stood, never added.
QByteArray ReplaceIPTCResource(const QByteArray &aResources, const QByteArray &aIIMBlock)
{
  const QByteArray iptc = IPTC8BIMResource(aIIMBlock);
  QByteArray result;
  qsizetype at = 0;
  bool placed = false;
  for (const TResource &r : WalkResources(aResources)) {
    result += aResources.mid(at, r.Start - at);
    at = r.End;
    if (r.Id == kIPTCResource) {
      result += iptc;
      placed = true;
    } else if (r.Id != kIPTCDigestResource) {
      result += aResources.mid(r.Start, r.End - r.Start);
    } else if (!aIIMBlock.isEmpty()) {
      // Other programs compare it with the IPTC to tell whether their XMP
      // copy is current: it must describe the block written.
      result += aResources.mid(r.Start, r.DataStart - 4 - r.Start) + BigEndian(16, 4)
                + QCryptographicHash::hash(aIIMBlock, QCryptographicHash::Md5);
    }
  }
  if (!placed)
    result += iptc;
  // Padding after the last resource stays last.
  return result + aResources.mid(at);
}

// The whole list is walked first, so damage after the IPTC resource throws too. The data come back
// without their pad byte.
QByteArray FindIPTCResourceData(const QByteArray &aResources)
{
  for (const TResource &r : WalkResources(aResources))
    if (r.Id == 0x0404)
      return aResources.mid(r.DataStart, r.DataSize);
  return QByteArray();
}

bool TPhotoshopRun::Take(const TJpegSection &aSection)
{
  // A run starts only while Sections is empty and stays open only as long as Photoshop segments
  // follow each other. Once another segment has closed it, Sections is no longer empty, so a later
  // Photoshop segment cannot reopen it.
  fOpen = IsPhotoshopSection(aSection) && (fOpen || Sections.isEmpty());
  if (fOpen)
    Sections.append(aSection);
  return fOpen;
}

QByteArray TPhotoshopRun::Continued() const
{
  QByteArray resources;
  for (qsizetype i = 1; i < Sections.size(); ++i)
    resources += PhotoshopSectionResources(Sections[i]);
  return resources;
}

QByteArray TPhotoshopRun::Data() const
{
  // The first segment keeps its 16 bytes of length and signature; the others are added without
  // theirs, so the resources run on unbroken.
  return Found() ? Sections.first().Data + Continued() : QByteArray();
}

namespace {

// The first 21 segments before the picture data (those continuing the
// Photoshop run do not count): the run takes its own, aOther sees every
// other until it returns false. A segment cut short ends the walk.
bool WalkLeadingSections(QIODevice &aJpegStream, TPhotoshopRun &aRun,
                         const std::function<bool(const TJpegSection &)> &aOther)
{
  int counted = 0;
  return WalkJPEGSections(aJpegStream, std::numeric_limits<int>::max(), [&](const TJpegSection &aSection) {
    if (aSection.Data.size() != aSection.DataSize)
      return false;
    // An open run gets the segment first, so continuations are neither counted nor shown to
    // aOther. The segment that closes the run falls through and is treated like any other.
    if (aRun.Open() && aRun.Take(aSection))
      return true;
    if (++counted > 21 || !aOther(aSection))
      return false;
    aRun.Take(aSection);
    return true;
  });
}

} // namespace

void Get_EXIF_And_IPTC_Data(QIODevice &aJpegStream, TJpegSection &aExifSection, QByteArray &aIPTCData)
{
  ResetJpegSection(aExifSection);
  TPhotoshopRun run;
  try {
    WalkLeadingSections(aJpegStream, run, [&](const TJpegSection &aSection) {
      // With both found, the walk can stop here without cutting the run short, since continuing
      // segments never reach this callback.
      if (aExifSection.Marker == 225 && run.Found())
        return false;
      if (aSection.Marker == 225 && aExifSection.Marker == 0)
        aExifSection = aSection;
      return true;
    });
  } catch (const EExifError &) {
    // A damaged segment ends the walk.
  }
  aIPTCData = run.Data();
}

// Unlike Get_EXIF_And_IPTC_Data, this lets an EExifError from the walk reach the caller.
bool Read_JFIF_EXIF_IPTC_Sections(QIODevice &aJpegStream, TJpegSection &aJFIFSection, TJpegSection &aEXIFSection,
                                  QList<TJpegSection> &aIPTCSections)
{
  ResetJpegSection(aJFIFSection);
  ResetJpegSection(aEXIFSection);
  TPhotoshopRun run;
  const bool jpeg = WalkLeadingSections(aJpegStream, run, [&](const TJpegSection &aSection) {
    if (aSection.Marker == 224)
      aJFIFSection = aSection;
    else if (aSection.Marker == 225)
      aEXIFSection = aSection;
    return true;
  });
  aIPTCSections = run.Sections;
  return jpeg;
}

QByteArray JpegPhotoshopResources(const QByteArray &aJpeg)
{
  QBuffer buffer;
  buffer.setData(aJpeg);
  buffer.open(QIODevice::ReadOnly);
  TJpegSection jfif, exif;
  QList<TJpegSection> iptc;
  Read_JFIF_EXIF_IPTC_Sections(buffer, jfif, exif, iptc);
  QByteArray resources;
  for (const TJpegSection &s : iptc)
    resources += PhotoshopSectionResources(s);
  return resources;
}

void PutJpegAPP13Segment(QByteArray &aJpeg, const QByteArray &aSegments)
{
  TJpegSection jfif, exif;
  QList<TJpegSection> iptc;
  {
    // The buffer works on aJpeg itself, so it ends with this scope before the bytes are changed
    // below.
    QBuffer buffer(&aJpeg);
    buffer.open(QIODevice::ReadOnly);
    if (!Read_JFIF_EXIF_IPTC_Sections(buffer, jfif, exif, iptc))
      throw EExifError("Unable to save IPTC data. The data are not a Jpeg file.");
  }
  if (!iptc.isEmpty()) {
    const TJpegSection &last = iptc.last();
    // DataSize counts the length field but not the two marker bytes, hence the + 2. With segments
    // at 20 and 65557 and a last DataSize of 4497, 70036 bytes are replaced.
    TExifInfo::ReplaceDataInStream(aJpeg, iptc.first().StartPosition, aSegments,
                                   last.StartPosition + last.DataSize + 2 - iptc.first().StartPosition);
  } else if (aSegments.isEmpty())
    return;
  else if (exif.Marker)
    TExifInfo::ReplaceDataInStream(aJpeg, exif.StartPosition + exif.DataSize + 2, aSegments, 0);
  else if (jfif.Marker)
    TExifInfo::ReplaceDataInStream(aJpeg, jfif.StartPosition + jfif.DataSize + 2, aSegments, 0);
  else
    TExifInfo::ReplaceDataInStream(aJpeg, 2, aSegments, 0);
}
