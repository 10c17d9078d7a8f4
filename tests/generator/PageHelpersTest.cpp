/*
 * Checks the helpers that build pieces of gallery pages, from navigation bars, links, banners and
 * refresh tags to encoded text and cell colours, and those that copy files into the gallery. Most
 * tests fill the shared Settings and the fields of fPass, call a helper and compare its result
 * with an exact string; where files are copied, they also look in the temporary folder. Settings
 * carry over from one step of a test to the next, so the steps within a test cannot be reordered
 * freely.
 */
#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/Templates.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

// Fixture whose pages end their empty tags with a plain ">", so the img and meta tags expected
// below have no slash.
class PageHelpersTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    fPass.HTML_Tag_End = QStringLiteral(">");
  }
  // Writes a transparent picture of the given size into the temporary folder and returns its full
  // path. The size is what matters to the callers, as it reappears in width and height attributes.
  // A failed save marks the test as failed, but the path is still returned.
  QString MakeImage(const QString &aName, int aWidth, int aHeight)
  {
    QImage lImage(aWidth, aHeight, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so it is filled before it is saved.
    lImage.fill(Qt::transparent);
    const QString lFile = fTemp.File(aName);
    // QImage::save() does not create folders, and the callers pass names such as
    // "buttons/next.png".
    QDir().mkpath(QFileInfo(lFile).absolutePath());
    EXPECT_TRUE(lImage.save(lFile));
    return lFile;
  }
};

TEST_F(PageHelpersTest, NavigationBarLinksUpToTheRoot)
{
  const QString lRoot = fTemp.File(QStringLiteral("Photos"));
  fImages.SourceFolderInfo.FullName = lRoot + QStringLiteral("/2010/Rome");
  // The root ends in a slash while the source folder does not, so the comparison of the two paths
  // has to cope with it.
  Settings.MFRootFolder = lRoot + QLatin1Char('/');
  Settings.TargetFolderType = tftSourceFolder;
  Settings.IndexPageNavBarTitle = Settings.ImagePageNavBarTitle = QStringLiteral("<FolderTitleOrName>");
  const QString lSeparator = QStringLiteral("&nbsp;<span class=\"navigationtext\">&gt;</span>&nbsp;");
  // Rome lies two levels below Photos, so the link to the root climbs two folders and the one to
  // 2010 climbs one.
  const QString lLinks = QStringLiteral("<a href=\"../../index.html\" class=\"navigationtext\">Photos</a>") + lSeparator
                         + QStringLiteral("<a href=\"../index.html\" class=\"navigationtext\">2010</a>") + lSeparator;
  // The two calls differ in the last entry only: with false the current folder is plain text, with
  // true it links to its own index.html.
  EXPECT_EQ(Create_NavigationBar(fPass, false), lLinks + QStringLiteral("<span class=\"navigationtext\">Rome</span>"));
  EXPECT_EQ(Create_NavigationBar(fPass, true),
            lLinks + QStringLiteral("<a href=\"index.html\" class=\"navigationtext\">Rome</a>"));

  // In a target subfolder every link climbs out of it and back in.
  Settings.TargetFolderType = tftSubFolder;
  Settings.TargetSubFolder = QStringLiteral("web gallery");
  // Three steps up for two levels: one leaves "web gallery", two climb from Rome to Photos, and
  // then the path enters the subfolder there. Its blank becomes %20.
  EXPECT_EQ(GetRelPath_IndexUp(fPass, 2, false), QStringLiteral("../../../web%20gallery/index.html"));

  // Not below the root: no bar (a warning only); "/g2" is not inside "/g".
  Settings.MFRootFolder = lRoot.left(lRoot.size() - 1);
  // The shortened root ends in "Photo", which is a textual prefix of the source path but not a
  // parent folder of it. Comparing plain text would wrongly find the gallery inside the root.
  EXPECT_EQ(Create_NavigationBar(fPass, false), QString());
}

// The blanks of a bar title's text do not break; the user's own tags and
// the values in their attributes keep theirs.
TEST_F(PageHelpersTest, NavigationBarTitleKeepsTheUsersTags)
{
  const QString lRoot = fTemp.File(QStringLiteral("My Photos"));
  fImages.SourceFolderInfo.FullName = lRoot;
  // Root and source are the same folder, so the bar holds a single entry without links or
  // separators.
  Settings.MFRootFolder = lRoot;
  // The folder name has a blank of its own and stands once in an attribute and once in the text,
  // so the same value must come out in two ways: "My Photos" in the title, "My&nbsp;Photos"
  // between the tags. The blank between </b> and <i> is text too.
  Settings.IndexPageNavBarTitle = QStringLiteral("<b class=\"t\" title='<FolderName> x'>in <FolderName></b> <i>y</i>");
  EXPECT_EQ(
      Create_NavigationBar(fPass, false),
      QStringLiteral("<span class=\"navigationtext\"><b class=\"t\" title='My Photos x'>in&nbsp;My&nbsp;Photos</b>"
                     "&nbsp;<i>y</i></span>"));
}

TEST_F(PageHelpersTest, HTMLEncoding)
{
  const QString lText = QStringLiteral("Café <b> \"&\" \U0001F600");
  // With the setting off, HTMLEncodeCheck returns the text untouched, markup included, while
  // HTMLEncodeValue still escapes the markup characters.
  Settings.EncodeKelnoTitles = false;
  EXPECT_EQ(HTMLEncodeCheck(lText), lText);
  EXPECT_EQ(HTMLEncodeValue(lText), QStringLiteral("Café &lt;b&gt; &quot;&amp;&quot; \U0001F600"));
  Settings.EncodeKelnoTitles = true;
  Settings.HTMLEncoding = QStringLiteral("iso-8859-1");
  // The é becomes a reference although iso-8859-1 contains that letter.
  EXPECT_EQ(HTMLEncodeCheck(QStringLiteral("Café <b>")), QStringLiteral("Caf&#233; &lt;b&gt;"));
  // The character takes two UTF-16 units in a QString, but must give one reference with its full
  // code point, 0x1F600 = 128512, and not one for each half.
  EXPECT_EQ(HTMLEncodeCheck(QStringLiteral("\U0001F600")), QStringLiteral("&#128512;"));
  Settings.HTMLEncoding = QStringLiteral("utf-8");
  EXPECT_EQ(HTMLEncodeCheck(QStringLiteral("Café <b>")), QStringLiteral("Café &lt;b&gt;"));
}

TEST_F(PageHelpersTest, IndexPageNames)
{
  // Three columns by five rows make 15 pictures a page, so index 14 is the last on page 1 and
  // index 15 the first on page 2.
  Settings.ThumbColumnCount = 3;
  Settings.ThumbRowCount = 5;
  Settings.SingleIndexPage = false;
  fPass.IndexPage.TP_Contains_Table_Tag = true;
  fPass.IndexPage.PageCount = 2;
  EXPECT_EQ(GetIndexFileNameFromImageIndex(fPass, 14), QStringLiteral("index.html"));
  EXPECT_EQ(GetIndexFileNameFromImageIndex(fPass, 15), QStringLiteral("index2.html"));
  EXPECT_EQ(GetIndexFileNameFromPageNumber(fPass, 2), QStringLiteral("index2.html"));
  // Page numbers run from 1 to PageCount, here 2. Numbers on either side of that range give an
  // empty name.
  EXPECT_EQ(GetIndexFileNameFromPageNumber(fPass, 3), QString());
  EXPECT_EQ(GetIndexFileNameFromPageNumber(fPass, 0), QString());
  Settings.SingleIndexPage = true;
  EXPECT_EQ(GetIndexFileNameFromPageNumber(fPass, 2), QStringLiteral("index.html"));
  // With frames, the thumbnails stand in imageindex.html, and a single index page holds every
  // index, even 40.
  fPass.IndexPage.FramesUsed = true;
  EXPECT_EQ(GetIndexFileNameFromImageIndex(fPass, 40), QStringLiteral("imageindex.html"));

  // Starting afresh clears the frames and table flags. The page size then comes from the number of
  // thumbnail tags: 10 / 5 = 2 full pages come before, so the picture is on the third.
  // SingleIndexPage is still on and does not change this.
  fPass.IndexPage = TIndexPageInfo();
  fPass.IndexPage_Thumbnail_Tag_Count = 5;
  EXPECT_EQ(GetIndexFileNameFromImageIndex(fPass, 10), QStringLiteral("index3.html"));
  fPass.IndexPage.TP_Contains_Table_Tag = true;
  Settings.SingleIndexPage = false;
  // Back on the table's own size, zero rows give zero pictures a page. The helper has to throw
  // here, as there is nothing to divide by.
  Settings.ThumbRowCount = 0;
  EXPECT_THROW(GetIndexFileNameFromImageIndex(fPass, 1), std::runtime_error);
}

TEST_F(PageHelpersTest, NavigationItems)
{
  // The first two settings make the disabled rows of the table give text and a spacer.
  Settings.NavTextShowWhenDisabled = true;
  Settings.NavUseSpacerWhenDisabled = true;
  Settings.NavUseShortcutKeys = true;
  // The rows cover how the parts override each other. An image replaces the text, and only the
  // image link carries the accesskey here. An empty address gives a span instead of a link, a
  // ready-made BeginLink is used unchanged without adding the key, and a disabled item ignores its
  // address.
  const struct {
    bool Enabled;
    const char *Image, *URI, *Target, *BeginLink, *Key, *Expected;
  } kCases[] = {
      {true, "", "p2.html", "", "", "N", "<a href=\"p2.html\" class=\"navigationtext\">Next</a>"},
      {true, "", "", "", "", "", "<span class=\"navigationtext\">Next</span>"},
      {false, "", "p2.html", "", "", "",
       "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">Next</span>"},
      {true, "<img>", "p2.html", "_top", "", "N", "<a accesskey=\"N\" href=\"p2.html\" target=\"_top\"><img></a>"},
      {true, "<img>", "", "", "<a href=\"x\">", "NX", "<a href=\"x\"><img></a>"},
      {false, "<img>", "p2.html", "", "", "", "<spacer>"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(Create_Navigation_Code(c.Enabled, QStringLiteral("Next"), QString::fromUtf8(c.Image),
                                     QStringLiteral("<spacer>"), QString::fromUtf8(c.URI), QString::fromUtf8(c.Target),
                                     QString::fromUtf8(c.BeginLink), QString::fromUtf8(c.Key)),
              QString::fromUtf8(c.Expected))
        << c.Expected;
  EXPECT_EQ(AddListOption(QString(), QStringLiteral("Index 2"), QStringLiteral("index2.html"), true),
            QStringLiteral("  <option selected=\"selected\" value=\"index2.html\">Index 2</option>\r\n"));
}

TEST_F(PageHelpersTest, DisabledButtonIsASpacerOfItsSize)
{
  // The spacer's source is a PNG, as Qt can read GIF but not write it. Its size of 1 by 1 differs
  // from the button's, so the two cannot be confused in the result.
  Settings.SpacerFullFileName = MakeImage(QStringLiteral("res/spacer.gif.png"), 1, 1);
  const QString lButton = MakeImage(QStringLiteral("buttons/next.png"), 20, 10);
  Settings.NavImagesLocationType = flSubfolder;
  Settings.NavImagesLocation = QStringLiteral("kelnoimages");
  fPass.RelPath_IndexToNavImages = QStringLiteral("kelnoimages/");
  Settings.IndexNavNextImage = lButton;
  // The tag names the spacer but has the button's size of 20 by 10, so a disabled button leaves
  // the layout as it was. The quotes in the text are escaped in both attributes.
  EXPECT_EQ(CreateKelnoImgTag(fPass, &TKelnoSettings::IndexNavNextImage, QStringLiteral("Say \"next\""), true, true),
            QStringLiteral("<img src=\"kelnoimages/spacer.gif\" border=\"0\" width=\"20\" height=\"10\" "
                           "alt=\"Say &quot;next&quot;\" title=\"Say &quot;next&quot;\">"));
  const QString lImages = Settings.TargetFolder + QStringLiteral("/kelnoimages/");
  EXPECT_TRUE(QFileInfo::exists(lImages + QStringLiteral("spacer.gif")));
  // This has to be checked before the next call, which copies the real button into the same
  // folder.
  EXPECT_FALSE(QFileInfo::exists(lImages + QStringLiteral("next.png")));
  CreateKelnoImgTag(fPass, &TKelnoSettings::IndexNavNextImage, QString(), true, false);
  EXPECT_TRUE(QFileInfo::exists(lImages + QStringLiteral("next.png")));
  // The shipped spacer is there and transparent.
  const QImage lSpacer(KelnoShippedDataPath() + QStringLiteral("images/spacer.gif"));
  // Stops the test if the picture could not be loaded, since a null image has no pixel to ask for.
  ASSERT_FALSE(lSpacer.isNull());
  EXPECT_EQ(qAlpha(lSpacer.pixel(0, 0)), 0);
  // A web address stands as it is.
  Settings.IndexNavNextImage = QStringLiteral("https://example.com/b.png");
  // For a web address no size is written, and an empty text leaves alt="" without a title.
  EXPECT_EQ(CreateKelnoImgTag(fPass, &TKelnoSettings::IndexNavNextImage, QString(), true, false),
            QStringLiteral("<img src=\"https://example.com/b.png\" border=\"0\" alt=\"\">"));
}

TEST_F(PageHelpersTest, ThumbnailBackgroundFollowsItsCell)
{
  // These helpers are handed the settings, so a copy is changed and the shared Settings stay as
  // they are.
  TKelnoSettings s = Settings;
  s.ThumbSaveTransparency = false;
  s.ThumbOutputGraphicType = ogtJPEG;
  s.ThumbUseWebpageBackgroundColor = true;
  s.IndexBGColor = QStringLiteral("#FFFFFF");
  s.TableBGColor = QStringLiteral("#FF0000");
  s.TableBGColor2 = QStringLiteral("#0000FF");
  s.ThumbColumnCount = 3;
  s.ThumbRowCount = 2;
  s.SingleIndexPage = false;
  s.TableColorPatern = cpChecked;
  // In the checked pattern an even sum of row and column gives TableBGColor2 and an odd sum
  // TableBGColor: 1 + 1 and 2 + 2 are blue, 1 + 2 is red.
  EXPECT_EQ(GetIndexTableCellHTMLColor(1, 1, s), QStringLiteral("#0000FF"));
  EXPECT_EQ(GetIndexTableCellHTMLColor(2, 2, s), QStringLiteral("#0000FF"));
  EXPECT_EQ(GetIndexTableCellHTMLColor(1, 2, s), QStringLiteral("#FF0000"));
  // The values are written as alpha, red, green, blue, with alpha FF for an opaque colour.
  const TColor32 lRed = 0xFFFF0000, lBlue = 0xFF0000FF;
  EXPECT_EQ(GetThumbnailBGColor(0, s), lBlue); // row 1, column 1
  EXPECT_EQ(GetThumbnailBGColor(1, s), lRed);  // row 1, column 2
  EXPECT_EQ(GetThumbnailBGColor(6, s), lBlue); // first cell of page 2
  // Rows now run on without page breaks: index 7 with 3 columns is row 3, column 2, and 3 + 2 = 5
  // is odd, so red.
  s.SingleIndexPage = true;
  EXPECT_EQ(GetThumbnailBGColor(6, s), lBlue); // row 3, column 1
  EXPECT_EQ(GetThumbnailBGColor(7, s), lRed);  // row 3, column 2
  s.TableColorPatern = cpNone;
  // Without a pattern the thumbnail takes the page's white, although TableBGColor is still red.
  EXPECT_EQ(GetThumbnailBGColor(6, s), 0xFFFFFFFFu);
  s.ThumbUseWebpageBackgroundColor = false;
  s.ThumbnailBackgroundColor = QStringLiteral("#00FF00");
  EXPECT_EQ(GetThumbnailBGColor(0, s), 0xFF00FF00u);
}

TEST_F(PageHelpersTest, UserAndIncludeFiles)
{
  QStringList lList;
  // Semicolons and blanks both separate names, quotes protect a blank inside one, and the empty
  // entries left by doubled semicolons are dropped.
  GetUserFileList(QStringLiteral("a.css;\"/x/with blank.js\" b.txt;;"), lList);
  EXPECT_EQ(lList, QStringList({"a.css", "/x/with blank.js", "b.txt"}));

  const QString lSet = fTemp.File(QStringLiteral("Templates/Set"));
  fTemp.Write(QStringLiteral("Templates/Set/css/site.css"), "x");
  // The file really exists one level above the set, so its absence from the output comes from the
  // refusal and not from a missing source.
  fTemp.Write(QStringLiteral("Templates/secret.txt"), "x");
  Settings.KelnoTemplatesType = attAdvanced;
  Settings.TemplateName = QStringLiteral("Set");
  const QString lTo = fTemp.File(QStringLiteral("out"));
  // The line break at the end must not count as another file, and the css folder has to be created
  // in the target.
  CopyIncludeFiles(QStringLiteral("css/site.css\r\n"), lTo);
  EXPECT_TRUE(QFileInfo::exists(lTo + QStringLiteral("/css/site.css")));
  // A name leading out of the gallery (and the template set) is refused and
  // logged; the lines after it are still copied.
  Settings.LogActions = true;
  // The earlier copy is removed so that its return shows that the lines after a refused one were
  // processed.
  QFile::remove(lTo + QStringLiteral("/css/site.css"));
  // The three lines leave the set in different ways: by starting with "..", by an absolute path,
  // and by climbing after entering a folder, where css/../../secret.txt ends up at
  // Templates/secret.txt.
  for (const char *lLine : {"../secret.txt", "/etc/hostname", "css/../../secret.txt"}) {
    EXPECT_NO_THROW(CopyIncludeFiles(QString::fromLatin1(lLine) + QStringLiteral("\ncss/site.css"), lTo)) << lLine;
    EXPECT_TRUE(QString::fromUtf8(TTempFolder::Read(LogFileName()))
                    .contains(QStringLiteral("Error: The include file \"%1\" is left out: ").arg(QLatin1String(lLine))))
        << lLine;
  }
  EXPECT_TRUE(QFileInfo::exists(lTo + QStringLiteral("/css/site.css")));
  // "../secret.txt" seen from "out" is the temporary folder itself, so this is where a copy would
  // have landed.
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("secret.txt"))));
  EXPECT_FALSE(QFileInfo::exists(lTo + QStringLiteral("/etc/hostname")));
}

// A symbolic link in the template set may lead to another file of the set,
// but a file reached outside the set stays out of the gallery, and the log
// names it.
TEST_F(PageHelpersTest, IncludeFilesStayInsideTheTemplateSet)
{
  const QString lSet = fTemp.File(QStringLiteral("Templates/Set"));
  fTemp.Write(QStringLiteral("Templates/Set/css/site.css"), "site");
  fTemp.Write(QStringLiteral("Templates/private/key.txt"), "secret");
  const QString lKey = fTemp.File(QStringLiteral("Templates/private/key.txt"));
  // Relative targets count from the folder of the link, so "../private" is the folder beside the
  // set. For "linked" the link is a folder and key.txt in it an ordinary file, so testing only the
  // last part of the path for a link would miss it.
  const struct {
    const char *Link;
    QString Target;
    const char *Listed; // the include file's line
    const char *Copied; // nullptr: left out
  } kLinks[] = {
      {"alias.css", QStringLiteral("css/site.css"), "alias.css", "site"},
      {"key.txt", QStringLiteral("../private/key.txt"), "key.txt", nullptr},
      {"linked", QStringLiteral("../private"), "linked/key.txt", nullptr},
      {"abs.txt", lKey, "abs.txt", nullptr},
  };
  QStringList lLines{QStringLiteral("css/site.css")};
  for (const auto &l : kLinks) {
    // ASSERT stops here if a link cannot be made, because the results below would then say nothing
    // about links.
    ASSERT_TRUE(QFile::link(l.Target, lSet + QLatin1Char('/') + QLatin1String(l.Link)));
    lLines << QLatin1String(l.Listed);
  }
  Settings.KelnoTemplatesType = attAdvanced;
  Settings.TemplateName = QStringLiteral("Set");
  Settings.LogActions = true;
  const QString lTo = fTemp.File(QStringLiteral("out"));
  CopyIncludeFiles(lLines.join(QLatin1Char('\n')), lTo);
  const QString lLog = QString::fromUtf8(TTempFolder::Read(LogFileName()));
  for (const auto &l : kLinks) {
    SCOPED_TRACE(l.Listed);
    // A file that was left out has to read as empty, and the target of each refused link holds
    // "secret", so a copy would show.
    EXPECT_EQ(TTempFolder::Read(lTo + QLatin1Char('/') + QLatin1String(l.Listed)),
              QByteArray(l.Copied ? l.Copied : ""));
    // The comparison works both ways: a refused link must be in the log, and alias.css, which
    // stays inside the set, must not be.
    EXPECT_EQ(lLog.contains(QStringLiteral("Error: The include file \"%1/%2\" is left out: a symbolic link takes it "
                                           "out of the template set \"%1\".")
                                .arg(lSet, QLatin1String(l.Listed))),
              !l.Copied)
        << lLog.toStdString();
  }
  EXPECT_EQ(TTempFolder::Read(lTo + QStringLiteral("/css/site.css")), QByteArray("site"));
}

TEST_F(PageHelpersTest, SlideShowRefresh)
{
  AddPictures(4);
  Settings.SlideShowDelay = 5;
  // Index 2 is the third of four pictures, so its page leads on to image4.html. SlideShowEnd
  // matters from index 3, the last picture.
  EXPECT_EQ(CreateSlideShowMETATag(fPass, 2),
            QStringLiteral("<meta http-equiv=\"refresh\" content=\"5;URL=image4.html\">"));
  Settings.SlideShowEnd = seRestart;
  EXPECT_EQ(CreateSlideShowMETATag(fPass, 3),
            QStringLiteral("<meta http-equiv=\"refresh\" content=\"5;URL=image1.html\">"));
  Settings.SlideShowEnd = seIndex;
  fPass.RelPath_ImagePagesToIndex = QStringLiteral("../");
  EXPECT_EQ(CreateSlideShowMETATag(fPass, 3),
            QStringLiteral("<meta http-equiv=\"refresh\" content=\"5;URL=../index.html\">"));
  fPass.IndexPage.FramesUsed = true;
  EXPECT_EQ(CreateSlideShowMETATag(fPass, 3), QString());
  Settings.SlideShowEnd = seStop;
  // Frames are turned off again so that the empty result below comes from seStop and not from the
  // frames.
  fPass.IndexPage.FramesUsed = false;
  EXPECT_EQ(CreateSlideShowMETATag(fPass, 3), QString());
}

TEST_F(PageHelpersTest, BannersAndBackgrounds)
{
  const QString lBanner = MakeImage(QStringLiteral("banners/top banner.png"), 40, 8);
  Settings.NavImagesLocationType = flSubfolder;
  Settings.NavImagesLocation = QStringLiteral("kelnoimages");
  fPass.RelPath_IndexToNavImages = QStringLiteral("kelnoimages/");
  fPass.RelPath_ImagePagesToNavImages = QStringLiteral("../kelnoimages/");
  Settings.IndexTopBanner = true;
  Settings.IndexBannerTopImage = lBanner;
  Settings.IndexBannerTopLink = QStringLiteral("https://example.com/");
  Settings.IndexBannerTopTarget = QStringLiteral("_blank");
  Settings.IndexBannerTopAlt = QStringLiteral("Our sponsor");
  Settings.IndexBottomBanner = false;
  Settings.AllPagesSameLayout = true;
  Settings.ShowBannersOnIndexPageOnly = false;
  // Fills the banner fields of fPass from the current settings, so it has to run again after a
  // setting changes.
  PrepareBannerHTML(fPass);
  // The blank in the file name is encoded in the address, while the copied file keeps its real
  // name, as checked below.
  EXPECT_EQ(
      fPass.Code_IndexPage_Banner_Top,
      QStringLiteral("<p><a href=\"https://example.com/\" target=\"_blank\"><img src=\"kelnoimages/top%20banner.png\" "
                     "border=\"0\" width=\"40\" height=\"8\" alt=\"Our sponsor\" title=\"Our sponsor\"></a></p>\r\n"));
  EXPECT_TRUE(fPass.Code_ImagePage_Banner_Top.contains(QStringLiteral("src=\"../kelnoimages/top%20banner.png\"")));
  EXPECT_TRUE(fPass.Code_IndexPage_Banner_Bottom.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Settings.TargetFolder + QStringLiteral("/kelnoimages/top banner.png")));
  Settings.ShowBannersOnIndexPageOnly = true;
  // The second run has to empty the image page banner that the first one stored in the same fPass.
  PrepareBannerHTML(fPass);
  EXPECT_TRUE(fPass.Code_ImagePage_Banner_Top.isEmpty());

  // The helper gets a pointer to the setting's member and not its text, so each call below sees
  // the value assigned just before it.
  const auto lBackground = &TKelnoSettings::TableBackground;
  Settings.TableBackground = lBanner;
  // The first form gives a whole attribute with its leading blank, ready to go into a tag. The
  // second gives the bare address, as seen from the image pages.
  EXPECT_EQ(CreateBackgroundImageHTML(fPass, lBackground, true, false),
            QStringLiteral(" background=\"kelnoimages/top%20banner.png\""));
  EXPECT_EQ(CreateBackgroundImageHTML(fPass, lBackground, false, true),
            QStringLiteral("../kelnoimages/top%20banner.png"));
  Settings.TableBackground = QStringLiteral("https://example.com/bg.png");
  EXPECT_EQ(CreateBackgroundImageHTML(fPass, lBackground, true, true), QStringLiteral("https://example.com/bg.png"));
  Settings.TableBackground.clear();
  // With no picture set, the whole attribute is left out instead of being written with an empty
  // value.
  EXPECT_EQ(CreateBackgroundImageHTML(fPass, lBackground, true, false), QString());
}
