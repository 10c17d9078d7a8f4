// Whole gallery runs over real pictures with the page generator's services
// in place: the index pages must be valid HTML, and a transparent thumbnail
// takes the colour of its table cell.

#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageServices.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/GeneratorHooks.h"
#include "generator/HTMLPagePass.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Builds small galleries from generated pictures and judges the files they leave behind. A test
// makes its source pictures, sets Settings, calls Run() and then reads the pages or thumbnails on
// disk, so settings changed after Run() don't affect what it checks. The static helpers each take
// a page's path and return the problems found, with an empty result meaning none, which lets a
// test compare against empty and print the problems on failure. The last test needs no run: it
// asks the image services directly.
class GalleryPagesTest : public GalleryRunFixture {
protected:
  // A picture with a transparent half.
  void MakeTransparentPicture(const QString &aName)
  {
    QImage lImage(120, 80, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before only the left 60 of its 120
    // columns are painted; columns 60 to 119 stay fully transparent.
    lImage.fill(Qt::transparent);
    QPainter p(&lImage);
    p.fillRect(0, 0, 60, 80, QColor(30, 30, 30));
    // The painter must let go of the image before it is saved.
    p.end();
    ASSERT_TRUE(lImage.save(fSource + QLatin1Char('/') + aName));
  }
  // tidy's errors (warnings aside); empty when the page is valid.
  static QString TidyErrors(const QString &aFile)
  {
    QProcess lTidy;
    lTidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), aFile});
    if (!lTidy.waitForFinished(30000))
      return QStringLiteral("tidy did not finish");
    const QString lOutput = QString::fromUtf8(lTidy.readAllStandardError());
    // tidy exits with 0 for a clean page, 1 for warnings and 2 for errors. Its report also lists
    // warnings, so the exit code decides, not whether there is output.
    return lTidy.exitCode() >= 2 ? lOutput : QString();
  }
  // The pictures a page names that are not in the gallery.
  static QStringList MissingPictures(const QString &aFile)
  {
    const QString lPage = QString::fromUtf8(TTempFolder::Read(aFile));
    const QDir lFolder = QFileInfo(aFile).dir();
    QStringList lMissing;
    // Only tags whose first attribute is src match; an img tag with another attribute before it is
    // not checked.
    static const QRegularExpression kSource(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = kSource.globalMatch(lPage); it.hasNext();) {
      // Page addresses are percent-encoded but file names are not: "Caf%C3%A9%201.jpg" must become
      // "Café 1.jpg" before the lookup, which is relative to the page's own folder.
      const QString lSource = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
      if (!QFileInfo::exists(lFolder.filePath(lSource)))
        lMissing << lSource;
    }
    return lMissing;
  }
  // What the page wrote to the browser's console; empty without Chromium.
  static QString ConsoleMessages(const QString &aFile)
  {
    const QString lChromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (lChromium.isEmpty())
      return QString();
    // Declared before the process, so it is destroyed after it and the browser does not outlive
    // its profile folder.
    TTempFolder lProfile;
    QProcess lBrowser;
    lBrowser.start(lChromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                               QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                               QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-sync"),
                               QStringLiteral("--user-data-dir=") + lProfile.File(QStringLiteral("p")),
                               QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
                               QStringLiteral("--dump-dom"), QUrl::fromLocalFile(aFile).toString()});
    if (!lBrowser.waitForFinished(60000)) {
      lBrowser.kill();
      lBrowser.waitForFinished();
      // A hang is returned as text, so a caller expecting no messages fails instead of passing.
      return QStringLiteral("chromium did not finish");
    }
    const QStringList lLines = QString::fromUtf8(lBrowser.readAllStandardError()).split(QLatin1Char('\n'));
    return lLines.filter(QStringLiteral(":CONSOLE")).join(QLatin1Char('\n'));
  }
};

} // namespace

// Two index pages of either shipped template, with a subcategory.
TEST_F(GalleryPagesTest, ShippedTemplatesMakeValidPages)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
    GTEST_SKIP() << "tidy is not installed";
  for (int i = 1; i <= 14; ++i)
    MakePicture(QStringLiteral("Café %1.jpg").arg(i), 300, 200);
  MakePicture(QStringLiteral("Sub folder/inside.jpg"), 300, 200);
  Settings.SubcategoriesGenerate = true;
  // Three columns by three rows give 9 cells a page, so the 14 pictures spill onto index2.html.
  Settings.ThumbColumnCount = 3;
  Settings.ThumbRowCount = 3;
  Settings.S_TN.LinkType = tltImages;
  Settings.IndexNavFirst = Settings.IndexNavLast = true;
  // The bare ampersand and the markup in the title must not make the pages invalid either.
  Settings.GalleryTitle = QStringLiteral("Rome & <i>friends</i>");
  // The empty name stands for the run without a named template. Both runs write to the same target
  // folder, so the checks after the loop see it as the Mosaic run, the last one, left it.
  for (const char *lSet : {"", "Mosaic"}) {
    Settings.KelnoTemplatesType = *lSet ? attAdvanced : attNone;
    Settings.TemplateName = QLatin1String(lSet);
    Run();
    for (const char *lPage : {"index.html", "index2.html"}) {
      const QString lFile = fTarget + QLatin1Char('/') + QLatin1String(lPage);
      ASSERT_TRUE(QFile::exists(lFile)) << lSet << lPage;
      EXPECT_EQ(TidyErrors(lFile).toStdString(), std::string()) << lSet << lPage;
      EXPECT_EQ(MissingPictures(lFile), QStringList()) << lSet << lPage;
    }
  }
  // The Mosaic's large tile has its own thumbnail.
  EXPECT_TRUE(QFile::exists(GetThumbnailFolderName() + QStringLiteral("/tnCafé 1_320x320.jpg")));
  EXPECT_EQ(ConsoleMessages(fTarget + QStringLiteral("/index2.html")).toStdString(), std::string());
  const QString lPage = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
  // Links must be encoded: the blank becomes %20 and, below, é becomes its two UTF-8 bytes,
  // %C3%A9.
  EXPECT_TRUE(lPage.contains(QStringLiteral("href=\"Sub%20folder/index.html\""))) << lPage.toStdString();
  EXPECT_TRUE(lPage.contains(QStringLiteral("images/Caf%C3%A9%201.jpg")));
}

TEST_F(GalleryPagesTest, TransparentThumbnailTakesItsCellColour)
{
  MakePicture(QStringLiteral("a.jpg"), 120, 80);
  MakeTransparentPicture(QStringLiteral("b.png"));
  Settings.ThumbColumnCount = 2;
  Settings.TableColorPatern = cpVertStripes;
  Settings.TableBGColor = QStringLiteral("#FF0000");
  Settings.TableBGColor2 = QStringLiteral("#0000FF");
  Settings.ThumbUseWebpageBackgroundColor = true;
  Settings.ThumbSaveTransparency = false;
  // JPEG has no transparency, so the transparent half has to be filled with some colour, which is
  // what this test measures.
  Settings.ThumbOutputGraphicType = ogtJPEG;
  // With no effects, nothing else is drawn over the pixel sampled below.
  Settings.ThumbnailEffects.Clear();
  Run();
  QStringList lThumbnails = QDir(GetThumbnailFolderName()).entryList(QDir::Files);
  lThumbnails.sort();
  ASSERT_EQ(lThumbnails.size(), 2);
  // b.png is the second picture: column 2, the second colour.
  const QImage lThumbnail(GetThumbnailFolderName() + QLatin1Char('/') + lThumbnails[1]);
  ASSERT_FALSE(lThumbnail.isNull());
  // Three pixels from the right edge at half height lies well inside the transparent half. The
  // limits leave room for JPEG loss around #0000FF, while the first column's #FF0000 would fail
  // both.
  const QColor lRight = lThumbnail.pixelColor(lThumbnail.width() - 3, lThumbnail.height() / 2);
  EXPECT_LT(lRight.red(), 40);
  EXPECT_GT(lRight.blue(), 200);
}

TEST_F(GalleryPagesTest, CaptionsDrawnIntoPicturesUseTheTitleTags)
{
  TKelnoImageInfo lInfo;
  lInfo.SetNewImageFileName(QStringLiteral("a <b>.jpg"));
  // The index counts from zero and the tag from one, so 2 is written as 3. The "<b>" in the file
  // name stays as it is, neither escaped nor taken for a tag.
  lInfo.SelectedIndex = 2;
  EXPECT_EQ(ImageServices().ReplaceImageTitleTags(QStringLiteral("<filename> #<fileindex>"), lInfo),
            QStringLiteral("a <b>.jpg #3"));
  // The answer follows the current setting at once, with no run in between.
  Settings.GalleryStyle = gsFrames;
  EXPECT_TRUE(ImageServices().FramesUsed());
  Settings.GalleryStyle = gsPopup;
  EXPECT_FALSE(ImageServices().FramesUsed());
}
