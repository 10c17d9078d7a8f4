// Unattended runs of gallery files whose names or folders lead out of the
// target folder: each is refused before anything is written, naming the
// setting, nothing outside the target changes and the run fails. Values that
// stay inside make a gallery as usual. A "-source" folder that does not exist
// is named as such, and the gallery file's own source folder stands in.

#include "KelnoRun.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <map>

namespace {

void MakePhoto(const QString &aFileName)
{
  QImage lImage(64, 48, QImage::Format_RGB32);
  lImage.fill(qRgb(40, 120, 200));
  ASSERT_TRUE(lImage.save(aFileName, "JPG", 90));
}

// The links and pictures of the pages below aFolder that name a file of
// the gallery by a relative address and lead to nothing.
QStringList BrokenLocalLinks(const QString &aFolder)
{
  static const QRegularExpression kLink(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                        QRegularExpression::CaseInsensitiveOption);
  QStringList lBroken;
  QDirIterator it(aFolder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString lPage = it.next();
    for (auto m = kLink.globalMatch(QString::fromUtf8(TTempFolder::Read(lPage))); m.hasNext();) {
      const QString lLink = m.next().captured(1).section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
      if (lLink.isEmpty() || lLink.contains(QLatin1Char(':')) || lLink.startsWith(QLatin1Char('/')))
        continue;
      const QString lName =
          QUrl::fromPercentEncoding(QString(lLink).replace(QStringLiteral("&amp;"), QStringLiteral("&")).toUtf8());
      if (!QFileInfo::exists(QFileInfo(lPage).absolutePath() + QLatin1Char('/') + lName))
        lBroken << lPage + QStringLiteral(" -> ") + lLink;
    }
  }
  return lBroken;
}

} // namespace

TEST(KelnoOutputPaths, SettingsLeadingOutOfTheTargetAreRefused)
{
  const struct {
    const char *Key;
    const char *Value;
    const char *Gallery; // the gallery file's sections after its source folder
    const char *Reason;  // after "must stay inside the target folder: "; "%t" is the target
    const char *Folder = "target folder";
  } kCases[] = {
      {"IndexFileNamePrefix", "../../victim",
       "[HTML]\r\nIndexFileNamePrefix=../../victim\r\nIndexFileNameExtension=txt\r\n", "give a subfolder"},
      {"ImageFileNamePrefix", "../..", "[HTML]\r\nImageFileNamePrefix=../..\r\n", "give a subfolder"},
      {"ImagesHTMLLocation", "../x", "[File Locations]\r\nImagesHTMLLocation=../x\r\n", "give a subfolder"},
      {"ThumbFilePrefix", "../", "[Thumbnails]\r\nThumbFilePrefix=../\r\n", "give a subfolder"},
      {"ImageFilePrefix", "../../", "[Images]\r\nImageFilePrefix=../../\r\n", "give a subfolder"},
      {"RSSFileName", "../feed.xml", "[HTML]\r\nAddRSSFeed=1\r\nRSSFileName=../feed.xml\r\n", "give a subfolder"},
      {"ThumbnailsLocation", "thumbnails", "", "\"%t/thumbnails\" is a symbolic link that leads out of it."},
      // The gallery's own subfolder of its source folder, with no "-target".
      {"TargetSubFolder", "../victim/sub", "TargetFolderType=1\r\nTargetSubFolder=../victim/sub\r\n",
       "give a subfolder", "source folder"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Key);
    TKelnoRun r;
    const QString lHome = r.Home.Path();
    const QString lTarget = r.Home.File(QStringLiteral("a/b/web"));
    QDir().mkpath(r.Home.File(QStringLiteral("photos")));
    QDir().mkpath(r.Home.File(QStringLiteral("outside")));
    QDir().mkpath(lTarget);
    MakePhoto(r.Home.File(QStringLiteral("photos/p.jpg")));
    r.Home.Write(QStringLiteral("a/victim.txt"), "mine");
    r.Home.Write(QStringLiteral("a/feed.xml"), "mine");
    // A link the target holds is not followed out of it.
    if (std::string(c.Key) == "ThumbnailsLocation") {
      ASSERT_TRUE(QFile::link(r.Home.File(QStringLiteral("outside")), lTarget + QStringLiteral("/thumbnails")));
    }
    const QString lGallery = r.Home.Write(QStringLiteral("gallery.kln"),
                                          "[General]\r\nSourceFolder=" + r.Home.File(QStringLiteral("photos")).toUtf8()
                                              + "\r\n\r\n" + QByteArray(c.Gallery));
    r.Know(lGallery); // the user's own: a file from elsewhere gets the default names
    const auto lBefore = Snapshot(lHome, RunFolders(r, lTarget));

    const bool lOwnTarget = std::string(c.Folder) != "target folder";
    r.Run(lOwnTarget
              ? QStringList{QStringLiteral("-n"), QStringLiteral("-a"), lGallery}
              : QStringList{QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-target"), lTarget, lGallery},
          false);
    EXPECT_EQ(r.ExitCode, 1);
    const QString lRefusal = QStringLiteral("Error: The setting ") + QLatin1String(c.Key) + QStringLiteral(" \"")
                             + QLatin1String(c.Value) + QStringLiteral("\" must stay inside the ")
                             + QLatin1String(c.Folder) + QStringLiteral(": ")
                             + QString::fromUtf8(c.Reason).replace(QStringLiteral("%t"), lTarget);
    const QStringList lLog = r.LogLines();
    EXPECT_EQ(lLog.filter(lRefusal).size(), 1) << lLog.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lLog.filter(QStringLiteral("No (checked) images")).isEmpty());
    EXPECT_EQ(Snapshot(lHome, RunFolders(r, lTarget)), lBefore);
    EXPECT_TRUE(QDir(r.Home.File(QStringLiteral("outside"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("victim"))));
    EXPECT_EQ(TTempFolder::Read(r.Home.File(QStringLiteral("a/victim.txt"))), QByteArray("mine"));
  }
}

// A gallery file without a subfolder name (written by hand, from elsewhere
// or the user's own) never has the gallery replace the user's own pages in
// the picture folder: the designer's name stands in, for a batch too.
TEST(KelnoOutputPaths, NoSubfolderNameIsNeverThePictureFolder)
{
  const struct {
    const char *Name;
    const char *Gallery; // after "[Version]"; "%h" is the home folder
    bool Own;
    bool Batch;
  } kCases[] = {
      {"a missing key", "", false, false},
      {"an empty name", "[General]\r\nTargetFolderType=1\r\nTargetSubFolder=\r\n", false, false},
      {"a blank name", "[General]\r\nTargetFolderType=1\r\nTargetSubFolder=   \r\n", true, false},
      {"a batch's empty name", "[HTML]\r\nMFSourceFolder=%h/photos\r\nMFTargetFolderType=1\r\nMFTargetSubFolder=\r\n",
       true, true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lPhotos = r.Home.File(QStringLiteral("photos"));
    QDir().mkpath(lPhotos + QStringLiteral("/rome"));
    MakePhoto(lPhotos + QStringLiteral("/p.jpg"));
    MakePhoto(lPhotos + QStringLiteral("/rome/r.jpg"));
    r.Home.Write(QStringLiteral("photos/index.html"), "<p>the user's own page</p>");
    const QString lGallery = r.Home.Write(QStringLiteral("new.kln"), QStringLiteral("[Version]\r\nMajor=8\r\n%1")
                                                                         .arg(QLatin1String(c.Gallery))
                                                                         .replace(QStringLiteral("%h"), r.Home.Path())
                                                                         .toUtf8());
    if (c.Own)
      r.Know(lGallery);
    QStringList lMade{lPhotos + QStringLiteral("/kelno_gallery")};
    if (c.Batch)
      lMade << lPhotos + QStringLiteral("/rome/kelno_gallery");
    // The user's files; the folders that hold the new ones change their times.
    const auto lUsersFiles = [&] {
      auto lEntries = Snapshot(r.Home.Path(), RunFolders(r, lMade[0]) + lMade);
      lEntries.erase(lPhotos);
      lEntries.erase(lPhotos + QStringLiteral("/rome"));
      return lEntries;
    };
    const auto lBefore = lUsersFiles();

    r.Run(c.Batch
              ? QStringList{QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), lGallery}
              : QStringList{QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lPhotos, lGallery},
          false);
    EXPECT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lUsersFiles(), lBefore);
    EXPECT_EQ(TTempFolder::Read(lPhotos + QStringLiteral("/index.html")), QByteArray("<p>the user's own page</p>"));
    for (const QString &lFolder : lMade)
      EXPECT_TRUE(QFileInfo(lFolder + QStringLiteral("/index.html")).isFile()) << lFolder.toStdString();
  }
}

TEST(KelnoOutputPaths, NamesThatStayInsideMakeTheGallery)
{
  TKelnoRun r;
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  QDir().mkpath(r.Home.File(QStringLiteral("photos")));
  MakePhoto(r.Home.File(QStringLiteral("photos/p.jpg")));
  const QString lGallery = r.Home.Write(
      QStringLiteral("gallery.kln"),
      "[File Locations]\r\nImagesHTMLLocation=pages/sub\r\n\r\n[Thumbnails]\r\nThumbFilePrefix=./tn_\r\n\r\n"
      "[Images]\r\nImageFilePrefix=\r\n\r\n[HTML]\r\nIndexFileNamePrefix=sub/../start\r\n");
  r.Know(lGallery);
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), r.Home.File(QStringLiteral("photos")),
         QStringLiteral("-target"), lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  for (const char *lFile : {"/start.html", "/thumbnails/tn_p.jpg", "/images/p.jpg"})
    EXPECT_TRUE(QFileInfo(lTarget + QLatin1String(lFile)).isFile()) << lFile;
  EXPECT_EQ(QDir(lTarget + QStringLiteral("/pages/sub")).entryList({QStringLiteral("*.html")}).size(), 1);
}

// A "-source" folder that does not exist fails an unattended run before
// anything is made, whatever source folder the gallery file names: its own
// would be other pictures than the script asked for. The log names the
// folder, and the exit code agrees.
TEST(KelnoOutputPaths, AMissingSourceFolderIsNamed)
{
  const struct {
    const char *Name;
    const char *OwnSource; // below the home folder; none when empty
  } kCases[] = {{"the gallery's own source", "photos"},
                {"no source at all", ""},
                {"the gallery's own source missing too", "gone"}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lMissing = r.Home.File(QStringLiteral("nope")), lTarget = r.Home.File(QStringLiteral("out"));
    const QString lPhotos = r.Home.File(QStringLiteral("photos"));
    QDir().mkpath(lPhotos);
    MakePhoto(lPhotos + QStringLiteral("/p.jpg"));
    QByteArray lContent = "[Version]\r\nMajor=8\r\n";
    if (*c.OwnSource)
      lContent += "[General]\r\nSourceFolder=" + r.Home.File(QLatin1String(c.OwnSource)).toUtf8() + "\r\n";
    const QString lGallery = r.Home.Write(QStringLiteral("gallery.kln"), lContent);
    r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lMissing, QStringLiteral("-target"),
           lTarget, lGallery},
          false);
    const QStringList lLog = r.LogLines();
    const QString lAll = lLog.join(QLatin1Char('\n'));
    EXPECT_EQ(r.ExitCode, 1) << lAll.toStdString();
    // Named once, and nothing runs.
    const QString lNamed =
        QStringLiteral("Error: No valid source folder specified for -source command line option: the "
                       "folder \"%1\" does not exist.")
            .arg(lMissing);
    EXPECT_EQ(lLog.filter(QLatin1Char(' ') + lNamed).size(), 1) << lAll.toStdString();
    EXPECT_EQ(r.Stderr, QStringLiteral("Kelno: ") + lNamed + QLatin1Char('\n'));
    EXPECT_FALSE(lAll.contains(QStringLiteral(" is used"))) << lAll.toStdString();
    EXPECT_FALSE(lAll.contains(QStringLiteral("Creating gallery"))) << lAll.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lTarget));
  }
}

// A "\" in a subfolder name separates folders as it does in every folder
// setting, for every folder of the gallery and its links, in a batch too. A
// name that only looks like a subfolder and comes back to the picture folder
// is refused: the user's own pages there stay as they are.
TEST(KelnoOutputPaths, ASubfolderNameIsOneFolderForTheWholeGallery)
{
  const struct {
    const char *Name;
    bool Batch;
    const char *Made; // below "photos"; nullptr: refused
  } kCases[] = {
      {"web\\gallery", false, "web/gallery"},
      {"web\\gallery", true, "web/gallery"},
      {".\\", false, nullptr},
      {"a\\..", false, nullptr},
      {"a\\..", true, nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Batch ? " in a batch" : ""));
    TKelnoRun r;
    const QString lPhotos = r.Home.File(QStringLiteral("photos"));
    QDir().mkpath(lPhotos + QStringLiteral("/rome"));
    MakePhoto(lPhotos + QStringLiteral("/p.jpg"));
    MakePhoto(lPhotos + QStringLiteral("/q.jpg"));
    MakePhoto(lPhotos + QStringLiteral("/rome/r.jpg"));
    r.Home.Write(QStringLiteral("photos/index.html"), "<p>the user's own page</p>");
    // A batch would make a gallery of this folder too.
    if (!c.Batch)
      r.Home.Write(QStringLiteral("photos/imagepages/image1.html"), "<p>the user's own picture page</p>");
    const QString lKey = c.Batch ? QStringLiteral("MF") : QString();
    const QString lGallery = r.Home.Write(
        QStringLiteral("gallery.kln"),
        QStringLiteral("[Version]\r\nMajor=8\r\n[General]\r\nTargetFolderType=1\r\nTargetSubFolder=%1\r\n"
                       "[HTML]\r\nSubcategoriesGenerate=%3\r\nMFSourceFolder=%2\r\nMFTargetFolderType=1\r\n"
                       "MFTargetSubFolder=%1\r\nImageNavBar=1\r\nIndexNavBar=1\r\n")
            .arg(QString::fromUtf8(c.Name), lPhotos, c.Batch ? QStringLiteral("1") : QStringLiteral("0"))
            .toUtf8());
    r.Know(lGallery);
    const QStringList lMade =
        c.Made ? QStringList{lPhotos + QStringLiteral("/web"), lPhotos + QStringLiteral("/rome/web")} : QStringList();
    const auto lUsersFiles = [&] {
      auto lEntries = Snapshot(r.Home.Path(), RunFolders(r, lPhotos + QStringLiteral("/web")) + lMade);
      lEntries.erase(lPhotos);
      lEntries.erase(lPhotos + QStringLiteral("/rome"));
      return lEntries;
    };
    const auto lBefore = lUsersFiles();

    r.Run(c.Batch
              ? QStringList{QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), lGallery}
              : QStringList{QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lPhotos, lGallery},
          false);
    const QString lLog = r.LogLines().join(QLatin1Char('\n'));
    EXPECT_EQ(lUsersFiles(), lBefore);
    EXPECT_EQ(TTempFolder::Read(lPhotos + QStringLiteral("/index.html")), QByteArray("<p>the user's own page</p>"));
    if (!c.Batch) {
      EXPECT_EQ(TTempFolder::Read(lPhotos + QStringLiteral("/imagepages/image1.html")),
                QByteArray("<p>the user's own picture page</p>"));
    }
    // No folder or file takes the backslash into its name.
    QDirIterator it(lPhotos, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
      EXPECT_FALSE(it.next().contains(QLatin1Char('\\'))) << it.filePath().toStdString();
    if (!c.Made) {
      EXPECT_EQ(r.ExitCode, 1) << lLog.toStdString();
      EXPECT_TRUE(
          lLog.contains(QStringLiteral("Error: The setting %1TargetSubFolder \"%2\" must stay inside the source "
                                       "folder and name a folder below it")
                            .arg(lKey, QString::fromUtf8(c.Name))))
          << lLog.toStdString();
      continue;
    }
    EXPECT_EQ(r.ExitCode, 0) << lLog.toStdString();
    const QString lGalleryFolder = lPhotos + QLatin1Char('/') + QLatin1String(c.Made);
    for (const char *lFile : {"/index.html", "/imagepages/image1.html", "/thumbnails/tnp.jpg", "/images/p.jpg"})
      EXPECT_TRUE(QFileInfo(lGalleryFolder + QLatin1String(lFile)).isFile()) << lFile;
    EXPECT_EQ(BrokenLocalLinks(lPhotos), QStringList());
    if (c.Batch) {
      EXPECT_TRUE(QFileInfo(lPhotos + QStringLiteral("/rome/web/gallery/index.html")).isFile());
      // The subcategory and the way back up lead from gallery to gallery.
      EXPECT_TRUE(
          TTempFolder::Read(lGalleryFolder + QStringLiteral("/index.html")).contains("../../rome/web/gallery/"));
    }
  }
}

// A target folder of this machine whose own name holds a "\" is that one
// folder for every file of the gallery.
TEST(KelnoOutputPaths, ATargetFolderKeepsTheBackslashOfItsName)
{
  TKelnoRun r;
  const QString lPhotos = r.Home.File(QStringLiteral("photos")), lTarget = r.Home.File(QStringLiteral("AC\\DC"));
  QDir().mkpath(lPhotos);
  MakePhoto(lPhotos + QStringLiteral("/p.jpg"));
  const QString lGallery =
      r.Home.Write(QStringLiteral("gallery.kln"), "[Version]\r\nMajor=8\r\n[HTML]\r\nImageNavBar=1\r\n");
  r.Know(lGallery);
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lPhotos, QStringLiteral("-target"),
         lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  for (const char *lFile : {"/index.html", "/imagepages/image1.html", "/thumbnails/tnp.jpg", "/images/p.jpg"})
    EXPECT_TRUE(QFileInfo(lTarget + QLatin1String(lFile)).isFile()) << lFile;
  EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("AC"))));
  EXPECT_EQ(BrokenLocalLinks(lTarget), QStringList());
}
