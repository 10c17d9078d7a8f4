// The real program's unattended multi-folder batch: "-n -m -a" makes one
// gallery per checked folder of the tree, each with its own style; a gallery
// file from elsewhere makes none until it is allowed or "-target" names
// where they go.

#include "KelnoRun.h"
#include "core/Globals.h"
#include "database/DataModule1.h"

#include <QImageReader>
#include <memory>

namespace {

// The longest side, in pixels, of the pictures in the gallery's thumbnails folder. A file that
// cannot be read as a picture has an invalid size of -1x-1 and changes nothing, so 0 means there
// is no readable thumbnail.
int ThumbnailSide(const QString &aGallery)
{
  int lSide = 0;
  for (const QFileInfo &f : QDir(aGallery + QStringLiteral("/thumbnails")).entryInfoList(QDir::Files)) {
    const QSize s = QImageReader(f.absoluteFilePath()).size();
    lSide = std::max({lSide, s.width(), s.height()});
  }
  return lSide;
}

} // namespace

// Runs the same gallery file three times: refused, then with "-target", then as a known file. The
// order matters, because the "web" folder must stay absent through the first two runs and only the
// third may make it.
TEST(KelnoMultiFolderRun, EveryCheckedFolderBecomesAGalleryWithItsOwnStyle)
{
  TKelnoRun r;
  const QString lRoot = r.Home.File(QStringLiteral("photos"));
  const QString lWeb = r.Home.File(QStringLiteral("web"));
  for (const char *p : {"harbour.jpg", "2010/tower.jpg", "2010/boats.jpg", "2011/market.jpg"}) {
    const QString lFile = lRoot + QLatin1Char('/') + QLatin1String(p);
    QDir().mkpath(QFileInfo(lFile).absolutePath());
    MakePhoto(lFile, 320, 240);
  }
  const QString lStyle =
      r.Home.Write(QStringLiteral("small.kls"), "[Version]\r\nKelnoVersionMajor=8\r\n\r\n[ThumbNail]\r\n"
                                                "ThumbMaxWidth=40\r\nThumbMaxHeight=40\r\n\r\n");
  TFolderInfo l2010, l2011;
  l2010.FullName = lRoot + QStringLiteral("/2010");
  l2010.Selected = true;
  l2010.StyleFullFileName = lStyle;
  l2011.FullName = lRoot + QStringLiteral("/2011");
  l2011.Selected = false;
  // DataFile("") is the folder of the database, made first so that the records can be written into
  // it.
  QDir().mkpath(r.DataFile(""));
  // Only the subfolders get a record, 2010 checked and 2011 unchecked. The root has none, yet the
  // runs below still expect a gallery for it.
  SaveFolderRecords(r.DataFile("kelno.sqlite"), {l2010, l2011});
  const QString lGallery =
      r.Home.Write(QStringLiteral("gallery.kln"),
                   (QStringLiteral("\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[Thumbnail]\r\n"
                                   "ImageCreationType=1\r\n\r\n[HTML]\r\nMFSourceFolder=%1\r\nMFTargetFolderType=2\r\n"
                                   "MFTargetFolder=%2\r\n\r\n")
                        .arg(lRoot, lWeb))
                       .toUtf8());

  r.Run({QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), lGallery}, true);
  EXPECT_NE(r.ExitCode, 0);
  EXPECT_TRUE(r.LogLines()
                  .join(QLatin1Char('\n'))
                  .contains(QStringLiteral("Or choose a target folder of your own in the multi-folder window.")));
  EXPECT_FALSE(QFileInfo::exists(lWeb));

  // A target tree the user names is the user's own, named from where Kelno
  // starts.
  const QString lMine = r.Home.File(QStringLiteral("mine"));
  r.Run({QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), QStringLiteral("-target"),
         QStringLiteral("mine"), lGallery},
        true);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(lMine + QStringLiteral("/index.html")));
  EXPECT_TRUE(QFileInfo::exists(lMine + QStringLiteral("/2010/index.html")));
  // The folder named on the command line takes the place of the file's MFTargetFolder, so nothing
  // may appear there.
  EXPECT_FALSE(QFileInfo::exists(lWeb));

  // This has to come after the two runs above, which need the file to be still unknown; from here
  // on its own MFTargetFolder counts.
  r.Know(lGallery);
  r.Run({QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("-a"), lGallery}, true);
  const QString lLog = r.LogLines().join(QLatin1Char('\n'));
  ASSERT_EQ(r.ExitCode, 0) << lLog.toStdString() << r.Stderr.toStdString();
  EXPECT_TRUE(lLog.contains(QStringLiteral("Start multi-folder processing. Root folder: ") + lRoot));
  EXPECT_TRUE(lLog.contains(QStringLiteral("Multi-folder processing completed successfully"))) << lLog.toStdString();
  EXPECT_TRUE(QFileInfo::exists(lWeb + QStringLiteral("/index.html")));
  EXPECT_TRUE(QFileInfo::exists(lWeb + QStringLiteral("/2010/index.html")));
  EXPECT_FALSE(QFileInfo::exists(lWeb + QStringLiteral("/2011")));
  // The gallery file sets no thumbnail size, so the root is expected at 100: a 320x240 photo
  // becomes 100x75. The style of 2010 allows 40x40, which gives 40x30, and must not reach the
  // root's gallery.
  EXPECT_EQ(ThumbnailSide(lWeb), 100);
  EXPECT_EQ(ThumbnailSide(lWeb + QStringLiteral("/2010")), 40);
}
