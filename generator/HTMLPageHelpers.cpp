#include "generator/HTMLPageHelpers.h"

#include "generator/HTMLEscape.h"

#include "core/Globals.h"
#include "core/ImageServices.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLUtils.h"

#include "core/ImageInfoList.h"
#include "core/twshared/TwFileUtils.h"

#include <QGuiApplication>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString FromTarget(const QString &aTo, TFileLocationType aToType)
{
  return GetRelUrlPath(QString(), aTo, flTargetFolder, aToType);
}

QString FromImagePages(const QString &aTo, TFileLocationType aToType)
{
  const TKelnoSettings &s = Settings;
  return GetRelUrlPath(s.ImagesHTMLLocation, aTo, s.ImagesHTMLLocationType, aToType);
}

QString WithoutTrailingSlash(QString aFolder)
{
  while (aFolder.size() > 1 && aFolder.endsWith(QLatin1Char('/')))
    aFolder.chop(1);
  return aFolder;
}

QString IndexPagePrefix()
{
  return IndexPage.FramesUsed ? Settings.IndexFrameFileNamePrefix : Settings.IndexFileNamePrefix;
}

QString IndexPageName(int aPage)
{
  const QString lExtension = QLatin1Char('.') + Settings.IndexFileNameExtension;
  return aPage <= 1 ? IndexPagePrefix() + lExtension : IndexPagePrefix() + QString::number(aPage) + lExtension;
}

} // namespace

bool MoviesAreInImagePagesFolder()
{
  return DoCreateImagePages() && Settings.ImagePageEmbedMovies;
}

void Create_Relative_Paths()
{
  TKelnoSettings &s = Settings;
  s.RelPath_IndexToImagePages = FromTarget(s.ImagesHTMLLocation, s.ImagesHTMLLocationType);
  s.RelPath_IndexToImages = FromTarget(s.ImagesLocation, s.ImagesLocationType);
  s.RelPath_IndexToOriginalImages = FromTarget(s.OrigImagesLocation, s.OrigImagesLocationType);
  s.RelPath_IndexToNavImages = FromTarget(s.NavImagesLocation, s.NavImagesLocationType);
  // The index pages of a frames gallery live in the image-pages folder.
  s.RelPath_IndexToThumbnails = s.GalleryStyle == gsFrames && s.ImagesHTMLLocationType == flSubfolder
                                    ? FromImagePages(s.ThumbnailsLocation, s.ThumbnailsLocationType)
                                    : FromTarget(s.ThumbnailsLocation, s.ThumbnailsLocationType);
  const bool lMoviesWithPages = MoviesAreInImagePagesFolder();
  s.RelPath_IndexToMovies = lMoviesWithPages ? s.RelPath_IndexToImagePages : s.RelPath_IndexToOriginalImages;
  RelPath_ImagePagesToNavImages = FromImagePages(s.NavImagesLocation, s.NavImagesLocationType);
  RelPath_ImagePagesToImages = FromImagePages(s.ImagesLocation, s.ImagesLocationType);
  RelPath_ImagePagesToOriginalImages = FromImagePages(s.OrigImagesLocation, s.OrigImagesLocationType);
  RelPath_ImagePagesToMovies = lMoviesWithPages ? QString() : RelPath_ImagePagesToOriginalImages;
  RelPath_ImagePagesToIndex = FromImagePages(QString(), flTargetFolder);
}

QString GetTargetFolderName()
{
  return WithoutTrailingSlash(ReplaceFolderNameTags(Settings.TargetFolder));
}

QString GetKelnoImagesFolderName()
{
  const TKelnoSettings &s = Settings;
  switch (s.NavImagesLocationType) {
  case flSubfolder:
    return WithoutTrailingSlash(PathInsideFolder(NormalizeLocalFileName(GetTargetFolderName()),
                                                 ReplaceFolderNameTags(s.NavImagesLocation),
                                                 {SettingValue("NavImagesLocation", s.NavImagesLocation)}));
  case flUserDefined: return WithoutTrailingSlash(NormalizeLocalFileName(ReplaceFolderNameTags(s.NavImagesLocation)));
  case flTargetFolder:
  default: return GetTargetFolderName();
  }
}

QString GetIndexFileNameFromImageIndex(int aImageIndex)
{
  const TKelnoSettings &s = Settings;
  int lPage = 1;
  if (IndexPage.TP_Contains_Table_Tag) {
    if (!s.SingleIndexPage) {
      const int lPerPage = s.ThumbColumnCount * s.ThumbRowCount;
      if (lPerPage < 1)
        throw std::runtime_error("Internal error: Illegal MaxThumbnailsPerPage");
      lPage = aImageIndex / lPerPage + 1;
    }
  } else if (IndexPage_Thumbnail_Tag_Count > 0) {
    lPage = aImageIndex / IndexPage_Thumbnail_Tag_Count + 1;
  }
  return IndexPageName(lPage);
}

QString GetIndexFileNameFromPageNumber(int aPageNumber)
{
  // Every gallery has a first page, also before its pages were counted.
  if (aPageNumber < 1 || aPageNumber > std::max(1, IndexPage.PageCount))
    return QString();
  const bool lSingle = IndexPage.TP_Contains_Table_Tag && Settings.SingleIndexPage;
  return IndexPageName(lSingle ? 1 : aPageNumber);
}

bool IsTopLevel()
{
  return Images && WithoutTrailingSlash(Images->SourceFolder()) == WithoutTrailingSlash(Settings.MFRootFolder);
}

void GetUserFileList(const QString &aUserFileString, QStringList &aFileList)
{
  aFileList.clear();
  QString lEntry;
  bool lQuoted = false, lHasEntry = false;
  for (const QChar c : aUserFileString) {
    if (c == QLatin1Char('"')) {
      lQuoted = !lQuoted;
      lHasEntry = true;
    } else if (!lQuoted && (c == QLatin1Char(';') || c.isSpace())) {
      if (lHasEntry)
        aFileList.append(lEntry);
      lEntry.clear();
      lHasEntry = false;
    } else {
      lEntry += c;
      lHasEntry = true;
    }
  }
  if (lHasEntry)
    aFileList.append(lEntry);
}

QString GetMainFrameFileName(bool aFullFileName)
{
  const TKelnoSettings &s = Settings;
  const QString lName = s.IndexFileNamePrefix + QLatin1Char('.') + s.IndexFileNameExtension;
  return aFullFileName ? PathInsideFolder(GetTargetFolderName(), lName,
                                          {SettingValue("IndexFileNamePrefix", s.IndexFileNamePrefix),
                                           SettingValue("IndexFileNameExtension", s.IndexFileNameExtension)})
                       : lName;
}

QString URLEncodeCheck(const QString &aURL)
{
  // The plain encoder, whatever service is installed over it; a file name's
  // "&" is encoded too, as the address goes into an attribute as it is.
  return ImageServices()
      .TImageServicesIntf::URLEncodeCheck(aURL, true)
      .replace(QLatin1Char('&'), QStringLiteral("%26"));
}

QString HTMLEncodeCheck(const QString &aText)
{
  return Settings.EncodeKelnoTitles ? HTMLEscaped(aText, !HTML_Is_Unicode_Encoding) : aText;
}

QString HTMLEncodeValue(const QString &aText)
{
  return HTMLEscaped(aText, Settings.EncodeKelnoTitles && !HTML_Is_Unicode_Encoding);
}

QString RemoveHTMLTags(const QString &aText)
{
  const QString lText = REReplace(aText, QStringLiteral("<\\s*br\\s*/?>"), QStringLiteral("\r\n"), false);
  return REReplace(lText, QStringLiteral("<\\s*.*\\s*/?>"), QString(), false);
}

QString HTMLAttributeText(const QString &aText)
{
  return HTMLEncodeValue(HTMLDecode(aText));
}

QString CreateMETATags(bool aIsImagePage)
{
  QString lResult;
  if (!Settings.HTMLEncoding.trimmed().isEmpty())
    lResult += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + Settings.HTMLEncoding
               + QLatin1Char('"') + HTML_Tag_End + kCRLF;
  if (Settings.ShowKelnoInfo)
    lResult += QStringLiteral("<meta name=\"generator\" content=\"") + QGuiApplication::applicationDisplayName()
               + QLatin1Char('"') + HTML_Tag_End + kCRLF;
  if (Settings.DisableIEImageToolBar)
    lResult += QStringLiteral("<meta http-equiv=\"imagetoolbar\" content=\"no\"") + HTML_Tag_End + kCRLF;
  return lResult;
}

QString CreateKelnoLinkHTML()
{
  return HTML_New_Line + kCRLF + QStringLiteral("<a href=\"") + QLatin1String(kKelnoWebPage)
         + QStringLiteral(
             "\" target=\"_top\" style=\"font-size: 10pt;\">Generated with Kelno Image Zed Ired Ozizize</a>");
}

void PrepareBannerHTML()
{
  const TKelnoSettings &s = Settings;
  Code_IndexPage_Banner_Top.clear();
  Code_IndexPage_Banner_Bottom.clear();
  Code_ImagePage_Banner_Top.clear();
  Code_ImagePage_Banner_Bottom.clear();
  const QString lIndexTop = s.IndexTopBanner ? CreateBannerHTML(s.IndexBannerTopImage, s.IndexBannerTopLink,
                                                                s.IndexBannerTopTarget, true, s.IndexBannerTopAlt)
                                             : QString();
  const QString lIndexBottom = s.IndexBottomBanner
                                   ? CreateBannerHTML(s.IndexBannerBottomImage, s.IndexBannerBottomLink,
                                                      s.IndexBannerBottomTarget, true, s.IndexBannerBottomAlt)
                                   : QString();
  Code_IndexPage_Banner_Top = lIndexTop;
  Code_IndexPage_Banner_Bottom = lIndexBottom;
  if (s.AllPagesSameLayout) {
    if (s.ShowBannersOnIndexPageOnly)
      return;
    // The index page's banners, with addresses as seen from the image pages.
    if (s.IndexTopBanner)
      Code_ImagePage_Banner_Top = CreateBannerHTML(s.IndexBannerTopImage, s.IndexBannerTopLink, s.IndexBannerTopTarget,
                                                   false, s.IndexBannerTopAlt);
    if (s.IndexBottomBanner)
      Code_ImagePage_Banner_Bottom = CreateBannerHTML(s.IndexBannerBottomImage, s.IndexBannerBottomLink,
                                                      s.IndexBannerBottomTarget, false, s.IndexBannerBottomAlt);
    return;
  }
  if (s.ImageTopBanner)
    Code_ImagePage_Banner_Top = CreateBannerHTML(s.ImageBannerTopImage, s.ImageBannerTopLink, s.ImageBannerTopTarget,
                                                 false, s.ImageBannerTopAlt);
  if (s.ImageBottomBanner)
    Code_ImagePage_Banner_Bottom = CreateBannerHTML(s.ImageBannerBottomImage, s.ImageBannerBottomLink,
                                                    s.ImageBannerBottomTarget, false, s.ImageBannerBottomAlt);
}

QString CreateBannerHTML(const QString &FullFileName, const QString &ALink, const QString &ATarget, bool OnIndexPage,
                         const QString &AAlt)
{
  if (FullFileName.trimmed().isEmpty())
    return QString();
  QString lFile = FullFileName.trimmed();
  BannerImageCheck(lFile);
  const bool lLink = !ALink.trimmed().isEmpty();
  QString lResult = QStringLiteral("<p>");
  if (lLink) {
    lResult += QStringLiteral("<a href=\"") + ALink.trimmed() + QLatin1Char('"');
    if (!ATarget.trimmed().isEmpty())
      lResult += QStringLiteral(" target=\"") + ATarget.trimmed() + QLatin1Char('"');
    lResult += QLatin1Char('>');
  }
  lResult += CreateKelnoImgTag(lFile, AAlt, OnIndexPage, false);
  if (lLink)
    lResult += QStringLiteral("</a>");
  return lResult + QStringLiteral("</p>") + kCRLF;
}
