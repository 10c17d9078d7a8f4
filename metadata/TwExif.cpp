/*
 * Loads the metadata of JPEG and TIFF pictures into a TExifInfo. A JPEG is walked segment by
 * segment and its EXIF, Photoshop and comment segments are kept raw before decoding; a TIFF is
 * handled as one block. For EXIF, both routes run a TExifParse over the directories to fill Tags
 * and then call the installed maker-note decoder, which relies on the make and version found by
 * that walk. ParseIPTC decodes the bytes a load has kept, so it must come after one. Loading
 * begins with Clear, which lets an object be reused.
 */
#include "metadata/TwExif.h"

#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"
#include "metadata/IPTCUtils.h"
#include "metadata/TExifParse.h"
#include "metadata/TwIPTC.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace {
// Shared by all TExifInfo objects and atomic, since pictures may be parsed on several threads.
std::atomic<TMakerNoteDecoder> gMakerNoteDecoder{nullptr};

const char kLoadError[] = "Unable to load IPTC information. ";

struct TMakerPrefix {
  const char *Make;
  TExifMaker Maker;
};
// Make is compared with the first five letters of the camera make in upper case, so each entry
// must be exactly five capitals: "Olympus" is matched as "OLYMP".
const TMakerPrefix kMakers[] = {{"CANON", emCanon},    {"OLYMP", emOlympus}, {"CASIO", emCasio},
                                {"FUJIF", emFujiFilm}, {"SEIKO", emSeiko},   {"SANYO", emSanjo}};
} // namespace

void SetMakerNoteDecoder(TMakerNoteDecoder aDecoder)
{
  gMakerNoteDecoder = aDecoder;
}

TExifInfo::TExifInfo() : IPTC(std::make_unique<TIPTC>())
{
  Clear();
}
TExifInfo::~TExifInfo() = default;

void TExifInfo::Clear()
{
  // EntryObserver is not reset here, so an observer set before a load stays in force during it.
  ResetJpegSection(fExifSection);
  ResetJpegSection(fIPTCSection);
  fIPTCContinued.clear();
  ResetJpegSection(fCommentSection);
  if (fIPTCTiffTag)
    fIPTCTiffTag->Clear();
  CameraMakeID.clear();
  CameraModel.clear();
  // This view, like PMakerData and the maker header, points into bytes owned by the object, so it
  // must not outlive them.
  CommentPosn = TByteView();
  CommentSize = 0;
  ExifMaker = emUnknown;
  ExifVersion = 0;
  fEditUpdateFileModifiedTime = false;
  fFileType = ftJpeg;
  Function_TableTagsFormat = nullptr;
  ImageRotation = 0;
  MakerTiffHeader.Pointer = TByteView();
  PMakerData = TByteView();
  IPTC->Clear();
  MotorolaOrder = false;
  Tags.clear();
  fTiffData.clear();
}

void TExifInfo::AddTag(const TTIFFTag &aTag, bool aIsMakerTag)
{
  if (Tags.isEmpty())
    Tags.reserve(64);
  // The element is created in the list and filled there, which spares a copy of its strings.
  TEXIFTag &tag = Tags.emplace_back();
  TiffTag2ExifTag(aTag, aIsMakerTag, tag);
}

void TExifInfo::Assign(const TExifInfo &aSource)
{
  if (&aSource == this)
    return;
  fExifSection = aSource.fExifSection;
  fIPTCSection = aSource.fIPTCSection;
  fIPTCContinued = aSource.fIPTCContinued;
  fCommentSection = aSource.fCommentSection;
  if (fIPTCTiffTag && aSource.fIPTCTiffTag)
    fIPTCTiffTag->Assign(*aSource.fIPTCTiffTag);
  CameraMakeID = aSource.CameraMakeID;
  CommentPosn = aSource.CommentPosn;
  CommentSize = aSource.CommentSize;
  ExifMaker = aSource.ExifMaker;
  ExifVersion = aSource.ExifVersion;
  fEditUpdateFileModifiedTime = aSource.fEditUpdateFileModifiedTime;
  fFileType = aSource.fFileType;
  Function_TableTagsFormat = aSource.Function_TableTagsFormat;
  ImageRotation = aSource.ImageRotation;
  MakerTiffHeader.Pointer = aSource.MakerTiffHeader.Pointer;
  PMakerData = aSource.PMakerData;
  CameraModel = aSource.CameraModel;
  IPTC->Assign(*aSource.IPTC);
  MotorolaOrder = aSource.MotorolaOrder;
  Tags = aSource.Tags;
}

bool TExifInfo::ReadSegments(QIODevice &aStream)
{
  if (!ReadJPEGMarker(aStream))
    return false;
  bool app1 = false, com = false;
  TPhotoshopRun run;
  TJpegSection section;
  // Stops as soon as an APP1, a finished Photoshop run and a comment have been met, so the rest of
  // the file need not be read.
  for (bool more = true; more && !(app1 && run.Found() && com && !run.Open());) {
    // The end of the file ends the walk; a segment cut short still counts.
    more = ReadJPEGSectionFromStream(aStream, section);
    // 217 (FF D9) ends the image and 218 (FF DA) starts the scan data, after which no more header
    // segments are looked for.
    if ((!more && section.Data.isEmpty()) || section.Marker == 217 || section.Marker == 218)
      break;
    // An open run gets first claim on the section, as a large resource may continue there; one it
    // does not take goes on to the switch.
    if (run.Open() && run.Take(section))
      continue;
    switch (section.Marker) {
    case 225:
      // The first valid EXIF segment wins; APP1 segments with other content fail the header check.
      if (fExifSection.Marker == 0 && IsValidJPEGEXIFHeader(TByteView(section.Data)))
        fExifSection = section;
      app1 = true;
      break;
    case 237: run.Take(section); break;
    case 254:
      // The first one: the comment writer edits that one too.
      if (!com)
        fCommentSection = section;
      com = true;
      break;
    default: break;
    }
  }
  if (run.Found()) {
    // The first section is kept as it stands and the continued bytes apart from it; ParseIPTC
    // joins the two again.
    fIPTCSection = run.Sections.first();
    fIPTCContinued = run.Continued();
  }
  return ContainsEXIFInformation();
}

void TExifInfo::ParseEXIFSection()
{
  const TByteView section(fExifSection.Data);
  if (section.Size() == 0 || !IsValidJPEGEXIFHeader(section))
    return;
  TTiffHeader header;
  // Skips the two length bytes and the six of the "Exif" signature, because TIFF offsets count
  // from the byte after them.
  header.Pointer = section.From(8);
  if (!ReadTiffHeader(header))
    throw EExifError("Unable to read Exif information. Illegal Tiff header.");
  MotorolaOrder = header.MotorolaOrder;
  TExifParse parse(*this);
  // Must run before ProcessExifMakerData: the walk sets PMakerData, CameraMakeID and ExifVersion.
  parse.ProcessIFDDir(header, uint32_t(header.OffsetToIFD), ttEXIF);
  ProcessExifMakerData(parse);
}

void TExifInfo::ProcessExifMakerData(TExifParse &aParse)
{
  if (PMakerData.IsNull())
    return;
  const QString make = CameraMakeID.left(5).toUpper();
  // A Nikon note is emNikon1 only if it begins with "Nikon" and the version is at most 210;
  // version 220 gives emNikon2 whatever the note begins with.
  ExifMaker =
      make == "NIKON" ? (ExifVersion > 210 || !PMakerData.StartsWith(0, "Nikon", 5) ? emNikon2 : emNikon1) : emUnknown;
  for (const TMakerPrefix &m : kMakers)
    if (make == m.Make)
      ExifMaker = m.Maker;
  // Loaded once, so the null test and the call use the same pointer even if another thread
  // installs a decoder in between.
  if (const TMakerNoteDecoder decoder = gMakerNoteDecoder.load()) {
    try {
      decoder(*this, aParse);
    } catch (const std::exception &) {
      // A broken maker note loses its own tags only.
    }
  }
}

// Without a file-system call: this runs for every picture of a folder.
static bool HasExtension(const QString &aFileName, std::initializer_list<const char *> aExtensions)
{
  const qsizetype dot = aFileName.lastIndexOf('.');
  // A slash after the last dot means that the dot belongs to a folder, as in "a.b/photo", and the
  // file has no extension.
  if (dot < 0 || aFileName.indexOf('/', dot) >= 0)
    return false;
  const QStringView ext = QStringView(aFileName).mid(dot + 1);
  for (const char *e : aExtensions)
    if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool TExifInfo::LoadFromFile(const QString &aFileName, THeaderParseType aParseType)
{
  Clear();
  const bool jpeg = HasExtension(aFileName, {"jpg", "jpeg"});
  if (!jpeg && !HasExtension(aFileName, {"tif", "tiff"}))
    return false;
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  if (!jpeg)
    return LoadFromTiffData(file.readAll(), aParseType);
  return LoadJpeg(file, aParseType);
}

bool TExifInfo::LoadFromJpegData(const QByteArray &aData, THeaderParseType aParseType)
{
  Clear();
  QBuffer buffer;
  buffer.setData(aData);
  buffer.open(QIODevice::ReadOnly);
  return LoadJpeg(buffer, aParseType);
}

bool TExifInfo::LoadJpeg(QIODevice &aStream, THeaderParseType aParseType)
{
  bool result = false;
  std::string fault;
  try {
    result = ReadSegments(aStream);
  } catch (const EExifError &e) {
    // A broken segment ends the walk; what was kept before it is still decoded.
    fault = e.what();
    result = ContainsEXIFInformation();
  }
  try {
    // With hptEXIFIPTC only EXIF is decoded here; the IPTC bytes stay in their section until
    // ParseIPTC is called.
    if (aParseType == hptEXIF || aParseType == hptEXIFIPTC)
      ParseEXIFSection();
    else if (aParseType == hptIPTC)
      ParseIPTC();
  } catch (const EExifError &e) {
    fault = e.what();
  }
  // Thrown only now, so that the segments and tags gathered despite the fault stay in the object.
  // If both steps failed, the message is that of the second.
  if (!fault.empty())
    throw EExifError(kLoadError + fault);
  return result;
}

bool TExifInfo::LoadFromTiffData(const QByteArray &aData, THeaderParseType aParseType)
{
  Clear();
  fFileType = ftTiff;
  try {
    return LoadTiff(aData, aParseType);
  } catch (const EExifError &e) {
    throw EExifError(kLoadError + std::string(e.what()));
  }
}

bool TExifInfo::LoadTiff(const QByteArray &aData, THeaderParseType aParseType)
{
  if (aParseType == hptIPTC) {
    TTiffHeader header;
    if (!fIPTCTiffTag)
      fIPTCTiffTag = std::make_unique<TTIFFTag>();
    const bool found = ReadIPTCDataFromTiff(aData, header, *fIPTCTiffTag);
    // Only the views are dropped; ParseIPTC later reads RawData.
    fIPTCTiffTag->PData = fIPTCTiffTag->TiffHeader.Pointer = TByteView(); // aData is the caller's
    return found;
  }
  if (aParseType != hptEXIF && aParseType != hptEXIFIPTC)
    return false;
  // Held in a member because the tags and the maker-note decoder look into these bytes through
  // views until the parse is over.
  fTiffData = aData;
  TTiffHeader header;
  header.Pointer = TByteView(fTiffData);
  if (!ReadTiffHeader(header))
    throw EExifError("Unable to read IPTC header.");
  MotorolaOrder = header.MotorolaOrder;
  TExifParse parse(*this);
  parse.ProcessIFDDir(header, uint32_t(header.OffsetToIFD), ttEXIF);
  ProcessExifMakerData(parse);
  // The addresses into the file copy are only valid during the parse.
  PMakerData = TByteView();
  MakerTiffHeader.Pointer = TByteView();
  CommentPosn = TByteView();
  if (fIPTCTiffTag)
    fIPTCTiffTag->PData = TByteView();
  fTiffData.clear();
  return true;
}

void TExifInfo::ParseIPTC()
{
  if (fFileType == ftJpeg) {
    // The joined bytes must stay in a named variable, as the view does not own them.
    const QByteArray data = fIPTCSection.Data + fIPTCContinued;
    IPTC->Parse_JPEG_IPTC_Data(TByteView(data));
  } else if (fFileType == ftTiff && fIPTCTiffTag)
    IPTC->Parse_IPTC_Segment(TByteView(fIPTCTiffTag->RawData));
}

bool TExifInfo::FindTag(const QString &aTagName, TEXIFTag &aTag) const
{
  const QString name = aTagName.trimmed();
  // A linear search that ignores case; if a name occurs twice, the first tag wins. Without a match
  // aTag is left untouched.
  for (const TEXIFTag &t : Tags)
    if (t.Name.compare(name, Qt::CaseInsensitive) == 0) {
      aTag = t;
      return true;
    }
  return false;
}

QString TExifInfo::GetStringValue(const QString &aTagName) const
{
  TEXIFTag tag;
  return FindTag(aTagName, tag) ? tag.ValueString : QString();
}

double TExifInfo::GetDateTimeValue(const QString &aTagName) const
{
  TEXIFTag tag;
  // 0.0 stands for an unknown tag.
  return FindTag(aTagName, tag) ? tag.ValueDateTime : 0.0;
}

TExifSortType TExifInfo::GetDataType(const QString &aTagName) const
{
  TEXIFTag tag;
  return FindTag(aTagName, tag) ? tag.SortType : estString;
}

static QString CommentText(const TJpegSection &aSection)
{
  const TByteView data(aSection.Data);
  // The big-endian length counts its own two bytes, so a length of 7 means 5 bytes of text. If the
  // data is shorter than that, mid returns what there is.
  const auto length = data.U16(0, true);
  if (!length || *length < 2)
    return QString();
  return AnsiToString(TrimBytes(aSection.Data.mid(2, *length - 2)));
}

QString TExifInfo::GetJpegComment() const
{
  return CommentText(fCommentSection);
}

QString TExifInfo::LoadJpegComment(const QString &aFullFileName)
{
  QFile file(aFullFileName);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  TJpegSection jfif, comment;
  // A fault while reading is swallowed, and whatever has reached comment by then is still used.
  try {
    Read_JFIF_Comment_Sections(file, jfif, comment);
  } catch (const EExifError &) {
  }
  // Fewer than three bytes hold a length but no text.
  return comment.Data.size() < 3 ? QString() : CommentText(comment);
}

bool TExifInfo::ContainsEXIFInformation() const
{
  return fExifSection.Marker != 0 || fIPTCSection.Marker != 0 || fCommentSection.Marker != 0;
}
