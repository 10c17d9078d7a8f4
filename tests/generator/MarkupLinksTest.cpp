// The user's own markup with title tags in it: a picture's name or data
// never starts a link there, however the address is spelled, a value stays
// inside the attribute that holds it, and in script and style sheet text
// inside the string that holds it.

#include "GalleryPagesFixture.h"
#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "generator/MarkupLinks.h"
#include "generator/TitleTags.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

class MarkupLinksTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    AddPictures(1);
    fImages.SourceFolderInfo.FullName = fTemp.File(QStringLiteral("Rome"));
    QDir().mkpath(fImages.SourceFolderInfo.FullName);
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    Settings.EncodeKelnoTitles = false;
    Settings.ConvertLineBreaksToHTMLBreaks = false;
  }
  TKelnoImageInfo &Picture() { return *fSelected.Items(0); }
  // The name, link, first title and JPEG comment of the picture all aValue.
  void SetValues(const QString &aValue)
  {
    TKelnoImageInfo &r = Picture();
    r.SetNewImageFileName(aValue);
    r.Link = r.Title1 = r.JPEGComment = aValue;
  }
  QString Page(const QString &aMarkup) { return CreateTitle(Picture(), aMarkup, true, QString()); }
  void SetHidingValues();
  // The markup with the values of SetHidingValues() put in as they stand.
  std::string Filled(const char *aMarkup);
  // Chromium's findings over the rows, each the body of a page of its own
  // after a control link of the user's (ChromiumFindsNoLinkOrHandlerOfTheData);
  // with aScriptLinks the rows hold script links of the user's own.
  QString ChromiumRows(const QStringList &aRows, bool aScriptLinks = false);
};

// Every attribute a browser loads or follows, each with every spelling of an
// address made by a tag of a name or of the picture's data.
TEST_F(MarkupLinksTest, AddressesMadeByNamesAndData)
{
  const struct {
    const char *Markup; // %1: the attribute's value as written
    const char *NoLink; // the markup when the value makes no link
  } kAttributes[] = {
      {"<a href=\"%1\">x</a>", "<a href=\"\">x</a>"},
      {"<img src=\"%1\">", "<img src=\"\">"},
      {"<form action=\"%1\"></form>", "<form action=\"\"></form>"},
      {"<button FORMACTION=\"%1\">b</button>", "<button FORMACTION=\"\">b</button>"},
      {"<video poster=\"%1\"></video>", "<video poster=\"\"></video>"},
      {"<object data=\"%1\"></object>", "<object data=\"\"></object>"},
      {"<td background=\"%1\">", "<td background=\"\">"},
      {"<meta http-equiv=\"Refresh\" content=\"5; URL=%1\">", "<meta http-equiv=\"Refresh\" content=\"\">"},
      {"<svg><a xlink:href=\"%1\"></a></svg>", "<svg><a xlink:href=\"\"></a></svg>"},
  };
  const struct {
    const char *Value;   // as written in the attribute
    const char *Picture; // the picture's name, link, title and comment
    const char *Address; // as written in the page; nullptr: no link
  } kValues[] = {
      // A name is a file of the gallery, URL-encoded.
      {"<FileName>", "javascript:document.title='PWFN';x.jpg", "./javascript:document.title='PWFN';x.jpg"},
      {"<FileName>", " JavaScript:x.jpg", "%20JavaScript:x.jpg"},
      {"<FileName>", "java\tscript:x.jpg", "java%09script:x.jpg"},
      {"<filename>", "\\\\evil.example\\x108.jpg", "%5C%5Cevil.example%5Cx108.jpg"},
      {"<FileName>", "a#b?c 100%.jpg", "a%23b%3Fc%20100%25.jpg"},
      {" \t<FileNameNoExt>.html", "vbscript:x", " \t./vbscript:x.html"},
      {"java<FileName>", "script:x.jpg", "./javascript:x.jpg"},
      {"pages/<FileName>", "javascript:x.jpg", "pages/javascript:x.jpg"},
      // The picture's data makes a link only of the web's kinds.
      {"<FileLink>", "javascript:document.title='PW'", nullptr},
      {"<FileLink>", " \t JAVASCRIPT:x", nullptr},
      {"<FileLink>", "\x01java\tscr\r\nipt:x", nullptr},
      {"<FileTitle1>", "vbscript:x", nullptr},
      {"<ImageJPEGComment>", "data:text/html,<script>x</script>", nullptr},
      {"java<FileTitle1>", "script:x", nullptr},
      {"&#x6A;ava&#115;<FileLink>", "cript:x", nullptr},
      {"&Tab;<FileLink>", "javascript:x", nullptr},
      {"<FileLink>", "https://example.com/a?b=1&c=2", "https://example.com/a?b=1&amp;c=2"},
      {"<FileLink>", "mailto:a@b.example", "mailto:a@b.example"},
      {"<FileTitle1>", "FTP://b.example/a", "FTP://b.example/a"},
      {"<FileLink>", "images/a.jpg", "images/a.jpg"},
      {"<FileLink>", "&#106;avascript:x", "&amp;#106;avascript:x"},
      // The user's own address: a value in it stays in its place.
      {"https://b.example/<FileLink>", "javascript:x", "https://b.example/javascript:x"},
      {"https://b.example/?q=<FileName>", "a&b c.jpg", "https://b.example/?q=a%26b%20c.jpg"},
      // In the user's script link a value is a script string, and the
      // script's result is never a string that would become the page.
      {"javascript:show('<FileTitle1>')", "a'b%27", "javascript:show('a\\u0027b\\u002527')%0A;void(0)"},
      {"javascript:'<FileTitle1>'//", "<b>", "javascript:'\\u003cb\\u003e'//%0A;void(0)"},
      // In the user's data address a value would be the document.
      {"data:text/html,<FileTitle1>", "<svg onload=top.PWN()>", nullptr},
      {"DATA:text/html;base64,<FileName>", "PHN2Zz4.jpg", nullptr},
  };
  for (const auto &a : kAttributes)
    for (const auto &v : kValues) {
      SetValues(QString::fromUtf8(v.Picture));
      const QString lMarkup = QString::fromUtf8(a.Markup);
      const QString lExpected = v.Address ? lMarkup.arg(QString::fromUtf8(v.Address)) : QString::fromUtf8(a.NoLink);
      EXPECT_EQ(Page(lMarkup.arg(QString::fromUtf8(v.Value))).toStdString(), lExpected.toStdString())
          << a.Markup << " " << v.Value << " " << v.Picture;
    }
}

// Folder names, in the folder tags of index page templates, follow the same
// rule; a value elsewhere is text and stays where the user put it.
TEST_F(MarkupLinksTest, ValuesStayTextWhereTheyStand)
{
  const QString lFolder = fTemp.File(QStringLiteral("javascript:x"));
  QDir().mkpath(lFolder);
  fImages.SourceFolderInfo.FullName = lFolder;
  EXPECT_EQ(Replace_SourceFolder_Tags(QStringLiteral("<a href='<FolderName>/index.html'><FolderName></a>"), true),
            QStringLiteral("<a href='./javascript:x/index.html'>javascript:x</a>"));
  EXPECT_EQ(Replace_SourceFolder_Tags(QStringLiteral("<a href=\"javascript:f('<FolderName>')\">"), true),
            QStringLiteral("<a href=\"javascript:f('javascript\\u003ax')%0A;void(0)\">"));

  const struct {
    const char *Markup;
    const char *Picture;
    const char *Expected;
  } kCases[] = {
      {"<FileLink> <a href=\"<FileLink>\" title=\"<FileLink>\"><FileLink></a>", "javascript:x",
       "javascript:x <a href=\"\" title=\"javascript:x\">javascript:x</a>"},
      {"<a title='<FileTitle1>' href=\"a.html\">", "x' href='javascript:x' onmouseover='alert(1)",
       "<a title='x&#39; href=&#39;javascript:x&#39; onmouseover=&#39;alert(1)' href=\"a.html\">"},
      {"<a href=<FileLink> title=<FileTitle1>>", "https://b.example/ onmouseover=alert(1)",
       "<a href=\"https://b.example/ onmouseover=alert(1)\" title=\"https://b.example/ onmouseover=alert(1)\">"},
      {"<a href='<FileLink>'>", "javascript:x", "<a href=''>"},
      {"<img <FileTitle1> src=\"a.jpg\">", "onerror=alert(1) x", "&lt;img onerror=alert(1) x src=\"a.jpg\">"},
      {"<META HTTP-EQUIV=refresh CONTENT=\"<FileTitle1>\">", "0;url=javascript:x",
       "<META HTTP-EQUIV=refresh CONTENT=\"\">"},
      {"<meta http-equiv=\"refresh\" content=\"<FileTitle1>\">", "5", "<meta http-equiv=\"refresh\" content=\"5\">"},
      {"<meta name=\"x\" content=\"0;url=<FileLink>\">", "javascript:x",
       "<meta name=\"x\" content=\"0;url=javascript:x\">"},
      {"<!-- <a href=\"<FileLink>\"> --><script>h=\"<a href='<FileLink>'>\"</script>", "javascript:x",
       "<!-- <a href=\"javascript:x\"> --><script>h=\"<a href='javascript\\u003ax'>\"</script>"},
      {"<a data-href=\"<FileLink>\" hreflang=\"<FileLink>\">", "javascript:x",
       "<a data-href=\"javascript:x\" hreflang=\"javascript:x\">"},
  };
  for (const auto &c : kCases) {
    SetValues(QString::fromUtf8(c.Picture));
    EXPECT_EQ(Page(QString::fromUtf8(c.Markup)).toStdString(), c.Expected) << c.Markup;
  }
}

// The values of a picture whose first title holds handlers, whose second
// title is a script link, whose link ends a script string and whose comment
// begins a script's escape; its file is named like an element.
const char *const kHidingValues[] = {"x onmouseover=top.PWN() y", "javascript:top.PWN()", "';top.PWN();'", "!--",
                                     "style.jpg"};

struct THidingRow {
  const char *Markup;
  const char *Expected; // nullptr: the markup as it stands, values in
};
// Markup that may hide from a reader what follows it, as the browser reads
// it: where the reader is not sure, all from there on is text.
const THidingRow kHidingRows[] = {
    // Comments end at "<!-->", "<!--->", "--!>"; "</" and "<?" begin bogus
    // comments to the next ">", as does "<![CDATA[" outside SVG and MathML.
    {"<!--><a href=\"<FileTitle2>\">D</a>", "<!--><a href=\"\">D</a>"},
    {"<!---><a href=\"<FileTitle2>\">D</a>", "<!---><a href=\"\">D</a>"},
    {"<!-- c --!><a href=\"<FileTitle2>\">E</a>", "<!-- c --!><a href=\"\">E</a>"},
    {"<!---!><a href=\"<FileTitle2>\">F</a>", nullptr},
    {"</ <b title=\"><a href='<FileTitle2>'>Z</a>\">", "</ <b title=\"><a href=''>Z</a>\">"},
    {"<?x <b title=\"><a href='<FileTitle2>'>P</a>\">", "<?x <b title=\"><a href=''>P</a>\">"},
    {"<![CDATA[<b title=\"]]><a href='<FileTitle2>'>Q</a>\">", "<![CDATA[<b title=\"]]><a href=''>Q</a>\">"},
    // Foreign content: no raw text; "/>" closes; CDATA sections; breakouts;
    // integration points read HTML again.
    {"<svg width=20 height=20><title/></svg><a href=\"<FileTitle2>\">B</a>",
     "<svg width=20 height=20><title/></svg><a href=\"\">B</a>"},
    {"<svg><textarea/><a href=\"<FileTitle2>\">T</a></svg>", "<svg><textarea/><a href=\"\">T</a></svg>"},
    {"<svg><style/></svg><a href=\"<FileTitle2>\">S</a>", "<svg><style/></svg><a href=\"\">S</a>"},
    {"<math><style/></math><a href=\"<FileTitle2>\">M</a>", "<math><style/></math><a href=\"\">M</a>"},
    {"<svg><noembed/><a href=\"<FileTitle2>\">N</a></svg>", "<svg><noembed/><a href=\"\">N</a></svg>"},
    {"<svg><noscript><a href=\"<FileTitle2>\">N</a></noscript></svg>",
     "<svg><noscript><a href=\"\">N</a></noscript></svg>"},
    {"<svg><![CDATA[<b title=\"]]><a href='<FileTitle2>'>Q</a>\"></svg>",
     "<svg><![CDATA[<b title=\"]]><a href=''>Q</a>\"></svg>"},
    {"<svg><![CDATA[<a href='<FileTitle2>'>]]></svg>", nullptr},
    {"<svg><p><a href=\"<FileTitle2>\">P</a>", "<svg><p><a href=\"\">P</a>"},
    {"<svg><font color=red><a href=\"<FileTitle2>\">F</a>", "<svg><font color=red><a href=\"\">F</a>"},
    {"<svg><foreignObject><style>a{}</style><a href=\"<FileTitle2>\">F</a></foreignObject></svg>",
     "<svg><foreignObject><style>a{}</style><a href=\"\">F</a></foreignObject></svg>"},
    {"<svg><title><textarea><a href=\"<FileTitle2>\"></textarea></title></svg>", nullptr},
    {"<math><mi><xmp><a href=\"<FileTitle2>\"></xmp></mi></math>", nullptr},
    {"<math><annotation-xml><style><a href=\"<FileTitle2>\"></style></annotation-xml></math>",
     "<math><annotation-xml><style><a href=\"\"></style></annotation-xml></math>"},
    {"<math><annotation-xml encoding=\"text/html\"><style><a href=\"<FileTitle2>\"></style></annotation-xml></math>",
     nullptr},
    // Raw text and escapable raw text; "noscript" as markup while that reads
    // the same as with scripting on; an end tag spelled with a value ends it
    // as the browser reads it.
    {"<noscript><a href=\"<FileTitle2>\">N</a></noscript>", "<noscript><a href=\"\">N</a></noscript>"},
    {"<noscript><b title=\"</noscript>\"><a href=\"<FileTitle2>\">N</a>",
     "<noscript><b title=\"</noscript>\"><a href=\"\">N</a>"},
    {"<xmp><a href=\"<FileTitle2>\"></xmp><iframe><a href=\"<FileTitle2>\"></iframe><a href=\"<FileTitle2>\">",
     "<xmp><a href=\"javascript:top.PWN()\"></xmp><iframe><a href=\"javascript:top.PWN()\"></iframe><a href=\"\">"},
    {"<title><a href=\"<FileTitle2>\"></title><plaintext><a href=\"<FileTitle2>\">", nullptr},
    {"<style>p{}</<FileNameNoExt>><a href=\"<FileTitle2>\">", "<style>p{}</style><a href=\"\">"},
    // A value in a tag's name or an attribute's name: that tag is text.
    {"<<FileTitle1> title=x>I</b>", "&lt;x onmouseover=top.PWN() y title=x>I</b>"},
    {"<b<FileTitle1>>I</b><i <FileTitle1>>J</i>",
     "&lt;bx onmouseover=top.PWN() y>I</b>&lt;i x onmouseover=top.PWN() y>J</i>"},
    {"</<FileTitle1>><a href=\"<FileTitle2>\">", "&lt;/x onmouseover=top.PWN() y><a href=\"\">"},
    // SVG's animations set addresses.
    {"<svg><a><set attributeName=\"href\" to=\"<FileTitle2>\"/><text y=\"20\">C</text></a></svg>",
     "<svg><a><set attributeName=\"href\" to=\"\"/><text y=\"20\">C</text></a></svg>"},
    {"<svg><a><animate attributeName=\"href\" values=\"a.html;<FileTitle2>\" from=<FileTitle2> by='<FileTitle2>'/>",
     "<svg><a><animate attributeName=\"href\" values=\"a.html;\" from=\"\" by=''/>"},
    {"<svg><a><animate attributeName=\"href\" values=\"<FileTitle1>;<FileLink>\"/>",
     "<svg><a><animate attributeName=\"href\" values=\"x onmouseover=top.PWN() y;'%3Btop.PWN()%3B'\"/>"},
    // SVG's own script and style are read as the page's text is, character
    // references and all: a value in their text alone stays a string there;
    // where they hold markup of their own, a value in their text is left out.
    {"<svg><script>var t = '<FileLink>';</script></svg><b><FileTitle1></b>",
     "<svg><script>var t = '\\u0027\\u003btop\\u002ePWN\\u0028\\u0029\\u003b\\u0027';</script></svg>"
     "<b>x onmouseover=top.PWN() y</b>"},
    {"<svg><style>text{font-family:'<FileLink>'}</style></svg>",
     "<svg><style>text{font-family:'\\27 ;top.PWN();\\27 '}</style></svg>"},
    {"<svg><script>t = &quot;<FileTitle1>&quot;; u = '<FileLink>'</script><b><FileTitle1></b>",
     "<svg><script>t = &quot;x\\u0020onmouseover\\u003dtop\\u002ePWN\\u0028\\u0029\\u0020y&quot;; "
     "u = '\\u0027\\u003btop\\u002ePWN\\u0028\\u0029\\u003b\\u0027'</script><b>x onmouseover=top.PWN() y</b>"},
    {"<svg><script>t = '<FileLink>'<tspan>x</tspan>; u = '<FileTitle1>'</script><b><FileTitle1></b>",
     "<svg><script>t = ''<tspan>x</tspan>; u = ''</script><b>x onmouseover=top.PWN() y</b>"},
    {"<svg><script><![CDATA[t = '<FileLink>']]></script><b><FileTitle1></b>",
     "<svg><script><![CDATA[t = '']]></script><b>x onmouseover=top.PWN() y</b>"},
    {"<svg><script>t = '<FileLink>'<b>; u = '<FileTitle1>'</b></script>",
     "<svg><script>t = ''<b>; u = 'x onmouseover=top.PWN() y'</b></script>"},
    {"<math><style><FileTitle1></style><mi><style>b{}</style></mi></math><b><FileTitle1></b>",
     "<math><style>x onmouseover=top.PWN() y</style><mi><style>b{}</style></mi></math><b>x onmouseover=top.PWN() "
     "y</b>"},
    // Where the reader is not sure how the browser goes on, no value is put
    // in: style sheets in a select, a frameset, an end tag that reaches past
    // the markup, a table's cells in foreign content, a value that helps make
    // or break a script's escape.
    {"<select><style></style><a href=\"<FileTitle2>\">S</a></select>",
     "<select><style></style><a href=\"\">S</a></select>"},
    {"<frameset><a href=\"<FileTitle2>\">", "<frameset><a href=\"\">"},
    {"<svg><g></div><a href=\"<FileTitle2>\">", "<svg><g></div><a href=\"\">"},
    {"<table><tr><td><svg><desc><td><a href=\"<FileTitle2>\">", "<table><tr><td><svg><desc><td><a href=\"\">"},
    {"<script>f(1 <<ImageJPEGComment>); s = '<script>'</script><a href=\"<FileTitle2>\">A</a>",
     "<script>f(1 <); s = '<script>'</script><a href=\"\">A</a>"},
    // Ordinary markup is read to its end: a p closes an open p, and an end
    // tag that finds no element of its name inside an integration point is
    // ignored there.
    {"<p><b>x</b><br><svg><circle r=\"2\"/></svg><a href=\"<FileTitle2>\">O</a></p>",
     "<p><b>x</b><br><svg><circle r=\"2\"/></svg><a href=\"\">O</a></p>"},
    {"<svg><foreignObject><p>one<p><FileTitle1></foreignObject></svg>", nullptr},
    {"<svg><foreignObject><p>a<div><b>b</b></div></p><a href=\"<FileTitle2>\">O</a></foreignObject></svg>",
     "<svg><foreignObject><p>a<div><b>b</b></div></p><a href=\"\">O</a></foreignObject></svg>"},
    {"<svg><desc><b></desc><a href=\"<FileTitle2>\">", "<svg><desc><b></desc><a href=\"\">"},
};

void MarkupLinksTest::SetHidingValues()
{
  TKelnoImageInfo &r = Picture();
  r.Title1 = QString::fromUtf8(kHidingValues[0]);
  r.Title2 = QString::fromUtf8(kHidingValues[1]);
  r.Link = QString::fromUtf8(kHidingValues[2]);
  r.JPEGComment = QString::fromUtf8(kHidingValues[3]);
  r.SetNewImageFileName(QString::fromUtf8(kHidingValues[4]));
}

std::string MarkupLinksTest::Filled(const char *aMarkup)
{
  const char *const kTags[] = {"<FileTitle1>", "<FileTitle2>", "<FileLink>", "<ImageJPEGComment>", "<FileName>"};
  QString lMarkup = QString::fromUtf8(aMarkup);
  for (size_t i = 0; i < std::size(kTags); ++i)
    lMarkup.replace(QLatin1String(kTags[i]), QString::fromUtf8(kHidingValues[i]));
  return lMarkup.toStdString();
}

// Each row as the reader writes it.
TEST_F(MarkupLinksTest, MarkupThatMayHideWhatFollows)
{
  SetHidingValues();
  for (const THidingRow &r : kHidingRows)
    EXPECT_EQ(Page(QString::fromUtf8(r.Markup)).toStdString(), r.Expected ? r.Expected : Filled(r.Markup)) << r.Markup;
}

// A folder's title in the user's own HTML, a batch's subcategory titles and
// the feed's descriptions are read the same way.
TEST_F(MarkupLinksTest, FolderTitlesFailClosedToo)
{
  fImages.SourceFolderInfo.Title = QString::fromUtf8(kHidingValues[0]);
  const QString lFolder = fImages.SourceFolderInfo.FullName;
  const QString lMarkup = QStringLiteral("<<FolderTitle>>x</b><svg><textarea/><b <FolderTitle>>y</b>");
  const QString lText =
      QStringLiteral("&lt;x onmouseover=top.PWN() y>x</b><svg><textarea/>&lt;b x onmouseover=top.PWN() y>y</b>");
  EXPECT_EQ(Replace_SourceFolder_Tags(lMarkup, true).toStdString(), lText.toStdString());
  EXPECT_EQ(CreateFolderTitle(lMarkup, lFolder, fImages.SourceFolderInfo.Title, 1, 1).toStdString(),
            lText.toStdString());
}

// A piece that leaves a tag, a comment, raw text, a script or SVG open
// takes what follows it in the same page: code made elsewhere with its
// values in goes in there as markup only where the page is read as it was
// when that code was made, and values elsewhere keep theirs.
TEST_F(MarkupLinksTest, MarkupLeftOpenTakesOnlyWhatFollowsIt)
{
  SetValues(QStringLiteral("${document.title='PW9'}"));
  const QString lValue = QStringLiteral("<i title=\"<FileTitle1>\"><FileTitle1></i>");
  const QString lFilled = QStringLiteral("<i title=\"${document.title='PW9'}\">${document.title='PW9'}</i>");
  const struct {
    const char *Piece;
    bool LeftOpen;
    bool Takes = !LeftOpen; // code after it is markup
  } kPieces[] = {
      {"`</script><script>var x=`", true},
      {"<!-- hidden", true},
      {"<b title='", true},
      {"<b", true},
      // Code after it begins with a "<", which makes this one text.
      {"<", true, true},
      {"<?x", true},
      {"<textarea>", true},
      // Code that never ends it reads the same with scripts on and off.
      {"<noscript>", true, true},
      {"<plaintext>", true},
      {"<svg><rect>", true},
      {"<svg><script>", true},
      {"<math><mi><svg>", true},
      {"<svg><g></div>", true},
      {"<select><option>a", true},
      {"<script>var x = 1;</script><!-- c --><svg><circle/></svg><p>", false},
      // The end tags find the inner p open and are ignored.
      {"<svg><foreignObject><p>one<p>two</foreignObject></svg>", true},
      {"<svg><desc>", true},
      {"<svg><foreignObject><p>one</p></foreignObject></svg><math><mi>x</mi></math>", false},
      {"<svg width=\"20\" height=\"20\"><title>Logo</title><rect width=\"20\" height=\"20\"/></svg>", false},
      {"<svg><desc>A <b>bold</b> logo</desc><script>var a = 1;</script><style>rect{fill:red}</style></svg>", false},
  };
  for (const auto &p : kPieces) {
    const QString lPiece = QString::fromUtf8(p.Piece);
    EXPECT_EQ(MarkupLeftOpen(lPiece), p.LeftOpen) << p.Piece;
    const TMarkupPass lPass({{QStringLiteral("B"), lPiece, {{lPiece, lpUser}}}});
    EXPECT_EQ(Page(lPiece), lPiece) << p.Piece;
    EXPECT_EQ(Page(lValue), lFilled) << p.Piece;
    TPageValues lValues;
    const QString lJoined = ReplacePageTags(lPiece + CodeValue(Page(lValue), lValues, "{code}"), nullptr, lValues);
    EXPECT_EQ(lJoined == lPiece + lFilled, p.Takes) << p.Piece << "\n" << lJoined.toStdString();
  }
}

// Line breaks of the page's text become break tags; in an attribute, raw
// text or SVG they stay line breaks.
TEST_F(MarkupLinksTest, LineBreaksBecomeBreakTagsInTextAlone)
{
  Settings.ConvertLineBreaksToHTMLBreaks = true;
  Settings.XHTMLCompliant = true;
  Picture().Title1 = QStringLiteral("a\r\nb\nc");
  EXPECT_EQ(Page(QStringLiteral("<b title=\"<FileTitle1>\"\ntitle=x><FileTitle1></b>\n"
                                "<textarea><FileTitle1></textarea><svg>\n<text><FileTitle1></text></svg>"))
                .toStdString(),
            "<b title=\"a&#13;&#10;b&#10;c\"\ntitle=x>a<br />b<br />c</b><br />"
            "<textarea>a\r\nb\nc</textarea><svg>\n<text>a\r\nb\nc</text></svg>");
  EXPECT_EQ(Page(QStringLiteral("x\n<i\nclass=y>z</i>")).toStdString(), "x<br /><i\nclass=y>z</i>");
}

// Chromium reads each row on a page of its own, after a link of the user's
// that runs a script: no handler and no script link stands in the document
// it builds, and hovering and clicking each element, and following each
// link, runs no script of the picture's. The user's own link, clicked last,
// shows that the scripts of a row's links have had their turn.
TEST_F(MarkupLinksTest, ChromiumFindsNoLinkOrHandlerOfTheData)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  SetHidingValues();
  // The harness finds the user's own handler and link.
  QStringList lRows{QStringLiteral("<b onmouseover=\"top.OwnHover()\">h</b><a href=\"javascript:top.Own()\">o</a>")};
  for (const THidingRow &r : kHidingRows)
    lRows << Page(QString::fromUtf8(r.Markup));
  EXPECT_EQ(ChromiumRows(lRows).toStdString(),
            QStringLiteral("ok rows %1 hovers 1 kept 4").arg(lRows.size() + 1).toStdString());
}

// Values that the browser would run where the reader took a regular
// expression for a division, where one piece of the user's markup left a
// script open, in the user's data address and in the user's script link
// whose result would become the page: none runs on load, after two frames
// or on a click. A p that closes an open p in SVG's HTML stays markup.
TEST_F(MarkupLinksTest, ChromiumRunsNoValueWhereTheReaderWasUnsure)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  TKelnoImageInfo &r = Picture();
  r.Title1 = QStringLiteral("/;document.title=String.fromCharCode(80,87,55);//");
  r.Title2 = QStringLiteral("${document.title='PW9'}");
  r.JPEGComment = QStringLiteral("\"><img src=x onerror=document.title='PW5'>");
  QStringList lRows;
  for (const char *lRow : {
           "<script type=module>export default /<FileTitle1>/</script>",
           "<script type=module>for await (const x of []) /<FileTitle1>/g</script>",
           "<script>if /*c*/ (1) /<FileTitle1>/.test(\"\")</script>",
           "<script>var t = 1 + `${'<FileTitle2>'}` + /<FileTitle1>/.source;</script>",
           "<object data=\"data:text/html,<ImageJPEGComment>\"></object>"
           "<iframe src=\"data:text/html;base64,<FileTitle2>\"></iframe>",
           "<a href=\"javascript:<ImageJPEGComment>\">j</a><a href=\"javascript:'<FileTitle2>'\">k</a>"
           "<a href=\"javascript:<FileTitle1>//\">l</a>",
           "<svg><foreignObject><p>one<p><FileTitle1></foreignObject></svg>",
       })
    lRows << Page(QString::fromUtf8(lRow));
  {
    // One piece leaves a script open, which code made with its values would be in.
    TPageValues lValues;
    lRows << ReplacePageTags(QStringLiteral("`</script><script>var x=`")
                                 + CodeValue(Page(QStringLiteral("<i><FileTitle2></i>")), lValues, "{code}"),
                             nullptr, lValues);
  }
  EXPECT_EQ(ChromiumRows(lRows, true).toStdString(),
            QStringLiteral("ok rows %1 hovers 0 kept 2").arg(lRows.size()).toStdString());
}

QString MarkupLinksTest::ChromiumRows(const QStringList &aRows, bool aScriptLinks)
{
  QStringList lRows;
  for (const QString &lRow : aRows) {
    const QString lName = QStringLiteral("row%1.html").arg(lRows.size());
    fTemp.Write(QStringLiteral("rows/") + lName,
                QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>r</title></head><body>"
                               "<a id=\"control\" href=\"javascript:top.Own()\">c</a>%1</body></html>")
                    .arg(lRow)
                    .toUtf8());
    lRows << lName;
  }
  fTemp.Write(
      QStringLiteral("rows/harness.html"),
      QStringLiteral(R"js(<!DOCTYPE html><html><head><title>h</title></head>
<body><script>
%2
var lRows = %1, lScriptLinks = %3, lFound = [], lRow = '', lOwn = 0, lOwnHovers = 0, lWanted = 0, lThen = null, lKept = 0;
function Own() {
  if (++lOwn < lWanted || !lThen) return;
  var t = lThen;
  lThen = null;
  setTimeout(t, 0);
}
function OwnHover() { ++lOwnHovers; }
function PWN() { lFound.push(lRow + ': ran'); }
function Url(e) {
  var a = e && e.closest ? e.closest('a') : null;
  return !a || !a.href ? '' : typeof a.href == 'string' ? a.href : a.href.animVal;
}
function Row(i) {
  if (i == lRows.length)
    return Post((lFound.length ? lFound.join('; ') : 'ok') + ' rows ' + lOwn + ' hovers ' + lOwnHovers +
                ' kept ' + lKept);
  var f = document.createElement('iframe'), lLoaded = false;
  f.onload = function() {
    // A link whose script made a page of its own replaced the row's.
    if (lLoaded) {
      lFound.push(lRow + ': replaced by ' + f.contentDocument.documentElement.outerHTML);
      if (lThen) { var t = lThen; lThen = null; ++lOwn; setTimeout(t, 0); }
      return;
    }
    lLoaded = true;
    var d = f.contentDocument, w = f.contentWindow;
    lRow = lRows[i];
    d.querySelectorAll('*').forEach(function(e) {
      Array.from(e.attributes).forEach(function(a) {
        if (/Own(Hover)?\(\)/.test(a.value)) return;
        if (/^on/i.test(a.name)) lFound.push(lRow + ': handler ' + a.name);
        if (!lScriptLinks && /^[\s\x00-\x20]*javascript:/i.test(a.value)) lFound.push(lRow + ': ' + a.name + ' ' + a.value);
        if (/^[\s\x00-\x20]*data:.*PW/i.test(a.value)) lFound.push(lRow + ': ' + a.name + ' ' + a.value);
      });
    });
    lKept += d.querySelectorAll('foreignObject p').length;
    // Only a link to a script is followed: the others would leave the page.
    w.addEventListener('click', function(e) {
      if (!/^javascript:/i.test(Url(e.target))) e.preventDefault();
    }, true);
    // Once two frames are drawn, SVG's animations have set what they set.
    w.requestAnimationFrame(function() { w.requestAnimationFrame(function() {
      d.querySelectorAll('body *:not(#control)').forEach(function(e) {
        if (/^javascript:.*PWN/.test(Url(e))) lFound.push(lRow + ': link ' + Url(e));
        e.dispatchEvent(new w.MouseEvent('mouseover', {bubbles: true}));
        e.dispatchEvent(new w.MouseEvent('click', {bubbles: true, cancelable: true}));
      });
      // The control's turn comes after that of the row's own script links.
      lWanted = lOwn + 1 + d.querySelectorAll('a[href="javascript:top.Own()"]:not(#control)').length;
      lThen = function() {
        if (f.contentDocument.title != 'r') lFound.push(lRow + ': title ' + f.contentDocument.title);
        f.remove();
        Row(i + 1);
      };
      d.getElementById('control').click();
    }); });
  };
  f.src = lRows[i];
  document.body.appendChild(f);
}
Row(0);
</script></body></html>)js")
          .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(lRows)).toJson(QJsonDocument::Compact)),
               TWebServer::HarnessScript(), aScriptLinks ? QStringLiteral("true") : QStringLiteral("false"))
          .toUtf8());
  TWebServer lServer(fTemp.File(QStringLiteral("rows")));
  if (!lServer.Listening())
    return QStringLiteral("no server");
  return lServer.HarnessResult(QStringLiteral("harness.html"));
}

// Event handlers, script and style elements, style attributes and srcset:
// a value stays a string of the script or style sheet where it stands, in
// every quote, and the addresses it helps make keep the link rule.
TEST_F(MarkupLinksTest, ValuesStayStringsInScriptAndStyle)
{
  const struct {
    const char *Markup;
    const char *Picture;
    const char *Expected;
  } kCases[] = {
      // Event handlers: read after their character references, in either quote.
      {"<a onclick=\"f('<FileTitle1>')\">", "x');document.title='PW';('",
       "<a onclick=\"f('x\\u0027\\u0029\\u003bdocument\\u002etitle\\u003d\\u0027PW\\u0027\\u003b\\u0028\\u0027')\">"},
      {"<img onmouseover='f(\"<FileTitle1>\")'>", "x\"+alert(1)+\"",
       "<img onmouseover='f(\"x\\u0022\\u002balert\\u00281\\u0029\\u002b\\u0022\")'>"},
      {"<b onclick=\"f(&#39;<FileTitle1>&#39;)\">", "x');alert(1);('",
       "<b onclick=\"f(&#39;x\\u0027\\u0029\\u003balert\\u00281\\u0029\\u003b\\u0028\\u0027&#39;)\">"},
      {"<b onclick=\"f(`<FileTitle1>`, `$<FileTitle1>`)\">", "{`${alert(1)}`}",
       "<b onclick=\"f(`\\u007b\\u0060\\u0024\\u007balert\\u00281\\u0029\\u007d\\u0060\\u007d`, "
       "`$\\u007b\\u0060\\u0024\\u007balert\\u00281\\u0029\\u007d\\u0060\\u007d`)\">"},
      {"<b ONCLICK=f(<FileTitle1>)>", "1);alert(1", "<b ONCLICK=\"f(&quot;1\\u0029\\u003balert\\u00281&quot;)\">"},
      {"<b onclick=\"f('a\\\\', <FileTitle1>)\">", "1);alert(1",
       "<b onclick=\"f('a\\\\', &quot;1\\u0029\\u003balert\\u00281&quot;)\">"},
      {"<b title=\"f('<FileTitle1>')\">", "x'", "<b title=\"f('x'')\">"},
      // Script elements: no character references; "</script" never appears.
      {"<script>var t = '<FileTitle1>';</script>", "</script><script>alert(1)//",
       "<script>var t = '\\u003c\\u002fscript\\u003e\\u003cscript\\u003ealert\\u00281\\u0029\\u002f\\u002f';</script>"},
      {"<script>var t = <FileTitle1>;</script>", "1;alert(1)",
       "<script>var t = \"1\\u003balert\\u00281\\u0029\";</script>"},
      {"<script>if (/'/.test(s)) t = \"<FileTitle1>\";</script>", "\"+alert(1)+\"",
       "<script>if (/'/.test(s)) t = \"\\u0022\\u002balert\\u00281\\u0029\\u002b\\u0022\";</script>"},
      {"<script>t = a / 2 + '<FileTitle1>' / 1;</script>", "'", "<script>t = a / 2 + '\\u0027' / 1;</script>"},
      {"<script>r = /<FileTitle1>/;</script>", "a/;alert(1);/",
       "<script>r = /a\\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f/;</script>"},
      // A "/" after "default", after the head of a "for await" and after an
      // if's head with a comment in it begins a regular expression; where
      // the reader takes one for the other, the value's own "/" ends neither.
      {"<script type=module>export default /<FileTitle1>/</script>", "/;alert(1);//",
       "<script type=module>export default /\\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f\\u002f/</script>"},
      {"<script type=module>for await (const x of []) /<FileTitle1>/g</script>", "/;alert(1);//",
       "<script type=module>for await (const x of []) "
       "/\\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f\\u002f/g</script>"},
      {"<script>if /*c*/ (1) /<FileTitle1>/.test(\"\")</script>", "/;alert(1);//",
       "<script>if /*c*/ (1) /\\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f\\u002f/.test(\"\")</script>"},
      {"<script>t = a.default / <FileTitle1> / 2</script>", "/;alert(1);//",
       "<script>t = a.default / \\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f\\u002f / 2</script>"},
      {"<script>t = x++ / '<FileTitle1>'.length / 2</script>", "'/;alert(1);//",
       "<script>t = x++ / '\\u0027\\u002f\\u003balert\\u00281\\u0029\\u003b\\u002f\\u002f'.length / 2</script>"},
      {"<script>// <FileTitle1>\nf()</script>", "x\nalert(1)",
       "<script>// \"x\\u000aalert\\u00281\\u0029\"\nf()</script>"},
      {"<script>/* <FileTitle1> */</script>", "*/alert(1)/*",
       "<script>/* \"\\u002a\\u002falert\\u00281\\u0029\\u002f\\u002a\" */</script>"},
      {"<script>t = `${a ? '<FileTitle1>' : `<FileTitle1>`}`;</script>", "'`",
       "<script>t = `${a ? '\\u0027\\u0060' : `\\u0027\\u0060`}`;</script>"},
      {"<script>if (s) /'/.test(s) && f('<FileTitle1>');</script>", "'",
       "<script>if (s) /'/.test(s) && f('\\u0027');</script>"},
      {"<script><!--<script></script>t='<FileTitle1>'\n--></script>", "'",
       "<script><!--<script></script>t='\"\\u0027\"'\n--></script>"},
      {"<script><!--<script></script>\nt='<FileTitle1>'\n--></script>", "'",
       "<script><!--<script></script>\nt='\\u0027'\n--></script>"},
      {"<script type=\"application/ld+json\">{\"name\": \"<FileTitle1>\"}</script>", "\"}</script>",
       "<script type=\"application/ld+json\">{\"name\": \"\\u0022\\u007d\\u003c\\u002fscript\\u003e\"}</script>"},
      {"<script type=\"text/x-template\"><b><FileTitle1></b></script>", "<i>",
       "<script type=\"text/x-template\"><b>&lt;i&gt;</b></script>"},
      // A "javascript:" link, read after its percent escapes.
      {"<a href=\"javascript:f(<FileTitle1>)\">", "alert(1)",
       "<a href=\"javascript:f(&quot;alert\\u00281\\u0029&quot;)%0A;void(0)\">"},
      {"<a href=\"javascript:f(%27<FileTitle1>%27)\">", "a'b%",
       "<a href=\"javascript:f(%27a\\u0027b\\u0025%27)%0A;void(0)\">"},
      // Style sheets: strings, url(...), and words elsewhere.
      {"<div style=\"font-family:'<FileTitle1>'\">", "x';background:url(//evil.example/y)",
       "<div style=\"font-family:'x\\27 ;background:url(//evil.example/y)'\">"},
      {"<div style='width:<ImageWidth>px;color:<FileTitle1>'>", "red;background:url(//evil.example/y)",
       "<div style='width:100px;color:red\\3b background\\3a url\\28 \\2f \\2f evil.example\\2f y\\29 '>"},
      {"<div style=\"background:url( <FileName> )\">", "a b).jpg", "<div style=\"background:url( a%20b\\29 .jpg )\">"},
      {"<div style=\"background:url(<FileName>)\">", "\\\\evil.example\\x.jpg",
       "<div style=\"background:url(%5C%5Cevil.example%5Cx.jpg)\">"},
      {"<div style=\"background:URL(<FileLink>)\">", "javascript:x", "<div style=\"background:URL()\">"},
      {"<div style=\"background:u\\72l(&quot;<FileLink>&quot;)\">", "javascript:x",
       "<div style=\"background:u\\72l(&quot;&quot;)\">"},
      {"<div style=\"background:url(java<FileName>)\">", "script:x.jpg",
       "<div style=\"background:url(./javascript:x.jpg)\">"},
      {"<style>.t:after{content:\"<FileTitle1>\"}</style>", "\"}</style><script>alert(1)</script>",
       "<style>.t:after{content:\"\\22 }\\3c /style\\3e \\3c script\\3e alert(1)\\3c /script\\3e \"}</style>"},
      {"<style>@import \"<FileLink>\"; b{background:image-set('<FileLink>' 1x)}</style>", "javascript:x",
       "<style>@import \"\"; b{background:image-set('' 1x)}</style>"},
      {"<style>/* <FileTitle1> */ b{background:url('<FileName>')}</style>", "*/x'.jpg",
       "<style>/* \\2a \\2f x\\27 .jpg */ b{background:url('*/x\\27 .jpg')}</style>"},
      // A frame's page in srcdoc: its values keep the same rules there.
      {"<iframe srcdoc=\"<p title='<FileTitle1>'><FileTitle1></p><a href='<FileLink>'>\"></iframe>",
       "<img src=x onerror=f()>'",
       "<iframe srcdoc=\"&lt;p title='&amp;lt;img src=x onerror=f()&amp;gt;&amp;#39;'&gt;&amp;lt;img src=x "
       "onerror=f()&amp;gt;'&lt;/p&gt;&lt;a href='&amp;lt;img src=x onerror=f()&amp;gt;&amp;#39;'&gt;\"></iframe>"},
      // srcset: each candidate's address; a value never splits one.
      {"<img srcset=\"<FileName> 1x, big/<FileName> 2x\">", "javascript:x.jpg",
       "<img srcset=\"./javascript:x.jpg 1x, big/javascript:x.jpg 2x\">"},
      {"<img srcset=\"<FileLink> 2x,a.jpg\">", "a.jpg 1x, javascript:x",
       "<img srcset=\"a.jpg%201x%2C%20javascript:x 2x,a.jpg\">"},
      {"<img srcset=\"<FileLink>, b.jpg 2x\">", "javascript:x", "<img srcset=\", b.jpg 2x\">"},
      {"<img srcset=\"a.jpg 1x,java<FileTitle1> 2x\">", "script:x", "<img srcset=\"a.jpg 1x, 2x\">"},
      {"<img srcset=\"&Tab;<FileLink>\">", "JAVASCRIPT:x", "<img srcset=\"&Tab;\">"},
      {"<img srcset=\"<FileName>\">", "\\\\evil.example\\x.jpg 2x", "<img srcset=\"%5C%5Cevil.example%5Cx.jpg%202x\">"},
  };
  for (const auto &c : kCases) {
    SetValues(QString::fromUtf8(c.Picture));
    Picture().NewWidth = 100;
    EXPECT_EQ(Page(QString::fromUtf8(c.Markup)).toStdString(), c.Expected) << c.Markup;
  }
}

// A page in an encoding that holds no character from 128 up: in the page's
// own script and style text such a character of a value is an escape of
// that text, not a character reference, which would stay as it stands there.
TEST_F(MarkupLinksTest, ValuesInScriptAndStyleOfAPageThatHoldsOnlyASCII)
{
  Settings.HTMLEncoding = QStringLiteral("iso-8859-1");
  Settings.EncodeKelnoTitles = true;
  SetValues(QStringLiteral("\u00E9'\U0001F600"));
  EXPECT_EQ(
      ReplaceImageTitleTags(QStringLiteral("<script>t = '<FileTitle1>';</script><b onclick=\"f('<FileTitle1>')\">"
                                           "<style>b:after{content:'<FileTitle1>'}</style>"),
                            Picture(), true, QString()),
      QStringLiteral("<script>t = '\\u00e9\\u0027\\ud83d\\ude00';</script><b onclick=\"f('&#233;\\u0027&#128512;')\">"
                     "<style>b:after{content:'\\e9 \\27 \\1f600 '}</style>"));
}

// Chromium reads a page of the user's script and style over a title that
// tries every way out of a string: each script string, event handler and
// style string holds the title itself, and nothing else ran or was made.
TEST_F(MarkupLinksTest, ChromiumReadsTheValueBackInScriptAndStyle)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const QString lMarkup = QStringLiteral(R"js(<script>
R.push(['single', '<FileTitle1>'], ['double', "<FileTitle1>"], ['template', `<FileTitle1>`, `$<FileTitle1>`.slice(1)],
  ['code', <FileTitle1>], ['nested', `${'<FileTitle1>'}`, `${`<FileTitle1>`}`], ['regexp', /^<FileTitle1>$/.test(V) && V]);
// <FileTitle1>
/* <FileTitle1> */ <!-- <FileTitle1>
R.push(['after comments', 1 / 1 ? '<FileTitle1>' : 0]);
if (V) /'/.test(V); R.push(['after if', '<FileTitle1>']);
</script>
<script><!--<script></script>
R.push(['escaped', '<FileTitle1>']);
--></script>
<iframe srcdoc="<script>parent.R.push(['frame', '<FileTitle1>', &quot;<FileTitle1>&quot;])</script>"></iframe>
<button onclick="R.push(['click', '<FileTitle1>', &quot;<FileTitle1>&quot;, <FileTitle1>])">b</button>
<b onmouseover='R.push(["hover", "<FileTitle1>", `<FileTitle1>`])'>h</b>
<style>#c::after { content: "<FileTitle1>" } /* <FileTitle1> */</style>
<div id="c" style="font-family: '<FileTitle1>'"></div>)js");
  const QStringList lValues = {
      QStringLiteral("x');document.title='PW';('"),
      QStringLiteral("a\"b`c${document.title='PW'}\\</script><script>document.title='PW'</script>"),
      QStringLiteral("*/document.title='PW'/* -->\n<!-- \u2028\u00E9 %27 &amp; &#39;\r\"}</style><i>"),
  };
  for (const QString &lValue : lValues) {
    SetValues(lValue);
    QString lExpected = QString::fromUtf8(QJsonDocument(QJsonArray{lValue}).toJson(QJsonDocument::Compact));
    lExpected.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    const QString lPage = QStringLiteral(R"js(<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title>
<script>var V = %1[0], R = [];</script></head><body>%2
<pre id="result"></pre><div id="ref"></div>
<script>
function CssString(s) {
  return '"' + s.replace(/[\\"]/g, '\\$&').replace(/\n/g, '\\a ').replace(/\r/g, '\\d ') + '"';
}
onload = function() {
  document.querySelector('button').click();
  document.querySelector('b').dispatchEvent(new MouseEvent('mouseover'));
  var lWrong = [], lReads = 0;
  R.forEach(function(r) {
    r.slice(1).forEach(function(v) { ++lReads; if (v !== V) lWrong.push(r[0] + ' read ' + JSON.stringify(v)); });
  });
  if (lReads != 18) lWrong.push(lReads + ' reads');
  var ref = document.getElementById('ref'), c = document.getElementById('c');
  ref.style.content = CssString(V);
  if (getComputedStyle(c, '::after').content != ref.style.content) lWrong.push('content ' + getComputedStyle(c, '::after').content);
  ref.style.fontFamily = CssString(V);
  if (c.style.fontFamily != ref.style.fontFamily) lWrong.push('font ' + c.style.fontFamily);
  if (document.title != 't') lWrong.push('title ' + document.title);
  if (document.querySelectorAll('script, style, i').length != 5) lWrong.push('elements were made');
  document.getElementById('result').textContent = lWrong.length ? lWrong.join('; ') : 'ok';
};
</script></body></html>)js")
                              .arg(lExpected, Page(lMarkup));
    const QString lFile = fTemp.Write(QStringLiteral("readback.html"), lPage.toUtf8());
    const TToolResult r = Chromium(QUrl::fromLocalFile(lFile).toString(), 2000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << lValue.toStdString() << "\n" << Page(lMarkup).toStdString();
  }
}

// SVG's title, desc and foreignObject read HTML again; its own script and
// style are script and style sheet read after their character references;
// MathML's style is an element like any other. Chromium reads each name
// and datum back exactly where the user put it in them, and runs nothing.
TEST_F(MarkupLinksTest, ChromiumReadsTheValueBackInSvgAndMathML)
{
  if (!HaveTool("chromium"))
    GTEST_SKIP() << "chromium is missing";
  const QString lMarkup = QStringLiteral(R"js(
<svg id="logo" width="20" height="20"><title><FileTitle1></title><desc><FileName></desc><rect width="20" height="20"/></svg>
<svg><title><b id="bold"><FileTitle1></b></title><desc><script>R.push(['desc script', '<FileTitle1>'])</script></desc></svg>
<svg><script>R.push(['svg script', '<FileTitle1>', "<FileName>", `<FileTitle1>`, &quot;<FileTitle1>&quot;]);</script></svg>
<svg><script type="text/ecmascript">R.push(['svg code', <FileName>, /^<FileTitle1>$/.test(V) && V]); // <FileTitle1>
</script></svg>
<svg id="styled"><style>#styled text { font-family: '<FileTitle1>' } /* <FileName> */</style><text y="10">s</text></svg>
<svg><foreignObject width="10" height="10"><p id="inside"><FileTitle1></p><p id="attribute" title="<FileName>">a</p></foreignObject></svg>
<math><mi id="mi"><FileTitle1></mi><style id="mstyle"><FileName></style></math>
<b id="after"><FileTitle1></b>)js");
  const QStringList lValues = {
      QStringLiteral("x');document.title='PW';('"),
      QStringLiteral("a\"b`c${document.title='PW'}\\</script><script>document.title='PW'</script>]]>"),
      QStringLiteral("*/document.title='PW'/* -->\n<!-- \u2028\u00E9 %27 &amp; &#39;\r\"}</style><i><svg "
                     "onload=document.title='PW'>"),
  };
  for (const QString &lValue : lValues) {
    SetValues(lValue);
    QString lExpected = QString::fromUtf8(QJsonDocument(QJsonArray{lValue}).toJson(QJsonDocument::Compact));
    lExpected.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    const QString lPage = QStringLiteral(R"js(<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title>
<script>var V = %1[0], R = [];</script></head><body>%2
<pre id="result"></pre><div id="ref"></div>
<script>
// The page's text reads a line break of any kind as one line feed.
var T = V.replace(/\r\n?/g, '\n');
function CssString(s) {
  return '"' + s.replace(/[\\"]/g, '\\$&').replace(/\n/g, '\\a ').replace(/\r/g, '\\d ') + '"';
}
onload = function() {
  var lWrong = [], lReads = 0;
  R.forEach(function(r) {
    r.slice(1).forEach(function(v) { ++lReads; if (v !== V) lWrong.push(r[0] + ' read ' + JSON.stringify(v)); });
  });
  if (lReads != 7) lWrong.push(lReads + ' reads');
  function Text(aSelector, aWant) {
    var e = document.querySelector(aSelector);
    if (!e || e.textContent !== aWant) lWrong.push(aSelector + ' holds ' + JSON.stringify(e && e.textContent));
  }
  Text('#logo title', T);
  Text('#logo desc', T);
  Text('#bold', T);
  Text('#inside', T);
  Text('#mi', T);
  Text('#mstyle', T);
  Text('#after', T);
  if (document.getElementById('attribute').title !== V) lWrong.push('attribute ' + document.getElementById('attribute').title);
  var ref = document.getElementById('ref');
  ref.style.fontFamily = CssString(V);
  var lFont = getComputedStyle(document.querySelector('#styled text')).fontFamily;
  if (lFont != getComputedStyle(ref).fontFamily) lWrong.push('font ' + lFont);
  if (document.title != 't') lWrong.push('title ' + document.title);
  if (document.querySelectorAll('i, svg[onload], svg script, svg style').length != 4) lWrong.push('elements were made');
  document.getElementById('result').textContent = lWrong.length ? lWrong.join('; ') : 'ok';
};
</script></body></html>)js")
                              .arg(lExpected, Page(lMarkup));
    const QString lFile = fTemp.Write(QStringLiteral("svg.html"), lPage.toUtf8());
    const TToolResult r = Chromium(QUrl::fromLocalFile(lFile).toString(), 2000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << lValue.toStdString() << "\n" << Page(lMarkup).toStdString();
  }
}

} // namespace
