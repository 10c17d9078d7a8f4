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

enum TExifMaker : int32_t {
  emUnknown = 0,
  emCanon = 1,
  emNikon1 = 2,
  emNikon2 = 3,
  emOlympus = 4,
  emCasio = 5,
  emFujiFilm = 6,
  emSeiko = 7,
  emSanjo = 8
};
enum TFileType : int32_t { ftJpeg = 0, ftTiff = 1, ftPSD = 2 };
enum THeaderParseType : int32_t { hptReadDataOnly = 0, hptEXIF = 1, hptIPTC = 2, hptEXIFIPTC = 3, hptJPEGComment = 4 };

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
  // The resources of the Photoshop APP13 segments right after fIPTCSection:
  // large resources continue there.
  QByteArray fIPTCContinued;
  std::unique_ptr<TTIFFTag> fIPTCTiffTag;
  QByteArray fTiffData; // the TIFF file while it is parsed
};
