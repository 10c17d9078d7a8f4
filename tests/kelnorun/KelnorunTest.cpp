/*
 * Runs the launcher in a temporary folder where a small script stands in for xdg-open, and checks
 * what it hands on, its exit code and its error text. The script writes its arguments to a file
 * that Launch reads back; a missing file means nothing was opened. The last test only asks the
 * file tool what kind of program the Windows build is.
 */
#include "common/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs the launcher with a fake "xdg-open" first in PATH that records its
// arguments, one per line.
struct TLaunch {
  int ExitCode = -1;
  QByteArray StdErr;
  QByteArray Opened; // what the fake opener received; empty when not started
};

TLaunch Launch(const TTempFolder &aFolder, const QStringList &aArguments)
{
  const QString lBin = aFolder.File(QStringLiteral("bin"));
  QDir().mkpath(lBin);
  const QString lRecord = aFolder.File(QStringLiteral("opened.txt"));
  const QString lOpener = lBin + QStringLiteral("/xdg-open");
  aFolder.Write(QStringLiteral("bin/xdg-open"),
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + lRecord.toUtf8() + "'\n");
  // Without the execute right the PATH search would pass over the script and could start an
  // installed opener.
  QFile::setPermissions(lOpener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess lProcess;
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  lEnv.insert(QStringLiteral("PATH"), lBin + QLatin1Char(':') + lEnv.value(QStringLiteral("PATH")));
  lProcess.setProcessEnvironment(lEnv);
  lProcess.setWorkingDirectory(aFolder.Path());
  lProcess.start(QStringLiteral(KELNORUN_BIN), aArguments);
  EXPECT_TRUE(lProcess.waitForFinished(10000));
  TLaunch lResult;
  lResult.ExitCode = lProcess.exitCode();
  lResult.StdErr = lProcess.readAllStandardError();
  // Read as soon as the launcher ends, so the opener has to be done by then.
  if (QFile::exists(lRecord))
    lResult.Opened = TTempFolder::Read(lRecord);
  return lResult;
}

} // namespace

TEST(KelnorunTest, OpensTheFirstArgumentOnly)
{
  TTempFolder lFolder;
  const TLaunch r = Launch(lFolder, {QStringLiteral("my gallery/index.html"), QStringLiteral("ignored")});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Opened, QByteArray("my gallery/index.html\n"));
}

TEST(KelnorunTest, NoArgumentIsReportedAndOpensNothing)
{
  TTempFolder lFolder;
  // No argument and an empty one are treated alike. The folder is shared, so a record from the
  // first run would also fail the second.
  for (const QStringList &lArgs : {QStringList(), QStringList{QString()}}) {
    const TLaunch r = Launch(lFolder, lArgs);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.StdErr.contains("Error: No argument specified.")) << r.StdErr.constData();
    EXPECT_TRUE(r.StdErr.contains("Usage: kelnorun [file]"));
    EXPECT_TRUE(r.Opened.isEmpty());
  }
}

TEST(KelnorunTest, ANameLikeAnOptionStaysAFileName)
{
  TTempFolder lFolder;
  const TLaunch r = Launch(lFolder, {QStringLiteral("--manual")});
  // The added ./ keeps xdg-open from taking the name for an option.
  EXPECT_EQ(r.Opened, QByteArray("./--manual\n"));
}

TEST(KelnorunTest, WindowsLauncherIsAPE32Program)
{
  if (QStandardPaths::findExecutable(QStringLiteral("file")).isEmpty())
    GTEST_SKIP() << "file is not installed (scripts/install-deps.sh)";
  ASSERT_TRUE(QFile::exists(QStringLiteral(KELNORUN_EXE))) << "the build makes it with i686-w64-mingw32-gcc";
  QProcess lFile;
  // With -b the output starts with the kind instead of the file name, as the check below needs.
  lFile.start(QStringLiteral("file"), {QStringLiteral("-b"), QStringLiteral(KELNORUN_EXE)});
  ASSERT_TRUE(lFile.waitForFinished(10000));
  const QByteArray lKind = lFile.readAllStandardOutput();
  EXPECT_TRUE(lKind.startsWith("PE32 executable")) << lKind.constData();
  EXPECT_TRUE(lKind.contains("(GUI)")) << lKind.constData();
  EXPECT_TRUE(lKind.contains("MS Windows")) << lKind.constData();
}
