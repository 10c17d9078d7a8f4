// Programs Kelno starts for the user (the browser with the help, the mail
// program with the pictures) belong to the user once started: quitting
// Kelno leaves them be, and leaves them what they were given.

#include "KelnoOnX.h"
#include "KelnoRun.h"
#include "common/RecordingProgram.h"

#include <QRegularExpression>
#include <csignal>

namespace {

// Alive and not merely waiting to be reaped.
bool Running(qint64 aPid)
{
  const QByteArray lStat = TTempFolder::Read(QStringLiteral("/proc/%1/stat").arg(aPid));
  const qsizetype lEnd = lStat.lastIndexOf(')');
  return lEnd > 0 && lStat.size() > lEnd + 2 && lStat[lEnd + 2] != 'Z';
}

} // namespace

// A desktop opener that starts a browser which was not running, or a mail
// program's composer, stays until the user is done with it. Quitting then
// must end Kelno cleanly and leave it running with its files.
TEST(StartedPrograms, QuittingLeavesThemRunningWithTheirFiles)
{
  const TXServer lServer(QStringLiteral("1280x1024x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb or openbox did not start";
  const QString kExplorer = QStringLiteral("^Kelno Image Explorer .* - .*/photos");

  const struct {
    const char *Program;
    // The windows and keys that hand it its work, one after the other.
    QList<std::pair<QString, QString>> Keys;
  } kCases[] = {
      {"xdg-open", {{kExplorer, QStringLiteral("F1")}}},
      {"xdg-email", {{kExplorer, QStringLiteral("F8")}, {QStringLiteral("^Email Images"), QStringLiteral("alt+o")}}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Program);
    TKelnoRun lRun;
    QDir().mkpath(lRun.Home.File(QStringLiteral("photos")));
    MakePhoto(lRun.Home.File(QStringLiteral("photos/harbour.jpg")), 64, 48);
    // Its process number, then its arguments, one a line.
    const QString lRecord = lRun.Home.File(QStringLiteral("given.txt"));
    const QString lProgram = lRun.Home.Write(
        QStringLiteral("bin/") + QLatin1String(c.Program),
        QStringLiteral("#!/bin/sh\n{ echo $$; for a; do printf '%s\\n' \"$a\"; done; } > '%1.new'\nmv '%1.new' '%1'\n"
                       "exec sleep 120\n")
            .arg(lRecord)
            .toUtf8());
    QFile::setPermissions(lProgram, QFile::permissions(lProgram) | QFile::ExeOwner);
    lRun.Environment = {{QStringLiteral("DISPLAY"), lServer.Display()},
                        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                        {QStringLiteral("PATH"), lRun.Home.File(QStringLiteral("bin")) + QLatin1Char(':')
                                                     + QString::fromLocal8Bit(qgetenv("PATH"))}};
    QProcess lKelno;
    lRun.Start(lKelno, {lRun.Home.File(QStringLiteral("photos"))}, false);
    for (const auto &[lWindow, lKeys] : c.Keys)
      ASSERT_TRUE(PressIn(lServer, lKelno, lWindow, lKeys)) << lKeys.toStdString();
    ASSERT_TRUE(WaitWhileRunning(lKelno, [&] { return QFileInfo::exists(lRecord); }))
        << "nothing was handed to " << c.Program;
    QStringList lGiven = QString::fromUtf8(TTempFolder::Read(lRecord)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qint64 lPid = lGiven.takeFirst().toLongLong();
    const QStringList lFiles = lGiven.filter(QRegularExpression(QStringLiteral("^/")));
    ASSERT_FALSE(lFiles.isEmpty()) << lGiven.join(' ').toStdString();

    ASSERT_TRUE(PressIn(lServer, lKelno, kExplorer, QStringLiteral("ctrl+q")));
    const bool lEnded = lKelno.waitForFinished(60000);
    const bool lLeft = Running(lPid);
    ::kill(pid_t(lPid), SIGKILL);
    ASSERT_TRUE(lEnded) << "Kelno did not quit";
    const QString lErrors = QString::fromLocal8Bit(lKelno.readAllStandardError());
    EXPECT_EQ(lKelno.exitStatus(), QProcess::NormalExit) << lErrors.toStdString();
    EXPECT_EQ(lKelno.exitCode(), 0) << lErrors.toStdString();
    EXPECT_TRUE(lLeft) << "quitting took the program with it";
    EXPECT_FALSE(lErrors.contains(QLatin1String("QProcess"))) << lErrors.toStdString();
    for (const QString &f : lFiles)
      EXPECT_TRUE(QFileInfo::exists(f)) << "taken from the program: " << f.toStdString();
  }
}

// A desktop opener that finds no program ends with a failure, after Kelno
// has moved on; the box that says so comes then, over the window the user
// works in: for every page, folder and file Kelno hands to the desktop.
TEST(StartedPrograms, OpenersThatFindNothingAreTold)
{
  const TXServer lServer(QStringLiteral("1280x1024x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb or openbox did not start";
  const QString kDesigner = QStringLiteral("^Zed Ired Ozizize - g\\.kln");

  TKelnoRun lRun;
  const QString lTarget = lRun.Home.File(QStringLiteral("web"));
  const QString lPage = lRun.Home.Write(QStringLiteral("web/index.html"), "<html></html>");
  const QString lData = QString::fromLatin1(kDataFolder).mid(1);
  const QString lSet =
      QFileInfo(lRun.Home.Write(lData + QStringLiteral("Templates/Mine/indexpage.html"), "<html/>")).absolutePath();
  const QString lLog = lRun.Home.Write(lData + QStringLiteral("kelno.log"), "a line\n");
  const QString lGallery = lRun.Home.Write(
      QStringLiteral("g.kln"), QStringLiteral("[Version]\r\nMajor=8\r\n\r\n[General]\r\nTargetFolderType=2\r\n"
                                              "TargetFolder=%1\r\n\r\n[Template]\r\n"
                                              "KelnoTemplatesType=2\r\nTemplateName=Mine\r\n")
                                   .arg(lTarget)
                                   .toUtf8());
  lRun.Know(lGallery); // no question as it opens
  const struct {
    // The windows and keys that hand it over, one after the other.
    QList<std::pair<QString, QString>> Keys;
    // What the opener was handed, one run after the other.
    QStringList Handed;
  } kCases[] = {
      // Show Results: the page, then its address.
      {{{kDesigner, QStringLiteral("F12")}}, {lPage, QStringLiteral("file://") + lPage}},
      // Tools > Browse Target Folder..., the third entry.
      {{{kDesigner, QStringLiteral("alt+t Down Down Return")}}, {lTarget}},
      // Help > Kelno Online Support Forum..., the fourth entry (the menu is
      // reached from Tools: alt+h is the window's Help button too).
      {{{kDesigner, QStringLiteral("alt+t Right Down Down Down Return")}},
       {QString::fromLatin1(kKelnoSupportForumPage)}},
      // HTML Templates: the chosen set's "Edit...", and OK to open its folder.
      {{{kDesigner, QStringLiteral("ctrl+t")},
        {QStringLiteral("^HTML Templates"), QStringLiteral("Tab Tab space")},
        {QStringLiteral("^Confirm"), QStringLiteral("Return")}},
       {lSet}},
      // Tools > Options..., the last entry: "View Log..." on its last page,
      // "Other", after the page's two check boxes.
      {{{kDesigner, QStringLiteral("alt+t Up Return")},
        {QStringLiteral("^Zed Ired Ozizize Options"),
         QStringLiteral("Right Right Right Right Right Tab Tab Tab space")}},
       {lLog}},
  };
  const TOpenerStandIn lOpener(lRun.Home, 1);
  lRun.Environment = {
      {QStringLiteral("DISPLAY"), lServer.Display()},
      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
      {QStringLiteral("PATH"), lOpener.Folder() + QLatin1Char(':') + QString::fromLocal8Bit(qgetenv("PATH"))}};
  QProcess lKelno;
  lRun.Start(lKelno, {lGallery}, false);
  qsizetype lRuns = 0;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Handed.last().toStdString());
    for (const auto &[lWindow, lKeys] : c.Keys)
      ASSERT_TRUE(PressIn(lServer, lKelno, lWindow, lKeys)) << lKeys.toStdString();
    lRuns += c.Handed.size();
    ASSERT_TRUE(WaitWhileRunning(lKelno, [&] { return lOpener.Settled(size_t(lRuns)); })) << "the opener was not run";
    EXPECT_EQ(lOpener.Handed().mid(lRuns - c.Handed.size()), c.Handed);
    ASSERT_TRUE(PressIn(lServer, lKelno, QStringLiteral("^Error"), QStringLiteral("Return"))) << "no box said so";
  }
  EXPECT_EQ(lKelno.state(), QProcess::Running);
  lKelno.kill();
  lKelno.waitForFinished(10000);
}
