// The shipped gallery styles are exactly what the style tool writes, so an
// edit to either the files or the tool's table cannot drift from the other.

#include "common/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

TEST(ShippedStylesTest, ShippedFilesAreWhatTheToolWrites)
{
  TTempFolder lHome;
  const QString lOut = lHome.File(QStringLiteral("styles"));
  QProcess lTool;
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  // The user's own options and data must not reach the files.
  for (const char *lName : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    lEnv.insert(QLatin1String(lName), lHome.Path());
  lTool.setProcessEnvironment(lEnv);
  lTool.start(QStringLiteral(KELNO_MAKE_STYLES), {lOut});
  ASSERT_TRUE(lTool.waitForFinished(60000));
  ASSERT_EQ(lTool.exitCode(), 0) << lTool.readAllStandardError().toStdString();

  const QString lShipped = QStringLiteral(KELNO_SOURCE_TREE "/resources/Layouts/Gallery");
  const QStringList lNames = QDir(lShipped).entryList({QStringLiteral("*.kls")}, QDir::Files, QDir::Name);
  EXPECT_EQ(QDir(lOut).entryList({QStringLiteral("*.kls")}, QDir::Files, QDir::Name), lNames);
  EXPECT_GE(lNames.size(), 7);
  for (const QString &lName : lNames)
    EXPECT_EQ(TTempFolder::Read(lOut + QLatin1Char('/') + lName),
              TTempFolder::Read(lShipped + QLatin1Char('/') + lName))
        << lName.toStdString() << " differs: scripts/make-styles.sh writes it again";
}

// Every style names its index pages after the gallery's title, the frame
// styles too, whose frames show no title: the browser's tab does.
TEST(ShippedStylesTest, EveryStyleNamesItsPagesAfterTheGallery)
{
  const QString lShipped = QStringLiteral(KELNO_SOURCE_TREE "/resources/Layouts/Gallery/");
  const QStringList lNames = QDir(lShipped).entryList({QStringLiteral("*.kls")}, QDir::Files, QDir::Name);
  for (const char *lFrameStyle : {"Frames.kls", "Frames Top.kls"})
    EXPECT_TRUE(lNames.contains(QLatin1String(lFrameStyle))) << lFrameStyle;
  for (const QString &lName : lNames) {
    const QSettings lStyle(lShipped + lName, QSettings::IniFormat);
    EXPECT_EQ(lStyle.value(QStringLiteral("HTML/IndexPageCaption")).toString(), QStringLiteral("<GalleryTitle>"))
        << lName.toStdString();
  }
}
