// Whole gallery runs over real pictures with the page generator's services
// in place: the index pages must be valid HTML, and a transparent thumbnail
// takes the colour of its table cell.

#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/GeneratorHooks.h"
#include "imaging/ThumbNail.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

namespace {

class GalleryPagesTest : public GeneratorFixture {
protected:
  void SetUp() override
  {
    GeneratorFixture::SetUp();
    fSavedTaskSet = TaskSet;
    fSavedTags = IndexTemplateThumbnailTags;
    fSavedRead = ReadSizedThumbnailTags;
    fSavedSizes = ThumbnailTagSizes;
    fSavedStart = DefaultGalleryFullFileName;
    fSavedFolderTags = ReplaceSubcategoryFolderTags;
    InstallGeneratorImageServices();
  }
  void TearDown() override
  {
    TaskSet = fSavedTaskSet;
    IndexTemplateThumbnailTags = fSavedTags;
    ReadSizedThumbnailTags = fSavedRead;
    ThumbnailTagSizes = fSavedSizes;
    DefaultGalleryFullFileName = fSavedStart;
    ReplaceSubcategoryFolderTags = fSavedFolderTags;
    GeneratorFixture::TearDown();
  }
  void Run()
  {
    TaskSet = TaskSetAll;
    TGalleryRunView lView;
    TGalleryRun lRun(&lView, true);
    ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
    EXPECT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
  }
  // A picture with a transparent half.
  void MakeTransparentPicture(const QString &aName)
  {
    QImage lImage(120, 80, QImage::Format_ARGB32);
    lImage.fill(Qt::transparent);
    QPainter p(&lImage);
    p.fillRect(0, 0, 60, 80, QColor(30, 30, 30));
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
    return lTidy.exitCode() >= 2 ? lOutput : QString();
  }

  TActionTypeSet fSavedTaskSet = 0;
  std::function<TIndexTemplateThumbnailTags()> fSavedTags;
  std::function<void()> fSavedRead;
  std::function<std::vector<TThumbnailTagSize>()> fSavedSizes;
  std::function<QString()> fSavedStart;
  std::function<void(const TCategoryInfo &, QString &)> fSavedFolderTags;
};

} // namespace

TEST_F(GalleryPagesTest, DefaultGalleryIsValidHTML)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
    GTEST_SKIP() << "tidy is not installed";
  for (int i = 1; i <= 7; ++i)
    MakePicture(QStringLiteral("Café %1.jpg").arg(i), 300, 200);
  MakePicture(QStringLiteral("Sub folder/inside.jpg"), 300, 200);
  Settings.SubcategoriesGenerate = true;
  Settings.ThumbColumnCount = 3;
  Settings.ThumbRowCount = 2;
  Settings.S_TN.LinkType = tltImages;
  Settings.IndexNavFirst = Settings.IndexNavLast = true;
  Settings.GalleryTitle = QStringLiteral("Rome & <i>friends</i>");
  Run();
  for (const char *lPage : {"index.html", "index2.html"}) {
    const QString lFile = fTarget + QLatin1Char('/') + QLatin1String(lPage);
    ASSERT_TRUE(QFile::exists(lFile)) << lPage;
    EXPECT_EQ(TidyErrors(lFile).toStdString(), std::string()) << lPage;
  }
  const QString lPage = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("href=\"Sub%20folder/index.html\""))) << lPage.toStdString();
  EXPECT_TRUE(lPage.contains(QStringLiteral("images/Caf%C3%A9%201.jpg")));
  EXPECT_TRUE(QFile::exists(Settings.Thumbnail_Folder + QStringLiteral("/tnCafé 1.jpg")));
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
  Settings.ThumbOutputGraphicType = ogtJPEG;
  Settings.ThumbnailEffects.Clear();
  Run();
  QStringList lThumbnails = QDir(Settings.Thumbnail_Folder).entryList(QDir::Files);
  lThumbnails.sort();
  ASSERT_EQ(lThumbnails.size(), 2);
  // b.png is the second picture: column 2, the second colour.
  const QImage lThumbnail(Settings.Thumbnail_Folder + QLatin1Char('/') + lThumbnails[1]);
  ASSERT_FALSE(lThumbnail.isNull());
  const QColor lRight = lThumbnail.pixelColor(lThumbnail.width() - 3, lThumbnail.height() / 2);
  EXPECT_LT(lRight.red(), 40);
  EXPECT_GT(lRight.blue(), 200);
}
