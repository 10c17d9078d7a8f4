#include "generator/HTMLImage.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/HTMLPageHelpers.h"

#include <stdexcept>

bool DoCreateImagePages()
{
  const TThumbnailLinkType t = Settings.S_TN.LinkType;
  return Settings.ImagePagesCreate && (t == tltImagePages || t == tltCustomLink || t == tltImagePagesOriginal);
}

void Initialize_ImagePages_HTML()
{
}

void Create_ImagePages_HTML()
{
}

void create_no_images_page()
{
}

QString GetImagePagesLocalPath()
{
  const TKelnoSettings &s = Settings;
  QString lFolder = GetTargetFolderName() + QLatin1Char('/');
  switch (s.ImagesHTMLLocationType) {
  case flTargetFolder:
    break;
  case flSubfolder:
    lFolder += ReplaceFolderNameTags(s.ImagesHTMLLocation);
    break;
  default:
    throw std::logic_error("Internal error: User defined image pages folder requested.");
  }
  lFolder = NormalizeLocalFileName(lFolder);
  return lFolder.endsWith(QLatin1Char('/')) ? lFolder : lFolder + QLatin1Char('/');
}

QString GetRelDirPathToImagePages()
{
  return GetRelDirPath(QString(), Settings.ImagesHTMLLocation, flTargetFolder, Settings.ImagesHTMLLocationType);
}

QString GetImagePageFileName(int aImageIndex, bool aFullName)
{
  const QString lName = SelectedImages->Items(aImageIndex)->ImagePageFileName();
  return aFullName ? GetImagePagesLocalPath() + lName : lName;
}

QString get_no_imagepage_filename(bool aFullName)
{
  const QString lName = Settings.ImageFileNamePrefix + QLatin1Char('.') + Settings.ImagePageFileNameExtension;
  return aFullName ? GetImagePagesLocalPath() + lName : lName;
}
