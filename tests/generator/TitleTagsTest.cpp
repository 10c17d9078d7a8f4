#include "GeneratorTestUtil.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/twshared/TwUtils.h"
#include "generator/HTMLPagePass.h"
#include "generator/TitleTags.h"
#include "metadata/TwExif.h"

#include <QDir>

class TitleTagsTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    AddPictures(12);
    for (int i = 0; i < 12; ++i)
      Picture(i).SelectedIndex = i;
    fImages.SourceFolderInfo.FullName = fTemp.File(QStringLiteral("Rome"));
    QDir().mkpath(fImages.SourceFolderInfo.FullName);
    fImages.SourceFolderInfo.Title.clear();
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    Settings.EncodeKelnoTitles = false;
  }
  TKelnoImageInfo &Picture(int i) { return *fSelected.Items(i); }
  QString Plain(const QString &aTitle, int aIndex = 0)
  {
    return ReplaceImageTitleTags(aTitle, Picture(aIndex), false, QString());
  }
};

TEST_F(TitleTagsTest, PictureAndFolderTags)
{
  const struct {
    const char *Title;
    const char *Expected;
  } kCases[] = {
      {"Photo <fileindex start=1 digits=3> of <FolderImageCount>", "Photo 005 of 12"},
      {"<fileindex start=0>|<fileindex start=x digits=y>", "4|5"},
      {"<FILENAME> <filenamenoext>", "pic 5.jpg pic 5"},
      {"[<FolderTitle>] <FolderTitleOrName> <FolderName>", "[] Rome Rome"},
      {"a<ImageExifDate>b <ImageJPEGComment>", "ab "},
      {"<b>kept</b> <unknown> <filename x=1>", "<b>kept</b> <unknown> <filename x=1>"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(Plain(QString::fromUtf8(c.Title), 4), QString::fromUtf8(c.Expected)) << c.Title;
  EXPECT_EQ(Plain(QStringLiteral("<fileindex>")), QStringLiteral("1"));
  EXPECT_EQ(ReplaceIndexTag(QStringLiteral("#<fileindex digits=2>"), 6), QStringLiteral("#07"));

  fImages.SourceFolderInfo.Title = QStringLiteral("Roma");
  EXPECT_EQ(Plain(QStringLiteral("<FolderTitleOrName>")), QStringLiteral("Roma"));
  EXPECT_EQ(Plain(QString()), QString());
}

TEST_F(TitleTagsTest, ValuesAreNeverScannedAgain)
{
  Picture(0).Title1 = QStringLiteral("<filename> & <FileTitle1>");
  EXPECT_EQ(Plain(QStringLiteral("<FileTitle1>|<filename>")), QStringLiteral("<filename> & <FileTitle1>|pic 1.jpg"));
  // In a page the picture's text is escaped, the user's own markup is not.
  EXPECT_EQ(ReplaceImageTitleTags(QStringLiteral("<i><FileTitle1></i>"), Picture(0), true, QString()),
            QStringLiteral("<i>&lt;filename&gt; &amp; &lt;FileTitle1&gt;</i>"));
}

// A tag whose ">" is missing is no tag: in a page it shows as typed, so
// that the page's own markup after it stays markup; drawn into a picture it
// stays as typed too.
TEST_F(TitleTagsTest, AnUnclosedTagStaysText)
{
  const struct {
    const char *Text, *Page, *Plain;
  } kCases[] = {
      {"Cam: <ImageExif Tag=Model</div>", "Cam: &lt;ImageExif Tag=Model</div>", "Cam: <ImageExif Tag=Model</div>"},
      {"<filename</a> <filename>", "&lt;filename</a> pic 1.jpg", "<filename</a> pic 1.jpg"},
      {"by <FolderName", "by &lt;FolderName", "by <FolderName"},
      {"<b>a < b</b> <i", "<b>a < b</b> <i", "<b>a < b</b> <i"},
      {"<a href=\"<FileLink>\">x</a>", "<a href=\"\">x</a>", "<a href=\"\">x</a>"},
  };
  for (const auto &c : kCases) {
    const QString lText = QString::fromUtf8(c.Text);
    EXPECT_EQ(ReplaceImageTitleTags(lText, Picture(0), true, QString()), QString::fromUtf8(c.Page)) << c.Text;
    EXPECT_EQ(Plain(lText), QString::fromUtf8(c.Plain)) << c.Text;
  }
  EXPECT_EQ(CreateTitle(Picture(0), QStringLiteral("Cam: <ImageExif Tag=Model"), true, QString()),
            QStringLiteral("Cam: &lt;ImageExif Tag=Model"));
}

TEST_F(TitleTagsTest, CreateTitleEncodesForThePage)
{
  Picture(0).Title1 = QStringLiteral("Café <b>");
  Settings.ConvertLineBreaksToHTMLBreaks = true;
  Settings.XHTMLCompliant = false;
  EXPECT_EQ(CreateTitle(Picture(0), QStringLiteral("<FileTitle1>\r\nx"), true, QString()),
            QStringLiteral("Café &lt;b&gt;<br>x"));
  Settings.EncodeKelnoTitles = true;
  Settings.HTMLEncoding = QStringLiteral("iso-8859-1");
  EXPECT_EQ(CreateTitle(Picture(0), QStringLiteral("é <FileTitle1>"), false, QString()),
            QStringLiteral("&#233; Caf&#233; &lt;b&gt;"));
  EXPECT_EQ(CreateTitle(Picture(0), QString(), true, QString()), QString());
}

// The HTML form of a size is the program's own markup; the picture's texts
// around it are still escaped.
TEST_F(TitleTagsTest, SizesKeepTheirMarkup)
{
  TKelnoImageInfo &r = Picture(0);
  r.NewFileSize = 82944;
  r.OrigFileSize = 2 * 1024 * 1024;
  r.Title1 = QStringLiteral("<b>&");
  const QString lNew = FormatFileSize(r.NewFileSize, true), lOrig = FormatFileSize(r.OrigFileSize, true);
  ASSERT_TRUE(lNew.contains(QStringLiteral("&nbsp;")));
  // CreateTitle and ReplaceImageTitleTags give the same here.
  const struct {
    QString Title;
    bool HTMLStyle;
    QString Expected;
  } kCases[] = {
      {QStringLiteral("<filename> (<filesize>)"), true, QStringLiteral("pic 1.jpg (") + lNew + QLatin1Char(')')},
      {QStringLiteral("<OriginalFileSize> <FileTitle1>"), true, lOrig + QStringLiteral(" &lt;b&gt;&amp;")},
      {QStringLiteral("<filesize>"), false, FormatFileSize(r.NewFileSize)},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(CreateTitle(r, c.Title, c.HTMLStyle, QString()), c.Expected) << c.Title.toStdString();
    EXPECT_EQ(ReplaceImageTitleTags(c.Title, r, c.HTMLStyle, QString()), c.Expected) << c.Title.toStdString();
  }
}

TEST_F(TitleTagsTest, MetadataOfARealPicture)
{
  TKelnoImageInfo &r = Picture(0);
  r.FullFileName = QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/metadata/canon_note.jpg");
  r.ExifInfo->LoadFromFile(r.FullFileName, hptEXIF);
  EXPECT_EQ(Plain(QStringLiteral("[<ImageExif Tag=\"Model\">] [<imageiptc tag=\"Nothing\">]")),
            QStringLiteral("[Canon EOS 10D] []"));
  const QString lTable = ReplaceImageTitleTags(QStringLiteral("<ImageExif>"), r, true, QStringLiteral("exif"));
  EXPECT_TRUE(lTable.contains(QStringLiteral("Canon EOS 10D"))) << lTable.toStdString();
  EXPECT_FALSE(lTable.contains(QStringLiteral("&lt;"))) << "the table is markup, not text";
}

TEST_F(TitleTagsTest, FolderTagsOfAnyFolder)
{
  const QString lFolder = fTemp.File(QStringLiteral("Holiday 2010"));
  QDir().mkpath(lFolder);
  Settings.GalleryTitle = QStringLiteral("My <b>gallery</b>");
  EXPECT_EQ(
      Replace_Folder_Tags(QStringLiteral("<GalleryTitle>: <FolderTitleOrName> <FolderImageCount>"), lFolder, QString()),
      QStringLiteral("My <b>gallery</b>: Holiday 2010 <FolderImageCount>"));
  EXPECT_EQ(Replace_Folder_Tags_With_Counts(QStringLiteral("<FolderTitle> <FolderImageCount>/<FolderImageTotalCount>"),
                                            lFolder, QStringLiteral("A&B"), 3, -1, true),
            QStringLiteral("A&amp;B 3/"));
  EXPECT_FALSE(Replace_Folder_Tags(QStringLiteral("<FolderDateShort>"), lFolder, QString()).isEmpty());
  EXPECT_EQ(std::size(TitleTagsFolder), 11u);
  EXPECT_STREQ(TitleTagsFolder[6].Name, "FolderTitleOrname");
}
