// The wallpaper picture: the target monitor, the fitting and the file.

#include "explorer/WallpaperFile.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "imaging/Bitmap32.h"
#include "imaging/JpegCodec.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Checks the choice of the monitor size a wallpaper is made for, then the making of the JPEG
// itself. The second test writes a flat-coloured picture for each case, converts it for a 1920 x
// 1080 target and reads the result's size back. It points the global Settings at a temporary
// folder before asking for the output name, because that name is built from the setting.
TEST(Wallpaper, TheTargetIsTheLastTallerOrWiderMonitor)
{
  // Being larger in one dimension is enough for a later monitor: 2560 x 1080 replaces 1920 x 1200
  // by width, and in the opposite order is replaced by it for height.
  const struct {
    QList<QSize> Monitors;
    QSize Target;
  } kCases[] = {
      {{{1920, 1200}, {2560, 1080}}, {2560, 1080}},
      {{{2560, 1080}, {1920, 1200}}, {1920, 1200}},
      {{{1920, 1080}, {1280, 1024}}, {1920, 1080}},
      {{{1280, 1024}, {1280, 1024}}, {1280, 1024}},
      {{}, {0, 0}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(WallpaperTargetSize(c.Monitors), c.Target);
}

TEST(Wallpaper, PicturesAreFittedAndWrittenWithoutMetadata)
{
  const bool lIdentify = !QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty();
  TTempFolder t;
  const TKelnoSettings lSaved = Settings;
  Settings.KelnoLocalAppDataPath = t.File(QStringLiteral("local/"));
  const QString lOut = WallpaperFileName();
  EXPECT_EQ(lOut, t.File(QStringLiteral("local/Kelno Wallpaper.jpg")));
  // Without cropping, 4000 x 3000 scales by 1080/3000 to 1440 x 1080; with it, the width fills
  // 1920 and the surplus height is cut. A Rotation of 9000 is a quarter turn, so the upright
  // picture fills the target.
  const struct {
    QSize Picture;
    int Rotation;
    bool Crop;
    QSize Written;
  } kCases[] = {
      {{4000, 3000}, 0, false, {1440, 1080}},
      {{4000, 3000}, 0, true, {1920, 1080}},
      {{1080, 1920}, 9000, false, {1920, 1080}},
      {{1920, 1080}, 0, false, {1920, 1080}},
  };
  for (const auto &c : kCases) {
    TBitmap32 b(c.Picture.width(), c.Picture.height());
    b.Clear(Color32(200, 20, 20));
    const QString lIn = t.File(QStringLiteral("in.jpg"));
    TJpegMarkers lMarkers;
    lMarkers.Comments << "a comment";
    EncodeJpeg(lIn, b, 90, lMarkers);
    ASSERT_TRUE(MakeWallpaperFile(lIn, c.Rotation, {1920, 1080}, c.Crop, lOut));
    EXPECT_EQ(QImage(lOut).size(), c.Written);
    if (lIdentify) {
      QProcess p;
      // The input has quality 90 and a comment, so "95" with nothing after it shows a fresh
      // encoding that dropped the comment, even where the size stays the same.
      p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h %Q %[comment]"), lOut});
      ASSERT_TRUE(p.waitForFinished(60000));
      EXPECT_EQ(p.readAllStandardOutput().trimmed(),
                QStringLiteral("%1x%2 95").arg(c.Written.width()).arg(c.Written.height()).toUtf8());
    }
  }
  Settings = lSaved;
}
