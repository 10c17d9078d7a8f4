// Unattended runs of the real program meeting faults of the machine: a
// damaged thumbnail cache, a full disk, a file name that is not UTF-8.

#include "KelnoRun.h"
#include "common/TestJpegs.h"

#include <QFileInfo>
#include <QTcpServer>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// A folder with photos and a gallery file taking them; the arguments of a
// gallery run into aTarget.
QStringList PrepareGallery(TKelnoRun &aRun, const QString &aTarget)
{
  const QString lPhotos = aRun.Home.File(QStringLiteral("photos"));
  QDir().mkpath(lPhotos);
  MakePhoto(lPhotos + QStringLiteral("/harbour.jpg"), 640, 480);
  MakePhoto(lPhotos + QStringLiteral("/tower.jpg"), 360, 540);
  const QString lGallery = aRun.Home.Write(QStringLiteral("gallery.kln"), "[Version]\r\nMajor=8\r\n");
  return {QStringLiteral("-n"),
          QStringLiteral("-a"),
          QStringLiteral("-source"),
          lPhotos,
          QStringLiteral("-target"),
          aTarget,
          lGallery};
}

QString Log(const TKelnoRun &aRun)
{
  return aRun.LogLines().join(QLatin1Char('\n'));
}

// The run's closing lines, without their time stamps: one, or none.
QStringList Verdicts(const TKelnoRun &aRun)
{
  QStringList lVerdicts;
  for (const QString &lLine : aRun.LogLines())
    if (const qsizetype i = lLine.indexOf(QStringLiteral("Creating gallery completed")); i >= 0)
      lVerdicts << lLine.mid(i);
  return lVerdicts;
}

} // namespace

TEST(KelnoRunFaults, ADamagedThumbnailCacheIsMadeAnewAndTheRunGoesOn)
{
  TKelnoRun r;
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  const QStringList lArguments = PrepareGallery(r, lTarget);
  const QString lCache = r.Home.Path() + QLatin1String(kCacheFolder) + QStringLiteral("CacheDB.SQLite");
  r.Home.Write(QString::fromLatin1(kCacheFolder).mid(1) + QStringLiteral("CacheDB.SQLite"), QByteArray(4096, 'x'));
  r.Run(lArguments, false);
  EXPECT_EQ(r.ExitCode, 0) << Log(r).toStdString();
  EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/index.html")));
  const QStringList lWarnings = r.LogLines().filter(QStringLiteral(" Warning: The thumbnail cache \"") + lCache
                                                    + QStringLiteral("\" was damaged"));
  EXPECT_EQ(lWarnings.size(), 1) << Log(r).toStdString();
  EXPECT_EQ(QDir(QFileInfo(lCache).path()).entryList({QStringLiteral("CacheDB.SQLite.damaged-*")}).size(), 1);

  // The next start finds a sound cache and says nothing about it.
  r.Run(lArguments, false);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.LogLines().filter(QStringLiteral("thumbnail cache")).size(), 1);
}

// Room for one small file: thumbnails, resized images and pages all fail.
// Each picture is named once on standard error, with the system's reason,
// and the run that the failed page ends still closes with its counts.
TEST(KelnoRunFaults, AFullDiskKeepsTheSystemsReason)
{
  TFullDisk lDisk(256, 4 * 1024);
  if (!lDisk.Mounted())
    GTEST_SKIP() << lDisk.Reason().toStdString();
  TKelnoRun r;
  const QStringList lArguments = PrepareGallery(r, lDisk.Path() + QStringLiteral("/web"));
  constexpr int kPictures = 8; // with the two of the gallery
  for (int i = 2; i < kPictures; ++i)
    MakePhoto(r.Home.File(QStringLiteral("photos/p%1.jpg").arg(i)), 320, 240);
  r.Run(lArguments, false);
  EXPECT_EQ(r.ExitCode, 1);
  const QString lLog = Log(r);
  const QStringList lFailures = r.LogLines().filter(QStringLiteral(" Error: Unable to "));
  for (const char *lWhat : {"Unable to create thumbnail", "Unable to save text file"})
    EXPECT_FALSE(lFailures.filter(QLatin1String(lWhat)).isEmpty()) << lWhat << "\n" << lLog.toStdString();
  for (const QString &lLine : lFailures)
    EXPECT_TRUE(lLine.contains(QStringLiteral("No space left on device"))) << lLine.toStdString();
  for (const char *lLost : {"Writing canceled by application", "Unknown error"})
    EXPECT_FALSE(lLog.contains(QLatin1String(lLost))) << lLog.toStdString();
  const QStringList lPrinted = r.Stderr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lPrinted.size(), kPictures + 1) << r.Stderr.toStdString(); // and the page
  for (const QString &lPicture : QDir(r.Home.File(QStringLiteral("photos"))).entryList(QDir::Files))
    EXPECT_EQ(lPrinted.filter(QLatin1Char('/') + lPicture + QLatin1Char('"')).size(), 1) << lPicture.toStdString();
  EXPECT_EQ(Verdicts(r), QStringList{QStringLiteral("Creating gallery completed with %1 error(s): 0 picture(s) made, "
                                                    "%2 failed")
                                         .arg(kPictures + 1)
                                         .arg(kPictures)})
      << lLog.toStdString();
}

// Qt lists no file whose name is not valid UTF-8, under any locale: such a
// picture is named in an error of the run, which then fails.
TEST(KelnoRunFaults, APictureNameThatIsNotUTF8IsNamedAndCounted)
{
  for (const char *lLocale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(lLocale);
    TKelnoRun r;
    r.Environment.insert(QStringLiteral("LC_ALL"), QLatin1String(lLocale));
    const QString lTarget = r.Home.File(QStringLiteral("web"));
    const QStringList lArguments = PrepareGallery(r, lTarget);
    const QByteArray lPhoto = TTempFolder::Read(r.Home.File(QStringLiteral("photos/tower.jpg")));
    const QByteArray lName = QFile::encodeName(r.Home.File(QStringLiteral("photos/"))) + "caf\xE9.jpg";
    const int lFile = ::open(lName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(lFile, 0);
    ASSERT_EQ(::write(lFile, lPhoto.constData(), size_t(lPhoto.size())), lPhoto.size());
    ::close(lFile);

    r.Run(lArguments, false);
    EXPECT_EQ(r.ExitCode, 1);
    const QStringList lLines = r.LogLines();
    EXPECT_EQ(lLines
                  .filter(QStringLiteral(" Error: The file name \"caf\\xE9.jpg\" in \"")
                          + r.Home.File(QStringLiteral("photos")) + QStringLiteral("\" is not valid UTF-8"))
                  .size(),
              1)
        << Log(r).toStdString();
    EXPECT_EQ(Verdicts(r), QStringList{"Creating gallery completed with 1 error(s): 2 picture(s) made, 0 failed"});
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/thumbnails/tntower.jpg")));
    EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/index.html")));
    ::unlink(lName.constData()); // Qt cannot see it to clean up
  }
}

// Pictures that cannot be made among sound ones: each is decoded once for
// all its sizes and counted once, and the one closing line says what was
// made and what failed; the run fails.
TEST(KelnoRunFaults, RefusedPicturesAreCountedOnceInTheOneClosingLine)
{
  TKelnoRun r;
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  const QStringList lArguments = PrepareGallery(r, lTarget);
  const QByteArray lSmall = TTempFolder::Read(r.Home.File(QStringLiteral("photos/tower.jpg")));
  for (const char *lName : {"photos/claim1.jpg", "photos/claim2.jpg"})
    r.Home.Write(QLatin1String(lName), WithClaimedJpegSize(lSmall, 60000, 60000));
  r.Run(lArguments, false);
  const QStringList lLines = r.LogLines();
  const QString lLog = lLines.join(QLatin1Char('\n'));
  EXPECT_EQ(r.ExitCode, 1) << lLog.toStdString();
  EXPECT_EQ(lLines.filter(QStringLiteral(" Error: ")).size(), 2) << lLog.toStdString();
  // Each told by the step that met it first, its thumbnail or its image.
  for (const char *lName : {"claim1.jpg", "claim2.jpg"}) {
    const QString lFor = QStringLiteral("  for \"%1/photos/%2\"").arg(r.Home.Path(), QLatin1String(lName));
    EXPECT_EQ(lLines.filter(QStringLiteral(" Error: Unable to ")).filter(lFor).size(), 1) << lName;
  }
  EXPECT_EQ(Verdicts(r), QStringList{"Creating gallery completed with 2 error(s): 2 picture(s) made, 2 failed"})
      << lLog.toStdString();
  EXPECT_TRUE(lLines.last().endsWith(QStringLiteral("Closing Kelno Image Zed Ired Ozizize"))) << lLog.toStdString();
  EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/images/tower.jpg")));
}

// An internet shortcut to a server that never answers, with a quote in its
// address: the explorer draws its page for a thumbnail while the windowed
// run starts. The run makes the gallery, links the address escaped and ends
// the program.
TEST(KelnoRunFaults, AShortcutBeingDrawnForTheExplorerHoldsNoWindowedRunOpen)
{
  QTcpServer lSilent; // the system takes the connection; nobody answers it
  ASSERT_TRUE(lSilent.listen(QHostAddress::LocalHost));
  TKelnoRun r;
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  const QStringList lArguments = PrepareGallery(r, lTarget).mid(1); // windows shown
  r.Home.Write(
      QStringLiteral("photos/slow.url"),
      QStringLiteral("[InternetShortcut]\r\nURL=http://127.0.0.1:%1/a\"b\r\n").arg(lSilent.serverPort()).toUtf8());
  r.Home.Write(QStringLiteral(".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini"),
               "[Image Explorer]\nShowHTMLImages=1\n[Images]\nHTMLImageTimeout=2\n");
  r.Run(lArguments, true);
  const QString lLog = Log(r);
  EXPECT_EQ(r.ExitCode, 0) << lLog.toStdString();
  EXPECT_EQ(Verdicts(r), QStringList{"Creating gallery completed successfully"}) << lLog.toStdString();
  EXPECT_FALSE(lLog.contains(QStringLiteral("Cancelled"))) << lLog.toStdString();
  EXPECT_TRUE(r.LogLines().last().endsWith(QStringLiteral("Closing Kelno Image Zed Ired Ozizize")))
      << lLog.toStdString();
  QStringList lPages;
  for (const QFileInfo &f : QDir(lTarget + QStringLiteral("/imagepages")).entryInfoList({QStringLiteral("*.html")}))
    lPages << QString::fromUtf8(TTempFolder::Read(f.filePath()));
  EXPECT_EQ(lPages.filter(QStringLiteral("/a%22b\"")).size(), 1);
}

// A run that could not make all that was asked says so in its last lines
// and fails: what went wrong is named, with the setting and its value where
// a setting is the cause.
TEST(KelnoRunFaults, ARunWithFaultsSaysWhatItMadeAndFails)
{
  const struct {
    const char *Name;
    const char *Gallery;                                 // the gallery file after its version section
    std::function<void(TKelnoRun &, QStringList &)> Set; // pictures and folders in place, arguments changed
    QStringList Logged;                                  // each once; "%h" stands for the home folder
    const char *Closing = "";                            // the closing line; empty: no gallery made
  } kCases[] = {
      {"a folder where a navigation button goes",
       "",
       [](TKelnoRun &r, QStringList &) {
         QDir().mkpath(r.Home.File(QStringLiteral("web/kelnoimages/TSign_purple_next.gif")));
       },
       {QStringLiteral("Error: Cannot copy "), QStringLiteral(" to %h/web/kelnoimages/TSign_purple_next.gif")},
       "Creating gallery completed with 1 error(s): 2 picture(s) made, 0 failed"},
      {"pictures that cannot be read, and a publish asked for",
       "[Publish]\r\nFTPServer=127.0.0.1\r\nPort=21\r\nUser=ann\r\n",
       [](TKelnoRun &r, QStringList &a) {
         MakePhoto(r.Home.File(QStringLiteral("photos/bay.jpg")), 200, 150);
         r.Home.Write(QStringLiteral("photos/broken1.jpg"), "not a picture");
         r.Home.Write(QStringLiteral("photos/broken2.jpg"), QByteArray("\xFF\xD8\xFF", 3));
         a.insert(1, QStringLiteral("-p"));
       },
       {QStringLiteral("Error: Unable to get image information for \"%h/photos/broken1.jpg\"."),
        QStringLiteral("Error: Unable to get image information for \"%h/photos/broken2.jpg\"."),
        QStringLiteral("Error: The gallery has errors. Publishing is skipped.")},
       "Creating gallery completed with 2 error(s): 3 picture(s) made, 2 failed"},
      {"PNG images into the picture folder",
       "[Image]\r\nImageOutputGraphicType=1\r\n[Images]\r\nImageFilePrefix=web_\r\n"
       "[File Locations]\r\nImagesLocationType=0\r\n",
       [](TKelnoRun &r, QStringList &a) { a[a.indexOf(QStringLiteral("-target")) + 1] = r.Home.File("photos"); },
       {QStringLiteral("Error: None of the 2 checked picture(s) can be used: Cannot convert \"%h/photos/harbour.jpg\". "
                       "The images folder location is the same as the source folder. Select a different target "
                       "folder.")}},
      {"an unknown target folder type",
       "[General]\r\nTargetFolderType=7\r\nTargetFolder=\r\n",
       [](TKelnoRun &, QStringList &a) { a.remove(a.indexOf(QStringLiteral("-target")), 2); },
       {QStringLiteral("Unknown target folder type \"TargetFolderType=7\": it is 0 (the source folder), 1 (a "
                       "subfolder of it) or 2 (another folder).")}},
      {"a negative target folder type",
       "[General]\r\nTargetFolderType=-1\r\n",
       [](TKelnoRun &, QStringList &a) { a.remove(a.indexOf(QStringLiteral("-target")), 2); },
       {QStringLiteral("Unknown target folder type \"TargetFolderType=-1\"")}},
      {"another folder without its name",
       "[General]\r\nTargetFolderType=2\r\n",
       [](TKelnoRun &, QStringList &a) { a.remove(a.indexOf(QStringLiteral("-target")), 2); },
       {QStringLiteral("No target folder specified: \"TargetFolderType=2\" (another folder) needs a "
                       "\"TargetFolder\".")}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    QStringList lArguments = PrepareGallery(r, r.Home.File(QStringLiteral("web")));
    r.Know(r.Home.Write(QStringLiteral("gallery.kln"), QByteArray("[Version]\r\nMajor=8\r\n") + c.Gallery));
    c.Set(r, lArguments);
    r.Run(lArguments, false);
    const QString lLog = Log(r);
    EXPECT_EQ(r.ExitCode, 1) << lLog.toStdString();
    for (const QString &lLine : c.Logged) {
      const QString lText = QString(lLine).replace(QStringLiteral("%h"), r.Home.Path());
      EXPECT_EQ(r.LogLines().filter(lText).size(), 1) << lText.toStdString() << "\n" << lLog.toStdString();
    }
    EXPECT_EQ(Verdicts(r), *c.Closing ? QStringList{QLatin1String(c.Closing)} : QStringList()) << lLog.toStdString();
    EXPECT_TRUE(lLog.contains(QStringLiteral("Closing Kelno Image Zed Ired Ozizize"))) << lLog.toStdString();
    EXPECT_FALSE(lLog.contains(QStringLiteral("completed successfully"))) << lLog.toStdString();
  }
}
