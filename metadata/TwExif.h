#pragma once
// The metadata of one JPEG or TIFF file: the raw EXIF, IPTC and comment
// segments, the flat list of decoded tags, and the owned IPTC reader.

#include "metadata/TwExifDefs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

class TIPTC;
class TTIFFTag;

struct TJpegSection {
  QByteArray Data; // from the two length bytes on
  int32_t Marker = 0;
  int64_t StartPosition = 0;
  int32_t DataSize = 0;
};

enum TEXIFRawDataType : int32_t {
  erdfUnassigned = 0, erdfUByte = 1, erdfString = 2, erdfUShort = 3, erdfULong = 4, erdfURational = 5,
  erdfSByte = 6, erdfUndefined = 7, erdfSShort = 8, erdfSLong = 9, erdfSRational = 10, erdfSingle = 11,
  erdfDouble = 12
};
enum TTiffType : int32_t { ttEXIF = 0, ttGPS = 1, ttMaker = 2, ttCanon = 3 };
enum TExifMaker : int32_t {
  emUnknown = 0, emCanon = 1, emNikon1 = 2, emNikon2 = 3, emOlympus = 4, emCasio = 5, emFujiFilm = 6,
  emSeiko = 7, emSanjo = 8
};
enum TFileType : int32_t { ftJpeg = 0, ftTiff = 1, ftPSD = 2 };
enum THeaderParseType : int32_t {
  hptReadDataOnly = 0, hptEXIF = 1, hptIPTC = 2, hptEXIFIPTC = 3, hptJPEGComment = 4
};

struct TEXIFTag {
  bool IsMakerTag = false;
  QString Name;
  TExifSortType SortType = estString;
  int32_t Index = 0;
  QString ValueString;
  double ValueDateTime = 0;
  int64_t ValueInteger = 0;
  double ValueFloat = 0;
};

// State a formatter may carry from one entry to the next within one parse.
struct TGPSData {
  QString LatRef;
  QString LonRef;
};

using TExifFormatFunction = void (*)(TTIFFTag &aTag, TGPSData &aGPS);

// One directory entry while it is decoded.
class TTIFFTag {
public:
  explicit TTIFFTag(const TTiffHeader &aTiffHeader = TTiffHeader()) : TiffHeader(aTiffHeader) {}
  void Clear();
  void Assign(const TTIFFTag &aSource) { *this = aSource; }

  int32_t RawDataTypeInteger() const;
  void SetRawDataTypeInteger(int32_t aValue);
  int32_t RawDataTypeSize() const;

  uint32_t ComponentCount = 0;
  uint32_t DataByteCount = 0;
  uint32_t DataOffset = 0;
  TExifFormatFunction FormatFunction = nullptr;
  QString Name;
  QString Options;
  TByteView PData; // the value bytes inside the TIFF data
  QByteArray RawData;
  TEXIFRawDataType RawDataType = erdfUnassigned;
  TExifSortType SortType = estString;
  uint32_t TagNo = 0;
  uint32_t TagOffset = 0;
  TTiffHeader TiffHeader;
  TTiffType TiffType = ttEXIF;
  double ValueDateTime = 0;
  double ValueFloat = 0;
  int64_t ValueInteger = 0;
  int32_t ValueSDenominator = 0;
  int32_t ValueSNumerator = 0;
  QString ValueString;
  uint32_t ValueUDenominator = 0;
  uint32_t ValueUNumerator = 0;
};

class TExifInfo;
class TExifParse;
// Decodes a maker note within the parse that met it; installed by the
// maker-note decoders. Without one, maker notes add no tags.
using TMakerNoteDecoder = void (*)(TExifInfo &aInfo, TExifParse &aParse);
void SetMakerNoteDecoder(TMakerNoteDecoder aDecoder);

class TExifInfo {
public:
  TExifInfo();
  ~TExifInfo();
  TExifInfo(const TExifInfo &) = delete;
  TExifInfo &operator=(const TExifInfo &) = delete;

  void Clear();
  void Assign(const TExifInfo &aSource);
  // Throws EExifError ("Unable to load IPTC information. ...") on a fault;
  // tags decoded before it stay.
  bool LoadFromFile(const QString &aFileName, THeaderParseType aParseType);
  // Decodes EXIF (and keeps the segments) from a JPEG file image in memory.
  bool LoadFromJpegData(const QByteArray &aData, THeaderParseType aParseType);
  // Decodes the directories of TIFF data in memory (a whole TIFF file).
  bool LoadFromTiffData(const QByteArray &aData, THeaderParseType aParseType);
  void ParseIPTC();
  bool FindTag(const QString &aTagName, TEXIFTag &aTag) const;
  QString GetStringValue(const QString &aTagName) const;
  double GetDateTimeValue(const QString &aTagName) const;
  TExifSortType GetDataType(const QString &aTagName) const;
  QString GetJpegComment() const;
  QString JpegComment() const { return GetJpegComment(); }
  static QString LoadJpegComment(const QString &aFullFileName);
  bool ContainsEXIFInformation() const;
  void AddTag(const TTIFFTag &aTag, bool aIsMakerTag);
  bool EditUpdateFileModifiedTime() const { return fEditUpdateFileModifiedTime; }
  void SetEditUpdateFileModifiedTime(bool aValue) { fEditUpdateFileModifiedTime = aValue; }
  // Writers: each changes the file through a temporary file and a rename,
  // and puts its modification time back unless EditUpdateFileModifiedTime.
  // They throw EExifError; the file is then unchanged.
  void SaveJpegComment(const QString &aFullFileName, const QString &aJpegComment);
  static void SaveJpegCommentToJpegStream(QByteArray &aJpegStream, const QString &aJpegComment);
  // The last APP0 and the first COM among the leading segments (at most 21
  // others before the COM, none after SOS): the comment every reader shows.
  // False when the stream does not begin with FF D8.
  static bool Read_JFIF_Comment_Sections(QIODevice &aJpegStream, TJpegSection &aJFIFSection,
                                         TJpegSection &aCommentSection);
  static void ReplaceSection(QByteArray &aStream, const TJpegSection &aOldSection, const QByteArray &aNewData);
  static void ReplaceDataInStream(QByteArray &aStream, int64_t aOldDataStart, const QByteArray &aNewData,
                                  int64_t aOldDataSize);
  // Writes IPTC (the owned TIPTC) into a JPEG file; Tiff files are refused.
  void SaveIPTC(const QString &aFullFileName);
  void SaveIPTCToJpegStream(QByteArray &aJpegStream);
  const TJpegSection &ExifSection() const { return fExifSection; }
  const TJpegSection &IPTCSection() const { return fIPTCSection; }
  const TJpegSection &CommentSection() const { return fCommentSection; }
  TFileType FileType() const { return fFileType; }

  QString CameraMakeID;
  TByteView CommentPosn;
  int32_t CommentSize = 0;
  TExifMaker ExifMaker = emUnknown;
  int32_t ExifVersion = 0;
  QString (*Function_TableTagsFormat)(TTIFFTag &) = nullptr;
  int32_t ImageRotation = 0;
  TTiffHeader MakerTiffHeader;
  TByteView PMakerData;
  QString CameraModel;
  std::unique_ptr<TIPTC> IPTC;
  bool MotorolaOrder = false;
  QList<TEXIFTag> Tags;
  // Called with every directory entry the walk decodes, before it is named;
  // for checks against other readers.
  std::function<void(const TTIFFTag &)> EntryObserver;

private:
  friend class TExifParse;
  bool ReadSegments(class QIODevice &aStream);
  void EditJpegFile(const QString &aFullFileName, const QString &aNotJpeg,
                    const std::function<void(QByteArray &)> &aEdit) const;
  bool LoadJpeg(QIODevice &aStream, THeaderParseType aParseType);
  void ParseEXIFSection();
  bool LoadTiff(const QByteArray &aData, THeaderParseType aParseType);
  void ProcessExifMakerData(TExifParse &aParse);

  TJpegSection fCommentSection;
  bool fEditUpdateFileModifiedTime = false;
  TJpegSection fExifSection;
  TFileType fFileType = ftJpeg;
  TJpegSection fIPTCSection;
  std::unique_ptr<TTIFFTag> fIPTCTiffTag;
  QByteArray fTiffData; // the TIFF file while it is parsed
};
