// Lightbox and Fancybox: the head links and the script files copied from
// the system's packages; the popup style's sizes and scripts.

#include "GalleryPagesFixture.h"

#include "generator/HTMLLightbox.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLPopup.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Fixture for the box and popup styles. The base TearDown puts the whole Settings back, so a test
// here can switch styles and sizes freely without undoing anything itself.
class GalleryStylesTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    // The base goes first because it saves Settings for TearDown. Values assigned before it would
    // be saved as well and carried into the next test.
    TGeneratorTest::SetUp();
    fPass.HTML_Tag_End = QStringLiteral(">");
    // This prefix stands in front of every linked file name, which is why the expected links read
    // "nav/slimbox2.css" and the like.
    fPass.RelPath_IndexToNavImages = QStringLiteral("nav/");
    Settings.LightboxFilesPath = QStringLiteral("/usr/share/javascript/");
    Settings.FancyboxFilesPath = QStringLiteral("/usr/share/javascript/");
  }
  // Meant to be called once per test: a second call would add another record, while Items(0) would
  // still be the first one.
  void Picture(int aWidth, int aHeight)
  {
    AddPictures(1);
    fSelected.Items(0)->NewWidth = aWidth;
    fSelected.Items(0)->NewHeight = aHeight;
  }
};

} // namespace

// Deferred scripts run in the order of the page, so the order of the tags matters: jQuery has to
// come before the plug-ins that build on it.
TEST_F(GalleryStylesTest, HeadLinksTheStyleFiles)
{
  Settings.GalleryStyle = gsLightbox;
  EXPECT_EQ(
      GetGalleryStyleHeadCode(fPass),
      QStringLiteral("<link rel=\"stylesheet\" href=\"nav/slimbox2.css\" type=\"text/css\" media=\"screen\">\r\n\r\n"
                     "<script type=\"text/javascript\" src=\"nav/jquery-1.3.min.js\" defer=\"defer\"></script>\r\n"
                     "<script type=\"text/javascript\" src=\"nav/slimbox2.js\" defer=\"defer\"></script>\r\n"));
  Settings.GalleryStyle = gsFancybox;
  const QString lFancybox = GetGalleryStyleHeadCode(fPass);
  // The inline script has no src and so cannot be deferred. It waits for DOMContentLoaded, which
  // fires after the deferred scripts have run, so jQuery and the plug-ins are there by then.
  EXPECT_TRUE(lFancybox.contains(
      QStringLiteral("src=\"nav/jquery-1.4.3.min.js\" defer=\"defer\"></script>\r\n<script type=\"text/javascript\" "
                     "src=\"nav/jquery.fancybox-1.3.4.pack.js\" defer=\"defer\"></script>\r\n<script "
                     "type=\"text/javascript\" src=\"nav/jquery.easing-1.3.pack.js\" defer=\"defer\"></script>\r\n"
                     "<script type=\"text/javascript\" src=\"nav/jquery.mousewheel-3.0.4.pack.js\" "
                     "defer=\"defer\"></script>\r\n<script type=\"text/javascript\">\r\n\r\n  "
                     "document.addEventListener(\"DOMContentLoaded\", function() {\r\n")));
  EXPECT_TRUE(lFancybox.endsWith(QStringLiteral("\t\t\t$(\"a[rel=fancybox_kelno]\").fancybox({\r\n"
                                                "\t\t\t\t'transitionIn'\t\t: 'elastic',\r\n"
                                                "\t\t\t\t'transitionOut'\t\t: 'elastic',\r\n"
                                                "\t\t\t\t'centerOnScroll'\t: true,\r\n\t\t\t});\r\n\t\t});\r\n"
                                                "</script>\r\n")));
  Settings.GalleryStyle = gsPopup;
  EXPECT_TRUE(GetGalleryStyleHeadCode(fPass).isEmpty());
}

TEST_F(GalleryStylesTest, BoxStylesCopyTheirPackagesUnderTheLinkedNames)
{
  const QString lFolder = fTemp.File(QStringLiteral("gallery/nav"));
  Settings.GalleryStyle = gsLightbox;
  // The folder nav is not made beforehand, so the listing below also shows that the copy creates
  // it.
  CopyBoxStyleFilesTo(lFolder);
  // The folder is listed by name, which puts the style sheet before slimbox2.js.
  // BoxStyleFileNames() keeps its own order, with the scripts first and the sheet last.
  EXPECT_EQ(QDir(lFolder).entryList(QDir::Files, QDir::Name),
            QStringList({"jquery-1.3.min.js", "slimbox2.css", "slimbox2.js"}));
  EXPECT_EQ(BoxStyleFileNames(), QStringList({"jquery-1.3.min.js", "slimbox2.js", "slimbox2.css"}));
  // Slimbox starts itself on the marked links.
  EXPECT_TRUE(TTempFolder::Read(lFolder + QStringLiteral("/slimbox2.js")).contains("a[rel^='lightbox']"));

  Settings.GalleryStyle = gsFancybox;
  // This goes into the folder that still holds the Lightbox files, so the checks below ask for
  // each name instead of comparing the whole listing.
  CopyBoxStyleFilesTo(lFolder);
  const QStringList lNames = BoxStyleFileNames();
  EXPECT_TRUE(lNames.contains(QStringLiteral("jquery.fancybox-1.3.4.css")));
  EXPECT_TRUE(lNames.contains(QStringLiteral("fancybox.png"))) << "the pictures its style sheet names";
  // QFileInfo gives size 0 for a file that does not exist, so this one check catches both a
  // missing and an empty copy.
  for (const QString &lName : lNames)
    EXPECT_TRUE(QFileInfo(lFolder + QLatin1Char('/') + lName).size() > 0) << lName.toStdString();

  // A package that is missing: an error naming it, before a page links a dead file.
  Settings.FancyboxFilesPath = fTemp.File(QStringLiteral("nothing"));
  // KelnoErrorOf gives "no error" when nothing is raised, so a copy that quietly went through
  // would fail both checks below.
  const QString lError = KelnoErrorOf([&] { CopyBoxStyleFilesTo(fTemp.File(QStringLiteral("other"))); });
  EXPECT_TRUE(lError.contains(QStringLiteral("\"libjs-jquery\""))) << lError.toStdString();
  EXPECT_TRUE(lError.contains(QStringLiteral("apt install"))) << lError.toStdString();

  Settings.GalleryStyle = gsStandard;
  EXPECT_TRUE(BoxStyleFileNames().isEmpty());
}

// With a user-defined location the user puts the files in place: what the
// run tells names every file the pages link, the sources exist on this
// system, and a file told to be a copy is one.
TEST_F(GalleryStylesTest, TheFilesAUserDefinedLocationNeedsAreNamedWithTheirSources)
{
  const QString lFolder = fTemp.File(QStringLiteral("gallery/nav"));
  // Captures the bare name of a linked file: href="nav/slimbox2.css" gives slimbox2.css.
  const QRegularExpression lLinked(QStringLiteral("nav/([^\"]+)\""));
  // Captures a file's wanted name first and the path of its source second, from text of the form
  // "name" (a copy of "/path"). The loop over the copies depends on this wording.
  const QRegularExpression lCopy(QStringLiteral("\"([^\"]+)\" \\(a copy of \"([^\"]+)\"\\)"));
  // Takes only quoted texts that begin with a slash, so the sources are looked up on the disk and
  // the bare target names are passed over.
  const QRegularExpression lPath(QStringLiteral("\"(/[^\"]+)\""));
  for (const TGalleryStyle lStyle : {gsLightbox, gsFancybox}) {
    Settings.GalleryStyle = lStyle;
    const QString lWanted = BoxStyleFilesWanted();
    SCOPED_TRACE(lWanted.toStdString());
    // The name is looked for with its quotes, so it has to be told in full; being part of a longer
    // name or a path is not enough.
    for (const QRegularExpressionMatch &m : lLinked.globalMatch(GetGalleryStyleHeadCode(fPass)))
      EXPECT_TRUE(lWanted.contains(QLatin1Char('"') + m.captured(1) + QLatin1Char('"'))) << m.captured(1).toStdString();
    for (const QRegularExpressionMatch &m : lPath.globalMatch(lWanted))
      EXPECT_TRUE(QFileInfo::exists(m.captured(1))) << m.captured(1).toStdString();
    // The real copy is made so that the told source and the file a normal run would produce can be
    // compared byte for byte.
    CopyBoxStyleFilesTo(lFolder);
    int lCopies = 0;
    for (const QRegularExpressionMatch &m : lCopy.globalMatch(lWanted)) {
      ++lCopies;
      EXPECT_EQ(TTempFolder::Read(lFolder + QLatin1Char('/') + m.captured(1)), TTempFolder::Read(m.captured(2)))
          << m.captured(1).toStdString();
    }
    // Without this count the loop would pass with nothing compared if the pattern no longer
    // matched the text.
    EXPECT_GT(lCopies, 0);
  }
  Settings.GalleryStyle = gsPopup;
  EXPECT_EQ(BoxStyleFilesWanted(), QString());
}

// The run tells it as a warning: the pages are whole, and the location is a
// place of the web site the run cannot look at.
using BoxStyleRunTest = GalleryPagesFixture;
TEST_F(BoxStyleRunTest, AUserDefinedLocationIsToldWhatToHold)
{
  Settings.GalleryStyle = gsLightbox;
  Settings.S_TN.LinkType = tltImages;
  Settings.NavImagesLocationType = flUserDefined;
  Settings.NavImagesLocation = QStringLiteral("../shared/");
  RunGallery();
  // The list of files comes from BoxStyleFilesWanted(), so this test fixes the sentence around it
  // and leaves the list's content to the test above.
  const QString lWarning =
      QStringLiteral("Warning: The Lightbox gallery style only works with the \"Navigation and background image "
                     "location\" set to \"User defined\" if its files are there: put these at \"../shared/\", under "
                     "these names: ")
      + BoxStyleFilesWanted()
      + QStringLiteral(". Kelno makes them into the gallery whenever that location is not user defined.");
  // filter() keeps the lines that contain the text, so the size of 1 means the warning is logged
  // exactly once for the run.
  EXPECT_EQ(fRun->LogLines.filter(lWarning).size(), 1) << fRun->LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/slimbox2.js")));
  // The warning must not turn the outcome into a failure.
  EXPECT_EQ(fRun->ClosingLine(), QStringLiteral("Creating gallery completed successfully"));
}

TEST_F(GalleryStylesTest, PopupSizes)
{
  Picture(640, 480);
  Settings.GalleryStyle = gsPopup;
  Settings.S_TN.LinkType = tltImagePages;
  Settings.PopupSizeType = pstAuto;
  Settings.ImageNavTop = true;
  Settings.ImageNavBottom = false;
  Settings.ImageTitleLocation = tlBottom;
  Settings.ShowKelnoInfo = false;
  Settings.PopupImagePageAddCloseLink = true;
  int w = 0, h = 0;
  // The automatic size grows from the picture's new size: the width goes from 640 to 740, and the
  // height from 480 to 680 by the parts summed below.
  GetPopupWidthAndHeight(0, w, h);
  EXPECT_EQ(w, 740);
  EXPECT_EQ(h, 680); // 480 + 110 + 50 + 40
  // The handler returns false so that the browser does not follow the link as well, which would
  // replace the index page.
  EXPECT_EQ(GetPopupClickJavascript(0), QStringLiteral("popUp(this.href, 740, 680); return false;"));

  // A fixed size ignores the picture: the 640 by 480 picture now gets 500 by 500.
  Settings.PopupSizeType = pstFixed;
  Settings.PopupImagePageWidth = 500;
  Settings.PopupImagePageHeight = 500;
  GetPopupWidthAndHeight(0, w, h);
  EXPECT_EQ(QSize(w, h), QSize(500, 500));

  Settings.PopupSizeType = pstAuto;
  // The margin of 100 seen above would make only 350 of this width, so the 400 expected below
  // shows a lower limit at work.
  fSelected.Items(0)->NewWidth = 250;
  Settings.ImageNavTop = false;
  Settings.ImageNavBottom = true;
  Settings.ShowKelnoInfo = true;
  GetPopupWidthAndHeight(0, w, h);
  EXPECT_EQ(w, 400) << "raised for the navigation";
  EXPECT_EQ(h, 480 + 50 + 60 + 50 + 60 + 40);

  // The navigation and info settings are still on from the step above, yet they add nothing here,
  // and the width stays below 400.
  Settings.S_TN.LinkType = tltImages;
  GetPopupWidthAndHeight(0, w, h);
  EXPECT_EQ(QSize(w, h), QSize(250, 480)) << "a bare picture gets its own size";
}

TEST_F(GalleryStylesTest, PopupScriptsForEveryKind)
{
  Settings.GalleryStyle = gsPopup;
  struct {
    TThumbnailLinkType Link;
    TPopupSizeType Size;
    TPopupPosition Position;
    bool Single;
  } lCases[] = {
      {tltImagePages, pstAuto, ppDefault, true},  {tltImagePages, pstFixed, ppScreenCenter, false},
      {tltImages, pstAuto, ppScreenCenter, true}, {tltOriginals, pstFullScreen, ppDefault, false},
      {tltImages, pstFixed, ppDefault, false},    {tltCustomLink, pstFullScreen, ppScreenCenter, false},
  };
  // Each row sets all four settings, so no row depends on what the one before it left behind.
  for (const auto &c : lCases) {
    Settings.S_TN.LinkType = c.Link;
    Settings.PopupSizeType = c.Size;
    Settings.PopupPosition = c.Position;
    Settings.PopupImagePageSingleWindow = c.Single;
    const QString lScript = GetPopupIndexJavaScript(fPass);
    const QString lWhat = QStringLiteral("link %1 size %2 position %3").arg(c.Link).arg(c.Size).arg(c.Position);
    EXPECT_TRUE(lScript.startsWith(QStringLiteral("var winhandle = null;\r\n\r\n"))) << lWhat.toStdString();
    EXPECT_TRUE(lScript.endsWith(QStringLiteral("\r\n  winhandle.focus();\r\n\r\n}\r\n"))) << lWhat.toStdString();
    // The marker has to be replaced by the window options; left in, it would reach the browser as
    // part of the script.
    EXPECT_FALSE(lScript.contains(QStringLiteral("<options>")));
    // Comparing with the condition checks both ways: the function is there when the popup is
    // centred and absent when it is not.
    EXPECT_EQ(lScript.contains(QStringLiteral("function centerWindow(")), c.Position == ppScreenCenter);
    // PopupShowsPicture() gives the expected value for the current settings, so it must be asked
    // after the row has been applied.
    EXPECT_EQ(lScript.contains(QStringLiteral("function fitWindowOnScreen(")), PopupShowsPicture());
    // The tltImages row with pstFixed must lack this line because neither Single nor full screen
    // holds. For the tltOriginals row full screen is enough, although Single is false.
    EXPECT_EQ(lScript.contains(QStringLiteral("winhandle.document.images[\"kelnoimage\"].src = aURL;")),
              PopupShowsPicture() && (c.Single || c.Size == pstFullScreen));
    EXPECT_EQ(JavaScriptSyntaxError(lScript), QString()) << lWhat.toStdString();
  }
  Settings.S_TN.LinkType = tltImagePages;
  Settings.PopupSizeType = pstFixed;
  Settings.PopupPosition = ppScreenCenter;
  Settings.PopupImagePageResizable = true;
  Settings.PopupImagePageShowStatus = false;
  Settings.PopupImagePageToolbar = true;
  // The text is spliced into a quoted JavaScript string, hence the quotes that close and open
  // around each variable. The browser works out the position: a 500 wide popup on a 1920 wide
  // screen gets left = (1920 - 500)/2 = 710.
  EXPECT_EQ(
      JavaScript_GetPopupOptions(),
      QStringLiteral("width=' + aImageWidth + ',height=' + aImageHeight + ',left=' + (screen.width - "
                     "aImageWidth)/2 + ',top=' + (screen.height - aImageHeight)/2 + ',resizable,scrollbars,toolbar"));
  // Full screen replaces the whole list: the centring, resizable and toolbar settings are still on
  // but leave no trace.
  Settings.PopupSizeType = pstFullScreen;
  EXPECT_EQ(JavaScript_GetPopupOptions(), QStringLiteral("fullscreen=yes, scrollbars=no"));
}
