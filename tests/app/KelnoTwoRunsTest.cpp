// Unattended runs started at the same moment on one home, as cron jobs of
// the same minute start them, and Kelno's own files they all change.

#include "KelnoRun.h"
#include "core/ProgramOptions.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

// Both make Kelno's own files at once (the thumbnail cache, the image
// database, the options, the log, the data folders), on a home that has
// none yet, and on one whose options come from a build whose thumbnails the
// cache drops at every start. The moment both meet is short, hence rounds.
TEST(KelnoTwoRuns, StartedTogetherBothMakeTheirGallery)
{
  const struct {
    const char *Name;
    QByteArray Options; // the options file when not empty
  } kHomes[] = {
      {"a home that never ran Kelno", {}},
      {"options of a build that empties the thumbnail cache at start",
       "[General]\nKelnoVersionMajor=8\nKelnoVersionBuild=2500\n"},
  };
  constexpr int kRounds = 4;
  for (const auto &h : kHomes)
    for (int lRound = 1; lRound <= kRounds; ++lRound) {
      SCOPED_TRACE(h.Name);
      SCOPED_TRACE(lRound);
      TKelnoRun r;
      ASSERT_TRUE(QDir().mkpath(r.Home.File(QStringLiteral("photos"))));
      MakePhoto(r.Home.File(QStringLiteral("photos/harbour.jpg")), 320, 240);
      if (!h.Options.isEmpty())
        r.Home.Write(QStringLiteral(".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini"), h.Options);
      const QString lGallery =
          r.Home.Write(QStringLiteral("gallery.kln"), "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n");
      QProcess lRuns[2];
      for (int i = 0; i < 2; ++i)
        r.Start(lRuns[i],
                {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"),
                 r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"),
                 r.Home.File(QStringLiteral("web%1").arg(i)), lGallery},
                false);
      for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lRuns[i].waitForFinished(120000)) << "Kelno did not end";
        EXPECT_EQ(lRuns[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lRuns[i].exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(lRuns[i].readAllStandardError()), QString());
        EXPECT_TRUE(QFileInfo::exists(r.Home.File(QStringLiteral("web%1/thumbnails/tnharbour.jpg").arg(i))));
      }
    }
}

// Five "--allow" started together, as a script that allows a folder's
// galleries in the background does, each with several files: every file
// allowed is known afterwards, not only those of the process that wrote last.
TEST(KelnoTwoRuns, FilesAllowedAtOnceAreAllKnown)
{
  constexpr int kRounds = 2, kRuns = 5, kEach = 8;
  for (int lRound = 1; lRound <= kRounds; ++lRound) {
    SCOPED_TRACE(lRound);
    TKelnoRun r;
    QByteArray lContents[kRuns * kEach];
    QStringList lArguments[kRuns];
    for (int i = 0; i < kRuns * kEach; ++i) {
      lContents[i] = QStringLiteral("\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[Run]\r\nRunAfter=echo %1\r\n")
                         .arg(i)
                         .toUtf8();
      lArguments[i % kRuns] << r.Home.Write(QStringLiteral("a%1.kln").arg(i), lContents[i]);
    }
    QProcess lRuns[kRuns];
    for (int i = 0; i < kRuns; ++i)
      r.Start(lRuns[i], QStringList{QStringLiteral("--allow")} + lArguments[i], false);
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(lRuns[i].waitForFinished(120000)) << "Kelno did not end";
      EXPECT_EQ(lRuns[i].exitCode(), 0) << lRuns[i].readAllStandardError().toStdString();
    }
    const TKnownSettingsFiles lKnown(r.DataFile("known_settings_files"));
    for (int i = 0; i < kRuns * kEach; ++i)
      EXPECT_TRUE(lKnown.Knows(lContents[i])) << "a" << i << ".kln";
  }
}

// Unattended runs of four galleries started together each put their
// gallery among the recent files, over what the others saved meanwhile.
TEST(KelnoTwoRuns, RunsAtOnceKeepEachOthersRecentFiles)
{
  constexpr int kRounds = 2, kRuns = 4;
  for (int lRound = 1; lRound <= kRounds; ++lRound) {
    SCOPED_TRACE(lRound);
    TKelnoRun r;
    ASSERT_TRUE(QDir().mkpath(r.Home.File(QStringLiteral("photos"))));
    MakePhoto(r.Home.File(QStringLiteral("photos/harbour.jpg")), 64, 48);
    QStringList lGalleries;
    for (int i = 0; i < kRuns; ++i) {
      lGalleries << r.Home.Write(QStringLiteral("g%1.kln").arg(i),
                                 QStringLiteral("\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[HTML]\r\n"
                                                "GalleryTitle=%1\r\n")
                                     .arg(i)
                                     .toUtf8());
      r.Know(lGalleries.last());
    }
    QProcess lRuns[kRuns];
    for (int i = 0; i < kRuns; ++i)
      r.Start(lRuns[i],
              {QStringLiteral("-n"), QStringLiteral("-h"), QStringLiteral("-source"),
               r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"),
               r.Home.File(QStringLiteral("web%1").arg(i)), lGalleries[i]},
              false);
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(lRuns[i].waitForFinished(120000)) << "Kelno did not end";
      EXPECT_EQ(lRuns[i].exitCode(), 0) << lRuns[i].readAllStandardError().toStdString();
    }
    const TSettingsStore lOptions(r.Home.File(QStringLiteral(".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini")));
    QStringList lRecent;
    for (int n = 1; n <= kMRUMaxFiles; ++n) {
      QString lFile;
      if (lOptions.ReadString(QString::fromLatin1(kOptionsMRUKey), QString::number(n), lFile) == TSettingsStore::rrOk)
        lRecent << lFile;
    }
    lRecent.sort();
    EXPECT_EQ(lRecent, lGalleries);
  }
}
