/*
 * Fills a template in one pass: text up to the next "<" is copied, then the tag found there is
 * compared with the plain tags and the metadata kinds, and its value is appended to the result.
 * The three public functions share this scan and differ in whether they pass a record and which
 * metadata kinds they allow.
 */
#include "explorer/ThumbnailInfoTags.h"

#include "core/twshared/TwUtils.h"
#include "database/DataModIE.h"
#include "generator/HTMLUtils.h"

#include <QLocale>
#include <functional>

namespace {

struct TPlainTag {
  const char *Tag;
  QString (*Value)(int aFileIndex, const TMemImageInfo &m);
};

// A tag text holds both brackets, so a match at the start is a match of the whole tag and the
// order of the rows does not matter.
const TPlainTag kPlainTags[] = {
    {"<FileIndex>", [](int i, const TMemImageInfo &) { return QString::number(i); }},
    {"<filename>", [](int, const TMemImageInfo &m) { return m.FileName; }},
    {"<FileDateLong>",
     [](int, const TMemImageInfo &m) { return QLocale().toString(m.Modified, QLocale::ShortFormat); }},
    {"<filesize>", [](int, const TMemImageInfo &m) { return FormatFileSize(m.Size); }},
    {"<FileTitle1>", [](int, const TMemImageInfo &m) { return m.Title1; }},
    {"<FileTitle2>", [](int, const TMemImageInfo &m) { return m.Title2; }},
    {"<FileLink>", [](int, const TMemImageInfo &m) { return m.Link; }},
    {"<ImageHeight>", [](int, const TMemImageInfo &m) { return QString::number(m.Height); }},
    {"<ImageWidth>", [](int, const TMemImageInfo &m) { return QString::number(m.Width); }},
    {"<ImagePixels>", [](int, const TMemImageInfo &m) { return PixelsToMegaPixelString(m.Pixels(), true); }},
    {"<ImageAge>", [](int, const TMemImageInfo &m) { return AgeToString(m.ImageAge); }},
    {"<ImageJPEGComment>", [](int, const TMemImageInfo &m) { return m.JPEGComment; }},
};

struct TMetadataTag {
  const char *Name;
  TDBCustomExifFieldType Kind;
};
// Names without brackets, since these tags carry arguments and their length is known only once the
// ">" is found.
const TMetadataTag kMetadataTags[] = {{"exif", dbftExif}, {"iptc", dbftIPTC}};

// The value of a metadata tag; empty for a missing column or a malformed tag.
QString MetadataValue(const QString &aTag, TDBCustomExifFieldType aKind, const TCustomDBFieldList &aColumns)
{
  QString lField;
  // Caught here so that one malformed tag costs its own value and the rest of the text is still
  // filled.
  try {
    lField = GetTagArgumentValue(aTag, QStringLiteral("Field"));
  } catch (const std::exception &) {
    return QString();
  }
  return lField.isEmpty() ? QString() : aColumns.ValueByDBFieldName(GetDBSafeFieldName(lField, aKind));
}

// Replaces, in one scan, the plain tags when aRecord is given and the
// metadata tags of the kinds in aKinds.
QString ReplaceTags(const QString &aText, const TMemImageInfo *aRecord, int aFileIndex,
                    const TCustomDBFieldList &aColumns, std::initializer_list<TDBCustomExifFieldType> aKinds)
{
  QString r;
  r.reserve(aText.size());
  qsizetype i = 0;
  while (i < aText.size()) {
    const qsizetype lOpen = aText.indexOf(QLatin1Char('<'), i);
    if (lOpen < 0)
      break;
    r += QStringView(aText).mid(i, lOpen - i);
    const QStringView lRest = QStringView(aText).mid(lOpen);
    qsizetype lUsed = 0;
    // Without a record the plain tags match nothing and stay in the text as they are.
    if (aRecord)
      for (const TPlainTag &t : kPlainTags)
        if (lRest.startsWith(QLatin1String(t.Tag), Qt::CaseInsensitive)) {
          r += t.Value(aFileIndex, *aRecord);
          lUsed = qsizetype(qstrlen(t.Tag));
          break;
        }
    // A plain tag already taken (lUsed set) skips these. The name must follow "<" directly, in any
    // letter case.
    for (const TMetadataTag &t : kMetadataTags) {
      if (lUsed || std::find(aKinds.begin(), aKinds.end(), t.Kind) == aKinds.end()
          || !lRest.mid(1).startsWith(QLatin1String(t.Name), Qt::CaseInsensitive))
        continue;
      const qsizetype lClose = lRest.indexOf(QLatin1Char('>'));
      // An unclosed tag leaves lUsed at 0, so it is kept as plain text below.
      if (lClose < 0)
        break;
      r += MetadataValue(lRest.left(lClose + 1).toString(), t.Kind, aColumns);
      lUsed = lClose + 1;
    }
    // Nothing matched: the "<" alone is copied and the scan resumes one character on.
    // "<b><filename>" thus keeps "<b>" and still replaces the tag behind it. It also keeps lUsed
    // above 0, without which the loop would not advance.
    if (!lUsed) {
      r += QLatin1Char('<');
      lUsed = 1;
    }
    i = lOpen + lUsed;
  }
  // The text behind the last tag, or the whole text when it holds no "<".
  r += QStringView(aText).mid(i);
  return r;
}

} // namespace

QString ReplaceThumbnailInfoTags(int aFileIndex, const TMemImageInfo &aRecord, const TCustomDBFieldList &aColumns,
                                 const QString &aTemplate)
{
  return ReplaceTags(aTemplate, &aRecord, aFileIndex, aColumns, {dbftExif, dbftIPTC});
}

QString ReplaceEXIFTags(const QString &aText, const TCustomDBFieldList &aColumns)
{
  // The IPTC tags are left standing too, for a separate call of ReplaceIPTCTags.
  return ReplaceTags(aText, nullptr, 0, aColumns, {dbftExif});
}

QString ReplaceIPTCTags(const QString &aText, const TCustomDBFieldList &aColumns)
{
  return ReplaceTags(aText, nullptr, 0, aColumns, {dbftIPTC});
}
