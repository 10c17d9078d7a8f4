// Index pages over the shipped templates and small ones of the tests: page
// counts, the table and its cells, thumbnail tags, navigation and
// subcategories.

#include "GeneratorTestUtil.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "generator/Categories.h"
#include "generator/HTMLAddOns.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLSubcategories.h"
#include "generator/Templates.h"
#include "imaging/twImageborders/ImagingServices.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// QString::count is case-sensitive and also counts matches that overlap. The cast to int lets the
// result be compared with plain int literals.
int CountOf(const QString &aText, const QString &aPart)
{
  return int(aText.count(aPart));
}

// Fixture for whole index pages as well as single generator functions. The tests change Settings,
// fPass and the category list in place, so SetUp gives the values the counts below rest on, and a
// test then alters just what it is about.
class IndexPagesTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    // The base runs first, so that the settings made below are the ones the test starts with.
    TGeneratorTest::SetUp();
    InstallImagingServices(); // the sizes of sized thumbnails
    CopyShippedTemplates();
    // The list is made only when there is none yet. One left from an earlier test is used again,
    // which is why it is emptied straight after.
    if (!Categories)
      CreateCategories();
    Categories->ClearAll();
    Settings.WarnIfMissingCriticalTags = false;
    Settings.IndexCreatePages = true;
    Settings.ImagePagesCreate = false;
    Settings.ShowKelnoInfo = false;
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    Settings.SubcategoriesGenerate = false;
    // Three columns by four rows give 12 thumbnails on a full page. The expected page and cell
    // counts of several tests follow from this, so a change here shifts them too.
    Settings.ThumbColumnCount = 3;
    Settings.ThumbRowCount = 4;
    Settings.SingleIndexPage = false;
    Settings.TargetFolderType = tftOther;
    // AddSubfolder builds its directories below this folder, and the folder's name is what the
    // FolderName tag can show.
    fImages.SourceFolderInfo.FullName = fTemp.File(QStringLiteral("Rome"));
  }
  // The category list can outlive the test, so its entries go before the base cleans up.
  void TearDown() override
  {
    Categories->ClearAll();
    TGeneratorTest::TearDown();
  }
  // Adds n pictures through the base and gives them what a finished thumbnail run would leave: a
  // thumbnail name and sizes. The loop fills fSelected from item 0, so both lists must be empty
  // before a second call in the same test, as TableRowsAndEmptyCells makes them.
  void Pictures(int n)
  {
    AddPictures(n);
    for (int i = 0; i < n; ++i) {
      TKelnoImageInfo &r = *fSelected.Items(i);
      // Thumbnail names count from 1 while SelectedIndex counts from 0: item 22 is tn_pic23.jpg.
      r.SetThumbnailFileName(QStringLiteral("tn_pic%1.jpg").arg(i + 1));
      // 80 by 60 keeps the 4:3 shape of the 400 by 300 picture and fits the 100 by 100 limit.
      r.TNWidth = 80;
      r.TNHeight = 60;
      r.TNMaxWidth = r.TNMaxHeight = 100;
      r.OrigWidth = 400;
      r.OrigHeight = 300;
      r.SelectedIndex = i;
    }
  }
  // Reads a generated page by its path below the target folder, which may include a subfolder, as
  // in imagepages/imageindex.html. The bytes are decoded as UTF-8 to match the HTMLEncoding set in
  // SetUp, so call it after CreateHTML.
  QString Page(const QString &aName) const
  {
    return QString::fromUtf8(TTempFolder::Read(Settings.TargetFolder + QLatin1Char('/') + aName));
  }
  // Makes a real directory below the source folder and registers it as a subcategory, with its
  // data set by hand. Call it after any change to SourceFolderInfo.FullName, because the path is
  // built from it at once.
  void AddSubfolder(const QString &aName)
  {
    const QString lFolder = fImages.SourceFolderInfo.FullName + QLatin1Char('/') + aName;
    // The directory has to exist before the QFileInfo below is made, so that it describes a real
    // folder.
    QDir().mkpath(lFolder);
    TCategoryInfo *c = Categories->AddCategory(lFolder, QFileInfo(lFolder));
    c->FolderName = aName;
    c->Folder = lFolder;
    // The count is simply stated; no pictures are put into the directory.
    c->ImageCount = 2;
    c->TNWidth = 90;
    c->TNHeight = 70;
  }
};

} // namespace

TEST_F(IndexPagesTest, TwentyThreePicturesInThreeByFour)
{
  // 23 pictures at 12 a page fill page 1 and leave 11 for page 2.
  Pictures(23);
  Settings.IndexNavFirst = Settings.IndexNavLast = true;
  Settings.IndexNavQuickList = Settings.IndexNavOf = true;
  CreateHTML(fPass);
  EXPECT_EQ(fPass.IndexPage.PageCount, 2);
  EXPECT_EQ(fPass.IndexPage.CurrentColCount, 3);
  EXPECT_EQ(fPass.IndexPage.CurrentRowCount, 4);
  const QString lPage1 = Page(QStringLiteral("index.html")), lPage2 = Page(QStringLiteral("index2.html"));
  EXPECT_EQ(CountOf(lPage1, QStringLiteral("class=\"index_table_cell\"")), 12);
  EXPECT_EQ(CountOf(lPage2, QStringLiteral("class=\"index_table_cell\"")), 11);
  // The 11 pictures of page 2 stand in rows of 3, 3, 3 and 2, so one cell without a class fills up
  // the last row.
  EXPECT_EQ(CountOf(lPage2, QStringLiteral("<td></td>")), 1);
  // The thumbnail's file name has no space, but the alternative text comes from the picture's own
  // name, which has one.
  EXPECT_TRUE(lPage2.contains(QStringLiteral("tn_pic23.jpg\" alt=\"pic 23.jpg\"")));

  // Page 1 cannot go back, page 2 cannot go on; the head links follow.
  EXPECT_TRUE(lPage1.contains(QStringLiteral(
      "<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">[&lt;&lt; First]</span>")));
  EXPECT_FALSE(lPage1.contains(QStringLiteral("rel=\"prev\"")));
  EXPECT_TRUE(lPage1.contains(QStringLiteral("<link rel=\"next\" href=\"index2.html\">")));
  EXPECT_TRUE(lPage2.contains(QStringLiteral("<a href=\"index.html\" class=\"navigationtext\">[&lt; Previous]</a>")));
  EXPECT_TRUE(lPage2.contains(QStringLiteral("<option selected=\"selected\" value=\"index2.html\">Index 2</option>")));
  // The chooser names the page shown, then the count: "[Index 2] of 2".
  EXPECT_LT(lPage2.indexOf(QStringLiteral("indexquicklist")), lPage2.indexOf(QStringLiteral("of&nbsp;2")));
  // Together with the check above this fixes the order in the navigation: Previous, then the
  // chooser, then the count.
  EXPECT_GT(lPage2.indexOf(QStringLiteral("indexquicklist")), lPage2.indexOf(QStringLiteral("[&lt; Previous]")));
  // A tag still in braces would mean that a template part was never filled in.
  EXPECT_FALSE(lPage2.contains(QStringLiteral("{indexpage.")));
  EXPECT_TRUE(QFileInfo::exists(Settings.TargetFolder + QStringLiteral("/index.css")));

  // On a single page the row setting of 4 no longer limits anything: 23 pictures in 3 columns take
  // 7 full rows and one of 2, so 8 in all.
  Settings.SingleIndexPage = true;
  CreateHTML(fPass);
  EXPECT_EQ(fPass.IndexPage.PageCount, 1);
  const QString lSingle = Page(QStringLiteral("index.html"));
  EXPECT_EQ(CountOf(lSingle, QStringLiteral("<tr>")), 8);
  // One page: no page navigation at all, its sections gone with it.
  EXPECT_FALSE(lSingle.contains(QStringLiteral("class=\"navigation\"")));
  EXPECT_FALSE(lSingle.contains(QStringLiteral("indexquicklist")));
}

TEST_F(IndexPagesTest, ThumbnailTags)
{
  // A body template with its own thumbnail tags takes the place of the table, and the number of
  // tags decides how many pictures a page holds. Four tags are plain, the fifth asks for its own
  // size with one value bare and one in quotes, and the last is in capitals.
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage_body.html"),
              "<ul><li>{indexpage.thumbnail}</li><li>{indexpage.thumbnail}</li><li>{indexpage.thumbnail}</li>"
              "<li>{indexpage.thumbnail}</li><li>{indexpage.thumbnail width=120 height=\"90\"}</li>"
              "<li>{INDEXPAGE.THUMBNAIL}</li></ul>{indexpage.subcategories}");
  Pictures(12);
  CreateHTML(fPass);
  // Tags are matched with their case, so the one in capitals does not count: 5 of the 6. With 12
  // pictures that makes pages of 5, 5 and 2.
  EXPECT_EQ(fPass.IndexPage_Thumbnail_Tag_Count, 5);
  EXPECT_EQ(fPass.IndexPage.PageCount, 3);
  // Read again directly, to see the parsed sizes and not just their effect on the page.
  Read_Thumbnail_Tags_From_Template(fPass);
  ASSERT_EQ(fPass.ThumbnailTags.size(), 5u);
  EXPECT_EQ(fPass.ThumbnailTags[4].Width, 120);
  EXPECT_EQ(fPass.ThumbnailTags[4].Height, 90);
  // Picture 5 lands on the fifth tag, so its file name carries that tag's size.
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("tn_pic5_120x90.jpg")));
  const QString lPage3 = Page(QStringLiteral("index3.html"));
  EXPECT_TRUE(lPage3.contains(QStringLiteral("tn_pic11.jpg")) && lPage3.contains(QStringLiteral("tn_pic12.jpg")));
  // Page 3 has pictures 11 and 12 for five tags. The three tags left over become a non-breaking
  // space, so no tag text shows up on the page.
  EXPECT_EQ(CountOf(lPage3, QStringLiteral("<li>&nbsp;</li>")), 3);
  // The tag in capitals is passed through as ordinary text.
  EXPECT_TRUE(lPage3.contains(QStringLiteral("{INDEXPAGE.THUMBNAIL}")));
  // One size given is enough for a suffix, and the missing one is written as 0. With neither
  // given, the name stays that of the normal thumbnail.
  EXPECT_EQ(Get_Tag_Thumbnail_FileName(QStringLiteral("tn_pic.jpg"), 100, 0), QStringLiteral("tn_pic_100x0.jpg"));
  EXPECT_EQ(Get_Tag_Thumbnail_FileName(QStringLiteral("tn_pic.jpg"), 0, 0), QStringLiteral("tn_pic.jpg"));

  // A value with other than word characters is no tag that can be placed.
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage_body.html"),
              "<p>{indexpage.thumbnail width=50%}</p>{indexpage.subcategories}");
  // This error arrives as a std::runtime_error, so it is handed on through KelnoException for
  // KelnoErrorOf to return its text. The template does contain the start of a thumbnail tag, which
  // is why the message differs from the one for templates without a place for thumbnails.
  EXPECT_EQ(KelnoErrorOf([this] {
              try {
                CreateHTML(fPass);
              } catch (const std::runtime_error &e) {
                KelnoException(QString::fromUtf8(e.what()));
              }
            }),
            QStringLiteral("Internal error: IndexPage_Thumbnail_Tag_Count < 1"));
}

TEST_F(IndexPagesTest, TemplatesWithoutPlaceForThumbnails)
{
  // The body has neither a table nor a thumbnail tag, so there is nowhere to put the two pictures.
  // The user gets a message that says what to change, and no page without thumbnails.
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage_body.html"), "<p>nothing</p>{indexpage.subcategories}");
  Pictures(2);
  EXPECT_EQ(KelnoErrorOf([this] { CreateHTML(fPass); }),
            QStringLiteral("Unable to create index page. The index page templates do not contain a {indexpage.body} "
                           "or {indexpage.thumbnail} tag. Select a different template."));
}

TEST_F(IndexPagesTest, TableRowsAndEmptyCells)
{
  // The table code is called directly here, without CreateHTML, so the templates are loaded first
  // and then replaced by short ones. In the other order, loading could overwrite them.
  LoadTemplates(fPass);
  fPass.TP_thumbnail_image = QStringLiteral("[{indexpage.thumbnail.image}]");
  fPass.TP_thumbnail_title.clear();
  fPass.Code_IndexPage_Table_EmptyCell_NoStyle = QStringLiteral("<td></td>");
  Settings.IndexTextOnly = true;
  Settings.TableColorPatern = cpNone;
  Settings.TableBorderWidth = 0;
  Settings.ThumbRowCount = 5;
  // The page has room for 5 rows of 3. Seven pictures take 3 rows, so 9 cells with 2 empty; six
  // fill 2 rows exactly. Two pictures do not fill even the first row, and then the table is just
  // as wide as they are, with no empty cells.
  const struct {
    int Pictures;
    int EmptyCells;
    int RowEnds;
  } kCases[] = {{7, 2, 3}, {2, 0, 1}, {6, 0, 2}};
  for (const auto &c : kCases) {
    // Both lists are emptied, or the pictures of the previous case would be counted again and
    // Pictures would fill in the wrong items.
    fSelected.ClearAll(false);
    fImages.ClearAll(true);
    Pictures(c.Pictures);
    const QString lTable = Create_IndexPage_Table_Code(fPass, 1);
    EXPECT_EQ(CountOf(lTable, QStringLiteral("<td></td>")), c.EmptyCells) << c.Pictures;
    EXPECT_EQ(CountOf(lTable, QStringLiteral("</tr>")), c.RowEnds) << c.Pictures;
    EXPECT_TRUE(lTable.endsWith(QStringLiteral("</td>\r\n  </tr>\r\n</table>\r\n\r\n"))
                || lTable.endsWith(QStringLiteral("<td></td>\r\n  </tr>\r\n</table>\r\n\r\n")))
        << lTable.toStdString();
  }
  // The last case left 6 pictures, which all fit on page 1, so asking for page 2 is an error and
  // does not give an empty table.
  EXPECT_EQ(KelnoErrorOf([this] { Create_IndexPage_Table_Code(fPass, 2); }),
            QStringLiteral("Index page number 2 contains no images"));
}

TEST_F(IndexPagesTest, CellColoursAndBorders)
{
  Settings.TableBGColor = QStringLiteral("#AAAAAA");
  Settings.TableBGColor2 = QStringLiteral("#BBBBBB");
  // In the checked pattern the sum of row and column decides: an even sum, as in 1,1 and 2,2,
  // takes the second colour, and an odd one, as in 1,2, the first.
  Settings.TableColorPatern = cpChecked;
  Settings.TableBorderWidth = 0;
  EXPECT_EQ(GetTableCellStyle(fPass, 1, 1, false), QStringLiteral("background-color: #BBBBBB;"));
  EXPECT_EQ(GetTableCellStyle(fPass, 2, 2, false), QStringLiteral("background-color: #BBBBBB;"));
  EXPECT_EQ(GetTableCellStyle(fPass, 1, 2, false), QStringLiteral("background-color: #AAAAAA;"));

  // Stripes colour the whole row, so the style stands on the tr element and the cell stays plain.
  Settings.TableColorPatern = cpHorStripes;
  Settings.TableBGColor2.clear();
  // Mind the order of the numbers: here the column comes first and then the row, while
  // GetTableCellStyle takes the row first. Both calls are for column 1, where a new row opens.
  EXPECT_EQ(CreateTableBeforeCellCode(fPass, 1, 1, false),
            QStringLiteral("  <tr style=\"background-color: #AAAAAA;\">\r\n    <td class=\"index_table_cell\">"));
  // Row 2 would take the second colour. That was cleared, so the row gets no style attribute at
  // all. The last argument selects the class for subfolder cells.
  EXPECT_EQ(CreateTableBeforeCellCode(fPass, 1, 2, true),
            QStringLiteral("  <tr>\r\n    <td class=\"index_subcat_table_cell\">"));

  Settings.TableColorPatern = cpNone;
  Settings.TableBorderStyle = tbsInside;
  Settings.TableBorderWidth = 1;
  // Without a border colour, black is used.
  Settings.TableFlatBorderColor.clear();
  // GetTableCellStyle takes the border text from the pass, so it has to be stored there again
  // after each change of the border settings.
  fPass.Code_IndexPage_BorderStyle = GetTableBorderStyle();
  EXPECT_EQ(fPass.Code_IndexPage_BorderStyle, QStringLiteral("solid 1px #000000;"));
  // The table's size tells which cells lie on its edge: inside borders are drawn between cells,
  // not around them.
  fPass.IndexPage.CurrentColCount = 3;
  fPass.IndexPage.CurrentRowCount = 2;
  // Cell 1,1 of the 2 rows by 3 columns has neighbours to the right and below, so it gets both
  // lines. The last column drops the right one, and the corner cell 2,3 has neither.
  EXPECT_EQ(GetTableCellStyle(fPass, 1, 1, false),
            QStringLiteral("border-right: solid 1px #000000;border-bottom: solid 1px #000000;"));
  EXPECT_EQ(GetTableCellStyle(fPass, 1, 3, false), QStringLiteral("border-bottom: solid 1px #000000;"));
  EXPECT_EQ(GetTableCellStyle(fPass, 2, 3, false), QString());

  // A width of 0 switches borders off. The stored text is made anew, or the 1px line from above
  // would still be used.
  Settings.TableBorderWidth = 0;
  fPass.Code_IndexPage_BorderStyle = GetTableBorderStyle();
  EXPECT_EQ(GetTableCellStyle(fPass, 1, 1, false), QString());
  Settings.IndexPageCellAutoWidth = true;
  // With automatic width, three picture columns get 100 / 3, rounded up to 34 percent. A single
  // subfolder column needs no width, so none is written for it.
  fPass.IndexPage.CurrentSubCatColCount = 1;
  const QString lStyle = Create_IndexPage_Table_Style(fPass);
  EXPECT_TRUE(lStyle.contains(QStringLiteral("td.index_table_cell\r\n{\r\n  width: 34%;")));
  EXPECT_TRUE(lStyle.contains(QStringLiteral("  border: none;")));
  EXPECT_FALSE(lStyle.contains(QStringLiteral("td.index_subcat_table_cell\r\n{\r\n  width")));
}

// The user's code beside each thumbnail stands beside a subfolder's too:
// the folder's tags are the subfolder's, a picture's tags give nothing.
TEST_F(IndexPagesTest, SubcategoryTileTakesNoPictureTags)
{
  Settings.SubcategoriesGenerate = true;
  // Picture tags are placed both in an attribute and in the text, because both places have to come
  // out empty while FolderName is filled in.
  Settings.IndexPage_CustomHTML_Thumbnail_After =
      QStringLiteral("<span title=\"<FileTitle1>\"><FolderName>:<ImagePageFileName><FileTitle1></span>");
  // No pictures are added, so the subfolder's tile is what the custom code can stand beside.
  AddSubfolder(QStringLiteral("Holiday 2010"));
  CreateHTML(fPass);
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("<span title=\"\">Holiday 2010:</span>")))
      << Page(QStringLiteral("index.html")).toStdString();
}

// A link in the user's noscript element is read as markup, as a browser
// without scripts reads it: the picture's name URL-encoded in it.
TEST_F(IndexPagesTest, NoscriptLinksKeepTheirEncoding)
{
  Pictures(1);
  // A space, a hash and a percent sign each change or break an address when left as they are: the
  // hash, for one, would start a fragment and cut the file name short.
  fSelected.Items(0)->SetNewImageFileName(QStringLiteral("Beach #1 100%.jpg"));
  Settings.ThumbnailTitle = QStringLiteral("<noscript><a href=\"../images/<FileName>\">n</a></noscript>");
  CreateHTML(fPass);
  EXPECT_TRUE(
      Page(QStringLiteral("index.html"))
          .contains(QStringLiteral("<noscript><a href=\"../images/Beach%20%231%20100%25.jpg\">n</a></noscript>")))
      << Page(QStringLiteral("index.html")).toStdString();
}

TEST_F(IndexPagesTest, SubcategoryLinksAndTable)
{
  Settings.SubcategoriesGenerate = true;
  Settings.ThumbColumnCount = 4;
  // Twelve places a page, but 13 subfolders follow: subfolders are not split over pages by this
  // row count, and all of them stand on index.html in rows of 4, 4, 4 and 1.
  Settings.ThumbRowCount = 3;
  Settings.SubcategoryThumbnailTooltip = QStringLiteral("Say \"<FolderName>\"");
  AddSubfolder(QStringLiteral("Holiday 2010"));
  for (int i = 1; i < 13; ++i)
    AddSubfolder(QStringLiteral("Sub%1").arg(i));
  Pictures(1);
  // Each gallery lies in its own source folder, so the link just goes down into the subfolder.
  Settings.TargetFolderType = tftSourceFolder;
  EXPECT_EQ(GetSubcategoryRelUrlPath(fPass, *Categories->Items(0)), QStringLiteral("Holiday%202010/index.html"));
  // Each gallery now lies one level deeper, in its folder's kelno_gallery. The link has to leave
  // this one first, then go through the subfolder into the gallery there.
  Settings.TargetFolderType = tftSubFolder;
  Settings.TargetSubFolder = QStringLiteral("kelno_gallery");
  EXPECT_EQ(GetSubcategoryRelUrlPath(fPass, *Categories->Items(0)),
            QStringLiteral("../Holiday%202010/kelno_gallery/index.html"));
  // A folder's name is never read as an address of another kind.
  TCategoryInfo lScheme;
  // A colon in the first part of a relative address makes a browser take what stands before it for
  // a scheme. The leading ./ in the expected link keeps it a path.
  lScheme.FolderName = QStringLiteral("javascript:top.document.documentElement.id='PW',top");
  Settings.TargetFolderType = tftSourceFolder;
  EXPECT_EQ(GetSubcategoryRelUrlPath(fPass, lScheme),
            QStringLiteral("./javascript:top.document.documentElement.id='PW',top/index.html"));

  Settings.TargetFolderType = tftOther;
  Settings.TableBorderStyle = tbsInside;
  Settings.TableBorderWidth = 1;
  CreateHTML(fPass);
  EXPECT_EQ(fPass.IndexPage.CurrentSubRowColCount, 4);
  const QString lPage = Page(QStringLiteral("index.html"));
  // Only cells with a subfolder carry the class. The three that fill up the last row do not, or
  // this would be 16.
  EXPECT_EQ(CountOf(lPage, QStringLiteral("class=\"index_subcat_table_cell\"")), 13);
  // The tooltip's own quotes must be escaped, or they would end the attribute.
  EXPECT_TRUE(lPage.contains(QStringLiteral("alt=\"Say &quot;Holiday 2010&quot;\"")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("class=\"subcategorythumbnailtitle\">Holiday 2010</a>")));
  // Three empty cells complete row 4; only rows 1 to 3 have a bottom border.
  const qsizetype lRow4 = lPage.lastIndexOf(QStringLiteral("<tr>"), lPage.indexOf(QStringLiteral("Sub12")));
  // Sub12 is the last subfolder, so the tr before its first mention opens the last row. The text
  // up to the closing tr is cut out so that the border check sees this row alone.
  const QString lLastRow = lPage.mid(lRow4, lPage.indexOf(QStringLiteral("</tr>"), lRow4) - lRow4);
  EXPECT_EQ(CountOf(lLastRow, QStringLiteral("<td")), 4);
  EXPECT_FALSE(lLastRow.contains(QStringLiteral("border-bottom")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("border-bottom")));

  // Switched on but no subfolders: the section goes, and both tags.
  Categories->ClearAll();
  CreateHTML(fPass);
  EXPECT_FALSE(Page(QStringLiteral("index.html")).contains(QStringLiteral("Subfolders")));
}

TEST_F(IndexPagesTest, NoImagesGallery)
{
  Settings.SubcategoriesLabelNoImages = QStringLiteral("Nothing here yet.");
  // There are neither pictures nor subfolders. One page is still made, so that the gallery has an
  // index to open, and the label for empty galleries stands in the table's title.
  CreateHTML(fPass);
  EXPECT_EQ(fPass.IndexPage.PageCount, 1);
  EXPECT_TRUE(Page(QStringLiteral("index.html"))
                  .contains(QStringLiteral("class=\"thumbnailtabletitle\">Nothing here yet.</div>")));
}

TEST_F(IndexPagesTest, StyleSheetLocations)
{
  Pictures(1);
  Settings.StyleSheetsLocationType = sslUserDefined;
  // An address ending in .css, in whatever case, names the style sheet itself and is used
  // unchanged.
  Settings.StyleSheetsLocation = QStringLiteral("https://example.com/site.CSS");
  CreateHTML(fPass);
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("href=\"https://example.com/site.CSS\"")));
  // An address of a folder gets index.css added to it.
  Settings.StyleSheetsLocation = QStringLiteral("https://example.com/css/");
  CreateHTML(fPass);
  EXPECT_TRUE(
      Page(QStringLiteral("index.html")).contains(QStringLiteral("href=\"https://example.com/css/index.css\"")));
  // Embedded styles are written into the page, so a colour from the settings must show up in the
  // HTML itself.
  Settings.StyleSheetsLocationType = sslEmbedded;
  Settings.IndexBGColor = QStringLiteral("#123456");
  CreateHTML(fPass);
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("background-color: #123456;")));
}

TEST_F(IndexPagesTest, UpLinkCaptionAndCredit)
{
  Pictures(2);
  Settings.IndexNavUp = true;
  Settings.IndexNavUpImage.clear();
  Settings.IndexNavUpLink = QStringLiteral("<parentindex>");
  // The folder's name looks like markup and has an ampersand. No such directory is made; only the
  // name matters here.
  fImages.SourceFolderInfo.FullName = fTemp.File(QStringLiteral("A <b> & B"));
  // The caption mixes a tag to fill in with real markup. In the title, which can hold only text,
  // the br becomes a line break.
  Settings.IndexPageCaption = QStringLiteral("<FolderName><br>x");
  CreateHTML(fPass);
  QString lPage = Page(QStringLiteral("index.html"));
  // The default link outside a multi-folder run: no Up item.
  EXPECT_FALSE(lPage.contains(QStringLiteral(">Up<")));
  // The caption's own tags go; a folder's "<b>" is its name, escaped.
  EXPECT_TRUE(lPage.contains(QStringLiteral("<title>A &lt;b&gt; &amp; B\r\nx</title>"))) << lPage.toStdString();
  EXPECT_FALSE(lPage.contains(QStringLiteral("Generated with")));
  EXPECT_FALSE(lPage.contains(QStringLiteral("<!-- This page")));

  // An address typed by the user is shown as it stands, unlike the default parentindex link above.
  Settings.IndexNavUpLink = QStringLiteral("../../start.html");
  Settings.ShowKelnoInfo = true;
  Settings.IndexDisableRightClick = true; // a script to carry the credit
  CreateHTML(fPass);
  lPage = Page(QStringLiteral("index.html"));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<a href=\"../../start.html\" class=\"navigationtext\">Up</a>")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<!-- This page was generated with Kelno Image Zed Ired Ozizize -->")));
  EXPECT_TRUE(lPage.contains(QStringLiteral("// Generated with Kelno Image Zed Ired Ozizize")));
}

// The browser's tab names the gallery; a gallery without a title (as the
// frame styles make it) gets the default one rather than an empty title.
TEST_F(IndexPagesTest, TheTitleFollowsTheGalleryAndIsNeverEmpty)
{
  Pictures(1);
  // A title of one space counts as missing too, because a browser would show it as blank.
  const struct {
    const char *GalleryTitle;
    const char *Title;
  } kCases[] = {{"Summer Trip 2026", "Summer Trip 2026"}, {"", "Image gallery"}, {" ", "Image gallery"}};
  for (const auto &c : kCases) {
    Settings.IndexPageCaption = QStringLiteral("<GalleryTitle>");
    Settings.GalleryTitle = QLatin1String(c.GalleryTitle);
    CreateHTML(fPass);
    const QString lPage = Page(QStringLiteral("index.html"));
    EXPECT_TRUE(lPage.contains(QStringLiteral("<title>") + QLatin1String(c.Title) + QStringLiteral("</title>")))
        << c.GalleryTitle << "\n"
        << lPage.toStdString();
  }
}

TEST_F(IndexPagesTest, OldIndexTemplateIsUpgradedOnce)
{
  // A template with tags of the older form. They have to be turned into today's tags before the
  // page can be filled.
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage.html"),
              "<html><head><title><KelnoIndexPageHTMLTitle></title></head><body><KelnoIndex></body></html>");
  Pictures(2);
  CreateHTML(fPass);
  const QString lPage = Page(QStringLiteral("index.html"));
  EXPECT_TRUE(lPage.contains(QStringLiteral("<title>Image gallery</title>")));
  // Two filled cells show that the old index tag has led to the complete table, not just to a
  // changed title.
  EXPECT_EQ(CountOf(lPage, QStringLiteral("class=\"index_table_cell\"")), 2);

  // The upgraded text still has no place for thumbnails: one try, then the error.
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage_body.html"), "<p>{indexpage.subcategories}</p>");
  EXPECT_EQ(KelnoErrorOf([this] { CreateHTML(fPass); }),
            QStringLiteral("Unable to create index page. The index page templates do not contain a {indexpage.body} "
                           "or {indexpage.thumbnail} tag. Select a different template."));
}

TEST_F(IndexPagesTest, ThumbnailLinksByStyleAndLinkType)
{
  Pictures(1);
  // The thumbnail code is called directly in this test, so what CreateHTML would prepare is set by
  // hand: the templates here, and the path to the images below.
  LoadTemplates(fPass);
  TKelnoImageInfo &r = *fSelected.Items(0);
  // Quotes, angle brackets and a line break in one title. It is escaped twice, once as text in
  // HTML and once more for the attribute, so a quote ends up as &amp;quot;, and the line break
  // becomes a space.
  r.Title1 = QStringLiteral("A \"q\" <x>\r\nB");
  Settings.ImageTitle = QStringLiteral("<FileTitle1>");
  Settings.GalleryStyle = gsLightbox;
  fPass.RelPath_IndexToImages = QStringLiteral("images/");
  r.ThumbnailLinkType = tltImages;
  // The box script reads the title as HTML, in which the picture's title is text.
  EXPECT_TRUE(Create_IndexPage_ThumbnailAndTitle(fPass, 0, 0, 0)
                  .contains(QStringLiteral("<a href=\"images/pic%201.jpg\"  rel=\"lightbox[kelno]\" "
                                           "title=\"A &amp;quot;q&amp;quot; &amp;lt;x&amp;gt; B\">")));
  Settings.GalleryStyle = gsStandard;
  // Without a link the picture stays, with its alternative text, but no anchor is written around
  // it.
  r.ThumbnailLinkType = tltNone;
  const QString lNoLink = Create_IndexPage_ThumbnailAndTitle(fPass, 0, 0, 0);
  EXPECT_FALSE(lNoLink.contains(QStringLiteral("<a ")));
  EXPECT_TRUE(lNoLink.contains(QStringLiteral("alt=\"pic 1.jpg\"")));

  // A shortcut names its web address; anything else falls back to the file.
  r.ThumbnailLinkType = tltOriginals;
  // For a shortcut the link target is the address inside the file, so the file has to exist before
  // the call.
  r.ImageType = itURL;
  r.FullFileName =
      fTemp.Write(QStringLiteral("Rome/site.url"), "[InternetShortcut]\r\nURL=https://example.com/a?b=1\r\n");
  EXPECT_TRUE(Create_IndexPage_ThumbnailAndTitle(fPass, 0, 0, 0)
                  .contains(QStringLiteral("href=\"https://example.com/a?b=1\"")));
  // The same file is written again with another address. The next call reads it afresh, so r needs
  // no change.
  fTemp.Write(QStringLiteral("Rome/site.url"), "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
  EXPECT_FALSE(Create_IndexPage_ThumbnailAndTitle(fPass, 0, 0, 0).contains(QStringLiteral("javascript:")));
}

// A custom link the user typed stands. A name in it is URL-encoded and never
// makes it another kind of address, and the picture's data (its link, titles) makes a link
// only of the web's own kinds however it is spelled; otherwise the thumbnail
// goes unlinked.
TEST_F(IndexPagesTest, CustomLinksFromNamesAndData)
{
  Pictures(1);
  LoadTemplates(fPass);
  TKelnoImageInfo &r = *fSelected.Items(0);
  r.ThumbnailLinkType = tltCustomLink;
  // Browsers ignore tabs inside a scheme and blanks or control characters before it, and do not
  // mind its case, so those spellings all count as javascript or vbscript. The case with java in
  // the link and the rest in the title shows that the finished address is judged, not its parts.
  const struct {
    const char *CustomLink;
    const char *Value; // the picture's link, first title and name
    const char *Href;  // empty: no link
  } kCases[] = {
      {"<FileLink>", "javascript:alert(1)", ""},
      {"<FileLink>", "java\tscript:alert(1)", ""},
      {"<FileLink>", " JAVASCRIPT:alert(1)", ""},
      {"<FileLink>", "\x01\x1F vbscript:alert(1)", ""},
      {"java<FileTitle1>", "script:alert(1)", ""},
      {"<FileLink>", "&#106;avascript:alert(1)", "&amp;#106;avascript:alert(1)"},
      {"<FileTitle1>", "mailto:a@b.example?subject=&lt;x&gt;", "mailto:a@b.example?subject=&amp;lt;x&amp;gt;"},
      {"<FileName>", "javascript:top.document.documentElement.id='PW',top.jpg",
       "./javascript:top.document.documentElement.id='PW',top.jpg"},
      {"x<FileName>", "y:z.jpg", "./xy:z.jpg"},
      {"<FileName>", "\\\\evil.example\\x108.jpg", "%5C%5Cevil.example%5Cx108.jpg"},
      {"<FileName>", "a#b?c 100%.jpg", "a%23b%3Fc%20100%25.jpg"},
      {"javascript:show('<FileName>')", "Bob's 100%27.jpg",
       "javascript:show('Bob\\u0027s\\u0020100\\u002527\\u002ejpg')%0A;void(0)"},
  };
  // The value goes into the link, the first title and the file name alike, so a case works with
  // whichever tag its custom link uses.
  for (const auto &c : kCases) {
    Settings.ThumbnailCustomLink = QString::fromUtf8(c.CustomLink);
    r.Link = r.Title1 = QString::fromUtf8(c.Value);
    r.SetNewImageFileName(r.Link);
    const QString lCode = Create_IndexPage_ThumbnailAndTitle(fPass, 0, 0, 0);
    // With a link expected, the exact address is searched for. Without one, the search is for any
    // anchor at all, and it must fail.
    const QString lLink =
        *c.Href ? QStringLiteral("<a href=\"") + QString::fromUtf8(c.Href) + QLatin1Char('"') : QStringLiteral("<a ");
    EXPECT_EQ(lCode.contains(lLink), *c.Href != 0) << c.CustomLink << " " << c.Value << "\n" << lCode.toStdString();
  }
}

TEST_F(IndexPagesTest, FramesGalleryIndexLivesWithTheImagePages)
{
  Pictures(2);
  Settings.GalleryStyle = gsFrames;
  // The index of a frames gallery is written to the folder of the image pages, so every relative
  // address in it starts from there.
  Settings.ImagesHTMLLocationType = flSubfolder;
  Settings.ImagesHTMLLocation = QStringLiteral("imagepages");
  Settings.ThumbnailsLocationType = flSubfolder;
  Settings.ThumbnailsLocation = QStringLiteral("thumbnails");
  // The link type is set in the settings and in each picture, as a thumbnail's link follows the
  // picture's own value.
  Settings.S_TN.LinkType = tltImagePages;
  for (int i = 0; i < 2; ++i)
    fSelected.Items(i)->ThumbnailLinkType = tltImagePages;
  CreateHTML(fPass);
  const QString lIndex = Page(QStringLiteral("imagepages/imageindex.html"));
  // Image pages are in the same folder and need no path, while thumbnails lie one level up and
  // down again. The target opens the page in the other frame.
  EXPECT_TRUE(lIndex.contains(QStringLiteral("<a href=\"image1.html\" target=\"kelno_main\">")));
  EXPECT_TRUE(lIndex.contains(QStringLiteral("src=\"../thumbnails/tn_pic1.jpg\"")));
  EXPECT_TRUE(QFileInfo::exists(Settings.TargetFolder + QStringLiteral("/imagepages/index.css")));
}

// The preload of a frames gallery's index, which lives with the image pages,
// names a picture that is there.
TEST_F(IndexPagesTest, FramesIndexPreloadsAnExistingPicture)
{
  Pictures(2);
  Settings.GalleryStyle = gsFrames;
  Settings.PreloadImages = true;
  Settings.ImagesHTMLLocationType = flSubfolder;
  Settings.ImagesHTMLLocation = QStringLiteral("imagepages");
  Settings.ImagesLocationType = flSubfolder;
  Settings.ImagesLocation = QStringLiteral("images");
  Settings.S_TN.LinkType = tltImagePages;
  for (int i = 0; i < 2; ++i)
    fSelected.Items(i)->ThumbnailLinkType = tltImagePages;
  // The picture is put where the gallery keeps its images, so that the preloaded address can be
  // checked against a file on disk.
  fTemp.Write(QStringLiteral("gallery/images/pic 1.jpg"), "JPEG");
  CreateHTML(fPass);
  const QString lIndex = Page(QStringLiteral("imagepages/imageindex.html"));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("imagepreload\\.src = \"([^\"]+)\";")).match(lIndex);
  // The test stops here without a match, as the captured address used next would be empty and name
  // the folder itself.
  ASSERT_TRUE(m.hasMatch()) << lIndex.toStdString();
  // The address is followed as a browser would: percent-decoded and taken from the index's own
  // folder. Something like ../images/pic%201.jpg thus leads to pic 1.jpg in images.
  const QString lPicture =
      Settings.TargetFolder + QStringLiteral("/imagepages/") + QUrl::fromPercentEncoding(m.captured(1).toUtf8());
  EXPECT_TRUE(QFileInfo::exists(lPicture)) << m.captured(1).toStdString();
}

// A page preloads only what its thumbnail links to and the gallery makes.
TEST_F(IndexPagesTest, PreloadsOnlyFilesTheGalleryMakes)
{
  Pictures(1);
  // The cases with originals need a file name for the original, or there would be nothing to name
  // in the preload.
  fSelected.Items(0)->SetNewOriginalFileName(QStringLiteral("pic 1.jpg"));
  Settings.PreloadImages = true;
  // A thumbnail that leads to an image page preloads the picture that page shows: the image, or
  // the original for tltImagePagesOriginal. Where that picture's location is user-defined, the
  // gallery does not place the file there, so nothing is preloaded.
  const struct {
    TThumbnailLinkType LinkType;
    TFileLocationType ImagesLocation, OriginalsLocation;
    const char *Preload; // nullptr: none
  } kCases[] = {
      {tltImagePages, flSubfolder, flSubfolder, "images/pic%201.jpg"},
      {tltImages, flSubfolder, flSubfolder, "images/pic%201.jpg"},
      {tltImagePagesOriginal, flSubfolder, flSubfolder, "originals/pic%201.jpg"},
      {tltNone, flSubfolder, flSubfolder, nullptr},
      {tltOriginals, flSubfolder, flSubfolder, nullptr},
      {tltCustomLink, flSubfolder, flSubfolder, nullptr},
      {tltImagePages, flUserDefined, flSubfolder, nullptr},
      {tltImagePagesOriginal, flSubfolder, flUserDefined, nullptr},
  };
  Settings.ImagesLocation = QStringLiteral("images");
  Settings.OrigImagesLocation = QStringLiteral("originals");
  for (const auto &c : kCases) {
    Settings.S_TN.LinkType = fSelected.Items(0)->ThumbnailLinkType = c.LinkType;
    Settings.ImagesLocationType = c.ImagesLocation;
    Settings.OrigImagesLocationType = c.OriginalsLocation;
    CreateHTML(fPass);
    const QString lIndex = Page(QStringLiteral("index.html"));
    // Without a match, captured returns an empty string, which is just what the cases without a
    // preload expect.
    const QString lPreload =
        QRegularExpression(QStringLiteral("imagepreload\\.src = \"([^\"]+)\";")).match(lIndex).captured(1);
    // The null pointer is replaced by an empty text, since a std::string must not be compared with
    // or built from a null pointer.
    EXPECT_EQ(lPreload.toStdString(), c.Preload ? c.Preload : "") << c.LinkType << " " << c.ImagesLocation;
  }
}

// Only the first row of each page loads at once; the rest waits until the
// visitor scrolls near.
TEST_F(IndexPagesTest, FirstRowOfThumbnailsLoadsAtOnce)
{
  Pictures(23);
  CreateHTML(fPass);
  // Matches the whole img element and not just its address, so that the loading attribute after it
  // can be looked for in the match.
  const QRegularExpression lThumbnail(QStringLiteral("<img src=\"[^\"]*tn_pic(\\d+)\\.jpg\"[^>]*>"));
  // Gives the numbers of the thumbnails on a page that are not marked lazy, in page order.
  const auto lEager = [&](const QString &aPage) {
    QList<int> lNumbers;
    for (auto it = lThumbnail.globalMatch(Page(aPage)); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (!m.captured(0).contains(QStringLiteral("loading=\"lazy\"")))
        lNumbers << m.captured(1).toInt();
    }
    return lNumbers;
  };
  // Rows have 3 pictures and page 1 ends with number 12, so the first row of page 2 is 13 to 15.
  // The rule starts anew on each page.
  EXPECT_EQ(lEager(QStringLiteral("index.html")), (QList<int>{1, 2, 3}));
  EXPECT_EQ(lEager(QStringLiteral("index2.html")), (QList<int>{13, 14, 15}));
  // Page 2 has 11 thumbnails; without the 3 of its first row, 8 are lazy.
  EXPECT_EQ(CountOf(Page(QStringLiteral("index2.html")), QStringLiteral("loading=\"lazy\"")), 8);
}

// An XHTML template: every element the pages add is well-formed XML.
TEST_F(IndexPagesTest, XHTMLPagesAreWellFormed)
{
  // The check needs an outside program, so the test is skipped where it is missing and does not
  // fail.
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
    GTEST_SKIP() << "xmllint is not installed";
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage.html"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head>{indexpage.head}"
              "<title>{indexpage.htmltitle}</title></head><body>{indexpage.body}</body></html>");
  fTemp.Write(QStringLiteral("DefaultTemplates/indexpage_body.html"),
              "<div>{indexpage.title}{indexpage.navigation.top}</div><div>{indexpage.subcategories}</div>"
              "<div>{indexpage.table}</div>");
  Settings.XHTMLCompliant = true;
  Settings.ShowKelnoInfo = true;
  // The page count is written with &nbsp;, which is not among the five entities XML knows without
  // a DTD, so it is left out here.
  Settings.IndexNavOf = false;
  Settings.IndexNavFirst = true;
  Settings.IndexDisableRightClick = true;
  Settings.SubcategoriesGenerate = true;
  // The line break in the title has to become a closed br element, as XML does not accept an open
  // one.
  Settings.ThumbnailTitle = QStringLiteral("<FileName>\r\nsecond line");
  // The ampersand needs escaping as text and encoding as %26 in the address; left bare, it would
  // break the XML.
  AddSubfolder(QStringLiteral("A & B"));
  // 14 pictures make two pages, so the page navigation is checked as well.
  Pictures(14);
  CreateHTML(fPass);
  for (const char *lPage : {"index.html", "index2.html"}) {
    QProcess lLint;
    // xmllint prints no document and fetches nothing from the network; its exit code tells whether
    // the page is well-formed.
    lLint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                            Settings.TargetFolder + QLatin1Char('/') + QLatin1String(lPage)});
    // Also false when the program could not be started or takes over 30 seconds. The exit code
    // would then mean nothing, so the test ends here.
    ASSERT_TRUE(lLint.waitForFinished(30000));
    EXPECT_EQ(lLint.exitCode(), 0) << lPage << lLint.readAllStandardError().toStdString();
  }
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("pic 1.jpg<br />second line")));
  EXPECT_TRUE(Page(QStringLiteral("index.html")).contains(QStringLiteral("href=\"A%20%26%20B/index.html\"")));
}

// The gallery styles and the page add-ons reach the index pages, not only the
// image pages.
TEST_F(IndexPagesTest, GalleryStylesAndAddOnsReachTheIndexPages)
{
  Pictures(2);
  // Both gallery styles act on links that lead straight to the images, so the pictures are given
  // such links.
  for (int i = 0; i < 2; ++i)
    fSelected.Items(i)->ThumbnailLinkType = tltImages;
  Settings.LightboxFilesPath = QStringLiteral("/usr/share/javascript/");
  Settings.GalleryStyle = gsLightbox;
  CreateHTML(fPass);
  const QString lLightbox = Page(QStringLiteral("index.html"));
  EXPECT_TRUE(lLightbox.contains(QStringLiteral("slimbox2.js"))) << lLightbox.toStdString();
  // The script of one style must not come along with another; the same is checked the other way
  // round after the switch to popups.
  EXPECT_FALSE(lLightbox.contains(QStringLiteral("function popUp")));

  Settings.GalleryStyle = gsPopup;
  Settings.IndexPage_AddLinkToPrintService = true;
  Settings.IndexNavFacebook = true;
  Settings.IndexNavHome = true; // a single page shows navigation only with a home or up link
  CreateHTML(fPass);
  const QString lPopup = Page(QStringLiteral("index.html"));
  EXPECT_FALSE(lPopup.contains(QStringLiteral("slimbox2.js")));
  EXPECT_TRUE(lPopup.contains(QStringLiteral("function popUp")));
  // One for each of the two pictures at least; other links on the page may use the popup too.
  EXPECT_GE(CountOf(lPopup, QStringLiteral("onclick=\"popUp(this.href")), 2) << lPopup.toStdString();
  const QString lPrintLink = Create_PrintServiceLink(fPass, 1, true);
  // A page contains the empty string in any case, so an empty link would make the next check pass
  // without proving anything.
  ASSERT_FALSE(lPrintLink.isEmpty());
  EXPECT_TRUE(lPopup.contains(lPrintLink));
  // The expected code is made by the same function with the same settings, so this checks that it
  // reaches the page, not what it looks like.
  EXPECT_TRUE(
      lPopup.contains(GetFacebookCode(Settings.IndexNavFacebookLayout, Settings.IndexNavFacebookAddSend,
                                      Settings.IndexNavFacebookShowFaces, Settings.IndexNavFacebookLanguageCode)));
  EXPECT_FALSE(lPopup.contains(QStringLiteral("{indexpage.")));
}
