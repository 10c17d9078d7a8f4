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
// The text of a dataset's value: UTF-8 when valid, else Windows-1252,
// whatever the block declares, since programs add datasets to a block
// without looking at its declaration.
QString IIMText(const QByteArray &aValue);
// The preview datasets 2:200 to 2:202 hold bytes, not text.
bool IsBinaryIIMDataSet(uint8_t aRecord, uint8_t aDataSet);

// 1C, record, dataset, the length as two bytes big-endian, the value; a value
// longer than 32767 bytes gets the extended length (80 04 and four bytes).
QByteArray IIMDataset(uint8_t aRecord, uint8_t aDataSet, const QByteArray &aValue);
// The IIM dataset 1:90 that declares UTF-8 text.
QByteArray IIMUtf8Declaration();
// "8BIM", 04 04, an empty name, the size and aBlock padded to an even length;
// empty for an empty block.
QByteArray IPTC8BIMResource(const QByteArray &aBlock);
// The APP13 segments that carry the resources: FF ED, length, "Photoshop 3.0"
// and a zero byte, then the next part of the resources. Resources too large
// for one segment continue in the segments right after it, as Photoshop
// writes them.
QByteArray JpegAPP13Segment(const QByteArray &a8BIMData);
// The resources (as they follow "Photoshop 3.0\0") with the IPTC resource
// holding aIIMBlock (an empty block removes it; added when there was none)
// and the IPTC digest (0x0425) made the MD5 of the new block, or dropped with
// the block. Throws EExifError when the resources cannot be walked.
QByteArray ReplaceIPTCResource(const QByteArray &aResources, const QByteArray &aIIMBlock);
// The IPTC resource's data among the resources; empty when there is none.
QByteArray FindIPTCResourceData(const QByteArray &aResources);

bool IsPhotoshopSection(const TJpegSection &aSection);
// The resources a Photoshop APP13 segment carries (after "Photoshop 3.0\0").
QByteArray PhotoshopSectionResources(const TJpegSection &aSection);

// The IPTC of a JPEG file, for every reader and the writer alike: the first
// Photoshop APP13 segment and the Photoshop APP13 segments right after it,
// which continue its resources. Later Photoshop segments are not read.
class TPhotoshopRun {
public:
  // Takes the segments of a walk in order; true when aSection joins the run.
  bool Take(const TJpegSection &aSection);
  bool Found() const { return !Sections.isEmpty(); }
  // The next segment may still continue the run.
  bool Open() const { return fOpen; }
  // The first segment's Data followed by the resources of the others, as
  // TIPTC::Parse_JPEG_IPTC_Data reads them; empty without a run.
  QByteArray Data() const;
  // The resources of the segments after the first.
  QByteArray Continued() const;

  QList<TJpegSection> Sections;

private:
  bool fOpen = false;
};

// One pass over the first 21 segments before the picture data: the first
// APP1 (aExifSection, reset without one) and the Photoshop run's Data
// (aIPTCData). A damaged segment ends the walk; what came before it counts.
void Get_EXIF_And_IPTC_Data(QIODevice &aJpegStream, TJpegSection &aExifSection, QByteArray &aIPTCData);

// The last APP0, the last APP1 and the Photoshop run among the first 21
// segments (the segments continuing the run do not count), up to SOS or EOI
// (aIPTCSections, empty without one). False when the stream is no JPEG.
bool Read_JFIF_EXIF_IPTC_Sections(QIODevice &aJpegStream, TJpegSection &aJFIFSection, TJpegSection &aEXIFSection,
                                  QList<TJpegSection> &aIPTCSections);
// The resources of a JPEG image's Photoshop APP13 segments; empty without one.
QByteArray JpegPhotoshopResources(const QByteArray &aJpeg);
// Puts aSegments in place of the Photoshop APP13 segments, or after the APP1,
// after the APP0, or right after FF D8; an empty aSegments removes the old
// ones. Throws EExifError for data that are no JPEG.
void PutJpegAPP13Segment(QByteArray &aJpeg, const QByteArray &aSegments);
