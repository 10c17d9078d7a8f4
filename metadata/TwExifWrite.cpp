// The JPEG comment and IPTC writers of TExifInfo and the segment splicing
// they use.

#include "metadata/TwExif.h"

#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"
#include "metadata/MetaFileWrite.h"
#include "metadata/TwIPTC.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

constexpr qsizetype kMaxCommentBytes = 65530;

// The whole COM segment for a comment, empty for an empty comment. UTF-8,
// cut on a character boundary.
QByteArray CommentSegment(const QString &aJpegComment)
{
  // UTF-8 keeps characters up to 32 as single bytes: trimming bytes is the same.
  QByteArray text = TrimBytes(aJpegComment.toUtf8());
  if (text.size() > kMaxCommentBytes) {
    qsizetype cut = kMaxCommentBytes;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
      --cut;
    text.truncate(cut);
  }
  if (text.isEmpty())
    return QByteArray();
  const qsizetype length = text.size() + 2;
  return QByteArray("\xFF\xFE", 2) + char(length >> 8) + char(length & 0xFF) + text;
}

bool IsJpegExtension(const QString &aFileName)
{
  const QString ext = QFileInfo(aFileName).suffix().toLower();
  return ext == "jpg" || ext == "jpeg";
}

} // namespace

bool TExifInfo::Read_JFIF_Comment_Sections(QIODevice &aJpegStream, TJpegSection &aJFIFSection,
                                           TJpegSection &aCommentSection)
{
  ResetJpegSection(aJFIFSection);
  ResetJpegSection(aCommentSection);
  // At most 21 other segments before the comment.
  return WalkJPEGSections(aJpegStream, 22, [&](const TJpegSection &aSection) {
    if (aSection.Marker == 224)
      aJFIFSection = aSection;
    if (aSection.Marker != 254)
      return true;
    aCommentSection = aSection;
    return false;
  });
}

void TExifInfo::ReplaceDataInStream(QByteArray &aStream, int64_t aOldDataStart, const QByteArray &aNewData,
                                    int64_t aOldDataSize)
{
  aStream = aStream.left(qsizetype(aOldDataStart)) + aNewData + aStream.mid(qsizetype(aOldDataStart + aOldDataSize));
}

void TExifInfo::ReplaceSection(QByteArray &aStream, const TJpegSection &aOldSection, const QByteArray &aNewData)
{
  ReplaceDataInStream(aStream, aOldSection.StartPosition, aNewData, int64_t(aOldSection.DataSize) + 2);
}

void TExifInfo::SaveJpegCommentToJpegStream(QByteArray &aJpegStream, const QString &aJpegComment)
{
  TJpegSection jfif, comment;
  {
    QBuffer buffer(&aJpegStream);
    buffer.open(QIODevice::ReadOnly);
    if (!Read_JFIF_Comment_Sections(buffer, jfif, comment))
      throw EExifError("Unable to save JPEG comment data. The data are not a Jpeg file.");
  }
  if (comment.Marker == 254 && comment.Data.size() != comment.DataSize)
    throw EExifError("Unable to save JPEG comment data. The comment segment is cut short.");
  const QByteArray segment = CommentSegment(aJpegComment);
  if (comment.Marker == 254)
    ReplaceSection(aJpegStream, comment, segment);
  else if (segment.isEmpty())
    return;
  else if (jfif.Marker == 224)
    ReplaceDataInStream(aJpegStream, jfif.StartPosition + jfif.DataSize + 2, segment, 0);
  else
    ReplaceDataInStream(aJpegStream, 2, segment, 0);
}

// Reads a JPEG file, lets aEdit change its image and writes it back when it
// changed. aNotJpeg is raised for a file that is no JPEG.
void TExifInfo::EditJpegFile(const QString &aFullFileName, const QString &aNotJpeg,
                             const std::function<void(QByteArray &)> &aEdit) const
{
  if (!IsJpegExtension(aFullFileName))
    throw EExifError(aNotJpeg.toStdString());
  const QByteArray original = ReadWholeFile(aFullFileName);
  if (!original.startsWith("\xFF\xD8"))
    throw EExifError(aNotJpeg.toStdString());
  QByteArray edited = original;
  aEdit(edited);
  if (edited != original)
    SaveFileSafely(aFullFileName, edited, fEditUpdateFileModifiedTime);
}

void TExifInfo::SaveJpegComment(const QString &aFullFileName, const QString &aJpegComment)
{
  EditJpegFile(aFullFileName, "Unable to save JPEG comment data. File \"" + aFullFileName + "\" is not a Jpeg file.",
               [&](QByteArray &aJpeg) { SaveJpegCommentToJpegStream(aJpeg, aJpegComment); });
}

void TExifInfo::SaveIPTCToJpegStream(QByteArray &aJpegStream)
{
  // Nothing to write removes nothing: the segment in the stream may be one
  // this container never read.
  const QByteArray segment = IPTC->Create_JPEG_IPTC_Segment();
  if (!segment.isEmpty())
    PutJpegAPP13Segment(aJpegStream, segment);
}

void TExifInfo::SaveIPTC(const QString &aFullFileName)
{
  const QString file = "Unable to save IPTC data. File \"" + aFullFileName + "\"";
  if (IsTiffFileName(aFullFileName))
    throw EExifError((file + " is a Tiff file: IPTC data are saved into Jpeg files only.").toStdString());
  if (IsJpegExtension(aFullFileName) && IsReadOnlyFile(aFullFileName))
    throw EExifError((file + " is read-only.").toStdString());
  EditJpegFile(aFullFileName, file + " is not a Jpeg, Tiff or PSD file.",
               [&](QByteArray &aJpeg) { SaveIPTCToJpegStream(aJpeg); });
}
