// The real program, started the way a user or a script starts it.

#include "KelnoRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct TProcessCase {
  const char *Name;
  QStringList Arguments;  // "%1" stands for the run's folder
  QByteArray GalleryFile; // written as "gallery.kln" when not empty
  int ExitCode;
  QStringList LastLogLines; // "%1" stands for the run's folder
  bool WithWindows = false; // splash and explorer on the offscreen platform
  QByteArray Database = {}; // written as the image database when not empty
};

} // namespace

TEST(KelnoProcess, UnattendedRunsEndWithTheirExitCodeAndLog)
{
  const TProcessCase kCases[] = {
      {"missing gallery file",
       {QStringLiteral("-n"), QStringLiteral("%1/missing.kln")},
       {},
       1,
       {QStringLiteral("Error: Filename \"%1/missing.kln\" specified on the command line does not exist."),
        QStringLiteral("Terminating Kelno")}},
      {"gallery file without a source folder",
       {QStringLiteral("-N"), QStringLiteral("-a"), QStringLiteral("-target"), QStringLiteral("%1/out"),
        QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Dialog [Clicked OK]: No source folder specified. Select a source folder with images."),
        QStringLiteral("Error: The gallery was not created."), QStringLiteral("Terminating Kelno"),
        QStringLiteral("Closing Kelno Image Zed Ired Ozizize")}},
      {"gallery file with windows",
       {QStringLiteral("--all"), QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Error: The gallery was not created."), QStringLiteral("Terminating Kelno"),
        QStringLiteral("Closing Kelno Image Zed Ired Ozizize")},
       true},
      {"publishing alone only opens the gallery",
       {QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       0,
       {QStringLiteral("Closing Kelno Image Zed Ired Ozizize")}},
      {"multi-folder work without a root folder",
       {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-m"), QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Error: No folders available. Find folders first."), QStringLiteral("Terminating Kelno"),
        QStringLiteral("Closing Kelno Image Zed Ired Ozizize")}},
      {"no user interface and nothing to do",
       {QStringLiteral("--nogui")},
       {},
       0,
       {QStringLiteral("No gallery file named on the command line; nothing to do.")}},
      {"a parser error and nothing done",
       {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("%1/gallery.kln"), QStringLiteral("-target")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("No gallery file named on the command line; nothing to do.")}},
      {"no user interface and a damaged database: the question answers itself",
       {QStringLiteral("--nogui")},
       {},
       0,
       {QStringLiteral("No gallery file named on the command line; nothing to do.")},
       false,
       QByteArray(4096, 'x')},
  };
  for (const TProcessCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun lRun;
    const QString lFolder = lRun.Home.Path();
    if (!c.GalleryFile.isEmpty())
      lRun.Home.Write(QStringLiteral("gallery.kln"), c.GalleryFile);
    if (!c.Database.isEmpty())
      lRun.Home.Write(QString::fromLatin1(kDataFolder).mid(1) + QStringLiteral("kelno.sqlite"), c.Database);
    QStringList lArguments;
    for (const QString &a : c.Arguments)
      lArguments << QString(a).replace(QStringLiteral("%1"), lFolder);
    lRun.Run(lArguments, c.WithWindows);
    EXPECT_EQ(lRun.ExitCode, c.ExitCode) << lRun.Stderr.toStdString();

    const QStringList lLines = lRun.LogLines();
    ASSERT_GE(lLines.size(), c.LastLogLines.size()) << lLines.join(QLatin1Char('\n')).toStdString();
    const QStringList lLast = lLines.mid(lLines.size() - c.LastLogLines.size());
    for (qsizetype i = 0; i < c.LastLogLines.size(); ++i) {
      const QString lExpected = QString(c.LastLogLines[i]).replace(QStringLiteral("%1"), lFolder);
      EXPECT_TRUE(lLast[i].endsWith(QLatin1Char(' ') + lExpected))
          << lLast[i].toStdString() << "\n  expected to end with: " << lExpected.toStdString();
    }

    // Start-up opened the database; shutdown saved the options and left nothing in the temporary folder.
    EXPECT_TRUE(QFileInfo::exists(lRun.DataFile("kelno.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(lFolder + QStringLiteral("/.config/Tarnwick/Kelno Image Zed Ired Ozizize.ini")));
    EXPECT_TRUE(QDir(lFolder + QStringLiteral("/tmp")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/runtime/TarnwickKelno")));
  }
}

// A program killed once its windows stand leaves nothing in the temporary
// folder: one file a crash would be one file for good.
TEST(KelnoProcess, AKilledProgramLeavesNothingInTheTemporaryFolder)
{
  TKelnoRun lRun;
  QProcess lProcess;
  lRun.Start(lProcess, {}, true);
  ASSERT_TRUE(lProcess.waitForStarted());
  // The explorer opens the image database once the start is done.
  for (int i = 0; i < 600 && !QFileInfo::exists(lRun.DataFile("kelno.sqlite")); ++i)
    lProcess.waitForFinished(100);
  ASSERT_EQ(lProcess.state(), QProcess::Running) << lProcess.readAllStandardError().toStdString();
  ASSERT_TRUE(QFileInfo::exists(lRun.DataFile("kelno.sqlite")));
  lProcess.waitForFinished(1000); // the designer's new gallery comes after the explorer
  lProcess.kill();
  ASSERT_TRUE(lProcess.waitForFinished(10000));
  EXPECT_EQ(
      QDir(lRun.Home.File(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList());
}

TEST(KelnoProcess, AWindowedStartWithoutADisplayEndsCleanly)
{
  TKelnoRun lRun;
  lRun.Run({}, false);
  EXPECT_EQ(lRun.ExitCode, 1);
  EXPECT_TRUE(lRun.Stderr.contains(QStringLiteral("no display"))) << lRun.Stderr.toStdString();
  EXPECT_TRUE(QDir(lRun.Home.Path() + QStringLiteral("/tmp")).isEmpty());
}

// DISPLAY names an X server that is not running (a stale session, a closed
// Xvfb): an unattended run works offscreen, a windowed start says why not.
TEST(KelnoProcess, ADisplayThatIsGoneIsTakenAsNone)
{
  int lNumber = 90;
  while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(lNumber))
         || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(lNumber)))
    ++lNumber;
  const QString lDisplay = QStringLiteral(":%1").arg(lNumber);

  TKelnoRun lUnattended;
  lUnattended.Environment[QStringLiteral("DISPLAY")] = lDisplay;
  lUnattended.Run({QStringLiteral("-n")}, false);
  EXPECT_EQ(lUnattended.ExitCode, 0) << lUnattended.Stderr.toStdString();
  EXPECT_TRUE(lUnattended.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("nothing to do")))
      << lUnattended.LogLines().join(QLatin1Char('\n')).toStdString();

  TKelnoRun lWindowed;
  lWindowed.Environment[QStringLiteral("DISPLAY")] = lDisplay;
  lWindowed.Run({}, false);
  EXPECT_EQ(lWindowed.ExitCode, 1);
  EXPECT_TRUE(lWindowed.Stderr.contains(QStringLiteral("no display"))) << lWindowed.Stderr.toStdString();
}

// Nobody sees the question without windows, even when the user keeps no log.
TEST(KelnoProcess, ADamagedDatabaseWithoutWindowsReachesTheLogAndStderr)
{
  TKelnoRun lRun;
  lRun.Home.Write(QString::fromLatin1(kDataFolder).mid(1) + QStringLiteral("kelno.sqlite"), QByteArray(4096, 'x'));
  lRun.Run({QStringLiteral("-n")}, false);
  EXPECT_EQ(lRun.ExitCode, 0);
  const QString lLog = lRun.LogLines().join(QLatin1Char('\n'));
  EXPECT_TRUE(lLog.contains(QStringLiteral("Warning: Damaged database \""))) << lLog.toStdString();
  EXPECT_TRUE(lLog.contains(QStringLiteral("Dialog [Clicked OK]: The Kelno database file \""))) << lLog.toStdString();
  EXPECT_TRUE(lRun.Stderr.contains(QStringLiteral("was damaged and has been moved to"))) << lRun.Stderr.toStdString();
  EXPECT_EQ(QDir(lRun.DataFile("")).entryList({QStringLiteral("kelno.sqlite.damaged-*")}).size(), 1);
}

// They print and end before anything starts, so they need no display.
TEST(KelnoProcess, HelpAndVersionPrintWithoutADisplay)
{
  TKelnoRun lHelp;
  lHelp.Run({QStringLiteral("--help")}, false);
  EXPECT_EQ(lHelp.ExitCode, 0) << lHelp.Stderr.toStdString();
  EXPECT_TRUE(lHelp.Stderr.isEmpty()) << lHelp.Stderr.toStdString();
  EXPECT_TRUE(lHelp.Stdout.startsWith(QStringLiteral("Usage: Kelno "))) << lHelp.Stdout.toStdString();
  const QStringList lLines = lHelp.Stdout.split(QLatin1Char('\n'));
  for (const char *lOption : {"-a, --all ", "-d, --dontclose ", "-i, --images ", "-h, --html ", "-l, --log ",
                              "-m, --multifolder ", "-n, --nogui ", "-p, --publish ", "-t, --thumbnails ",
                              "-source FOLDER ", "-target FOLDER ", "--help ", "--version "})
    EXPECT_EQ(lLines
                  .filter(QRegularExpression(QStringLiteral("^  ") + QRegularExpression::escape(QLatin1String(lOption))
                                             + QStringLiteral(" *\\w")))
                  .size(),
              1)
        << lOption;
  EXPECT_FALSE(QFileInfo::exists(lHelp.DataFile("kelno.log")));

  TKelnoRun lVersion;
  lVersion.Run({QStringLiteral("--version")}, false);
  EXPECT_EQ(lVersion.ExitCode, 0) << lVersion.Stderr.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Kelno 8\\.\\d+\\.\\d+ \\(build \\d+\\)\\n$"))
                  .match(lVersion.Stdout)
                  .hasMatch())
      << lVersion.Stdout.toStdString();
}
