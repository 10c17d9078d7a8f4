/*
 * Loads each template set into fPass and checks it in three ways: that the upgrade step accepts it
 * without asking the user anything, that its texts together hold the expected tags and section
 * markers, and that pages built from it satisfy tidy. The first two checks work on the raw
 * template texts. For the third, small helpers nest the templates into one another as a page needs
 * them, and FillSamples then turns the remaining tags into plausible HTML. The whole suite runs
 * once for each set named at the end.
 */
#include "GeneratorTestUtil.h"

#include "core/twshared/TWStrings.h"
#include "generator/HTMLUtils.h"
#include "generator/Templates.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The shipped template sets: the default folder alone, and each set over it.
class ShippedTemplatesTest : public TGeneratorTest, public ::testing::WithParamInterface<const char *> {
protected:
  // The base SetUp runs first, so whatever it puts into Settings cannot replace the folders chosen
  // here. LoadTemplates comes last because the folders, the type and the set name must all be in
  // place before fPass is filled.
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    Settings.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
    Settings.TemplatesFolder = KelnoShippedDataPath() + QStringLiteral("Templates");
    Settings.TemplatesPath = Settings.TemplatesFolder + QLatin1Char('/');
    const QString lSet = QLatin1String(GetParam());
    // An empty parameter selects no set at all, which leaves the default templates; a name such as
    // Mosaic switches to attAdvanced and is passed on as TemplateName.
    Settings.KelnoTemplatesType = lSet.isEmpty() ? attNone : attAdvanced;
    Settings.TemplateName = lSet;
    LoadTemplates(fPass);
  }
};

// Every index template text, joined.
QString IndexTexts(const THTMLPagePass &aPass)
{
  // The pieces are joined without regard to nesting. The result is only good for searching, and a
  // tag counts as present whichever piece holds it.
  return aPass.TP_indexpage + aPass.TP_indexpage_body + aPass.TP_indexpage_navigation
         + aPass.TP_indexpage_table_emptycell + aPass.TP_thumbnail_image + aPass.TP_thumbnail_title;
}

// The image page counterpart of IndexTexts. All five image-and-title frames are included, so a tag
// that stands in just one of them is still found.
QString ImageTexts(const THTMLPagePass &aPass)
{
  return aPass.TP_imagepage + aPass.TP_imagepage_body + aPass.TP_imagepage_navigation
         + aPass.TP_imagepage_imageandtitle_none + aPass.TP_imagepage_imageandtitle_top
         + aPass.TP_imagepage_imageandtitle_bottom + aPass.TP_imagepage_imageandtitle_left
         + aPass.TP_imagepage_imageandtitle_right;
}

// Sample values for what the page builders put in; every other brace tag
// becomes a word.
QString FillSamples(QString aPage, const QString &aPrefix)
{
  const QString lLink = QStringLiteral("<a href=\"page2.html\" class=\"navigationtext\">Next</a>");
  // The head lines go in where the prefix's head tag stands, for instance {indexpage.head}. That
  // spot decides how early this charset appears, which MakeValidResponsivePages limits to the
  // first 200 characters.
  aPage = AddToHeadSection(aPage,
                           QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"index.css\">"),
                           QLatin1Char('{') + aPrefix + QStringLiteral(".head}"));
  // The url tags must go before the wider pattern below, which also matches them.
  // {indexpage.navigation.next.url} would otherwise become a whole anchor element inside an
  // attribute that expects an address.
  aPage = REReplace(aPage, QStringLiteral("\\{") + aPrefix + QStringLiteral("\\.navigation\\.[a-z]+\\.url\\}"),
                    QStringLiteral("page2.html"), false);
  aPage =
      REReplace(aPage, QStringLiteral("\\{") + aPrefix + QStringLiteral("\\.navigation\\.[a-z.]+\\}"), lLink, false);
  // The spacing needs a number; left to the last replacement it would become a word.
  aPage = ReplaceStrings(aPage, QStringLiteral("{navigation.option.spacing}"), QStringLiteral("3"));
  // Covers {indexpage.align}, {imagepage.title.align} and {imagepage.title.valign}. It does not
  // match textalign, since only an optional v may stand before align, so that tag has its own line
  // below.
  aPage = REReplace(aPage, QStringLiteral("\\{[a-z]+\\.(title\\.)?v?align\\}"), QStringLiteral("center"), false);
  aPage = REReplace(aPage, QStringLiteral("\\{[a-z]+\\.title\\.textalign\\}"), QStringLiteral("left"), false);
  // Catches what is left, with or without parameters after a space. It has to be last, because it
  // would also swallow the tags that the earlier steps give fitting values. A style rule such as
  // {color: red} is untouched, as the colon fits neither the name nor the space that must follow
  // it.
  return REReplace(aPage, QStringLiteral("\\{[a-z.]+(\\s[^}]*)?\\}"), QStringLiteral("sample"), false);
}

// Both templates use {classname} but need different values, so each is filled on its own before
// the two are joined.
QString Thumbnail(const THTMLPagePass &aPass)
{
  QString lImage = ReplaceStrings(aPass.TP_thumbnail_image, QStringLiteral("{classname}"), QStringLiteral("thumbnail"));
  lImage = ReplaceStrings(lImage, QStringLiteral("{indexpage.thumbnail.image}"),
                          QStringLiteral("<a href=\"image1.html\"><img src=\"thumbnails/tn_a.jpg\" alt=\"a.jpg\" "
                                         "width=\"100\" height=\"75\"></a>"));
  QString lTitle =
      ReplaceStrings(aPass.TP_thumbnail_title, QStringLiteral("{classname}"), QStringLiteral("thumbnail_title"));
  lTitle = ReplaceStrings(lTitle, QStringLiteral("{indexpage.thumbnail.title}"),
                          QStringLiteral("<a href=\"image1.html\" class=\"thumbnailtitle\">a.jpg</a>"));
  return lImage + lTitle;
}

// Builds from the outside in: the body goes into the page first, because the tags replaced
// afterwards may stand in either. FillSamples comes last, since its final pattern would turn a
// table or thumbnail tag still in the page into a plain word.
QString SampleIndexPage(const THTMLPagePass &aPass)
{
  QString lPage = ReplaceStrings(aPass.TP_indexpage, QStringLiteral("{indexpage.body}"), aPass.TP_indexpage_body);
  for (const char *lTag : {"{indexpage.navigation.top}", "{indexpage.navigation.bottom}"})
    lPage = ReplaceStrings(lPage, QLatin1String(lTag), aPass.TP_indexpage_navigation);
  const QString lEmptyCell =
      ReplaceStrings(aPass.TP_indexpage_table_emptycell, QStringLiteral("{indexpage.table.cell.style}"),
                     QStringLiteral(" style=\"background-color: #eee;\""));
  // One row with a filled cell and an empty one, so that tidy sees both the thumbnail templates
  // and the empty cell template inside a real table.
  lPage = ReplaceStrings(lPage, QStringLiteral("{indexpage.table}"),
                         QStringLiteral("<table class=\"index_table\" cellspacing=\"0\">\r\n  <tr>\r\n"
                                        "    <td class=\"index_table_cell\">")
                             + Thumbnail(aPass) + QStringLiteral("</td>\r\n") + lEmptyCell
                             + QStringLiteral("  </tr>\r\n</table>\r\n"));
  // Serves sets that place thumbnails directly instead of through the table. The tag may carry
  // parameters after a space, but {indexpage.thumbnail.image} does not match because a dot follows
  // the name.
  lPage = REReplace(lPage, QStringLiteral("\\{indexpage\\.thumbnail(\\s[^}]*)?\\}"), Thumbnail(aPass), false);
  return FillSamples(lPage, QStringLiteral("indexpage"));
}

// aFrame is one of the five image-and-title templates. It must be inserted before the image and
// title are filled in, as those tags can stand inside it. Longer tags such as
// {imagepage.title.align} are left for FillSamples, because the replaced text includes the closing
// brace.
QString SampleImagePage(const THTMLPagePass &aPass, const QString &aFrame)
{
  QString lPage = ReplaceStrings(aPass.TP_imagepage, QStringLiteral("{imagepage.body}"), aPass.TP_imagepage_body);
  for (const char *lTag : {"{imagepage.navigation.top}", "{imagepage.navigation.bottom}"})
    lPage = ReplaceStrings(lPage, QLatin1String(lTag), aPass.TP_imagepage_navigation);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.imageandtitle}"), aFrame);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.image}"),
                         QStringLiteral("<a href=\"image2.html\"><img src=\"../images/a.jpg\" alt=\"a.jpg\" "
                                        "width=\"800\" height=\"600\"></a>"));
  lPage =
      ReplaceStrings(lPage, QStringLiteral("{imagepage.title}"), QStringLiteral("<div class=\"imagetitle\">A</div>"));
  return FillSamples(lPage, QStringLiteral("imagepage"));
}

// tidy's errors (warnings are allowed); empty when it found none.
QString TidyErrors(const QString &aPage)
{
  QProcess lTidy;
  lTidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8")});
  lTidy.write(aPage.toUtf8());
  // tidy reads the page from standard input until it ends; without this it would keep waiting for
  // more and run into the timeout.
  lTidy.closeWriteChannel();
  // Also reached when tidy could not be started. The text returned is not empty, so the caller's
  // comparison fails instead of passing without a check.
  if (!lTidy.waitForFinished(20000))
    return QStringLiteral("tidy did not finish");
  const QString lReport = QString::fromUtf8(lTidy.readAllStandardError());
  // tidy exits with 0 for a clean page, 1 for warnings and 2 for errors, so a page with warnings
  // alone gives an empty result.
  if (lTidy.exitCode() < 2)
    return QString();
  return lReport;
}

} // namespace

TEST_P(ShippedTemplatesTest, PassTheCriticalTagChecksWithoutAQuestion)
{
  Upgrade_Templates_If_Required(fPass);
  EXPECT_TRUE(fDialogs.Asked.empty());
  // A set can show its pictures through the table or through a thumbnail tag in the page or body.
  // Either will do, which is why {indexpage.table} is not in the list of required tags in the next
  // test.
  EXPECT_TRUE(IndexTexts(fPass).contains(QStringLiteral("{indexpage.table}"))
              || Template_Contains_Thumbnail_Tag(fPass.TP_indexpage + fPass.TP_indexpage_body));
}

TEST_P(ShippedTemplatesTest, CarryTheTagsAndSectionsOfThePages)
{
  const QString lIndex = IndexTexts(fPass);
  // Each search includes the closing brace, so {indexpage.title} is not satisfied by a longer tag
  // that begins the same way. A missing tag does not end the loop, and one run reports them all.
  for (const char *lTag : {"{indexpage.head}",
                           "{indexpage.htmltitle}",
                           "{indexpage.title}",
                           "{indexpage.subcategories}",
                           "{indexpage.subcategories.title}",
                           "{indexpage.table.title}",
                           "{indexpage.navigation.top}",
                           "{indexpage.navigation.bottom}",
                           "{indexpage.navigation.bar}",
                           "{indexpage.banner.top}",
                           "{indexpage.banner.bottom}",
                           "{indexpage.custom.top}",
                           "{indexpage.custom.bottom}",
                           "{indexpage.align}",
                           "{indexpage.navigation.home}",
                           "{indexpage.navigation.up}",
                           "{indexpage.navigation.first}",
                           "{indexpage.navigation.previous}",
                           "{indexpage.navigation.next}",
                           "{indexpage.navigation.last}",
                           "{indexpage.navigation.quicklist}",
                           "{indexpage.navigation.count}",
                           "{indexpage.navigation.total}",
                           "{indexpage.navigation.facebook}",
                           "{indexpage.navigation.twitter}",
                           "{indexpage.navigation.googleplus}",
                           "{navigation.option.spacing}",
                           "{indexpage.table.cell.style}",
                           "{classname}",
                           "{indexpage.thumbnail.image}",
                           "{indexpage.thumbnail.title}",
                           "<!--BeginTitle-->",
                           "<!--BeginSubcategoriesTitle-->",
                           "<!--BeginSubcategories-->",
                           "<!--BeginThumbnailTableTitle-->",
                           "<!--BeginTable-->",
                           "<!--BeginNavigationBar-->",
                           "<!--BeginNavigationTop-->",
                           "<!--BeginNavigationBottom-->",
                           "<!--BeginBannerTop-->",
                           "<!--BeginBannerBottom-->",
                           "<!--BeginNavigationElement-->",
                           "<!--BeginNavigationSubGroup-->",
                           "<!--BeginNavigationGroup-->"})
    EXPECT_TRUE(lIndex.contains(QLatin1String(lTag))) << lTag;

  const QString lImage = ImageTexts(fPass);
  for (const char *lTag : {"{imagepage.head}",
                           "{imagepage.htmltitle}",
                           "{imagepage.navigation.top}",
                           "{imagepage.navigation.bottom}",
                           "{imagepage.navigation.bar}",
                           "{imagepage.banner.top}",
                           "{imagepage.banner.bottom}",
                           "{imagepage.custom.top}",
                           "{imagepage.custom.bottom}",
                           "{imagepage.align}",
                           "{imagepage.imageandtitle}",
                           "{imagepage.image}",
                           "{imagepage.title}",
                           "{imagepage.title.align}",
                           "{imagepage.title.textalign}",
                           "{imagepage.title.valign}",
                           "{imagepage.navigation.slideshow.startstop}",
                           "{imagepage.navigation.home}",
                           "{imagepage.navigation.up}",
                           "{imagepage.navigation.index}",
                           "{imagepage.navigation.first}",
                           "{imagepage.navigation.previous}",
                           "{imagepage.navigation.next}",
                           "{imagepage.navigation.last}",
                           "{imagepage.navigation.quicklist}",
                           "{imagepage.navigation.count}",
                           "{imagepage.navigation.total}",
                           "{imagepage.navigation.facebook}",
                           "{imagepage.navigation.twitter}",
                           "{imagepage.navigation.googleplus}",
                           "{navigation.option.spacing}",
                           "<!--BeginNavigationTop-->",
                           "<!--BeginNavigationBottom-->",
                           "<!--BeginNavigationBar-->",
                           "<!--BeginBannerTop-->",
                           "<!--BeginBannerBottom-->",
                           "<!--BeginNavigationElement-->",
                           "<!--BeginNavigationSubGroup-->",
                           "<!--BeginNavigationGroup-->"})
    EXPECT_TRUE(lImage.contains(QLatin1String(lTag))) << lTag;
}

TEST_P(ShippedTemplatesTest, MakeValidResponsivePages)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
    GTEST_SKIP() << "tidy is not installed (scripts/install-deps.sh)";
  // Six pages for each set: one index page and one image page for each position of the title.
  QStringList lPages{SampleIndexPage(fPass)};
  for (const QString *lFrame : {&fPass.TP_imagepage_imageandtitle_none, &fPass.TP_imagepage_imageandtitle_top,
                                &fPass.TP_imagepage_imageandtitle_bottom, &fPass.TP_imagepage_imageandtitle_left,
                                &fPass.TP_imagepage_imageandtitle_right})
    lPages.append(SampleImagePage(fPass, *lFrame));
  for (const QString &lPage : lPages) {
    EXPECT_EQ(TidyErrors(lPage), QString()) << lPage.toStdString();
    EXPECT_TRUE(lPage.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">")));
    EXPECT_TRUE(
        lPage.contains(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")));
    // The encoding is declared before anything that could need it.
    EXPECT_LT(lPage.indexOf(QStringLiteral("charset=")), 200);
    // FillSamples matches names made of letters and dots, so a tag with, say, a digit in its name
    // would survive it and be caught here.
    EXPECT_FALSE(lPage.contains(QLatin1Char('{') + QStringLiteral("indexpage")));
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, ShippedTemplatesTest, ::testing::Values("", "Mosaic"),
                         [](const ::testing::TestParamInfo<const char *> &aInfo) {
                           // GoogleTest needs a name that is not empty for each parameter, so an
                           // empty one is listed as Default.
                           return aInfo.param[0] ? std::string(aInfo.param) : std::string("Default");
                         });
