/*
 * Starts this same test program again under uid 65534, either to run the current test or, as a
 * trial, only to list its tests. The trial tells in words why a start fails, while the real run
 * gives just an exit code and output, so CannotRunThisTestAsNobody is the one to ask first.
 */
#include "common/AsNobody.h"
#include "common/AnotherAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

TChildRun RunThisTestAsNobody(const QString &aFolder, const QMap<QString, QString> &aEnvironment)
{
  // Up to the test program's own temporary root (HOME), which is private.
  const QString lRoot = QDir(qEnvironmentVariable("HOME")).absolutePath();
  // With the root /tmp/r and aFolder /tmp/r/a/b, this opens b, a and r, then stops. A folder
  // outside the root is left as it is.
  for (QString lPath = QFileInfo(aFolder).absoluteFilePath(); lPath.startsWith(lRoot) && lPath.size() >= lRoot.size();
       lPath = QFileInfo(lPath).absolutePath()) {
    QFile::setPermissions(lPath, QFile::permissions(lPath) | QFile::ExeOther);
    if (lPath == lRoot)
      break;
  }
  // Null when no test is running, so this must be called from within a test body or fixture.
  const ::testing::TestInfo *lTest = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  // The child makes its own temporary root, where it may write.
  lEnvironment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
  // Added last, so the caller's values win over inherited ones and over TMPDIR.
  for (auto i = aEnvironment.begin(); i != aEnvironment.end(); ++i)
    lEnvironment.insert(i.key(), i.value());
  QProcess p;
  p.setProcessEnvironment(lEnvironment);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                      QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                      QStringLiteral("--gtest_filter=%1.%2")
                                          .arg(QLatin1String(lTest->test_suite_name()), QLatin1String(lTest->name()))});
  TChildRun r;
  // Also false when setpriv could not be started. Either way the result keeps exit code -1 and no
  // output.
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.Output = QString::fromUtf8(p.readAll());
  // A child ended by a crash counts as -1 too, whatever exitCode() holds.
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

QString CannotRunThisTestAsNobody()
{
  QString lWhyNot;
  const QStringList lLauncher = NobodyLauncher(&lWhyNot);
  if (lLauncher.isEmpty())
    return lWhyNot;
  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  lEnvironment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp")); // as RunThisTestAsNobody gives it
  QProcess p;
  p.setProcessEnvironment(lEnvironment);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // Listing loads the whole program without running a test, so it shows whether nobody can reach
  // and start the file.
  p.start(lLauncher.first(), lLauncher.mid(1)
                                 << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_list_tests"));
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("the account nobody cannot start this test program here: ")
           + QString::fromLocal8Bit(p.readAll()).trimmed();
  return QString();
}
