// Whole galleries with image pages, a movie and the feed, checked by the
// tools visitors' software stands for: tidy, xmllint and headless Chromium
// against a gallery served from 127.0.0.1.

#include "GalleryPagesFixture.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLLightbox.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

class GalleryPagesEndToEndTest : public GalleryPagesFixture {};

TEST_F(GalleryPagesEndToEndTest, MoviesGoWhereTheImagePagesSay)
{
  if (!HaveTool("ffmpeg"))
    GTEST_SKIP() << "ffmpeg is missing";
  ASSERT_TRUE(MakeMovie(QStringLiteral("clip.mp4")));
  ASSERT_TRUE(MakeMovie(QStringLiteral("Our Trip.MP4")));
  Settings.OrigImagesLocationType = flSubfolder;
  Settings.OrigImagesLocation = QStringLiteral("originals");
  RunGallery();
  EXPECT_TRUE(MoviesAreInImagePagesFolder());
  EXPECT_TRUE(QFileInfo::exists(fTarget + QStringLiteral("/pages/clip.mp4")));
  EXPECT_TRUE(QFileInfo::exists(fTarget + QStringLiteral("/pages/our_trip.mp4")));
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/originals/clip.mp4")));
  // Each warning gives the reason that holds where the gallery is seen.
  const QString lWarnings[] = {
      QStringLiteral("Warning: The embedded movie file \"clip.mp4\" will be copied to the image pages folder instead "
                     "of the original images folder: the image page's movie player plays it from beside its page."),
      QStringLiteral("Warning: The movie file \"Our Trip.MP4\" has been named \"our_trip.mp4\" in the gallery: the "
                     "image page's movie player links it by a plain web name (small letters, digits, \"-\" and "
                     "\"_\", up to 32 characters), which every browser and web server reads alike.")};
  for (const QString &lWarning : lWarnings)
    EXPECT_EQ(fRun->LogLines.filter(lWarning).size(), 1) << fRun->LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(fRun->LogLines.filter(QStringLiteral("Windows")), QStringList());

  QDir(fTarget).removeRecursively();
  Settings.ImagePageEmbedMovies = false;
  RunGallery();
  EXPECT_FALSE(MoviesAreInImagePagesFolder());
  EXPECT_TRUE(QFileInfo::exists(fTarget + QStringLiteral("/originals/clip.mp4")));
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/pages/clip.mp4")));
  EXPECT_EQ(fRun->LogLines.filter(QStringLiteral("Windows Media Player")), QStringList());
}

// The gallery title is the user's own text: the folder tags in it are
// replaced in the page title and in the feed alike, and a title without
// tags reaches both as it is, escaped for each.
TEST_F(GalleryPagesEndToEndTest, GalleryTitleWithFolderTags)
{
  const struct {
    const char *GalleryTitle, *PageTitle, *FeedTitle;
  } kCases[] = {
      {"Trip to <FolderName>", "Trip to pictures", "Trip to pictures"},
      {"<FolderTitleOrName> & <GalleryTitle>", "pictures &amp; ", "pictures &amp; &lt;GalleryTitle&gt;"},
      {"Rome & friends", "Rome &amp; friends", "Rome &amp; friends"},
  };
  const QRegularExpression lTitle(QStringLiteral("<title>([^<]*)</title>"));
  for (const auto &c : kCases) {
    Settings.GalleryTitle = QString::fromUtf8(c.GalleryTitle);
    RunGallery();
    const QString lPage = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
    const QString lFeed = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/rss.xml")));
    EXPECT_EQ(lTitle.match(lPage).captured(1), QString::fromUtf8(c.PageTitle)) << c.GalleryTitle;
    EXPECT_EQ(lTitle.match(lFeed).captured(1), QString::fromUtf8(c.FeedTitle)) << c.GalleryTitle;
  }
}

// A title tag left without its ">" shows as typed, in Chromium too: the
// page's own markup after it ("</a>", "</div>") stays where it was.
TEST_F(GalleryPagesEndToEndTest, AnUnclosedTitleTagShowsAsTyped)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const QString lTitle = QStringLiteral("Cam: <ImageExif Tag=Model");
  Settings.ThumbnailTitle = Settings.ImageTitle = lTitle;
  Settings.ImageNavQuickList = true;
  Settings.ImageQuickListTitle = QStringLiteral("<FileIndex> <FileName");
  RunGallery();
  QStringList lPages = ImagePages();
  ASSERT_EQ(lPages.size(), 3);
  lPages.prepend(fTarget + QStringLiteral("/index.html"));
  const QString lShown = QStringLiteral("Cam: &lt;ImageExif Tag=Model");
  for (const QString &lPage : lPages) {
    const TToolResult r = Chromium(QUrl::fromLocalFile(lPage).toString(), 1000);
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_FALSE(r.Out.contains(QStringLiteral("<imageexif"), Qt::CaseInsensitive)) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains(QStringLiteral("<filename"), Qt::CaseInsensitive)) << r.Out.toStdString();
    const bool lIndex = lPage.endsWith(QLatin1String("/index.html"));
    EXPECT_EQ(r.Out.count(lShown + (lIndex ? QStringLiteral("</a>") : QStringLiteral("</div>"))), lIndex ? 3 : 1)
        << r.Out.toStdString();
    if (!lIndex) {
      EXPECT_EQ(r.Out.count(QStringLiteral("&lt;FileName</option>")), 3) << r.Out.toStdString();
    }
  }
}

// A subfolder without pictures stands in the subcategory table with the
// shipped placeholder, made into a thumbnail of its real size.
TEST_F(GalleryPagesEndToEndTest, EmptySubfolderShowsThePlaceholder)
{
  Settings.NoImageFoundFullFilename = KelnoShippedDataPath() + QStringLiteral("images/no_image_found.png");
  ASSERT_TRUE(QFileInfo(Settings.NoImageFoundFullFilename).isFile());
  Settings.SubcategoriesGenerate = true;
  MakeFolder(QStringLiteral("empty"));
  RunGallery();
  ASSERT_EQ(Categories->Count(), 1);
  const TCategoryInfo &c = *Categories->Items(0);
  EXPECT_EQ(c.FullFileName, Settings.NoImageFoundFullFilename);
  const QImage lThumbnail(c.ThumbnailFullFileName);
  ASSERT_FALSE(lThumbnail.isNull()) << c.ThumbnailFullFileName.toStdString();
  EXPECT_GT(c.TNWidth, 0);
  EXPECT_EQ(lThumbnail.size(), QSize(c.TNWidth, c.TNHeight));
  const QString lPage = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<img src=\"") + fRun->PagePass.RelPath_IndexToThumbnails
                             + c.ThumbnailFileName()
                             + QStringLiteral("\" width=\"%1\" height=\"%2\"").arg(c.TNWidth).arg(c.TNHeight)))
      << lPage.toStdString();
}

TEST_F(GalleryPagesEndToEndTest, PagesAndFeedPassTheCheckers)
{
  if (!HaveTool("tidy") || !HaveTool("xmllint") || !HaveTool("ffmpeg"))
    GTEST_SKIP() << "tidy, xmllint or ffmpeg is missing";
  ASSERT_TRUE(MakeMovie(QStringLiteral("clip.mp4")));
  Settings.AddSlideShow = true;
  Settings.SlideShowShowStatus = true;
  Settings.ImageNavQuickList = true;
  Settings.DisableRightClick = true;
  RunGallery();
  const QStringList lPages = ImagePages();
  ASSERT_EQ(lPages.size(), 4) << lPages.join(QLatin1Char(' ')).toStdString();
  for (const QString &lPage : lPages) {
    const TToolResult r = RunTool(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), lPage});
    EXPECT_LT(r.ExitCode, 2) << lPage.toStdString() << "\n" << r.Err.toStdString();
  }
  const QString lFeed = fTarget + QStringLiteral("/rss.xml");
  const TToolResult x = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), lFeed});
  EXPECT_EQ(x.ExitCode, 0) << x.Err.toStdString();
}

// Every default page names its own icon, so the browser asks for no
// "/favicon.ico"; each quick list has a name for screen readers, greyed
// items are marked unavailable, and tidy finds no errors.
TEST_F(GalleryPagesEndToEndTest, DefaultPagesNameAnIconAndLabelTheirLists)
{
  if (!HaveTool("tidy"))
    GTEST_SKIP() << "tidy is missing";
  Settings.ThumbRowCount = 1;
  Settings.ThumbColumnCount = 2;
  Settings.IndexNavQuickList = true;
  Settings.ImageNavQuickList = true;
  RunGallery();
  const QStringList lPages = PagesIn(fTarget) + ImagePages();
  ASSERT_EQ(lPages.size(), 2 + 3) << lPages.join(QLatin1Char(' ')).toStdString();
  const QRegularExpression lSelect(QStringLiteral("<select[^>]*>"));
  const QRegularExpression lLabel(QStringLiteral(" aria-label=\"[^\"]+\""));
  int lMarkedTotal = 0;
  for (const QString &lPage : lPages) {
    const QString lHtml = QString::fromUtf8(TTempFolder::Read(lPage));
    EXPECT_TRUE(lHtml.contains(QStringLiteral("<link rel=\"icon\" href=\"data:,\">"))) << lPage.toStdString();
    QStringList lSelects;
    for (const QRegularExpressionMatch &m : lSelect.globalMatch(lHtml))
      lSelects << m.captured();
    ASSERT_EQ(lSelects.size(), 1) << lPage.toStdString() << ": its quick list";
    EXPECT_TRUE(lLabel.match(lSelects[0]).hasMatch()) << lSelects[0].toStdString();
    const int lMarked =
        lHtml.count(QStringLiteral("<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">"));
    EXPECT_EQ(lMarked, lHtml.count(QStringLiteral("class=\"navigationdisabledtext\""))) << lPage.toStdString();
    lMarkedTotal += lMarked;
    const TToolResult r = RunTool(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), lPage});
    EXPECT_LT(r.ExitCode, 2) << lPage.toStdString() << "\n" << r.Err.toStdString();
  }
  EXPECT_GT(lMarkedTotal, 0) << "the first pages grey out their way back";
}

// On a phone and on a laptop: the thumbnails lie in an even grid, and a large
// picture fits the window with its caption.
TEST_F(GalleryPagesEndToEndTest, PagesFitPhoneAndLaptopWindows)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  MakePicture(QStringLiteral("d.jpg"), 1248, 832);
  MakePicture(QStringLiteral("e.jpg"), 832, 1248);
  Settings.ImageResizeWidth = 1248;
  Settings.ImageResizeHeight = 1248;
  RunGallery();
  const QString lGrid = QStringLiteral(R"(
    var lCells = d.querySelectorAll('td.index_table_cell'), lRows = {};
    if (lCells.length != 5) lWrong.push(lCells.length + ' cells');
    lCells.forEach(function(c) {
      // On a narrow window the cells are tiles of one size.
      if (w.innerWidth < 640 && Math.abs(Rect(c).width - Rect(lCells[0]).width) > 1)
        lWrong.push('cells of unequal width');
      var lTop = Math.round(Rect(c).top), lRow = lRows[lTop] = lRows[lTop] || Rect(c);
      if (Math.abs(Rect(c).height - lRow.height) > 1) lWrong.push('a row of unequal heights');
    });
    Done();)");
  const QString lFit = QStringLiteral(R"(
    var i = d.querySelector('figure img'), c = d.querySelector('figcaption');
    if (Rect(i).left < 0 || Rect(i).right > w.innerWidth) lWrong.push('the picture is wider than the window');
    if (Rect(c).bottom > w.innerHeight) lWrong.push('the caption is below the fold');
    Done();)");
  QStringList lPages{QStringLiteral("index.html")};
  for (int i = 0; i < SelectedImages->Count(); ++i)
    if (SelectedImages->Items(i)->NewWidth >= 832)
      lPages << QStringLiteral("pages/") + SelectedImages->Items(i)->ImagePageFileName();
  ASSERT_EQ(lPages.size(), 1 + 2);
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  QList<TFrameCheck> lFrames;
  for (const TWindowSize &lWindow : kWindows)
    for (const QString &lPage : lPages)
      lFrames.append({lPage, lWindow, lPage == lPages[0] ? lGrid : lFit});
  const TToolResult r = Chromium(lServer.Url(WriteHarness(lFrames)), 5000);
  EXPECT_EQ(Result(r.Out).toStdString(), "ok");
}

TEST_F(GalleryPagesEndToEndTest, PagesWorkInABrowser)
{
  if (!HaveTool("chromium") || !HaveTool("ffmpeg"))
    GTEST_SKIP() << "chromium or ffmpeg is missing";
  ASSERT_TRUE(MakeMovie(QStringLiteral("clip.mp4")));
  Settings.AddSlideShow = true;
  Settings.SlideShowDelay = 1;
  Settings.SlideShowShowStatus = true;
  Settings.SlideShowEnd = seStop;
  Settings.PreloadImages = true;
  Settings.ImageNavQuickList = true;
  RunGallery();
  QString lMoviePage;
  for (int i = 0; i < SelectedImages->Count(); ++i)
    if (SelectedImages->Items(i)->IsEmbeddedMovie)
      lMoviePage = SelectedImages->Items(i)->ImagePageFileName();
  ASSERT_FALSE(lMoviePage.isEmpty());
  const QString lFirst = SelectedImages->Items(0)->ImagePageFileName();

  // Harness pages beside the gallery: the slide show moves on by itself, the
  // movie reports its length.
  fTemp.Write(QStringLiteral("gallery/harness_slides.html"),
              ("<!DOCTYPE html><html><head><title>h</title></head><body><pre id=\"result\"></pre>"
               "<iframe id=\"f\" src=\"pages/"
               + lFirst
               + "\"></iframe><script>"
                 "var lPages = [];"
                 "document.getElementById('f').onload = function() {"
                 "  lPages.push(this.contentWindow.location.pathname.replace(/.*\\//, ''));"
                 "  document.getElementById('result').textContent = lPages.join(' ');"
                 "};</script></body></html>")
                  .toUtf8());
  fTemp.Write(QStringLiteral("gallery/harness_movie.html"),
              ("<!DOCTYPE html><html><head><title>h</title></head><body><pre id=\"result\">none</pre>"
               "<iframe id=\"f\" src=\"pages/"
               + lMoviePage
               + "\"></iframe><script>"
                 "function Check() {"
                 "  var v = document.getElementById('f').contentDocument.querySelector('video');"
                 "  if (v && v.duration > 0) document.getElementById('result').textContent = 'duration ' + v.duration;"
                 "  else setTimeout(Check, 100);"
                 "}"
                 "setTimeout(Check, 100);</script></body></html>")
                  .toUtf8());
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  TToolResult r = Chromium(lServer.Url(QStringLiteral("harness_slides.html")), 8000);
  const QStringList lShown = Result(r.Out).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_GE(lShown.size(), 2) << r.Out.toStdString();
  EXPECT_EQ(lShown[0], lFirst);
  EXPECT_EQ(lShown[1], SelectedImages->Items(1)->ImagePageFileName()) << "the slide show advanced";
  EXPECT_EQ(ConsoleErrors(r.Err), QStringList()) << r.Err.toStdString();

  r = Chromium(lServer.Url(QStringLiteral("harness_movie.html")), 8000);
  EXPECT_TRUE(Result(r.Out).startsWith(QStringLiteral("duration 2"))) << r.Out.toStdString();
  EXPECT_EQ(ConsoleErrors(r.Err), QStringList()) << r.Err.toStdString();
}

// Lightbox and Fancybox from the copied packages: a click on a marked link
// opens the overlay, and on a phone the box with its close button stays
// inside the window.
TEST_F(GalleryPagesEndToEndTest, BoxStylesOpenTheirOverlay)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const struct {
    TGalleryStyle Style;
    const char *Rel, *Overlay, *Box, *Close;
  } lStyles[] = {
      {gsLightbox, "lightbox[kelno]", "lbOverlay", "lbCenter", "lbCloseLink"},
      {gsFancybox, "fancybox_kelno", "fancybox-wrap", "fancybox-wrap", "fancybox-close"},
  };
  MakePicture(QStringLiteral("../gallery/big.jpg"), 500, 375);
  fPass.HTML_Tag_End = QStringLiteral(">");
  fPass.RelPath_IndexToNavImages = QStringLiteral("nav/");
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  for (const auto &b : lStyles) {
    Settings.GalleryStyle = b.Style;
    CopyBoxStyleFilesTo(fTarget + QStringLiteral("/nav"));
    const QString lPage = QStringLiteral("box_%1.html").arg(int(b.Style));
    fTemp.Write(QStringLiteral("gallery/") + lPage,
                QStringLiteral("<!DOCTYPE html><html><head><title>h</title>%1</head><body>"
                               "<a id=\"pic\" href=\"big.jpg\" rel=\"%2\" title=\"Big\">Big</a></body></html>")
                    .arg(GetGalleryStyleHeadCode(fPass), QLatin1String(b.Rel))
                    .toUtf8());
    // The harness waits a moment, as jQuery may bind its handlers after the
    // load event. Without animations (a headless browser runs them slowly) the
    // box takes its place as soon as the picture is in; it is measured once
    // it stands still.
    const QString lCheck = QStringLiteral(R"(
    w.jQuery.fx.off = true;
    d.getElementById('pic').click();
    var lTries = 0, lLast = '';
    (function Measure() {
      var o = d.getElementById('%1'), b = d.getElementById('%2'), c = d.getElementById('%3');
      var lNow = b && c && Rect(c).width > 0 ? JSON.stringify([Rect(b), Rect(c)]) : '';
      if ((lNow == '' || lNow != lLast) && ++lTries < 40) {
        lLast = lNow;
        setTimeout(Measure, 250);
        return;
      }
      if (!o || o.offsetWidth == 0 || w.getComputedStyle(o).display == 'none')
        lWrong.push('no overlay');
      else {
        if (!Inside(b)) lWrong.push('the box spills out of the window');
        if (!Inside(c)) lWrong.push('the close button is out of sight');
      }
      Done();
    })();)")
                               .arg(QLatin1String(b.Overlay), QLatin1String(b.Box), QLatin1String(b.Close));
    const TToolResult r = Chromium(lServer.Url(WriteHarness({{lPage, kPhone, lCheck}})), 15000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << b.Overlay << "\n" << r.Out.toStdString();
    EXPECT_EQ(ConsoleErrors(r.Err), QStringList()) << r.Err.toStdString();
  }
}

// The generated index page of each box style, its scripts deferred: the
// first click on a thumbnail opens the box over the page.
TEST_F(GalleryPagesEndToEndTest, BoxStylesOpenOnTheFirstClickOfAThumbnail)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const struct {
    TGalleryStyle Style;
    const char *Rel, *Overlay;
  } lStyles[] = {
      {gsLightbox, "lightbox[kelno]", "lbOverlay"},
      {gsFancybox, "fancybox_kelno", "fancybox-wrap"},
  };
  TKelnoSettings &s = Settings;
  // Program options, which a new gallery's settings do not reset.
  struct TRestore {
    bool XHTML = Settings.XHTMLCompliant;
    QString DocType = Settings.HTMLDocType;
    ~TRestore()
    {
      Settings.XHTMLCompliant = XHTML;
      Settings.HTMLDocType = DocType;
    }
  } lRestore;
  s.S_TN.LinkType = tltImages;
  s.ImagePagesCreate = false;
  s.XHTMLCompliant = true;
  s.HTMLDocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
  QDir().mkpath(fTarget);
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  for (const auto &b : lStyles) {
    SCOPED_TRACE(b.Overlay);
    s.GalleryStyle = b.Style;
    RunGallery();
    const QString lIndex = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
    EXPECT_EQ(lIndex.count(QStringLiteral("<script type=\"text/javascript\" src=")),
              lIndex.count(QStringLiteral("defer=\"defer\"></script>")));
    // One click, as soon as the page has settled; the box is looked for
    // until it has had time to open.
    const QString lCheck = QStringLiteral(R"(
    w.jQuery.fx.off = true;
    d.querySelector('a[rel="%1"]').click();
    var lTries = 0;
    (function Look() {
      var o = d.getElementById('%2');
      if (o && o.offsetWidth > 0 && w.getComputedStyle(o).display != 'none') return Done();
      if (++lTries < 40) return setTimeout(Look, 250);
      lWrong.push('no box after the first click');
      Done();
    })();)")
                               .arg(QLatin1String(b.Rel), QLatin1String(b.Overlay));
    const TToolResult r =
        Chromium(lServer.Url(WriteHarness({{QStringLiteral("index.html"), kWindows[1], lCheck}})), 15000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << r.Out.toStdString();
    EXPECT_EQ(ConsoleErrors(r.Err), QStringList()) << r.Err.toStdString();
  }
}

// The frameset page speaks the pages' language, fits a phone's window, names
// its frames and its icon; on a phone the index frame at the side leaves the
// picture most of the window, on a laptop it has its own width, and the
// picture's quick list fits its frame.
TEST_F(GalleryPagesEndToEndTest, FramesetFitsAPhone)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  TKelnoSettings &s = Settings;
  s.GalleryStyle = gsFrames;
  s.FramePosition = fpLeft;
  s.IndexFrameWidthAuto = false;
  s.IndexFrameWidth = 388;
  s.ImageNavQuickList = true;
  // Entries as long as a camera's file names make the list wider than the frame.
  s.ImageQuickListTitle = QStringLiteral("<FileIndex> of the holiday: <FileName> <FileName>");
  RunGallery();
  const QString lCheck = QStringLiteral(R"(
    if (d.documentElement.lang != 'en') lWrong.push('no language');
    if (!d.querySelector('link[rel="icon"]')) lWrong.push('no icon');
    var v = d.querySelector('meta[name="viewport"]');
    if (!v || v.content.indexOf('width=device-width') < 0) lWrong.push('no viewport');
    var f = d.getElementsByTagName('frame');
    if (f.length != 2) lWrong.push(f.length + ' frames');
    for (var i = 0; i < f.length; ++i) if (!f[i].title) lWrong.push('frame ' + f[i].name + ' has no title');
    var lIndex = Rect(d.getElementsByName('kelno_index')[0]).width;
    var lPicture = Rect(d.getElementsByName('kelno_main')[0]).width;
    if (w.innerWidth < 776 && lPicture < w.innerWidth / 2) lWrong.push('the picture frame is ' + lPicture + ' wide');
    if (w.innerWidth >= 776 && Math.abs(lIndex - 388) > 2) lWrong.push('the index frame is ' + lIndex + ' wide');
    var p = d.getElementsByName('kelno_main')[0].contentWindow, q = p.document.querySelector('select');
    if (!q) lWrong.push('no quick list');
    else if (q.getBoundingClientRect().left < 0 || q.getBoundingClientRect().right > p.innerWidth)
      lWrong.push('the quick list is cut off in a frame ' + p.innerWidth + ' wide');
    Done();)");
  QList<TFrameCheck> lFrames;
  for (const TWindowSize &lWindow : kWindows)
    lFrames.append({QStringLiteral("index.html"), lWindow, lCheck});
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  const TToolResult r = Chromium(lServer.Url(WriteHarness(lFrames)), 5000);
  EXPECT_EQ(Result(r.Out).toStdString(), "ok") << r.Out.toStdString();
}

// The Mosaic set on a page that holds twelve tiles: a tile for each picture
// only, and the tiles' text as readable as the page's whatever colours HTML
// Design gives the page.
TEST_F(GalleryPagesEndToEndTest, MosaicShowsATileForEachPictureOnly)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  // Three pictures on a page whose template holds twelve tiles.
  Settings.ThumbRowCount = 3;
  Settings.ThumbColumnCount = 4;
  Settings.KelnoTemplatesType = attAdvanced;
  Settings.TemplateName = QStringLiteral("Mosaic");
  const struct {
    const char *Folder;
    const char *Background, *Text, *Link, *Visited;
  } kDesigns[] = {
      {"", "", "", "", ""},
      {"light", "#FFFFFF", "#000000", "#0000FF", "#800080"},
  };
  QStringList lPages;
  for (const auto &c : kDesigns) {
    const QString lFolder = QLatin1String(c.Folder);
    Settings.TargetFolder = lFolder.isEmpty() ? fTarget : fTarget + QLatin1Char('/') + lFolder;
    Settings.IndexBGColor = QLatin1String(c.Background);
    Settings.IndextextColor = QLatin1String(c.Text);
    Settings.IndexlinkColor = QLatin1String(c.Link);
    Settings.IndexvlinkColor = QLatin1String(c.Visited);
    RunGallery();
    lPages << (lFolder.isEmpty() ? QString() : lFolder + QLatin1Char('/')) + QStringLiteral("index.html");
  }
  const QString lCheck = QStringLiteral(R"(
    var lShown = 0;
    d.querySelectorAll('ul.mosaic > li').forEach(function(t) { if (Rect(t).height > 0) ++lShown; });
    if (lShown != 3) lWrong.push(lShown + ' tiles shown');
    function Rgba(c) { var m = c.match(/[\d.]+/g).map(Number); if (m.length < 4) m.push(1); return m; }
    function Backdrop(e) {
      var lLayers = [], c = [255, 255, 255];
      for (var x = e; x; x = x.parentElement) lLayers.unshift(Rgba(w.getComputedStyle(x).backgroundColor));
      lLayers.forEach(function(b) { c = c.map(function(v, i) { return b[i] * b[3] + v * (1 - b[3]); }); });
      return c;
    }
    function Luminance(c) {
      var l = c.map(function(v) { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
      return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    }
    d.querySelectorAll('ul.mosaic > li *').forEach(function(e) {
      var lText = [].some.call(e.childNodes, function(n) { return n.nodeType == 3 && n.textContent.trim(); });
      if (!lText) return;
      var a = Luminance(Rgba(w.getComputedStyle(e).color).slice(0, 3)), b = Luminance(Backdrop(e));
      var lRatio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      if (lRatio < 4.5) lWrong.push('"' + e.textContent.trim() + '" has a contrast of ' + lRatio.toFixed(1));
    });
    Done();)");
  QList<TFrameCheck> lFrames;
  for (const TWindowSize &lWindow : kWindows)
    for (const QString &lPage : lPages)
      lFrames.append({lPage, lWindow, lCheck});
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  const TToolResult r = Chromium(lServer.Url(WriteHarness(lFrames)), 5000);
  EXPECT_EQ(Result(r.Out).toStdString(), "ok") << r.Out.toStdString();
}

// Create HTML alone makes no thumbnails: the Mosaic pages made after another
// set's gallery show the thumbnails that are there, and once Create All has
// made the large tile's own, they show that.
TEST_F(GalleryPagesEndToEndTest, MosaicPagesNameOnlyPicturesThatExist)
{
  RunGallery();
  Settings.KelnoTemplatesType = attAdvanced;
  Settings.TemplateName = QStringLiteral("Mosaic");
  const struct {
    TActionTypeSet Tasks;
    bool LargeTile;
  } kRuns[] = {{ActionBit(watCreateHTML), false}, {TaskSetAll, true}};
  for (const auto &c : kRuns) {
    RunGallery(c.Tasks);
    EXPECT_EQ(MissingLocalFiles(fTarget).join(QStringLiteral("; ")).toStdString(), "");
    const QString lIndex = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
    EXPECT_EQ(lIndex.contains(QStringLiteral("_320x320.jpg\"")), c.LargeTile) << lIndex.toStdString();
  }
}

// A text style's background picture from elsewhere is copied beside the
// page backgrounds, and Chromium, reading the style sheet where it stands,
// shows it on the index and the image pages; one that is missing is told
// once and left out of the style, not linked dead.
TEST_F(GalleryPagesEndToEndTest, TextStyleBackgroundsAreCopiedAndShown)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  QImage lSky(8, 8, QImage::Format_RGB32);
  lSky.fill(QColor(0x87, 0xCE, 0xEB));
  QDir().mkpath(fTemp.File(QStringLiteral("elsewhere")));
  const QString lSkyFile = fTemp.File(QStringLiteral("elsewhere/sky blue (1).png"));
  ASSERT_TRUE(lSky.save(lSkyFile));
  const QString lGone = fTemp.File(QStringLiteral("elsewhere/gone.jpg"));
  const struct {
    TStyleSheetsLocationType StyleSheets;
    TFileLocationType NavImages;
    const char *NavFolder;
  } kCases[] = {{sslEmbedded, flTargetFolder, ""}, {sslHTMLFolder, flSubfolder, "nav"}};
  for (const auto &c : kCases) {
    QDir(fTarget).removeRecursively();
    Settings.StyleSheetsLocationType = c.StyleSheets;
    Settings.NavImagesLocationType = c.NavImages;
    Settings.NavImagesLocation = QLatin1String(c.NavFolder);
    Settings.GalleryTitle_style.background_image = lSkyFile;
    Settings.NavigationText_style.background_image = lSkyFile;
    Settings.ImageTitle_style.background_image = lGone;
    RunGallery();
    const QString lNav = QString(fTarget + QLatin1Char('/') + QLatin1String(c.NavFolder))
                             .replace(QStringLiteral("//"), QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo::exists(QDir(lNav).filePath(QStringLiteral("sky blue (1).png")))) << c.NavFolder;
    EXPECT_EQ(MissingLocalFiles(fTarget).join(QStringLiteral("; ")).toStdString(), "") << c.NavFolder;
    const QString lWarning = QStringLiteral("Warning: The background picture \"%1\" of the text style \"imagetitle\" "
                                            "does not exist: the style is made without it.")
                                 .arg(lGone);
    EXPECT_EQ(fRun->LogLines.filter(lWarning).size(), 1) << fRun->LogLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Settings.ImageTitle_style.background_image, lGone) << "the user's setting stays";

    // Each class's computed background, as the page's own element would
    // have it, loaded by the browser: a picture, or none at all.
    const QString lCheck = QStringLiteral(R"JS(
    var lLeft = 0;
    %1.forEach(function(x) {
      var e = d.createElement('div');
      e.className = x[0];
      d.body.appendChild(e);
      var m = w.getComputedStyle(e).backgroundImage.match(/^url\("(.*)"\)$/);
      if (!x[1]) { if (m) lWrong.push(x[0] + ' links ' + m[1]); return; }
      if (!m) { lWrong.push(x[0] + ' has no background'); return; }
      ++lLeft;
      var i = new w.Image();
      i.onload = function() {
        if (i.naturalWidth != 8) lWrong.push(m[1] + ' is ' + i.naturalWidth + ' wide');
        if (--lLeft == 0) Done();
      };
      i.onerror = function() { lWrong.push(m[1] + ' does not load'); if (--lLeft == 0) Done(); };
      i.src = m[1];
    });
    if (lLeft == 0) Done();)JS");
    const QString lPage = QStringLiteral("pages/") + QFileInfo(ImagePages().value(0)).fileName();
    TWebServer lServer(fTarget);
    ASSERT_TRUE(lServer.Listening());
    const TToolResult r = Chromium(
        lServer.Url(WriteHarness(
            {{QStringLiteral("index.html"), kWindows[1],
              lCheck.arg(
                  QStringLiteral("[['gallerytitle', true], ['navigationtext', true], ['thumbnailtitle', false]]"))},
             {lPage, kWindows[1], lCheck.arg(QStringLiteral("[['navigationtext', true], ['imagetitle', false]]"))}})),
        5000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << c.NavFolder << "\n" << r.Out.toStdString();
  }
}
