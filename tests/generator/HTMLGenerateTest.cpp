/*
 * Runs the page pass against a temporary gallery folder and compares the files it leaves there
 * with expected bytes. The fixture fills the global settings with plain values and hangs a
 * recorder into the global progress pointer. A test then changes the settings it is about and
 * calls either one step, such as saving a text or writing the frameset, or the whole pass through
 * CreateHTML. Single steps need the order templates, InitializeHTML, page. Through the recorder a
 * test reads the reports of the pass and can also answer one with a stop, which is how the cancel
 * cases work.
 */
#include "GeneratorTestUtil.h"

#include "core/GeneratorServices.h"
#include "core/KelnoErrors.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"
#include "generator/Templates.h"

namespace {

// Records the progress reports of the page pass; stops at a given label.
class TRecordingProgress : public TFormActionProgressIntf {
public:
  // Notes the report before deciding about the stop, so the label that causes a cancel is still
  // found in the list. An entry reads "type value label", as in "6 1 Start creating index pages".
  // The label is filled in last, so that a percent sign with a digit in it is not taken for a
  // place marker. True asks the pass to stop.
  bool UpdateProgressCheckStopped(TWebActionType aActionType, const QString &aLabelText, int aValue, bool) override
  {
    Reports.append(QStringLiteral("%1 %2 %3").arg(int(aActionType)).arg(aValue).arg(aLabelText));
    return aLabelText == StopAt || (StopWhen && StopWhen(aLabelText));
  }
  QStringList Reports;
  QString StopAt;
  // Optional. It is tested before the call, because calling an empty std::function throws, and it
  // is not asked when StopAt has already matched.
  std::function<bool(const QString &)> StopWhen;
};

class HTMLGenerateTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    // The base class goes first: the templates and settings below build on what it prepares. They
    // are a common starting point which the tests change before they load templates.
    TGeneratorTest::SetUp();
    WriteDefaultTemplates();
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    Settings.XHTMLCompliant = false;
    Settings.ShowKelnoInfo = false;
    Settings.DisableIEImageToolBar = false;
    FormActionProgress = &fProgress;
  }
  void TearDown() override
  {
    // The global pointer refers to a member of this fixture, so it has to be cleared before the
    // fixture goes away.
    FormActionProgress = nullptr;
    TGeneratorTest::TearDown();
  }
  // Saves through the real writer and hands back the raw bytes, so that a byte order mark and the
  // encoding are visible. Settings.HTMLEncoding at the time of the call decides the result.
  // Repeated calls use the same file, so each result also shows that the former content was
  // replaced.
  QByteArray Saved(const QString &aText)
  {
    const QString lFile = fTemp.File(QStringLiteral("out/page.html"));
    SaveHTMLTextFile(lFile, aText);
    return TTempFolder::Read(lFile);
  }
  // The frames gallery of the frameset example: index frame at the top.
  void SetUpFrames()
  {
    // The link type of the thumbnails is left to the test, as it decides what the picture frame
    // shows. The caption holds both an ampersand and markup, to show how each gets into the page
    // title.
    Settings.GalleryStyle = gsFrames;
    Settings.FramePosition = fpTop;
    Settings.FrameBorderStyle = fbsStandard;
    Settings.IndexFrameHeightAuto = true;
    Settings.ThumbColumnCount = 4;
    Settings.ThumbRowCount = 2;
    Settings.TableCellPadding = 2;
    Settings.TableBorderWidth = 1;
    Settings.ThumbMaxHeight = 100;
    Settings.FrameMarginWidth = 5;
    Settings.FrameMarginHeight = 5;
    Settings.SingleIndexPage = false;
    Settings.IndexCreatePages = false;
    Settings.ImagePagesCreate = false;
    Settings.IndexPageCaption = QStringLiteral("Rome & <b>friends</b>");
  }
  QString Gallery(const char *aName) const { return fTemp.File(QStringLiteral("gallery/") + QLatin1String(aName)); }

  TRecordingProgress fProgress;
};

} // namespace

// The comparison of the name is exact: lower case "utf-8" gives the mark, while "UTF-8" and an
// empty name give the same UTF-8 text without it.
TEST_F(HTMLGenerateTest, PagesCarryAByteOrderMarkExactlyForUtf8)
{
  const QString lText = QStringLiteral("Café");
  Settings.HTMLEncoding = QStringLiteral("utf-8");
  // The literal is split after the mark because a hex escape takes in as many hex digits as
  // follow, and "Caf" consists of such digits.
  EXPECT_EQ(Saved(lText), QByteArray("\xEF\xBB\xBF"
                                     "Caf\xC3\xA9"));
  Settings.HTMLEncoding = QStringLiteral("UTF-8");
  EXPECT_EQ(Saved(lText), QByteArray("Caf\xC3\xA9"));
  Settings.HTMLEncoding.clear();
  EXPECT_EQ(Saved(lText), QByteArray("Caf\xC3\xA9"));
}

TEST_F(HTMLGenerateTest, PagesAreWrittenInTheirDeclaredEncoding)
{
  // The text mixes characters which the sets below cover differently. What a set holds becomes its
  // own byte, and the rest becomes a decimal reference. The euro sign is byte 80 in Windows-1252
  // but &#8364; in iso-8859-1. The last character lies outside the 16-bit range and is stored as
  // two QChars, yet it has to come out as the one reference &#128512;. In iso-2022-jp the Japanese
  // pair is framed by the escape sequences that switch the set on and back to ASCII.
  const QString lText = QStringLiteral("Café \u20AC \u0141\u00F3d\u017A \u65E5\u672C \U0001F600");
  const struct {
    const char *Encoding;
    QByteArray Bytes;
  } kCases[] = {
      {"iso-8859-1", "Caf\xE9 &#8364; &#321;\xF3"
                     "d&#378; &#26085;&#26412; &#128512;"},
      {"Windows-1252", "Caf\xE9 \x80 &#321;\xF3"
                       "d&#378; &#26085;&#26412; &#128512;"},
      {"iso-8859-2", "Caf\xE9 &#8364; \xA3\xF3"
                     "d\xBC &#26085;&#26412; &#128512;"},
      {"iso-2022-jp", "Caf&#233; &#8364; &#321;&#243;d&#378; \x1B$BF|K\\\x1B(B &#128512;"},
  };
  for (const auto &c : kCases) {
    Settings.HTMLEncoding = QLatin1String(c.Encoding);
    EXPECT_EQ(Saved(lText), c.Bytes) << c.Encoding;
  }
  // A set the system does not know: ASCII and references, valid in any of them.
  EXPECT_EQ(EncodeHTMLText(QStringLiteral("Caf\u00E9"), QStringLiteral("x-unknown")), QByteArray("Caf&#233;"));
}

TEST_F(HTMLGenerateTest, AFailedSaveNamesTheFile)
{
  // A plain file stands where the path needs a folder, so the save cannot succeed, whatever rights
  // the test runs with.
  fTemp.Write(QStringLiteral("blocker"), "a file where a folder should be");
  const QString lFile = fTemp.File(QStringLiteral("blocker/page.html"));
  // Just the start of the message is compared: the file in quotes and an empty line. The text
  // after that is left open.
  const QString lError = KelnoErrorOf([&] { SaveHTMLTextFile(lFile, QStringLiteral("x")); });
  EXPECT_TRUE(lError.startsWith(QStringLiteral("Unable to save text file \"") + lFile + QStringLiteral("\"\r\n\r\n")))
      << lError.toStdString();
}

TEST_F(HTMLGenerateTest, FramesetPageOfTheExample)
{
  SetUpFrames();
  AddPictures(10);
  // With this link type the picture frame starts with the page of the first picture,
  // imagepages/image1.html.
  Settings.S_TN.LinkType = tltImagePages;
  // The caption "Rome & <b>friends</b>" arrives in the title as "Rome &amp; friends": the markup
  // is dropped and the ampersand escaped.
  Settings.EncodeKelnoTitles = true;
  LoadTemplates(fPass);
  // The 242 of the index frame fits two rows of 100, three gaps of 4, two margins of 5 and 20
  // more: 200 + 12 + 10 + 20.
  const QByteArray lExpected = "\xEF\xBB\xBF"
                               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\r\n"
                               "<html lang=\"en\">\r\n\r\n"
                               "<head>\r\n"
                               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                               "<link rel=\"icon\" href=\"data:,\">\r\n"
                               "<title>Rome &amp; friends</title>\r\n"
                               "</head>\r\n\r\n"
                               "<frameset rows=\"242,*\">\r\n"
                               "  <frame frameborder=\"1\" noresize marginwidth=\"5\" marginheight=\"5\" "
                               "src=\"imagepages/imageindex.html\" name=\"kelno_index\" title=\"Index\">\r\n"
                               "  <frame frameborder=\"1\" noresize marginwidth=\"5\" marginheight=\"5\" "
                               "src=\"imagepages/image1.html\" name=\"kelno_main\" title=\"Picture\">\r\n"
                               "  <noframes>\r\n"
                               "    <p align=\"center\">Browser does not support frames.</p>\r\n"
                               "  </noframes>\r\n"
                               "</frameset>\r\n\r\n"
                               "</html>";
  InitializeHTML(fPass);
  CreateMainFramePage(fPass);
  EXPECT_EQ(TTempFolder::Read(Gallery("index.html")), lExpected);
}

TEST_F(HTMLGenerateTest, FramesetVariants)
{
  // The index frame at the right comes second in the column list and in the order of the frames.
  // Without borders the frameset itself carries the zero attributes, and the frames have no
  // frameborder of their own. The hidden scrollbar shows up as scrolling="no" on the index frame
  // alone.
  SetUpFrames();
  Settings.FrameBorderStyle = fbsNone;
  Settings.FramePosition = fpRight;
  Settings.IndexFrameWidthAuto = true;
  Settings.ThumbColumnCount = 3;
  Settings.ThumbMaxWidth = 100;
  Settings.FramesAutoScroll = true;
  Settings.FramesAutoScrollHideScrollbar = true;
  Settings.S_TN.LinkType = tltImages;
  LoadTemplates(fPass);
  InitializeHTML(fPass);
  CreateMainFramePage(fPass);
  // 3 x 100 + 4 x 4 + 2 x 5 + 20; no picture: an empty picture frame, shown first.
  const QString lPage = QString::fromUtf8(TTempFolder::Read(Gallery("index.html")));
  EXPECT_TRUE(lPage.contains(
      QStringLiteral("<frameset frameborder=\"0\" framespacing=\"0\" border=\"NO\" cols=\"*,346\">\r\n"
                     "  <frame noresize marginwidth=\"5\" marginheight=\"5\" src=\"\" name=\"kelno_main\" "
                     "title=\"Picture\">\r\n"
                     "  <frame noresize scrolling=\"no\" marginwidth=\"5\"")))
      << lPage.toStdString();

  // The second page is built without loading or initializing again, so CreateMainFramePage has to
  // read these settings at the time of its call. The fixed height of 150 replaces the computed
  // one, and a resizable border drops noresize. As there is no picture, the main frame gets
  // image.html, without a number.
  Settings.FramePosition = fpBottom;
  Settings.IndexFrameHeightAuto = false;
  Settings.IndexFrameHeight = 150;
  Settings.FrameBorderStyle = fbsResizeable;
  Settings.S_TN.LinkType = tltImagePagesOriginal;
  CreateMainFramePage(fPass);
  const QString lBottom = QString::fromUtf8(TTempFolder::Read(Gallery("index.html")));
  EXPECT_TRUE(lBottom.contains(
      QStringLiteral("rows=\"*,150\">\r\n  <frame frameborder=\"1\" marginwidth=\"5\" marginheight=\"5\" "
                     "src=\"imagepages/image.html\" name=\"kelno_main\" title=\"Picture\">")))
      << lBottom.toStdString();
}

TEST_F(HTMLGenerateTest, CDAutorunFiles)
{
  Settings.KelnoCDRunFullFileName = fTemp.Write(QStringLiteral("res/kelnorun.exe"), "MZ launcher");
  // An older launcher already lies in the gallery, so the copy has to replace an existing file.
  fTemp.Write(QStringLiteral("gallery/kelnorun.exe"), "old copy");
  // With index pages the launcher opens index.html. The next test has none, and there it opens the
  // first image page.
  Settings.IndexCreatePages = true;
  AddCDAutorunFiles();
  EXPECT_EQ(TTempFolder::Read(Gallery("kelnorun.exe")), QByteArray("MZ launcher"));
  EXPECT_EQ(TTempFolder::Read(Gallery("autorun.inf")),
            QByteArray("\xEF\xBB\xBF[autorun]\r\nopen=kelnorun.exe \"index.html\""));
}

TEST_F(HTMLGenerateTest, APassWithoutPagesWritesTheAutorunFilesAndTheFrameset)
{
  // These settings switch off both index and image pages, so what is left are the files written
  // around them. The index.html found below is the frameset.
  SetUpFrames();
  Settings.CDAutorun = true;
  Settings.KelnoCDRunFullFileName = fTemp.Write(QStringLiteral("res/kelnorun.exe"), "MZ");
  Settings.ImagePageFileNameType = ipfUserDefined;
  CreateHTML(fPass);
  // Lists the files at the top of the gallery and no subfolders, so a folder made by the pass
  // would not fail the comparison.
  QStringList lFiles = QDir(Settings.TargetFolder).entryList(QDir::Files);
  lFiles.sort();
  EXPECT_EQ(lFiles, (QStringList{"autorun.inf", "index.html", "kelnorun.exe"}));
  EXPECT_TRUE(TTempFolder::Read(Gallery("autorun.inf")).endsWith("open=kelnorun.exe \"imagepages/image1.html\""));
  EXPECT_EQ(fProgress.Reports, QStringList{QStringLiteral("6 100 Creating HTML pages completed.")});
  // The pass sets up its own state: with XHTML off, a tag ends in a plain ">", and the utf-8
  // setting counts as Unicode.
  EXPECT_EQ(fPass.HTML_Tag_End, QStringLiteral(">"));
  EXPECT_TRUE(HTML_Is_Unicode_Encoding());
}

TEST_F(HTMLGenerateTest, ACancelStopsThePass)
{
  SetUpFrames();
  Settings.IndexCreatePages = true;
  fProgress.StopAt = QStringLiteral("Start creating index pages");
  CreateHTML(fPass);
  // One single report proves that the pass ended at the first answer: neither a page nor the
  // closing report with 100 followed it.
  EXPECT_EQ(fProgress.Reports, QStringList{QStringLiteral("6 1 Start creating index pages")});
  EXPECT_FALSE(QFile::exists(Gallery("index.html")));
}

TEST_F(HTMLGenerateTest, FailuresGoOnToTheRunAfterTheDetailedMessage)
{
  // Takes away a template that the pass needs, so that CreateHTML fails while loading.
  QFile::remove(fTemp.File(QStringLiteral("DefaultTemplates/imagepage.html")));
  Settings.ShowExtensiveErrorMessages = true;
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  // The answer has to be queued before the pass runs, since the message is asked for inside
  // CreateHTML.
  lDialogs.Push(mrOk);
  EXPECT_THROW(CreateHTML(fPass), EKelnoException);
  // The user is asked once, and the exception still reaches the caller afterwards. This is an
  // ASSERT because the next check reads the first entry.
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_TRUE(
      lDialogs.Asked[0].Msg.startsWith(QStringLiteral("Unable to create HTML (CreateHTML)\r\nThe template file ")));
}

// The feed is written before the first index page, and nothing after a
// cancel during the pages.
TEST_F(HTMLGenerateTest, FeedIsWrittenBeforeTheIndexPages)
{
  Settings.GalleryStyle = gsStandard;
  Settings.IndexCreatePages = true;
  Settings.ImagePagesCreate = false;
  Settings.AddRSSFeed = true;
  Settings.RSSFileName = QStringLiteral("rss.xml");
  AddPictures(3);
  bool lFeedBeforePages = false;
  fProgress.StopWhen = [&](const QString &aLabel) {
    if (!aLabel.startsWith(QStringLiteral("Creating HTML index page")))
      return false;
    // QFile::remove returns true just when the file was there, so the flag proves that the feed
    // came first. Taking the file away also shows a second writing later on. The pass has to stop
    // at this answer: another call would find no file and set the flag back to false.
    lFeedBeforePages = QFile::remove(Gallery("rss.xml"));
    return true;
  };
  CreateHTML(fPass);
  EXPECT_TRUE(lFeedBeforePages);
  EXPECT_FALSE(QFile::exists(Gallery("rss.xml"))) << "written again after the cancel";
  EXPECT_FALSE(QFile::exists(Gallery("index.html")));
}
