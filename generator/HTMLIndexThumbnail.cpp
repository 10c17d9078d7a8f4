// One thumbnail of an index page with its link and title, for the table
// cells and the thumbnail tags.

#include "generator/HTMLIndex.h"
#include "generator/HTMLPopup.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString ThumbnailLinkAddress(THTMLPagePass &aPass, int aImageIndex, const TKelnoImageInfo &r)
{
  const TKelnoSettings &s = Settings;
  const bool lFrames = aPass.IndexPage.FramesUsed;
  switch (r.ThumbnailLinkType) {
  case tltImages:
    return (lFrames ? aPass.RelPath_ImagePagesToImages : aPass.RelPath_IndexToImages)
           + URLEncodeCheck(r.NewImageFileName());
  case tltImagePages:
  case tltImagePagesOriginal:
    return (lFrames ? QString() : aPass.RelPath_IndexToImagePages)
           + URLEncodeCheck(GetImagePageFileName(aImageIndex, false));
  case tltOriginals: {
    if (r.ImageType == itURL) {
      const QString lAddress = ShortcutAddress(r.FullFileName);
      if (!lAddress.isEmpty())
        return lAddress;
    }
    if (r.ImageType == itMovie)
      return (lFrames ? aPass.RelPath_ImagePagesToMovies : aPass.RelPath_IndexToMovies)
             + URLEncodeCheck(r.NewOriginalFileName());
    return (lFrames ? aPass.RelPath_ImagePagesToOriginalImages : aPass.RelPath_IndexToOriginalImages)
           + URLEncodeCheck(r.NewOriginalFileName());
  }
  case tltCustomLink: return CreateLinkAddress(s.ThumbnailCustomLink, r);
  case tltNone:
  default: return QString();
  }
}

TLinkTag Create_Thumbnail_Link_Tags(THTMLPagePass &aPass, int aImageIndex, const TKelnoImageInfo &r)
{
  const TKelnoSettings &s = Settings;
  TLinkTag t;
  if (r.ThumbnailLinkType == tltNone)
    return t;
  t.URL = ThumbnailLinkAddress(aPass, aImageIndex, r);
  // No address (a custom link that gives none, or that the picture's data
  // made into another kind of address): the thumbnail goes unlinked.
  if (t.URL.isEmpty())
    return TLinkTag();
  t.TagBegin = QStringLiteral("<a href=\"") + t.URL + QLatin1Char('"');
  if (s.GalleryStyle == gsPopup)
    t.TagBegin +=
        QStringLiteral(" target=\"_blank\" onclick=\"") + GetPopupClickJavascript(aImageIndex) + QLatin1Char('"');
  if (aPass.IndexPage.FramesUsed) {
    t.TagBegin += QStringLiteral(" target=\"kelno_main\"");
    if (s.FramesAutoSync)
      t.TagBegin += QStringLiteral(" name=\"image%1\"").arg(aImageIndex);
  } else if (s.GalleryStyle == gsStandard && !s.ThumbLinkTarget.trimmed().isEmpty()) {
    t.TagBegin += QStringLiteral(" target=\"") + s.ThumbLinkTarget + QLatin1Char('"');
  }
  t.TagBeginTitle = t.TagBegin + QStringLiteral(" class=\"thumbnailtitle\">");
  if (s.GalleryStyle == gsLightbox || s.GalleryStyle == gsFancybox) {
    t.TagBegin += s.GalleryStyle == gsLightbox ? QStringLiteral("  rel=\"lightbox[kelno]\"")
                                               : QStringLiteral("  rel=\"fancybox_kelno\"");
    // The box scripts show the title as HTML: the attribute holds that HTML
    // whole, escaped once more, so the picture's facts in it (escaped by the
    // title) stay text. Metadata as plain text, line breaks as blanks.
    const QString lTitle =
        Replace_NewLines_With_Space(CreateTitle(r, s.ImageTitle, false, QStringLiteral("imagetitle")));
    if (!lTitle.isEmpty())
      t.TagBegin += QStringLiteral(" title=\"") + HTMLEscaped(lTitle, false) + QLatin1Char('"');
  }
  t.TagBegin += QLatin1Char('>');
  t.TagEnd = QStringLiteral("</a>");
  return t;
}

// Only the thumbnail task makes a sized thumbnail: a page made on its own
// shows the plain one that is there rather than a sized one that is not yet.
bool SizedThumbnailShown(const TKelnoImageInfo &r, int aWidth, int aHeight)
{
  if (r.ThumbnailFullFileName.isEmpty() || !QFileInfo::exists(r.ThumbnailFullFileName))
    return true;
  const QString lSized = Get_Tag_Thumbnail_FileName(r.ThumbnailFileName(), aWidth, aHeight);
  return QFileInfo::exists(QFileInfo(r.ThumbnailFullFileName).dir().filePath(QFileInfo(lSized).fileName()));
}

// The user's code around the thumbnail and inside its tag as it stands, with
// its tags; the link, the address and the texts made here values of aValues.
QString Create_Thumbnail_Code(THTMLPagePass &aPass, int aImageIndex, const TKelnoImageInfo &r, const TLinkTag &aLink,
                              int aWidth, int aHeight, bool aLazy, TPageValues &aValues)
{
  const TKelnoSettings &s = Settings;
  if (s.IndexTextOnly)
    return QString();
  QString lFile = r.ThumbnailFileName();
  int lWidth = r.TNWidth, lHeight = r.TNHeight;
  if ((aWidth > 0 || aHeight > 0) && SizedThumbnailShown(r, aWidth, aHeight)) {
    lFile = Get_Tag_Thumbnail_FileName(lFile, aWidth, aHeight);
    Get_Tag_Thumbnail_Size(aImageIndex, aWidth, aHeight, lWidth, lHeight);
  }
  const QString lTooltip = PlainImageTitle(s.ThumbnailTooltip, r);
  const bool lLinked = s.ThumbnailLinkSource == tlsThumbnailAndTitle || s.ThumbnailLinkSource == tlsThumbnailOnly;
  QString lCode = lLinked && !aLink.TagBegin.isEmpty()
                      ? CodeValue(aLink.TagBegin, aValues, "{indexpage.thumbnail.image}")
                      : QString();
  // Every picture says what it shows, the file name at least.
  lCode += QStringLiteral("<img src=\"")
           + TextValue(aPass.RelPath_IndexToThumbnails + URLEncodeCheck(lFile), aValues, "{indexpage.thumbnail.image}")
           + QStringLiteral("\" alt=\"")
           + TextValue(lTooltip.isEmpty() ? r.NewImageFileName() : lTooltip, aValues, "{indexpage.thumbnail.image}")
           + QLatin1Char('"');
  if (!lTooltip.isEmpty())
    lCode +=
        QStringLiteral(" title=\"") + TextValue(lTooltip, aValues, "{indexpage.thumbnail.image}") + QLatin1Char('"');
  lCode +=
      QStringLiteral(" border=\"%1\" width=\"%2\" height=\"%3\"").arg(s.ThumbHTMLBorderWidth).arg(lWidth).arg(lHeight);
  if (aLazy)
    lCode += QStringLiteral(" loading=\"lazy\"");
  if (s.IndexDisableRightClick)
    lCode += QStringLiteral(" onload=\"DisableRightClick(this);\"");
  const QString lInside = s.IndexPage_CustomHTML_Thumbnail_Inside.trimmed();
  if (!lInside.isEmpty())
    lCode += QLatin1Char(' ') + lInside;
  lCode += aPass.HTML_Tag_End;
  if (lLinked)
    lCode += aLink.TagEnd;
  return s.IndexPage_CustomHTML_Thumbnail_Before.trimmed() + lCode + s.IndexPage_CustomHTML_Thumbnail_After.trimmed();
}

// The title's code, a value of aValues; empty without a title.
QString Create_Thumbnail_Title(const TKelnoImageInfo &r, const TLinkTag &aLink, TPageValues &aValues)
{
  const TKelnoSettings &s = Settings;
  if (s.ThumbnailTitleLocation == tlNone)
    return QString();
  const QString lTitle = CreateTitle(r, s.ThumbnailTitle, true, QStringLiteral("thumbnailtitle"));
  if (lTitle.isEmpty())
    return QString();
  if (s.ThumbnailLinkSource == tlsThumbnailOnly)
    return CodeValue(QStringLiteral("<div class=\"thumbnailtitle\">") + lTitle + QStringLiteral("</div>"), aValues,
                     "{indexpage.thumbnail.title}");
  return CodeValue(aLink.TagBeginTitle.isEmpty() ? lTitle : aLink.TagBeginTitle + lTitle + aLink.TagEnd, aValues,
                   "{indexpage.thumbnail.title}");
}

} // namespace

QString Create_IndexPage_ThumbnailAndTitle(THTMLPagePass &aPass, int aImageIndex, int aWidth, int aHeight,
                                           int aPlaceOnPage)
{
  const TKelnoImageInfo &r = *SelectedImages->Items(aImageIndex);
  const TLinkTag lLink = Create_Thumbnail_Link_Tags(aPass, aImageIndex, r);
  // The first row is the largest paint of the page: the browser must not hold it back.
  const bool lLazy = aPlaceOnPage >= Settings.ThumbColumnCount;
  // Read as a whole with the picture's tags: the code made here goes in
  // where the user's code around it leaves the page's markup.
  TPageValues lValues;
  const QString lTitle = Create_Thumbnail_Title(r, lLink, lValues);
  const QString lCode = GetThumbnailAndTitleCode(
      aPass, lTitle, Create_Thumbnail_Code(aPass, aImageIndex, r, lLink, aWidth, aHeight, lLazy, lValues), lLink.URL,
      QStringLiteral("thumbnail"), QStringLiteral("thumbnail_title"));
  return ReplacePageTags(lCode, &r, lValues);
}

QString Replace_Thumbnail_Tags(THTMLPagePass &aPass, const QString &aCode, int aPageNumber, TPageValues &aValues)
{
  const int n = SelectedImages ? SelectedImages->Count() : 0;
  const int t = aPass.IndexPage_Thumbnail_Tag_Count;
  const int lFirst = (aPageNumber - 1) * t, lLast = std::min(aPageNumber * t - 1, n - 1);
  if (lFirst > lLast)
    KelnoException(QStringLiteral("Index page number %1 contains no images").arg(aPageNumber));
  QString lResult;
  qsizetype lFrom = 0;
  int lIndex = lFirst;
  auto it = ThumbnailTagPattern().globalMatch(aCode);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    lResult += QStringView(aCode).mid(lFrom, m.capturedStart() - lFrom);
    if (lIndex <= lLast) {
      const TThumbnailTag lTag = ThumbnailTagOf(m);
      // Each cell a value of the page, put in where its tag stands.
      lResult += AddPageValue(
          QStringLiteral("{indexpage.thumbnail.%1}").arg(lIndex - lFirst),
          Create_IndexPage_ThumbnailAndTitle(aPass, lIndex, lTag.Width, lTag.Height, lIndex - lFirst), true, aValues);
      ++lIndex;
    } else {
      lResult += QStringLiteral("&nbsp;");
    }
    lFrom = m.capturedEnd();
  }
  return lResult + aCode.mid(lFrom);
}
