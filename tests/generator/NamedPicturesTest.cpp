// The pictures a gallery's settings name for its pages (buttons, banners,
// backgrounds): one that is not there leaves its place as the setting's
// empty value would, is told once in the run with the setting and the name,
// and never puts a path of the machine that made the gallery into a page.

#include "GalleryPagesFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

class NamedPicturesTest : public GalleryPagesFixture {};

namespace {

using S = TKelnoSettings;

// Pairs each setting's member pointer, used to assign it, with the name the log prints in
// parentheses. The number of rows is also the number of warnings expected from a run, so a picture
// added here must really be used by the gallery the test sets up.
const struct {
  QString TKelnoSettings::*Setting;
  const char *Key;
} kNamedPictures[] = {
    {&S::IndexNavHomeImage, "IndexNavHomeImage"},
    {&S::IndexNavUpImage, "IndexNavUpImage"},
    {&S::IndexNavFirstImage, "IndexNavFirstImage"},
    {&S::IndexNavPrevImage, "IndexNavPrevImage"},
    {&S::IndexNavNextImage, "IndexNavNextImage"},
    {&S::IndexNavLastImage, "IndexNavLastImage"},
    {&S::ImageNavHomeImage, "ImageNavHomeImage"},
    {&S::ImageNavUpImage, "ImageNavUpImage"},
    {&S::ImageNavIndexImage, "ImageNavIndexImage"},
    {&S::ImageNavFirstImage, "ImageNavFirstImage"},
    {&S::ImageNavPrevImage, "ImageNavPrevImage"},
    {&S::ImageNavNextImage, "ImageNavNextImage"},
    {&S::ImageNavLastImage, "ImageNavLastImage"},
    {&S::ImageNavSlideShowImage, "ImageNavSlideShowImage"},
    {&S::IndexBackground, "IndexBackground"},
    {&S::TableBackground, "TableBackground"},
    {&S::ImageBackground, "ImageBackground"},
    {&S::IndexBannerTopImage, "IndexBannerTopImage"},
    {&S::IndexBannerBottomImage, "IndexBannerBottomImage"},
    {&S::ImageBannerTopImage, "ImageBannerTopImage"},
    {&S::ImageBannerBottomImage, "ImageBannerBottomImage"},
    {&S::PrintServiceLinkButton, "PrintServiceLinkButton"},
    {&S::PopupImagePageCloseButton, "PopupImagePageCloseButton"},
};

// Every page and style sheet the gallery holds, by its name below it.
QMap<QString, QString> PagesOf(const QString &aGallery)
{
  QMap<QString, QString> lPages;
  for (QDirIterator it(aGallery, {QStringLiteral("*.html"), QStringLiteral("*.css")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString lFile = it.next();
    // Keys are relative with forward slashes, such as "pages/image1.html", so the test can look
    // pages up without knowing the target folder.
    lPages.insert(QDir(aGallery).relativeFilePath(lFile), QString::fromUtf8(TTempFolder::Read(lFile)));
  }
  return lPages;
}

} // namespace

// Every item that can show a picture is on, each naming one that is not
// there: a file that does not exist, or a folder with a picture's name.
TEST_F(NamedPicturesTest, APictureThatIsNotThereLeavesNoPathAndIsToldOnce)
{
  // A reference, not a copy: the changes below must reach the global settings that the run reads.
  TKelnoSettings &s = Settings;
  // A popup gallery with image pages shows every kind, on three index pages.
  s.GalleryStyle = gsPopup;
  s.PopupImagePageAddCloseLink = true;
  s.PopupImagePageCloseText = QStringLiteral("Close this");
  // One thumbnail per index page spreads the pictures over several pages, which gives the first,
  // previous, next and last buttons somewhere to lead.
  s.ThumbColumnCount = s.ThumbRowCount = 1;
  s.AllPagesSameLayout = false;
  s.IndexNavTop = s.ImageNavTop = true;
  // Switches on the items through member pointers, since a picture whose item is off would not be
  // needed and its warning would be absent from the count.
  for (bool S::*lOn : {&S::IndexNavHome,
                       &S::IndexNavUp,
                       &S::IndexNavFirst,
                       &S::IndexNavPrev,
                       &S::IndexNavNext,
                       &S::IndexNavLast,
                       &S::ImageNavHome,
                       &S::ImageNavUp,
                       &S::ImageNavIndex,
                       &S::ImageNavFirst,
                       &S::ImageNavPrev,
                       &S::ImageNavNext,
                       &S::ImageNavLast,
                       &S::AddSlideShow,
                       &S::SlideShowAddStartStop,
                       &S::IndexTopBanner,
                       &S::IndexBottomBanner,
                       &S::ImageTopBanner,
                       &S::ImageBottomBanner,
                       &S::IndexPage_AddLinkToPrintService,
                       &S::ImagePage_AddLinkToPrintService})
    s.*lOn = true;
  // A banner's link must vanish together with its missing picture; the pages are searched for this
  // host name further down.
  for (QString S::*lLink :
       {&S::IndexBannerTopLink, &S::IndexBannerBottomLink, &S::ImageBannerTopLink, &S::ImageBannerBottomLink})
    s.*lLink = QStringLiteral("https://sponsor.example/");
  // Lies below the temporary folder, so one search for that folder's path in the pages finds a
  // leak from any of the settings.
  const QString lElsewhere = fTemp.File(QStringLiteral("elsewhere"));
  const struct {
    const char *Kind;
    const char *Told;
  } kKinds[] = {{"a missing file", "does not exist"}, {"a folder", "is no picture"}};
  // The folder is made before the server starts on it, as the gallery itself is only written
  // later, inside the loop.
  QDir().mkpath(fTarget);
  TWebServer lServer(fTarget);
  ASSERT_TRUE(lServer.Listening());
  for (const auto &k : kKinds) {
    SCOPED_TRACE(k.Kind);
    // The missing files have to come first: the second pass creates folders at the very same
    // paths, and they stay there.
    const bool lFolder = QLatin1String(k.Told) == QLatin1String("is no picture");
    for (const auto &p : kNamedPictures) {
      s.*p.Setting = lElsewhere + QLatin1Char('/') + QLatin1String(p.Key) + QStringLiteral(".png");
      if (lFolder) {
        ASSERT_TRUE(QDir().mkpath(s.*p.Setting));
      }
    }
    RunGallery();

    const QString lLog = fRun->LogLines.join(QLatin1Char('\n'));
    for (const auto &p : kNamedPictures) {
      // Exactly one line may carry the key, although a button such as IndexNavNextImage is wanted
      // on more than one index page. With the parentheses in the filter, a mere mention of the
      // name elsewhere in the log does not count.
      const QStringList lTold = fRun->LogLines.filter(QStringLiteral("(%1)").arg(QLatin1String(p.Key)));
      ASSERT_EQ(lTold.size(), 1) << p.Key << "\n" << lLog.toStdString();
      EXPECT_TRUE(lTold[0].contains(QStringLiteral(" Warning: The "))
                  && lTold[0].contains(QStringLiteral(" picture \"%1\" (%2) %3: ")
                                           .arg(s.*p.Setting, QLatin1String(p.Key), QLatin1String(k.Told))))
          << lTold[0].toStdString();
    }
    // With the 23 settings of the table the line ends in "23 warning(s)". A second warning for one
    // picture, or a warning about something else, would raise the number and fail here.
    EXPECT_EQ(fRun->ClosingLine(),
              QStringLiteral("Creating gallery completed; %1 warning(s)").arg(std::size(kNamedPictures)))
        << lLog.toStdString();

    const QMap<QString, QString> lPages = PagesOf(fTarget);
    // Guards the loop below, which would pass without checking anything if no pages had been
    // found.
    ASSERT_GE(lPages.size(), 6);
    for (auto it = lPages.begin(); it != lPages.end(); ++it) {
      // Searches for the temporary folder as a whole, so the source and target paths inside it are
      // caught as well as the named pictures.
      EXPECT_FALSE(it.value().contains(fTemp.Path())) << it.key().toStdString();
      EXPECT_FALSE(it.value().contains(QStringLiteral("sponsor.example"))) << it.key().toStdString();
      for (const char *lBackground : {"background-image", " background="})
        EXPECT_FALSE(it.value().contains(QLatin1String(lBackground))) << it.key().toStdString();
    }
    // The checks above look for particular text; this one follows the references in the pages, so
    // a link to a picture that was never copied is noticed too.
    EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
    // Each button's place shows its text.
    const QString lIndex = lPages.value(QStringLiteral("index.html"));
    // A missing page gives an empty string from value(), which makes the label checks below fail
    // instead of crashing.
    const QString lImagePage = lPages.value(QStringLiteral("pages/image1.html"));
    for (const QString &lText : {s.IndexNavNextLabel, s.PrintServiceLinkText})
      EXPECT_TRUE(lIndex.contains(lText)) << lText.toStdString() << "\n" << lIndex.toStdString();
    // The image page has texts of its own, including the popup's close link, so the index page's
    // result does not cover it.
    for (const QString &lText :
         {s.ImageNavNextLabel, s.ImageNavIndexLabel, s.PrintServiceLinkText, s.PopupImagePageCloseText})
      EXPECT_TRUE(lImagePage.contains(lText)) << lText.toStdString() << "\n" << lImagePage.toStdString();

    // What a visitor's browser shows: no broken picture.
    if (!HaveTool("chromium"))
      continue;
    // A picture that failed to load can still report complete, so its natural width is tested as
    // well; 0 means that nothing could be shown.
    const QString lCheck = QStringLiteral(R"(
    [].forEach.call(d.images, function(i) {
      if (!i.complete || i.naturalWidth == 0) lWrong.push('a broken picture ' + i.getAttribute('src'));
    });
    Done();)");
    // Opens one index page and one image page through the local server, so that relative picture
    // addresses resolve as they would for a visitor.
    const TToolResult r =
        Chromium(lServer.Url(WriteHarness({{QStringLiteral("index.html"), kWindows[1], lCheck},
                                           {QStringLiteral("pages/image2.html"), kWindows[1], lCheck}})),
                 10000);
    EXPECT_EQ(Result(r.Out).toStdString(), "ok") << r.Out.toStdString();
  }
}
