// What a new user finds shipped: the pictures the settings of a new gallery
// name, which a default gallery's pages show from the gallery's own copy, and
// gallery styles to start from, each making a gallery whose pages have a
// title, the gallery's own on its index pages.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/KelnoFiles.h"
#include "generator/HTMLIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

class ShippedDataTest : public GalleryRunFixture {};

TEST_F(ShippedDataTest, EveryDefaultButtonAndAFewBannersAndBackgroundsShip)
{
  UseShippedButtons();
  const QString lShipped = KelnoShippedDataPath();
  const TKelnoSettings &s = Settings;
  for (const QString &lName :
       {s.IndexNavHomeImage, s.IndexNavUpImage, s.IndexNavFirstImage, s.IndexNavPrevImage, s.IndexNavNextImage,
        s.IndexNavLastImage, s.ImageNavHomeImage, s.ImageNavUpImage, s.ImageNavIndexImage, s.ImageNavFirstImage,
        s.ImageNavPrevImage, s.ImageNavNextImage, s.ImageNavLastImage, s.ImageNavSlideShowImage}) {
    ASSERT_TRUE(lName.startsWith(QStringLiteral("TSign_purple_"))) << lName.toStdString();
    const QImage lButton(lShipped + QStringLiteral("Buttons/") + lName);
    EXPECT_FALSE(lButton.isNull()) << lName.toStdString();
    EXPECT_TRUE(lButton.hasAlphaChannel()) << lName.toStdString(); // rounded corners
  }
  for (const char *lFolder : {"Banners", "Backgrounds"}) {
    const QFileInfoList lFiles = QDir(lShipped + QLatin1String(lFolder)).entryInfoList(QDir::Files);
    EXPECT_GE(lFiles.size(), 3) << lFolder;
    for (const QFileInfo &f : lFiles)
      EXPECT_FALSE(QImage(f.filePath()).isNull()) << f.filePath().toStdString();
  }
}

TEST_F(ShippedDataTest, ADefaultGallerysPagesShowTheShippedButtons)
{
  UseShippedButtons();
  for (const char *lName : {"a.jpg", "b.jpg", "c.jpg"})
    MakePicture(QLatin1String(lName));
  Run();
  const QFileInfoList lPages = QDir(fTarget).entryInfoList({QStringLiteral("*.html")}, QDir::Files)
                               + QDir(fTarget + QStringLiteral("/") + Settings.ImagesHTMLLocation)
                                     .entryInfoList({QStringLiteral("*.html")}, QDir::Files);
  static const QRegularExpression kButton(QStringLiteral("<img src=\"([^\"]*TSign_purple_(\\w+)\\.gif)\""));
  QStringList lSeen;
  for (const QFileInfo &lPage : lPages) {
    const QString lHTML = QString::fromUtf8(TTempFolder::Read(lPage.filePath()));
    for (const QRegularExpressionMatch &m : kButton.globalMatch(lHTML)) {
      lSeen << m.captured(2);
      const QString lCopy = lPage.dir().filePath(m.captured(1));
      EXPECT_EQ(TTempFolder::Read(lCopy), TTempFolder::Read(Settings.ButtonsFolder + QStringLiteral("/TSign_purple_")
                                                            + m.captured(2) + QStringLiteral(".gif")))
          << lCopy.toStdString();
    }
  }
  lSeen.removeDuplicates();
  lSeen.sort();
  // A new gallery's index pages go back and forth, its image pages step and
  // return to the index.
  for (const char *lSign : {"next", "previous"})
    EXPECT_TRUE(lSeen.contains(QLatin1String(lSign))) << lSeen.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ShippedDataTest, EveryShippedStyleIsListedAndMakesAGallery)
{
  Settings.GalleryStylesPath = KelnoShippedDataPath() + QStringLiteral("Layouts/Gallery/");
  // Lightbox and Fancybox take their scripts from the system's packages.
  Settings.LightboxFilesPath = Settings.FancyboxFilesPath = QStringLiteral("/usr/share/javascript/");
  QStringList lStyles;
  GetGalleryStyleList(lStyles);
  ASSERT_GE(lStyles.size(), 5);
  MakePicture(QStringLiteral("a.jpg"));
  MakePicture(QStringLiteral("b.jpg"));
  QSet<int> lGalleryStyles;
  for (const QString &lStyle : lStyles) {
    SCOPED_TRACE(lStyle.toStdString());
    Settings.DefaultGalleryStyle = lStyle;
    NewGallery(true, fSource);
    lGalleryStyles.insert(Settings.GalleryStyle);
    Settings.GalleryTitle = QStringLiteral("Summer Trip 2026");
    Settings.ThumbnailTitle = Settings.ImageTitle = QStringLiteral("[<FileNameNoExt>]");
    SetSource(fSource);
    Settings.ImageCreationType = icOverwriteAll;
    QDir(fTarget).removeRecursively();
    Run();
    EXPECT_TRUE(QFileInfo(GetDefaultGalleryFullFileName()).isFile()) << GetDefaultGalleryFullFileName().toStdString();
    // Each page has a title for the browser's tab (the index pages and the
    // frameset the gallery's) and names its icon, so the browser asks for no
    // "/favicon.ico".
    static const QRegularExpression kTitle(QStringLiteral("<title>\\s*[^<\\s][^<]*</title>"));
    QDirIterator it(fTarget, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    qsizetype lTitles = 0;
    while (it.hasNext()) {
      const QString lPage = QString::fromUtf8(TTempFolder::Read(it.next()));
      lTitles += lPage.count(QStringLiteral("[b]"));
      EXPECT_TRUE(kTitle.match(lPage).hasMatch()) << it.filePath().toStdString();
      if (it.fileName().contains(QStringLiteral("index"))) {
        EXPECT_TRUE(lPage.contains(QStringLiteral("<title>Summer Trip 2026</title>"))) << it.filePath().toStdString();
      }
      EXPECT_TRUE(lPage.contains(QStringLiteral("<link rel=\"icon\" href=\"data:,\""))) << it.filePath().toStdString();
    }
    // The style's own markup leaves nothing open: the last picture's title
    // stands on its pages.
    EXPECT_GE(lTitles, 2);
  }
  EXPECT_EQ(lGalleryStyles, (QSet<int>{gsStandard, gsFrames, gsPopup, gsLightbox, gsFancybox}));
}
