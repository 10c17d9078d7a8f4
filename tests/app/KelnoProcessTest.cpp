// The real program, started the way a user or a script starts it.

#include "common/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

constexpr char kDataFolder[] = "/.local/share/Tarnwick/Kelno Image Zed Ired Ozizize/";

// A home of its own for each run, and no display: the program must choose
// the offscreen platform itself.
struct TKelnoRun {
  TTempFolder Home;
  int ExitCode = -1;
  QString Stderr;

  void Run(const QStringList &aArguments, bool aWithWindows)
  {
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    for (const char *lName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      lEnv.remove(QLatin1String(lName));
    if (aWithWindows)
      lEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const struct {
      const char *Name;
      const char *Sub;
    } kFolders[] = {{"HOME", ""},
                    {"XDG_CONFIG_HOME", "/.config"},
                    {"XDG_DATA_HOME", "/.local/share"},
                    {"XDG_CACHE_HOME", "/.cache"},
                    {"XDG_RUNTIME_DIR", "/runtime"},
                    {"TMPDIR", "/tmp"}};
    for (const auto &f : kFolders) {
      const QString lPath = Home.Path() + QLatin1String(f.Sub);
      QDir().mkpath(lPath);
      lEnv.insert(QLatin1String(f.Name), lPath);
    }
    QFile::setPermissions(Home.File(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess lProcess;
    lProcess.setProcessEnvironment(lEnv);
    lProcess.start(QStringLiteral(KELNO_BINARY), aArguments);
    ASSERT_TRUE(lProcess.waitForFinished(60000)) << "Kelno did not end";
    ASSERT_EQ(lProcess.exitStatus(), QProcess::NormalExit);
    ExitCode = lProcess.exitCode();
    Stderr = QString::fromLocal8Bit(lProcess.readAllStandardError());
  }

  QString DataFile(const char *aName) const { return Home.Path() + QLatin1String(kDataFolder) + QLatin1String(aName); }

  // Each line is "<date> <time> <message>".
  QStringList LogLines() const
  {
    return QString::fromUtf8(TTempFolder::Read(DataFile("kelno.log"))).split(QStringLiteral("\r\n"));
  }
};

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
      {"gallery file without the gallery run",
       {QStringLiteral("-N"), QStringLiteral("-a"), QStringLiteral("-target"), QStringLiteral("%1/out"),
        QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Would run: thumbnails, images, HTML pages for \"%1/gallery.kln\" (source folder \"\", "
                       "target folder \"%1/out\")"),
        QStringLiteral("Error: Creating galleries is not available in this build yet; nothing was created."),
        QStringLiteral("Terminating Kelno")}},
      {"gallery file with windows",
       {QStringLiteral("--all"), QStringLiteral("%1/gallery.kln")},
       "[Version]\r\nMajor=8\r\n",
       1,
       {QStringLiteral("Error: Creating galleries is not available in this build yet; nothing was created."),
        QStringLiteral("Terminating Kelno")},
       true},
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

    // Start-up opened the database; shutdown saved the options and left no baseline file behind.
    EXPECT_TRUE(QFileInfo::exists(lRun.DataFile("kelno.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(lFolder + QStringLiteral("/.config/Tarnwick/Kelno Image Zed Ired Ozizize.ini")));
    EXPECT_TRUE(QDir(lFolder + QStringLiteral("/tmp")).entryList({QStringLiteral("NewKelnoFile*")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/runtime/TarnwickKelno")));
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
