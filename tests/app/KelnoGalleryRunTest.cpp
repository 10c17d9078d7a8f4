// Unattended gallery runs of the real program: a folder of photographs
// becomes a gallery with no display, and a second run of a gallery set to
// "New and modified only" rebuilds nothing.

#include "KelnoRun.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <map>
#include <sys/stat.h>

namespace {

// The index and image pages and the feed come from the page builders; until
// they are part of the program a run writes the pictures only.
constexpr bool kPagesAreBuilt = true;

// Every file below aFolder with its modification time in nanoseconds.
std::map<std::string, int64_t> FileTimes(const QString &aFolder)
{
  std::map<std::string, int64_t> lTimes;
  QDirIterator it(aFolder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString lFile = it.next();
    struct stat lStat {};
    EXPECT_EQ(::stat(QFile::encodeName(lFile).constData(), &lStat), 0);
    lTimes[lFile.toStdString()] = int64_t(lStat.st_mtim.tv_sec) * 1000000000 + lStat.st_mtim.tv_nsec;
  }
  return lTimes;
}

QStringList Files(const QString &aFolder, const QString &aFilter)
{
  QStringList l;
  QDirIterator it(aFolder, {aFilter}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    l << it.next();
  return l;
}

// tidy's exit code: 0 clean, 1 warnings, 2 errors.
int Tidy(const QString &aPage, QString &aReport)
{
  QProcess p;
  p.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), aPage});
  if (!p.waitForFinished(30000))
    return -1;
  aReport = QString::fromLocal8Bit(p.readAllStandardError());
  return p.exitCode();
}

} // namespace

TEST(KelnoGalleryRun, AFolderBecomesACompleteGalleryWithoutADisplay)
{
  TKelnoRun r;
  const QString lPictures = r.Home.File(QStringLiteral("photos"));
  const QString lTarget = r.Home.File(QStringLiteral("web/gallery"));
  QDir().mkpath(lPictures);
  const struct {
    const char *Name;
    int Width, Height;
  } kPhotos[] = {{"harbour.jpg", 640, 480}, {"tower.jpg", 360, 540}, {"boats.jpg", 300, 200}};
  for (const auto &p : kPhotos)
    MakePhoto(lPictures + QLatin1Char('/') + QLatin1String(p.Name), p.Width, p.Height);
  r.Home.Write(QStringLiteral("photos/notes.txt"), "not a picture");
  // A new gallery's settings, its pictures rebuilt only when new or modified, with a feed.
  const QString lGallery =
      r.Home.Write(QStringLiteral("gallery.kln"),
                   "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[Thumbnail]\r\nImageCreationType=1\r\n\r\n"
                   "[HTML]\r\nAddRSSFeed=1\r\nRSSWebsiteLocation=https://www.example.com/gallery/\r\n\r\n");
  const QStringList lArguments = {QStringLiteral("-n"),
                                  QStringLiteral("-a"),
                                  QStringLiteral("-source"),
                                  lPictures,
                                  QStringLiteral("-target"),
                                  lTarget,
                                  lGallery};
  r.Run(lArguments, false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  const QStringList lLog = r.LogLines();
  EXPECT_TRUE(lLog.filter(QStringLiteral("Creating gallery completed successfully")).size() == 1);

  for (const auto &p : kPhotos) {
    const QString lName = QLatin1String(p.Name);
    QImageReader lThumb(lTarget + QStringLiteral("/thumbnails/tn") + lName);
    QImageReader lImage(lTarget + QStringLiteral("/images/") + lName);
    EXPECT_EQ(lThumb.format(), "jpeg") << p.Name;
    EXPECT_EQ(lImage.format(), "jpeg") << p.Name;
    EXPECT_EQ(std::max(lThumb.size().width(), lThumb.size().height()), 100) << p.Name;
    EXPECT_EQ(std::max(lImage.size().width(), lImage.size().height()), std::min(500, std::max(p.Width, p.Height)))
        << p.Name;
  }
  EXPECT_FALSE(QFileInfo::exists(lTarget + QStringLiteral("/images/notes.txt")));
  if (kPagesAreBuilt) {
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/index.html")));
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/rss.xml")));
    EXPECT_FALSE(Files(lTarget, QStringLiteral("*.css")).isEmpty());
    const QStringList lPages = Files(lTarget, QStringLiteral("*.html"));
    EXPECT_EQ(lPages.size(), 1 + int(std::size(kPhotos)));
    for (const QString &lPage : lPages) {
      QString lReport;
      EXPECT_LT(Tidy(lPage, lReport), 2) << lPage.toStdString() << "\n" << lReport.toStdString();
    }
  }

  // The second run finds no picture new or modified and writes none (the
  // pages are written by every run).
  const auto lPictureTimes = [&lTarget] {
    auto lTimes = FileTimes(lTarget + QStringLiteral("/thumbnails"));
    lTimes.merge(FileTimes(lTarget + QStringLiteral("/images")));
    return lTimes;
  };
  const std::map<std::string, int64_t> lBefore = lPictureTimes();
  ASSERT_EQ(lBefore.size(), 2 * std::size(kPhotos));
  r.Run(lArguments, false);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(lPictureTimes(), lBefore);
}

// Each failure is said once on standard error, as an error naming its cause,
// in the words of the command line; the log keeps the box's line and the
// summary too.
TEST(KelnoGalleryRun, FailuresEndWithTheReasonLoggedAndAFailureCode)
{
  const struct {
    const char *Name;
    const char *General; // of the gallery file; "%1" stands for the run's folder
    const char *Target;  // after -target; none when empty
    QStringList LastLines;
    const char *Stderr;
  } kCases[] = {
      {"missing source folder",
       "SourceFolder=%1/gone",
       "%1/out",
       {QStringLiteral("Dialog [Clicked OK]: Source folder \"%1/gone\" does not exist. Name one with -source or as "
                       "the gallery file's \"SourceFolder\"."),
        QStringLiteral("Error: The gallery was not created.")},
       "Error: Source folder \"%1/gone\" does not exist. Name one with -source or as the gallery file's "
       "\"SourceFolder\"."},
      {"no source folder",
       "",
       "%1/out",
       {QStringLiteral("Error: The gallery was not created.")},
       "Error: No source folder specified. Name one with -source or as the gallery file's \"SourceFolder\"."},
      {"target below a file",
       "SourceFolder=%1/photos",
       "%1/photos/a.jpg/out",
       {QStringLiteral("Error: The gallery was not created.")},
       "Error: Unable to create target folder \"%1/photos/a.jpg/out\" Not a directory"},
      {"an unknown target folder type",
       "SourceFolder=%1/photos\r\nTargetFolderType=7",
       "",
       {QStringLiteral("Error: The gallery was not created.")},
       "Error: Unknown target folder type \"TargetFolderType=7\": it is 0 (the source folder), 1 (a subfolder of it) "
       "or 2 (another folder)."},
      {"a gallery folder that is the source folder",
       "SourceFolder=%1/photos\r\nTargetSubFolder=.\\",
       "",
       {},
       "Error: The setting TargetSubFolder \".\\\" must stay inside the source folder and name a folder below it: this "
       "name is the source folder itself, whose own files the gallery would replace."},
      {"no pictures",
       "SourceFolder=%1/empty",
       "%1/out",
       {QStringLiteral("Error: No (checked) images in source folder. Select a folder that contains images.")},
       "Error: No (checked) images in source folder. Select a folder that contains images."},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lFolder = r.Home.Path();
    const auto lFill = [&lFolder](const QString &aText) {
      return QString(aText).replace(QStringLiteral("%1"), lFolder);
    };
    QDir().mkpath(r.Home.File(QStringLiteral("photos")));
    QDir().mkpath(r.Home.File(QStringLiteral("empty")));
    MakePhoto(r.Home.File(QStringLiteral("photos/a.jpg")), 64, 48);
    const QString lGallery = r.Home.Write(
        QStringLiteral("gallery.kln"),
        (QStringLiteral("[General]\r\n") + lFill(QString::fromUtf8(c.General)) + QStringLiteral("\r\n")).toUtf8());
    r.Know(lGallery);
    QStringList lArguments = {QStringLiteral("-n"), QStringLiteral("-a")};
    if (*c.Target)
      lArguments << QStringLiteral("-target") << lFill(QLatin1String(c.Target));
    r.Run(lArguments << lGallery, false);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, QStringLiteral("Kelno: ") + lFill(QString::fromUtf8(c.Stderr)) + QLatin1Char('\n'));
    const QStringList lLog = r.LogLines().filter(QRegularExpression(QStringLiteral("\\S")));
    ASSERT_GE(lLog.size(), c.LastLines.size() + 2);
    // The reason, then the end of the run.
    EXPECT_TRUE(lLog.last().endsWith(QStringLiteral("Closing Kelno Image Zed Ired Ozizize")));
    EXPECT_TRUE(lLog[lLog.size() - 2].endsWith(QStringLiteral("Terminating Kelno"))
                || lLog[lLog.size() - 3].endsWith(QStringLiteral("Terminating Kelno")));
    for (const QString &lLine : c.LastLines)
      EXPECT_EQ(lLog.filter(lFill(lLine)).size(), 1) << lLine.toStdString() << "\n" << lLog.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("photos/index.html"))));
  }
}

// What a gallery file names and is not there gives way to what stands in for
// it: each is a warning of the run, on standard error and counted in its
// closing line, and the run succeeds. A mask that is nowhere is drawn as the
// effect editor shows it: the first listed mask stands in.
TEST(KelnoGalleryRun, FallbacksAreWarningsOfTheRun)
{
  const char *const kMaskChain = "[ImageBorder]\r\nType=6\r\nBorderCount=1\r\n\r\n[ImageBorder_1]\r\nType=7\r\n"
                                 "Enabled=1\r\nMaskFullFileName=%1\r\n";
  const struct {
    const char *Name;
    QByteArray Sections; // "%h" stands for the run's folder
    QStringList Warnings;
  } kCases[] = {
      {"an own index page template that is not there",
       "[HTML]\r\nUseIndexTemplate=1\r\nTemplateIndexFileName=%h/"
       "mine.html\r\n\r\n[Template]\r\nKelnoTemplatesType=1\r\n",
       {"The index page template \"%h/mine.html\" does not exist: the default one is used."}},
      {"an own image page template that is not there",
       "[HTML]\r\nUseImageTemplate=1\r\nTemplateImageFileName=%h/"
       "img.html\r\n\r\n[Template]\r\nKelnoTemplatesType=1\r\n",
       {"The image page template \"%h/img.html\" does not exist: the default one is used."}},
      {"a template set that is not there",
       "[Template]\r\nKelnoTemplatesType=2\r\nTemplateName=Gone\r\n",
       {"The template set \"Gone\" does not exist: the default templates are used."}},
      {"advanced templates without a set",
       "[Template]\r\nKelnoTemplatesType=2\r\nTemplateName= \r\n",
       {"Advanced templates are chosen (\"KelnoTemplatesType=2\"), but no template set is named (\"TemplateName\"): "
        "the default templates are used."}},
      {"an enabled effect of a kind not known",
       "[ImageBorder]\r\nType=6\r\nBorderCount=1\r\n\r\n[ImageBorder_1]\r\nType=99\r\nName=Future\r\nEnabled=1\r\n",
       {"The effect \"Future\" is of a kind this version of Kelno does not know (Type=99): it is left out of the "
        "pictures."}},
      {"a mask that is nowhere",
       QByteArray(kMaskChain).replace("%1", "%h/Star.png"),
       {"The mask picture \"%h/Star.png\" does not exist: \"Diamond\" stands in for it, as in the effect editor."}},
  };
  QByteArray lDiamondDrawn;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lHome = r.Home.Path();
    const QString lTarget = r.Home.File(QStringLiteral("web"));
    QDir().mkpath(r.Home.File(QStringLiteral("photos")));
    MakePhoto(r.Home.File(QStringLiteral("photos/harbour.jpg")), 320, 240);
    const QString lGallery =
        r.Home.Write(QStringLiteral("gallery.kln"),
                     "[Version]\r\nKelnoVersionMajor=8\r\n\r\n" + QByteArray(c.Sections).replace("%h", lHome.toUtf8()));
    r.Know(lGallery);
    const QStringList lArguments = {QStringLiteral("-n"),
                                    QStringLiteral("-a"),
                                    QStringLiteral("-source"),
                                    r.Home.File(QStringLiteral("photos")),
                                    QStringLiteral("-target"),
                                    lTarget,
                                    lGallery};
    r.Run(lArguments, false);
    const QString lLog = r.LogLines().join(QLatin1Char('\n'));
    EXPECT_EQ(r.ExitCode, 0) << lLog.toStdString();
    QString lStderr;
    for (const QString &w : c.Warnings)
      lStderr +=
          QStringLiteral("Kelno: Warning: ") + QString(w).replace(QStringLiteral("%h"), lHome) + QLatin1Char('\n');
    EXPECT_EQ(r.Stderr, lStderr);
    EXPECT_EQ(
        r.LogLines().filter(QStringLiteral(" Creating gallery completed; %1 warning(s)").arg(c.Warnings.size())).size(),
        1)
        << lLog.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/index.html")));
    if (QByteArray(c.Sections).contains("Star.png")) {
      lDiamondDrawn = TTempFolder::Read(lTarget + QStringLiteral("/images/harbour.jpg"));
      // The same gallery with the Diamond named draws the same picture.
      r.Home.Write(QStringLiteral("gallery.kln"),
                   "[Version]\r\nKelnoVersionMajor=8\r\n\r\n"
                       + QByteArray(kMaskChain).replace("%1", "/usr/share/kelno/Masks/Diamond.png"));
      r.Know(lGallery);
      QDir(lTarget).removeRecursively();
      r.Run(lArguments, false);
      EXPECT_EQ(r.ExitCode, 0);
      EXPECT_TRUE(r.Stderr.isEmpty()) << r.Stderr.toStdString();
      EXPECT_FALSE(lDiamondDrawn.isEmpty());
      EXPECT_EQ(TTempFolder::Read(lTarget + QStringLiteral("/images/harbour.jpg")), lDiamondDrawn);
    }
  }
}
