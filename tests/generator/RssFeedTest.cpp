// The RSS feed: its layout, fallbacks, escaping, and what feed readers and
// XML checkers make of it.

#include "GeneratorTestUtil.h"
#include "core/KelnoErrors.h"

#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLRss.h"
#include "metadata/TwExif.h"

namespace {

// A TIFF header whose one directory holds the Artist (tag 315) aArtist.
QByteArray TiffWithArtist(const QByteArray &aArtist)
{
  // The length is passed because the literal holds zero bytes, where a plain C string would end.
  // "II" announces little-endian numbers, and the 8 is the offset of the directory, which starts
  // right after this header.
  QByteArray t("II*\0\x08\0\0\0", 8);
  // Low byte first, as "II" promises; lLong builds on this, so 315 goes out as 3B 01.
  const auto lWord = [&](quint16 v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
  const auto lLong = [&](quint32 v) {
    lWord(quint16(v & 0xFFFF));
    lWord(quint16(v >> 16));
  };
  // TIFF counts the closing zero as part of an ASCII value, so the 21 characters of "<svg
  // onload=alert(1)>" are stored with a count of 22.
  const QByteArray lValue = aArtist + '\0';
  lWord(1);
  lWord(315);
  lWord(2); // ASCII
  lLong(quint32(lValue.size()));
  // Header 8, entry count 2, one entry of 12 and the next-directory offset 4 put the value at 26.
  // TIFF keeps values of up to four bytes inside the entry itself, so this layout holds only when
  // aArtist has at least four characters.
  lLong(8 + 2 + 12 + 4); // the value follows the directory
  // A zero offset to the next directory ends the chain.
  lLong(0);
  return t + lValue;
}

// SetUp gives a complete set of feed settings and each test then changes what it examines. Changes
// must come before WriteFeed or CreateRSSFeedText, since the text is built during that call.
class RssFeedTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    Settings.GalleryStyle = gsStandard;
    Settings.ImagesHTMLLocationType = flSubfolder;
    Settings.ImagesHTMLLocation = QStringLiteral("pages");
    Settings.ImagesLocationType = flSubfolder;
    Settings.ImagesLocation = QStringLiteral("images");
    Settings.ThumbnailsLocationType = flSubfolder;
    Settings.ThumbnailsLocation = QStringLiteral("thumbs");
    Settings.IndexFileNamePrefix = QStringLiteral("index");
    Settings.IndexFileNameExtension = QStringLiteral("html");
    Settings.RSSFileName = QStringLiteral("rss.xml");
    Settings.RSSWebsiteLocation = QStringLiteral(" https://photos.example/rome ");
    Settings.RSSFeedTitle = QStringLiteral("<GalleryTitle>");
    Settings.GalleryTitle = QStringLiteral("Rome & <friends>");
    Settings.RSSFeedDescription = QString();
    Settings.RSSFeedImageTitle = QStringLiteral("<FileName>");
    Settings.RSSFeedImageDescription = QString();
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    // Comes after the folder settings above, which the relative paths depend on; a test that
    // changes those folders has to call it again.
    Create_Relative_Paths(fPass);
  }
  QString WriteFeed()
  {
    // The path returned next is fixed, so a test that writes through here must keep RSSFileName at
    // "rss.xml".
    CreateRSSFeed(fPass);
    return fTemp.File(QStringLiteral("gallery/rss.xml"));
  }
  // feedparser reads aFile without a complaint as "f", and aAsserts hold.
  static void ExpectFeedParses(const QString &aFile, const QString &aAsserts)
  {
    // feedparser does not fail on malformed XML but sets bozo, hence the first assert. aAsserts is
    // appended to the script as it stands, so it must be whole Python lines without indentation; a
    // failed assert gives a nonzero exit code and its message on stderr.
    const QString lCheck = QStringLiteral("import feedparser,sys\n"
                                          "f = feedparser.parse(sys.argv[1])\n"
                                          "assert not f.bozo, f.bozo_exception\n")
                           + aAsserts;
    const TToolResult r = RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), lCheck, aFile});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
  }
};

} // namespace

TEST_F(RssFeedTest, FeedListsEveryPictureAndParses)
{
  AddPictures(3);
  // XML 1.0 has no way to write the character \x01, even escaped, so one left in would make the
  // whole feed unreadable.
  fSelected.Items(0)->Title1 = QStringLiteral("Tom & Jerry's <cat>\x01");
  fSelected.Items(0)->SetThumbnailFileName(QStringLiteral("tn pic1.jpg"));
  // Changes the extension so that the media type can be seen to follow the new name, while the
  // fallback title checked at the end stays "pic3.jpg".
  fSelected.Items(2)->SetNewImageFileName(QStringLiteral("pic3.png"));
  Settings.RSSFeedImageTitle = QStringLiteral("<FileTitle1>");
  const QString lFile = WriteFeed();
  const QByteArray lBytes = TTempFolder::Read(lFile);
  ASSERT_TRUE(lBytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
  EXPECT_TRUE(lBytes.endsWith("</channel>\r\n</rss>"));
  const QString lText = QString::fromUtf8(lBytes);
  // An empty description still gets its element, because RSS requires one in the channel. The
  // gallery title is escaped once only, unlike the picture title below.
  EXPECT_TRUE(lText.contains(QStringLiteral("<title>Rome &amp; &lt;friends&gt;</title>\r\n"
                                            "<link>https://photos.example/rome/index.html</link>\r\n"
                                            "<description></description>\r\n"
                                            "<generator>Kelno Image Zed Ired Ozizize</generator>\r\n\r\n")))
      << lText.toStdString();
  // "&" becomes "&amp;" for HTML and then "&amp;amp;" for XML; the apostrophe is escaped only in
  // the XML step.
  EXPECT_TRUE(lText.contains(QStringLiteral("<title>Tom &amp;amp; Jerry&apos;s &amp;lt;cat&amp;gt;</title>")))
      << "escaped for HTML, then for XML; control character dropped";
  EXPECT_TRUE(lText.contains(QStringLiteral("<title>pic2.jpg</title>")))
      << "an empty title falls back to the file name";
  EXPECT_TRUE(lText.contains(
      QStringLiteral("<link>https://photos.example/rome/pages/image1.html</link>\r\n"
                     "<guid isPermaLink=\"true\">https://photos.example/rome/pages/image1.html</guid>\r\n"
                     "<media:thumbnail url=\"https://photos.example/rome/thumbs/tn%20pic1.jpg\" />\r\n"
                     "<media:content url=\"https://photos.example/rome/images/pic%201.jpg\" type=\"image/jpeg\" />\r\n"
                     "</item>\r\n\r\n")))
      << lText.toStdString();
  EXPECT_TRUE(lText.contains(QStringLiteral("images/pic3.png\" type=\"image/png\" />")));
  EXPECT_EQ(lText.count(QStringLiteral("<item>")), 3);

  const TToolResult x = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), lFile});
  EXPECT_EQ(x.ExitCode, 0) << x.Err.toStdString();
  // The parser undoes one level of escaping, so the first title is expected here with its HTML
  // entities still in place.
  ExpectFeedParses(lFile,
                   QStringLiteral("assert f.feed.title == 'Rome & <friends>', f.feed.title\n"
                                  "assert [e.title for e in f.entries] == [\"Tom &amp; Jerry's &lt;cat&gt;\", "
                                  "'pic2.jpg', 'pic3.jpg'], f.entries\n"
                                  "assert f.entries[0].media_thumbnail[0]['url'].endswith('thumbs/tn%20pic1.jpg')\n"
                                  "assert f.entries[2].media_content[0]['type'] == 'image/png'\n"));
}

// Readers show titles and descriptions as HTML: the user's own markup stays
// markup, while the names and data of folders and pictures reach the reader
// as text.
TEST_F(RssFeedTest, NamesAndDataReachReadersAsText)
{
  AddPictures(1);
  TKelnoImageInfo &r = *fSelected.Items(0);
  // Asserted, together with the value read back, because the description check below would mean
  // nothing without the Artist in place.
  ASSERT_TRUE(r.ExifInfo->LoadFromTiffData(TiffWithArtist("<svg onload=alert(1)>"), hptEXIF));
  ASSERT_EQ(r.ExifInfo->GetStringValue(QStringLiteral("Artist")), QStringLiteral("<svg onload=alert(1)>"));
  r.SetNewImageFileName(QStringLiteral("<b onclick=alert(2)>x.jpg"));
  // Only the last part of this path is expected in the feed, as the value of <FolderName>.
  fImages.SourceFolderInfo.FullName = fTemp.File(QStringLiteral("<img src=x onerror=alert(3)>"));
  Settings.RSSFeedDescription = QStringLiteral("<b>new</b> in <FolderName>");
  Settings.RSSFeedImageDescription = QStringLiteral("<i>it</i> <ImageExif Tag=\"Artist\">");
  const QString lFile = WriteFeed();
  const QString lText = QString::fromUtf8(TTempFolder::Read(lFile));
  // Markup typed in the settings is escaped once ("&lt;b&gt;") and values put in by tags twice
  // ("&amp;lt;img"), so after XML decoding the first is markup again and the second is text. The
  // first string has no closing tag and so checks only how the description begins.
  for (const char *lEscaped : {"<description>&lt;b&gt;new&lt;/b&gt; in &amp;lt;img src=x onerror=alert(3)&amp;gt;",
                               "<title>&amp;lt;b onclick=alert(2)&amp;gt;x.jpg</title>",
                               "<description>&lt;i&gt;it&lt;/i&gt; &amp;lt;svg onload=alert(1)&amp;gt;</description>"})
    EXPECT_TRUE(lText.contains(QString::fromUtf8(lEscaped))) << lEscaped << "\n" << lText.toStdString();
  ExpectFeedParses(
      lFile,
      QStringLiteral(
          "assert '<b>new</b>' in f.feed.description and '<img' not in f.feed.description, f.feed.description\n"
          "e = f.entries[0]\n"
          "assert '<i>it</i>' in e.description and '&lt;svg onload=alert(1)&gt;' in e.description, e.description\n"
          "assert '<svg' not in e.description, e.description\n"
          "assert '<b' not in e.title, e.title\n"));
}

TEST_F(RssFeedTest, FallbacksAndRelativeAddresses)
{
  // No pictures: the channel and no item. A title of tags that give nothing
  // becomes the folder's title or name.
  Settings.RSSFeedTitle = QStringLiteral("<FolderImageCount>");
  Settings.RSSWebsiteLocation.clear();
  Images = nullptr; // the counts give nothing
  QString lText = CreateRSSFeedText(fPass);
  // Put back before pictures are added, as the rest of the test works with the real list.
  Images = &fImages;
  EXPECT_FALSE(lText.contains(QStringLiteral("<item>")));
  EXPECT_TRUE(lText.contains(QStringLiteral("<link>index.html</link>"))) << "an empty base gives relative addresses";

  AddPictures(1);
  // An extension with no known picture type, which must give the general binary type instead of an
  // empty one.
  fSelected.Items(0)->SetNewImageFileName(QStringLiteral("clip.xyz"));
  lText = CreateRSSFeedText(fPass);
  EXPECT_TRUE(lText.contains(QStringLiteral("<link>pages/image1.html</link>")));
  EXPECT_TRUE(lText.contains(QStringLiteral("type=\"application/octet-stream\"")));

  // The address as entered, with or without its "/"; in a multi-folder run
  // the path to this gallery follows.
  for (const char *lBase : {"https://x.example/g", "https://x.example/g/"}) {
    Settings.RSSWebsiteLocation = QLatin1String(lBase);
    EXPECT_EQ(RSSBaseAddress(fPass), QStringLiteral("https://x.example/g/")) << lBase;
  }
  MultiFolderProcessing = true;
  fPass.RelPath_MFRootToIndex = QStringLiteral("//2010/rome");
  EXPECT_EQ(RSSBaseAddress(fPass), QStringLiteral("https://x.example/g/2010/rome/"));
  // The flag is global, so it is reset for whatever runs next; EXPECT checks do not leave the test
  // early, so this line is reached even when one fails.
  MultiFolderProcessing = false;

  // The feed's name is one plain name inside the gallery; a name leading
  // out of it is refused.
  Settings.RSSFileName = QStringLiteral("feeds/news.xml");
  // A folder inside the gallery is dropped and the last part kept, whereas the "../../" name below
  // throws instead of being shortened to "evil.xml".
  EXPECT_EQ(RSSFeedFileName(), QStringLiteral("news.xml"));
  Settings.RSSFileName = QStringLiteral("../../evil.xml");
  EXPECT_THROW(RSSFeedFileName(), EKelnoException);
  Settings.RSSFileName = QStringLiteral("  ");
  // A name of blanks counts as empty, so "rss.xml" here is the built-in default and not the value
  // from SetUp, which was overwritten above.
  EXPECT_EQ(RSSFeedFileName(), QStringLiteral("rss.xml"));
}
