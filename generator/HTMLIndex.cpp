#include "generator/HTMLIndex.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLUtils.h"

void Initialize_IndexPage_HTML()
{
  IndexPage.FramesUsed = Settings.GalleryStyle == gsFrames;
}

void CreateHTMLIndexPages()
{
}

QString Get_IndexPage_Caption()
{
  QString lCaption = Replace_SourceFolder_Tags(Settings.IndexPageCaption);
  lCaption = REReplace(lCaption, QStringLiteral("<\\s*br\\s*/?>"), QStringLiteral("\r\n"), false);
  lCaption = REReplace(lCaption, QStringLiteral("<\\s*.*\\s*/?>"), QString(), false);
  return HTMLEncodeCheck(lCaption);
}

QString Replace_SourceFolder_Tags(const QString &aCode)
{
  if (!Images)
    return aCode;
  QString lCode = ReplaceStrings(aCode, QStringLiteral("<FolderImageCount>"), QString::number(Images->Count()));
  return ReplaceStrings(lCode, QStringLiteral("<FolderImageTotalCount>"), QString::number(Images->TotalCount));
}

QString GetDefaultGalleryFileName()
{
  const TKelnoSettings &s = Settings;
  if (s.IndexCreatePages)
    return s.IndexFileNamePrefix + QLatin1Char('.') + s.IndexFileNameExtension;
  const QString lFolder = GetRelDirPathToImagePages();
  if (s.ImagePageFileNameType == ipfUserDefined)
    return lFolder + s.ImageFileNamePrefix + QStringLiteral("1.") + s.ImagePageFileNameExtension;
  return SelectedImages && SelectedImages->Count() > 0 ? lFolder + GetImagePageFileName(0, false) : QString();
}
