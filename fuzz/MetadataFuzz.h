#pragma once
// One input through every reader of outside metadata: the JPEG segment walk,
// the TIFF/EXIF directory walk with the maker notes, the IPTC resource and
// dataset walks and the single-tag readers. Shared by the libFuzzer target and the corpus replay.

#include "metadata/ExifUtils.h"
#include "metadata/Exifrotation.h"
#include "metadata/TwExif.h"
#include "metadata/TwExifMakerData.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

inline void FuzzMetadataInput(const uint8_t *aData, size_t aSize)
{
  static const bool installed = (InstallMakerNoteDecoders(), true);
  (void)installed;
  const QByteArray bytes(reinterpret_cast<const char *>(aData), qsizetype(aSize));
  const TByteView view(bytes);
  TExifInfo info;
  try {
    info.LoadFromJpegData(bytes, hptEXIFIPTC);
  } catch (const EExifError &) {
  }
  info.ParseIPTC();
  (void)info.GetJpegComment();
  try {
    info.LoadFromTiffData(bytes, hptEXIF);
    info.ParseIPTC();
  } catch (const EExifError &) {
  }
  // The data as an APP13 segment, as a bare dataset block, as TIFF data.
  TIPTC iptc;
  iptc.Parse_JPEG_IPTC_Data(view);
  iptc.Parse_IPTC_Segment(view);
  iptc.SortTags();
  TEXIFTag tag;
  ReadEXIFGeneralTag_From_EXIFTiffSection(view, 33434, tag);
  // One Canon tag of each kind: a whole entry, array elements, a custom function.
  for (const char *name : {"ImageType", "FileNumber", "LongFocal", "ISOSpeedRatings", "F12MirrorLockup"})
    ReadEXIFMakerTag_From_EXIFTiffSection(view, name, tag);
  // The writers, on the data as a JPEG image and as EXIF segment data in memory,
  // and the template reader.
  QByteArray jpeg = bytes;
  try {
    TExifInfo::SaveJpegCommentToJpegStream(jpeg, "fuzz");
  } catch (const EExifError &) {
  }
  jpeg = bytes;
  (void)GetEXIFRotationFromStream(jpeg);
  (void)WriteEXIFRotationToStream(jpeg, 90);
  QByteArray segment = QByteArray("Exif\0\0", 6) + bytes;
  (void)WriteEXIFRotationToSegment(segment, 90);
  TIPTCData data;
  try {
    data.LoadFromJpegData(bytes);
    data.SetString(120, "fuzz");
    jpeg = bytes;
    data.SaveToJpegData(jpeg);
  } catch (const EExifError &) {
  }
  LoadIPTCDataFromXML(data, QString::fromUtf8(bytes), IPTCLoadOptions({IloAddKeywords}));
}
