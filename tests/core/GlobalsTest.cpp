/*
 * Checks that starting the globals fills Settings with paths under the XDG folders, creates those
 * folders and finds the shipped data, and that ending them frees the shared text list.
 * InitializeGlobals and FinalizeGlobals work on process-wide state, so each test that calls the
 * first ends with the second. ReadWave takes apart the shipped sound so that its format, length
 * and loudness can be checked.
 */
#include "core/Globals.h"
#include "common/TestUtil.h"
#include "core/ListInfoText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>

TEST(GlobalsTest, InitializeSetsPathsUnderTheXdgFoldersAndCreatesThem)
{
  const QString lData = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  const QString lCache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
  const QString lApp = QStringLiteral("/Tarnwick/Kelno Image Zed Ired Ozizize/");
  // Both folders go first, so that finding them later proves that InitializeGlobals made them, not
  // an earlier run.
  QDir(lData + lApp).removeRecursively();
  QDir(lCache + lApp).removeRecursively();

  InitializeGlobals();
  EXPECT_EQ(Settings.KelnoAppDataPath, lData + lApp);
  EXPECT_EQ(Settings.KelnoCommonDataPath, lData + lApp);
  EXPECT_EQ(Settings.KelnoLocalAppDataPath, lCache + lApp);
  EXPECT_TRUE(QFileInfo(Settings.KelnoCommonDataPath).isDir());
  EXPECT_TRUE(QFileInfo(Settings.KelnoLocalAppDataPath).isDir());
  EXPECT_EQ(Settings.LogFullFileName, lData + lApp + QStringLiteral("kelno.log"));
  EXPECT_EQ(Settings.DatabaseFile, lData + lApp + QStringLiteral("kelno.sqlite"));
  EXPECT_EQ(Settings.ThumbnailCacheDBFilename, lCache + lApp + QStringLiteral("CacheDB.SQLite"));
  EXPECT_EQ(Settings.ThumbnailCacheFolder, lCache + lApp + QStringLiteral("Thumbnail Cache"));
  EXPECT_EQ(Settings.TemplatesPath, Settings.TemplatesFolder + QLatin1Char('/'));
  EXPECT_EQ(Settings.GalleryStylesPath, Settings.LayoutsPath + QStringLiteral("Gallery/"));
  EXPECT_TRUE(Settings.KelnoPath.endsWith(QLatin1Char('/')));
  // The pictures the generator copies or builds from are shipped.
  for (const QString *lShipped : {&Settings.NoImageFoundFullFilename, &Settings.SpacerFullFileName})
    EXPECT_TRUE(QFileInfo(*lShipped).isFile()) << lShipped->toStdString();
  EXPECT_GT(Settings.KelnoVersion.Build, 2530);
  ASSERT_NE(ImageExplorerInfoTexts, nullptr);
  EXPECT_EQ(ImageExplorerInfoTexts->Count(), 0);

  FinalizeGlobals();
  EXPECT_EQ(ImageExplorerInfoTexts, nullptr);
}

TEST(GlobalsTest, ShippedDataIsFoundBesideTheInstalledProgramFirst)
{
  TTempFolder t;
  QDir().mkpath(t.File(QStringLiteral("prefix/bin")));
  QDir().mkpath(t.File(QStringLiteral("prefix/share/kelno")));
  QDir().mkpath(t.File(QStringLiteral("bare/bin")));
  const QString lInstalled = t.File(QStringLiteral("prefix/share/kelno/"));
  // Asked with and without the slash at the end, the same folder must come back, itself with a
  // slash.
  EXPECT_EQ(ShippedDataPath(t.File(QStringLiteral("prefix/bin/"))), lInstalled);
  EXPECT_EQ(ShippedDataPath(t.File(QStringLiteral("prefix/bin"))), lInstalled);
  // A program outside the build tree never falls back on the build tree's data.
  EXPECT_EQ(ShippedDataPath(t.File(QStringLiteral("bare/bin"))), t.File(QStringLiteral("bare/share/kelno/")));
  // The test programs live in the build tree, whose copy of the data they use
  // (never the source tree's).
  const QString lBuildTree = KelnoShippedDataPath();
  EXPECT_TRUE(QFileInfo::exists(lBuildTree + QStringLiteral("DefaultTemplates/indexpage.html")));
  // canonicalPath resolves links and parent steps, so two spellings of one folder could not pass
  // as different.
  EXPECT_NE(QDir(lBuildTree).canonicalPath(), QDir(QStringLiteral(KELNO_TEST_DATA "/../../resources")).canonicalPath());
}

namespace {

struct TWaveInfo {
  quint16 Format = 0, Channels = 0, Bits = 0;
  quint32 Rate = 0;
  std::vector<qint16> Samples;
};

// The PCM format and 16-bit samples of a RIFF WAVE file.
TWaveInfo ReadWave(const QString &aFileName)
{
  const QByteArray lData = TTempFolder::Read(aFileName);
  TWaveInfo w;
  if (!lData.startsWith("RIFF") || lData.mid(8, 4) != "WAVE")
    return w;
  // WAVE numbers are stored low byte first: the bytes 22 56 in hexadecimal give 0x5622, which is
  // 22050.
  const auto lU16 = [&](qsizetype i) { return quint16(uchar(lData[i]) | uchar(lData[i + 1]) << 8); };
  const auto lU32 = [&](qsizetype i) { return quint32(lU16(i)) | quint32(lU16(i + 2)) << 16; };
  // Chunks start after the 12 bytes of RIFF header, each with 8 bytes of name and size. Unknown
  // ones are stepped over; one that claims to reach past the end stops the walk with what was read
  // so far.
  for (qsizetype i = 12; i + 8 <= lData.size();) {
    const QByteArray lId = lData.mid(i, 4);
    const qsizetype lSize = lU32(i + 4);
    const qsizetype lBody = i + 8;
    if (lBody + lSize > lData.size())
      break;
    if (lId == "fmt ") {
      w.Format = lU16(lBody);
      w.Channels = lU16(lBody + 2);
      w.Rate = lU32(lBody + 4);
      w.Bits = lU16(lBody + 14);
    } else if (lId == "data") {
      for (qsizetype s = lBody; s + 1 < lBody + lSize; s += 2)
        w.Samples.push_back(qint16(lU16(s)));
    }
    // A chunk of odd size is followed by a filler byte: a body at 20 with size 5 puts the next
    // chunk at 26.
    i = lBody + lSize + (lSize & 1);
  }
  return w;
}

} // namespace

TEST(GlobalsTest, TheShippedFilesThePathsNameAreThere)
{
  InitializeGlobals();
  for (const QString &lFile :
       {Settings.OriginalTemplatesFolder + QStringLiteral("/indexpage.html"), Settings.SpacerFullFileName,
        Settings.KelnoHelpFile, Settings.KelnoCDRunFullFileName, Settings.DefaultSoundNotificationFullFileName})
    EXPECT_TRUE(QFileInfo(lFile).isFile()) << lFile.toStdString();
  EXPECT_TRUE(QFileInfo(Settings.TemplatesFolder).isDir());

  // The notification: a short, quiet chime.
  const TWaveInfo w = ReadWave(Settings.DefaultSoundNotificationFullFileName);
  EXPECT_EQ(w.Format, 1); // PCM
  EXPECT_EQ(w.Channels, 1);
  EXPECT_EQ(w.Bits, 16);
  EXPECT_EQ(w.Rate, 22050u);
  // At 22050 samples a second on one channel, the bounds mean longer than a tenth of a second and
  // shorter than one second.
  EXPECT_GT(w.Samples.size(), 22050u / 10);
  EXPECT_LT(w.Samples.size(), 22050u);
  int lPeak = 0;
  // Widened to int first, because 32768, the size of the lowest sample, does not fit in 16 bits.
  for (const qint16 s : w.Samples)
    lPeak = std::max(lPeak, std::abs(int(s)));
  // The peak must lie above 1638 and below 16383: audible, yet under half of full scale.
  EXPECT_GT(lPeak, 32767 / 20);
  EXPECT_LT(lPeak, 32767 / 2);
  FinalizeGlobals();
}
