/*
 * Ties each title to the setting that stores it, the family of tags it accepts and the option
 * controls it shows. The path for tags runs from TitleTagType through TitleTagRows, which builds
 * the name and code pairs, to FillTitleTags, which stores them in the TitleTags table;
 * TitleTagNames and TitleTagCode then read from there. CreateTitleTagsTable has to run before the
 * table is filled or read.
 */
#include "designer/TitleRules.h"

#include "core/Globals.h"
#include "core/twshared/TwUtils.h"
#include "database/SQLiteQt.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

namespace {

using S = TKelnoSettings;

struct TTitleRow {
  TSelectedTitle Title;
  // A pointer to member, so the table names a field without being bound to one settings object;
  // the caller applies it to the object it is editing.
  QString S::*Setting;
  TTagType TagType;
};

// One row for each title, as FindTitleRow stops at the first match. A title without a row, such as
// stNone, has no setting and the tag type ttNone.
const TTitleRow kTitleRows[] = {
    {stGalleryTitle, &S::GalleryTitle, ttFolderNoGalleryTags},
    {stIndexPageCaption, &S::IndexPageCaption, ttFolderTags},
    {stSubcategories, &S::SubcategoriesTitle, ttFolderTags},
    {stSubcategoryThumbnail, &S::SubcategoryThumbnailTitle, ttFolderTags},
    {stSubcategoryThumbnailTooltip, &S::SubcategoryThumbnailTooltip, ttFolderTags},
    {stThumbnailTable, &S::ThumbnailTableTitle, ttFolderTags},
    {stThumbnail, &S::ThumbnailTitle, ttImageTags},
    {stThumbnailTooltip, &S::ThumbnailTooltip, ttImageTags},
    {stImagePageCaption, &S::ImagePageCaption, ttImageTags},
    {stImage, &S::ImageTitle, ttImageTags},
    {stImageTooltip, &S::ImageTooltip, ttImageTags},
    {stImageQuickList, &S::ImageQuickListTitle, ttImageTags},
    {stRSSFeedTitle, &S::RSSFeedTitle, ttFolderTags},
    {stRSSFeedDescription, &S::RSSFeedDescription, ttFolderTags},
    {stRSSFeedImageTitle, &S::RSSFeedImageTitle, ttImageTags},
    {stRSSFeedImageDescription, &S::RSSFeedImageDescription, ttImageTags},
};

const TTitleRow *FindTitleRow(TSelectedTitle aTitle)
{
  for (const TTitleRow &r : kTitleRows)
    if (r.Title == aTitle)
      return &r;
  return nullptr;
}

// Caption first, then code. Captions end up in the primary key column Name, so they must differ
// from each other and, since image titles get the folder tags too, from the captions in
// TitleTagsFolder and from "Line break".
const char *const kImageTagRows[][2] = {
    {"File date (long format)", "<FileDateLong>"},
    {"File date (short format)", "<FileDateShort>"},
    {"File index", "<FileIndex>"},
    {"File index (advanced)", "<FileIndex start=1 digits=2>"},
    {"File link", "<FileLink>"},
    {"File name", "<filename>"},
    {"File name without extension", "<filenamenoext>"},
    {"File size", "<filesize>"},
    {"File time", "<FileTime>"},
    {"File title 1", "<FileTitle1>"},
    {"File title 2", "<FileTitle2>"},
    {"Image bit depth", "<ImageBitDepth>"},
    {"Image color type", "<ImageColorType>"},
    {"Image colors", "<ImageColors>"},
    {"Image EXIF information", "<ImageExif>"},
    {"Image EXIF summary", "<ImageExifSummary>"},
    {"Image EXIF tag", "<ImageExif Tag=\"DateTimeOriginal\">"},
    {"Image height", "<ImageHeight>"},
    {"Image IPTC information", "<ImageIPTC>"},
    {"Image IPTC tag", "<ImageIPTC Tag=\"Caption\">"},
    {"Image JPEG comment", "<ImageJPEGComment>"},
    {"Image megapixel", "<ImageMegaPixel>"},
    {"Image page file name", "<ImagePageFileName>"},
    {"Image pixels", "<ImagePixels>"},
    {"Image width", "<ImageWidth>"},
    {"Image age", "<ImageAge>"},
    {"Original file name", "<OriginalFileName>"},
    {"Original file size", "<OriginalFileSize>"},
    {"Original image height", "<OriginalImageHeight>"},
    {"Original image width", "<OriginalImageWidth>"},
    {"Original image pixels", "<OriginalImagePixels>"},
};

} // namespace

// These two repeat captions from kImageTagRows letter for letter; change both places together, or
// the names no longer match the rows.
const char kImageEXIFTagName[] = "Image EXIF tag";
const char kImageIPTCTagName[] = "Image IPTC tag";

// The stNone entries are headings for the titles that follow them. Captions such as "Page caption"
// and "Image title" occur under more than one heading, so tell nodes apart by their title value.
// The vector is built on the first call and the reference stays valid afterwards.
const std::vector<TTitleNode> &TitleTreeNodes()
{
  static const std::vector<TTitleNode> kNodes = {
      {stNone, "Index pages"},
      {stGalleryTitle, "Gallery title"},
      {stIndexPageCaption, "Page caption"},
      {stThumbnailTable, "Thumbnail table title"},
      {stThumbnail, "Thumbnail title"},
      {stThumbnailTooltip, "Thumbnail tooltip"},
      {stSubcategories, "Subcategories title"},
      {stSubcategoryThumbnail, "Subcategories thumbnail title"},
      {stSubcategoryThumbnailTooltip, "Subcategories tooltip"},
      {stNone, "Image pages"},
      {stImagePageCaption, "Page caption"},
      {stImage, "Image title"},
      {stImageTooltip, "Image tooltip"},
      {stImageQuickList, "Navigation quicklist"},
      {stNone, "RSS feed"},
      {stRSSFeedTitle, "Feed title"},
      {stRSSFeedDescription, "Feed description"},
      {stRSSFeedImageTitle, "Image title"},
      {stRSSFeedImageDescription, "Image description"},
  };
  return kNodes;
}

// The result is null for a title without a row, so test it before applying it to a settings
// object.
QString TKelnoSettings::*TitleSetting(TSelectedTitle aTitle)
{
  const TTitleRow *r = FindTitleRow(aTitle);
  return r ? r->Setting : nullptr;
}

TTagType TitleTagType(TSelectedTitle aTitle)
{
  const TTitleRow *r = FindTitleRow(aTitle);
  return r ? r->TagType : ttNone;
}

std::vector<TTitleTagRow> TitleTagRows(TTagType aTagType, bool aConvertLineBreaks, bool aXHTMLCompliant)
{
  std::vector<TTitleTagRow> lRows;
  // ttNone and other types give an empty list, without even the line break row.
  if (aTagType != ttImageTags && aTagType != ttFolderTags && aTagType != ttFolderNoGalleryTags)
    return lRows;
  if (aTagType == ttImageTags)
    for (const auto &r : kImageTagRows)
      lRows.push_back({QLatin1String(r[0]), QLatin1String(r[1])});
  for (const TTitleTag &t : TitleTagsFolder) {
    const QString lTag = QLatin1String(t.Tag);
    // The gallery title itself uses this type, and a tag for it inside its own text would refer to
    // itself.
    if (aTagType == ttFolderNoGalleryTags && lTag == QLatin1String("<GalleryTitle>"))
      continue;
    lRows.push_back({QLatin1String(t.Caption), lTag});
  }
  if (!aConvertLineBreaks)
    lRows.push_back({QStringLiteral("Line break"), NewLineHTMLTag(aXHTMLCompliant)});
  return lRows;
}

void CreateTitleTagsTable(TSQLiteDatabase &aDb)
{
  if (!aDb.TableExists("TitleTags"))
    aDb.ExecSQL("CREATE TABLE TitleTags (Name TEXT PRIMARY KEY, Code TEXT)");
}

void FillTitleTags(TSQLiteDatabase &aDb, const std::vector<TTitleTagRow> &aRows)
{
  // The delete and the inserts are committed together, so a failure halfway does not commit a
  // partly filled list. It also spares SQLite a separate transaction for each row.
  TSQLiteTransaction lTransaction(aDb);
  aDb.ExecSQL("DELETE FROM TitleTags;");
  for (const TTitleTagRow &r : aRows) {
    // Bound values keep the quotes inside codes, as in the EXIF tag row, from becoming part of the
    // SQL text.
    AddParam(aDb, ":Name", r.Name);
    AddParam(aDb, ":Code", r.Code);
    aDb.ExecSQL("INSERT INTO TitleTags (Name, Code) VALUES (:Name, :Code)");
  }
  lTransaction.Commit();
}

QStringList TitleTagNames(TSQLiteDatabase &aDb)
{
  QStringList lNames;
  for (TSQLiteQuery q = aDb.Query("SELECT Name From TitleTags;"); !q.Eof(); q.Next())
    lNames << FieldText(q, 0);
  return lNames;
}

QString TitleTagCode(TSQLiteDatabase &aDb, const QString &aName)
{
  AddParam(aDb, ":Name", aName);
  const TSQLiteQuery q = aDb.Query("SELECT Code FROM TitleTags WHERE Name = :Name");
  // Name is the primary key, so there is at most one row; an unknown name gives an empty string.
  return q.Eof() ? QString() : FieldText(q, 0);
}

QString ImageExifFieldTag(const QString &aFieldName)
{
  // The name goes in as it is and must hold no double quote, which would end the attribute early.
  return QStringLiteral("<ImageExif Tag=\"") + aFieldName + QStringLiteral("\">");
}

QString ImageIPTCFieldTag(const QString &aFieldName)
{
  return QStringLiteral("<ImageIPTC Tag=\"") + aFieldName + QStringLiteral("\">");
}

TTitleOptionsVisibility TitleOptionsVisibility(TSelectedTitle aTitle, TTitleLocation aLocation)
{
  TTitleOptionsVisibility v;
  if (aTitle == stThumbnailTable) {
    v.Page = topHideIfNoSubcategories;
  } else if (aTitle == stImage) {
    v.LocationGroup = true;
    v.Page = topImageTitle;
    // For tlLeft this shows the text and vertical alignment, for tlTop the text and image
    // alignment, and for tlNone none of the three, while the location group itself stays visible.
    v.TextAlign = aLocation != tlNone;
    v.VAlign = aLocation == tlLeft || aLocation == tlRight;
    v.ImageAlign = aLocation == tlTop || aLocation == tlBottom;
  }
  return v;
}

QString RSSWebsiteLocationFromText(const QString &aText)
{
  const QString lText = aText.trimmed();
  // Blank text stays empty, so a location that is not set does not turn into a slash.
  return lText.isEmpty() ? lText : IncludeTrailingSlash(lText);
}
