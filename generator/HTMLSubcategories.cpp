/*
 * Makes the subcategory part of an index page. CreateSubcategoriesCode puts the table into the
 * template or clears its place, and Create_SubCategoryCode supplies the content of a single cell
 * from a title, a thumbnail and the link that Create_SubCategory_Link_Tags builds. All links get
 * their address from GetSubcategoryRelUrlPath, and MissingSubcategoryGalleries resolves the same
 * addresses to local files, so the check follows any change to the links. Categories is a shared
 * global that may be null.
 */
#include "generator/HTMLSubcategories.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/twshared/TWStrings.h"
#include "generator/Categories.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLUtils.h"
#include "generator/PageValues.h"
#include "generator/TitleTags.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString Trimmed(const QString &aCustomHTML)
{
  return aCustomHTML.trimmed();
}

} // namespace

// The null test must come before Count(), as the category list need not exist.
bool ContainsSubCategories()
{
  return Settings.SubcategoriesGenerate && Categories && Categories->Count() > 0;
}

QString CreateSubcategoriesCode(THTMLPagePass &aPass, const QString &aTemplate)
{
  // An empty table is treated like having no subcategories, so no empty section is left on the
  // page.
  const QString lTable = ContainsSubCategories() ? Create_Subcategories_Table_Code(aPass) : QString();
  if (!lTable.isEmpty())
    return MarkPageValue(aTemplate, QStringLiteral("{indexpage.subcategories}"), lTable, true, aPass.IndexPageValues);
  // The section goes first, with the tags inside it; the two replacements then clear tags that the
  // user placed outside the section.
  QString lCode = RemoveTemplateSection(aTemplate, QStringLiteral("Subcategories"));
  lCode = ReplaceStrings(lCode, QStringLiteral("{indexpage.subcategories}"), QString());
  return ReplaceStrings(lCode, QStringLiteral("{indexpage.subcategories.title}"), QString());
}

// ThumbnailLinkSource decides which part carries the link. With tlsThumbnailOnly the title is a
// plain div and the thumbnail is linked, with tlsThumbnailAndTitle both are linked, and with any
// other value only the title is. An empty title stays empty and gets no wrapper.
QString Create_SubCategoryCode(THTMLPagePass &aPass, const TCategoryInfo &aCategory, TPageValues &aValues)
{
  const TKelnoSettings &s = Settings;
  const TLinkTag lLink = Create_SubCategory_Link_Tags(aPass, aCategory);
  QString lTitle = CreateFolderTitle(s.SubcategoryThumbnailTitle, aCategory.Folder, aCategory.FolderTitle,
                                     aCategory.ImageCount, aCategory.ImageTotalCount);
  if (!lTitle.isEmpty())
    lTitle =
        CodeValue(s.ThumbnailLinkSource == tlsThumbnailOnly
                      ? QStringLiteral("<div class=\"subcategorythumbnailtitle\">") + lTitle + QStringLiteral("</div>")
                      : lLink.TagBeginTitle + lTitle + lLink.TagEnd,
                  aValues, "{indexpage.subcategories}");
  // Stays empty in text-only mode; GetThumbnailAndTitleCode is called all the same.
  QString lThumbnail;
  if (!s.IndexSubcategoryTextOnly) {
    // The user's code beside and inside the thumbnail is read as a whole with
    // it, here of a folder: no picture's tag has a value.
    TPageValues lValues;
    const QString lTooltip = PlainFolderTitle(s.SubcategoryThumbnailTooltip, aCategory.Folder, aCategory.FolderTitle,
                                              aCategory.ImageCount, aCategory.ImageTotalCount);
    const bool lLinked = s.ThumbnailLinkSource == tlsThumbnailAndTitle || s.ThumbnailLinkSource == tlsThumbnailOnly;
    // The img element stays open until HTML_Tag_End is added, so that the handler and the user's
    // inside code can still join its attributes. The arg() calls bind to the size literal alone,
    // so percent signs in the encoded address are not taken for placeholders.
    lThumbnail = (lLinked ? CodeValue(lLink.TagBegin, lValues, "{indexpage.subcategories}") : QString())
                 + QStringLiteral("<img src=\"")
                 + TextValue(aPass.RelPath_IndexToThumbnails + URLEncodeCheck(aCategory.ThumbnailFileName()), lValues,
                             "{indexpage.subcategories}")
                 + QLatin1Char('"')
                 + QStringLiteral(" width=\"%1\" height=\"%2\"").arg(aCategory.TNWidth).arg(aCategory.TNHeight)
                 + QStringLiteral(" alt=\"") + TextValue(lTooltip, lValues, "{indexpage.subcategories}")
                 + QStringLiteral("\" title=\"") + TextValue(lTooltip, lValues, "{indexpage.subcategories}")
                 + QStringLiteral("\" border=\"0\" loading=\"lazy\"");
    if (s.IndexDisableRightClick)
      lThumbnail += QStringLiteral(" onload=\"DisableRightClick(this);\"");
    // The leading blank separates the user's attributes from the one before; code of blanks only
    // adds nothing.
    if (!Trimmed(s.IndexPage_CustomHTML_Thumbnail_Inside).isEmpty())
      lThumbnail += QLatin1Char(' ') + Trimmed(s.IndexPage_CustomHTML_Thumbnail_Inside);
    lThumbnail += aPass.HTML_Tag_End;
    if (lLinked)
      lThumbnail += lLink.TagEnd;
    // Two value lists are at work: lValues holds the pieces inside the thumbnail while the folder
    // tags are replaced over the whole code, and the finished result then becomes one value of
    // aValues for the table.
    lThumbnail = CodeValue(Replace_Folder_Tile_Tags(Trimmed(s.IndexPage_CustomHTML_Thumbnail_Before) + lThumbnail
                                                        + Trimmed(s.IndexPage_CustomHTML_Thumbnail_After),
                                                    aCategory.Folder, aCategory.FolderTitle, aCategory.ImageCount,
                                                    aCategory.ImageTotalCount, &lValues),
                           aValues, "{indexpage.subcategories}");
  }
  return GetThumbnailAndTitleCode(aPass, lTitle, lThumbnail, lLink.URL, QStringLiteral("subcategory_thumbnail"),
                                  QStringLiteral("subcategory_thumbnail_title"));
}

// Frames galleries write their target in every case, the other styles only when one is set.
TLinkTag Create_SubCategory_Link_Tags(THTMLPagePass &aPass, const TCategoryInfo &aCategory)
{
  const TKelnoSettings &s = Settings;
  TLinkTag t;
  t.URL = GetSubcategoryRelUrlPath(aPass, aCategory);
  t.TagBegin = QStringLiteral("<a href=\"") + t.URL + QLatin1Char('"');
  if (s.GalleryStyle == gsFrames)
    t.TagBegin += QStringLiteral(" target=\"") + s.IndexFrameThumbnailLinkTarget + QLatin1Char('"');
  else if (!s.ThumbLinkTarget.trimmed().isEmpty())
    t.TagBegin += QStringLiteral(" target=\"") + s.ThumbLinkTarget + QLatin1Char('"');
  // The title's opening tag must be derived while TagBegin is still open; once the bracket is
  // added, no class could follow.
  t.TagBeginTitle = t.TagBegin + QStringLiteral(" class=\"subcategorythumbnailtitle\">");
  t.TagBegin += QLatin1Char('>');
  t.TagEnd = QStringLiteral("</a>");
  return t;
}

// With galleries in a subfolder of each source folder, the path climbs out of this gallery's
// subfolder, enters the category's folder and goes down into the same subfolder there. For
// subfolder "web" and folder "Cats" that is up, then "Cats/web/" and the page name. Otherwise it
// is just "Cats/" and the page name.
QString GetSubcategoryRelUrlPath(THTMLPagePass &aPass, const TCategoryInfo &aCategory)
{
  const TKelnoSettings &s = Settings;
  QString lURL = URLEncodeCheck(aCategory.FolderName) + QLatin1Char('/');
  const bool lMultiFolder = MultiFolderProcessing;
  // A multi-folder run has its own folder type and subfolder; both must come from the same set of
  // settings.
  const TTargetFolderType lType = lMultiFolder ? s.MFTargetFolderType : s.TargetFolderType;
  if (lType == tftSubFolder) {
    const QString lSub = GallerySubFolderPath(lMultiFolder ? s.MFTargetSubFolder : s.TargetSubFolder);
    lURL = SubURLPathToUpPath(lSub) + QLatin1Char('/') + lURL + URLEncodeCheck(lSub) + QLatin1Char('/');
  }
  // A frames link leads to the main frame file and first steps from the image-pages folder back to
  // the index folder.
  if (s.GalleryStyle == gsFrames)
    lURL = aPass.RelPath_ImagePagesToIndex + lURL + URLEncodeCheck(GetMainFrameFileName(false));
  else
    lURL += URLEncodeCheck(GetIndexFileNameFromPageNumber(aPass, 1));
  return lURL.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QStringList MissingSubcategoryGalleries(THTMLPagePass &aPass)
{
  // Where each link leads from the page that holds it.
  const QString lFrom = GetIndexPageLocalPath() + QLatin1Char('/');
  QStringList lMissing;
  for (int i = 0; Categories && i < Categories->Count(); ++i) {
    // The address is percent-encoded for the browser and must be decoded before it can name a
    // file: "My%20Cats" becomes "My Cats". cleanPath then resolves the upward steps.
    const QByteArray lAddress = GetSubcategoryRelUrlPath(aPass, *Categories->Items(i)).toUtf8();
    const QString lPage = QDir::cleanPath(lFrom + QUrl::fromPercentEncoding(lAddress));
    // A folder of that name does not count as a start page.
    if (!QFileInfo(lPage).isFile())
      lMissing << lPage;
  }
  return lMissing;
}

QString Replace_Subcategory_Folder_Tags(const QString &aCode, const TCategoryInfo &aCategory, bool aHTMLStyle)
{
  return Replace_Folder_Tags_With_Counts(aCode, aCategory.Folder, aCategory.FolderTitle, aCategory.ImageCount,
                                         aCategory.ImageTotalCount, aHTMLStyle);
}
