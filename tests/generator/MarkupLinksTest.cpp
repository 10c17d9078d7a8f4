// The user's own markup with title tags in it: a picture's name or data
// never starts a link there, however the address is spelled, and a value
// stays inside the attribute that holds it.

#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "generator/TitleTags.h"

#include <QDir>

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
      {"javascript:show('<FileTitle1>')", "a'b%27", "javascript:show('a\\u0027b%2527')"},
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
      {"<img <FileTitle1> src=\"a.jpg\">", "onerror=alert(1) x", "<img onerror&#61;alert(1)&#32;x src=\"a.jpg\">"},
      {"<META HTTP-EQUIV=refresh CONTENT=\"<FileTitle1>\">", "0;url=javascript:x",
       "<META HTTP-EQUIV=refresh CONTENT=\"\">"},
      {"<meta http-equiv=\"refresh\" content=\"<FileTitle1>\">", "5", "<meta http-equiv=\"refresh\" content=\"5\">"},
      {"<meta name=\"x\" content=\"0;url=<FileLink>\">", "javascript:x",
       "<meta name=\"x\" content=\"0;url=javascript:x\">"},
      {"<!-- <a href=\"<FileLink>\"> --><script>h=\"<a href='<FileLink>'>\"</script>", "javascript:x",
       "<!-- <a href=\"javascript:x\"> --><script>h=\"<a href='javascript:x'>\"</script>"},
      {"<a data-href=\"<FileLink>\" hreflang=\"<FileLink>\">", "javascript:x",
       "<a data-href=\"javascript:x\" hreflang=\"javascript:x\">"},
  };
  for (const auto &c : kCases) {
    SetValues(QString::fromUtf8(c.Picture));
    EXPECT_EQ(Page(QString::fromUtf8(c.Markup)).toStdString(), c.Expected) << c.Markup;
  }
}

} // namespace
