// Galleries of every shipped style over a folder, a picture and a picture's
// link that read as scripts, and a picture whose name reads as another
// server, served from 127.0.0.1 and every link of every page clicked in
// headless Chromium: none runs, and none leaves for that server.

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
  // names; windows the page opens are noted, not opened). It reports the
  // pages whose links ran a script or whose addresses lead to the other
  // server, or "ok" and the number of clicks.
  QString WriteHarness(const QStringList &aPages)
  {
    QString lPages =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(aPages)).toJson(QJsonDocument::Compact));
    lPages.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    const QString lHtml = QStringLiteral(R"(<!DOCTYPE html><html><head><title>h</title></head><body>
<pre id="result"></pre>
<script>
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
function Load(aPage, aThen) {
  var f = document.createElement('iframe'), lLoaded = false;
  f.onload = function() { if (!lLoaded) { lLoaded = true; aThen(f, f.contentDocument, f.contentWindow); } };
  f.src = aPage;
  document.body.appendChild(f);
}
function Links(d) { return d.querySelectorAll('a[href], area[href]'); }
function Click(aPage, aIndex, aDone) {
  Load(aPage, function(f, d, w) {
    var a = Links(d)[aIndex];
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
    document.getElementById('result').textContent = lFound.length ? lFound.join('; ') : 'ok ' + lClicks;
    return;
  }
  var p = lPages[i];
  Load(p, function(f, d) {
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
    f.remove();
    if (n == 0) return Page(i + 1);
    for (var k = 0; k < n; ++k)
      Click(p, k, function(aHref) {
        lHrefs.push(aHref);
        if (--lLeft) return;
        if (document.documentElement.id == 'PW') {
          lFound.push(p + ': one of ' + lHrefs.join(' '));
          document.documentElement.id = '';
        }
        Page(i + 1);
      });
  });
}
Page(0);
</script></body></html>)")
                              .arg(lPages);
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
  const TToolResult r = Chromium(lServer.Url(WriteHarness(lPages)), 20000);
  const QString lResult = Result(r.Out);
  EXPECT_TRUE(lResult.startsWith(QStringLiteral("ok "))) << lResult.toStdString();
  EXPECT_GT(lResult.mid(3).toInt(), 10 * lFolders.size()) << "links clicked";
}
