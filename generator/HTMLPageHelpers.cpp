#include "generator/HTMLPageHelpers.h"

#include "core/Globals.h"
#include "core/ImageServices.h"
#include "core/KelnoUtils.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLImage.h"

#include <QGuiApplication>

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
  QString lFolder = ReplaceFolderNameTags(Settings.TargetFolder);
  while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
    lFolder.chop(1);
  return lFolder;
}

QString GetMainFrameFileName(bool aFullFileName)
{
  const QString lName = Settings.IndexFileNamePrefix + QLatin1Char('.') + Settings.IndexFileNameExtension;
  return aFullFileName ? GetTargetFolderName() + QLatin1Char('/') + lName : lName;
}

QString URLEncodeCheck(const QString &aURL)
{
  // The plain encoder, whatever service is installed over it.
  return ImageServices().TImageServicesIntf::URLEncodeCheck(aURL, true);
}

QString HTMLEncodeCheck(const QString &aText)
{
  if (!Settings.EncodeKelnoTitles)
    return aText;
  QString lResult;
  lResult.reserve(aText.size() + aText.size() / 4);
  for (const char32_t c : aText.toUcs4()) {
    switch (c) {
    case U'<':
      lResult += QStringLiteral("&lt;");
      break;
    case U'>':
      lResult += QStringLiteral("&gt;");
      break;
    case U'&':
      lResult += QStringLiteral("&amp;");
      break;
    case U'"':
      lResult += QStringLiteral("&quot;");
      break;
    default:
      // Whole characters, so one beyond 65535 is one reference.
      if (c >= 128 && !HTML_Is_Unicode_Encoding)
        lResult += QStringLiteral("&#%1;").arg(uint(c));
      else
        lResult += QString::fromUcs4(&c, 1);
      break;
    }
  }
  return lResult;
}

QString CreateMETATags(bool aIsImagePage)
{
  QString lResult;
  if (!Settings.HTMLEncoding.trimmed().isEmpty())
    lResult += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
               Settings.HTMLEncoding + QLatin1Char('"') + HTML_Tag_End + kCRLF;
  if (Settings.ShowKelnoInfo)
    lResult += QStringLiteral("<meta name=\"generator\" content=\"") + QGuiApplication::applicationDisplayName() +
               QLatin1Char('"') + HTML_Tag_End + kCRLF;
  if (Settings.DisableIEImageToolBar)
    lResult += QStringLiteral("<meta http-equiv=\"imagetoolbar\" content=\"no\"") + HTML_Tag_End + kCRLF;
  return lResult;
}

QString CreateKelnoLinkHTML()
{
  return HTML_New_Line + kCRLF + QStringLiteral("<a href=\"") + QLatin1String(kKelnoWebPage) +
         QStringLiteral("\" target=\"_top\" style=\"font-size: 10pt;\">Generated with Kelno Image Zed Ired Ozizize</a>");
}

void PrepareBannerHTML()
{
  // The banners themselves come with the navigation and banner pictures.
  Code_IndexPage_Banner_Top.clear();
  Code_IndexPage_Banner_Bottom.clear();
  Code_ImagePage_Banner_Top.clear();
  Code_ImagePage_Banner_Bottom.clear();
}
