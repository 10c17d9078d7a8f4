// An unattended run where the session names no runtime folder (cron, ssh):
// it makes its gallery and writes nothing else but the program's own data
// folders; the temporary folder is as empty afterwards as before, and no
// sound system leaves folders there or in the home folder.

#include "KelnoRun.h"

#include <QDir>

TEST(UnattendedRunTraces, NothingIsLeftOutsideTheTargetAndTheProgramsOwnFolders)
{
  TKelnoRun r;
  r.Unset << QStringLiteral("XDG_RUNTIME_DIR");
  const QString lHome = r.Home.Path();
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  QDir().mkpath(r.Home.File(QStringLiteral("photos")));
  MakePhoto(r.Home.File(QStringLiteral("photos/harbour.jpg")), 320, 240);
  const QString lGallery =
      r.Home.Write(QStringLiteral("gallery.kln"), "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n");
  // The folders the run is given, there before it as a session has them.
  for (const char *lSub : {"/.config", "/.local/share", "/.cache", "/runtime", "/tmp"})
    QDir().mkpath(lHome + QLatin1String(lSub));
  const QStringList lOwn = {lTarget, lHome + QStringLiteral("/.local/share/Tarnwick"),
                            lHome + QStringLiteral("/.cache/Tarnwick"), lHome + QStringLiteral("/.config/Tarnwick")};
  const auto lBefore = Snapshot(lHome, lOwn);

  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), r.Home.File(QStringLiteral("photos")),
         QStringLiteral("-target"), lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr.toStdString();
  EXPECT_TRUE(QFileInfo::exists(lTarget + QStringLiteral("/index.html")));
  EXPECT_TRUE(QDir(r.Home.File(QStringLiteral("tmp"))).isEmpty())
      << QDir(r.Home.File(QStringLiteral("tmp")))
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
             .join(QLatin1Char(' '))
             .toStdString();
  const auto lAfter = Snapshot(lHome, lOwn);
  for (const auto &[lPath, lStamp] : lAfter)
    EXPECT_EQ(lBefore.count(lPath), 1u) << "new: " << lPath.toStdString();
  for (const auto &[lPath, lStamp] : lBefore)
    EXPECT_EQ(lAfter.count(lPath), 1u) << "gone: " << lPath.toStdString();
}
