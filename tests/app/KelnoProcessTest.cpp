// The real program, started the way a user or a script starts it.

#include "KelnoOnX.h"
#include "KelnoRun.h"
#include "common/RecordingProgram.h"
#include "common/XServer.h"
#include "publishing/FtpTestServer.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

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
      {"gallery file without a source folder",
       {QStringLiteral("-N"), QStringLiteral("-a"), QStringLiteral("-target"), QStringLiteral("%1/out"),
        QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Dialog [Clicked OK]: No source folder specified. Name one with -source or as the gallery "
                       "file's \"SourceFolder\"."),
        QStringLiteral("Error: The gallery was not created."), QStringLiteral("Terminating Kelno"),
        QStringLiteral("Closing Kelno Image Zed Ired Ozizize")}},
      {"gallery file with windows",
       {QStringLiteral("--all"), QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Error: The gallery was not created."), QStringLiteral("Terminating Kelno"),
        QStringLiteral("Closing Kelno Image Zed Ired Ozizize")},
       true},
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

namespace {

// What a row keeps alive until its check (a server).
using TKept = std::shared_ptr<void>;

struct TKillCase {
  const char *Name;
  // Starts the program and returns once it stands where the row kills it.
  TKept (*Reach)(TKelnoRun &, QProcess &, const TXServer &);
  // After the kill: what clears up, where the next run does.
  void (*Next)(TKelnoRun &, const TXServer &) = nullptr;
  bool NeedsDisplay = false; // a real X server, to be worked with the keyboard
};

TKept KillAtTheStart(TKelnoRun &r, QProcess &aProcess, const TXServer &)
{
  r.Start(aProcess, {}, true);
  // The explorer opens the image database once the start is done.
  EXPECT_TRUE(WaitWhileRunning(aProcess, [&] { return QFileInfo::exists(r.DataFile("kelno.sqlite")); }))
      << aProcess.readAllStandardError().toStdString();
  aProcess.waitForFinished(1000); // the designer's new gallery comes after the explorer
  return {};
}

// The server holds the upload of the new log unanswered, so the program
// stands there, long after it read the old one.
TKept KillWhilePublishingTheLog(TKelnoRun &r, QProcess &aProcess, const TXServer &)
{
  auto lServer = std::make_shared<TFtpTestServer>(QStringList{"--stall", "kelno_files.zxml"});
  const QString lLog = lServer->Root() + QStringLiteral("/www/gallery/kelno_files.zxml");
  QDir().mkpath(QFileInfo(lLog).path());
  const QString lPlain = r.Home.Write(QStringLiteral("kelno_files.zxml"),
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kelno_files>\r\n</kelno_files>");
  ZipFile(lPlain, lLog);
  QFile::remove(lPlain);
  r.Start(aProcess, PublishRunArguments(r, GalleryWithServer(r, lServer->Port(), QStringLiteral("secret"))), false);
  EXPECT_TRUE(WaitWhileRunning(aProcess, [&] {
    return lServer->Commands().contains(QStringLiteral("STOR ")
                                        + UploadTemporaryName(QStringLiteral("kelno_files.zxml")));
  })) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lServer->Commands().contains(QStringLiteral("RETR kelno_files.zxml")));
  return lServer;
}

// The folder's own style runs a command before its gallery that waits as
// long as the program lives.
TKept KillInAFoldersOwnStyle(TKelnoRun &r, QProcess &aProcess, const TXServer &)
{
  const QString lRoot = r.Home.File(QStringLiteral("photos"));
  for (const char *p : {"harbour.jpg", "2010/tower.jpg"}) {
    QDir().mkpath(QFileInfo(lRoot + QLatin1Char('/') + QLatin1String(p)).path());
    MakePhoto(lRoot + QLatin1Char('/') + QLatin1String(p), 64, 48);
  }
  const QString lStarted = r.Home.File(QStringLiteral("before-started"));
  const QString lBefore =
      r.Home.Write(QStringLiteral("before.sh"),
                   QStringLiteral("#!/bin/sh\n: > '%1'\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.1; done\n")
                       .arg(lStarted)
                       .toUtf8());
  QFile::setPermissions(lBefore, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  TFolderInfo l2010;
  l2010.FullName = lRoot + QStringLiteral("/2010");
  l2010.Selected = true;
  l2010.StyleFullFileName = r.Home.Write(
      QStringLiteral("own.kls"),
      QStringLiteral("[Version]\r\nKelnoVersionMajor=8\r\n\r\n[Run]\r\nRunBefore=%1\r\n").arg(lBefore).toUtf8());
  r.Know(l2010.StyleFullFileName);
  QDir().mkpath(r.DataFile(""));
  SaveFolderRecords(r.DataFile("kelno.sqlite"), {l2010});
  const QString lGallery = r.Home.Write(
      QStringLiteral("gallery.kln"),
      QStringLiteral("[Version]\r\nKelnoVersionMajor=8\r\n\r\n[HTML]\r\nMFSourceFolder=%1\r\nMFTargetFolderType=2\r\n"
                     "MFTargetFolder=%2\r\n")
          .arg(lRoot, r.Home.File(QStringLiteral("web")))
          .toUtf8());
  r.Know(lGallery);
  r.Start(aProcess, {QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), lGallery}, true);
  EXPECT_TRUE(WaitWhileRunning(aProcess, [&] { return QFileInfo::exists(lStarted); }))
      << r.LogLines().join(QLatin1Char('\n')).toStdString();
  return {};
}

const QString kExplorer = QStringLiteral("^Kelno Image Explorer .* - .*/photos");

// The explorer on "photos", its first picture selected; the mail program is
// a stand-in that writes down what it was given.
void StartTheExplorer(TKelnoRun &r, QProcess &aProcess, const TXServer &aX)
{
  RecordingProgram(r.Home, QStringLiteral("xdg-email"), r.Home.File(QStringLiteral("mailed.txt")));
  r.Environment = {
      {QStringLiteral("DISPLAY"), aX.Display()},
      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
      {QStringLiteral("PATH"), r.Home.Path() + QLatin1Char(':') + QString::fromLocal8Bit(qgetenv("PATH"))}};
  r.Start(aProcess, {r.Home.File(QStringLiteral("photos"))}, false);
}

// As a user does: Email Images (F8), Compose (Alt+O), and the mail program
// has the pictures.
bool MailThePictures(TKelnoRun &r, QProcess &aProcess, const TXServer &aX)
{
  const QString lMailed = r.Home.File(QStringLiteral("mailed.txt"));
  QFile::remove(lMailed);
  return PressIn(aX, aProcess, kExplorer, QStringLiteral("F8"))
         && PressIn(aX, aProcess, QStringLiteral("^Email Images"), QStringLiteral("alt+o"))
         && WaitWhileRunning(aProcess, [&] { return QFileInfo::exists(lMailed); });
}

// Killed with the pictures handed to the mail program, which reads them
// later: they stay while it may want them.
TKept KillWhileMailing(TKelnoRun &r, QProcess &aProcess, const TXServer &aX)
{
  QDir().mkpath(r.Home.File(QStringLiteral("photos")));
  MakePhoto(r.Home.File(QStringLiteral("photos/harbour.jpg")), 64, 48);
  StartTheExplorer(r, aProcess, aX);
  EXPECT_TRUE(MailThePictures(r, aProcess, aX)) << aProcess.readAllStandardError().toStdString();
  return {};
}

// A day later the next start clears up, and that program ends as users end it.
void StartAgainADayLater(TKelnoRun &r, const TXServer &aX)
{
  const QFileInfoList lLeft =
      QDir(r.Home.File(QStringLiteral("tmp"))).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
  EXPECT_EQ(lLeft.size(), 1) << "the mail program may still read the pictures";
  for (const QFileInfo &f : lLeft)
    EXPECT_TRUE(AgeFile(f.absoluteFilePath(), 2 * 24 * 3600));
  QProcess lProcess;
  StartTheExplorer(r, lProcess, aX);
  EXPECT_TRUE(PressIn(aX, lProcess, kExplorer, QStringLiteral("ctrl+q")));
  EXPECT_TRUE(lProcess.waitForFinished(30000));
}

} // namespace

// A program killed where it keeps something aside leaves nothing in the
// temporary folder for good: one file a crash would be one file for good.
TEST(KelnoProcess, AKilledProgramLeavesNothingInTheTemporaryFolder)
{
  const TKillCase kCases[] = {
      {"once its windows stand", KillAtTheStart},
      {"while publishing, after the server's log was read", KillWhilePublishingTheLog},
      {"in a multi-folder run, while a folder's own style is in force", KillInAFoldersOwnStyle},
      {"with the pictures of a mail handed to the mail program", KillWhileMailing, StartAgainADayLater, true},
  };
  const TXServer lX(QStringLiteral("1280x1024x24"), true);
  for (const TKillCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsDisplay && lX.Display().isEmpty()) {
      std::printf("Skipped \"%s\": no X server (%s)\n", c.Name, qPrintable(lX.Missing()));
      continue;
    }
    TKelnoRun lRun;
    QProcess lProcess;
    const TKept lKept = c.Reach(lRun, lProcess, lX);
    ASSERT_EQ(lProcess.state(), QProcess::Running) << lProcess.readAllStandardError().toStdString();
    lProcess.kill();
    ASSERT_TRUE(lProcess.waitForFinished(10000));
    if (c.Next)
      c.Next(lRun, lX);
    EXPECT_EQ(
        QDir(lRun.Home.File(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
  }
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
                              "-source FOLDER ", "-target FOLDER ", "--allow FILE ", "--help ", "--version "})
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
