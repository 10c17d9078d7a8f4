#include "metadata/TExifParse.h"

#include "metadata/ExifUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExifFormat_Tag.h"

void TExifParse::ProcessIFDDir(const TTiffHeader &aHeader, uint64_t aIFDOffset, TTiffType aTiffType,
                               const TEntryHandler &aMakerEntry)
{
  const TByteView tiff = aHeader.Pointer;
  if (fDepth >= kMaxDepth || aIFDOffset >= tiff.Size())
    return;
  // A directory pointing back at one already walked is not walked again.
  if (!fVisited.insert(tiff.Data() + aIFDOffset).second)
    return;
  const auto count = tiff.U16(aIFDOffset, fInfo.MotorolaOrder);
  if (!count)
    return;
  ++fDepth;
  TTIFFTag tag(aHeader);
  for (uint32_t i = 0; i < *count && fEntries < kMaxEntries; ++i, ++fEntries) {
    tag.Clear();
    tag.TiffType = aTiffType;
    const uint64_t entry = aIFDOffset + 2 + 12 * uint64_t(i);
    if (!tiff.Contains(entry, 12))
      break; // the directory runs past the data
    // An entry with a bad type, no values or values outside the data is
    // passed over alone: the entries after it (Make, Model, GPS) still count.
    if (!ReadTiffTag(tag, tiff, entry, fInfo.MotorolaOrder))
      continue;
    fValueBytes += tag.DataByteCount;
    if (fValueBytes > kMaxValueBytes)
      break;
    if (fInfo.EntryObserver)
      fInfo.EntryObserver(tag);
    if (aTiffType != ttEXIF && aTiffType != ttGPS) {
      if (!aMakerEntry)
        break;
      aMakerEntry(tag);
      continue;
    }
    ReadTiffTableData(tag);
    FormatEXIFTiffTag(tag, fGPS);
    if (aTiffType == ttEXIF)
      PerformEXIFSegmentTasks(tag);
    else
      PerformGPSSegmentTasks(tag);
    fInfo.AddTag(tag, false);
  }
  --fDepth;
}

void TExifParse::PerformEXIFSegmentTasks(TTIFFTag &aTag)
{
  const TTiffHeader &header = aTag.TiffHeader;
  switch (aTag.TagNo) {
  case 271: fInfo.CameraMakeID = aTag.ValueString; break;
  case 272: fInfo.CameraModel = aTag.ValueString; break;
  case 274:
    fInfo.ImageRotation = aTag.ValueInteger == 3 ? 180 : aTag.ValueInteger == 6 ? 270 : aTag.ValueInteger == 8 ? 90 : 0;
    break;
  case 33723:
    if (!fInfo.fIPTCTiffTag)
      fInfo.fIPTCTiffTag = std::make_unique<TTIFFTag>(header);
    fInfo.fIPTCTiffTag->RawData = aTag.RawData;
    break;
  case 34665:
  case 40965: {
    const int32_t offset = GetExifSignedLong(aTag.PData, header.MotorolaOrder);
    if (offset > 8)
      ProcessIFDDir(header, uint32_t(offset), aTag.TiffType);
    break;
  }
  case 34853:
    aTag.TiffType = ttGPS;
    ReadGPSReferences(header, GetExifUnsignedLong(aTag.PData, header.MotorolaOrder));
    ProcessIFDDir(header, GetExifUnsignedLong(aTag.PData, header.MotorolaOrder), ttGPS);
    break;
  case 36864: fInfo.ExifVersion = int32_t(aTag.ValueInteger); break;
  case 37500:
    fInfo.PMakerData = aTag.PData;
    fInfo.MakerTiffHeader = header;
    break;
  case 37510:
    fInfo.CommentPosn = aTag.PData;
    fInfo.CommentSize = int32_t(aTag.ValueString.size());
    break;
  default: break;
  }
}

void TExifParse::PerformGPSSegmentTasks(TTIFFTag &aTag)
{
  // Decimal degrees only from degrees, minutes and seconds: a coordinate
  // stored as text has none.
  if ((aTag.TagNo != 2 && aTag.TagNo != 4) || !IsGPSCoordinateValue(aTag))
    return;
  const QString name = aTag.Name, text = aTag.ValueString;
  aTag.Name = aTag.TagNo == 2 ? "GPSLatitudeDeg" : "GPSLongitudeDeg";
  aTag.ValueString = FormatFloatPattern(aTag.ValueFloat, "0.######");
  fInfo.AddTag(aTag, false);
  aTag.Name = name;
  aTag.ValueString = text;
}

void TExifParse::ReadGPSReferences(const TTiffHeader &aHeader, uint64_t aIFDOffset)
{
  // Some writers store a reference after its coordinate; the coordinate's
  // sign must not depend on the order.
  const TByteView tiff = aHeader.Pointer;
  const auto count = tiff.U16(aIFDOffset, fInfo.MotorolaOrder);
  TTIFFTag tag(aHeader);
  bool latitude = false, longitude = false;
  for (uint32_t i = 0; count && i < *count && !(latitude && longitude); ++i) {
    const uint64_t entry = aIFDOffset + 2 + 12 * uint64_t(i);
    const auto number = tiff.U16(entry, fInfo.MotorolaOrder);
    const auto values = tiff.U32(entry + 4, fInfo.MotorolaOrder);
    if (!number || !values)
      break;
    // A reference is a letter: a long value is no reference worth copying.
    if ((*number != 1 && *number != 3) || *values > 8)
      continue;
    (*number == 1 ? latitude : longitude) = true;
    tag.Clear();
    tag.TiffType = ttGPS;
    if (!ReadTiffTag(tag, tiff, entry, fInfo.MotorolaOrder))
      continue;
    ReadTiffTableData(tag);
    FormatEXIFTiffTag(tag, fGPS);
  }
}
