// Image pages from the shipped templates: navigation on the first, a middle
// and the last page, the picture's link, the movie player, the style sheet.

#include "GeneratorTestUtil.h"

#include "common/TestJpegs.h"

#include "generator/GalleryRun.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLImagePage.h"
#include "generator/HTMLPagePass.h"
#include "generator/TakenFiles.h"
#include "generator/Templates.h"

namespace {

// Fixture for single image pages. It takes the shipped templates instead of the small ones of the
// other tests and mostly works on the page text in memory, without a full pass. The usual order is
// Pictures, then changes to the settings or records, then Page.
class ImagePagesTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    TKelnoSettings &s = Settings;
    s.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
    s.HTMLEncoding = QStringLiteral("utf-8");
    s.GalleryStyle = gsStandard;
    s.S_TN.LinkType = tltImagePages;
    s.ImagePagesCreate = true;
    s.IndexCreatePages = true;
    s.ImagesHTMLLocationType = flTargetFolder;
    // Pages, pictures and originals side by side: addresses are bare names.
    for (TFileLocationType *t : {&s.ImagesHTMLLocationType, &s.ImagesLocationType, &s.OrigImagesLocationType})
      *t = flTargetFolder;
    s.ShowKelnoInfo = false;
    s.ImageNavTop = true;
    s.ImageNavBottom = false;
    s.ImageNavQuickList = false;
    s.ImageNavIndex = false;
    s.ImageNavImage = true;
    s.ImageNavOf = true;
    // Items without a target stay on the page as disabled text, which the tests can look for. The
    // button pictures below are cleared so that the items are shown as texts such as "[Next >]".
    s.NavTextShowWhenDisabled = true;
    s.ImageNavFirstImage.clear();
    s.ImageNavPrevImage.clear();
    s.ImageNavNextImage.clear();
    s.ImageNavLastImage.clear();
    s.AddSlideShow = false;
    s.PreloadImages = false;
    s.StyleSheetsLocationType = sslEmbedded;
    s.ImageTitleLocation = tlBottom;
    // With the file name as title and tooltip, a picture can be recognized in the page by its alt
    // and title texts.
    s.ImageTitle = QStringLiteral("<FileName>");
    s.ImageTooltip = QStringLiteral("<FileName>");
  }
  // The index counts from 0 while the page names count from 1, so Page(0) is the page image1.html.
  // Templates and pass state are set up anew on each call, so changed settings take effect at
  // once. It also means that each call counts as a new pass, which matters for things done once
  // per pass.
  QString Page(int i)
  {
    LoadTemplates(fPass);
    InitializeHTML(fPass);
    return Replace_Dynamic_ImagePage_Tags(fPass, i);
  }
  // Gives the pictures a known size, since no real files are measured here, and links each one to
  // the next. Tests that need another link change the records afterwards.
  void Pictures(int n)
  {
    AddPictures(n);
    for (int i = 0; i < n; ++i) {
      fSelected.Items(i)->NewWidth = 320;
      fSelected.Items(i)->NewHeight = 240;
      fSelected.Items(i)->ImageLinkType = iltNextImage;
    }
  }
};

} // namespace

TEST_F(ImagePagesTest, NavigationOnFirstMiddleAndLastPage)
{
  Pictures(3);
  const QString lFirst = Page(0);
  EXPECT_TRUE(lFirst.contains(QStringLiteral(
      "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">[&lt;&lt; First]</span>")))
      << lFirst.toStdString();
  EXPECT_TRUE(lFirst.contains(QStringLiteral(
      "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">[&lt; Previous]</span>")));
  EXPECT_TRUE(lFirst.contains(QStringLiteral("href=\"image2.html\"")));
  EXPECT_FALSE(lFirst.contains(QStringLiteral("rel=\"prev\""))) << "an empty address drops its element";
  EXPECT_TRUE(lFirst.contains(QStringLiteral("<link rel=\"next\" href=\"image2.html\">")));
  EXPECT_TRUE(lFirst.contains(QStringLiteral("Image&nbsp;1")));
  EXPECT_TRUE(lFirst.contains(QStringLiteral("of&nbsp;3")));
  // No placeholder of the template may be left in the finished page, not even those of items that
  // lead nowhere here.
  EXPECT_FALSE(lFirst.contains(QStringLiteral("{imagepage.")));

  const QString lMiddle = Page(1);
  EXPECT_TRUE(lMiddle.contains(QStringLiteral("<link rel=\"prev\" href=\"image1.html\">")));
  EXPECT_TRUE(lMiddle.contains(QStringLiteral("<link rel=\"next\" href=\"image3.html\">")));
  // The bracket in the search text ties it to the navigation items, whose texts begin with "[".
  EXPECT_FALSE(lMiddle.contains(QStringLiteral("aria-disabled=\"true\">[")));

  const QString lLast = Page(2);
  EXPECT_TRUE(lLast.contains(QStringLiteral(
      "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">[Next &gt;]</span>")));
  EXPECT_TRUE(lLast.contains(QStringLiteral(
      "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">[Last &gt;&gt;]</span>")));
  // The picture links to the next page; on the last page to nothing, and no stray "</a>".
  EXPECT_TRUE(lMiddle.contains(QStringLiteral("<a href=\"image3.html\"><img src=\"pic%202.jpg\" alt=\"pic 2.jpg\"")));
  // The line breaks on both sides are part of the check: they prove that neither an opening nor a
  // closing link tag stands around the picture.
  EXPECT_TRUE(lLast.contains(QStringLiteral("\n<img src=\"pic%203.jpg\" alt=\"pic 3.jpg\" title=\"pic 3.jpg\" "
                                            "width=\"320\" height=\"240\" border=\"0\">\n")))
      << lLast.toStdString();
}

TEST_F(ImagePagesTest, OnePictureQuickListAndLastPageLinks)
{
  Pictures(3);
  Settings.ImageNavQuickList = true;
  const QString lPage = Page(1);
  // The count makes sure that no second entry is chosen, and the next check that the right one is.
  EXPECT_EQ(lPage.count(QStringLiteral("selected=\"selected\"")), 1);
  EXPECT_TRUE(lPage.contains(QStringLiteral("<option selected=\"selected\" value=\"image2.html\">")));

  // This link type differs from the plain one on the last page, where the next picture is missing.
  // The target falls back step by step: the index page, without index pages the first picture, and
  // in a popup gallery closing the window. The settings add up from one check to the next.
  for (TKelnoImageInfo *p : {fSelected.Items(0), fSelected.Items(1), fSelected.Items(2)})
    p->ImageLinkType = iltNextImageLastIndex;
  EXPECT_TRUE(Page(2).contains(QStringLiteral("<a href=\"index.html\"><img src=\"pic%203.jpg\"")));
  Settings.IndexCreatePages = false;
  EXPECT_TRUE(Page(2).contains(QStringLiteral("<a href=\"image1.html\"><img src=\"pic%203.jpg\"")));
  Settings.GalleryStyle = gsPopup;
  EXPECT_TRUE(Page(2).contains(QStringLiteral("<a href=\"javascript:window.close();\"><img src=\"pic%203.jpg\"")));
}

// A popup's close link always has something to click: its button, or its
// text when the button is no picture or missing; with neither there is no
// link. A missing button is told.
TEST_F(ImagePagesTest, PopupCloseLinkShowsSomethingToClick)
{
  Pictures(1);
  TKelnoSettings &s = Settings;
  s.GalleryStyle = gsPopup;
  s.PopupImagePageAddCloseLink = true;
  // A real picture of 24 by 16, since the expected tag carries the width read from the file.
  const QString lPicture = fTemp.Write(QStringLiteral("buttons/close.jpg"), UniformGreyJpeg(24, 16));
  // The file exists but its content is no picture. That leads to the text as well, but without the
  // warning, which is kept for files that do not exist.
  const QString lNoPicture = fTemp.Write(QStringLiteral("buttons/close.gif"), "<html>no picture</html>");
  const QString lMissing = fTemp.File(QStringLiteral("buttons/nonexistent.gif"));
  const QString lLink = QStringLiteral("<a href=\"javascript:window.close();\">");
  const struct {
    QString Button, Text;
    QString Shown; // after the link; empty: no link
    // Whether the log has to name the button as missing. This does not depend on the text: the
    // last case has neither button nor text and is still reported.
    bool Told = false;
  } kCases[] = {
      {lPicture, QStringLiteral("Close window"),
       QStringLiteral("<img src=\"kelnoimages/close.jpg\" border=\"0\" width=\"24\"")},
      {lNoPicture, QStringLiteral("Close window"),
       QStringLiteral("<span class=\"navigationtext\">Close window</span></a>")},
      {QString(), QStringLiteral("Close"), QStringLiteral("<span class=\"navigationtext\">Close</span></a>")},
      {lNoPicture, QString(), QString()},
      {lMissing, QStringLiteral("Close window"),
       QStringLiteral("<span class=\"navigationtext\">Close window</span></a>"), true},
      {lMissing, QString(), QString(), true},
  };
  // Collects the warnings although it is not passed to the page code, so it has to live as long as
  // the loop.
  TGalleryRun lWarnings(nullptr, true);
  for (const auto &c : kCases) {
    s.PopupImagePageCloseButton = c.Button;
    s.PopupImagePageCloseText = c.Text;
    // The lines of the case before would otherwise be counted again.
    lWarnings.LogLines.clear();
    StartTakingFiles();
    const QString lPage = Page(0);
    if (c.Shown.isEmpty())
      EXPECT_FALSE(lPage.contains(lLink)) << lPage.toStdString();
    else
      EXPECT_TRUE(lPage.contains(lLink + c.Shown)) << c.Button.toStdString() << "\n" << lPage.toStdString();
    // The path on the local disk must not get into the page when the button is missing.
    EXPECT_FALSE(lPage.contains(lMissing)) << lPage.toStdString();
    const QString lTold = QStringLiteral("Warning: The button picture \"%1\" (PopupImagePageCloseButton) does not "
                                         "exist: the pages show its text instead.")
                              .arg(c.Button);
    // Compares the number and not just the presence, so a warning given twice for one page fails
    // too.
    EXPECT_EQ(lWarnings.LogLines.filter(lTold).size(), c.Told ? 1 : 0) << lWarnings.LogLines.join('\n').toStdString();
  }
}

// Every page carries the list of all pictures, its own chosen.
TEST_F(ImagePagesTest, QuickListNamesEveryPictureAndChoosesItsOwn)
{
  Pictures(3);
  Settings.ImageNavQuickList = true;
  Settings.ImageQuickListTitle = QStringLiteral("<FileName>");
  // The expected list is built as a whole, so a missing entry, a wrong order or a second choice
  // shows on any of the three pages.
  for (int i = 0; i < 3; ++i) {
    QString lList = QStringLiteral("<form style=\"margin-bottom:0;\" name=\"form1\" action=\"\"><select "
                                   "name=\"imagelist\" class=\"imagequicklist\" aria-label=\"Picture\" "
                                   "onchange=\"gotonewpage(this)\">\r\n");
    // The page index counts from 0 and the file numbers from 1, hence k == i + 1. The number is
    // filled in at both places of %2 by one call, giving for example image2.html and pic 2.jpg.
    for (int k = 1; k <= 3; ++k)
      lList += QStringLiteral("  <option %1value=\"image%2.html\">pic %2.jpg</option>\r\n")
                   .arg(k == i + 1 ? QStringLiteral("selected=\"selected\" ") : QString())
                   .arg(k);
    lList += QStringLiteral("</select></form>");
    const QString lPage = Page(i);
    EXPECT_TRUE(lPage.contains(lList)) << i << lPage.toStdString();
    // It names the picture shown, then the count: "[pic 1.jpg] of 3".
    EXPECT_LT(lPage.indexOf(QStringLiteral("imagequicklist")), lPage.indexOf(QStringLiteral("of&nbsp;3")));
  }
}

// The style sheet is the same for every page: its file is written once per
// pass, and every page links it.
TEST_F(ImagePagesTest, StyleSheetFileIsWrittenOncePerPass)
{
  Pictures(3);
  Settings.StyleSheetsLocationType = sslHTMLFolder;
  const QString lSheet = Settings.TargetFolder + QLatin1Char('/') + GetImagePageStylesheetFileName();
  const QString lLink = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"")
                        + GetImagePageStylesheetFileName() + QStringLiteral("\">");
  // These two calls start one pass. Page would start a new one each time, so the pages below are
  // built directly.
  LoadTemplates(fPass);
  InitializeHTML(fPass);
  EXPECT_TRUE(Replace_Dynamic_ImagePage_Tags(fPass, 0).contains(lLink));
  // The file is taken away in the middle of the pass. The removal also proves that the first page
  // wrote it, and if it is back after the next two pages, they have written it again.
  ASSERT_TRUE(QFile::remove(lSheet));
  for (int i : {1, 2})
    EXPECT_TRUE(Replace_Dynamic_ImagePage_Tags(fPass, i).contains(lLink)) << i;
  EXPECT_FALSE(QFile::exists(lSheet)) << "written again";
  // Page starts a new pass, and with it the file has to come back, although this is not the page
  // of the first picture.
  EXPECT_TRUE(Page(1).contains(lLink));
  EXPECT_TRUE(QFile::exists(lSheet)) << "the next pass writes it";
}

TEST_F(ImagePagesTest, SinglePictureHasEveryMovingItemDisabled)
{
  Pictures(1);
  const QString lPage = Page(0);
  // First, previous, next and last are all disabled, because the only picture is both the first
  // and the last.
  EXPECT_EQ(lPage.count(QStringLiteral("aria-disabled=\"true\">[")), 4);
  EXPECT_TRUE(lPage.contains(QStringLiteral("Image&nbsp;1")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("of&nbsp;1")));
}

TEST_F(ImagePagesTest, EmbeddedMoviePlayer)
{
  Pictures(1);
  TKelnoImageInfo &m = *fSelected.Items(0);
  // The record is turned into a movie by hand. The page needs no movie file for this, as it uses
  // just the name, the size and the flags.
  m.ImageType = itMovie;
  m.IsEmbeddedMovie = true;
  // The blank in the name has to appear as %20 in the address.
  m.SetNewOriginalFileName(QStringLiteral("clip one.mp4"));
  Settings.ImagePageEmbedMovies = true;
  Settings.ImagePageMovieShowControls = true;
  Settings.ImagePageMovieAutostart = false;
  Settings.ImagePageMovieFitToSize = true;
  QString lPage = Page(0);
  EXPECT_TRUE(lPage.contains(QStringLiteral("<video width=\"320\" height=\"240\" controls preload=\"metadata\" "
                                            "src=\"clip%20one.mp4\">")))
      << lPage.toStdString();
  // The older player needs room for its controls inside its own height: 240 + 64 = 304. The video
  // element keeps the plain 240.
  EXPECT_TRUE(lPage.contains(QStringLiteral("<object id=\"MediaPlayer\" width=\"320\" height=\"304\" ")))
      << "controls add 64";
  EXPECT_TRUE(lPage.contains(QStringLiteral("  <param name=\"autoStart\" value=\"false\">")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("autostart=\"0\" ShowControls=\"1\" DisplaySize=\"4\" ></embed>")));
  // Without controls the extra height goes away again, and the player is told to show no controls
  // of its own.
  Settings.ImagePageMovieShowControls = false;
  lPage = Page(0);
  EXPECT_TRUE(lPage.contains(QStringLiteral("width=\"320\" height=\"240\" classid=")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<param name=\"uiMode\" value=\"none\">")));
}

TEST_F(ImagePagesTest, StyleSheetAndSizeAttributes)
{
  Pictures(1);
  // With one layout for all pages, the image page takes its colors from the index settings. So
  // setting the index link color below is enough to change this style.
  Settings.AllPagesSameLayout = true;
  Settings.IndexalinkColor = QStringLiteral("#FF0000");
  Settings.IndexlinkColor.clear();
  Settings.IndexvlinkColor.clear();
  Settings.IndexBGColor.clear();
  Settings.IndextextColor.clear();
  Settings.IndexBackground.clear();
  Settings.IndexBackgroundFixed = false;
  const QString lStyle = Create_ImagePage_Style_Code(fPass);
  // The color that is set becomes a rule, and as the first in the sheet it shows that the cleared
  // ones before it left nothing behind, not even an empty rule.
  EXPECT_TRUE(lStyle.startsWith(QStringLiteral("a:active {color: #FF0000;}"))) << lStyle.toStdString();
  EXPECT_FALSE(lStyle.contains(QStringLiteral("a:link")));

  // The sizes from the settings now replace those of the picture. An empty height leaves the
  // attribute out: falling back to the picture's 240 next to a width of 50% would distort it.
  Settings.IsAddHTMLSizeInfo = true;
  Settings.ImageWidth = QStringLiteral("50%");
  Settings.ImageHeight.clear();
  const QString lPage = Page(0);
  EXPECT_TRUE(lPage.contains(QStringLiteral("width=\"50%\" border=\"0\">"))) << lPage.toStdString();
  EXPECT_FALSE(lPage.contains(QStringLiteral("height=\"240\"")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<style type=\"text/css\">")));
}

TEST_F(ImagePagesTest, FramesGalleryWithoutPicturesGetsTheNoImagesPage)
{
  // No pictures are added, and the full pass runs, because the page for an empty gallery belongs
  // to no picture and cannot be built through Page.
  Settings.GalleryStyle = gsFrames;
  Settings.SubcategoriesLabelNoImages = QStringLiteral("Nothing here yet.");
  Settings.ImageFileNamePrefix = QStringLiteral("image");
  Settings.ImagePageFileNameExtension = QStringLiteral("html");
  CreateHTML(fPass);
  // The name comes from the generator itself, and with true it is a path that can be read
  // directly.
  const QString lPage = QString::fromUtf8(TTempFolder::Read(get_no_imagepage_filename(true)));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<div align=\"center\" class=\"imagetitle\">Nothing here yet.</div>")))
      << lPage.toStdString();
  // Even without a picture the placeholders have to be filled or removed, and there is no next
  // page to announce.
  EXPECT_FALSE(lPage.contains(QStringLiteral("{imagepage.")));
  EXPECT_FALSE(lPage.contains(QStringLiteral("rel=\"next\"")));
}

// A picture's name makes links to its own page and files, never an address
// of another kind; its data (its link, an internet shortcut's address) makes
// the picture's link only when it is of the web's own kinds.
TEST_F(ImagePagesTest, LinksFromNamesAndData)
{
  Pictures(2);
  TKelnoImageInfo &r = *fSelected.Items(1);
  // Up to its first colon this name reads like the scheme of an address. The "./" expected in
  // front of it makes a browser take it as a relative file name. The quotes and the comma in it
  // have to come through as they are.
  const QString lName = QStringLiteral("javascript:top.document.documentElement.id='PW',top");
  r.SetImagePageFileName(lName + QStringLiteral(".html"));
  r.SetNewImageFileName(lName + QStringLiteral(".jpg"));
  Settings.ImageNavQuickList = true;
  // The custom link consists of the picture's own link, so the value set below reaches the page
  // code as data.
  Settings.ImageCustomLink = QStringLiteral("<FileLink>");
  r.Link = QStringLiteral("javascript:alert(1)");
  const QString lShortcut =
      fTemp.Write(QStringLiteral("site.url"), "[InternetShortcut]\r\nURL=javascript:alert(2)\r\n");
  const struct {
    int Page;
    TImageLinkType LinkType;
    TImageType ImageType;
    const char *Found, *NotFound;
  } kCases[] = {
      {0, iltNextImage, itJpeg, "<a href=\"./javascript:top.document.documentElement.id='PW',top.html\"><img", ""},
      {0, iltNextImage, itJpeg, "<option value=\"./javascript:top.document.documentElement.id='PW',top.html\">", ""},
      {1, iltNextImage, itJpeg, "<img src=\"./javascript:top.document.documentElement.id='PW',top.jpg\"", ""},
      {1, iltCustomLink, itJpeg, "", "javascript:alert(1)"},
      {1, iltOriginalFile, itURL, "", "javascript:alert(2)"},
  };
  for (const auto &c : kCases) {
    // The second picture is changed from case to case. The first one keeps its link to the next
    // page, which the cases for page 0 look at.
    fSelected.Items(0)->ImageLinkType = iltNextImage;
    r.ImageLinkType = c.LinkType;
    r.ImageType = c.ImageType;
    // Just the shortcut case has a file to read its address from. The others clear the path, so
    // that nothing is left from another case.
    r.FullFileName = c.ImageType == itURL ? lShortcut : QString();
    const QString lPage = Page(c.Page);
    // An empty text means that there is nothing to check. The guard below is needed for more than
    // that: every text contains the empty one, so the check for absence would fail.
    if (*c.Found) {
      EXPECT_TRUE(lPage.contains(QString::fromUtf8(c.Found))) << c.Found << "\n" << lPage.toStdString();
    }
    if (*c.NotFound) {
      EXPECT_FALSE(lPage.contains(QString::fromUtf8(c.NotFound))) << c.NotFound << "\n" << lPage.toStdString();
    }
  }
}

// An internet shortcut's picture links to its web address, carried for the
// attribute: a '"' in it ends nothing, and an address that is no web or FTP
// address is not linked to.
TEST_F(ImagePagesTest, AShortcutsAddressIsCarriedEscaped)
{
  Pictures(1);
  TKelnoImageInfo &r = *fSelected.Items(0);
  r.ImageLinkType = iltOriginalFile;
  r.ImageType = itURL;
  const struct {
    const char *Url;
    const char *Link; // the picture's link, if any
  } kCases[] = {
      {"https://example.com/a\"><script>alert(1)</script>",
       "<a href=\"https://example.com/a%22><script>alert(1)</script>\">"},
      {"javascript:alert(1)", nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Url);
    // The same shortcut file is written anew for each case, and Page reads it when it builds the
    // link.
    r.FullFileName = fTemp.Write(QStringLiteral("site.url"), QByteArray("[InternetShortcut]\r\nURL=") + c.Url + "\r\n");
    const QString lPage = Page(0);
    if (c.Link) {
      EXPECT_TRUE(lPage.contains(QLatin1String(c.Link))) << lPage.toStdString();
    }
    // Applies to both cases. For the second one it is the whole check, as no link is expected
    // there. The search is for "javascript:alert", so other script links of the page would not
    // disturb it.
    EXPECT_FALSE(lPage.contains(QLatin1String("\"><script>")) || lPage.contains(QLatin1String("javascript:alert")))
        << lPage.toStdString();
  }
}
