#pragma once
// The real program, started as a user or a script starts it, in a home
// folder of its own, which is also its working folder.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KelnoDigestZip.h"
#include "core/KnownSettingsFiles.h"
#include "database/DataModule1.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <vector>

inline constexpr char kDataFolder[] = "/.local/share/Tarnwick/Kelno Image Zed Ired Ozizize/";
inline constexpr char kCacheFolder[] = "/.cache/Tarnwick/Kelno Image Zed Ired Ozizize/";

// A small picture with noise, so the encoder has work to do.
inline void MakePhoto(const QString &aFileName, int aWidth, int aHeight)
{
  QImage lImage(aWidth, aHeight, QImage::Format_RGB32);
  QRandomGenerator lRandom(uint(aWidth * 31 + aHeight));
  for (int y = 0; y < aHeight; ++y)
    for (int x = 0; x < aWidth; ++x)
      lImage.setPixel(x, y, qRgb((x * 255) / aWidth, (y * 255) / aHeight, int(lRandom.bounded(256))));
  ASSERT_TRUE(lImage.save(aFileName, "JPG", 90));
}

// A home of its own for each run, and no display unless Environment names
// one: the program must choose the offscreen platform itself.
struct TKelnoRun {
  TTempFolder Home;
  // The program of the build tree unless another is set; Launcher (a program
  // and its arguments) starts it when not empty.
  QString Program = QStringLiteral(KELNO_BINARY);
  QStringList Launcher;
  int ExitCode = -1;
  QString Stdout;
  QString Stderr;
  QMap<QString, QString> Environment; // set for the program after the folders
  QStringList Unset;                  // then taken out of its environment

  void Run(const QStringList &aArguments, bool aWithWindows)
  {
    QProcess lProcess;
    Start(lProcess, aArguments, aWithWindows);
    ASSERT_TRUE(lProcess.waitForFinished(60000)) << "Kelno did not end";
    ASSERT_EQ(lProcess.exitStatus(), QProcess::NormalExit);
    ExitCode = lProcess.exitCode();
    Stdout = QString::fromLocal8Bit(lProcess.readAllStandardOutput());
    Stderr = QString::fromLocal8Bit(lProcess.readAllStandardError());
  }

  // Starts the program in aProcess without waiting for it.
  void Start(QProcess &aProcess, const QStringList &aArguments, bool aWithWindows)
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
    for (auto it = Environment.cbegin(); it != Environment.cend(); ++it)
      lEnv.insert(it.key(), it.value());
    for (const QString &lName : Unset)
      lEnv.remove(lName);
    QFile::setPermissions(Home.File(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    aProcess.setProcessEnvironment(lEnv);
    aProcess.setWorkingDirectory(Home.Path());
    const QStringList lCommand = Launcher + QStringList{Program} + aArguments;
    aProcess.start(lCommand.first(), lCommand.mid(1));
  }

  QString DataFile(const char *aName) const { return Home.Path() + QLatin1String(kDataFolder) + QLatin1String(aName); }

  // aFile as one this account saved or allowed.
  void Know(const QString &aFile) const
  {
    TKnownSettingsFiles(DataFile("known_settings_files")).Remember(TTempFolder::Read(aFile));
  }

  // Each line is "<date> <time> <message>"; the file ends with a line break.
  QStringList LogLines() const
  {
    QStringList lLines = QString::fromUtf8(TTempFolder::Read(DataFile("kelno.log"))).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lLines.last().isEmpty()) << "the last line ends with a line break";
    lLines.removeLast();
    return lLines;
  }
};

// The folders' records, written into a run's image database before the
// program starts.
inline void SaveFolderRecords(const QString &aDatabaseFile, const std::vector<TFolderInfo> &aFolders)
{
  const TKelnoSettings lSaved = Settings;
  Settings.DatabaseFile = aDatabaseFile;
  {
    TDataModule1 lModule;
    for (const TFolderInfo &f : aFolders)
      lModule.SaveFolderInfo(f);
  }
  Settings = lSaved;
}

// Two pictures in "photos" and "gallery.kln" publishing to the FTP server on
// aPort of 127.0.0.1 as user "ann"; the gallery file's name.
inline QString GalleryWithServer(TKelnoRun &r, int aPort, const QString &aPassword)
{
  QDir().mkpath(r.Home.File(QStringLiteral("photos")));
  for (const char *lName : {"harbour.jpg", "tower.jpg"}) {
    QImage lImage(320, 240, QImage::Format_RGB32);
    lImage.fill(QColor(30, 120, 200));
    EXPECT_TRUE(lImage.save(r.Home.File(QStringLiteral("photos/") + QLatin1String(lName)), "JPG"));
  }
  const QString lText = QStringLiteral("\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n"
                                       "[Publish]\r\nPublishType=0\r\nLocationTitle=Test server\r\n"
                                       "RemoteFolder=/www/gallery\r\nURL=http://127.0.0.1/gallery/\r\n"
                                       "FTPServer=127.0.0.1\r\nPort=%1\r\nUser=ann\r\nPassword=%2\r\nPassive=1\r\n")
                            .arg(aPort)
                            .arg(K8EncodeString(aPassword));
  return r.Home.Write(QStringLiteral("gallery.kln"), lText.toUtf8());
}

// "-n -a -p" of aGallery from "photos" into "web".
inline QStringList PublishRunArguments(TKelnoRun &r, const QString &aGallery)
{
  return {QStringLiteral("-n"),
          QStringLiteral("-a"),
          QStringLiteral("-p"),
          QStringLiteral("-source"),
          r.Home.File(QStringLiteral("photos")),
          QStringLiteral("-target"),
          r.Home.File(QStringLiteral("web")),
          aGallery};
}

// Every entry below aFolder but those below aSkipped, with its size and time.
inline std::map<QString, QString> Snapshot(const QString &aFolder, const QStringList &aSkipped)
{
  std::map<QString, QString> lEntries;
  QDirIterator it(aFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString lPath = it.next();
    if (std::any_of(aSkipped.begin(), aSkipped.end(),
                    [&lPath](const QString &s) { return lPath == s || lPath.startsWith(s + QLatin1Char('/')); }))
      continue;
    const QFileInfo lInfo = it.fileInfo();
    lEntries[lPath] =
        QString::number(lInfo.size()) + QLatin1Char(' ') + QString::number(lInfo.lastModified().toMSecsSinceEpoch());
  }
  return lEntries;
}

// The run's own folders: home, program data, options and the target.
inline QStringList RunFolders(const TKelnoRun &r, const QString &aTarget)
{
  QStringList l{aTarget};
  for (const char *lSub : {"/.local", "/.config", "/.cache", "/runtime", "/tmp"})
    l << r.Home.Path() + QLatin1String(lSub);
  return l;
}
