// The details grid's rules and the thumbnail info tags, without windows.

#include "common/TestUtil.h"
#include "database/DBCustomFields.h"
#include "database/DataModIE.h"
#include "explorer/GridColumns.h"
#include "explorer/ThumbnailInfoTags.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a field list from tag, kind and value triples. AddField takes only the tag and kind, so
// the value is set afterwards through the last item; this relies on AddField appending. Tags are
// read as Latin-1, so they have to stay plain ASCII, while values may hold any UTF-8 text.
TCustomDBFieldList
Columns(std::initializer_list<std::tuple<const char *, TDBCustomExifFieldType, const char *>> aValues)
{
  TCustomDBFieldList l;
  for (const auto &[lTag, lKind, lValue] : aValues) {
    l.AddField(QLatin1String(lTag), lKind);
    l.Items(l.Count() - 1)->Value = QString::fromUtf8(lValue);
  }
  return l;
}

TMemImageInfo Record()
{
  TMemImageInfo m;
  m.ID = 7;
  m.FileName = QStringLiteral("beach.jpg");
  m.Size = 2048;
  m.Title1 = QStringLiteral("Sunset");
  m.Title2 = QStringLiteral("Second");
  m.Link = QStringLiteral("https://example.org/");
  m.Width = 4000;
  m.Height = 3000;
  m.JPEGComment = QStringLiteral("shot from the pier");
  return m;
}

} // namespace

TEST(ThumbnailInfoTags, ReplaceEveryTagOnceFromLeftToRight)
{
  // Model and City are of different kinds, so asking for one under the other kind's tag has to
  // give an empty text. The ImageDescription value itself looks like two tags.
  const TCustomDBFieldList lColumns = Columns({{"Model", dbftExif, "X100"},
                                               {"ImageDescription", dbftExif, "<exif field=Model> <FileIndex>"},
                                               {"City", dbftIPTC, "Oslo"}});
  // Tag names match in any case. A known tag without a value vanishes, while an unknown tag or one
  // without its closing bracket stays as typed.
  const struct {
    const char *Template;
    const char *Expected;
  } kCases[] = {
      {"<FileIndex>: <filename>", "3: beach.jpg"},
      {"<FILENAME> <FileTitle1>/<filetitle2> <FileLink>", "beach.jpg Sunset/Second https://example.org/"},
      {"<ImageWidth>x<ImageHeight>", "4000x3000"},
      {"Camera: <exif field=Model>, <EXIF FIELD=Model>", "Camera: X100, X100"},
      {"<iptc field=City>|<exif field=City>|<iptc field=Model>", "Oslo||"},
      // A value reading like a tag shows as it is: no endless replacing.
      {"<exif field=ImageDescription>", "<exif field=Model> <FileIndex>"},
      // No field, or an unquoted value running into something: empty.
      {"[<exif>][<exif field=<Model>]", "[][]"},
      {"<ImageJPEGComment>", "shot from the pier"},
      {"a < b, <unknown> and <exif", "a < b, <unknown> and <exif"},
      {"line 1\r\n<filesize>", "line 1\r\n2.00 KB"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ReplaceThumbnailInfoTags(3, Record(), lColumns, QString::fromUtf8(c.Template)),
              QString::fromUtf8(c.Expected))
        << c.Template;
  // Called alone, each replacer handles its own kind and leaves the other kind's tags, and the
  // file tags, in the text for a later step.
  EXPECT_EQ(ReplaceEXIFTags(QStringLiteral("<exif field=Model> <iptc field=City> <filename>"), lColumns),
            QStringLiteral("X100 <iptc field=City> <filename>"));
  EXPECT_EQ(ReplaceIPTCTags(QStringLiteral("<exif field=Model> <iptc field=City>"), lColumns),
            QStringLiteral("<exif field=Model> Oslo"));
}

TEST(GridRules, MetadataCaptionsNameTheirKind)
{
  // The values are empty because the caption is made from the tag and the kind alone.
  const TCustomDBFieldList l =
      Columns({{"FNumber", dbftExif, ""}, {"Lens", dbftExifMaker, ""}, {"City", dbftIPTC, ""}});
  EXPECT_EQ(GetEXIFGridColumnCaption(*l.Items(0)), QStringLiteral("FNumber (EXIF)"));
  EXPECT_EQ(GetEXIFGridColumnCaption(*l.Items(1)), QStringLiteral("Lens (EXIF Maker)"));
  EXPECT_EQ(GetEXIFGridColumnCaption(*l.Items(2)), QStringLiteral("City (IPTC)"));
}

TEST(GridRules, JPEGCommentsAreReadOnlyWhenSomethingShowsThem)
{
  // The tag is in lower case here, so the search for it in the template has to ignore case.
  const QString lWith = QStringLiteral("<filename>\r\n<imagejpegcomment>");
  // The comment column counts only while the grid is shown, and the template only while info texts
  // are shown. Sorting by comment is enough by itself.
  const struct {
    bool Grid, Column;
    TImagesSortType Sort;
    bool InfoTexts;
    QString Template;
    bool Needed;
  } kCases[] = {
      {true, true, istName, false, {}, true},
      {true, false, istName, false, {}, false},
      {false, true, istName, false, {}, false},
      {false, false, istJPEGComment, false, {}, true},
      {false, false, istName, true, lWith, true},
      {false, false, istName, false, lWith, false},
      {false, false, istName, true, QStringLiteral("<filename>"), false},
  };
  for (const auto &c : kCases) {
    TJPEGCommentNeed n;
    n.GridShown = c.Grid;
    n.CommentColumnShown = c.Column;
    n.SortType = c.Sort;
    n.InfoTextsShown = c.InfoTexts;
    n.InfoTemplate = c.Template;
    EXPECT_EQ(JPEGCommentNeeded(n), c.Needed) << c.Grid << c.Column << c.Sort << c.InfoTexts;
  }
}

TEST(GridRules, ColumnListFilesAreWholeCrLfLinesAndReplaced)
{
  TTempFolder lTemp;
  const QString lFile = lTemp.File(QStringLiteral("data/gridexifcolumns.txt"));
  // The first list is longer than the second, so leftover bytes would show up if the file were
  // overwritten without being cut.
  WriteColumnListFile(lFile, {QStringLiteral("Old"), QStringLiteral("Longer old list")});
  WriteColumnListFile(lFile, {QStringLiteral("ExposureTime"), QStringLiteral("FNumber")});
  QFile f(lFile);
  // Opened without the Text flag, so Qt leaves the line ends alone and the CR LF pairs can be
  // compared byte by byte.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("ExposureTime\r\nFNumber\r\n"));
  WriteColumnListFile(lFile, {QStringLiteral("Objektivmarke é")});
  f.seek(0);
  f.close();
  // Opened again so that the contents written last are read; the é comes back as the two bytes C3
  // A9.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Objektivmarke \xc3\xa9\r\n")) << "UTF-8 without byte-order mark";
}
