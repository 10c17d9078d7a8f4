// Programs Kelno starts for the user (the browser with the help, the mail
// program) belong to the user once started: quitting Kelno leaves them be.

#include "KelnoRun.h"
#include "common/XServer.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <functional>

namespace {

bool WaitFor(const std::function<bool()> &aDone, int aTimeout = 60000)
{
  QElapsedTimer lTimer;
  lTimer.start();
  while (!aDone()) {
    if (lTimer.elapsed() > aTimeout)
      return false;
    QThread::msleep(100);
  }
  return true;
}

// Alive and not merely waiting to be reaped.
bool Running(qint64 aPid)
{
  const QByteArray lStat = TTempFolder::Read(QStringLiteral("/proc/%1/stat").arg(aPid));
  const qsizetype lEnd = lStat.lastIndexOf(')');
  return lEnd > 0 && lStat.size() > lEnd + 2 && lStat[lEnd + 2] != 'Z';
}

} // namespace

// A desktop opener that starts a browser which was not running stays until
// the browser ends. Quitting then must end Kelno cleanly and leave it running.
TEST(StartedPrograms, QuittingLeavesAHelpPageOpenerRunning)
{
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed";
  const TXServer lServer(QStringLiteral("1280x1024x24"), true);
  if (!lServer.Missing().isEmpty())
    GTEST_SKIP() << lServer.Missing().toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb or openbox did not start";

  TKelnoRun lRun;
  const QString lRecord = lRun.Home.File(QStringLiteral("opener.pid"));
  const QString lOpener = lRun.Home.Write(
      QStringLiteral("bin/xdg-open"),
      QStringLiteral("#!/bin/sh\necho $$ > '%1.new'\nmv '%1.new' '%1'\nexec sleep 120\n").arg(lRecord).toUtf8());
  QFile::setPermissions(lOpener, QFile::permissions(lOpener) | QFile::ExeOwner);
  lRun.Environment = {{QStringLiteral("DISPLAY"), lServer.Display()},
                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                      {QStringLiteral("PATH"), lRun.Home.File(QStringLiteral("bin")) + QLatin1Char(':')
                                                   + QString::fromLocal8Bit(qgetenv("PATH"))}};
  QProcess lKelno;
  lRun.Start(lKelno, {}, false);
  ASSERT_TRUE(lKelno.waitForStarted());

  QString lWindow;
  ASSERT_TRUE(WaitFor([&] {
    const std::optional<QString> lFound =
        lServer.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("^Kelno Image Explorer")});
    lWindow = lFound ? lFound->section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    return !lWindow.isEmpty();
  })) << "the explorer did not come up";
  const auto lKey = [&](const QString &aKey) {
    lServer.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), lWindow});
    lServer.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), aKey});
  };
  lKey(QStringLiteral("F1"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(lRecord); })) << "the help page was not handed to the opener";
  const qint64 lOpenerPid = TTempFolder::Read(lRecord).trimmed().toLongLong();
  ASSERT_GT(lOpenerPid, 0);

  lKey(QStringLiteral("ctrl+q"));
  const bool lEnded = lKelno.waitForFinished(60000);
  const bool lOpenerLeft = Running(lOpenerPid);
  ::kill(pid_t(lOpenerPid), SIGKILL);
  ASSERT_TRUE(lEnded) << "Kelno did not quit";
  const QString lErrors = QString::fromLocal8Bit(lKelno.readAllStandardError());
  EXPECT_EQ(lKelno.exitStatus(), QProcess::NormalExit) << lErrors.toStdString();
  EXPECT_EQ(lKelno.exitCode(), 0) << lErrors.toStdString();
  EXPECT_TRUE(lOpenerLeft) << "quitting took the opener with it";
  EXPECT_FALSE(lErrors.contains(QLatin1String("QProcess"))) << lErrors.toStdString();
}
