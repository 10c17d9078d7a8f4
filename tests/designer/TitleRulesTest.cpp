// The titles window's rules without its window: the tags each title offers,
// the tag table in a real database file, the options a title shows and the
// feed's web location.

#include "designer/TitleRules.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "database/sqlcall/SQLiteCall.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const std::vector<TTitleTagRow> &aRows)
{
  QStringList l;
  for (const TTitleTagRow &r : aRows)
    l << r.Name;
  return l;
}

// The marker for a missing row differs from an empty string, so a row with an empty code would not
// be taken for an absent one.
QString CodeOf(const std::vector<TTitleTagRow> &aRows, const QString &aName)
{
  for (const TTitleTagRow &r : aRows)
    if (r.Name == aName)
      return r.Code;
  return QStringLiteral("(none)");
}

} // namespace

TEST(TitleRulesTest, EachTitleOffersTheTagsOfItsKind)
{
  // The second argument says whether line breaks are converted and the third whether the page is
  // XHTML. Conversion is on for these counts, so no line break row is added to them.
  const auto lFolder = TitleTagRows(ttFolderTags, true, false);
  ASSERT_EQ(lFolder.size(), 11u);
  EXPECT_EQ(CodeOf(lFolder, QStringLiteral("Gallery title")), QStringLiteral("<GalleryTitle>"));
  // One row fewer than the folder tags, namely the gallery title.
  const auto lNoGallery = TitleTagRows(ttFolderNoGalleryTags, true, false);
  EXPECT_EQ(lNoGallery.size(), 10u);
  EXPECT_FALSE(Names(lNoGallery).contains(QStringLiteral("Gallery title")));
  const auto lImage = TitleTagRows(ttImageTags, true, false);
  // An image title can use 31 tags of its own and the 11 folder tags, 42 in all. The image's own
  // tags come first.
  ASSERT_EQ(lImage.size(), 31u + 11u);
  EXPECT_EQ(lImage.front().Name, QStringLiteral("File date (long format)"));
  EXPECT_EQ(CodeOf(lImage, QStringLiteral("Image EXIF tag")), QStringLiteral("<ImageExif Tag=\"DateTimeOriginal\">"));
  EXPECT_EQ(CodeOf(lImage, QStringLiteral("Folder title")), QStringLiteral("<FolderTitle>"));
  EXPECT_TRUE(TitleTagRows(ttNone, false, false).empty());

  // The line break comes last, only while breaks are not converted, in the page's dialect.
  struct {
    bool Convert, XHTML;
    QString Code;
  } const lCases[] = {{true, false, QStringLiteral("(none)")},
                      {false, false, QStringLiteral("<br>")},
                      {false, true, QStringLiteral("<br />")}};
  for (const auto &c : lCases) {
    const auto lRows = TitleTagRows(ttFolderNoGalleryTags, c.Convert, c.XHTML);
    EXPECT_EQ(CodeOf(lRows, QStringLiteral("Line break")), c.Code);
    // The position can be checked where the row exists. With conversion on, the last row is an
    // ordinary tag.
    if (!c.Convert) {
      EXPECT_EQ(lRows.back().Name, QStringLiteral("Line break"));
    }
  }

  // Pairs each title with its kind of tags and with the setting that stores it, given as a pointer
  // to member so that it works on any settings object. No selected title has neither. The gallery
  // title gets the kind without its own tag, which would refer to itself.
  struct {
    TSelectedTitle Title;
    TTagType Type;
    QString TKelnoSettings::*Setting;
  } const lTitles[] = {{stNone, ttNone, nullptr},
                       {stGalleryTitle, ttFolderNoGalleryTags, &TKelnoSettings::GalleryTitle},
                       {stThumbnailTable, ttFolderTags, &TKelnoSettings::ThumbnailTableTitle},
                       {stRSSFeedDescription, ttFolderTags, &TKelnoSettings::RSSFeedDescription},
                       {stImageQuickList, ttImageTags, &TKelnoSettings::ImageQuickListTitle},
                       {stRSSFeedImageTitle, ttImageTags, &TKelnoSettings::RSSFeedImageTitle}};
  for (const auto &t : lTitles) {
    EXPECT_EQ(TitleTagType(t.Title), t.Type) << t.Title;
    EXPECT_EQ(TitleSetting(t.Title), t.Setting) << t.Title;
  }
}

TEST(TitleRulesTest, TagTableRefillsInOneTransactionAndKeepsItsRowsOnFailure)
{
  TTempFolder lTemp;
  // Declared after the temporary folder, so the database object is destroyed before the folder
  // that holds its file.
  TSQLiteDatabase lDb;
  lDb.Open(lTemp.File(QStringLiteral("tags.db")).toStdString());
  CreateTitleTagsTable(lDb);
  CreateTitleTagsTable(lDb); // present already: kept

  const auto lRows = TitleTagRows(ttFolderTags, false, false);
  FillTitleTags(lDb, lRows);
  QStringList lNames = TitleTagNames(lDb);
  // Both lists are sorted before they are compared, so the order in which the table returns its
  // rows does not matter.
  lNames.sort();
  QStringList lExpected = Names(lRows);
  lExpected.sort();
  EXPECT_EQ(lNames, lExpected);
  EXPECT_EQ(TitleTagCode(lDb, QStringLiteral("Folder name")), QStringLiteral("<FolderName>"));
  // The quote in the name must be treated as data. The lookup finds nothing, and the checks
  // further down show that the table is still there.
  EXPECT_EQ(TitleTagCode(lDb, QStringLiteral("Robert'); DROP TABLE TitleTags;--")), QString());

  // A name twice breaks the primary key half-way: the old rows stay.
  std::vector<TTitleTagRow> lBad = {{QStringLiteral("A"), QStringLiteral("<a>")},
                                    {QStringLiteral("A"), QStringLiteral("<b>")}};
  // The first row can go in and the second then clashes with it, so the refill fails after it has
  // begun to change the table.
  EXPECT_THROW(FillTitleTags(lDb, lBad), ESQLiteError);
  // The failed transaction has to be ended too, or the next refill would start inside it.
  EXPECT_FALSE(lDb.InTransaction());
  EXPECT_EQ(TitleTagNames(lDb).size(), lRows.size());
  // The row written before the clash is gone as well, which shows that the whole refill was
  // undone.
  EXPECT_EQ(TitleTagCode(lDb, QStringLiteral("A")), QString());
}

TEST(TitleRulesTest, OptionsShownFollowTheTitleAndTheImageTitleLocation)
{
  // The location choice belongs to the image title alone and stays visible even at tlNone, so a
  // place can be picked again. A title beside the image offers vertical alignment, one above or
  // below offers image alignment, and text alignment goes with all four places.
  struct {
    TSelectedTitle Title;
    TTitleLocation Location;
    bool Group;
    TTitleOptionsPage Page;
    bool Text, VAlign, ImageAlign;
  } const lCases[] = {
      {stImage, tlNone, true, topImageTitle, false, false, false},
      {stImage, tlLeft, true, topImageTitle, true, true, false},
      {stImage, tlRight, true, topImageTitle, true, true, false},
      {stImage, tlTop, true, topImageTitle, true, false, true},
      {stImage, tlBottom, true, topImageTitle, true, false, true},
      {stThumbnailTable, tlLeft, false, topHideIfNoSubcategories, false, false, false},
      {stThumbnail, tlTop, false, topNone, false, false, false},
      {stNone, tlTop, false, topNone, false, false, false},
  };
  for (const auto &c : lCases) {
    // The last three cases pass locations that would show alignments for an image title, so their
    // false values come from the title and not from the location.
    const TTitleOptionsVisibility v = TitleOptionsVisibility(c.Title, c.Location);
    EXPECT_EQ(v.LocationGroup, c.Group) << c.Title << "/" << c.Location;
    EXPECT_EQ(v.Page, c.Page) << c.Title << "/" << c.Location;
    EXPECT_EQ(v.TextAlign, c.Text) << c.Title << "/" << c.Location;
    EXPECT_EQ(v.VAlign, c.VAlign) << c.Title << "/" << c.Location;
    EXPECT_EQ(v.ImageAlign, c.ImageAlign) << c.Title << "/" << c.Location;
  }
}

TEST(TitleRulesTest, WebsiteLocationIsTrimmedAndEndsInOneSlash)
{
  // Blanks are cut before the slash is looked for, so "x/ " gives "x/" and not a second slash. An
  // empty or blank text stays empty, since a lone slash would look like a location.
  const std::pair<const char *, const char *> lCases[] = {
      {" http://x ", "http://x/"}, {"http://x/", "http://x/"}, {"", ""}, {"   ", ""}, {"x/ ", "x/"}};
  for (const auto &[lTyped, lStored] : lCases)
    EXPECT_EQ(RSSWebsiteLocationFromText(QLatin1String(lTyped)), QLatin1String(lStored)) << lTyped;
}
