// Whole galleries with the user's own markup around names and picture data:
// SVG that closes what it opens keeps every title of the gallery, a value
// that cannot be placed for sure is left out alone, and each such value and
// each piece left open is told once by the name of its setting.

#include "GalleryPagesFixture.h"

#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class OwnMarkupPagesTest : public GalleryPagesFixture {
protected:
  void SetUp() override
  {
    GalleryPagesFixture::SetUp();
    // A name that reads as markup, quotes and a reference.
    MakePicture(QStringLiteral("it's <b>&amp; \"d\".jpg"), 300, 200);
    Settings.ImageNavQuickList = true;
    Settings.ImageNavNext = true;
    Settings.GalleryTitle = QStringLiteral("<FolderName>");
  }
  QString Log() const { return fRun->LogLines.join(QLatin1Char('\n')); }
  QString Page(const QString &aName) const
  {
    return QString::fromUtf8(TTempFolder::Read(fTarget + QLatin1Char('/') + aName));
  }
  // The names of the gallery's pictures, in their order.
  static QStringList Names()
  {
    QStringList lNames;
    for (int i = 0; i < SelectedImages->Count(); ++i)
      lNames << SelectedImages->Items(i)->NewImageFileName();
    return lNames;
  }
  static QString PageName(int i) { return SelectedImages->Items(i)->ImagePageFileName(); }
};

// The accessible logo of the issue, the picture's name in an SVG title after
// it and in SVG script and MathML style in the titles: nothing is left open,
// and every page keeps its titles, its description, its links and its quick
// list; Chromium reads each name back where the markup put it.
TEST_F(OwnMarkupPagesTest, ClosedSvgKeepsEveryTitle)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  TKelnoSettings &s = Settings;
  s.AllPagesSameLayout = false;
  s.IndexPage_CustomHTML_Top = QStringLiteral(
      "<svg width=\"20\" height=\"20\"><title><FolderName></title><rect width=\"20\" height=\"20\"/></svg>");
  s.ImagePage_CustomHTML_Image_After =
      QStringLiteral("<svg class=\"after\" width=\"20\" height=\"20\"><title><FileName></title>"
                     "<rect width=\"20\" height=\"20\"/></svg>");
  s.ImageTitle = QStringLiteral("<svg><script>window.lSvg = '<FileName>';</script></svg><b><FileName></b>");
  s.ThumbnailTitle = QStringLiteral("<math><style><FileName></style></math><i><FileName></i>");
  s.ImagePageCaption = QStringLiteral("<FileName>");
  RunGallery();
  EXPECT_FALSE(Log().contains(QStringLiteral("Your own HTML"))) << Log().toStdString();

  const QStringList lNames = Names();
  ASSERT_EQ(lNames.size(), 4);
  const QString lIndex = Page(QStringLiteral("index.html"));
  EXPECT_TRUE(lIndex.contains(QStringLiteral("<title>pictures</title>"))) << lIndex.toStdString();
  QJsonArray lPages;
  QJsonArray lThumbnails;
  for (const QString &lName : lNames)
    lThumbnails.append(lName);
  lPages.append(QJsonObject{
      {"src", QStringLiteral("index.html")}, {"svg", QStringLiteral("pictures")}, {"thumbnails", lThumbnails}});
  for (int i = 0; i < lNames.size(); ++i) {
    const QString lPage = Page(QStringLiteral("pages/") + PageName(i));
    EXPECT_FALSE(lPage.contains(QStringLiteral("href=\"\""))) << lPage.toStdString();
    EXPECT_EQ(lPage.count(QStringLiteral("<option ")), lNames.size()) << lPage.toStdString();
    lPages.append(
        QJsonObject{{"src", QStringLiteral("pages/") + QString::fromUtf8(QUrl::toPercentEncoding(PageName(i)))},
                    {"name", lNames[i]},
                    {"next", i + 1 < lNames.size() ? QStringLiteral("link") : QString()}});
  }
  fTemp.Write(
      QStringLiteral("gallery/harness.html"),
      QStringLiteral(R"js(<!DOCTYPE html><html><head>
<meta charset="utf-8"><title>h</title></head><body><pre id="result"></pre><script>
%1
var lPages = %2, lWrong = [];
function Text(d, aSelector) { var e = d.querySelector(aSelector); return e ? e.textContent : null; }
function Page(i) {
  if (i == lPages.length) { Post(lWrong.length ? lWrong.join('; ') : 'ok'); return; }
  var p = lPages[i], f = document.createElement('iframe');
  f.onload = function() {
    var d = f.contentDocument, w = f.contentWindow;
    function Want(aWhat, aHas, aWant) { if (aHas !== aWant) lWrong.push(p.src + ': ' + aWhat + ' ' + JSON.stringify(aHas)); }
    if (p.thumbnails) {
      Want('svg title', Text(d, 'svg title'), p.svg);
      var lTitles = [];
      d.querySelectorAll('.thumbnail_title i').forEach(function(e) { lTitles.push(e.textContent); });
      Want('thumbnail titles', JSON.stringify(lTitles), JSON.stringify(p.thumbnails));
      Want('math style', d.querySelectorAll('math style').length, p.thumbnails.length);
    } else {
      Want('title', d.title, p.name);
      Want('description', d.querySelector('meta[name=description]').content, p.name);
      Want('svg script', w.lSvg, p.name);
      Want('image title', Text(d, '.imagetitle b'), p.name);
      Want('svg title', Text(d, 'svg.after title'), p.name);
      Want('next link', d.querySelector('link[rel=next]') ? 'link' : '', p.next);
    }
    if (/PW/.test(d.title)) lWrong.push(p.src + ': ran');
    f.remove();
    Page(i + 1);
  };
  f.src = p.src;
  document.body.appendChild(f);
}
Page(0);
</script></body></html>)js")
          .arg(TWebServer::HarnessScript(), QString::fromUtf8(QJsonDocument(lPages).toJson(QJsonDocument::Compact)))
          .toUtf8());
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  EXPECT_EQ(lServer.HarnessResult(QStringLiteral("harness.html")).toStdString(), "ok");
}

// A value in SVG's own script that holds markup of its own is left out
// alone, told once for the gallery by its setting and tag; a gallery title
// that leaves a tag open is named, and takes only what follows it on the
// index pages (their thumbnails, which the browser would read into the
// tag): the image pages keep their titles.
TEST_F(OwnMarkupPagesTest, WhatCannotBePlacedIsToldOnceByItsSetting)
{
  TKelnoSettings &s = Settings;
  s.GalleryTitle = QStringLiteral("<b title='<FolderName>");
  s.ImageTitle = QStringLiteral("<svg><script>var t = '<FileName>'<tspan/>;</script></svg><i><FileName></i>");
  s.ImagePageCaption = QStringLiteral("<FileName>");
  RunGallery();
  const QString lLog = Log();
  EXPECT_EQ(lLog.count(QStringLiteral("Your own HTML in \"GalleryTitle\" leaves a tag, a comment, a script or SVG "
                                      "open")),
            1)
      << lLog.toStdString();
  EXPECT_EQ(lLog.count(QStringLiteral("Your own HTML in \"ImageTitle\": <FileName> stands where Kelno cannot tell "
                                      "for sure how a browser reads it, and is left out.")),
            1)
      << lLog.toStdString();
  EXPECT_EQ(lLog.count(QStringLiteral("Your own HTML in the index pages: {indexpage.table} stands where")), 1)
      << lLog.toStdString();
  EXPECT_EQ(lLog.count(QStringLiteral("Your own HTML")), 3) << lLog.toStdString();
  const QStringList lNames = Names();
  for (int i = 0; i < lNames.size(); ++i) {
    const QString lPage = Page(QStringLiteral("pages/") + PageName(i));
    const QString lName = lNames[i].toHtmlEscaped().replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    EXPECT_TRUE(lPage.contains(QStringLiteral("<title>") + lName + QStringLiteral("</title>"))) << lPage.toStdString();
    EXPECT_TRUE(lPage.contains(QStringLiteral("<script>var t = ''<tspan/>;</script></svg><i>") + lName
                               + QStringLiteral("</i>")))
        << lPage.toStdString();
  }
}

} // namespace
