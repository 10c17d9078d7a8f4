#include "core/Globals.h"
#include "core/ListInfoText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(GlobalsTest, InitializeSetsPathsUnderTheXdgFoldersAndCreatesThem)
{
  const QString lData = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  const QString lCache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
  const QString lApp = QStringLiteral("/Tarnwick/Kelno Image Zed Ired Ozizize/");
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
