// The files publishing takes for a gallery, computed without a run, against
// the files a real run wrote.

#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPagePass.h"
#include "generator/KelnoPublish.h"
#include "generator/pictures/ThumbNail.h"

#include <QDirIterator>
#include <QSet>

namespace {

// Checks the file list that publishing computes from the settings and the pictures alone. One test
// runs galleries of several kinds and compares the list with the files found on disk in both
// directions. The others call the list without a run and check its order, its limits to the target
// folder and the thumbnail names it predicts. Each test sets up pictures and the global Settings
// first, since the list is worked out from them when it is asked for.
class KelnoPublishTest : public GalleryRunFixture {
protected:
  QStringList List(QString *aRoot = nullptr)
  {
    QString lRoot;
    QStringList lFiles;
    GetKelnoGalleryFiles(lRoot, lFiles);
    if (aRoot)
      *aRoot = lRoot;
    return lFiles;
  }
  // Paths come back with aFolder in front, so they compare directly with the list's full paths.
  // Without QDir::Hidden in the filter, hidden files are not seen.
  static QSet<QString> Written(const QString &aFolder)
  {
    QSet<QString> lFiles;
    QDirIterator it(aFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      lFiles << it.next();
    return lFiles;
  }
  static QSet<QString> AsSet(const QStringList &aList) { return QSet<QString>(aList.begin(), aList.end()); }
};

} // namespace

// Every file a run wrote, and nothing else, in galleries of several kinds.
TEST_F(KelnoPublishTest, ListsExactlyTheFilesTheRunWrote)
{
  for (int i = 1; i <= 5; ++i)
    MakePicture(QStringLiteral("photo %1.jpg").arg(i), 300, 200);
  MakePicture(QStringLiteral("Sub/inside.jpg"), 200, 150);
  const struct {
    const char *Name;
    std::function<void()> Setup;
  } kGalleries[] = {
      {"default", [] {}},
      {"navigation, feed, originals, subcategories",
       [] {
         Settings.IndexNavFirst = Settings.IndexNavLast = Settings.IndexNavNext = Settings.IndexNavPrev = true;
         // Two thumbnails fit on a page, so the five pictures need more than one index page and
         // the navigation settings have pages to link.
         Settings.ThumbColumnCount = 2;
         Settings.ThumbRowCount = 1;
         Settings.AddRSSFeed = true;
         Settings.RSSWebsiteLocation = QStringLiteral("https://example.com/g/");
         Settings.S_TN.LinkType = tltImagePagesOriginal;
         Settings.SubcategoriesGenerate = true;
       }},
      {"frames", [] { Settings.GalleryStyle = gsFrames; }},
      {"Mosaic templates",
       [] {
         Settings.KelnoTemplatesType = attAdvanced;
         Settings.TemplateName = QStringLiteral("Mosaic");
       }},
  };
  for (const auto &g : kGalleries) {
    SCOPED_TRACE(g.Name);
    // Fresh settings for each gallery; the pictures stay.
    TearDown();
    SetUp();
    // Files left by the previous gallery would otherwise count as written but not listed.
    QDir(fTarget).removeRecursively();
    g.Setup();
    Run();
    QString lRoot;
    const QStringList lList = List(&lRoot);
    EXPECT_EQ(lRoot, fTarget);
    // The comparisons below work on sets, which would hide a file listed twice.
    EXPECT_EQ(lList.size(), AsSet(lList).size()) << "listed twice";
    const QSet<QString> lWritten = Written(fTarget);
    // Two empty sets would also match, so the run must have written a real gallery.
    EXPECT_GT(lWritten.size(), 10);
    EXPECT_EQ(AsSet(lList) - lWritten, QSet<QString>()) << "listed, not written";
    EXPECT_EQ(lWritten - AsSet(lList), QSet<QString>()) << "written, not listed";
  }
}

TEST_F(KelnoPublishTest, FramesStartWithTheFramesetAndTheIndexPages)
{
  for (int i = 1; i <= 7; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i));
  Settings.GalleryStyle = gsFrames;
  Settings.ThumbColumnCount = 1;
  // One column by three rows holds three pictures a page, so seven pictures make pages of 3, 3 and
  // 1.
  Settings.ThumbRowCount = 3;
  const QStringList lList = List();
  THTMLPagePass lPass;
  Get_IndexPage_Info(lPass, true);
  ASSERT_EQ(lPass.IndexPage.PageCount, 3);
  // Entries 0 to 3 are read below: the frameset, then three index pages.
  ASSERT_GE(lList.size(), 4);
  EXPECT_EQ(lList[0], fTarget + QStringLiteral("/index.html"));
  for (int p = 1; p <= 3; ++p)
    EXPECT_TRUE(lList[p].startsWith(fTarget + QLatin1Char('/'))) << lList[p].toStdString();
  // Three different paths, so no index page stands in for another.
  EXPECT_EQ(AsSet(lList.mid(1, 3)).size(), 3);
}

TEST_F(KelnoPublishTest, NothingOutsideTheTargetFolder)
{
  MakePicture(QStringLiteral("a.jpg"));
  MakePicture(QStringLiteral("b.jpg"));
  // Outside, and a folder whose name only begins like the target's.
  for (const QString &lOutside : {fTemp.File(QStringLiteral("elsewhere")), fTarget + QStringLiteral("2")}) {
    Settings.ThumbnailsLocationType = flUserDefined;
    Settings.ThumbnailsLocation = lOutside;
    const QStringList lList = List();
    EXPECT_FALSE(lList.isEmpty());
    for (const QString &f : lList)
      EXPECT_TRUE(f.startsWith(fTarget + QLatin1Char('/'))) << f.toStdString();
    // The thumbnails now belong in lOutside, so they must be left out of the list, not moved to a
    // path inside the target.
    EXPECT_TRUE(lList.filter(QStringLiteral("tna.jpg")).isEmpty());
  }
}

TEST_F(KelnoPublishTest, SizedThumbnailTagsAlternateByPicture)
{
  for (int i = 1; i <= 5; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i));
  const QString lTemplates = fTemp.File(QStringLiteral("templates"));
  for (const char *lName : kTemplateFileNames) {
    QFile lFile(KelnoShippedDataPath() + QStringLiteral("DefaultTemplates/") + QLatin1String(lName));
    ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
    fTemp.Write(QStringLiteral("templates/") + QLatin1String(lName), lFile.readAll());
  }
  // Written after the copy loop, so that it replaces the shipped body with one holding two
  // differently sized tags.
  fTemp.Write(QStringLiteral("templates/indexpage_body.html"),
              "<div>{indexpage.thumbnail width=100 height=100}{indexpage.thumbnail width=200 height=150}</div>");
  Settings.OriginalTemplatesFolder = lTemplates;
  const QStringList lThumbnails = List().filter(QStringLiteral("/thumbnails/"));
  // One thumbnail per picture, not one per tag: pictures 0, 2 and 4 take the 100x100 tag, 1 and 3
  // the 200x150 one.
  ASSERT_EQ(lThumbnails.size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(lThumbnails[i].endsWith(i % 2 == 0 ? QStringLiteral("_100x100.jpg") : QStringLiteral("_200x150.jpg")))
        << lThumbnails[i].toStdString();
}
