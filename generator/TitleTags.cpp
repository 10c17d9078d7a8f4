#include "generator/TitleTags.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwUtils.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLUtils.h"
#include "generator/LinkRule.h"
#include "generator/MarkupLinks.h"
#include "generator/PageValues.h"
#include "metadata/KelnoExif.h"
#include "metadata/KelnoIPTC.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <optional>

const TTitleTag TitleTagsFolder[11] = {
    {"KelnoFileName", "<KelnoFileName>", "Kelno file name", "Name of Kelno gallery settings file."},
    {"FolderDateLong", "<FolderDateLong>", "Folder date (long format)", "Folder last modified date (long format)."},
    {"FolderDateShort", "<FolderDateShort>", "Folder date (short format)",
     "Folder last modified date. (short format)."},
    {"FolderImageCount", "<FolderImageCount>", "Folder image count", "Total number of images in folder."},
    {"FolderImageTotalCount", "<FolderImageTotalCount>", "Folder image total count",
     "Total number of images in folder and subfolders."},
    {"FolderName", "<FolderName>", "Folder name", "Name of source folder."},
    {"FolderTitleOrname", "<FolderTitleOrName>", "Folder title or name",
     "Source folder title or folder name if no title has been set."},
    {"FolderTitle", "<FolderTitle>", "Folder title", "Source folder title."},
    {"GalleryTitle", "<GalleryTitle>", "Gallery title", "Gallery title."},
    {"SourceFolder", "<SourceFolder>", "Source folder", "Source folder name including path."},
    {"TargetFolder", "<TargetFolder>", "Target folder", "Target folder name including path."},
};

namespace {

// Where a value comes from decides how it enters a page: facts of pictures
// and folders are escaped, the user's own texts follow the text around the
// tag, and markup made here goes in as it is; a page's own markup value
// (PageValues.h) is markup only where the page reads markup.
enum TValueKind { vkFact, vkUserText, vkMarkup, vkPageMarkup };

struct TTagValue;
// aName in lower case; aTag the whole tag. Nothing for a tag it does not know.
using TTagLookup =
    std::function<std::optional<TTagValue>(const QString &aName, bool aHasArguments, const QString &aTag)>;

struct TTagValue {
  QString Text;
  TValueKind Kind = vkFact;
  // A user's text whose own tags are replaced by these (once, never again).
  TTagLookup Inner = nullptr;
  // The setting that holds a user's text, for a warning about a value in it.
  const char *Setting = nullptr;
  // Markup made here that leaves the page's reading as it found it.
  bool Neutral = false;
};
using TTextTransform = std::function<QString(const QString &)>;

QString Apply(const TTextTransform &aTransform, const QString &aText)
{
  return aTransform ? aTransform(aText) : aText;
}

// One pass over the text, left to right: aFound hears of each tag aLookup
// knows, with where it stands ([aBegin, aEnd)); aUnclosed of each tag it
// knows whose ">" is missing (another "<", or the end, comes first), which
// stays text: read up to the next ">" it would take the markup around it.
using TTagFound = std::function<void(qsizetype aBegin, qsizetype aEnd, const QString &aName, const TTagValue &aValue)>;
using TTagUnclosed = std::function<void(qsizetype aBegin)>;
void WalkTags(const QString &aText, const TTagLookup &aLookup, const TTagFound &aFound,
              const TTagUnclosed &aUnclosed = nullptr)
{
  qsizetype lSearch = 0;
  while (true) {
    const qsizetype lBegin = aText.indexOf(BeginTagCharacter, lSearch);
    if (lBegin < 0)
      break;
    const qsizetype lEnd = aText.indexOf(EndTagCharacter, lBegin + 1);
    const qsizetype lNext = aText.indexOf(BeginTagCharacter, lBegin + 1);
    const bool lClosed = lEnd >= 0 && (lNext < 0 || lEnd < lNext);
    const QString lTag =
        lClosed ? aText.mid(lBegin, lEnd - lBegin + 1) : aText.mid(lBegin, (lNext < 0 ? aText.size() : lNext) - lBegin);
    const QStringView lInner = QStringView(lTag).mid(1, lTag.size() - (lClosed ? 2 : 1));
    qsizetype n = 0;
    while (n < lInner.size() && !lInner[n].isSpace())
      ++n;
    const QString lName = lInner.left(n).toString().toLower();
    const bool lHasArguments = !lInner.mid(n).trimmed().isEmpty();
    std::optional<TTagValue> lValue = lName.isEmpty() ? std::nullopt : aLookup(lName, lHasArguments, lTag);
    if (!lValue || !lClosed) {
      if (lValue && aUnclosed)
        aUnclosed(lBegin);
      lSearch = lBegin + 1;
      continue;
    }
    aFound(lBegin, lEnd + 1, lName, *lValue);
    lSearch = lEnd + 1;
  }
}

// Who made what a tag stands for, for the link rule.
TLinkPart LinkPartOf(const QString &aTagName)
{
  static const char *const kNames[] = {"filename",   "filenamenoext", "originalfilename", "imagepagefilename",
                                       "foldername", "sourcefolder",  "targetfolder",     "kelnofilename"};
  for (const char *n : kNames)
    if (aTagName == QLatin1String(n))
      return lpName;
  return lpData;
}

// One pass over the text, in pieces: the user's text through aLiteral, the
// values of facts through aFact; the values are never scanned again. A value
// names its tag and where it stands: in aText, or in the text of aSetting.
void ScanPieces(const QString &aText, const TTagLookup &aLookup, const TTextTransform &aLiteral,
                const TTextTransform &aFact, std::vector<TMarkupPiece> &aPieces, const char *aSetting = nullptr)
{
  qsizetype lFrom = 0; // start of the literal text not yet written
  const auto lLiteralTo = [&](qsizetype aBegin) {
    aPieces.push_back({Apply(aLiteral, aText.mid(lFrom, aBegin - lFrom)), lpUser});
  };
  const auto lFound = [&](qsizetype aBegin, qsizetype aEnd, const QString &aName, const TTagValue &aValue) {
    lLiteralTo(aBegin);
    const auto lValue = [&](TMarkupPiece p) {
      // A page's value by its placeholder, a title tag as written.
      p.Tag = aName.startsWith(QLatin1Char('{')) ? PlaceholderOf(aName) : aText.mid(aBegin, aEnd - aBegin);
      p.At = aSetting ? -1 : aBegin;
      p.Setting = aSetting;
      aPieces.push_back(std::move(p));
    };
    switch (aValue.Kind) {
    case vkFact: lValue({Apply(aFact, aValue.Text), LinkPartOf(aName)}); break;
    case vkUserText:
      if (aValue.Inner)
        ScanPieces(aValue.Text, aValue.Inner, aLiteral, aFact, aPieces, aValue.Setting ? aValue.Setting : aSetting);
      else
        aPieces.push_back({Apply(aLiteral, aValue.Text), lpUser});
      break;
    case vkPageMarkup:
      // The page's reading decides whether it is markup where it stands.
      if (aFact) {
        lValue({aValue.Text, lpData, true, aValue.Neutral});
        break;
      }
      [[fallthrough]];
    case vkMarkup:
    default: aPieces.push_back({aValue.Text, lpUser}); break;
    }
    lFrom = aEnd;
  };
  // In a page (facts escaped) a tag left unclosed shows as typed: a browser
  // would read it as an element up to the next ">", taking the markup after
  // it along.
  const auto lUnclosed = [&](qsizetype aBegin) {
    lLiteralTo(aBegin);
    aPieces.push_back({QStringLiteral("&lt;"), lpUser});
    lFrom = aBegin + 1;
  };
  WalkTags(aText, aLookup, lFound, aFact ? TTagUnclosed(lUnclosed) : nullptr);
  aPieces.push_back({Apply(aLiteral, aText.mid(lFrom)), lpUser});
}

// The values of aPieces left out, told by the name of the setting whose
// markup holds them (within aText, which the pieces were made of), else by
// the pages aPlace names (their templates').
void TellLeftOut(const QString &aText, const std::vector<TMarkupPiece> &aPieces, const std::vector<size_t> &aLeftOut,
                 const char *aPlace)
{
  TMarkupPass *lPass = TMarkupPass::Current();
  for (const size_t k : aLeftOut) {
    const TMarkupPiece &p = aPieces[k];
    const QString lName = p.Setting            ? QLatin1String(p.Setting)
                          : lPass && p.At >= 0 ? lPass->NameAt(aText, p.At)
                                               : QString();
    const QString lWhere = !lName.isEmpty() ? QLatin1Char('"') + lName + QLatin1Char('"')
                           : aPlace         ? QLatin1String(aPlace)
                                            : QString();
    if (lPass)
      lPass->TellLeftOut(lWhere, p.Tag);
    else
      TellValueLeftOut(lWhere, p.Tag);
  }
}

// One pass over the text. For a page (facts escaped by aFact) the values
// stay text in the user's markup, and the addresses they help make keep the
// link rule; aBreak, when given, stands for each line break of its text.
QString ScanTags(const QString &aText, const TTagLookup &aLookup, const TTextTransform &aLiteral,
                 const TTextTransform &aFact, const QString &aBreak = QString(), const char *aPlace = nullptr)
{
  std::vector<TMarkupPiece> lPieces;
  ScanPieces(aText, aLookup, aLiteral, aFact, lPieces);
  if (aFact) {
    std::vector<size_t> lLeftOut;
    QString lText = JoinMarkup(lPieces, aFact, aBreak, &lLeftOut);
    if (!lLeftOut.empty())
      TellLeftOut(aText, lPieces, lLeftOut, aPlace);
    return lText;
  }
  QString lResult;
  for (const TMarkupPiece &p : lPieces)
    lResult += p.Raw;
  return lResult;
}

// The marks of a page's values (PageValues.h), then aOthers.
TTagLookup WithPageValues(const TPageValues &aValues, const TTagLookup &aOthers)
{
  return
      [&aValues, aOthers](const QString &aName, bool aHasArguments, const QString &aTag) -> std::optional<TTagValue> {
        if (const TPageValue *v = aHasArguments ? nullptr : FindPageValue(aValues, aName))
          return TTagValue{v->Text, v->Markup ? vkPageMarkup : vkFact, nullptr, nullptr, v->Neutral};
        return aOthers(aName, aHasArguments, aTag);
      };
}

// ---- plain titles

// Where a value stands in the user's text while its tags are removed: no
// one types these noncharacters, and any that stand there are dropped.
constexpr char16_t kPlainMarkBegin = 0xFDD0, kPlainMarkEnd = 0xFDD1;

QString WithoutPlainMarks(QString aText)
{
  return aText.remove(QChar(kPlainMarkBegin)).remove(QChar(kPlainMarkEnd));
}

void MarkPlainValues(const QString &aText, const TTagLookup &aLookup, QString &aMarked, QStringList &aValues)
{
  qsizetype lFrom = 0;
  const auto lLiteralTo = [&](qsizetype aEnd) { aMarked += WithoutPlainMarks(aText.mid(lFrom, aEnd - lFrom)); };
  WalkTags(aText, aLookup, [&](qsizetype aBegin, qsizetype aEnd, const QString &, const TTagValue &aValue) {
    lLiteralTo(aBegin);
    if (aValue.Kind == vkUserText && aValue.Inner)
      MarkPlainValues(aValue.Text, aValue.Inner, aMarked, aValues);
    else if (aValue.Kind == vkUserText)
      aMarked += WithoutPlainMarks(aValue.Text);
    else {
      aMarked += QChar(kPlainMarkBegin) + QString::number(aValues.size()) + QChar(kPlainMarkEnd);
      aValues << aValue.Text;
    }
    lFrom = aEnd;
  });
  lLiteralTo(aText.size());
}

// The user's text made plain (break tags made line breaks, other tags gone,
// entities read; with aOneLine its blanks and line breaks one blank each and
// none at the ends), then the values put in as they stand.
QString PlainText(const QString &aText, const TTagLookup &aLookup, bool aOneLine)
{
  QString lMarked;
  QStringList lValues;
  MarkPlainValues(aText, aLookup, lMarked, lValues);
  QString lText = HTMLDecode(RemoveHTMLTags(lMarked));
  if (aOneLine)
    lText = lText.simplified();
  QString lResult;
  for (qsizetype i = 0; i < lText.size(); ++i) {
    const qsizetype lEnd = lText[i] == QChar(kPlainMarkBegin) ? lText.indexOf(QChar(kPlainMarkEnd), i) : -1;
    if (lEnd < 0) {
      lResult += lText[i];
      continue;
    }
    lResult += lValues.value(lText.mid(i + 1, lEnd - i - 1).toInt());
    i = lEnd;
  }
  return lResult;
}

QString ShortDate(const QDateTime &aTime)
{
  return aTime.isValid() ? QLocale().toString(aTime.date(), QLocale::ShortFormat) : QString();
}

QString LongDate(const QDateTime &aTime)
{
  return aTime.isValid() ? QLocale().toString(aTime.date(), QLocale::LongFormat) : QString();
}

QString PositiveNumber(int64_t aValue)
{
  return aValue > 0 ? QString::number(aValue) : QString();
}

// ---- folder tags

struct TFolderFacts {
  QString Folder, Title;
  std::optional<int> ImageCount, ImageTotalCount; // replaced only when known
};

std::optional<TTagValue> FolderTag(const TFolderFacts &f, const QString &aName, bool aHasArguments)
{
  if (aHasArguments)
    return std::nullopt;
  const auto lFolderName = [&] {
    QString lFolder = f.Folder;
    while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
      lFolder.chop(1);
    return lFolder.mid(lFolder.lastIndexOf(QLatin1Char('/')) + 1);
  };
  const auto lModified = [&] { return QFileInfo(f.Folder).lastModified(); };
  if (aName == QLatin1String("foldertitle"))
    return TTagValue{f.Title};
  if (aName == QLatin1String("foldertitleorname"))
    return TTagValue{f.Title.isEmpty() ? lFolderName() : f.Title};
  if (aName == QLatin1String("foldername"))
    return TTagValue{lFolderName()};
  if (aName == QLatin1String("folderdateshort"))
    return TTagValue{ShortDate(lModified())};
  if (aName == QLatin1String("folderdatelong"))
    return TTagValue{LongDate(lModified())};
  // The gallery title may name its folder; those tags are the only ones read inside it.
  if (aName == QLatin1String("gallerytitle"))
    return TTagValue{Settings.GalleryTitle, vkUserText,
                     [f](const QString &aInner, bool aInnerArguments, const QString &) {
                       return aInner == QLatin1String("gallerytitle") ? std::nullopt
                                                                      : FolderTag(f, aInner, aInnerArguments);
                     },
                     "GalleryTitle"};
  if (aName == QLatin1String("sourcefolder"))
    return TTagValue{Images ? Images->SourceFolder() : QString()};
  if (aName == QLatin1String("targetfolder"))
    return TTagValue{Settings.TargetFolder};
  if (aName == QLatin1String("kelnofilename"))
    return TTagValue{KelnoFileName};
  if (aName == QLatin1String("folderimagecount") && f.ImageCount)
    return TTagValue{*f.ImageCount < 0 ? QString() : QString::number(*f.ImageCount)};
  if (aName == QLatin1String("folderimagetotalcount") && f.ImageTotalCount)
    return TTagValue{*f.ImageTotalCount < 0 ? QString() : QString::number(*f.ImageTotalCount)};
  return std::nullopt;
}

TFolderFacts SourceFolderFacts()
{
  TFolderFacts f;
  if (!Images)
    return f;
  f.Folder = Images->SourceFolder();
  f.Title = Images->SourceFolderInfo.Title;
  f.ImageCount = Images->Count();
  f.ImageTotalCount = Images->TotalCount;
  return f;
}

// ---- picture tags

// The metadata tables, read once per replacement and only when asked for.
class TPictureFacts {
public:
  TPictureFacts(const TKelnoImageInfo &aInfo, bool aHTMLStyle, const QString &aTitleStyle)
      : fInfo(aInfo), fHTMLStyle(aHTMLStyle), fTitleStyle(aTitleStyle)
  {
  }
  std::optional<TTagValue> Tag(const QString &aName, bool aHasArguments, const QString &aTag);

private:
  TTagValue Table(const QString TPictureFacts::*aTable);
  QString JpegComment() const;
  QString ExifValue(const QString &aTag) const;
  QString IPTCValue(const QString &aTag) const;
  QString FileIndex(const QString &aTag) const;

  const TKelnoImageInfo &fInfo;
  bool fHTMLStyle;
  QString fTitleStyle;
  bool fTablesRead = false;
  QString fExif, fExifSummary, fIPTC;
};

TTagValue TPictureFacts::Table(const QString TPictureFacts::*aTable)
{
  if (!fTablesRead) {
    GetEXIFHTML(&*fInfo.ExifInfo, fExif, fExifSummary, fIPTC, fHTMLStyle, fHTMLStyle ? fTitleStyle : QString());
    fTablesRead = true;
  }
  // The HTML tables escape their own values.
  return TTagValue{this->*aTable, fHTMLStyle ? vkMarkup : vkFact};
}

QString TPictureFacts::JpegComment() const
{
  if (!fInfo.JPEGComment.isEmpty() || fInfo.FullFileName.isEmpty())
    return fInfo.JPEGComment;
  return LoadJpegCommentSafe(fInfo.FullFileName, jcsReturnEmpty);
}

// The argument of a tag; empty when absent or unreadable.
QString Argument(const QString &aTag, const QString &aName)
{
  try {
    return GetTagArgumentValue(aTag, aName);
  } catch (const std::exception &) {
    return QString();
  }
}

QString TPictureFacts::ExifValue(const QString &aTag) const
{
  const QString lName = Argument(aTag, QStringLiteral("Tag"));
  return lName.isEmpty() ? QString() : fInfo.ExifInfo->GetStringValue(lName);
}

QString TPictureFacts::IPTCValue(const QString &aTag) const
{
  const QString lName = Argument(aTag, QStringLiteral("Tag"));
  const int lID = FindIPTCTagID(lName);
  if (lID < 0)
    return QString();
  const TIPTC &lIPTC = *fInfo.IPTCData;
  if (lName.compare(QLatin1String("Keywords"), Qt::CaseInsensitive) == 0)
    return lIPTC.GetMultiEntryString(QStringLiteral("Keywords"), QStringLiteral(", "));
  return lIPTC.TagDataByName(FindIPTCTagName(lID));
}

QString TPictureFacts::FileIndex(const QString &aTag) const
{
  bool lOk = false;
  int lStart = Argument(aTag, QStringLiteral("start")).toInt(&lOk);
  if (!lOk)
    lStart = 1;
  const QString lDigitsText = Argument(aTag, QStringLiteral("digits"));
  int lDigits = lDigitsText.toInt(&lOk);
  if (lDigitsText.isEmpty())
    lDigits = 0;
  else if (!lOk)
    lDigits = 1;
  return QStringLiteral("%1").arg(fInfo.SelectedIndex + lStart, qBound(0, lDigits, 64), 10, QLatin1Char('0'));
}

std::optional<TTagValue> TPictureFacts::Tag(const QString &aName, bool aHasArguments, const QString &aTag)
{
  const TKelnoImageInfo &r = fInfo;
  // Tags that take arguments.
  if (aName == QLatin1String("fileindex"))
    return TTagValue{FileIndex(aTag)};
  if (aHasArguments && aName == QLatin1String("imageexif"))
    return TTagValue{ExifValue(aTag)};
  if (aHasArguments && aName == QLatin1String("imageiptc"))
    return TTagValue{IPTCValue(aTag)};
  if (aHasArguments)
    return std::nullopt;

  // The HTML form of a size holds markup made here ("&nbsp;"), no text of the picture.
  if (aName == QLatin1String("filesize") || aName == QLatin1String("originalfilesize"))
    return TTagValue{FormatFileSize(aName == QLatin1String("filesize") ? r.NewFileSize : r.OrigFileSize, fHTMLStyle),
                     fHTMLStyle ? vkMarkup : vkFact};

  using TFact = std::function<QString()>;
  const QDateTime lModified = DoubleToDateTime(r.FileModified);
  const std::pair<const char *, TFact> kFacts[] = {
      {"filetitle1", [&] { return r.Title1; }},
      {"filetitle2", [&] { return r.Title2; }},
      {"filelink", [&] { return r.Link; }},
      {"filename", [&] { return r.NewImageFileName(); }},
      {"filenamenoext", [&] { return QFileInfo(r.NewImageFileName()).completeBaseName(); }},
      {"filedateshort", [&] { return ShortDate(lModified); }},
      {"filedatelong", [&] { return LongDate(lModified); }},
      {"filetime",
       [&] { return lModified.isValid() ? QLocale().toString(lModified.time(), QLocale::ShortFormat) : QString(); }},
      {"imageheight", [&] { return QString::number(r.NewHeight); }},
      {"imagewidth", [&] { return QString::number(r.NewWidth); }},
      {"imagepixels", [&] { return PixelsToMegaPixelString(int64_t(r.NewWidth) * r.NewHeight, true); }},
      {"imagemegapixel", [&] { return QString::number(double(r.NewWidth) * r.NewHeight / 1e6, 'f', 1); }},
      {"imageage", [&] { return AgeToString(DateTimeToDouble(QDateTime::currentDateTime()) - r.FileModified); }},
      {"originalfilename", [&] { return r.FileName; }},
      {"originalimageheight", [&] { return QString::number(r.OrigHeight); }},
      {"originalimagewidth", [&] { return QString::number(r.OrigWidth); }},
      {"originalimagepixels", [&] { return PixelsToMegaPixelString(r.OrigPixels(), true); }},
      {"imagebitdepth", [&] { return PositiveNumber(r.NewBitDepth()); }},
      {"imagecolors", [&] { return PositiveNumber(r.NewColors()); }},
      {"imagecolortype", [&] { return r.NewColorType(); }},
      {"imagejpegcomment", [&] { return JpegComment(); }},
      {"imageexifdate",
       [&] {
         const double lDate = r.ExifInfo->GetDateTimeValue(QStringLiteral("DateTime"));
         return lDate > 0 ? ShortDate(DoubleToDateTime(lDate)) : QString();
       }},
      {"imagepagefilename", [&] { return r.ImagePageFileName(); }},
  };
  for (const auto &[lName, lFact] : kFacts)
    if (aName == QLatin1String(lName))
      return TTagValue{lFact()};
  if (aName == QLatin1String("imageexif"))
    return Table(&TPictureFacts::fExif);
  if (aName == QLatin1String("imageexifsummary"))
    return Table(&TPictureFacts::fExifSummary);
  if (aName == QLatin1String("imageiptc"))
    return Table(&TPictureFacts::fIPTC);
  return std::nullopt;
}

TTextTransform FactEncoder(bool aHTMLStyle)
{
  return aHTMLStyle ? TTextTransform(HTMLEncodeValue) : TTextTransform();
}

// The picture's tags, then the folder's when aFolder is given.
TTagLookup PictureLookup(TPictureFacts &aPicture, const TFolderFacts *aFolder)
{
  return [&aPicture, aFolder](const QString &aName, bool aHasArguments, const QString &aTag) {
    std::optional<TTagValue> lValue = aPicture.Tag(aName, aHasArguments, aTag);
    if (!lValue && aFolder)
      lValue = FolderTag(*aFolder, aName, aHasArguments);
    return lValue;
  };
}

// The break tag that stands for a line break of a title's text; none
// when line breaks stay.
QString TitleBreak()
{
  if (!Settings.ConvertLineBreaksToHTMLBreaks)
    return QString();
  return Settings.XHTMLCompliant ? QStringLiteral("<br />") : QStringLiteral("<br>");
}

QString ReplacePictureTags(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aHTMLStyle,
                           const QString &aTitleStyle, const TTextTransform &aLiteral, const TTextTransform &aFact,
                           const QString &aBreak = QString())
{
  if (aTitle.isEmpty())
    return aTitle;
  TPictureFacts lPicture(aImageInfo, aHTMLStyle, aTitleStyle);
  const TFolderFacts lFolder = SourceFolderFacts();
  return ScanTags(aTitle, PictureLookup(lPicture, &lFolder), aLiteral, aFact, aBreak);
}

// ---- links

// The parts of a link with title tags, as the browser will read them: the
// user's entities read, the values text as they stand.
std::vector<TLinkText> LinkParts(const QString &aLink, const TKelnoImageInfo &aImageInfo)
{
  TPictureFacts lPicture(aImageInfo, false, QString());
  const TFolderFacts lFolder = SourceFolderFacts();
  std::vector<TMarkupPiece> lPieces;
  ScanPieces(aLink, PictureLookup(lPicture, &lFolder), nullptr, nullptr, lPieces);
  std::vector<TLinkText> lParts;
  for (const TMarkupPiece &p : lPieces)
    lParts.push_back({p.Part == lpUser ? HTMLDecode(p.Raw) : p.Raw, p.Part});
  return lParts;
}

QString FolderTitle(const QString &aText, const TFolderFacts &f)
{
  return ScanTags(
      aText,
      [&](const QString &aName, bool aHasArguments, const QString &) { return FolderTag(f, aName, aHasArguments); },
      HTMLEncodeCheck, HTMLEncodeValue, TitleBreak());
}

QString ReplaceFolderFacts(const QString &aCode, const TFolderFacts &f, bool aHTMLStyle)
{
  if (aCode.isEmpty())
    return aCode;
  return ScanTags(
      aCode,
      [&](const QString &aName, bool aHasArguments, const QString &) { return FolderTag(f, aName, aHasArguments); },
      nullptr, FactEncoder(aHTMLStyle));
}

} // namespace

QString ReplaceImageTitleTags(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aHTMLStyle,
                              const QString &aTitleStyle)
{
  return ReplacePictureTags(aTitle, aImageInfo, aHTMLStyle, aTitleStyle, nullptr, FactEncoder(aHTMLStyle));
}

QString CreateTitle(const TKelnoImageInfo &ImageInfo, const QString &aTitle, bool aHTMLStyle,
                    const QString &aTitleStyle)
{
  if (aTitle.isEmpty())
    return QString();
  // The title is meant for a page in either form, so its facts are escaped.
  return ReplacePictureTags(aTitle, ImageInfo, aHTMLStyle, aTitleStyle, HTMLEncodeCheck, HTMLEncodeValue,
                            aHTMLStyle ? TitleBreak() : QString());
}

QString CreateLinkAddress(const QString &aLink, const TKelnoImageInfo &aImageInfo)
{
  const std::vector<TLinkText> lParts = LinkParts(aLink, aImageInfo);
  return HTMLEncodeValue(WriteLinkParts(lParts, LinkRuleOf(lParts)));
}

QString Replace_Folder_Tags(const QString &aCode, const QString &aFullFolderName, const QString &aFolderTitle,
                            bool aHTMLStyle)
{
  return ReplaceFolderFacts(aCode, TFolderFacts{aFullFolderName, aFolderTitle, std::nullopt, std::nullopt}, aHTMLStyle);
}

QString Replace_Folder_Tags_With_Counts(const QString &aCode, const QString &aFullFolderName,
                                        const QString &aFolderTitle, int aImageCount, int aImageTotalCount,
                                        bool aHTMLStyle)
{
  return ReplaceFolderFacts(aCode, TFolderFacts{aFullFolderName, aFolderTitle, aImageCount, aImageTotalCount},
                            aHTMLStyle);
}

QString Replace_SourceFolder_Tags(const QString &aCode, bool aHTMLStyle)
{
  return ReplaceFolderFacts(aCode, SourceFolderFacts(), aHTMLStyle);
}

std::vector<TFoundTag> Find_SourceFolder_Tags(const QString &aCode)
{
  std::vector<TFoundTag> lFound;
  const TFolderFacts f = SourceFolderFacts();
  const TTagLookup lLookup = [&](const QString &aName, bool aHasArguments, const QString &) {
    return FolderTag(f, aName, aHasArguments);
  };
  WalkTags(aCode, lLookup, [&](qsizetype aBegin, qsizetype aEnd, const QString &aName, const TTagValue &aValue) {
    const QString lValue =
        aValue.Kind == vkUserText && aValue.Inner ? ScanTags(aValue.Text, aValue.Inner, nullptr, nullptr) : aValue.Text;
    lFound.push_back({aBegin, aEnd, aName, lValue});
  });
  return lFound;
}

QString CreateSourceFolderTitle(const QString &aText)
{
  return FolderTitle(aText, SourceFolderFacts());
}

QString CreateFolderTitle(const QString &aText, const QString &aFullFolderName, const QString &aFolderTitle,
                          int aImageCount, int aImageTotalCount)
{
  return FolderTitle(aText, TFolderFacts{aFullFolderName, aFolderTitle, aImageCount, aImageTotalCount});
}

QString ReplacePageTags(const QString &aPage, const TKelnoImageInfo *aImageInfo, const TPageValues &aValues)
{
  const TFolderFacts lFolder = SourceFolderFacts();
  const TTagLookup lFolderLookup = [&](const QString &aName, bool aHasArguments, const QString &) {
    return FolderTag(lFolder, aName, aHasArguments);
  };
  if (!aImageInfo)
    return ScanTags(aPage, WithPageValues(aValues, lFolderLookup), nullptr, HTMLEncodeValue, QString(),
                    "the index pages");
  TPictureFacts lPicture(*aImageInfo, true, QString());
  return ScanTags(aPage, WithPageValues(aValues, PictureLookup(lPicture, &lFolder)), nullptr, HTMLEncodeValue,
                  QString(),
                  aValues.empty() || aValues.front().Name.startsWith(QLatin1String("{indexpage.")) ? "the index pages"
                                                                                                   : "the image pages");
}

std::vector<TMarkupPiece> TagsAsValues(const QString &aText)
{
  const TKelnoImageInfo lNoPicture;
  TPictureFacts lPicture(lNoPicture, false, QString());
  const TFolderFacts lFolder = SourceFolderFacts();
  const TTagLookup lTags = PictureLookup(lPicture, &lFolder);
  std::vector<TMarkupPiece> lPieces;
  ScanPieces(
      aText,
      [&](const QString &aName, bool aHasArguments, const QString &aTag) -> std::optional<TTagValue> {
        std::optional<TTagValue> lValue = lTags(aName, aHasArguments, aTag);
        if (lValue && lValue->Kind != vkUserText)
          lValue = TTagValue{QStringLiteral("x")};
        return lValue;
      },
      nullptr, nullptr, lPieces);
  return lPieces;
}

QString Replace_Folder_Tile_Tags(const QString &aCode, const QString &aFullFolderName, const QString &aFolderTitle,
                                 int aImageCount, int aImageTotalCount, const TPageValues *aValues)
{
  if (aCode.isEmpty())
    return aCode;
  const TFolderFacts f{aFullFolderName, aFolderTitle, aImageCount, aImageTotalCount};
  const TKelnoImageInfo lNoPicture;
  TPictureFacts lPicture(lNoPicture, true, QString());
  const TTagLookup lTile = [&](const QString &aName, bool aHasArguments,
                               const QString &aTag) -> std::optional<TTagValue> {
    if (std::optional<TTagValue> lValue = FolderTag(f, aName, aHasArguments))
      return lValue;
    if (lPicture.Tag(aName, aHasArguments, aTag))
      return TTagValue{QString()};
    return std::nullopt;
  };
  const TPageValues lNone;
  return ScanTags(aCode, WithPageValues(aValues ? *aValues : lNone, lTile), nullptr, HTMLEncodeValue);
}

QString PlainImageTitle(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aOneLine)
{
  TPictureFacts lPicture(aImageInfo, false, QString());
  const TFolderFacts lFolder = SourceFolderFacts();
  return PlainText(aTitle, PictureLookup(lPicture, &lFolder), aOneLine);
}

QString PlainFolderTitle(const QString &aText, const QString &aFullFolderName, const QString &aFolderTitle,
                         int aImageCount, int aImageTotalCount)
{
  const TFolderFacts f{aFullFolderName, aFolderTitle, aImageCount, aImageTotalCount};
  return PlainText(
      aText,
      [&](const QString &aName, bool aHasArguments, const QString &) { return FolderTag(f, aName, aHasArguments); },
      false);
}

QString PlainSourceFolderTitle(const QString &aText)
{
  const TFolderFacts f = SourceFolderFacts();
  return PlainText(
      aText,
      [&](const QString &aName, bool aHasArguments, const QString &) { return FolderTag(f, aName, aHasArguments); },
      false);
}

QString ReplaceEXIF_IPTC_JPEGComment_Tags(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aHTMLStyle,
                                          const QString &aTitleStyle)
{
  static const char *const kMetadataTags[] = {"imageexif", "imageexifsummary", "imageexifdate", "imageiptc",
                                              "imagejpegcomment"};
  TPictureFacts lPicture(aImageInfo, aHTMLStyle, aTitleStyle);
  return ScanTags(
      aTitle,
      [&](const QString &aName, bool aHasArguments, const QString &aTag) -> std::optional<TTagValue> {
        for (const char *t : kMetadataTags)
          if (aName == QLatin1String(t))
            return lPicture.Tag(aName, aHasArguments, aTag);
        return std::nullopt;
      },
      nullptr, FactEncoder(aHTMLStyle));
}

QString ReplaceIndexTag(const QString &aText, int aImageIndex)
{
  TKelnoImageInfo lInfo;
  lInfo.SelectedIndex = aImageIndex;
  TPictureFacts lPicture(lInfo, false, QString());
  return ScanTags(
      aText,
      [&](const QString &aName, bool aHasArguments, const QString &aTag) -> std::optional<TTagValue> {
        if (aName != QLatin1String("fileindex"))
          return std::nullopt;
        return lPicture.Tag(aName, aHasArguments, aTag);
      },
      nullptr, nullptr);
}
