/*
 * Fetches IPTC fields from a JPEG or TIFF file, choosing the way in by file extension. JPEG data
 * come from the Photoshop run, TIFF data from tag 33723 of the first IFD, and both are parsed into
 * a TIPTC. The TIFF functions throw on an invalid header; the file functions turn exceptions into
 * false.
 */
#include "metadata/IPTCUtils.h"

#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"

#include <QFile>
#include <QFileInfo>

// The header and tag hold views into aTiffData, which must outlive their use.
bool ReadIPTCDataFromTiff(const QByteArray &aTiffData, TTiffHeader &aTiffHeader, TTIFFTag &aTiffTag)
{
  aTiffHeader.Pointer = TByteView(aTiffData);
  if (!ReadTiffHeader(aTiffHeader))
    throw EExifError("Unable to read IPTC information. Invalid Tiff header.");
  aTiffTag.TiffHeader = aTiffHeader;
  aTiffTag.Clear();
  const TByteView tiff = aTiffHeader.Pointer;
  const uint64_t ifd = uint32_t(aTiffHeader.OffsetToIFD);
  const auto count = tiff.U16(ifd, aTiffHeader.MotorolaOrder);
  if (!count)
    return false;
  for (uint32_t i = 0; i < *count; ++i) {
    // An IFD is a two-byte count followed by 12-byte entries: with the IFD at 8, entry 2 starts at
    // 34.
    const uint64_t entry = ifd + 2 + 12 * uint64_t(i);
    const auto tagNo = tiff.U16(entry, aTiffHeader.MotorolaOrder);
    // An entry beyond the data ends the search as not found, without an exception.
    if (!tagNo)
      return false;
    if (*tagNo == 33723)
      return ReadTiffTag(aTiffTag, tiff, entry, aTiffHeader.MotorolaOrder);
  }
  return false;
}

bool ReadIPTCDataFromTiff(QIODevice &aStream, TTiffHeader &aTiffHeader, TTIFFTag &aTiffTag)
{
  const QByteArray data = aStream.readAll();
  const bool found = ReadIPTCDataFromTiff(data, aTiffHeader, aTiffTag);
  aTiffTag.PData = TByteView(); // the data die here
  aTiffHeader.Pointer = TByteView();
  aTiffTag.TiffHeader.Pointer = TByteView();
  return found;
}

bool ReadIPTCFromFile(const QString &aFullFileName, TIPTC &aIPTC)
{
  try {
    QFile file(aFullFileName);
    const QString ext = QFileInfo(aFullFileName).suffix().toLower();
    if (!file.open(QIODevice::ReadOnly))
      return false;
    if (ext == "jpg" || ext == "jpeg") {
      TJpegSection exif;
      QByteArray data;
      Get_EXIF_And_IPTC_Data(file, exif, data);
      if (data.isEmpty())
        return false;
      aIPTC.Parse_JPEG_IPTC_Data(TByteView(data));
    } else if (IsTiffFileName(aFullFileName)) {
      TTiffHeader header;
      TTIFFTag tag;
      if (!ReadIPTCDataFromTiff(file, header, tag))
        return false;
      // RawData is used because the stream overload has already emptied PData.
      aIPTC.Parse_IPTC_Segment(TByteView(tag.RawData));
    } else {
      return false;
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// Reads and parses the whole file on each call; for several fields, call ReadIPTCFromFile once and
// look them up in its result.
bool ReadIPTCTagFromFile(const QString &aFullFileName, const QString &aIPTCTagName, TIPTCTag &aIPTCTag)
{
  TIPTC iptc;
  return ReadIPTCFromFile(aFullFileName, iptc) && iptc.TagByName(aIPTCTagName, aIPTCTag);
}
