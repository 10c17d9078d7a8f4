/*
 * Turns the global Settings and the state of one page pass into the small pieces that pages are
 * built from: relative folder paths, index page names, encoded addresses and text, meta lines and
 * banners. Create_Relative_Paths and PrepareBannerHTML store their results in the pass, while the
 * other functions return theirs to the caller. Index page names all go through IndexPageName, so
 * links by picture and links by page number agree. The name functions read the template facts in
 * the pass, and the markup functions its HTML_Tag_End and HTML_New_Line, so those must be filled
 * first.
 */
#include "generator/HTMLPageHelpers.h"

#include "generator/HTMLEscape.h"

#include "core/Globals.h"
#include "core/ImageServices.h"
#include "core/KelnoUtils.h"
#include "core/LinkSchemes.h"
#include "core/TargetPaths.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLUtils.h"
#include "generator/pictures/ThumbNail.h"

#include "core/ImageInfoList.h"
#include "core/twshared/TwFileUtils.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace {

// The starting point is the target folder itself, which is where the index pages stand.
QString FromTarget(const QString &aTo, TFileLocationType aToType)
{
  return GetRelUrlPath(QString(), aTo, flTargetFolder, aToType);
}

// The same path as seen from the image-pages folder, wherever the settings put that.
QString FromImagePages(const QString &aTo, TFileLocationType aToType)
{
  const TKelnoSettings &s = Settings;
  return GetRelUrlPath(s.ImagesHTMLLocation, aTo, s.ImagesHTMLLocationType, aToType);
}

// Stops at one character, so the root "/" survives: "a//" gives "a", "///" gives "/".
QString WithoutTrailingSlash(QString aFolder)
{
  while (aFolder.size() > 1 && aFolder.endsWith(QLatin1Char('/')))
    aFolder.chop(1);
  return aFolder;
}

// With frames the plain prefix belongs to the main frame file (GetMainFrameFileName), so the index
// pages need a prefix of their own.
QString IndexPagePrefix(THTMLPagePass &aPass)
{
  return aPass.IndexPage.FramesUsed ? Settings.IndexFrameFileNamePrefix : Settings.IndexFileNamePrefix;
}

// The first page carries no number. With prefix "index" and extension "html", page 1 is
// "index.html" and page 3 is "index3.html"; numbers below 1 also give the first page.
QString IndexPageName(THTMLPagePass &aPass, int aPage)
{
  const QString lExtension = QLatin1Char('.') + Settings.IndexFileNameExtension;
  return aPage <= 1 ? IndexPagePrefix(aPass) + lExtension
                    : IndexPagePrefix(aPass) + QString::number(aPage) + lExtension;
}

} // namespace

bool MoviesAreInImagePagesFolder()
{
  return DoCreateImagePages() && Settings.ImagePageEmbedMovies;
}

void Create_Relative_Paths(THTMLPagePass &aPass)
{
  TKelnoSettings &s = Settings;
  aPass.RelPath_IndexToImagePages = FromTarget(s.ImagesHTMLLocation, s.ImagesHTMLLocationType);
  aPass.RelPath_IndexToImages = FromTarget(s.ImagesLocation, s.ImagesLocationType);
  aPass.RelPath_IndexToOriginalImages = FromTarget(s.OrigImagesLocation, s.OrigImagesLocationType);
  aPass.RelPath_IndexToNavImages = FromTarget(s.NavImagesLocation, s.NavImagesLocationType);
  // The index pages of a frames gallery live in the image-pages folder.
  aPass.RelPath_IndexToThumbnails = s.GalleryStyle == gsFrames && s.ImagesHTMLLocationType == flSubfolder
                                        ? FromImagePages(s.ThumbnailsLocation, s.ThumbnailsLocationType)
                                        : FromTarget(s.ThumbnailsLocation, s.ThumbnailsLocationType);
  // The movie paths below are copies of paths filled earlier in this function, so they must stay
  // after them.
  const bool lMoviesWithPages = MoviesAreInImagePagesFolder();
  aPass.RelPath_IndexToMovies =
      lMoviesWithPages ? aPass.RelPath_IndexToImagePages : aPass.RelPath_IndexToOriginalImages;
  aPass.RelPath_ImagePagesToNavImages = FromImagePages(s.NavImagesLocation, s.NavImagesLocationType);
  aPass.RelPath_ImagePagesToImages = FromImagePages(s.ImagesLocation, s.ImagesLocationType);
  aPass.RelPath_ImagePagesToOriginalImages = FromImagePages(s.OrigImagesLocation, s.OrigImagesLocationType);
  // Movies embedded in image pages lie beside those pages, so no folder goes in front of their
  // names.
  aPass.RelPath_ImagePagesToMovies = lMoviesWithPages ? QString() : aPass.RelPath_ImagePagesToOriginalImages;
  aPass.RelPath_ImagePagesToIndex = FromImagePages(QString(), flTargetFolder);
  // Cleared outside multi-folder processing, so no path from an earlier run stays in the pass.
  aPass.RelPath_MFRootToIndex = MultiFolderProcessing ? ImageServices().PathFromRootFolder() : QString();
}

QString GetTargetFolderName()
{
  return WithoutTrailingSlash(ReplaceFolderNameTags(Settings.TargetFolder));
}

QString GetKelnoImagesFolderName()
{
  const TKelnoSettings &s = Settings;
  // A subfolder is taken inside the target folder, while a user-defined location stands on its
  // own. In any other case the pictures go straight into the target folder.
  switch (s.NavImagesLocationType) {
  case flSubfolder:
    return WithoutTrailingSlash(PathInsideFolder(GetTargetFolderName(), ReplaceFolderNameTags(s.NavImagesLocation),
                                                 {SettingValue("NavImagesLocation", s.NavImagesLocation)}));
  case flUserDefined: return WithoutTrailingSlash(NormalizeLocalFileName(ReplaceFolderNameTags(s.NavImagesLocation)));
  case flTargetFolder:
  default: return GetTargetFolderName();
  }
}

QString GetIndexFileNameFromImageIndex(THTMLPagePass &aPass, int aImageIndex)
{
  // The index counts from 0. A table of 4 columns and 3 rows holds 12 pictures, so index 11 gives
  // 11 / 12 + 1 = page 1 and index 12 gives page 2. Without the table tag the number of thumbnail
  // tags takes the place of the 12; with neither, the picture is on page 1.
  const TKelnoSettings &s = Settings;
  int lPage = 1;
  if (aPass.IndexPage.TP_Contains_Table_Tag) {
    if (!s.SingleIndexPage) {
      const int lPerPage = s.ThumbColumnCount * s.ThumbRowCount;
      // Also keeps the division below from dividing by zero.
      if (lPerPage < 1)
        throw std::runtime_error("Internal error: Illegal MaxThumbnailsPerPage");
      lPage = aImageIndex / lPerPage + 1;
    }
  } else if (aPass.IndexPage_Thumbnail_Tag_Count > 0) {
    lPage = aImageIndex / aPass.IndexPage_Thumbnail_Tag_Count + 1;
  }
  return IndexPageName(aPass, lPage);
}

QString GetIndexFileNameFromPageNumber(THTMLPagePass &aPass, int aPageNumber)
{
  // Every gallery has a first page, also before its pages were counted.
  if (aPageNumber < 1 || aPageNumber > std::max(1, aPass.IndexPage.PageCount))
    return QString();
  // A table on a single index page has just one file, so each page number that passed the check
  // leads to it.
  const bool lSingle = aPass.IndexPage.TP_Contains_Table_Tag && Settings.SingleIndexPage;
  return IndexPageName(aPass, lSingle ? 1 : aPageNumber);
}

bool IsTopLevel()
{
  // Without an image list the answer is false. Both sides lose their trailing slashes, so "/a/"
  // and "/a" count as the same folder.
  return Images && WithoutTrailingSlash(Images->SourceFolder()) == WithoutTrailingSlash(Settings.MFRootFolder);
}

QString GetMainFrameFileName(bool aFullFileName)
{
  // Takes IndexFileNamePrefix in every gallery style. Without frames this is also the name of the
  // first index page.
  const TKelnoSettings &s = Settings;
  const QString lName = s.IndexFileNamePrefix + QLatin1Char('.') + s.IndexFileNameExtension;
  return aFullFileName ? PathInsideFolder(GetTargetFolderName(), lName,
                                          {SettingValue("IndexFileNamePrefix", s.IndexFileNamePrefix),
                                           SettingValue("IndexFileNameExtension", s.IndexFileNameExtension)})
                       : lName;
}

QString URLEncodeName(const QString &aName)
{
  // The plain encoder, whatever service is installed over it; a file name's
  // "&" is encoded too, as the address goes into an attribute as it is.
  return ImageServices()
      .TImageServicesIntf::URLEncodeCheck(aName, true)
      .replace(QLatin1Char('&'), QStringLiteral("%26"));
}

QString URLEncodeCheck(const QString &aURL)
{
  // A name such as "javascript:a.jpg" stays a link to that file.
  return KeepRelative(URLEncodeName(aURL));
}

QString ShortcutAddress(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return QString();
  // The multiline option lets the URL line stand anywhere in the file. The address may hold no
  // white space, and nothing but white space may follow it on its line.
  static const QRegularExpression kURL(QStringLiteral("^\\s*URL\\s*=\\s*(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  // At most 64 KB are read, so a large file under a shortcut's name is not loaded whole; a URL
  // line beyond that is not found.
  const QString lAddress = kURL.match(QString::fromUtf8(lFile.read(64 * 1024))).captured(1);
  const QString lScheme = LinkScheme(lAddress);
  if (lScheme.isEmpty() || !IsWebLinkScheme(lScheme))
    return QString();
  // A bare quote would end the attribute the address is put into.
  return QString(lAddress).replace(QLatin1Char('"'), QStringLiteral("%22"));
}

QString PreloadFileAddress(TThumbnailLinkType aLinkType, const TKelnoImageInfo &aShown, const QString &aToImages,
                           const QString &aToOriginals)
{
  // The folder prefixes come from the caller, since the same file has a different relative path on
  // index pages and on image pages.
  switch (aLinkType) {
  case tltImagePagesOriginal:
    if (Settings.OrigImagesLocationType == flUserDefined && !aShown.IsEmbeddedMovie)
      return QString(); // the originals are not copied
    return aToOriginals + URLEncodeCheck(aShown.NewOriginalFileName());
  case tltImages:
  case tltImagePages: return DoModifyImages() ? aToImages + URLEncodeCheck(aShown.NewImageFileName()) : QString();
  default: return QString(); // no resized image is made, or none is linked
  }
}

bool HTML_Is_Unicode_Encoding()
{
  // The comparison is case-sensitive, so "UTF-8" counts as another encoding.
  return Settings.HTMLEncoding == QLatin1String("utf-8");
}

QString HTMLEncodeCheck(const QString &aText)
{
  // With the setting off the text passes unchanged, so markup a user typed into a title still
  // works on the page.
  return Settings.EncodeKelnoTitles ? HTMLEscaped(aText, !HTML_Is_Unicode_Encoding()) : aText;
}

QString HTMLEncodeValue(const QString &aText)
{
  // The setting decides only about characters from 128 up. With it off, "A<B" still becomes
  // "A&lt;B", because a file or folder name must not be read as markup.
  return HTMLEscaped(aText, Settings.EncodeKelnoTitles && !HTML_Is_Unicode_Encoding());
}

QString RemoveHTMLTags(const QString &aText)
{
  // Break tags go first, as the second pattern matches them too and would drop the line break.
  const QString lText = REReplace(aText, QStringLiteral("<\\s*br\\s*/?>"), QStringLiteral("\r\n"), false);
  return REReplace(lText, QStringLiteral("<\\s*.*\\s*/?>"), QString(), false);
}

QString HTMLAttributeText(const QString &aText)
{
  // Decoding first keeps an entity from being escaped twice: "&amp;" becomes "&" and then "&amp;"
  // again, not "&amp;amp;".
  return HTMLEncodeValue(HTMLDecode(aText));
}

QString CreateMETATags(THTMLPagePass &aPass, bool aIsImagePage)
{
  // Each line appears only when its setting asks for it, so the result may be empty. The tags are
  // closed by the pass's HTML_Tag_End.
  QString lResult;
  if (!Settings.HTMLEncoding.trimmed().isEmpty())
    lResult += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + Settings.HTMLEncoding
               + QLatin1Char('"') + aPass.HTML_Tag_End + kCRLF;
  if (Settings.ShowKelnoInfo)
    lResult += QStringLiteral("<meta name=\"generator\" content=\"") + QGuiApplication::applicationDisplayName()
               + QLatin1Char('"') + aPass.HTML_Tag_End + kCRLF;
  if (Settings.DisableIEImageToolBar)
    lResult += QStringLiteral("<meta http-equiv=\"imagetoolbar\" content=\"no\"") + aPass.HTML_Tag_End + kCRLF;
  return lResult;
}

QString CreateKelnoLinkHTML(THTMLPagePass &aPass)
{
  // The target "_top" opens the link in the whole window, also when the page is shown inside a
  // frame.
  return aPass.HTML_New_Line + kCRLF + QStringLiteral("<a href=\"") + QLatin1String(kKelnoWebPage)
         + QStringLiteral(
             "\" target=\"_top\" style=\"font-size: 10pt;\">Generated with Kelno Image Zed Ired Ozizize</a>");
}

namespace {

// The settings of one banner.
struct TBanner {
  // Pointers to members name the settings and hold no values, so the constant banners below stay
  // right when Settings changes.
  bool TKelnoSettings::*On;
  QString TKelnoSettings::*Image, TKelnoSettings::*Link, TKelnoSettings::*Target, TKelnoSettings::*Alt;
};
const TBanner kIndexTopBanner{&TKelnoSettings::IndexTopBanner, &TKelnoSettings::IndexBannerTopImage,
                              &TKelnoSettings::IndexBannerTopLink, &TKelnoSettings::IndexBannerTopTarget,
                              &TKelnoSettings::IndexBannerTopAlt};
const TBanner kIndexBottomBanner{&TKelnoSettings::IndexBottomBanner, &TKelnoSettings::IndexBannerBottomImage,
                                 &TKelnoSettings::IndexBannerBottomLink, &TKelnoSettings::IndexBannerBottomTarget,
                                 &TKelnoSettings::IndexBannerBottomAlt};
const TBanner kImageTopBanner{&TKelnoSettings::ImageTopBanner, &TKelnoSettings::ImageBannerTopImage,
                              &TKelnoSettings::ImageBannerTopLink, &TKelnoSettings::ImageBannerTopTarget,
                              &TKelnoSettings::ImageBannerTopAlt};
const TBanner kImageBottomBanner{&TKelnoSettings::ImageBottomBanner, &TKelnoSettings::ImageBannerBottomImage,
                                 &TKelnoSettings::ImageBannerBottomLink, &TKelnoSettings::ImageBannerBottomTarget,
                                 &TKelnoSettings::ImageBannerBottomAlt};

QString Banner(THTMLPagePass &aPass, const TBanner &aBanner, bool aOnIndexPage)
{
  // Switch, link, target and alternative text are read here. The picture setting is handed on as a
  // pointer, because CreateKelnoImgTag needs to know which setting it is, not just its value.
  const TKelnoSettings &s = Settings;
  return s.*aBanner.On
             ? CreateBannerHTML(aPass, aBanner.Image, s.*aBanner.Link, s.*aBanner.Target, aOnIndexPage, s.*aBanner.Alt)
             : QString();
}

} // namespace

void PrepareBannerHTML(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  aPass.Code_IndexPage_Banner_Top = Banner(aPass, kIndexTopBanner, true);
  aPass.Code_IndexPage_Banner_Bottom = Banner(aPass, kIndexBottomBanner, true);
  // Emptied before the early return, so image pages get no banners left from an earlier call.
  aPass.Code_ImagePage_Banner_Top.clear();
  aPass.Code_ImagePage_Banner_Bottom.clear();
  // ShowBannersOnIndexPageOnly counts only together with the same layout. With separate layouts
  // the image pages follow their own banner switches.
  if (s.AllPagesSameLayout && s.ShowBannersOnIndexPageOnly)
    return;
  // With the same layout the index page's banners, with addresses as seen
  // from the image pages.
  aPass.Code_ImagePage_Banner_Top = Banner(aPass, s.AllPagesSameLayout ? kIndexTopBanner : kImageTopBanner, false);
  aPass.Code_ImagePage_Banner_Bottom =
      Banner(aPass, s.AllPagesSameLayout ? kIndexBottomBanner : kImageBottomBanner, false);
}

QString CreateBannerHTML(THTMLPagePass &aPass, QString TKelnoSettings::*aImage, const QString &ALink,
                         const QString &ATarget, bool OnIndexPage, const QString &AAlt)
{
  // The picture decides about the whole banner: without one there is no paragraph, even when a
  // link is set.
  const QString lPicture = CreateKelnoImgTag(aPass, aImage, AAlt, OnIndexPage, false);
  if (lPicture.isEmpty())
    return QString();
  // A link of blanks counts as none, and the target is then ignored. The closing tag below depends
  // on the same flag, so the two stay paired.
  const bool lLink = !ALink.trimmed().isEmpty();
  QString lResult = QStringLiteral("<p>");
  if (lLink) {
    lResult += QStringLiteral("<a href=\"") + ALink.trimmed() + QLatin1Char('"');
    if (!ATarget.trimmed().isEmpty())
      lResult += QStringLiteral(" target=\"") + ATarget.trimmed() + QLatin1Char('"');
    lResult += QLatin1Char('>');
  }
  lResult += lPicture;
  if (lLink)
    lResult += QStringLiteral("</a>");
  return lResult + QStringLiteral("</p>") + kCRLF;
}
