// Two unattended runs started at the same moment on one home, as two cron
// jobs of the same minute start them.

#include "KelnoRun.h"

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
