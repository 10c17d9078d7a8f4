// The user's own page templates over pictures and a folder whose names and
// titles read as script, quotes and markup, looked at in headless Chromium:
// every placeholder, in a script string, an event handler and a single-quoted
// and an unquoted attribute, runs none of it, and titles and tooltips read
// back character for character.

#include "GalleryPagesFixture.h"
#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "generator/Categories.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/TitleTags.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

class PageTemplateValuesTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    CopyShippedTemplates();
    if (!Categories)
      CreateCategories();
    Categories->ClearAll();
    TKelnoSettings &s = Settings;
    s.WarnIfMissingCriticalTags = false;
    s.HTMLEncoding = QStringLiteral("utf-8");
    s.ShowKelnoInfo = false;
    s.SubcategoriesGenerate = false;
    s.GalleryStyle = gsStandard;
    s.S_TN.LinkType = tltImagePages;
    s.IndexCreatePages = s.ImagePagesCreate = true;
    s.ImagePageFileNameType = ipfImage;
    for (TFileLocationType *t : {&s.ImagesHTMLLocationType, &s.ImagesLocationType, &s.OrigImagesLocationType})
      *t = flTargetFolder;
    s.TargetFolderType = tftOther;
    s.ImageNavTop = s.ImageNavFirst = s.ImageNavPrev = s.ImageNavNext = s.ImageNavLast = true;
    s.ImageNavQuickList = true;
    for (QString *lImage : {&s.ImageNavFirstImage, &s.ImageNavPrevImage, &s.ImageNavNextImage, &s.ImageNavLastImage})
      lImage->clear();
    s.AddSlideShow = s.PreloadImages = false;
    s.StyleSheetsLocationType = sslEmbedded;
  }
  void TearDown() override
  {
    Categories->ClearAll();
    TGeneratorTest::TearDown();
  }
  // A picture for each name, its image page named after it, each with aTitles[i] as its first title.
  void Pictures(const QStringList &aNames, const QStringList &aTitles = {})
  {
    AddPictures(int(aNames.size()));
    for (int i = 0; i < aNames.size(); ++i) {
      TKelnoImageInfo &r = *fSelected.Items(i);
      r.FileName = aNames[i];
      r.SetNewImageFileName(aNames[i]);
      r.SetImagePageFileName(QFileInfo(aNames[i]).completeBaseName() + QStringLiteral(".html"));
      r.SetThumbnailFileName(QStringLiteral("tn_%1.jpg").arg(i));
      r.Title1 = aTitles.value(i);
      r.SelectedIndex = i;
    }
  }
  void SourceFolder(const QString &aName)
  {
    fImages.SourceFolderInfo.FullName = fTemp.File(aName);
    QDir().mkpath(fImages.SourceFolderInfo.FullName);
  }
  // A harness beside the gallery: each page in a frame; every element
  // hovered and clicked (links apart); then what the page's script put in
  // window.v and what aRead reads of the document must equal the page's
  // expected values. It reports what differs, and a document.title that a
  // name's script set (a "PW" mark), or "ok".
  QString Harness(const QJsonArray &aPages, const QString &aRead)
  {
    const QString lHtml =
        QStringLiteral(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>h</title></head><body>
<pre id="result"></pre>
<script>
var lPages = %1, lFound = [];
function Read(d, w) { var r = {}; try { %2 } catch (e) { r.error = String(e); } return r; }
function Page(i) {
  if (i == lPages.length) {
    document.getElementById('result').textContent = lFound.length ? lFound.join('; ') : 'ok';
    return;
  }
  var p = lPages[i], f = document.createElement('iframe');
  f.onload = function() {
    var d = f.contentDocument, w = f.contentWindow;
    d.querySelectorAll('*').forEach(function(e) {
      e.dispatchEvent(new w.MouseEvent('mouseover', {bubbles: true}));
      if (!e.closest('a[href], form')) e.dispatchEvent(new w.MouseEvent('click', {bubbles: true}));
    });
    var r = Read(d, w);
    if (/^PW\w*$/.test(d.title)) lFound.push(p.src + ': the title became ' + d.title);
    if (r.error) lFound.push(p.src + ': ' + r.error);
    for (var k in p.expect)
      if (r[k] !== p.expect[k]) lFound.push(p.src + ': ' + k + ' is ' + JSON.stringify(r[k]) + ', not ' + JSON.stringify(p.expect[k]));
    f.remove();
    Page(i + 1);
  };
  f.src = p.src;
  document.body.appendChild(f);
}
Page(0);
</script></body></html>)")
            .arg(QString::fromUtf8(QJsonDocument(aPages).toJson(QJsonDocument::Compact))
                     .replace(QLatin1Char('<'), QStringLiteral("\\u003c")),
                 aRead);
    fTemp.Write(QStringLiteral("gallery/harness.html"), lHtml.toUtf8());
    TWebServer lServer(Settings.TargetFolder);
    if (!lServer.Listening())
      return QStringLiteral("no web server");
    const TToolResult r = Chromium(lServer.Url(QStringLiteral("harness.html")), 5000);
    return Result(r.Out).isEmpty() ? r.Out + r.Err : Result(r.Out);
  }
  // The page of file name aPage and what it is to read.
  static QJsonObject PageCheck(const QString &aPage, const QJsonObject &aExpected)
  {
    return QJsonObject{{QStringLiteral("src"), QString::fromUtf8(QUrl::toPercentEncoding(aPage))},
                       {QStringLiteral("expect"), aExpected}};
  }
};

// Names from pictures and a folder that end a string or an attribute of
// the user's and go on as script.
const char *const kNames[] = {
    "n1';document.title='PWF1';'.jpg",
    "q' onmouseover=document.title=this.id id=PWQ x='.jpg",
    "n3 onclick=document.title='PWU' x.jpg",
    "n4\\';document.title='PWB';x.jpg",
};
const char kFolder[] = "d';document.title='PWD2';'";

// Each placeholder where the template puts it; what the page's script, its
// attributes and its handlers read back.
const char kImageTemplate[] = R"(<!DOCTYPE html><html><head><title>{imagepage.htmltitle}</title>
<meta name="description" content="{imagepage.htmltitle}">{imagepage.head}</head><body>
<script>var v = {}; v.h = '{imagepage.htmltitle}'; v.n = "{imagepage.navigation.next.url}";
v.p = `{imagepage.navigation.previous.url}`; v.f = '{imagepage.navigation.first.url}';
v.l = '{imagepage.navigation.last.url}'; v.t = '{imagepage.title}'; v.i = '{imagepage.navigation.next}';
v.q = '{imagepage.navigation.quicklist}'; v.m = '{imagepage.image}';</script>
<h1 id="s" title='{imagepage.htmltitle}' data-n='{imagepage.navigation.next.url}'>s</h1>
<h2 id="u" title={imagepage.htmltitle} data-n={imagepage.navigation.next.url}>u</h2>
<p id="c" onclick="v.c = '{imagepage.htmltitle}'; v.cn = '{imagepage.navigation.next.url}'">c</p>
<div title='{imagepage.title}' data-i='{imagepage.navigation.next}' data-m={imagepage.image}>d</div>
<div onclick="v.x = '{imagepage.title}{imagepage.navigation.previous}'">x</div>
{imagepage.image}{imagepage.title}{imagepage.navigation.next}{imagepage.navigation.quicklist}
</body></html>)";
const char kIndexTemplate[] = R"(<!DOCTYPE html><html><head><title>{indexpage.htmltitle}</title>
{indexpage.head}</head><body>
<script>var v = {}; v.h = '{indexpage.htmltitle}'; v.t = '{indexpage.title}'; v.b = '{indexpage.table}';</script>
<h1 id="s" title='{indexpage.htmltitle}'>s</h1><h2 id="u" title={indexpage.htmltitle}>u</h2>
<p id="c" onclick="v.c = '{indexpage.htmltitle}'">c</p>
<div title='{indexpage.title}' data-t={indexpage.table}>{indexpage.title}</div>
{indexpage.table}
</body></html>)";
const char kReadValues[] = R"(
  ['h', 'n', 'p', 'f', 'l', 'c', 'cn'].forEach(function(k) { r[k] = w.v[k]; });
  r.title = d.title;
  r.description = (d.querySelector('meta[name=description]') || {}).content;
  r.s = d.getElementById('s').title; r.u = d.getElementById('u').title;
  r.sn = d.getElementById('s').dataset.n; r.un = d.getElementById('u').dataset.n;
)";

} // namespace

TEST_F(PageTemplateValuesTest, PlaceholdersStayTextWhereTheyStand)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  QStringList lNames;
  for (const char *n : kNames)
    lNames << QString::fromUtf8(n);
  Pictures(lNames);
  SourceFolder(QString::fromUtf8(kFolder));
  TKelnoSettings &s = Settings;
  s.KelnoTemplatesType = attSimple;
  s.UseImageTemplate = s.UseIndexTemplate = true;
  s.TemplateImageFileName = fTemp.Write(QStringLiteral("mine/image.html"), kImageTemplate);
  s.TemplateIndexFileName = fTemp.Write(QStringLiteral("mine/index.html"), kIndexTemplate);
  s.ImagePageCaption = s.ImageTitle = QStringLiteral("<FileName>");
  s.IndexPageCaption = s.GalleryTitle = QStringLiteral("<FolderName>");
  CreateHTML(fPass);

  QJsonArray lPages;
  const QString lFolder = QString::fromUtf8(kFolder);
  lPages.append(PageCheck(QStringLiteral("index.html"),
                          {{"h", lFolder}, {"title", lFolder}, {"s", lFolder}, {"u", lFolder}, {"c", lFolder}}));
  const auto lPage = [&](qsizetype i) {
    return i < 0 || i >= lNames.size()
               ? QString()
               : URLEncodeCheck(QFileInfo(lNames[i]).completeBaseName() + QStringLiteral(".html"));
  };
  for (qsizetype i = 0; i < lNames.size(); ++i) {
    const QString lName = lNames[i], lNext = lPage(i + 1);
    const bool lFirst = i == 0, lLast = i + 1 == lNames.size();
    lPages.append(PageCheck(QFileInfo(lName).completeBaseName() + QStringLiteral(".html"),
                            {{"h", lName},
                             {"title", lName},
                             {"description", lName},
                             {"s", lName},
                             {"u", lName},
                             {"c", lName},
                             {"n", lNext},
                             {"cn", lNext},
                             {"sn", lNext},
                             {"un", lNext},
                             {"p", lPage(i - 1)},
                             {"f", lFirst ? QString() : lPage(0)},
                             {"l", lLast ? QString() : lPage(lNames.size() - 1)}}));
  }
  EXPECT_EQ(Harness(lPages, QString::fromUtf8(kReadValues)).toStdString(), "ok");
}

// The user's tags leave titles and tooltips before the values go in: what a
// picture's title or a folder's name holds reads back as it is.
TEST_F(PageTemplateValuesTest, TitlesAndTooltipsReadBackExactly)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const QStringList lTitles = {
      QStringLiteral("5<6 and 7>3"),          QStringLiteral("AT&amp;T"),
      QStringLiteral("say \"hi\", it's <b>"), QStringLiteral("n2\"><img src=x onerror=document.title='PWI'>.jpg"),
      QStringLiteral("n5<!--<script>.jpg"),   QStringLiteral("line\u2028para\u2029end"),
  };
  QStringList lNames;
  for (qsizetype i = 0; i < lTitles.size(); ++i)
    lNames << QStringLiteral("p%1.jpg").arg(i);
  Pictures(lNames, lTitles);
  SourceFolder(QStringLiteral("AT&amp;T 5<6"));
  TKelnoSettings &s = Settings;
  s.ImagePageCaption = QStringLiteral("<i><FileTitle1></i>");
  s.ImageTooltip = QStringLiteral("<b><FileTitle1></b>");
  s.ThumbnailTooltip = QStringLiteral("<span class=\"x\"><FileTitle1></span>");
  s.IndexPageCaption = QStringLiteral("<b><FolderName></b>");
  s.ThumbColumnCount = 3;
  s.ThumbRowCount = 4;
  CreateHTML(fPass);

  QJsonArray lPages;
  QJsonObject lIndex{{"title", QStringLiteral("AT&amp;T 5<6")}};
  for (qsizetype i = 0; i < lTitles.size(); ++i) {
    lIndex.insert(QStringLiteral("alt%1").arg(i), lTitles[i]);
    lIndex.insert(QStringLiteral("tip%1").arg(i), lTitles[i]);
    lPages.append(
        PageCheck(QStringLiteral("p%1.html").arg(i),
                  {{"title", lTitles[i]}, {"description", lTitles[i]}, {"alt0", lTitles[i]}, {"tip0", lTitles[i]}}));
  }
  lPages.insert(0, PageCheck(QStringLiteral("index.html"), lIndex));
  EXPECT_EQ(Harness(lPages, QStringLiteral(R"(
    r.title = d.title;
    r.description = (d.querySelector('meta[name=description]') || {}).content;
    d.querySelectorAll('img').forEach(function(e, i) { r['alt' + i] = e.alt; r['tip' + i] = e.title; });
  )"))
                .toStdString(),
            "ok");
}

// A picture's data in an address the user wrote stays in the part of the
// address where it stands: a parameter's value, the path, the fragment;
// data that begins the address makes it, as it is.
TEST_F(PageTemplateValuesTest, DataInTheUsersAddressKeepsItsPart)
{
  AddPictures(1);
  TKelnoImageInfo &r = *fSelected.Items(0);
  const struct {
    const char *Link;               // as the user wrote it
    const char *Title;              // the picture's first title
    const char *Name;               // its name
    const char *Written;            // the address as the page holds it
    const char *InMarkup = nullptr; // the same in the user's markup, where their own "&" stays as typed
  } kCases[] = {
      {"https://shop.example/?t=<FileTitle1>&s=1", "a&b=c#d+e f%", "x.jpg",
       "https://shop.example/?t=a%26b%3Dc%23d%2Be%20f%25&amp;s=1",
       "https://shop.example/?t=a%26b%3Dc%23d%2Be%20f%25&s=1"},
      {"https://shop.example/photos/<FileTitle1>.html", "2024/sum?mer#1", "x.jpg",
       "https://shop.example/photos/2024/sum%3Fmer%231.html"},
      {"https://shop.example/#<FileTitle1>", "a#b c", "x.jpg", "https://shop.example/#a%23b%20c"},
      {"https://shop.example/?q=<FileName>", "t", "a=b+c;d.jpg", "https://shop.example/?q=a%3Db%2Bc%3Bd.jpg"},
      {"<FileTitle1>", "https://x.example/?a=1&b=2#c", "x.jpg", "https://x.example/?a=1&amp;b=2#c"},
      {"<FileTitle1>&t=<FileName>", "https://x.example/?a=1", "p&q.jpg", "https://x.example/?a=1&amp;t=p%26q.jpg",
       "https://x.example/?a=1&t=p%26q.jpg"},
      {"https://b.example/<FileTitle1>", "javascript:x", "x.jpg", "https://b.example/javascript:x"},
  };
  for (const auto &c : kCases) {
    r.Title1 = QString::fromUtf8(c.Title);
    r.SetNewImageFileName(QString::fromUtf8(c.Name));
    const QString lLink = QString::fromUtf8(c.Link), lWritten = QString::fromUtf8(c.InMarkup ? c.InMarkup : c.Written);
    EXPECT_EQ(CreateLinkAddress(lLink, r).toStdString(), c.Written) << c.Link;
    EXPECT_EQ(CreateTitle(r, QStringLiteral("<a href=\"%1\">a</a>").arg(lLink), true, QString()).toStdString(),
              QStringLiteral("<a href=\"%1\">a</a>").arg(lWritten).toStdString())
        << c.Link;
  }
}

// The user's code around the picture is read with the picture's tags in it
// before the picture's code goes into the page.
TEST_F(PageTemplateValuesTest, TagsAroundThePictureGetTheirValues)
{
  Pictures({QStringLiteral("a b.jpg")}, {QStringLiteral("T's <b>")});
  Settings.AllPagesSameLayout = false;
  Settings.ImagePage_CustomHTML_Image_After = QStringLiteral("<i title='<FileTitle1>'><FileName></i>");
  CreateHTML(fPass);
  const QString lPage = QString::fromUtf8(TTempFolder::Read(Settings.TargetFolder + QStringLiteral("/a b.html")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<i title='T&#39;s &lt;b&gt;'>a b.jpg</i>"))) << lPage.toStdString();
}

// Code made here and the template's body where the user's template puts
// them in an attribute, a script or a frame's page: text of that place, or
// a page of its own, never markup that breaks the user's; the picture's
// number and count, which the navigation's "image" and "of" switches show.
TEST_F(PageTemplateValuesTest, MarkupPlaceholdersAreTextOfTheirPlace)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  Pictures({QStringLiteral("a'1.jpg"), QStringLiteral("b\"2.jpg"), QStringLiteral("c<3>.jpg")});
  SourceFolder(QStringLiteral("f"));
  TKelnoSettings &s = Settings;
  s.ImageNavImage = s.ImageNavOf = true;
  s.KelnoTemplatesType = attSimple;
  s.UseImageTemplate = s.UseIndexTemplate = true;
  s.TemplateImageFileName = fTemp.Write(QStringLiteral("mine/image.html"), R"t(<!DOCTYPE html><html><head>
<title>{imagepage.htmltitle}</title>{imagepage.head}</head><body>
<script>var v = {}; v.q = '{imagepage.navigation.quicklist}'; v.b = '{imagepage.body}';</script>
<b id="q" title="{imagepage.navigation.quicklist}">q</b><b id="b" title='{imagepage.body}'>b</b>
<iframe id="f" srcdoc="{imagepage.image}"></iframe>
<p id="n">{imagepage.navigation.count}|{imagepage.navigation.count.unformatted}|{imagepage.navigation.total.unformatted}</p>
<div id="body">{imagepage.body}</div>
</body></html>)t");
  s.TemplateIndexFileName = fTemp.Write(QStringLiteral("mine/index.html"), R"t(<!DOCTYPE html><html><head>
<title>{indexpage.htmltitle}</title>{indexpage.head}</head><body>
<script>var v = {}; v.b = '{indexpage.body}';</script><b id="b" title="{indexpage.body}">b</b>
<div id="body">{indexpage.body}</div></body></html>)t");
  CreateHTML(fPass);

  QJsonArray lPages;
  lPages.append(PageCheck(QStringLiteral("index.html"), {{"body", true}, {"tables", 1}}));
  const QString lImages[] = {QStringLiteral("a'1"), QStringLiteral("b\"2"), QStringLiteral("c<3>")};
  for (int i = 0; i < 3; ++i)
    lPages.append(
        PageCheck(lImages[i] + QStringLiteral(".html"), {{"body", true},
                                                         {"pictures", 1},
                                                         {"list", true},
                                                         {"frame", lImages[i] + QStringLiteral(".jpg")},
                                                         {"number", QStringLiteral("Image\u00A0%1|%1|3").arg(i + 1)}}));
  EXPECT_EQ(Harness(lPages, QStringLiteral(R"(
    // As text, the body is its template with its placeholders as they are.
    r.body = /^<header>/.test(w.v.b) && w.v.b.indexOf('{') > 0 && d.getElementById('b').title == w.v.b
      && d.querySelectorAll('script').length == d.querySelectorAll('head script').length + 1
      && !d.querySelector('#b *, script *');
    r.tables = d.querySelectorAll('table.index_table').length;
    r.pictures = d.querySelectorAll('#body figure img').length;
    if (w.v.q !== undefined) {
      r.list = w.v.q.indexOf('<select') >= 0 && w.v.q == d.getElementById('q').title
        && d.querySelectorAll('select').length == 1;
      var f = d.getElementById('f').contentDocument.querySelector('img');
      r.frame = f ? f.alt : null;
      r.number = d.getElementById('n').textContent;
    }
  )"))
                .toStdString(),
            "ok");
}
