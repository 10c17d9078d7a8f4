// A frames gallery with its index frame at the top, as the designer sets it
// up: one row of thumbnails in a low frame. Measured in Chromium: the row
// keeps the thumbnails' own size (a movie's too) and stays in sight with the
// subfolders beside it.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Generates a frames gallery and measures its index page in headless Chromium, at the height the
// frameset gives the top frame. Measure wraps the page in an iframe of that size, lets a script
// write the thumbnail widths and the row's bottom into the probe page, and reads them from the
// dumped DOM. The test runs the gallery twice, without and with subcategories, and compares the
// measured text with the frame height. Measure does not check that Chromium exists, so the test
// does that first.
class FramesTopFrameTest : public GalleryRunFixture {
protected:
  // Loads aPage in a frame of aWidth x aHeight and returns, per thumbnail of
  // the picture row, "shown width/attribute width", then the row's bottom.
  static QString Measure(const QString &aPage, int aWidth, int aHeight)
  {
    const QString lChromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QDir lFolder = QFileInfo(aPage).dir();
    // The probe lies beside the page, so the iframe can name it by its bare file name.
    const QString lProbe = lFolder.filePath(QStringLiteral("probe.html"));
    QFile lFile(lProbe);
    if (!lFile.open(QIODevice::WriteOnly))
      return QStringLiteral("cannot write the probe page");
    lFile.write(QStringLiteral(R"(<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" src="%1" width="%2" height="%3" style="border:0;display:block"></iframe><pre id="r"></pre>
<script>
document.getElementById('f').addEventListener('load', function () {
  var d = this.contentDocument, out = [], bottom = 0;
  d.querySelectorAll('.thumbnails img').forEach(function (i) {
    var r = i.getBoundingClientRect();
    out.push(Math.round(r.width) + '/' + i.getAttribute('width'));
    bottom = Math.max(bottom, r.bottom);
  });
  document.getElementById('r').textContent = out.join(' ') + ' bottom=' + Math.round(bottom);
});
</script></body></html>)")
                    .arg(QFileInfo(aPage).fileName())
                    .arg(aWidth)
                    .arg(aHeight)
                    .toUtf8());
    lFile.close();
    // A profile folder of its own keeps the browser apart from existing profiles and from the
    // other run.
    TTempFolder lProfile;
    QProcess lBrowser;
    // The probe's script reads the iframe's document, which Chromium refuses between file URLs
    // unless file access is allowed. The virtual time budget gives the load handler time to fill
    // in the result before the DOM is dumped.
    lBrowser.start(lChromium,
                   {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                    QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                    QStringLiteral("--allow-file-access-from-files"), QStringLiteral("--window-size=1600,900"),
                    QStringLiteral("--virtual-time-budget=5000"),
                    QStringLiteral("--user-data-dir=") + lProfile.File(QStringLiteral("p")),
                    QStringLiteral("--dump-dom"), QUrl::fromLocalFile(lProbe).toString()});
    if (!lBrowser.waitForFinished(60000)) {
      lBrowser.kill();
      // Waits for the killed process to end before its QProcess is destroyed.
      lBrowser.waitForFinished();
      // Failure texts go back in place of a measurement; they do not split into the 14 parts the
      // caller requires, so its assertion fails and prints them.
      return QStringLiteral("chromium did not finish");
    }
    // If the load handler has not run, the element is empty and so is the result.
    static const QRegularExpression kResult(QStringLiteral("<pre id=\"r\">([^<]*)</pre>"));
    return kResult.match(QString::fromUtf8(lBrowser.readAllStandardOutput())).captured(1);
  }
};

} // namespace

TEST_F(FramesTopFrameTest, TheRowOfThumbnailsKeepsItsSizeAndStaysInSight)
{
  if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty() || !MakeMovie(QStringLiteral("clip.mp4")))
    GTEST_SKIP() << "chromium or ffmpeg is missing";
  // Twelve pictures, p01.jpg to p12.jpg, and the movie make the 13 thumbnails expected below.
  for (int i = 1; i <= 12; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 400, 300);
  // These folders exist in both runs; only SubcategoriesGenerate decides whether they are used.
  for (const char *lSub : {"one", "two", "three"})
    MakePicture(QLatin1String(lSub) + QStringLiteral("/in.jpg"), 400, 300);
  TKelnoSettings &s = Settings;
  s.GalleryStyle = gsFrames;
  s.FramePosition = fpTop;
  // Far more columns than thumbnails, so that they stay in a single row.
  s.ThumbColumnCount = 999;
  s.SingleIndexPage = true;
  s.GalleryTitle.clear();
  s.ThumbnailTitle.clear();
  s.ThumbMaxWidth = s.ThumbMaxHeight = 160;
  for (const bool lSubcategories : {false, true}) {
    SCOPED_TRACE(lSubcategories ? "with subcategories" : "pictures only");
    s.SubcategoriesGenerate = lSubcategories;
    // Pages left from the first run could otherwise be found by the file search below.
    QDir(fTarget).removeRecursively();
    Run();
    const QString lFrameset = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
    // The top frame has a fixed height and the other takes the rest. Without a match the height
    // becomes 0 and the next assertion fails.
    static const QRegularExpression kRows(QStringLiteral("rows=\"(\\d+),\\*\""));
    const int lHeight = kRows.match(lFrameset).captured(1).toInt();
    ASSERT_GT(lHeight, 160) << lFrameset.toStdString();
    QDirIterator lFind(fTarget, {s.IndexFrameFileNamePrefix + QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(lFind.hasNext());
    const QString lResult = Measure(lFind.next(), 1280, lHeight);
    const QStringList lParts = lResult.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(lParts.size(), 14) << lResult.toStdString(); // 13 thumbnails and the bottom
    for (const QString &lThumbnail : lParts.mid(0, 13)) {
      const QStringList lWidths = lThumbnail.split(QLatin1Char('/'));
      EXPECT_GT(lWidths[0].toInt(), 100) << lResult.toStdString();
      // The width on screen must equal the width attribute: "160/160" passes, while "120/160"
      // would mean the browser had squeezed the thumbnail.
      EXPECT_EQ(lWidths[0], lWidths[1]) << lResult.toStdString();
    }
    // Skips the seven characters of "bottom=", so "bottom=180" gives 180. The bottom is measured
    // from the top of the unscrolled frame, so a value up to lHeight means the row is visible
    // without scrolling.
    EXPECT_LE(lParts.last().mid(7).toInt(), lHeight) << lResult.toStdString();
  }
}
