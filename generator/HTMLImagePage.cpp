#include "generator/HTMLImagePage.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/TargetPaths.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/HTMLAddOns.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLImageScripts.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPopup.h"
#include "generator/HTMLRss.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

#include <QFile>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Where the classic plug-in object sends browsers without the player.
const char kMediaPlayerDownloadPage[] = "https://www.microsoft.com/windows/windowsmedia/download/";

int PictureCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

const TKelnoImageInfo &Picture(int i)
{
  return *SelectedImages->Items(i);
}

bool Frames()
{
  return Settings.GalleryStyle == gsFrames;
}

bool PopupImagePages()
{
  return Settings.GalleryStyle == gsPopup && PopupShowsImagePage();
}

QString PageURL(int i)
{
  return URLEncodeCheck(Picture(i).ImagePageFileName());
}

// From the image pages to the index pages: nothing in a frames gallery,
// whose index pages live beside them.
QString IndexPrefix()
{
  return Frames() ? QString() : RelPath_ImagePagesToIndex;
}

QString IndexLinkBegin(const QString &aURL)
{
  QString lTarget;
  if (Frames())
    lTarget = QStringLiteral(" target=\"kelno_index\"");
  else if (!Settings.ImageLinkTarget.trimmed().isEmpty())
    lTarget = QStringLiteral(" target=\"") + Settings.ImageLinkTarget + QLatin1Char('"');
  return QStringLiteral("<a href=\"") + aURL + QLatin1Char('"') + lTarget + QLatin1Char('>');
}

QString OriginalURL(const TKelnoImageInfo &aImage)
{
  if (aImage.ImageType == itURL)
    return ExtractURLFromURLFile(aImage.FullFileName);
  const QString lPath = aImage.ImageType == itMovie ? RelPath_ImagePagesToMovies : RelPath_ImagePagesToOriginalImages;
  return lPath + URLEncodeCheck(aImage.NewOriginalFileName());
}

// ---- navigation

struct TNavTag {
  const char *Tag;
  QString *Code;
};

// Item and address tags whose navigation element goes when they are empty.
const TNavTag kNavRemovable[] = {
    {"{imagepage.navigation.slideshow.startstop}", &Code_ImagePage_Navigation_SlideShow_StartStop},
    {"{imagepage.navigation.home}", &Code_ImagePage_Navigation_Home},
    {"{imagepage.navigation.up}", &Code_ImagePage_Navigation_Up},
    {"{imagepage.navigation.up.url}", &Code_ImagePage_Navigation_Up_URL},
    {"{imagepage.navigation.index}", &Code_ImagePage_Navigation_Index},
    {"{imagepage.navigation.first}", &Code_ImagePage_Navigation_First},
    {"{imagepage.navigation.first.url}", &Code_ImagePage_Navigation_First_URL},
    {"{imagepage.navigation.previous}", &Code_ImagePage_Navigation_Previous},
    {"{imagepage.navigation.previous.url}", &Code_ImagePage_Navigation_Previous_URL},
    {"{imagepage.navigation.next}", &Code_ImagePage_Navigation_Next},
    {"{imagepage.navigation.next.url}", &Code_ImagePage_Navigation_Next_URL},
    {"{imagepage.navigation.last}", &Code_ImagePage_Navigation_Last},
    {"{imagepage.navigation.last.url}", &Code_ImagePage_Navigation_Last_URL},
    {"{imagepage.navigation.quicklist}", &Code_ImagePage_Navigation_Quicklist},
    {"{imagepage.navigation.count}", &Code_ImagePage_Navigation_Count},
    {"{imagepage.navigation.count.unformatted}", &Code_ImagePage_Navigation_Count_Unformatted},
    {"{imagepage.navigation.total}", &Code_ImagePage_Navigation_Total},
    {"{imagepage.navigation.total.unformatted}", &Code_ImagePage_Navigation_Total_Unformatted},
    {"{imagepage.navigation.facebook}", &Code_ImagePage_Navigation_Facebook},
    {"{imagepage.navigation.twitter}", &Code_ImagePage_Navigation_Twitter},
    {"{imagepage.navigation.googleplus}", &Code_ImagePage_Navigation_GooglePlus},
};
// Address tags, replaced always.
const TNavTag kNavAddresses[] = {
    {"{imagepage.navigation.home.url}", &Code_ImagePage_Navigation_Home_URL},
    {"{imagepage.navigation.up.url}", &Code_ImagePage_Navigation_Up_URL},
    {"{imagepage.navigation.index.url}", &Code_ImagePage_Navigation_Index_URL},
    {"{imagepage.navigation.first.url}", &Code_ImagePage_Navigation_First_URL},
    {"{imagepage.navigation.previous.url}", &Code_ImagePage_Navigation_Previous_URL},
    {"{imagepage.navigation.next.url}", &Code_ImagePage_Navigation_Next_URL},
    {"{imagepage.navigation.last.url}", &Code_ImagePage_Navigation_Last_URL},
};
// Item tags, replaced when they have code.
const TNavTag kNavItems[] = {
    {"{imagepage.navigation.slideshow.startstop}", &Code_ImagePage_Navigation_SlideShow_StartStop},
    {"{imagepage.navigation.home}", &Code_ImagePage_Navigation_Home},
    {"{imagepage.navigation.up}", &Code_ImagePage_Navigation_Up},
    {"{imagepage.navigation.index}", &Code_ImagePage_Navigation_Index},
    {"{imagepage.navigation.first}", &Code_ImagePage_Navigation_First},
    {"{imagepage.navigation.next}", &Code_ImagePage_Navigation_Next},
    {"{imagepage.navigation.previous}", &Code_ImagePage_Navigation_Previous},
    {"{imagepage.navigation.last}", &Code_ImagePage_Navigation_Last},
    {"{imagepage.navigation.count}", &Code_ImagePage_Navigation_Count},
    {"{imagepage.navigation.count.unformatted}", &Code_ImagePage_Navigation_Count_Unformatted},
    {"{imagepage.navigation.total}", &Code_ImagePage_Navigation_Total},
    {"{imagepage.navigation.total.unformatted}", &Code_ImagePage_Navigation_Total_Unformatted},
    {"{imagepage.navigation.quicklist}", &Code_ImagePage_Navigation_Quicklist},
    {"{imagepage.navigation.facebook}", &Code_ImagePage_Navigation_Facebook},
    {"{imagepage.navigation.twitter}", &Code_ImagePage_Navigation_Twitter},
    {"{imagepage.navigation.googleplus}", &Code_ImagePage_Navigation_GooglePlus},
};

void ClearNavigation()
{
  for (const TNavTag &t : kNavRemovable)
    t.Code->clear();
  for (const TNavTag &t : kNavAddresses)
    t.Code->clear();
}

QString StartStopLinkBegin()
{
  const TKelnoSettings &s = Settings;
  if (!s.SlideShowShowStatus)
    return QStringLiteral("<a  class=\"navigationtext\" href=\"javascript:StartStop();\">");
  QString lStatus = JavaScriptStringEscape(s.SlideShowStatusStartStop);
  return QStringLiteral("<a class=\"navigationtext\" href=\"javascript:StartStop();\" onmouseover=\"OldStatus=window."
                        "status; window.status='")
         + lStatus
         + QStringLiteral("'; return true;\" onmouseout=\"window.status=OldStatus; OldStatus=''; return true;\">");
}

QString UpAddress(bool &aCustom)
{
  const QString lLink = Settings.ImageNavUpLink.trimmed();
  aCustom = !lLink.isEmpty() && lLink.compare(QStringLiteral("<ParentIndex>"), Qt::CaseInsensitive) != 0;
  return aCustom ? Settings.ImageNavUpLink : GetRelPath_IndexUp(1, true);
}

QString QuickList(int i)
{
  // The list gets a label for screen readers, as the index pages' list does.
  QString lList =
      QStringLiteral("<form style=\"margin-bottom:0;\" name=\"form1\" action=\"\"><select name=\"imagelist\" "
                     "class=\"imagequicklist\" aria-label=\"Picture\" onchange=\"gotonewpage(this)\">")
      + kCRLF;
  for (int k = 0; k < Code_ImagePage_QuickList_Items.size(); ++k) {
    QString lLine = Code_ImagePage_QuickList_Items[k];
    if (k == i)
      lLine.replace(QStringLiteral("<option"), QStringLiteral("<option selected=\"selected\""));
    lList += lLine + kCRLF;
  }
  return lList + QStringLiteral("</select></form>");
}

// ---- the picture

QString PictureLinkBegin(int i)
{
  const TKelnoImageInfo &lImage = Picture(i);
  switch (lImage.ImageLinkType) {
  case iltNextImage: return uNextImagePageLinkBegin;
  case iltIndex: return uIndexFileLinkBegin;
  case iltOriginalFile: return uOrigImageLinkBegin;
  case iltCustomLink: return uImageCustomLinkBegin;
  case iltCloseWindow: return QStringLiteral("<a href=\"javascript:window.close();\">");
  case iltNextImageLastIndex:
    if (!uLastImagePage)
      return uNextImagePageLinkBegin;
    if (PopupImagePages())
      return QStringLiteral("<a href=\"javascript:window.close();\">");
    if (Settings.IndexCreatePages)
      return uFirstIndexFileLinkBegin;
    return CreateImageLinkBegin(PageURL(0));
  case iltNone:
  default: return QString();
  }
}

// The tooltip as plain text: line-break tags made line breaks, other tags gone.
QString PlainTooltip(const TKelnoImageInfo &aImage)
{
  QString lText = ReplaceImageTitleTags(Settings.ImageTooltip, aImage, false, QString());
  lText = REReplace(lText, QStringLiteral("<\\s*br\\s*/?>"), QStringLiteral("\r\n"), false);
  lText = REReplace(lText, QStringLiteral("<[^>]*>"), QString(), false);
  return lText;
}

QString PictureHTML(int i)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  const bool lSame = s.AllPagesSameLayout;
  const QString lLink = PictureLinkBegin(i);
  const QString lTooltip = PlainTooltip(lImage);
  const QString lAlt = lTooltip.trimmed().isEmpty() ? lImage.FileName : lTooltip;
  QString lCode = lLink + QStringLiteral("<img src=\"") + uImageFileURL + QLatin1Char('"') + QStringLiteral(" alt=")
                  + QLatin1Char('"') + HTMLEncodeValue(lAlt) + QLatin1Char('"');
  if (!lTooltip.isEmpty())
    lCode += QStringLiteral(" title=") + QLatin1Char('"') + HTMLEncodeValue(lTooltip) + QLatin1Char('"');
  const QString lWidth = s.IsAddHTMLSizeInfo ? s.ImageWidth.trimmed() : QString::number(lImage.NewWidth);
  const QString lHeight = s.IsAddHTMLSizeInfo ? s.ImageHeight.trimmed() : QString::number(lImage.NewHeight);
  if (!lWidth.isEmpty())
    lCode += QStringLiteral(" width=\"") + lWidth + QLatin1Char('"');
  if (!lHeight.isEmpty())
    lCode += QStringLiteral(" height=\"") + lHeight + QLatin1Char('"');
  lCode += QStringLiteral(" border=\"%1\"").arg(s.ImageHTMLBorderWidth);
  const QString lInside =
      (lSame ? s.IndexPage_CustomHTML_Thumbnail_Inside : s.ImagePage_CustomHTML_Image_Inside).trimmed();
  if (!lInside.isEmpty())
    lCode += QLatin1Char(' ') + lInside;
  if (s.DisableRightClick)
    lCode += QStringLiteral(" onload=\"DisableRightClick(this);\"");
  lCode += HTML_Tag_End;
  if (!lLink.isEmpty())
    lCode += QStringLiteral("</a>");
  const QString lBefore = lSame ? s.IndexPage_CustomHTML_Thumbnail_Before : s.ImagePage_CustomHTML_Image_Before;
  const QString lAfter = lSame ? s.IndexPage_CustomHTML_Thumbnail_After : s.ImagePage_CustomHTML_Image_After;
  return lBefore.trimmed() + lCode + lAfter.trimmed();
}

// The player of an embedded movie: an HTML5 video element, with the classic
// plug-in object inside for browsers without one.
QString MovieHTML(int i)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  const int w = lImage.NewWidth;
  const int h = lImage.NewHeight + (s.ImagePageMovieShowControls ? 64 : 0);
  const QString lMovie = uOrigImageFileURL;
  const QString lEnd = HTML_Tag_End;
  const auto lBool = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  const auto lDigit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  QString lVideo = QStringLiteral("<video");
  if (w > 0 && lImage.NewHeight > 0)
    lVideo += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(w).arg(lImage.NewHeight);
  if (s.ImagePageMovieShowControls)
    lVideo += QStringLiteral(" controls");
  if (s.ImagePageMovieAutostart)
    lVideo += QStringLiteral(" autoplay");
  lVideo += QStringLiteral(" preload=\"metadata\" src=\"") + lMovie + QStringLiteral("\">");
  return lVideo + kCRLF
         + QStringLiteral("<object id=\"MediaPlayer\" width=\"%1\" height=\"%2\" "
                          "classid=\"CLSID:6BF52A52-394A-11d3-B153-00C04F79FAA6\" standby=\"Loading Media Player...\">")
               .arg(w)
               .arg(h)
         + kCRLF + QStringLiteral("  <param name=\"URL\" value=\"") + lMovie + QLatin1Char('"') + lEnd + kCRLF
         + QStringLiteral("  <param name=\"autoStart\" value=\"") + lBool(s.ImagePageMovieAutostart) + QLatin1Char('"')
         + lEnd + kCRLF + QStringLiteral("  <param name=\"uiMode\" value=\"")
         + (s.ImagePageMovieShowControls ? QStringLiteral("full") : QStringLiteral("none")) + QLatin1Char('"') + lEnd
         + kCRLF + QStringLiteral("  <param name=\"stretchToFit\" value=\"") + lBool(s.ImagePageMovieFitToSize)
         + QLatin1Char('"') + lEnd + kCRLF + QStringLiteral("  <embed type=\"application/x-mplayer2\" pluginspage=\"")
         + QLatin1String(kMediaPlayerDownloadPage) + QStringLiteral("\" src=\"") + lMovie
         + QStringLiteral("\" width=\"%1\" height=\"%2\" autostart=\"").arg(w).arg(h)
         + lDigit(s.ImagePageMovieAutostart) + QStringLiteral("\" ShowControls=\"")
         + lDigit(s.ImagePageMovieShowControls) + QStringLiteral("\" DisplaySize=\"")
         + (s.ImagePageMovieFitToSize ? QStringLiteral("4") : QStringLiteral("0")) + QStringLiteral("\" ></embed>")
         + kCRLF + QStringLiteral("</object>") + kCRLF + QStringLiteral("</video>");
}

// ---- style sheet

QString ColourBlocks()
{
  const TKelnoSettings &s = Settings;
  const bool lSame = s.AllPagesSameLayout;
  const QString &lBG = lSame ? s.IndexBGColor : s.ImageBGColor;
  const QString &lText = lSame ? s.IndextextColor : s.ImagetextColor;
  const QString &lLink = lSame ? s.IndexlinkColor : s.ImagelinkColor;
  const QString &lVLink = lSame ? s.IndexvlinkColor : s.ImagevlinkColor;
  const QString &lALink = lSame ? s.IndexalinkColor : s.ImagealinkColor;
  const QString &lBackground = lSame ? s.IndexBackground : s.ImageBackground;
  const bool lFixed = lSame ? s.IndexBackgroundFixed : s.ImageBackgroundFixed;
  QString lBody;
  if (!lBG.isEmpty())
    lBody += QStringLiteral("  background-color: ") + lBG + QLatin1Char(';') + kCRLF;
  if (!lText.isEmpty())
    lBody += QStringLiteral("  color: ") + lText + QLatin1Char(';') + kCRLF;
  const QString lPicture = CreateBackgroundImageHTML(lBackground, false, true);
  if (!lPicture.isEmpty())
    lBody += QStringLiteral("  background-image: url(") + lPicture + QStringLiteral(");") + kCRLF;
  if (lFixed)
    lBody += QStringLiteral("  background-attachment: fixed;") + kCRLF;
  if (PopupImagePages() && s.PopupSizeType == pstFullScreen)
    lBody += QStringLiteral("  overflow:hidden;") + kCRLF;
  QString lText2 =
      lBody.isEmpty() ? QString() : QStringLiteral("body {") + kCRLF + lBody + QLatin1Char('}') + kCRLF + kCRLF;
  const struct {
    const char *Selector;
    const QString &Colour;
  } lLinks[] = {{"a:link", lLink}, {"a:visited", lVLink}, {"a:active", lALink}};
  for (const auto &l : lLinks)
    if (!l.Colour.isEmpty())
      lText2 +=
          QLatin1String(l.Selector) + QStringLiteral(" {color: ") + l.Colour + QStringLiteral(";}") + kCRLF + kCRLF;
  return lText2;
}

QString StyleSheetLinkOrText(const QString &aStyle)
{
  const TKelnoSettings &s = Settings;
  switch (s.StyleSheetsLocationType) {
  case sslEmbedded:
    return aStyle.isEmpty() ? QString()
                            : QStringLiteral("<style type=\"text/css\">") + kCRLF + aStyle + kCRLF
                                  + QStringLiteral("</style>") + kCRLF;
  case sslHTMLFolder: {
    const QString lFile = PathInsideFolder(GetImagePagesLocalPath(), GetImagePageStylesheetFileName(),
                                           {SettingValue("ImageFileNamePrefix", s.ImageFileNamePrefix)});
    if (aStyle.isEmpty()) {
      QFile::remove(lFile);
      return QString();
    }
    SaveHTMLTextFile(lFile, aStyle);
    return QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"")
           + URLEncodeCheck(GetImagePageStylesheetFileName()) + QLatin1Char('"') + HTML_Tag_End + kCRLF;
  }
  case sslUserDefined: return Code_ImagePage_UserDefinedStylesheet_Link;
  case sslNone:
  default: return QString();
  }
}

} // namespace

QString KelnoCreditComment()
{
  return QStringLiteral("<!-- This page was generated with Kelno Image Zed Ired Ozizize -->") + kCRLF
         + QStringLiteral("<!-- More about it: ") + QLatin1String(kKelnoWebPage) + QStringLiteral(" -->") + kCRLF;
}

void Create_ImagePage_Globals(int i)
{
  const int n = PictureCount();
  const TKelnoImageInfo &lImage = Picture(i);
  uFirstImagePage = i == 0;
  uLastImagePage = i == n - 1;
  uPreviousImageFileURL = uFirstImagePage ? QString() : PageURL(i - 1);
  uFirstImagePageURL = uFirstImagePage ? QString() : PageURL(0);
  uNextImagePageURL = uLastImagePage ? QString() : PageURL(i + 1);
  uLastImagePageURL = uLastImagePage ? QString() : PageURL(n - 1);
  uIndexFileURL = IndexPrefix() + URLEncodeCheck(GetIndexFileNameFromImageIndex(i));
  uIndexFileLinkBegin = IndexLinkBegin(uIndexFileURL);
  uFirstIndexFileLinkBegin = IndexLinkBegin(IndexPrefix() + URLEncodeCheck(GetIndexFileNameFromPageNumber(1)));
  uImageFileURL = lImage.ThumbnailLinkType == tltImagePagesOriginal
                      ? RelPath_ImagePagesToOriginalImages + URLEncodeCheck(lImage.NewOriginalFileName())
                      : RelPath_ImagePagesToImages + URLEncodeCheck(lImage.NewImageFileName());
  uOrigImageFileURL.clear();
  uOrigImageLinkBegin.clear();
  if (lImage.ImageLinkType == iltOriginalFile || lImage.IsEmbeddedMovie) {
    uOrigImageFileURL = OriginalURL(lImage);
    uOrigImageLinkBegin = CreateImageLinkBegin(uOrigImageFileURL);
  }
  uImageCustomLinkBegin =
      lImage.ImageLinkType == iltCustomLink ? CreateImageLinkBegin(Settings.ImageCustomLink) : QString();
  uNextImagePageLinkBegin = CreateImageLinkBegin(uNextImagePageURL);
}

QString Create_ImagePage_Style_Code()
{
  const TKelnoSettings &s = Settings;
  if (s.StyleSheetsLocationType == sslUserDefined || s.StyleSheetsLocationType == sslNone)
    return QString();
  QString lText = ColourBlocks() + CreateStyleText(QStringLiteral("navigationtext"), true, s.NavigationText_style);
  if (s.NavTextShowWhenDisabled) {
    TCSSStyle lDisabled = s.NavigationText_style;
    lDisabled.color = s.NavTextDisabledColor;
    lText += CreateStyleText(QStringLiteral("navigationdisabledtext"), true, lDisabled);
  }
  lText += CreateStyleText(QStringLiteral("imagetitle"), true, s.ImageTitle_style)
           + CreateStyleText(QStringLiteral("imagequicklist"), true, s.ImageQuicklist_style);
  return lText.trimmed();
}

QString Create_ImagePage_HeadCode(int i)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  QString lHead = CreateMETATags(true);
  if (s.AddRSSFeedToImagePage)
    lHead += QStringLiteral("<link rel=\"alternate\" href=\"") + IndexPrefix() + URLEncodeCheck(RSSFeedFileName())
             + QStringLiteral("\" type=\"application/rss+xml\"") + HTML_Tag_End + kCRLF;
  lHead += StyleSheetLinkOrText(Create_ImagePage_Style_Code());
  if (n > 0 && s.AddSlideShow && !AddSlideShowJavaScript) {
    const QString lRefresh = CreateSlideShowMETATag(i);
    if (!lRefresh.isEmpty())
      lHead += lRefresh + kCRLF;
  }
  const QString lScript = JavaScriptForEachImagePage ? Create_ImagePage_JavaScript(i) : ImagePageJavaScriptCode;
  if (!lScript.isEmpty())
    lHead += lScript + kCRLF;
  lHead += s.AllPagesSameLayout ? s.IndexPage_CustomHTML_Head : s.ImagePage_CustomHTML_Head;
  return lHead;
}

void Create_ImagePage_Navigation_Code(int i)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  if (s.AddSlideShow && s.SlideShowAddStartStop)
    Code_ImagePage_Navigation_SlideShow_StartStop =
        Create_Navigation_Code(true, s.ImageNavSlideShowLabel, Code_ImagePage_Navigation_SlideShow_Image, QString(),
                               QString(), QString(), StartStopLinkBegin(), s.NavShortcutStartStop);
  Code_ImagePage_Navigation_Home_URL = s.ImageNavHomeLink;
  if (s.ImageNavHome)
    Code_ImagePage_Navigation_Home =
        Create_Navigation_Code(true, s.ImageNavHomeLabel, Code_ImagePage_Navigation_Home_Image, QString(),
                               s.ImageNavHomeLink, s.ImageNavHomeLinkTarget, QString(), s.NavShortcutHome);
  bool lCustomUp = false;
  const QString lUp = UpAddress(lCustomUp);
  if (s.ImageNavUp && ((MultiFolderProcessing && !IsTopLevel()) || lCustomUp)) {
    Code_ImagePage_Navigation_Up_URL = lUp;
    Code_ImagePage_Navigation_Up =
        Create_Navigation_Code(true, s.ImageNavUpLabel, Code_ImagePage_Navigation_Up_Image, QString(), lUp,
                               Frames() ? QStringLiteral("_top") : QString(), QString(), QString());
  }
  Code_ImagePage_Navigation_Index_URL = uIndexFileURL;
  if (s.ImageNavIndex && s.IndexCreatePages)
    Code_ImagePage_Navigation_Index = Create_Navigation_Code(
        true, s.ImageNavIndexLabel, Code_ImagePage_Navigation_Index_Image, QString(), uIndexFileURL,
        Frames() ? QStringLiteral("kelno_index") : QString(), QString(), s.NavShortcutIndex);
  Code_ImagePage_Navigation_First_URL = uFirstImagePageURL;
  Code_ImagePage_Navigation_Previous_URL = uPreviousImageFileURL;
  Code_ImagePage_Navigation_Next_URL = uNextImagePageURL;
  Code_ImagePage_Navigation_Last_URL = uLastImagePageURL;
  const struct {
    bool On, Enabled;
    const QString &Label, &Image, &Disabled, &URL, &Shortcut;
    QString &Code;
  } lMoving[] = {
      {s.ImageNavFirst, !uFirstImagePage, s.ImageNavFirstLabel, Code_ImagePage_Navigation_First_Image,
       Code_ImagePage_Navigation_First_Image_Disabled, uFirstImagePageURL, s.NavShortcutFirst,
       Code_ImagePage_Navigation_First},
      {s.ImageNavPrev, !uFirstImagePage, s.ImageNavPrevLabel, Code_ImagePage_Navigation_Previous_Image,
       Code_ImagePage_Navigation_Previous_Image_Disabled, uPreviousImageFileURL, s.NavShortcutPrevious,
       Code_ImagePage_Navigation_Previous},
      {s.ImageNavNext, !uLastImagePage, s.ImageNavNextLabel, Code_ImagePage_Navigation_Next_Image,
       Code_ImagePage_Navigation_Next_Image_Disabled, uNextImagePageURL, s.NavShortcutNext,
       Code_ImagePage_Navigation_Next},
      {s.ImageNavLast, !uLastImagePage, s.ImageNavLastLabel, Code_ImagePage_Navigation_Last_Image,
       Code_ImagePage_Navigation_Last_Image_Disabled, uLastImagePageURL, s.NavShortcutLast,
       Code_ImagePage_Navigation_Last},
  };
  for (const auto &m : lMoving)
    if (m.On)
      m.Code = Create_Navigation_Code(m.Enabled, m.Label, m.Image, m.Disabled, m.URL, QString(), QString(), m.Shortcut);
  if (s.ImageNavQuickList)
    Code_ImagePage_Navigation_Quicklist = QuickList(i);
  if (s.ImageNavImage) {
    Code_ImagePage_Navigation_Count_Unformatted = QString::number(i + 1);
    Code_ImagePage_Navigation_Count =
        AddNavStyle(s.ImageNavImageLabel + QStringLiteral("&nbsp;") + QString::number(i + 1));
  }
  if (s.ImageNavOf) {
    Code_ImagePage_Navigation_Total_Unformatted = QString::number(n);
    Code_ImagePage_Navigation_Total = AddNavStyle(s.ImageNavOfLabel + QStringLiteral("&nbsp;") + QString::number(n));
  }
  GetSocialButtonCodes(false, Code_ImagePage_Navigation_Facebook, Code_ImagePage_Navigation_Twitter,
                       Code_ImagePage_Navigation_GooglePlus);
}

QString Replace_ImagePage_Navigation_Tags(const QString &aPage)
{
  QString lPage = aPage;
  for (const TNavTag &t : kNavRemovable)
    if (t.Code->isEmpty())
      lPage = RemoveNavigationItem(lPage, QLatin1String(t.Tag));
  for (const char *lSection : {"NavigationSubGroup", "NavigationGroup", "NavigationTop", "NavigationBottom"})
    lPage = RemoveSectionWithoutTag(lPage, QLatin1String(lSection), QStringLiteral("{imagepage.navigation."));
  for (const TNavTag &t : kNavAddresses)
    lPage = ReplaceStrings(lPage, QLatin1String(t.Tag), *t.Code);
  lPage = ReplaceStrings(lPage, QStringLiteral("{navigation.option.spacing}"), QString::number(Settings.NavSpacing));
  for (const TNavTag &t : kNavItems)
    if (!t.Code->isEmpty())
      lPage = ReplaceStrings(lPage, QLatin1String(t.Tag), *t.Code);
  return lPage;
}

QString RemoveImagePageNavigation(const QString &aPage)
{
  ClearNavigation();
  return Replace_ImagePage_Navigation_Tags(aPage);
}

QString Create_ImagePage_ImageHTML(int i)
{
  return Picture(i).IsEmbeddedMovie ? MovieHTML(i) : PictureHTML(i);
}

QString Replace_Dynamic_ImagePage_Tags(int i)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  ClearNavigation();
  Create_ImagePage_Globals(i);
  QString lPage =
      AddToHeadSection(Code_ImagePage_Static, Create_ImagePage_HeadCode(i), QStringLiteral("{imagepage.head}"));
  if (s.ImageNavTop || s.ImageNavBottom) {
    Create_ImagePage_Navigation_Code(i);
    lPage = Replace_ImagePage_Navigation_Tags(lPage);
  }
  // The caption stands in the title and in attributes: plain text, escaped.
  QString lCaption = ReplaceImageTitleTags(s.ImagePageCaption, lImage, false, QString());
  lCaption = REReplace(lCaption, QStringLiteral("<[^>]*>"), QString(), false).simplified();
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.htmltitle}"), HTMLEncodeValue(lCaption));
  const QString lTitle = CreateTitle(lImage, s.ImageTitle, true, QStringLiteral("imagetitle"));
  Code_ImagePage_Title =
      lTitle.isEmpty() ? QString() : QStringLiteral("<div class=\"imagetitle\">") + lTitle + QStringLiteral("</div>");
  Code_ImagePage_Image = Create_ImagePage_ImageHTML(i);
  QString lFrame = Code_ImagePage_Title.isEmpty() ? Code_ImagePage_ImageAndEmptyTitle : Code_ImagePage_ImageAndTitle;
  if (s.ImagePage_AddLinkToPrintService && lImage.TrueImage())
    lFrame += HTML_New_Line + QStringLiteral("<div align=\"") + ImagePage_Align + QStringLiteral("\">")
              + Create_PrintServiceLink(i, false) + QStringLiteral("</div>");
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.imageandtitle}"), lFrame);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.image}"), Code_ImagePage_Image);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.title}"), Code_ImagePage_Title);
  return ReplaceImageTitleTags(lPage, lImage, true, QString());
}
