/*
 * Builds the gallery's index pages from the templates and settings and saves them.
 * Initialize_IndexPage_HTML has to run first: it works out the layout, reads the templates and
 * leaves in the pass the code all pages share. CreateHTMLIndexPages then completes that code for
 * each page number and writes the file. Text that comes from names and data is only marked in the
 * shared code and collected in IndexPageValues, and each page fills it in as its last step. The
 * remaining functions answer questions about template tags, page counts, file names and folders,
 * partly for other steps of the run.
 */
#include "generator/HTMLIndex.h"

#include "generator/HTMLAddOns.h"
#include "generator/HTMLLightbox.h"

#include "core/GallerySettings.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/Categories.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLRss.h"
#include "generator/HTMLSubcategories.h"
#include "generator/HTMLUtils.h"
#include "generator/Templates.h"
#include "generator/TitleTags.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace {

// Looked for only when a template has neither the table tag nor a thumbnail tag, as the sign that
// it has to be upgraded.
const QString kOldIndexTag = QStringLiteral("<KelnoIndex>");

// A list that was never made counts as no pictures, so the code below can compare numbers without
// testing the pointer.
int SelectedCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

// Width or height from one attribute "name=value"; not a number gives 0.
void ReadTagAttribute(const QString &aAttribute, TThumbnailTag &aTag)
{
  // An attribute the tag does not have arrives as empty text, which ends here and leaves the tag's
  // values as they were.
  const qsizetype lEquals = aAttribute.indexOf(QLatin1Char('='));
  if (lEquals < 0)
    return;
  const QString lName = aAttribute.left(lEquals).trimmed();
  // Quotes are optional in a template: width="120" and width=120 both give 120, while width=12px
  // is not a number and gives 0.
  const int lValue = aAttribute.mid(lEquals + 1).remove(QLatin1Char('"')).toInt();
  if (lName.compare(QLatin1String("width"), Qt::CaseInsensitive) == 0)
    aTag.Width = lValue;
  else if (lName.compare(QLatin1String("height"), Qt::CaseInsensitive) == 0)
    aTag.Height = lValue;
}

// The facts of the index templates as they are in memory.
void ComputeTemplateFacts(THTMLPagePass &aPass)
{
  // Page and body are joined only for looking at the tags, so it does not matter which of the two
  // holds them. The pages themselves are built from the separate texts.
  aPass.TP_Tags_Only = ReplaceStrings(aPass.TP_indexpage, QStringLiteral("{indexpage.body}"), aPass.TP_indexpage_body);
  aPass.IndexPage_Thumbnail_Tag_Count = Get_Thumbnail_Tag_Count(aPass.TP_Tags_Only);
  aPass.IndexPage.TP_Contains_Table_Tag =
      aPass.TP_Tags_Only.contains(QStringLiteral("{indexpage.table}"), Qt::CaseInsensitive);
  aPass.IndexPage.TP_Contains_Custom_Tags = Template_Contains_Thumbnail_Tag(aPass.TP_Tags_Only);
  // Comes last, because the page count depends on the three facts set just above.
  aPass.IndexPage.PageCount = GetIndexPageCount(aPass);
}

// Rounds up: 10 pictures in 4 columns give 2 full rows and one more, so 3. No pictures give 0
// rows. aColumns must be at least 1, which ComputeLayout makes sure of.
int RowsFor(int aCount, int aColumns)
{
  return aCount / aColumns + (aCount % aColumns > 0 ? 1 : 0);
}

// Sets the table size of a full page. With 10 pictures, 4 columns and 2 rows a page, the 3 rows
// needed are cut to 2, and CreateHTMLIndexPages sets the smaller size of the last page when it
// gets there.
void ComputeLayout(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // At least one column, since RowsFor divides by it.
  const int n = SelectedCount(), c = std::max(1, s.ThumbColumnCount);
  const int lSubcategories = ContainsSubCategories() ? Categories->Count() : 0;
  aPass.IndexPage.CurrentColCount = std::min(c, n);
  aPass.IndexPage.CurrentRowCount = RowsFor(n, c);
  if (!s.SingleIndexPage)
    aPass.IndexPage.CurrentRowCount = std::min(aPass.IndexPage.CurrentRowCount, s.ThumbRowCount);
  // Subcategories are not spread over pages, so their rows have no upper limit.
  // CurrentSubRowColCount holds that number of rows.
  aPass.IndexPage.CurrentSubCatColCount = std::min(c, lSubcategories);
  aPass.IndexPage.CurrentSubRowColCount = RowsFor(lSubcategories, c);
}

// The address is written as it stands, so a file name has to be URL-encoded by the caller.
QString StyleSheetLink(THTMLPagePass &aPass, const QString &aAddress)
{
  return QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + aAddress + QLatin1Char('"')
         + aPass.HTML_Tag_End + kCRLF;
}

// Puts together the head all index pages share. Depending on where the style sheet belongs, it
// also writes or deletes the sheet's file in the index folder.
void Create_IndexPage_Static_Head_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const QString lStyle = Create_IndexPage_StyleSheet(aPass);
  QString &h = aPass.Code_IndexPage_Static_Head;
  // Assigns rather than appends, so preparing the same pass again does not double the head.
  h = CreateMETATags(aPass, false);
  if (s.AddRSSFeed)
    h += QStringLiteral("<link rel=\"alternate\" href=\"") + URLEncodeCheck(s.RSSFileName)
         + QStringLiteral("\" type=\"application/rss+xml\"") + aPass.HTML_Tag_End + kCRLF;
  switch (s.StyleSheetsLocationType) {
  case sslEmbedded:
    if (!lStyle.isEmpty())
      h += QStringLiteral("<style type=\"text/css\">") + kCRLF + lStyle + kCRLF + QStringLiteral("</style>") + kCRLF;
    break;
  case sslHTMLFolder: {
    const QString lFile = PathInsideFolder(GetIndexPageLocalPath(), GetIndexStylesheetFileName(),
                                           {SettingValue("IndexFileNamePrefix", s.IndexFileNamePrefix)});
    if (lStyle.isEmpty()) {
      // With no rules to save, a sheet left by an earlier run is removed and no link is written,
      // so the pages and the folder agree.
      QFile::remove(lFile);
      break;
    }
    SaveHTMLTextFile(lFile, lStyle);
    // The bare file name is enough as the address, because the sheet is saved in the folder the
    // index pages go to.
    h += StyleSheetLink(aPass, URLEncodeCheck(GetIndexStylesheetFileName()));
    break;
  }
  case sslUserDefined:
    // A setting that ends in .css is the whole address. Otherwise the file name is added directly
    // behind it, so a folder has to end with its slash: styles/ and index.css give
    // styles/index.css.
    h += StyleSheetLink(aPass, s.StyleSheetsLocation.endsWith(QLatin1String(".css"), Qt::CaseInsensitive)
                                   ? s.StyleSheetsLocation
                                   : s.StyleSheetsLocation + GetIndexStylesheetFileName());
    break;
  case sslNone:
  default: break;
  }
  h += GetGalleryStyleHeadCode(aPass);
  // Comes last in the shared head, so custom style rules win over equally specific ones before
  // them.
  h += s.IndexPage_CustomHTML_Head;
  // Kept apart from the head, because PageHeadCode joins it with the page's own load code in one
  // script element.
  aPass.Code_IndexPage_Static_JavaScript = Create_IndexPage_Static_JavaScript(aPass);
}

void Create_IndexPage_Static_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  Create_IndexPage_Static_Head_Code(aPass);
  aPass.Code_IndexPage_Static = aPass.TP_indexpage;
  // Done while the code is still the bare page template, so the body's text is not searched. The
  // new attributes go in front of those the tag already has.
  if (aPass.IndexPage.FramesUsed && s.FramesAutoScroll && s.FramesAutoScrollStopOnMouseOver)
    aPass.Code_IndexPage_Static =
        ReplaceStrings(aPass.Code_IndexPage_Static, QStringLiteral("<body"),
                       QStringLiteral("<body onmouseover=\"stopScroll()\" onmouseout=\"startScroll()\""));
  QString lBody = aPass.TP_indexpage_body;
  // The credit is added to the body before the tags are replaced, because its paragraph holds an
  // align tag that Replace_Static_IndexPage_Tags fills.
  if (s.ShowKelnoInfo)
    lBody = QStringLiteral("<!-- This page was generated with Kelno Image Zed Ired Ozizize -->") + kCRLF
            + QStringLiteral("<!-- More about it: ") + QLatin1String(kKelnoWebPage) + QStringLiteral(" -->") + kCRLF
            + lBody + QStringLiteral("<p align=\"{indexpage.align}\">") + aPass.Code_KelnoLink + QStringLiteral("</p>");
  aPass.Code_IndexPage_Static = PutTemplateBody(aPass.Code_IndexPage_Static, QStringLiteral("{indexpage.body}"), lBody);
  // Placed in front of the closing body tag, which the page template has to contain for the code
  // to appear. Empty code leaves the page unchanged.
  if (s.IndexPage_AddLinkToPrintService) {
    const QString lPrintCode = Get_PrintService_BodyCode(aPass);
    if (!lPrintCode.isEmpty())
      aPass.Code_IndexPage_Static = ReplaceStrings(aPass.Code_IndexPage_Static, QStringLiteral("</body>"),
                                                   lPrintCode + QStringLiteral("</body>"));
  }
}

// A tag replaced by its code, or its section removed with it when there is none.
QString TagOrSection(const QString &aCode, const QString &aTag, const QString &aValue, bool aShow,
                     const QString &aSection)
{
  if (aShow)
    return ReplaceStrings(aCode, aTag, aValue);
  // The second replacement catches a tag that a template has outside the section, which would
  // otherwise show up as text on the page.
  return ReplaceStrings(RemoveTemplateSection(aCode, aSection), aTag, QString());
}

// The same for code made of names and data: a value of the pages, put in
// where it stands by each page's last pass.
QString ValueOrSection(THTMLPagePass &aPass, const QString &aCode, const QString &aTag, const QString &aValue,
                       bool aShow, const QString &aSection)
{
  // The value is added to the pass's list, from which each page starts its own.
  if (aShow)
    return MarkPageValue(aCode, aTag, aValue, true, aPass.IndexPageValues);
  return TagOrSection(aCode, aTag, QString(), false, aSection);
}

// Works on Code_IndexPage_Static, so it has to follow Create_IndexPage_Static_Code. Tags that
// differ from page to page, such as those inside the navigation code, stay in the text for
// Create_IndexPage_Code.
void Replace_Static_IndexPage_Tags(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString &c = aPass.Code_IndexPage_Static;
  // With neither pictures nor subcategories, a label takes the table's place for good, and
  // Create_IndexPage_Code then adds no table. The label's align tag is filled further down.
  if (IsNoImagesGallery())
    c = ReplaceStrings(c, QStringLiteral("{indexpage.table}"),
                       QStringLiteral("<div align=\"{indexpage.align}\" class=\"thumbnailtabletitle\">")
                           + HTMLEncodeCheck(s.SubcategoriesLabelNoImages) + QStringLiteral("</div>"));
  c = ReplaceStrings(c, QStringLiteral("{indexpage.doctype}"), s.HTMLDocType);
  // Emptied before the first value is marked, so nothing from an earlier preparation of the pass
  // remains.
  aPass.IndexPageValues.clear();
  c = MarkPageValue(c, QStringLiteral("{indexpage.htmltitle}"), IndexPageCaptionText(), false, aPass.IndexPageValues);
  c = ValueOrSection(aPass, c, QStringLiteral("{indexpage.title}"),
                     Create_IndexPage_TitleHTML(s.GalleryTitle, QStringLiteral("gallerytitle")),
                     !s.GalleryTitle.trimmed().isEmpty(), QStringLiteral("Title"));
  c = ValueOrSection(aPass, c, QStringLiteral("{indexpage.subcategories.title}"),
                     Create_IndexPage_TitleHTML(s.SubcategoriesTitle, QStringLiteral("subcategoriestitle")),
                     !s.SubcategoriesTitle.trimmed().isEmpty(), QStringLiteral("SubcategoriesTitle"));
  if (s.IndexNavBar)
    c = MarkPageValue(c, QStringLiteral("{indexpage.navigation.bar}"), Create_NavigationBar(aPass, false), true,
                      aPass.IndexPageValues);
  else
    c = RemoveTemplateSection(c, QStringLiteral("NavigationBar"));
  // The title needs some text, and it also gives way when the gallery has no subcategories and the
  // settings hide it in that case.
  c = ValueOrSection(aPass, c, QStringLiteral("{indexpage.table.title}"),
                     Create_IndexPage_TitleHTML(s.ThumbnailTableTitle, QStringLiteral("thumbnailtabletitle")),
                     !s.ThumbnailTableTitle.trimmed().isEmpty()
                         && (ContainsSubCategories() || !s.HideTNTableTitleIfNoSubCats),
                     QStringLiteral("ThumbnailTableTitle"));
  // Asked once for both places. What goes in is the navigation template, whose own tags are filled
  // for each page.
  const bool lNavigation = DoGenerateIndexNavigationCode(aPass);
  c = TagOrSection(c, QStringLiteral("{indexpage.navigation.top}"), aPass.TP_indexpage_navigation,
                   s.IndexNavTop && lNavigation, QStringLiteral("NavigationTop"));
  c = TagOrSection(c, QStringLiteral("{indexpage.navigation.bottom}"), aPass.TP_indexpage_navigation,
                   s.IndexNavBottom && lNavigation, QStringLiteral("NavigationBottom"));
  c = TagOrSection(c, QStringLiteral("{indexpage.banner.top}"), aPass.Code_IndexPage_Banner_Top, s.IndexTopBanner,
                   QStringLiteral("BannerTop"));
  c = TagOrSection(c, QStringLiteral("{indexpage.banner.bottom}"), aPass.Code_IndexPage_Banner_Bottom,
                   s.IndexBottomBanner, QStringLiteral("BannerBottom"));
  c = ReplaceStrings(c, QStringLiteral("{indexpage.custom.top}"), s.IndexPage_CustomHTML_Top);
  c = ReplaceStrings(c, QStringLiteral("{indexpage.custom.bottom}"), s.IndexPage_CustomHTML_Bottom);
  // Has to come after the label, the credit, the navigation, the banners and the custom code,
  // since each of them may bring in align tags of its own.
  c = ReplaceStrings(c, QStringLiteral("{indexpage.align}"), AlignValue(s.IndexPageAlignment, false));
  aPass.Code_IndexPage_Table_EmptyCell_NoStyle =
      ReplaceStrings(aPass.TP_indexpage_table_emptycell, QStringLiteral("{indexpage.table.cell.style}"), QString());
  if (s.SubcategoriesGenerate)
    c = CreateSubcategoriesCode(aPass, c);
  else
    c = RemoveTemplateSection(c, QStringLiteral("Subcategories"));
}

// The address of the first picture of page p, for the preload. The index
// pages of a frames gallery live in the image-pages folder.
QString PreloadAddress(THTMLPagePass &aPass, int aPageNumber)
{
  int lFirst = 0, lLast = 0;
  Get_FirstLast_Thumbnail_Table_Index(aPageNumber, lFirst, lLast);
  // A page without pictures, as in a gallery of subcategories only, has nothing to preload.
  if (lFirst < 0 || lFirst >= SelectedCount())
    return QString();
  const TKelnoImageInfo &r = *SelectedImages->Items(lFirst);
  // The addresses have to be relative to the folder the page is saved in, which
  // GetIndexPageLocalPath chooses by the same gallery style.
  const bool lFrames = aPass.IndexPage.FramesUsed;
  return PreloadFileAddress(r.ThumbnailLinkType, r,
                            lFrames ? aPass.RelPath_ImagePagesToImages : aPass.RelPath_IndexToImages,
                            lFrames ? aPass.RelPath_ImagePagesToOriginalImages : aPass.RelPath_IndexToOriginalImages);
}

// Returns the load handler of one page, or nothing when neither scrolling nor preloading is
// wanted, so no empty function is written.
QString PageLoadCode(THTMLPagePass &aPass, int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  QString lLines;
  if (aPass.IndexPage.FramesUsed && s.FramesAutoScroll)
    lLines += QStringLiteral("  startScroll();") + kCRLF;
  // The first picture is worked out from the thumbnail table's ranges, so only templates with the
  // table tag preload one.
  if (s.PreloadImages && aPass.IndexPage.TP_Contains_Table_Tag && SelectedCount() > 0) {
    const QString lAddress = PreloadAddress(aPass, aPageNumber);
    if (!lAddress.isEmpty())
      lLines += QStringLiteral("  imagepreload = new Image;") + kCRLF + QStringLiteral("  imagepreload.src = \"")
                + lAddress + QStringLiteral("\";") + kCRLF;
  }
  if (lLines.trimmed().isEmpty())
    return QString();
  return QStringLiteral("function PageLoaded() {") + kCRLF + lLines + QStringLiteral("}") + kCRLF + kCRLF
         + QStringLiteral("window.onload=PageLoaded;") + kCRLF;
}

QString PageHeadCode(THTMLPagePass &aPass, int aPageNumber)
{
  QString lHead = aPass.Code_IndexPage_Static_Head + kCRLF;
  const QString lScript = aPass.Code_IndexPage_Static_JavaScript + PageLoadCode(aPass, aPageNumber);
  // Tested before the credit comment is made, so a page without script code gets no script element
  // just for the credit.
  if (lScript.isEmpty())
    return lHead;
  QString lComment;
  if (Settings.ShowKelnoInfo)
    lComment = QStringLiteral("// Generated with Kelno Image Zed Ired Ozizize") + kCRLF + kCRLF;
  return lHead + kCRLF + aPass.JavaScriptBeginTag + lComment + lScript + kCRLF + aPass.JavaScriptEndTag + kCRLF;
}

} // namespace

// ---- template facts

void Get_IndexPage_Info(THTMLPagePass &aPass, bool aGetTagCount)
{
  (void)aGetTagCount;
  // Set from the settings before anything else, as file names, preload addresses and the scroll
  // code rely on it.
  aPass.IndexPage.FramesUsed = Settings.GalleryStyle == gsFrames;
  // Has to come before the first template is read, since the files are looked up by these paths.
  InitTemplatePaths();
  aPass.TP_indexpage = ReadTemplateFile(GetIndexPageTemplateFullFileName());
  LoadTemplate(aPass.TP_indexpage_body, QStringLiteral("indexpage_body.html"));
  ComputeTemplateFacts(aPass);
  // A template of an earlier release: the thumbnail step, the pages and a
  // publish's file list all read the upgraded text, so they agree on what
  // the pages show.
  aPass.IndexPage.TP_Old_Tags_Upgraded = !aPass.IndexPage.TP_Contains_Table_Tag
                                         && !aPass.IndexPage.TP_Contains_Custom_Tags
                                         && aPass.TP_indexpage.contains(kOldIndexTag, Qt::CaseInsensitive);
  if (aPass.IndexPage.TP_Old_Tags_Upgraded) {
    aPass.TP_indexpage = Upgrade_IndexPage_Template(aPass.TP_indexpage);
    // The upgrade changed the tags, so the joined text, the tag count and the page count have to
    // be worked out anew.
    ComputeTemplateFacts(aPass);
  }
}

// Counts by thumbnail tags only if the template has no table tag; with both kinds the table
// decides. The result is at least 1, so an empty gallery still gets a page.
int GetIndexPageCount(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const int n = SelectedCount();
  if (!aPass.IndexPage.TP_Contains_Table_Tag && aPass.IndexPage.TP_Contains_Custom_Tags) {
    const int t = aPass.IndexPage_Thumbnail_Tag_Count;
    // Tested before the check below, so an empty gallery gives 1 page whatever the tag count.
    if (t >= n)
      return 1;
    if (t < 1)
      throw std::runtime_error("Internal error: IndexPage_Thumbnail_Tag_Count < 1");
    // Rounds up without an extra page when the division is even: 4 tags and 10 pictures give 9 / 4
    // + 1 = 3, and 8 pictures give 7 / 4 + 1 = 2.
    return (n - 1) / t + 1;
  }
  if (s.SingleIndexPage)
    return 1;
  const int m = s.ThumbColumnCount * s.ThumbRowCount;
  if (m >= n)
    return 1;
  // Reached only with pictures to show. A row or column count of 0 is reported here, where the
  // division below would fail.
  if (m < 1)
    throw std::runtime_error("Internal error: Illegal MaxIndexThumbnails");
  return (n - 1) / m + 1;
}

// The pattern is built once and shared by the functions that count, read and replace, so they
// agree on what a thumbnail tag is. Upper and lower case matter. The first group holds the first
// attribute and the second, being repeated, the last of the others, so a tag can carry two
// attributes that both count.
const QRegularExpression &ThumbnailTagPattern()
{
  static const QRegularExpression kPattern(
      QStringLiteral("\\{\\s*indexpage\\.thumbnail(\\s*\\w+=\"?\\w*\"?)?(\\s*\\w+=\"?\\w*\"?)*\\s*\\}"));
  return kPattern;
}

// Width and height may stand in either order, since each captured attribute is recognised by its
// name.
TThumbnailTag ThumbnailTagOf(const QRegularExpressionMatch &aMatch)
{
  TThumbnailTag lTag;
  ReadTagAttribute(aMatch.captured(1), lTag);
  ReadTagAttribute(aMatch.captured(2), lTag);
  return lTag;
}

// Needs TP_Tags_Only, which Get_IndexPage_Info fills. The list keeps the order of the tags in the
// joined template, and repeated tags each get an entry.
void Read_Thumbnail_Tags_From_Template(THTMLPagePass &aPass)
{
  aPass.ThumbnailTags.clear();
  auto it = ThumbnailTagPattern().globalMatch(aPass.TP_Tags_Only);
  while (it.hasNext())
    aPass.ThumbnailTags.push_back(ThumbnailTagOf(it.next()));
}

// Counts every tag, also ones with the same size or none, because on a page each of them takes a
// picture of its own.
int Get_Thumbnail_Tag_Count(const QString &aTemplate)
{
  int lCount = 0;
  auto it = ThumbnailTagPattern().globalMatch(aTemplate);
  for (; it.hasNext(); it.next())
    ++lCount;
  return lCount;
}

// Puts the tag's size in front of the extension, so thumbnails of different sizes lie side by
// side: photo.jpg with 120 and 90 becomes photo_120x90.jpg. A missing side is written as 0, and
// without any size the name stays as it is.
QString Get_Tag_Thumbnail_FileName(const QString &aBeforeFileName, int aWidth, int aHeight)
{
  if (aWidth <= 0 && aHeight <= 0)
    return aBeforeFileName;
  const QString lBase = RemoveFileExt(aBeforeFileName);
  return lBase + QStringLiteral("_%1x%2").arg(aWidth).arg(aHeight) + aBeforeFileName.mid(lBase.size());
}

// Calculates on a copy, so the picture in the gallery keeps its own limits and thumbnail size. A
// limit of 0 or less means the tag does not set that side, and the picture's own limit applies.
void Get_Tag_Thumbnail_Size(int aImageIndex, int aCustomMaxWidth, int aCustomMaxHeight, int &aWidth, int &aHeight)
{
  TKelnoImageInfo lCopy;
  lCopy.Assign(*SelectedImages->Items(aImageIndex));
  if (aCustomMaxWidth > 0)
    lCopy.TNMaxWidth = aCustomMaxWidth;
  if (aCustomMaxHeight > 0)
    lCopy.TNMaxHeight = aCustomMaxHeight;
  lCopy.Calc_Thumbnail_WidthAndHeight();
  aWidth = lCopy.TNWidth;
  aHeight = lCopy.TNHeight;
}

// Reads the templates afresh, so the answer does not depend on an earlier preparation, but the
// template facts in the pass are overwritten.
TIndexTemplateThumbnailTags IndexTemplateThumbnailTags(THTMLPagePass &aPass)
{
  TIndexTemplateThumbnailTags t;
  try {
    Get_IndexPage_Info(aPass, false);
  } catch (const std::exception &) {
    // Templates that cannot be read give the default answer instead of ending the caller's work
    // with an exception.
    return t;
  }
  t.ThumbnailTableTag = aPass.IndexPage.TP_Contains_Table_Tag;
  // Every thumbnail tag asks for thumbnails, sized or not.
  t.SizedThumbnailTags = aPass.IndexPage_Thumbnail_Tag_Count > 0;
  return t;
}

// ---- the pass

void Initialize_IndexPage_HTML(THTMLPagePass &aPass)
{
  // Needs only the settings and the counts, so it can go before the templates are read.
  ComputeLayout(aPass);
  aPass.Code_IndexPage_BorderStyle = GetTableBorderStyle();
  Get_IndexPage_Info(aPass, true);
  // The text is upgraded already (upgrading it again changes nothing); what
  // is left is the offer to save it over the user's own file, which an
  // unattended run does not make: nobody would have said yes.
  if (aPass.IndexPage.TP_Old_Tags_Upgraded && !CommandLineProcessing)
    aPass.TP_indexpage = Upgrade_IndexPage_Template_And_AskToSave(aPass.TP_indexpage);
  // Tested after the upgrade, which may have brought in the tag an old template lacked.
  if (!aPass.IndexPage.TP_Contains_Table_Tag && !aPass.IndexPage.TP_Contains_Custom_Tags)
    KelnoException(QStringLiteral("Unable to create index page. The index page templates do not contain a "
                                  "{indexpage.body} or {indexpage.thumbnail} tag. Select a different template."));
  // The order matters: the first call builds the shared code and the second replaces the tags in
  // it.
  Create_IndexPage_Static_Code(aPass);
  Replace_Static_IndexPage_Tags(aPass);
  Prepare_IndexPage_Navigation_Tags(aPass);
  // Before any page: a pass cancelled later writes nothing more.
  if (Settings.AddRSSFeed || Settings.AddRSSFeedToImagePage)
    CreateRSSFeed(aPass);
}

// Writes the pages in order and then copies the files that go with them. The page count and the
// shared code must already be in the pass.
void CreateHTMLIndexPages(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const int n = SelectedCount(), c = std::max(1, s.ThumbColumnCount), r = s.ThumbRowCount;
  const int lPages = aPass.IndexPage.PageCount;
  for (int p = 1; p <= lPages; ++p) {
    const QString lFile = GetIndexFullFileName(aPass, p);
    // Loaded once into a local pointer, so the test and the call use the same object. Without one,
    // the pages are made with no progress shown.
    TFormActionProgressIntf *lProgress = FormActionProgress.load();
    if (lProgress
        && lProgress->UpdateProgressCheckStopped(
            watCreateHTML, QStringLiteral("Creating HTML index page \"") + lFile + QLatin1Char('"'),
            5 + 10 * p / std::max(1, lPages), true))
      return;
    // The last of several pages holds only the rest. With 10 pictures, 4 columns and 2 rows, k is
    // 10 - 8 = 2, which gives 2 columns and 0 + 1 = 1 row. The size in the pass is overwritten,
    // which works because no page follows.
    if (p == lPages && lPages > 1 && !s.SingleIndexPage) {
      const int k = n - (p - 1) * r * c;
      aPass.IndexPage.CurrentColCount = std::min(c, k);
      aPass.IndexPage.CurrentRowCount = std::min(k / c, r) + (k % c > 0 ? 1 : 0);
    }
    SaveHTMLTextFile(lFile, RemoveMultipleEmtpyLines(Create_IndexPage_Code(aPass, aPass.Code_IndexPage_Static, p)));
  }
  CopyIncludeFiles(aPass.include_files_indexpage, GetIndexPageLocalPath());
  CopyUserFiles(s.UserFilesIndexPage, GetIndexPageLocalPath());
}

// Turns the shared code into one finished page. The navigation code has to be made first, as the
// replacement two steps later reads it from the pass.
QString Create_IndexPage_Code(THTMLPagePass &aPass, const QString &aTemplate, int aPageNumber)
{
  Create_IndexPage_Navigation_Code(aPass, aPageNumber);
  QString lPage = AddToHeadSection(aTemplate, PageHeadCode(aPass, aPageNumber), QStringLiteral("{indexpage.head}"));
  lPage = Replace_IndexPage_Navigation_Tags(aPass, lPage);
  // A copy for this page alone, so its table does not end up among the values of the next one.
  TPageValues lValues = aPass.IndexPageValues;
  if (SelectedCount() == 0 && ContainsSubCategories()) {
    lPage = RemoveTemplateSection(lPage, QStringLiteral("Table"));
    // Catches a table tag that stands outside the section just removed.
    lPage = ReplaceStrings(lPage, QStringLiteral("{indexpage.table}"), QString());
    lPage = MarkPageValue(lPage, QStringLiteral("{indexpage.table.title}"), QString(), true, lValues);
  } else if (!IsNoImagesGallery()) {
    if (aPass.IndexPage.TP_Contains_Table_Tag)
      lPage = MarkPageValue(lPage, QStringLiteral("{indexpage.table}"), Create_IndexPage_Table_Code(aPass, aPageNumber),
                            true, lValues);
    else
      lPage = Replace_Thumbnail_Tags(aPass, lPage, aPageNumber, lValues);
  }
  // Names and data go in last, so a title that happens to look like a tag is not replaced by the
  // steps above.
  return ReplacePageTags(lPage, nullptr, lValues);
}

// ---- names and places

QString GetIndexFullFileName(THTMLPagePass &aPass, int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  const QString lName = GetIndexFileNameFromPageNumber(aPass, aPageNumber);
  // Without a file name the result is the folder itself, ending in its slash.
  if (lName.isEmpty())
    return GetIndexPageLocalPath();
  return PathInsideFolder(GetIndexPageLocalPath(), lName,
                          {aPass.IndexPage.FramesUsed
                               ? SettingValue("IndexFrameFileNamePrefix", s.IndexFrameFileNamePrefix)
                               : SettingValue("IndexFileNamePrefix", s.IndexFileNamePrefix),
                           SettingValue("IndexFileNameExtension", s.IndexFileNameExtension)});
}

// The page a visitor should open first, relative to the target folder: the index page if there is
// one, otherwise the first image page.
QString GetDefaultGalleryFileName()
{
  const TKelnoSettings &s = Settings;
  if (s.IndexCreatePages)
    return s.IndexFileNamePrefix + QLatin1Char('.') + s.IndexFileNameExtension;
  const QString lFolder = GetRelDirPathToImagePages();
  // A user-defined name is built from the settings alone, such as page1.html from the prefix page,
  // so it is known even without pictures. The other kinds of name need picture 0, and an empty
  // gallery gives an empty result.
  if (s.ImagePageFileNameType == ipfUserDefined)
    return lFolder + s.ImageFileNamePrefix + QStringLiteral("1.") + s.ImagePageFileNameExtension;
  return SelectedCount() > 0 ? lFolder + GetImagePageFileName(0, false) : QString();
}

QString GetDefaultGalleryFullFileName()
{
  // An empty default name leaves the target folder with a slash behind it.
  return GetTargetFolderName() + QLatin1Char('/') + GetDefaultGalleryFileName();
}

// Callers add a file name straight to the result, so it has to end with a slash. Index pages,
// their style sheet and the copied include files all take their folder from here.
QString GetIndexPageLocalPath()
{
  if (Settings.GalleryStyle == gsFrames)
    return GetImagePagesLocalPath();
  return GetTargetFolderName() + QLatin1Char('/');
}

// Both the saved file and the links to it use this name, so they cannot drift apart.
QString GetIndexStylesheetFileName()
{
  return Settings.IndexFileNamePrefix + QStringLiteral(".css");
}

bool IsNoImagesGallery()
{
  return SelectedCount() == 0 && !ContainsSubCategories();
}

// The result is not encoded, so code that writes it into HTML has to do that, as
// Get_IndexPage_Caption does.
QString IndexPageCaptionText()
{
  // Plain text: the caption's own tags go before a folder's name, which may
  // hold any character, goes in.
  QString lCaption = PlainSourceFolderTitle(Settings.IndexPageCaption);
  // A page has a title in the browser's tab even when the gallery has none
  // (the frame styles keep it off their narrow frame): the default one.
  const TSettingDef *lDefault = FindGallerySetting(QStringLiteral("GalleryTitle"));
  if (lCaption.trimmed().isEmpty() && lDefault)
    lCaption = QString::fromUtf8(lDefault->DefaultText);
  return lCaption;
}

QString Get_IndexPage_Caption()
{
  return HTMLEncodeValue(IndexPageCaptionText());
}

// A blank title would still give an empty span, so callers decide first whether there is a title
// to show.
QString Create_IndexPage_TitleHTML(const QString &aTitle, const QString &aClassName)
{
  return QStringLiteral("<span class=\"") + aClassName + QStringLiteral("\">") + CreateSourceFolderTitle(aTitle)
         + QStringLiteral("</span>");
}
