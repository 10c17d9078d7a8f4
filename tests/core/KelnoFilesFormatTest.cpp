// The gallery file as bytes: byte-order mark, line ends, sections in the
// writer's order, and the first sections line by line.

#include "KelnoFilesFixture.h"

#include "core/KelnoFiles.h"

namespace {

const char kStyleSections[] =
    "gallerytitlestyle gallerytitlestyle_custom SubcategoryThumbnailTitle_style "
    "SubcategoryThumbnailTitle_style_custom SubcategoriesTitle_style SubcategoriesTitle_style_custom "
    "ThumbnailTableTitle_style ThumbnailTableTitle_style_custom thumbnailtitlestyle thumbnailtitlestyle_custom "
    "imagetitlestyle imagetitlestyle_custom navigationtextstyle navigationtextstyle_custom IndexQuicklist_style "
    "IndexQuicklist_style_custom ImageQuicklist_style ImageQuicklist_style_custom Template GalleryTitle "
    "SubcategoriesTitle SubcategoryThumbnailTitle SubcategoryThumbnailTooltip ThumbnailTableTitle ThumbnailTitle "
    "ThumbnailTooltip ImageTitle ImageTooltip RSSFeedTitle RSSFeedDescription RSSFeedImageTitle "
    "RSSFeedImageDescription Banners Image HTMLPopup ThumbnailBorder ThumbnailEffectsMovies "
    "ThumbnailEffectsSubCategories ImageBorder Run";
const char kCustomSections[] = "Custom HTML Index Top|Custom HTML Index Bottom|Custom HTML Index Head|"
                               "IndexHTMLThumbnailBefore|IndexHTMLThumbnailAfter|IndexHTMLThumbnailInside|"
                               "Custom HTML Image Top|Custom HTML Image Bottom|Custom HTML Image Head|"
                               "ImageCustomHTMLBeforeIMG|ImageCustomHTMLAfterIMG|ImageCustomHTMLInsideIMG";

QStringList Sections(const QStringList &aFirst)
{
  return aFirst + QString::fromLatin1(kStyleSections).split(QLatin1Char(' '))
         + QString::fromLatin1(kCustomSections).split(QLatin1Char('|'));
}

const char kGalleryStart[] = "[Version]\r\n"
                             "KelnoVersionMajor=8\r\n"
                             "KelnoVersionMinor=0\r\n"
                             "KelnoVersionRelease=1\r\n"
                             "KelnoVersionBuild=3000\r\n"
                             "\r\n"
                             "[General]\r\n"
                             "SourceFolder=/home/ann/Pictures\r\n"
                             "TargetFolder=\r\n"
                             "TargetSubFolder=kelno_gallery\r\n"
                             "TargetFolderType=1\r\n"
                             "TargetIsSource=0\r\n"
                             "\r\n"
                             "[Thumbnail]\r\n"
                             "ImageCreationType=2\r\n"
                             "ThumbAspectRatioLocked=1\r\n"
                             "ThumbCrop=0\r\n";

const char kPublishSection[] = "[Publish]\r\n"
                               "PublishType=0\r\n"
                               "LocalFolder=\r\n"
                               "IncludeSubfolders=0\r\n"
                               "LocationTitle=\r\n"
                               "Anonymous=0\r\n"
                               "RemoteFolder=\r\n"
                               "URL=http://\r\n"
                               "FTPServer=\r\n"
                               "Port=21\r\n"
                               "User=\r\n"
                               "Password=\r\n"
                               "Passive=1\r\n"
                               "PublishUseProxy=0\r\n"
                               "PublishProxyHost=\r\n"
                               "PublishProxyUser=\r\n"
                               "PublishProxyPassword=\r\n"
                               "PublishProxyPort=21\r\n"
                               "ProxyType=0\r\n"
                               "\r\n"
                               "[HTML]\r\n"
                               "MFSourceFolder=\r\n";

} // namespace

TEST_F(KelnoFilesTest, GoldenGalleryFile)
{
  GalleryFileService().SetSourceFolder(QStringLiteral("/home/ann/Pictures"));
  const QString lFile = fFolder.File(QStringLiteral("golden.kln"));
  SaveKelnoFile(lFile, false, true);
  const QByteArray lBytes = TTempFolder::Read(lFile);

  ASSERT_TRUE(lBytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(lBytes.mid(3).startsWith(kGalleryStart)) << lBytes.left(400).toStdString();
  EXPECT_TRUE(lBytes.contains(kPublishSection));
  EXPECT_EQ(lBytes.count('\n'), lBytes.count("\r\n"));
  EXPECT_TRUE(lBytes.endsWith("]\r\n0= \r\n\r\n")); // the last custom HTML section, empty

  EXPECT_EQ(TMemIniFile64(lFile).ReadSections(),
            Sections({"Version", "General", "Thumbnail", "Publish", "HTML", "File Locations", "Thumbnails", "Images"}));
  EXPECT_EQ(TMemIniFile64(lFile).ReadString(QStringLiteral("GalleryTitle"), QStringLiteral("0"), QString()),
            QStringLiteral("Image gallery"));
}

TEST_F(KelnoFilesTest, StyleFileSectionsAndThumbnailSpelling)
{
  const QString lFile = fFolder.File(QStringLiteral("golden.kls"));
  SaveKelnoFile(lFile, true, false);
  EXPECT_EQ(TMemIniFile64(lFile).ReadSections(), Sections({"Version", "ThumbNail", "HTML", "Images"}));
  EXPECT_TRUE(TTempFolder::Read(lFile).contains("\r\n[ThumbNail]\r\nThumbAspectRatioLocked=1\r\n"));
}
