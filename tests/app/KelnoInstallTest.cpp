// Kelno installed as a user installs it: "cmake --install" into a prefix of
// its own, which is then moved, so nothing can lean on where it was put. The
// installed program is complete, the desktop finds it, and it works from its
// prefix with the source and build trees out of sight.

#include "KelnoRun.h"
#include "core/KelnoHelp.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Runs a tool to its end and returns what it printed on both channels, mixed. aExitCode becomes -1
// when the tool cannot be started, crashes or takes longer than ten minutes, so a caller that
// compares with 0 catches these cases too.
QString RunTool(const QString &aProgram, const QStringList &aArguments, int &aExitCode)
{
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(aProgram, aArguments);
  aExitCode = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAll());
}

// The tests share one installed prefix. The last one edits the index template in it, so the
// comparison with the source tree has to run before that, as it does in the order of declaration.
class KelnoInstall : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sRoot = new TTempFolder;
    const QString lFirst = sRoot->File(QStringLiteral("first"));
    int lExitCode = -1;
    sInstallOutput = RunTool(
        QStringLiteral(KELNO_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(KELNO_BUILD_TREE), QStringLiteral("--prefix"), lFirst}, lExitCode);
    // The rename is tried only after a successful install, and sInstalled needs both. Later paths
    // go through "prefix", as "first" is gone by then.
    sInstalled = lExitCode == 0 && QDir().rename(lFirst, sRoot->File(QStringLiteral("prefix")));
  }
  static void TearDownTestSuite()
  {
    delete sRoot;
    sRoot = nullptr;
  }
  // A fatal failure here keeps the test body from running, so the output of the install is
  // reported instead of a row of missing files.
  void SetUp() override { ASSERT_TRUE(sInstalled) << sInstallOutput.toStdString(); }

  // A path below the prefix, given from an install folder on.
  static QString Installed(const char *aInstallDir, const QString &aPath = QString())
  {
    // aInstallDir has to be relative, because it is simply put behind the prefix: "share" with
    // "kelno/help" gives prefix/share/kelno/help.
    const QString lDir = sRoot->File(QStringLiteral("prefix/") + QLatin1String(aInstallDir));
    return aPath.isEmpty() ? lDir : lDir + QLatin1Char('/') + aPath;
  }
  static QString Shipped(const QString &aPath)
  {
    return Installed(KELNO_INSTALL_DATADIR, QStringLiteral("kelno/") + aPath);
  }

  static inline TTempFolder *sRoot = nullptr;
  static inline bool sInstalled = false;
  static inline QString sInstallOutput;
};

} // namespace

TEST_F(KelnoInstall, PutsACompleteProgramIntoThePrefix)
{
  for (const char *lProgram : {"Kelno", "kelnorun"})
    EXPECT_TRUE(QFileInfo(Installed(KELNO_INSTALL_BINDIR, QLatin1String(lProgram))).isExecutable()) << lProgram;
  EXPECT_TRUE(QFileInfo::exists(Installed(KELNO_INSTALL_LIBDIR, QStringLiteral("libkelno8.so"))));
  EXPECT_TRUE(QFileInfo::exists(Installed(KELNO_INSTALL_INCLUDEDIR, QStringLiteral("kelno8/kelno8.h"))));

  // Every shipped file, as it is in the source tree.
  const QDir lResources(QStringLiteral(KELNO_SOURCE_TREE "/resources"));
  QDirIterator it(lResources.path(), QDir::Files, QDirIterator::Subdirectories);
  int lCount = 0;
  while (it.hasNext()) {
    const QString lPath = lResources.relativeFilePath(it.next());
    // Both names are compared from the top of resources: "desktop/" skips only the folder there,
    // and a CMakeLists.txt in a subfolder would still have to be installed.
    if (lPath.startsWith(QLatin1String("desktop/")) || lPath == QLatin1String("CMakeLists.txt"))
      continue;
    ++lCount;
    EXPECT_EQ(TTempFolder::Read(Shipped(lPath)), TTempFolder::Read(it.filePath())) << lPath.toStdString();
  }
  // A wrong resources path would give an empty walk, and the loop above would pass without
  // comparing anything.
  EXPECT_GT(lCount, 0);
  // The walk follows the source tree, so a file gone from there as well would not be missed; these
  // are asked for by name.
  for (const char *lFile : {"resources/kelnorun.exe", "resources/kelno_notification.wav", "help/index.html",
                            "help/help.css", "DefaultTemplates/indexpage.html", "images/spacer.gif"})
    EXPECT_TRUE(QFileInfo(Shipped(QLatin1String(lFile))).isFile()) << lFile;
  for (const THelpPage &p : HelpPages())
    EXPECT_TRUE(QFileInfo(Shipped(QStringLiteral("help/") + QLatin1String(p.FileName))).isFile()) << p.FileName;

  // The icon, drawn and in the usual sizes.
  const QString lIcons = Installed(KELNO_INSTALL_DATADIR, QStringLiteral("icons/hicolor/"));
  EXPECT_TRUE(QFileInfo(lIcons + QStringLiteral("scalable/apps/kelno.svg")).isFile());
  for (const int lSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // One arg() fills both places of %1, so 16 gives 16x16/apps/kelno.png. A missing or unreadable
    // file gives a null image of size 0x0, which the size check catches.
    const QImage lPng(lIcons + QStringLiteral("%1x%1/apps/kelno.png").arg(lSize));
    EXPECT_EQ(lPng.size(), QSize(lSize, lSize)) << lSize;
    EXPECT_TRUE(lPng.hasAlphaChannel()) << lSize;
  }
}

TEST_F(KelnoInstall, TheDesktopFindsTheProgramAndItsFileTypes)
{
  const QString lEntry = Installed(KELNO_INSTALL_DATADIR, QStringLiteral("applications/kelno.desktop"));
  int lExitCode = -1;
  const QString lReport = RunTool(QStringLiteral("desktop-file-validate"), {lEntry}, lExitCode);
  EXPECT_EQ(lExitCode, 0) << lReport.toStdString();
  // The tool may print hints and warnings and still end with 0, so its output has to be empty too.
  EXPECT_TRUE(lReport.trimmed().isEmpty()) << lReport.toStdString();

  const QStringList lLines = QString::fromUtf8(TTempFolder::Read(lEntry)).split(QLatin1Char('\n'));
  for (const char *lLine : {"Name=Kelno", "GenericName=Web Gallery Creator", "Exec=Kelno %F", "Icon=kelno",
                            "Categories=Graphics;Photography;"})
    EXPECT_TRUE(lLines.contains(QLatin1String(lLine))) << lLine;
  const QStringList lMimeLines = lLines.filter(QRegularExpression(QStringLiteral("^MimeType=")));
  ASSERT_EQ(lMimeLines.size(), 1);
  // mid(9) cuts off "MimeType=", and skipping empty parts drops the piece after the closing
  // semicolon.
  const QStringList lTypes = lMimeLines[0].mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  EXPECT_EQ(lTypes,
            (QStringList{QStringLiteral("application/x-kelno-gallery"), QStringLiteral("application/x-kelno-style")}));

  // The install ran the MIME database tool over the prefix: the types it
  // opens are known, each with its file name pattern.
  const QString lMime = Installed(KELNO_INSTALL_DATADIR, QStringLiteral("mime/"));
  for (const QString &lType : lTypes)
    EXPECT_TRUE(QFileInfo::exists(lMime + lType + QStringLiteral(".xml"))) << lType.toStdString();
  const QStringList lGlobs =
      QString::fromUtf8(TTempFolder::Read(lMime + QStringLiteral("globs2"))).split(QLatin1Char('\n'));
  // A line of globs2 reads weight:type:pattern, such as 50:application/x-kelno-gallery:*.kln. The
  // search text starts at the first colon, so any weight fits, and a pattern registered twice for
  // its type fails.
  for (const char *lGlob : {":application/x-kelno-gallery:*.kln", ":application/x-kelno-style:*.kls"})
    EXPECT_EQ(lGlobs.filter(QLatin1String(lGlob)).size(), 1) << lGlob;
}

TEST_F(KelnoInstall, TheInstalledProgramMakesAGalleryFromItsPrefixAlone)
{
  const QString lStrace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  ASSERT_FALSE(lStrace.isEmpty()) << "strace is missing (scripts/install-deps.sh installs it)";
  // A mark in the installed default template shows which copy made the pages.
  const QString lTemplate = Shipped(QStringLiteral("DefaultTemplates/indexpage.html"));
  QByteArray lText = TTempFolder::Read(lTemplate);
  ASSERT_TRUE(lText.contains("</body>"));
  lText.replace("</body>", "<!-- the installed copy -->\n</body>");
  QFile lFile(lTemplate);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
  lFile.write(lText);
  // Closing writes out what is still buffered, so the program started below reads the whole
  // template.
  lFile.close();

  TKelnoRun r;
  const QString lPictures = r.Home.File(QStringLiteral("photos"));
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  QDir().mkpath(lPictures);
  for (const char *lName : {"harbour.jpg", "tower.jpg"}) {
    QImage lPhoto(320, 240, QImage::Format_RGB32);
    lPhoto.fill(QColor(40, 90, 160));
    ASSERT_TRUE(lPhoto.save(lPictures + QLatin1Char('/') + QLatin1String(lName), "JPG"));
  }
  const QString lGallery = r.Home.Write(QStringLiteral("gallery.kln"), "[Version]\r\nMajor=8\r\n");
  const QString lTrace = r.Home.File(QStringLiteral("files.trace"));
  r.Program = Installed(KELNO_INSTALL_BINDIR, QStringLiteral("Kelno"));
  // strace ends with the exit code of the program it runs, so the check of ExitCode below still
  // speaks for Kelno. "-f" follows threads and child processes, "trace=%file" keeps to calls that
  // take a file name, and "-o" keeps the trace out of stderr.
  r.Launcher = {lStrace,
                QStringLiteral("-f"),
                QStringLiteral("-qq"),
                QStringLiteral("-e"),
                QStringLiteral("trace=%file"),
                QStringLiteral("-o"),
                lTrace};
#if defined(__SANITIZE_ADDRESS__)
  // The leak check stops the program's threads by tracing them, which a
  // program under strace cannot allow; the untraced runs check for leaks.
  r.Environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
#endif
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lPictures, QStringLiteral("-target"),
         lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr.toStdString() << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(TTempFolder::Read(lTarget + QStringLiteral("/index.html")).contains("<!-- the installed copy -->"));
  EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/images/harbour.jpg")));

  // Every file the program looked at: its library from the prefix, and
  // nothing from the source or build trees.
  const QString lFiles = QString::fromLocal8Bit(TTempFolder::Read(lTrace));
  // An empty trace would name no path in the other trees either, so the last check would pass
  // without proof.
  ASSERT_FALSE(lFiles.isEmpty());
  const QStringList lLines = lFiles.split(QLatin1Char('\n'));
  const QStringList lLibrary = lLines.filter(QStringLiteral("libkelno8.so")).filter(sRoot->Path());
  // A call that worked ends in a plain number, such as "= 3"; a failed one ends in "= -1 ENOENT
  // (...)" and does not match. At least one call on the library below the moved prefix must have
  // worked.
  EXPECT_FALSE(lLibrary.filter(QRegularExpression(QStringLiteral("= [0-9]+$"))).isEmpty())
      << lLibrary.join(QLatin1Char('\n')).toStdString();
  for (const QString &lTree : {QStringLiteral(KELNO_SOURCE_TREE), QStringLiteral(KELNO_BUILD_TREE)}) {
    // The quote in front and the slash behind match only paths that start with the tree itself,
    // not a neighbour whose name begins the same. Failed calls count as well, since the result is
    // not looked at.
    const QStringList lUses = lLines.filter(QLatin1Char('"') + lTree + QLatin1Char('/'));
    EXPECT_TRUE(lUses.isEmpty()) << lUses.join(QLatin1Char('\n')).toStdString();
  }
}
