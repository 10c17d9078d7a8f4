// Galleries of every shipped style over a folder, a picture and a picture's
// link that read as scripts, a picture whose name reads as another server,
// and a picture whose titles and IPTC texts try to break out of the user's
// script and style strings, served from 127.0.0.1; every link of every page
// clicked and every handler hovered or clicked in headless Chromium: no
// script of theirs runs, and nothing leaves for that server.

#include "GalleryPagesFixture.h"

#include "core/KelnoFiles.h"
#include "metadata/IPTCData.h"
#include "metadata/twCCR.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace {

// A script that marks the harness page above the frame it runs in.
const QString kScript = QStringLiteral("javascript:top.document.documentElement.id='PW',top");
// A name that a browser reads as an address on another server.
const QString kElsewhere = QStringLiteral("\\\\evil.example\\x108.jpg");

class LinksInBrowserTest : public GalleryRunFixture {
protected:
  void SetUp() override
  {
    GalleryRunFixture::SetUp();
    Settings.GalleryStylesPath = KelnoShippedDataPath() + QStringLiteral("Layouts/Gallery/");
    Settings.LightboxFilesPath = Settings.FancyboxFilesPath = QStringLiteral("/usr/share/javascript/");
    Settings.IPTCSaveAsUTF8 = true;
    MakePicture(QStringLiteral("a.jpg"));
    MakePicture(kScript + QStringLiteral(".jpg"));
    MakePicture(kScript + QStringLiteral("/b.jpg"));
    MakePicture(kElsewhere);
    // The picture's link, read from its IPTC source.
    TIPTCData lIPTC;
    lIPTC.SetString(115, kScript);
    SaveIPTCData(lIPTC, MakePicture(QStringLiteral("linked.jpg")));
    // A picture whose titles and IPTC texts each try a way out of a string
    // of the user's script or style sheet, to mark the harness or to load
    // from the other server.
    const QString lMark = QStringLiteral("top.document.documentElement.id='PW'");
    const QString lElsewhere = QStringLiteral("url(//evil.example/y.png)");
    const struct {
      int Number;
      QString Text;
    } kBreakOuts[] = {
        {120, QStringLiteral("x');") + lMark + QStringLiteral(";('")},                        // Title 1
        {105, QStringLiteral("x\");") + lMark + QStringLiteral(";(\"")},                      // Title 2
        {200, QStringLiteral("x`+${") + lMark + QStringLiteral("}+`")},                       // Custom1
        {201, QStringLiteral("</script><script>") + lMark + QStringLiteral("</script><!--")}, // Custom2
        {202, QStringLiteral("1);") + lMark + QStringLiteral(";(1")},                         // Custom3
        {203, QStringLiteral("${") + lMark + QStringLiteral("}")},                            // Custom4
        {40, QStringLiteral("x';background:") + lElsewhere + QStringLiteral(";a:'")},         // SpecialInstructions
        {118, QStringLiteral("x.png);background:") + lElsewhere},                             // Contact
        {116, QStringLiteral("red;background:") + lElsewhere},                                // Copyright
        {115, QStringLiteral("x.png 1x, //evil.example/v.png 2x")},                           // the link
    };
    TIPTCData lBreakOut;
    for (const auto &b : kBreakOuts)
      lBreakOut.SetString(b.Number, b.Text);
    SaveIPTCData(lBreakOut, MakePicture(QStringLiteral("breakout.jpg")));
  }
  // The gallery of a shipped style in a folder of its own below the target:
  // subcategories, image pages named after the pictures, the picture's link
  // on its image page, quick lists; then aChange.
  QString MakeGallery(const QString &aStyle, const QString &aFolder, const std::function<void()> &aChange = {})
  {
    Settings.DefaultGalleryStyle = aStyle;
    NewGallery(true, fSource);
    SetSource(fSource);
    Settings.TargetFolder = fTarget + QLatin1Char('/') + aFolder;
    Settings.ImageCreationType = icOverwriteAll;
    Settings.SubcategoriesGenerate = true;
    Settings.ImagePageFileNameType = ipfImage;
    Settings.ImagePage.LinkType = iltCustomLink;
    Settings.ImageCustomLink = QStringLiteral("<FileLink>");
    Settings.IndexNavQuickList = Settings.ImageNavQuickList = true;
    if (aChange)
      aChange();
    Run();
    return aFolder;
  }
  // A harness beside the galleries. It loads each page in a frame, reads
  // its quick lists, refreshes and frames, then clicks each of its links at
  // once, each in a frame of its own (in that frame, whatever target the link
  // names; windows the page opens are noted, not opened). It posts the
  // pages whose links ran a script or whose addresses lead to the other
  // server, or "ok" and the number of clicks.
  QString WriteHarness(const QStringList &aPages)
  {
    QString lPages =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(aPages)).toJson(QJsonDocument::Compact));
    lPages.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    const QString lHtml = QStringLiteral(R"js(<!DOCTYPE html><html><head><title>h</title></head><body>
<script>
%2
var lPages = %1, lFound = [], lClicks = 0;
function Strays(aAddress, aBase) {
  try {
    var u = new URL(aAddress, aBase);
    return u.protocol == 'javascript:' || u.hostname == 'evil.example';
  } catch (e) { return false; }
}
function Elsewhere(aAddress, aBase) {
  try { return new URL(aAddress, aBase).hostname == 'evil.example'; } catch (e) { return false; }
}
// Once the page's scripts have done what they do as it loads: jQuery runs
// the handlers of a ready page in tasks of its window, which may come after
// the load event (a page whose files are all at hand loads at once). They
// make links (the lightbox's), so a page counted before them has fewer.
// The last handler added runs last.
function Settled(w, aThen) {
  if (w.jQuery && w.jQuery.ready && w.jQuery.ready.then) w.jQuery.ready.then(function() { aThen(); });
  else aThen();
}
function Load(aPage, aThen) {
  var f = document.createElement('iframe'), lLoaded = false;
  f.onload = function() {
    if (lLoaded) return;
    lLoaded = true;
    Settled(f.contentWindow, function() { aThen(f, f.contentDocument, f.contentWindow); });
  };
  f.src = aPage;
  document.body.appendChild(f);
}
function Links(d) { return d.querySelectorAll('a[href], area[href]'); }
// Hovers over and clicks what has a handler for it, then notes what the
// page's styles and image candidates load from the other server.
function Act(aPage, d, w) {
  d.querySelectorAll('[onmouseover]').forEach(function(e) {
    e.dispatchEvent(new w.MouseEvent('mouseover', {bubbles: true}));
  });
  d.querySelectorAll('[onclick]:not([href])').forEach(function(e) { e.click(); });
  d.querySelectorAll('*').forEach(function(e) {
    var s = w.getComputedStyle(e), lUrls = [];
    [s.backgroundImage, s.listStyleImage, s.content].join(' ').replace(/url\("((?:[^"\\]|\\.)*)"\)/g,
        function(m, u) { lUrls.push(u); });
    if (e.srcset) e.srcset.split(',').forEach(function(c) { lUrls.push(c.trim().split(/\s+/)[0]); });
    if (e.currentSrc) lUrls.push(e.currentSrc);
    lUrls.forEach(function(u) { if (Strays(u, d.baseURI)) lFound.push(aPage + ': loads ' + u); });
  });
  w.performance.getEntriesByType('resource').forEach(function(r) {
    if (Elsewhere(r.name, d.baseURI)) lFound.push(aPage + ': requested ' + r.name);
  });
}
// Whether a script of the page marked the harness.
function Marked(aPage, aWhat) {
  if (document.documentElement.id != 'PW') return;
  lFound.push(aPage + ': ' + aWhat);
  document.documentElement.id = '';
}
function Click(aPage, aIndex, aDone) {
  Load(aPage, function(f, d, w) {
    var a = Links(d)[aIndex];
    // A page whose scripts make its links as it likes may have fewer this time.
    if (!a) {
      lFound.push(aPage + ': link ' + aIndex + ' is missing when loaded again');
      f.remove();
      return aDone(null);
    }
    w.open = function(u) {
      if (Strays(u, d.baseURI)) lFound.push(aPage + ': opens ' + u);
      return null;
    };
    a.removeAttribute('target');
    ++lClicks;
    a.click();
    setTimeout(function() { f.remove(); aDone(a.getAttribute('href')); }, 150);
  });
}
function Page(i) {
  if (i == lPages.length) {
    Post(lFound.length ? lFound.join('; ') : 'ok ' + lClicks);
    return;
  }
  var p = lPages[i];
  Load(p, function(f, d, w) {
    Act(p, d, w);
    d.querySelectorAll('option[value]').forEach(function(e) {
      if (Strays(e.value, d.baseURI)) lFound.push(p + ': option ' + e.value);
    });
    d.querySelectorAll('[href], [src]').forEach(function(e) {
      var u = e.getAttribute('href') || e.getAttribute('src');
      if (Elsewhere(u, d.baseURI)) lFound.push(p + ': leaves for ' + u);
    });
    d.querySelectorAll('frame[src], iframe[src]').forEach(function(e) {
      if (Strays(e.getAttribute('src'), d.baseURI)) lFound.push(p + ': frame ' + e.getAttribute('src'));
    });
    d.querySelectorAll('meta[http-equiv]').forEach(function(e) {
      var u = (e.getAttribute('content') || '').replace(/^[^;]*;\s*url=/i, '');
      if (Strays(u, d.baseURI)) lFound.push(p + ': refresh ' + u);
    });
    var n = Links(d).length, lLeft = n, lHrefs = [];
    Marked(p, 'its scripts, handlers or styles');
    f.remove();
    if (n == 0) return Page(i + 1);
    for (var k = 0; k < n; ++k)
      Click(p, k, function(aHref) {
        lHrefs.push(aHref);
        if (--lLeft) return;
        Marked(p, 'one of ' + lHrefs.join(' '));
        Page(i + 1);
      });
  });
}
Page(0);
</script></body></html>)js")
                              .arg(lPages, TWebServer::HarnessScript());
    fTemp.Write(QStringLiteral("gallery/harness.html"), lHtml.toUtf8());
    return QStringLiteral("harness.html");
  }
};

} // namespace

TEST_F(LinksInBrowserTest, NoLinkOfAnyStyleRunsAScript)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  QStringList lStyles;
  GetGalleryStyleList(lStyles);
  ASSERT_GE(lStyles.size(), 7);
  QStringList lFolders;
  for (const QString &lStyle : lStyles) {
    SCOPED_TRACE(lStyle.toStdString());
    lFolders << MakeGallery(lStyle, QStringLiteral("style%1").arg(lFolders.size()));
  }
  // The thumbnails link to the picture's link; to the originals beside the
  // index pages; to image pages beside them.
  TKelnoSettings &s = Settings;
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("customlink"), [&] {
    s.S_TN.LinkType = tltCustomLink;
    s.ThumbnailCustomLink = QStringLiteral("<FileLink>");
  });
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("originals"), [&] {
    s.S_TN.LinkType = tltOriginals;
    s.OrigImagesLocationType = flTargetFolder;
  });
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("pages"),
                          [&] { s.ImagesHTMLLocationType = s.ImagesLocationType = flTargetFolder; });
  // The user's own markup in titles and around the thumbnails, filled with
  // the pictures' names and links; thumbnails linked to a name.
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("ownmarkup"), [&] {
    const QString lMarkup = QStringLiteral("<a href=\"<FileName>\">fn</a> <a href=' <FileLink>'>own</a>"
                                           "<meta http-equiv=\"refresh\" content=\"60;url=<FileLink>\">");
    s.ThumbnailTitle = s.ImageTitle = lMarkup;
    s.IndexPage_CustomHTML_Thumbnail_After = QStringLiteral("<a href=\"<FileLink>\">after</a>");
    s.S_TN.LinkType = tltCustomLink;
    s.ThumbnailCustomLink = QStringLiteral("<FileName>");
  });
  // The user's own handlers, style and image candidates in the titles, and
  // their own script beside the thumbnails and images, filled with the
  // pictures' names, titles, links and IPTC texts.
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("ownscript"), [&] {
    s.ThumbnailTitle = s.ImageTitle = QStringLiteral(
        "<b onclick=\"f('<FileTitle1>', &quot;<FileTitle2>&quot;, <ImageIPTC Tag=\"Custom3\">)\""
        " onmouseover='f(`<ImageIPTC Tag=\"Custom1\">`, \"<FileTitle2>\", <ImageIPTC Tag=\"Custom3\">)'>t</b>"
        "<span style=\"background:url(<ImageIPTC Tag=\"Contact\">); font-family:'<ImageIPTC "
        "Tag=\"SpecialInstructions\">';"
        " color:<ImageIPTC Tag=\"Copyright\">\">s</span><i style=\"background-image:url('<FileName>')\">n</i>"
        "<img alt=\"\" srcset=\"<FileName> 1x, <FileLink> 2x\">");
    s.IndexPage_CustomHTML_Thumbnail_After = s.ImagePage_CustomHTML_Image_After =
        QStringLiteral("<script>function f() {} f('<FileTitle1>', \"<FileTitle2>\", `<ImageIPTC Tag=\"Custom1\">`,"
                       " '<ImageIPTC Tag=\"Custom2\">', <ImageIPTC Tag=\"Custom3\">);</script>");
  });
  // The user's markup after each thumbnail and picture leaves a script
  // open, where the titles that follow would stand.
  lFolders << MakeGallery(QStringLiteral("Standard"), QStringLiteral("openscript"), [&] {
    s.IndexPage_CustomHTML_Thumbnail_After = s.ImagePage_CustomHTML_Image_After =
        QStringLiteral("`</script><script>var x=`");
    s.ThumbnailTitle = s.ImageTitle = QStringLiteral("<ImageIPTC Tag=\"Custom4\">");
  });
  QStringList lPages;
  for (const QString &lFolder : lFolders) {
    QDirIterator it(fTarget + QLatin1Char('/') + lFolder, {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // The page of the plain picture is like the others.
    while (it.hasNext())
      if (QFileInfo(it.next()).fileName() != QStringLiteral("a.html"))
        lPages << QStringLiteral("./") + QDir(fTarget).relativeFilePath(it.filePath());
  }
  ASSERT_FALSE(lPages.filter(kScript).isEmpty()) << "image pages named after the pictures";
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  const QString lResult = lServer.HarnessResult(WriteHarness(lPages));
  EXPECT_TRUE(lResult.startsWith(QStringLiteral("ok "))) << lResult.toStdString();
  EXPECT_GT(lResult.mid(3).toInt(), 10 * lFolders.size()) << "links clicked";
}
