// A whole gallery run on a folder of photograph-like JPEGs, with index
// pages and one image page per picture (each with the quick list of every
// picture): the pictures phase (thumbnails and images) and the pages phase
// are timed apart. Prints one line per phase, the pages phase with the
// processor time it took.
//
//   bench_pages                 makes 1,000 pictures of 1600 x 1200 and runs
//   bench_pages DIR [OUT]       runs on DIR's JPEGs (made first when DIR has
//                               none), writing the gallery to OUT
//   bench_pages --page-heavy [DIR [OUT]]
//                               a gallery of many pages: 2,000 small pictures
//                               (made when DIR has none), four to an index
//                               page, titles with tags and the user's own
//                               markup with tags (an SVG logo, a script, a
//                               styled caption) on every page

#include "bench_pictures.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/GeneratorHooks.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kPictures = 1000;
constexpr int kPageHeavyPictures = 2000;

// The processor time of the process so far, all threads, in seconds.
double ProcessorSeconds()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Titles and own markup as a photographer writes them: tags of names and
// picture data in the page's text, attributes, a script and SVG.
void PageHeavySettings(TKelnoSettings &s)
{
  s.ThumbColumnCount = 2;
  s.ThumbRowCount = 2;
  s.GalleryTitle = QStringLiteral("<b><FolderName></b> & friends");
  s.ThumbnailTitle = QStringLiteral("<i><FileTitle1></i> <FileName>");
  s.ThumbnailTooltip = QStringLiteral("<FileName> <FileTitle1>");
  s.ImageTitle = QStringLiteral("<span class=\"t\" title=\"<FileTitle1>\"><FileName></span>");
  s.ImagePageCaption = QStringLiteral("<FileName> - <FolderName>");
  s.IndexPage_CustomHTML_Top = QStringLiteral(
      "<svg width=\"20\" height=\"20\"><title><FolderName></title><rect width=\"20\" height=\"20\"/></svg>");
  s.IndexPage_CustomHTML_Thumbnail_After = QStringLiteral("<small data-n=\"<FileName>\"><FileTitle1></small>");
  s.ImagePage_CustomHTML_Top = QStringLiteral("<script>var lName = '<FileName>';</script><p><FolderName></p>");
  s.ImagePage_CustomHTML_Image_After = QStringLiteral("<p style=\"font-family:'<FileTitle1>'\"><FileTitle1></p>");
}

// One run of the given tasks; its seconds, or -1 when it failed.
double TimedRun(TActionTypeSet aTasks)
{
  TGalleryRunView lView;
  TGalleryRun lRun(&lView, true);
  lRun.TaskSet = aTasks;
  QElapsedTimer lTimer;
  lTimer.start();
  if (!PerformKelnoActionsWaitCompleted() || lRun.ExceptionRaised()) {
    std::fprintf(stderr, "%s\n", qPrintable(lRun.LogLines.join(QLatin1Char('\n'))));
    return -1;
  }
  return lTimer.elapsed() / 1000.0;
}

qint64 FolderBytes(const QString &aFolder, const QString &aPattern, int &aCount)
{
  qint64 lBytes = 0;
  aCount = 0;
  for (const QFileInfo &f : QDir(aFolder).entryInfoList({aPattern}, QDir::Files)) {
    lBytes += f.size();
    ++aCount;
  }
  return lBytes;
}

} // namespace

int main(int argc, char **argv)
{
  QTemporaryDir lScratch;
  SetUpBenchHome(lScratch.path());
  QGuiApplication app(argc, argv);
  QStringList lArgs = app.arguments();
  const bool lPageHeavy = lArgs.size() > 1 && lArgs[1] == QLatin1String("--page-heavy");
  if (lPageHeavy)
    lArgs.removeAt(1);
  const QString lSource = lArgs.size() > 1 ? lArgs[1] : lScratch.filePath(QStringLiteral("pictures"));
  const QString lTarget = lArgs.size() > 2 ? lArgs[2] : lScratch.filePath(QStringLiteral("gallery"));
  if (QDir(lSource).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty()) {
    if (lPageHeavy)
      MakePictures(lSource, kPageHeavyPictures, 160, 120);
    else
      MakePictures(lSource, kPictures, 1600, 1200);
  }
  QDir(lTarget).removeRecursively();
  QDir().mkpath(lTarget);

  RegisterImageEffectChains();
  InstallImagingServices();
  ResetAllGallerySettings();
  CreateImageLists();
  CreateCategories();
  InstallGeneratorImageServices();
  TKelnoSettings &s = Settings;
  s.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
  s.TemplatesFolder = KelnoShippedDataPath() + QStringLiteral("Templates");
  s.TemplatesPath = s.TemplatesFolder + QLatin1Char('/');
  s.TargetFolderType = tftOther;
  s.TargetFolder = lTarget;
  s.ShowExtensiveErrorMessages = false;
  s.AutoShowResults = false;
  s.PlayNotificationSounds = false;
  s.ImageCreationType = icOverwriteAll;
  s.IndexCreatePages = true;
  s.ImagePagesCreate = true;
  s.S_TN.LinkType = tltImagePages;
  s.ImagesHTMLLocationType = flSubfolder;
  s.ImagesHTMLLocation = QStringLiteral("pages");
  s.ImageNavQuickList = true;
  s.StyleSheetsLocationType = sslHTMLFolder;
  if (lPageHeavy)
    PageHeavySettings(s);
  Images->SetSourceFolder(lSource);

  const double lPictures = TimedRun(ActionBit(watCreateThumbnails) | ActionBit(watModifyImages));
  const double lProcessor = ProcessorSeconds();
  const double lPages = TimedRun(ActionBit(watCreateHTML));
  const double lPagesProcessor = ProcessorSeconds() - lProcessor;
  if (lPictures < 0 || lPages < 0)
    return 1;
  int lCount = 0;
  const qint64 lBytes = FolderBytes(lTarget + QStringLiteral("/pages"), QStringLiteral("*.html"), lCount);
  std::printf("bench_pages: %d pictures, pictures phase (thumbnails %d, images %d): %.2f s\n", SelectedImages->Count(),
              s.ThumbMaxWidth, s.ImageResizeWidth, lPictures);
  std::printf("bench_pages: pages phase: %.2f s (processor %.2f s), %d image pages of %lld KB on average\n", lPages,
              lPagesProcessor, lCount, lCount ? lBytes / lCount / 1024 : 0);
  return 0;
}
