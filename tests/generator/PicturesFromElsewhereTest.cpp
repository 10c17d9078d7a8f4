// What a picture brings from elsewhere, its file name and its metadata,
// stays what it is: the name of one file, and text to the gallery's visitor.

#include "GalleryPagesFixture.h"

#include "core/KelnoErrors.h"
#include "metadata/KelnoExif.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <vector>

class PicturesFromElsewhereTest : public GalleryPagesFixture {};

// A "\" in a picture's name is a character of that name, as on every Linux
// file system: the picture gets its thumbnail, image and page beside the
// others, and the pages find them.
TEST_F(PicturesFromElsewhereTest, PicturesNamedWithABackslashComeOutAsPictures)
{
  const QString kNames[] = {QStringLiteral("AC\\DC live.jpg"), QStringLiteral("x\\..\\..\\victim\\evil.jpg")};
  for (const QString &lName : kNames)
    MakePicture(lName, 120, 90);
  Settings.ImagePageFileNameType = ipfImage;
  const struct {
    TThumbnailLinkType Link;
    const char *Pictures; // the folder of the pictures the pages show
  } kLinks[] = {{tltImagePages, "images/"}, {tltImagePagesOriginal, "originalimages/"}};
  for (const auto &l : kLinks) {
    SCOPED_TRACE(l.Pictures);
    Settings.S_TN.LinkType = l.Link;
    RunGallery();
    const QDir lTarget(fTarget);
    for (const QString &lName : kNames) {
      SCOPED_TRACE(lName.toStdString());
      EXPECT_FALSE(QImage(lTarget.filePath(QStringLiteral("thumbnails/tn") + lName)).isNull());
      EXPECT_FALSE(QImage(lTarget.filePath(QLatin1String(l.Pictures) + lName)).isNull());
      EXPECT_TRUE(QFileInfo(lTarget.filePath(QStringLiteral("pages/") + QFileInfo(lName).completeBaseName()
                                             + QStringLiteral(".html")))
                      .isFile());
    }
    EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
  }
  EXPECT_EQ(QDir(fTarget + QStringLiteral("/thumbnails")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("victim"))));
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/victim")));
}

// A picture whose own file cannot be written where its name says (here a
// symbolic link of that name leads out of the thumbnails folder) is left out
// alone, named in the run's log; the unattended run makes the others.
TEST_F(PicturesFromElsewhereTest, APictureWhoseNameCannotBeWrittenIsLeftOutAlone)
{
  fTemp.Write(QStringLiteral("victim.jpg"), "mine");
  QDir().mkpath(fTarget + QStringLiteral("/thumbnails"));
  ASSERT_TRUE(QFile::link(fTemp.File(QStringLiteral("victim.jpg")), fTarget + QStringLiteral("/thumbnails/tnb.jpg")));
  std::vector<int> lEnds;
  const TTerminateHandler lPrevious = SetTerminateHandler([&lEnds](int aCode) { lEnds.push_back(aCode); });
  SetCommandLineProcessing(true);
  RunGallery();
  SetCommandLineProcessing(false);
  SetTerminateHandler(lPrevious);
  EXPECT_EQ(lEnds, std::vector<int>());
  EXPECT_EQ(TTempFolder::Read(fTemp.File(QStringLiteral("victim.jpg"))), QByteArray("mine"));
  const QStringList lNamed = fRun->LogLines.filter(fSource + QStringLiteral("/b.jpg"));
  ASSERT_EQ(lNamed.size(), 1) << fRun->LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lNamed[0].contains(fTarget + QStringLiteral("/thumbnails/tnb.jpg"))) << lNamed[0].toStdString();
  ASSERT_EQ(SelectedImages->Count(), 2);
  for (int i = 0; i < SelectedImages->Count(); ++i)
    EXPECT_EQ(SelectedImages->Items(i)->SelectedIndex, i);
  EXPECT_EQ(ImagePages().size(), 2);
  EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
  const QString lIndex = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
  EXPECT_FALSE(lIndex.contains(QStringLiteral("tnb.jpg")));
  EXPECT_TRUE(lIndex.contains(QStringLiteral("tnc.jpg")));
}

// Lightbox and Fancybox show the link's title as HTML. The user's own title
// text stays HTML there, while script in a picture's name, JPEG comment and
// IPTC caption is shown as text and never runs when a thumbnail is clicked.
TEST_F(PicturesFromElsewhereTest, BoxStylesShowAPicturesFactsAsText)
{
  if (!HaveTool("chromium") || !HaveTool("exiftool"))
    GTEST_SKIP() << "chromium or exiftool is missing";
  const QString lPicture = MakePicture(QStringLiteral("n<img src=x onerror=ran=1>.jpg"), 400, 300);
  SaveJpegComment(lPicture, QStringLiteral("<img src=x onerror=ran=2>"));
  ASSERT_EQ(RunTool(QStringLiteral("exiftool"),
                    {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                     QStringLiteral("-IPTC:Caption-Abstract=<img src=x onerror=ran=3>"), lPicture})
                .ExitCode,
            0);
  TKelnoSettings &s = Settings;
  s.S_TN.LinkType = tltImages;
  s.ImagePagesCreate = false;
  s.ImageTitle = QStringLiteral("<b>Bold</b> <FileName> | <ImageJPEGComment> | <ImageIPTC Tag=\"Caption\">");
  const struct {
    TGalleryStyle Style;
    const char *Caption; // the element that shows the title
  } kStyles[] = {{gsLightbox, "lbCaption"}, {gsFancybox, "fancybox-title"}};
  QDir().mkpath(fTarget);
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  for (const auto &b : kStyles) {
    SCOPED_TRACE(b.Caption);
    s.GalleryStyle = b.Style;
    RunGallery();
    // The picture's thumbnail is clicked; once its caption is shown, the
    // script in it has had every chance to run.
    const QString lCheck = QStringLiteral(R"(
    w.jQuery.fx.off = true;
    [].filter.call(d.querySelectorAll('a[title]'), function(a) { return a.href.indexOf('%3Cimg') >= 0; })[0].click();
    var lTries = 0;
    (function Look() {
      var c = d.getElementById('%1');
      if ((!c || c.textContent.indexOf('|') < 0) && ++lTries < 40) return setTimeout(Look, 250);
      if (!c) lWrong.push('no caption');
      else {
        if (w.ran) lWrong.push('script ' + w.ran + ' ran');
        if (c.querySelector('img')) lWrong.push('the caption holds a picture element');
        var lText = c.textContent;
        ['n<img src=x onerror=ran=1>.jpg', '| <img src=x onerror=ran=2> |', '| <img src=x onerror=ran=3>'].forEach(
            function(t) { if (lText.indexOf(t) < 0) lWrong.push('"' + t + '" is not in the caption "' + lText + '"'); });
        var lBold = c.querySelector('b');
        if (!lBold || lBold.textContent != 'Bold') lWrong.push('the title\'s own bold text is gone');
      }
      Done();
    })();)")
                               .arg(QLatin1String(b.Caption));
    const TToolResult r =
        Chromium(lServer.Url(WriteHarness({{QStringLiteral("index.html"), kWindows[1], lCheck}})), 15000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << r.Out.toStdString();
  }
}
