#pragma once
// The one APP13 writer: IIM datasets, the IPTC image resource, the Photoshop
// segment around it and its place in a JPEG file. Both IPTC models write
// through it; every resource other than IPTC stays byte for byte.

#include "metadata/TwExif.h"

#include <QByteArray>

class QIODevice;

struct TIIMDataset {
  uint8_t Record;
  uint8_t Number;
  QByteArray Value;
};
// The datasets of an IIM block in order: bytes before a 1C are skipped, a
// dataset cut short ends the block. With aExtendedLengths a length with its
// top bit set gives the size of the real length that follows.
QList<TIIMDataset> ReadIIMDatasets(TByteView aBlock, bool aExtendedLengths);
// Whether dataset 1:90 declares UTF-8.
bool IIMDeclaresUtf8(const QList<TIIMDataset> &aDatasets);

// 1C, record, dataset, the length as two bytes big-endian, the value.
QByteArray IIMDataset(uint8_t aRecord, uint8_t aDataSet, const QByteArray &aValue);
// The IIM dataset 1:90 that declares UTF-8 text.
QByteArray IIMUtf8Declaration();
// "8BIM", 04 04, an empty name, the size and aBlock padded to an even length;
// empty for an empty block. Throws EExifError above 65000 bytes.
QByteArray IPTC8BIMResource(const QByteArray &aBlock);
// The whole segment FF ED, length, "Photoshop 3.0" and a zero byte, then the
// resources. Throws EExifError above 65000 bytes.
QByteArray JpegAPP13Segment(const QByteArray &a8BIMData);
// The resources (as they follow "Photoshop 3.0\0") with the IPTC resource
// replaced by aNewResource (empty removes it), or aNewResource appended when
// there was none. Throws EExifError when the resources cannot be walked.
QByteArray ReplaceIPTCResource(const QByteArray &aResources, const QByteArray &aNewResource);
// The IPTC resource's data among the resources; empty when there is none.
QByteArray FindIPTCResourceData(const QByteArray &aResources);

// The last APP0, the last APP1 and the first Photoshop APP13 among the first
// 21 segments, up to SOS or EOI. False when the stream is no JPEG.
bool Read_JFIF_EXIF_IPTC_Sections(QIODevice &aJpegStream, TJpegSection &aJFIFSection, TJpegSection &aEXIFSection,
                                  TJpegSection &aIPTCSection);
// The resources of a JPEG image's Photoshop APP13 segment; empty without one.
QByteArray JpegPhotoshopResources(const QByteArray &aJpeg);
// Puts aSegment in place of the Photoshop APP13 segment, or after the APP1,
// after the APP0, or right after FF D8; an empty aSegment removes the old
// one. Throws EExifError for data that are no JPEG.
void PutJpegAPP13Segment(QByteArray &aJpeg, const QByteArray &aSegment);
