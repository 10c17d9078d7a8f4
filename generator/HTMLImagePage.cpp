/*
 * Builds the HTML of a single image page and the style sheet such pages share.
 * Replace_Dynamic_ImagePage_Tags drives it for picture i: it empties the navigation codes, fills
 * the addresses and links in THTMLPagePass, then makes head, navigation, title and picture from
 * them and puts them into the static page. The steps hand results to each other through fields of
 * the pass, so their order matters: whatever reads a field named u... needs
 * Create_ImagePage_Globals to have run for the same picture. Texts made from picture data are
 * mostly not pasted in but marked in a TPageValues, which the closing ReplacePageTags resolves.
 * The settings and the picture selection are globals that are only read here.
 */
#include "generator/HTMLImagePage.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/TargetPaths.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLAddOns.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLImageScripts.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLPopup.h"
#include "generator/HTMLRss.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

#include <QFile>
#include <iterator>

namespace {

// Where the classic plug-in object sends browsers without the player.
const char kMediaPlayerDownloadPage[] = "https://www.microsoft.com/windows/windowsmedia/download/";

// Without a selection list the count is 0, so callers can ask for it before any list exists.
int PictureCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

// Checks nothing: the selection must exist and i must lie in 0..PictureCount() - 1.
const TKelnoImageInfo &Picture(int i)
{
  return *SelectedImages->Items(i);
}

// In this style links to index pages carry the target kelno_index and no folder prefix.
bool Frames()
{
  return Settings.GalleryStyle == gsFrames;
}

// Needs both the popup style and a popup that shows the image page. It decides whether a link may
// close the window and whether a full-screen page hides its overflow.
bool PopupImagePages()
{
  return Settings.GalleryStyle == gsPopup && PopupShowsImagePage();
}

// Gives the file name alone, without a folder, so it only works as a link from one image page to
// another in the same folder.
QString PageURL(int i)
{
  return URLEncodeCheck(Picture(i).ImagePageFileName());
}

// From the image pages to the index pages: nothing in a frames gallery,
// whose index pages live beside them.
QString IndexPrefix(THTMLPagePass &aPass)
{
  return Frames() ? QString() : aPass.RelPath_ImagePagesToIndex;
}

// In a frames gallery the frame's name wins over the user's ImageLinkTarget. That setting is
// trimmed only for the test: a blank one gives no target, any other is written as typed. The
// caller has to add the closing tag.
QString IndexLinkBegin(const QString &aURL)
{
  QString lTarget;
  if (Frames())
    lTarget = QStringLiteral(" target=\"kelno_index\"");
  else if (!Settings.ImageLinkTarget.trimmed().isEmpty())
    lTarget = QStringLiteral(" target=\"") + Settings.ImageLinkTarget + QLatin1Char('"');
  return QStringLiteral("<a href=\"") + aURL + QLatin1Char('"') + lTarget + QLatin1Char('>');
}

QString OriginalURL(THTMLPagePass &aPass, const TKelnoImageInfo &aImage)
{
  // As on the index pages: a shortcut's web address, else the file.
  if (aImage.ImageType == itURL) {
    // A shortcut for which no address comes back falls through and is linked like any other file,
    // under its NewOriginalFileName.
    const QString lAddress = ShortcutAddress(aImage.FullFileName);
    if (!lAddress.isEmpty())
      return lAddress;
  }
  // Movies have a relative path of their own because they can be put in a different folder from
  // the other originals.
  const QString lPath =
      aImage.ImageType == itMovie ? aPass.RelPath_ImagePagesToMovies : aPass.RelPath_ImagePagesToOriginalImages;
  return lPath + URLEncodeCheck(aImage.NewOriginalFileName());
}

// ---- navigation

struct TNavTag {
  // A tag as it stands in the page, paired with a pointer to the pass field holding its code.
  // Pointers to members let the tables be constant and serve whichever pass is given.
  const char *Tag;
  QString THTMLPagePass::*Code;
};

// Item and address tags whose navigation element goes when they are empty.
const TNavTag kNavRemovable[] = {
    {"{imagepage.navigation.slideshow.startstop}", &THTMLPagePass::Code_ImagePage_Navigation_SlideShow_StartStop},
    {"{imagepage.navigation.home}", &THTMLPagePass::Code_ImagePage_Navigation_Home},
    {"{imagepage.navigation.up}", &THTMLPagePass::Code_ImagePage_Navigation_Up},
    {"{imagepage.navigation.up.url}", &THTMLPagePass::Code_ImagePage_Navigation_Up_URL},
    {"{imagepage.navigation.index}", &THTMLPagePass::Code_ImagePage_Navigation_Index},
    {"{imagepage.navigation.first}", &THTMLPagePass::Code_ImagePage_Navigation_First},
    {"{imagepage.navigation.first.url}", &THTMLPagePass::Code_ImagePage_Navigation_First_URL},
    {"{imagepage.navigation.previous}", &THTMLPagePass::Code_ImagePage_Navigation_Previous},
    {"{imagepage.navigation.previous.url}", &THTMLPagePass::Code_ImagePage_Navigation_Previous_URL},
    {"{imagepage.navigation.next}", &THTMLPagePass::Code_ImagePage_Navigation_Next},
    {"{imagepage.navigation.next.url}", &THTMLPagePass::Code_ImagePage_Navigation_Next_URL},
    {"{imagepage.navigation.last}", &THTMLPagePass::Code_ImagePage_Navigation_Last},
    {"{imagepage.navigation.last.url}", &THTMLPagePass::Code_ImagePage_Navigation_Last_URL},
    {"{imagepage.navigation.quicklist}", &THTMLPagePass::Code_ImagePage_Navigation_Quicklist},
    {"{imagepage.navigation.count}", &THTMLPagePass::Code_ImagePage_Navigation_Count},
    {"{imagepage.navigation.count.unformatted}", &THTMLPagePass::Code_ImagePage_Navigation_Count_Unformatted},
    {"{imagepage.navigation.total}", &THTMLPagePass::Code_ImagePage_Navigation_Total},
    {"{imagepage.navigation.total.unformatted}", &THTMLPagePass::Code_ImagePage_Navigation_Total_Unformatted},
    {"{imagepage.navigation.facebook}", &THTMLPagePass::Code_ImagePage_Navigation_Facebook},
    {"{imagepage.navigation.twitter}", &THTMLPagePass::Code_ImagePage_Navigation_Twitter},
    {"{imagepage.navigation.googleplus}", &THTMLPagePass::Code_ImagePage_Navigation_GooglePlus},
};
// Address tags, replaced always.
const TNavTag kNavAddresses[] = {
    {"{imagepage.navigation.home.url}", &THTMLPagePass::Code_ImagePage_Navigation_Home_URL},
    {"{imagepage.navigation.up.url}", &THTMLPagePass::Code_ImagePage_Navigation_Up_URL},
    {"{imagepage.navigation.index.url}", &THTMLPagePass::Code_ImagePage_Navigation_Index_URL},
    {"{imagepage.navigation.first.url}", &THTMLPagePass::Code_ImagePage_Navigation_First_URL},
    {"{imagepage.navigation.previous.url}", &THTMLPagePass::Code_ImagePage_Navigation_Previous_URL},
    {"{imagepage.navigation.next.url}", &THTMLPagePass::Code_ImagePage_Navigation_Next_URL},
    {"{imagepage.navigation.last.url}", &THTMLPagePass::Code_ImagePage_Navigation_Last_URL},
};
// The first of those the user typed (home, up) or the settings make
// (index): they go in as they are. The others name the pictures' pages.
constexpr size_t kTypedNavAddresses = 3;
// Item tags, replaced when they have code.
const TNavTag kNavItems[] = {
    {"{imagepage.navigation.slideshow.startstop}", &THTMLPagePass::Code_ImagePage_Navigation_SlideShow_StartStop},
    {"{imagepage.navigation.home}", &THTMLPagePass::Code_ImagePage_Navigation_Home},
    {"{imagepage.navigation.up}", &THTMLPagePass::Code_ImagePage_Navigation_Up},
    {"{imagepage.navigation.index}", &THTMLPagePass::Code_ImagePage_Navigation_Index},
    {"{imagepage.navigation.first}", &THTMLPagePass::Code_ImagePage_Navigation_First},
    {"{imagepage.navigation.next}", &THTMLPagePass::Code_ImagePage_Navigation_Next},
    {"{imagepage.navigation.previous}", &THTMLPagePass::Code_ImagePage_Navigation_Previous},
    {"{imagepage.navigation.last}", &THTMLPagePass::Code_ImagePage_Navigation_Last},
    {"{imagepage.navigation.count}", &THTMLPagePass::Code_ImagePage_Navigation_Count},
    {"{imagepage.navigation.count.unformatted}", &THTMLPagePass::Code_ImagePage_Navigation_Count_Unformatted},
    {"{imagepage.navigation.total}", &THTMLPagePass::Code_ImagePage_Navigation_Total},
    {"{imagepage.navigation.total.unformatted}", &THTMLPagePass::Code_ImagePage_Navigation_Total_Unformatted},
    {"{imagepage.navigation.quicklist}", &THTMLPagePass::Code_ImagePage_Navigation_Quicklist},
    {"{imagepage.navigation.facebook}", &THTMLPagePass::Code_ImagePage_Navigation_Facebook},
    {"{imagepage.navigation.twitter}", &THTMLPagePass::Code_ImagePage_Navigation_Twitter},
    {"{imagepage.navigation.googleplus}", &THTMLPagePass::Code_ImagePage_Navigation_GooglePlus},
};

// Needed before each page: the codes stay in the pass, and Create_ImagePage_Navigation_Code writes
// many of them only under a condition, so a skipped one would still show the previous picture's
// link.
void ClearNavigation(THTMLPagePass &aPass)
{
  for (const TNavTag &t : kNavRemovable)
    (aPass.*t.Code).clear();
  // The first table lacks the home and index addresses, so this one is needed too. The item table
  // needs no loop, as all its fields are in the first.
  for (const TNavTag &t : kNavAddresses)
    (aPass.*t.Code).clear();
}

QString StartStopLinkBegin()
{
  const TKelnoSettings &s = Settings;
  // Without a status text the link leaves the browser's status line alone.
  if (!s.SlideShowShowStatus)
    return QStringLiteral("<a  class=\"navigationtext\" href=\"javascript:StartStop();\">");
  // The text lands inside a quoted JavaScript string, where a quote of its own would end the
  // string early. The script saves the old status in OldStatus and restores it when the mouse
  // leaves.
  QString lStatus = JavaScriptStringEscape(s.SlideShowStatusStartStop);
  return QStringLiteral("<a class=\"navigationtext\" href=\"javascript:StartStop();\" onmouseover=\"OldStatus=window."
                        "status; window.status='")
         + lStatus
         + QStringLiteral("'; return true;\" onmouseout=\"window.status=OldStatus; OldStatus=''; return true;\">");
}

// Gives the address of the "up" link and tells through aCustom whether the user typed it. A blank
// setting or the word <ParentIndex>, in upper or lower case, means the computed path to the index
// above. Callers need aCustom because a typed link is shown even where there is no folder above.
QString UpAddress(THTMLPagePass &aPass, bool &aCustom)
{
  const QString lLink = Settings.ImageNavUpLink.trimmed();
  aCustom = !lLink.isEmpty() && lLink.compare(QStringLiteral("<ParentIndex>"), Qt::CaseInsensitive) != 0;
  return aCustom ? Settings.ImageNavUpLink : GetRelPath_IndexUp(aPass, 1, true);
}

// The list made once per pass, with picture i's line chosen.
QString QuickList(const THTMLPagePass &aPass, int i)
{
  const QString &lList = aPass.Code_ImagePage_QuickList;
  const std::vector<qsizetype> &lLines = aPass.Code_ImagePage_QuickList_Lines;
  // Entry i is where line i starts and entry i + 1 where it ends, so n lines need n + 1 offsets.
  // With offsets 0, 40, 85, picture 1 takes 40 to 85, while picture 2 has no end and gets the list
  // with nothing chosen.
  if (i < 0 || size_t(i) + 1 >= lLines.size())
    return lList;
  const qsizetype lStart = lLines[size_t(i)], lEnd = lLines[size_t(i) + 1];
  QString lLine = lList.mid(lStart, lEnd - lStart);
  // Works on a copy of the one line: a replace over the whole list would select every entry, and
  // the list in the pass must stay unmarked for the next page.
  lLine.replace(QStringLiteral("<option"), QStringLiteral("<option selected=\"selected\""));
  QString lResult;
  // The final length is known: the old list, plus what the chosen line has gained. Reserving it
  // avoids growing a long string in steps.
  lResult.reserve(lList.size() + lLine.size() - (lEnd - lStart));
  lResult.append(QStringView(lList).left(lStart)).append(lLine).append(QStringView(lList).mid(lEnd));
  return lResult;
}

// ---- the picture

QString PictureLinkBegin(THTMLPagePass &aPass, int i)
{
  const TKelnoImageInfo &lImage = Picture(i);
  // Picks among link beginnings that Create_ImagePage_Globals has already stored for this picture.
  // An empty result means no link, and PictureHTML then leaves out the closing tag as well.
  switch (lImage.ImageLinkType) {
  case iltNextImage: return aPass.uNextImagePageLinkBegin;
  case iltIndex: return aPass.uIndexFileLinkBegin;
  case iltOriginalFile: return aPass.uOrigImageLinkBegin;
  case iltCustomLink: return aPass.uImageCustomLinkBegin;
  case iltCloseWindow: return QStringLiteral("<a href=\"javascript:window.close();\">");
  // Before the last picture this goes to the next one. On the last page the choices are tried in
  // order: close the popup, go to the first index page, or, when no index pages are made, start
  // again at the first picture.
  case iltNextImageLastIndex:
    if (!aPass.uLastImagePage)
      return aPass.uNextImagePageLinkBegin;
    if (PopupImagePages())
      return QStringLiteral("<a href=\"javascript:window.close();\">");
    if (Settings.IndexCreatePages)
      return aPass.uFirstIndexFileLinkBegin;
    return CreateImageLinkBegin(PageURL(0));
  case iltNone:
  default: return QString();
  }
}

// The tooltip as plain text: line-break tags made line breaks, other tags gone.
QString PlainTooltip(const TKelnoImageInfo &aImage)
{
  return PlainImageTitle(Settings.ImageTooltip, aImage);
}

// The picture's code: the user's code around it and inside its tag as it
// stands, with its tags; the link, the address and the texts made here
// values of aValues, so that the reading of the whole finds where they stand.
QString PictureHTML(THTMLPagePass &aPass, int i, TPageValues &aValues)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  // When all pages share one layout, the user's code for index thumbnails takes the place of the
  // code for image pages, here and in the parts before and after.
  const bool lSame = s.AllPagesSameLayout;
  const QString lLink = PictureLinkBegin(aPass, i);
  const QString lTooltip = PlainTooltip(lImage);
  // The alt text is never left blank by a blank tooltip: the file name steps in. The title
  // attribute below has no such fallback and is dropped when the tooltip is empty.
  const QString lAlt = lTooltip.trimmed().isEmpty() ? lImage.FileName : lTooltip;
  // The link, address and texts enter through aValues instead of as plain text, so that something
  // looking like a tag in a file name or tooltip can be told from the tags in the user's code.
  QString lCode = (lLink.isEmpty() ? QString() : CodeValue(lLink, aValues, "{imagepage.image}"))
                  + QStringLiteral("<img src=\"") + TextValue(aPass.uImageFileURL, aValues, "{imagepage.image}")
                  + QStringLiteral("\" alt=\"") + TextValue(lAlt, aValues, "{imagepage.image}") + QLatin1Char('"');
  if (!lTooltip.isEmpty())
    lCode += QStringLiteral(" title=\"") + TextValue(lTooltip, aValues, "{imagepage.image}") + QLatin1Char('"');
  // Either the sizes typed in the settings, which may be blank and then give no attribute, or the
  // picture's own computed size. The latter is a number turned into text and so always gives one.
  const QString lWidth = s.IsAddHTMLSizeInfo ? s.ImageWidth.trimmed() : QString::number(lImage.NewWidth);
  const QString lHeight = s.IsAddHTMLSizeInfo ? s.ImageHeight.trimmed() : QString::number(lImage.NewHeight);
  if (!lWidth.isEmpty())
    lCode += QStringLiteral(" width=\"") + lWidth + QLatin1Char('"');
  if (!lHeight.isEmpty())
    lCode += QStringLiteral(" height=\"") + lHeight + QLatin1Char('"');
  lCode += QStringLiteral(" border=\"%1\"").arg(s.ImageHTMLBorderWidth);
  // Extra attributes for the img tag, which is still open here. They must be added before
  // HTML_Tag_End closes it.
  const QString lInside =
      (lSame ? s.IndexPage_CustomHTML_Thumbnail_Inside : s.ImagePage_CustomHTML_Image_Inside).trimmed();
  if (!lInside.isEmpty())
    lCode += QLatin1Char(' ') + lInside;
  if (s.DisableRightClick)
    lCode += QStringLiteral(" onload=\"DisableRightClick(this);\"");
  lCode += aPass.HTML_Tag_End;
  // Tests the same link as the opening above, so the two tags come and go together.
  if (!lLink.isEmpty())
    lCode += QStringLiteral("</a>");
  const QString lBefore = lSame ? s.IndexPage_CustomHTML_Thumbnail_Before : s.ImagePage_CustomHTML_Image_Before;
  const QString lAfter = lSame ? s.IndexPage_CustomHTML_Thumbnail_After : s.ImagePage_CustomHTML_Image_After;
  return lBefore.trimmed() + lCode + lAfter.trimmed();
}

// The player of an embedded movie: an HTML5 video element, with the classic
// plug-in object inside for browsers without one.
QString MovieHTML(THTMLPagePass &aPass, int i)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  const int w = lImage.NewWidth;
  // Only the plug-in object and its embed get the extra height for the controls. A movie 480 high
  // with controls gives 480 on the video element and 544 on the other two.
  const int h = lImage.NewHeight + (s.ImagePageMovieShowControls ? 64 : 0);
  // Create_ImagePage_Globals fills this address for each embedded movie, whatever its link type
  // is.
  const QString lMovie = aPass.uOrigImageFileURL;
  const QString lEnd = aPass.HTML_Tag_End;
  // The same switches are written in two forms: words for the param elements of the object, digits
  // for the attributes of the embed.
  const auto lBool = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  const auto lDigit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  QString lVideo = QStringLiteral("<video");
  // With either size missing the video element gets none, which leaves the size to the browser.
  if (w > 0 && lImage.NewHeight > 0)
    lVideo += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(w).arg(lImage.NewHeight);
  if (s.ImagePageMovieShowControls)
    lVideo += QStringLiteral(" controls");
  if (s.ImagePageMovieAutostart)
    lVideo += QStringLiteral(" autoplay");
  lVideo += QStringLiteral(" preload=\"metadata\" src=\"") + lMovie + QStringLiteral("\">");
  // The movie's address is joined on after the arg() calls and never passes through them. A URL
  // escape such as %20 in a string given to arg() would be taken for a place marker.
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

QString ColourBlocks(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // One switch moves the whole set of colours and the background to the index page settings, so
  // the two sets are never mixed.
  const bool lSame = s.AllPagesSameLayout;
  const QString &lBG = lSame ? s.IndexBGColor : s.ImageBGColor;
  const QString &lText = lSame ? s.IndextextColor : s.ImagetextColor;
  const QString &lLink = lSame ? s.IndexlinkColor : s.ImagelinkColor;
  const QString &lVLink = lSame ? s.IndexvlinkColor : s.ImagevlinkColor;
  const QString &lALink = lSame ? s.IndexalinkColor : s.ImagealinkColor;
  // A pointer to the setting, not its value, because CreateBackgroundImageHTML wants to be told
  // which setting to use.
  QString TKelnoSettings::*lBackground = lSame ? &TKelnoSettings::IndexBackground : &TKelnoSettings::ImageBackground;
  const bool lFixed = lSame ? s.IndexBackgroundFixed : s.ImageBackgroundFixed;
  // The declarations are gathered first, so that the body block can be left out altogether when
  // there are none.
  QString lBody;
  if (!lBG.isEmpty())
    lBody += QStringLiteral("  background-color: ") + lBG + QLatin1Char(';') + kCRLF;
  if (!lText.isEmpty())
    lBody += QStringLiteral("  color: ") + lText + QLatin1Char(';') + kCRLF;
  const QString lPicture = CreateBackgroundImageHTML(aPass, lBackground, false, true);
  if (!lPicture.isEmpty())
    lBody += QStringLiteral("  background-image: url(") + lPicture + QStringLiteral(");") + kCRLF;
  if (lFixed)
    lBody += QStringLiteral("  background-attachment: fixed;") + kCRLF;
  if (PopupImagePages() && s.PopupSizeType == pstFullScreen)
    lBody += QStringLiteral("  overflow:hidden;") + kCRLF;
  QString lText2 =
      lBody.isEmpty() ? QString() : QStringLiteral("body {") + kCRLF + lBody + QLatin1Char('}') + kCRLF + kCRLF;
  // The order counts: these selectors weigh the same in CSS, so the later rule wins. With a:active
  // last, a visited link still shows the active colour while it is pressed.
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

// Turns the style text into what the page head needs. For the folder case it also changes the
// disk, writing or deleting the shared file, so it is meant to run once per pass and not for each
// page.
QString StyleSheetLinkOrText(THTMLPagePass &aPass, const QString &aStyle)
{
  const TKelnoSettings &s = Settings;
  switch (s.StyleSheetsLocationType) {
  case sslEmbedded:
    return aStyle.isEmpty() ? QString()
                            : QStringLiteral("<style type=\"text/css\">") + kCRLF + aStyle + kCRLF
                                  + QStringLiteral("</style>") + kCRLF;
  case sslHTMLFolder: {
    // The file name is built from the user's prefix, so the path is made by PathInsideFolder,
    // which is also told the setting behind the name.
    const QString lFile = PathInsideFolder(GetImagePagesLocalPath(), GetImagePageStylesheetFileName(),
                                           {SettingValue("ImageFileNamePrefix", s.ImageFileNamePrefix)});
    // With no rules to write, a sheet left by an earlier run is deleted and no link is made, so
    // pages do not pick up old styles.
    if (aStyle.isEmpty()) {
      QFile::remove(lFile);
      return QString();
    }
    SaveHTMLTextFile(lFile, aStyle);
    return QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"")
           + URLEncodeCheck(GetImagePageStylesheetFileName()) + QLatin1Char('"') + aPass.HTML_Tag_End + kCRLF;
  }
  // The link is already in the pass. aStyle plays no part, and Create_ImagePage_Style_Code returns
  // nothing for this type anyway.
  case sslUserDefined: return aPass.Code_ImagePage_UserDefinedStylesheet_Link;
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

// Sets the addresses and link beginnings of picture i in the pass. Each field is assigned or
// cleared on every call, so nothing remains from the page before. It needs a valid i, since it
// reads the picture at once.
void Create_ImagePage_Globals(THTMLPagePass &aPass, int i)
{
  const int n = PictureCount();
  const TKelnoImageInfo &lImage = Picture(i);
  aPass.uFirstImagePage = i == 0;
  aPass.uLastImagePage = i == n - 1;
  // Holds the address of the previous picture's page, not of an image file. An empty address marks
  // a move that leads nowhere: with 3 pictures, page 0 has no first and previous, page 2 no next
  // and last. With a single picture all four are empty.
  aPass.uPreviousImageFileURL = aPass.uFirstImagePage ? QString() : PageURL(i - 1);
  aPass.uFirstImagePageURL = aPass.uFirstImagePage ? QString() : PageURL(0);
  aPass.uNextImagePageURL = aPass.uLastImagePage ? QString() : PageURL(i + 1);
  aPass.uLastImagePageURL = aPass.uLastImagePage ? QString() : PageURL(n - 1);
  aPass.uIndexFileURL = IndexPrefix(aPass) + URLEncodeCheck(GetIndexFileNameFromImageIndex(aPass, i));
  aPass.uIndexFileLinkBegin = IndexLinkBegin(aPass.uIndexFileURL);
  // Index pages are numbered from 1, unlike the pictures, which count from 0.
  aPass.uFirstIndexFileLinkBegin =
      IndexLinkBegin(IndexPrefix(aPass) + URLEncodeCheck(GetIndexFileNameFromPageNumber(aPass, 1)));
  // With this link type the page shows the original file itself, so the address leads to the
  // originals' folder and uses the original's name.
  aPass.uImageFileURL = lImage.ThumbnailLinkType == tltImagePagesOriginal
                            ? aPass.RelPath_ImagePagesToOriginalImages + URLEncodeCheck(lImage.NewOriginalFileName())
                            : aPass.RelPath_ImagePagesToImages + URLEncodeCheck(lImage.NewImageFileName());
  aPass.uOrigImageFileURL.clear();
  aPass.uOrigImageLinkBegin.clear();
  // Made only where it is used: by a picture linked to its original, and by MovieHTML, which needs
  // the address even if the movie has another link type or none. The clearing above keeps other
  // pictures from inheriting it.
  if (lImage.ImageLinkType == iltOriginalFile || lImage.IsEmbeddedMovie) {
    aPass.uOrigImageFileURL = OriginalURL(aPass, lImage);
    aPass.uOrigImageLinkBegin = CreateImageLinkBegin(aPass.uOrigImageFileURL);
  }
  aPass.uImageCustomLinkBegin = lImage.ImageLinkType == iltCustomLink
                                    ? CreateImageLinkBegin(CreateLinkAddress(Settings.ImageCustomLink, lImage))
                                    : QString();
  aPass.uNextImagePageLinkBegin = CreateImageLinkBegin(aPass.uNextImagePageURL);
}

QString Create_ImagePage_Style_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // With these two types no generated rules are used, so none are made.
  if (s.StyleSheetsLocationType == sslUserDefined || s.StyleSheetsLocationType == sslNone)
    return QString();
  const auto lRule = [&aPass](const QString &aName, const TCSSStyle &aStyle) {
    return TextStyleRule(aPass, aName, aStyle, false);
  };
  QString lText = ColourBlocks(aPass) + lRule(QStringLiteral("navigationtext"), s.NavigationText_style);
  if (s.NavTextShowWhenDisabled) {
    // The disabled text is a copy of the navigation style with only the colour changed, so font
    // and size stay the same when a link goes dead.
    TCSSStyle lDisabled = s.NavigationText_style;
    lDisabled.color = s.NavTextDisabledColor;
    lText += lRule(QStringLiteral("navigationdisabledtext"), lDisabled);
  }
  lText += lRule(QStringLiteral("imagetitle"), s.ImageTitle_style)
           + lRule(QStringLiteral("imagequicklist"), s.ImageQuicklist_style);
  // Trimming makes a sheet of nothing but line breaks empty, which StyleSheetLinkOrText takes as
  // no sheet at all.
  return lText.trimmed();
}

// Collects what goes into the head of page i, in writing order. Besides returning the text, the
// first call of a pass makes the style sheet and stores its code in the pass.
QString Create_ImagePage_HeadCode(THTMLPagePass &aPass, int i)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  QString lHead = CreateMETATags(aPass, true);
  // The feed is addressed with the same prefix as the index pages, so it is expected to lie beside
  // them.
  if (s.AddRSSFeedToImagePage)
    lHead += QStringLiteral("<link rel=\"alternate\" href=\"") + IndexPrefix(aPass) + URLEncodeCheck(RSSFeedFileName())
             + QStringLiteral("\" type=\"application/rss+xml\"") + aPass.HTML_Tag_End + kCRLF;
  // The same for every page: made, and its file written, once per pass.
  if (!aPass.ImagePage_StyleSheet_Made) {
    // A separate flag records that this was done, because an empty code is a valid result. Testing
    // the text instead would repeat the file work for every page without styles.
    aPass.Code_ImagePage_StyleSheet = StyleSheetLinkOrText(aPass, Create_ImagePage_Style_Code(aPass));
    aPass.ImagePage_StyleSheet_Made = true;
  }
  lHead += aPass.Code_ImagePage_StyleSheet;
  // The refresh tag is the slide show without scripts. With the JavaScript one on, both would move
  // the page on, so only one is used.
  if (n > 0 && s.AddSlideShow && !aPass.AddSlideShowJavaScript) {
    const QString lRefresh = CreateSlideShowMETATag(aPass, i);
    if (!lRefresh.isEmpty())
      lHead += lRefresh + kCRLF;
  }
  // A script that differs from page to page is made here with i. Otherwise the one already in the
  // pass serves all pages.
  const QString lScript =
      aPass.JavaScriptForEachImagePage ? Create_ImagePage_JavaScript(aPass, i) : aPass.ImagePageJavaScriptCode;
  if (!lScript.isEmpty())
    lHead += lScript + kCRLF;
  // The user's code comes last, so its style rules follow the generated ones and win where both
  // weigh the same.
  lHead += s.AllPagesSameLayout ? s.IndexPage_CustomHTML_Head : s.ImagePage_CustomHTML_Head;
  return lHead;
}

// Fills the navigation codes in the pass for picture i. The codes must be empty beforehand and the
// addresses set, as done by ClearNavigation and Create_ImagePage_Globals. A code left empty here
// is the sign for Replace_ImagePage_Navigation_Tags to remove its element from the page.
void Create_ImagePage_Navigation_Code(THTMLPagePass &aPass, int i)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  if (s.AddSlideShow && s.SlideShowAddStartStop)
    aPass.Code_ImagePage_Navigation_SlideShow_StartStop =
        Create_Navigation_Code(true, s.ImageNavSlideShowLabel, aPass.Code_ImagePage_Navigation_SlideShow_Image,
                               QString(), QString(), QString(), StartStopLinkBegin(), s.NavShortcutStartStop);
  // Set even when the home item is switched off, so a page that uses only the address tag still
  // gets the link.
  aPass.Code_ImagePage_Navigation_Home_URL = s.ImageNavHomeLink;
  if (s.ImageNavHome)
    aPass.Code_ImagePage_Navigation_Home =
        Create_Navigation_Code(true, s.ImageNavHomeLabel, aPass.Code_ImagePage_Navigation_Home_Image, QString(),
                               s.ImageNavHomeLink, s.ImageNavHomeLinkTarget, QString(), s.NavShortcutHome);
  bool lCustomUp = false;
  const QString lUp = UpAddress(aPass, lCustomUp);
  // There must be somewhere to go: a folder above in a multi-folder run, or a link the user typed.
  // Otherwise the address stays empty too, and elements that use only the address tag are removed
  // as well.
  if (s.ImageNavUp && ((MultiFolderProcessing && !IsTopLevel()) || lCustomUp)) {
    aPass.Code_ImagePage_Navigation_Up_URL = lUp;
    // The target _top replaces the whole frameset. Without it the index above would open inside
    // one frame of this gallery.
    aPass.Code_ImagePage_Navigation_Up =
        Create_Navigation_Code(true, s.ImageNavUpLabel, aPass.Code_ImagePage_Navigation_Up_Image, QString(), lUp,
                               Frames() ? QStringLiteral("_top") : QString(), QString(), QString());
  }
  aPass.Code_ImagePage_Navigation_Index_URL = aPass.uIndexFileURL;
  if (s.ImageNavIndex && s.IndexCreatePages)
    aPass.Code_ImagePage_Navigation_Index = Create_Navigation_Code(
        true, s.ImageNavIndexLabel, aPass.Code_ImagePage_Navigation_Index_Image, QString(), aPass.uIndexFileURL,
        Frames() ? QStringLiteral("kelno_index") : QString(), QString(), s.NavShortcutIndex);
  aPass.Code_ImagePage_Navigation_First_URL = aPass.uFirstImagePageURL;
  aPass.Code_ImagePage_Navigation_Previous_URL = aPass.uPreviousImageFileURL;
  aPass.Code_ImagePage_Navigation_Next_URL = aPass.uNextImagePageURL;
  aPass.Code_ImagePage_Navigation_Last_URL = aPass.uLastImagePageURL;
  // The four moves differ only in their data. On is the user's switch, Enabled tells whether there
  // is a page to move to. The members are references, so Code writes straight into the pass.
  const struct {
    bool On, Enabled;
    const QString &Label, &Image, &Disabled, &URL, &Shortcut;
    QString &Code;
  } lMoving[] = {
      {s.ImageNavFirst, !aPass.uFirstImagePage, s.ImageNavFirstLabel, aPass.Code_ImagePage_Navigation_First_Image,
       aPass.Code_ImagePage_Navigation_First_Image_Disabled, aPass.uFirstImagePageURL, s.NavShortcutFirst,
       aPass.Code_ImagePage_Navigation_First},
      {s.ImageNavPrev, !aPass.uFirstImagePage, s.ImageNavPrevLabel, aPass.Code_ImagePage_Navigation_Previous_Image,
       aPass.Code_ImagePage_Navigation_Previous_Image_Disabled, aPass.uPreviousImageFileURL, s.NavShortcutPrevious,
       aPass.Code_ImagePage_Navigation_Previous},
      {s.ImageNavNext, !aPass.uLastImagePage, s.ImageNavNextLabel, aPass.Code_ImagePage_Navigation_Next_Image,
       aPass.Code_ImagePage_Navigation_Next_Image_Disabled, aPass.uNextImagePageURL, s.NavShortcutNext,
       aPass.Code_ImagePage_Navigation_Next},
      {s.ImageNavLast, !aPass.uLastImagePage, s.ImageNavLastLabel, aPass.Code_ImagePage_Navigation_Last_Image,
       aPass.Code_ImagePage_Navigation_Last_Image_Disabled, aPass.uLastImagePageURL, s.NavShortcutLast,
       aPass.Code_ImagePage_Navigation_Last},
  };
  // A move that is on but not possible still gets code, made with Enabled false and the disabled
  // image. Only a move that is off stays empty.
  for (const auto &m : lMoving)
    if (m.On)
      m.Code = Create_Navigation_Code(m.Enabled, m.Label, m.Image, m.Disabled, m.URL, QString(), QString(), m.Shortcut);
  if (s.ImageNavQuickList)
    aPass.Code_ImagePage_Navigation_Quicklist = QuickList(aPass, i);
  if (s.ImageNavImage) {
    // Pictures count from 0 inside and from 1 on the page: i = 4 of 12 shows 5, with a total of
    // 12.
    aPass.Code_ImagePage_Navigation_Count_Unformatted = QString::number(i + 1);
    aPass.Code_ImagePage_Navigation_Count =
        AddNavStyle(s.ImageNavImageLabel + QStringLiteral("&nbsp;") + QString::number(i + 1));
  }
  if (s.ImageNavOf) {
    aPass.Code_ImagePage_Navigation_Total_Unformatted = QString::number(n);
    aPass.Code_ImagePage_Navigation_Total =
        AddNavStyle(s.ImageNavOfLabel + QStringLiteral("&nbsp;") + QString::number(n));
  }
  GetSocialButtonCodes(false, aPass.Code_ImagePage_Navigation_Facebook, aPass.Code_ImagePage_Navigation_Twitter,
                       aPass.Code_ImagePage_Navigation_GooglePlus);
}

// Puts the navigation codes into the page, or takes out the elements that have none. The order
// matters: single elements go first, then groups left without a tag, and only then are tags
// replaced.
QString Replace_ImagePage_Navigation_Tags(THTMLPagePass &aPass, const QString &aPage, TPageValues *aValues)
{
  // With aValues the addresses and items are the page's values, put in
  // where they stand by its last pass: they carry the pictures' names.
  // The quick list is long (a line per picture) and made of escaped texts:
  // the page's reading takes it without reading it.
  const auto lPut = [&](const QString &aPage, const char *aTag, const QString &aCode, bool aMarkup) {
    // The quick list is recognised by the address of its string, not by its text. The codes must
    // therefore be passed on as the fields of the pass themselves, since a copy would not match.
    return aValues ? MarkPageValue(aPage, QLatin1String(aTag), aCode, aMarkup, *aValues,
                                   &aCode == &aPass.Code_ImagePage_Navigation_Quicklist
                                       && aPass.ImagePage_QuickList_Neutral)
                   : ReplaceStrings(aPage, QLatin1String(aTag), aCode);
  };
  QString lPage = aPage;
  for (const TNavTag &t : kNavRemovable)
    if ((aPass.*t.Code).isEmpty())
      lPage = RemoveNavigationItem(lPage, QLatin1String(t.Tag));
  // A section stays only while it still holds some navigation tag. This has to come before the
  // replacing below, which takes those tags away and would make filled groups look empty. The
  // inner group is treated before the outer ones.
  for (const char *lSection : {"NavigationSubGroup", "NavigationGroup", "NavigationTop", "NavigationBottom"})
    lPage = RemoveSectionWithoutTag(lPage, QLatin1String(lSection), QStringLiteral("{imagepage.navigation."));
  // Empty addresses are replaced as well, so that a home or index address without a value leaves
  // no raw tag in the page.
  for (size_t n = 0; n < std::size(kNavAddresses); ++n) {
    const TNavTag &t = kNavAddresses[n];
    lPage = n < kTypedNavAddresses ? ReplaceStrings(lPage, QLatin1String(t.Tag), aPass.*t.Code)
                                   : lPut(lPage, t.Tag, aPass.*t.Code, false);
  }
  lPage = ReplaceStrings(lPage, QStringLiteral("{navigation.option.spacing}"), QString::number(Settings.NavSpacing));
  // Items without code are skipped, as the first loop has dealt with their elements.
  for (const TNavTag &t : kNavItems)
    if (!(aPass.*t.Code).isEmpty())
      lPage = lPut(lPage, t.Tag, aPass.*t.Code, true);
  return lPage;
}

// Strips the navigation by emptying all codes and running the normal replacement, which then
// removes the elements and groups. The codes in the pass are lost, so they must be made again
// before a later page uses them.
QString RemoveImagePageNavigation(THTMLPagePass &aPass, const QString &aPage)
{
  ClearNavigation(aPass);
  return Replace_ImagePage_Navigation_Tags(aPass, aPage);
}

QString Create_ImagePage_ImageHTML(THTMLPagePass &aPass, int i)
{
  const TKelnoImageInfo &lImage = Picture(i);
  // The player is made without user code around it, so it needs no reading for tags here.
  if (lImage.IsEmbeddedMovie)
    return MovieHTML(aPass, i);
  // The user's code around the picture holds its tags.
  TPageValues lValues;
  // The values are local and resolved at once. The caller gets finished code, which it can mark as
  // one value of the whole page.
  return ReplacePageTags(PictureHTML(aPass, i, lValues), &lImage, lValues);
}

// Makes the complete text of page i from the static page kept in the pass. That page is never
// changed, so the pictures can be done one after another. The pass is overwritten on the way and
// describes picture i afterwards.
QString Replace_Dynamic_ImagePage_Tags(THTMLPagePass &aPass, int i)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = Picture(i);
  ClearNavigation(aPass);
  Create_ImagePage_Globals(aPass, i);
  QString lPage = AddToHeadSection(aPass.Code_ImagePage_Static, Create_ImagePage_HeadCode(aPass, i),
                                   QStringLiteral("{imagepage.head}"));
  // A copy: this page adds its own marks to the shared ones, and without it they would pile up in
  // the pass from page to page.
  TPageValues lValues = aPass.ImagePageValues;
  // One set of codes serves the navigation at the top and at the bottom, so either one is reason
  // enough to make them.
  if (s.ImageNavTop || s.ImageNavBottom) {
    Create_ImagePage_Navigation_Code(aPass, i);
    lPage = Replace_ImagePage_Navigation_Tags(aPass, lPage, &lValues);
  }
  // The caption stands in the title and in attributes: plain text, put in
  // where it stands by the last pass.
  lPage = MarkPageValue(lPage, QStringLiteral("{imagepage.htmltitle}"),
                        PlainImageTitle(s.ImagePageCaption, lImage, true), false, lValues);
  const QString lTitle = CreateTitle(lImage, s.ImageTitle, true, QStringLiteral("imagetitle"));
  aPass.Code_ImagePage_Title =
      lTitle.isEmpty() ? QString() : QStringLiteral("<div class=\"imagetitle\">") + lTitle + QStringLiteral("</div>");
  // The page's last pass reads the picture's code as one value.
  aPass.Code_ImagePage_Image = Create_ImagePage_ImageHTML(aPass, i);
  // A picture without a title gets a frame of its own, chosen after the title has been made.
  QString lFrame = aPass.Code_ImagePage_Title.isEmpty() ? aPass.Code_ImagePage_ImageAndEmptyTitle
                                                        : aPass.Code_ImagePage_ImageAndTitle;
  // Only true images get the print link, which is added below the frame and aligned like the page.
  if (s.ImagePage_AddLinkToPrintService && lImage.TrueImage())
    lFrame += aPass.HTML_New_Line + QStringLiteral("<div align=\"") + aPass.ImagePage_Align + QStringLiteral("\">")
              + Create_PrintServiceLink(aPass, i, false) + QStringLiteral("</div>");
  // The frame goes in before the next two steps, so that picture and title tags it brings along
  // are found by them.
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.imageandtitle}"), lFrame);
  lPage = MarkPageValue(lPage, QStringLiteral("{imagepage.image}"), aPass.Code_ImagePage_Image, true, lValues);
  lPage = MarkPageValue(lPage, QStringLiteral("{imagepage.title}"), aPass.Code_ImagePage_Title, true, lValues);
  // Must stay last: it reads the page's remaining tags for this picture and puts in the values
  // marked above. Marks set after it would not be resolved.
  return ReplacePageTags(lPage, &lImage, lValues);
}
