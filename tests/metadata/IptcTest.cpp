// IPTC datasets: the resource walk, filing, look-ups, and files that exiftool
// writes checked against exiv2.

#include "MetaTestUtil.h"
#include "common/TestUtil.h"
#include "metadata/IPTCData.h"
#include "metadata/IPTCUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// APP13 content as the container keeps it: the two length bytes first.
QByteArray App13Data(const QByteArray &aResources)
{
  // Segment puts the two marker bytes first; mid(2) drops them and leaves the length bytes in
  // front.
  return Segment(0xED, PhotoshopPayload(aResources)).mid(2);
}

TIPTC Parse(const QByteArray &aResources)
{
  TIPTC iptc;
  // The view passed to the parser points into this local array, which is gone once the function
  // returns. The returned TIPTC must therefore hold copies.
  const QByteArray data = App13Data(aResources);
  iptc.Parse_JPEG_IPTC_Data(TByteView(data));
  return iptc;
}

} // namespace

TEST(Iptc, ResourceWalk)
{
  // 0x0404 is the resource that carries the IPTC datasets; the others are kept as raw bytes before
  // or after it.
  const QByteArray iptc = Resource8BIM(0x0404, Dataset(2, 120, "Caption text"));
  // An odd-length resource followed by a pad byte: the walk finds the next "8BIM" further on.
  const QByteArray odd = Resource8BIM(0x03ED, "abc") + '\0';
  TIPTC a = Parse(odd + iptc + Resource8BIM(0x0425, "tail"));
  EXPECT_EQ(a.ValueStringByTagName("Caption"), "Caption text");
  // The pad byte belongs to the kept bytes, so the resources come back exactly as they were
  // stored.
  EXPECT_EQ(a.f8BIM_BeforeIPTC_Data, odd);
  EXPECT_EQ(a.f8BIM_AfterIPTC_Data, Resource8BIM(0x0425, "tail"));

  // Twenty other resources stand ahead of the IPTC one. The walk gives up before reaching it, so
  // no tags are read and the whole run lands in f8BIM_AfterIPTC_Data.
  QByteArray twenty;
  for (int i = 0; i < 20; ++i)
    twenty += Resource8BIM(0x03ED, "ab");
  TIPTC b = Parse(twenty + iptc);
  EXPECT_EQ(b.TagCount(), 0);
  EXPECT_EQ(b.f8BIM_AfterIPTC_Data, twenty + iptc);

  QByteArray wrong = App13Data(iptc);
  wrong[2 + 9] = '4'; // "Photoshop 4.0"
  TIPTC c;
  c.Parse_JPEG_IPTC_Data(TByteView(wrong));
  EXPECT_EQ(c.TagCount(), 0);
  // A header that does not match leaves nothing behind, whereas the long run above was kept as raw
  // bytes.
  EXPECT_TRUE(c.f8BIM_AfterIPTC_Data.isEmpty());

  // A resource or dataset running past the end ends the walk with what was read.
  const QByteArray cut = Resource8BIM(0x0404, Dataset(2, 5, "name") + Dataset(2, 120, "long caption"));
  // Cutting 3 bytes makes the resource longer than the data left, so it is dropped whole,
  // including the intact "name" dataset.
  EXPECT_EQ(Parse(cut.left(cut.size() - 3)).TagCount(), 0);
  TIPTC d;
  const QByteArray block = Dataset(2, 5, "name") + Dataset(2, 120, "long caption");
  // Handed over without the resource around it, the same cut costs just the second dataset.
  d.Parse_IPTC_Segment(TByteView(block.left(block.size() - 3)));
  ASSERT_EQ(d.TagCount(), 1);
  EXPECT_EQ(d.Tags[0].FieldName, "ObjectName");
}

TEST(Iptc, Filing)
{
  TIPTC iptc;
  const QByteArray block = Dataset(2, 200, "  abc ") + Dataset(2, 199, "x") + Dataset(1, 90, "\x1B%G")
                           + Dataset(2, 10, "5") + Dataset(2, 10, "3") + Dataset(2, 75, "p")
                           + Dataset(2, 90, "Z\xC3\xBCrich") + Dataset(2, 55, "20071200") + Dataset(2, 30, "20071331")
                           + Dataset(2, 60, "143000");
  iptc.Parse_IPTC_Segment(TByteView(block));
  ASSERT_EQ(iptc.TagCount(), 10);
  const TIPTCTag &custom = iptc.Tags[0];
  EXPECT_EQ(custom.FieldName, "Custom1");
  EXPECT_EQ(custom.Data, "abc");
  // Data is trimmed before it is measured: "  abc " has 6 bytes, "abc" has 3.
  EXPECT_EQ(custom.Size, 3);
  EXPECT_EQ(custom.Order, 900);
  EXPECT_EQ(iptc.Tags[1].FieldName, "");
  // 999 is the order of a dataset without a known name, which puts it at the end after SortTags.
  EXPECT_EQ(iptc.Tags[1].Order, 999);
  // Only record 2 is filed as record 2; 1:90 is the character set, not the city.
  EXPECT_EQ(iptc.Tags[2].RecordNr, 1);
  EXPECT_EQ(iptc.Tags[2].FieldName, "");
  // A known code gets its meaning added, while "3" below has none and stays as stored.
  EXPECT_EQ(iptc.Tags[3].ValueString, "5 Normal");
  EXPECT_EQ(iptc.Tags[3].ValueInteger, 5);
  EXPECT_EQ(iptc.Tags[4].ValueString, "3");
  EXPECT_EQ(iptc.Tags[5].ValueString, "Evening");
  EXPECT_EQ(iptc.ValueStringByTagName("City"), QString::fromUtf8("Zürich"));
  // Size counts bytes, not characters: "Zürich" has 6 letters, but ü takes two bytes in UTF-8.
  EXPECT_EQ(iptc.Tags[6].Size, 7);
  // The stored day is 00, which is read as the first of the month. Month 13 in the release date
  // cannot be mended that way and gives 0.0.
  EXPECT_EQ(DoubleToDateTime(iptc.GetDateCreated()).date(), QDate(2007, 12, 1));
  EXPECT_EQ(iptc.GetReleaseDate(), 0.0);
  EXPECT_EQ(DoubleToDateTime(iptc.GetTimeCreated()).time(), QTime(14, 30));
  iptc.SortTags();
  EXPECT_EQ(iptc.Tags.last().Order, 999);
  // Without the UTF-8 mark the bytes are Windows-1252.
  TIPTC ansi;
  const QByteArray latin = Dataset(2, 90, "Z\xFCrich");
  ansi.Parse_IPTC_Segment(TByteView(latin));
  EXPECT_EQ(ansi.ValueStringByTagName("City"), QString::fromUtf8("Zürich"));
  // The record version is a two-byte number.
  TIPTC version;
  // The length is given because the value starts with a zero byte, which would otherwise end the
  // string.
  const QByteArray versioned = Dataset(2, 0, QByteArray("\0\4", 2));
  version.Parse_IPTC_Segment(TByteView(versioned));
  EXPECT_EQ(version.ValueStringByTagName("ModelVersion"), "4");
}

TEST(Iptc, UndeclaredTextIsUtf8WhenValidElseWindows1252InBothReaders)
{
  // Stored holds the raw bytes, and Declared adds the 1:90 character set mark. A lone 0xFC is not
  // valid UTF-8, so the second row has to fall back to Windows-1252.
  const struct {
    QByteArray Stored;
    bool Declared;
    const char *Text;
  } kCases[] = {
      {"J\xC3\xBCrgen M\xC3\xBCller", false, "Jürgen Müller"},
      {"J\xFCrgen M\xFCller", false, "Jürgen Müller"},
      {"J\xC3\xBCrgen", true, "Jürgen"},
      {"plain", false, "plain"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Stored.toStdString());
    const QByteArray block = (c.Declared ? Dataset(1, 90, "\x1B%G") : QByteArray())
                             + Dataset(2, 0, QByteArray("\0\x04", 2)) + Dataset(2, 80, c.Stored);
    EXPECT_EQ(Parse(Resource8BIM(0x0404, block)).ValueStringByTagName("Byline"), QString::fromUtf8(c.Text));
    // The second reader gets the bare datasets, without the resource around them, and looks up by
    // number: 80 is Byline.
    TIPTCData d;
    d.LoadFromIIM(block);
    EXPECT_EQ(d.GetString(80), QString::fromUtf8(c.Text));
  }
}

TEST(Iptc, DatesAndTimes)
{
  EXPECT_EQ(DoubleToDateTime(IPTCDateToDateTime("20071231")).date(), QDate(2007, 12, 31));
  // Eight digits that form no date give 0.0, while a text of the wrong length gives -1.0.
  EXPECT_EQ(IPTCDateToDateTime("20071331"), 0.0);
  EXPECT_EQ(IPTCDateToDateTime("2007"), -1.0);
  EXPECT_EQ(IPTCDateToDateTime(""), -1.0);
  EXPECT_EQ(IPTCTimeToDateTime("1430"), 0.0);
  // 14:30 at one hour ahead of UTC is 13:30 UTC, or 13.5/24 of a day, which is then moved to local
  // time without daylight saving.
  EXPECT_NEAR(IPTCTimeToDateTime("143000+0100"), UTCToLocalNoDaylight(13.5 / 24), 1e-9);
  // A time that is too short gives 0.0, but a non-digit in one of full length throws.
  EXPECT_THROW(IPTCTimeToDateTime("14x000"), EExifError);
}

TEST(Iptc, LookUps)
{
  TIPTC iptc;
  const QByteArray block = Dataset(2, 25, "b") + Dataset(2, 25, "A") + Dataset(2, 25, "a") + Dataset(2, 25, "c")
                           + Dataset(2, 120, "The caption");
  iptc.Parse_IPTC_Segment(TByteView(block));
  // Keywords are sorted and joined, and "a" is dropped as a repeat of "A" when case is ignored.
  EXPECT_EQ(iptc.ValueStringByTagName("keywords"), "A, b, c");
  EXPECT_EQ(iptc.GetKeywords(), "A\r\nb\r\nc");
  // Apart from the keywords, this look-up wants the exact name; TagDataByName below ignores case.
  EXPECT_EQ(iptc.ValueStringByTagName("caption"), "");
  EXPECT_EQ(iptc.TagDataByName("caption"), "The caption");
  TIPTCTag tag;
  // This name is reported as found even though the block has no such dataset, with an empty value;
  // Headline is not.
  EXPECT_TRUE(iptc.TagByName("SupplementalCategory", tag));
  EXPECT_EQ(tag.ValueString, "");
  EXPECT_FALSE(iptc.TagByName("Headline", tag));
  EXPECT_EQ(TIPTC::FindTagNoByName("City"), 90);
  EXPECT_EQ(TIPTC::FindTagNoByName("city"), -1);
  EXPECT_EQ(IPTCTagTableCount, 58);
  EXPECT_TRUE(FileSupportsIPTC("/a/b.JPEG"));
  EXPECT_FALSE(FileSupportsIPTC("/a/b.tif"));
}

// Every dataset exiftool writes is read with the record, number, size and
// text exiv2 reports.
TEST(Iptc, ExiftoolFixturesMatchExiv2)
{
  TTempFolder folder;
  // The length 14 is stated because the JFIF header contains zero bytes.
  const QString file = folder.Write("fixture.jpg", JpegFile(Segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14))));
  int code = -1;
  RunProgram("exiftool",
             {"-q", "-overwrite_original", "-codedcharacterset=utf8", "-IPTC:Keywords=b", "-IPTC:Keywords=A",
              QString::fromUtf8("-IPTC:Caption-Abstract=Café au lait"), QString::fromUtf8("-IPTC:City=Zürich"),
              "-IPTC:Urgency=5", "-IPTC:DateCreated=20071231", "-IPTC:TimeCreated=143000+0100",
              "-IPTC:ObjectName=Title", file},
             &code);
  if (code != 0)
    GTEST_SKIP() << "exiftool is not available";
  const QString listing = QString::fromUtf8(RunProgram("exiv2", {"-PIxkysv", file}, &code));
  if (listing.isEmpty())
    GTEST_SKIP() << "exiv2 is not available";
  TExifInfo info;
  ASSERT_TRUE(info.LoadFromFile(file, hptEXIFIPTC));
  info.ParseIPTC();
  const QList<TIPTCTag> tags = info.IPTC->Tags;
  // The columns are tag number in hex, record, type, count and value. Exactly two spaces come
  // before the value, so any further ones count as part of it.
  const QRegularExpression line(R"(^0x([0-9a-f]{4}) Iptc\.(\w+)\.\w+\s+(\w+)\s+(\d+)  (.*)$)");
  int matched = 0, lines = 0;
  for (const QString &l : listing.split('\n', Qt::SkipEmptyParts)) {
    const auto m = line.match(l);
    ASSERT_TRUE(m.hasMatch()) << l.toStdString();
    ++lines;
    const int number = m.captured(1).toInt(nullptr, 16);
    const int record = m.captured(2) == "Envelope" ? 1 : 2;
    const bool text = m.captured(3) == "String";
    QString value = m.captured(5);
    value.remove(QRegularExpression("[\\x00-\\x1f]")); // our values are trimmed of control bytes
    bool found = false;
    for (const TIPTCTag &t : tags)
      if (t.RecordNr == record && t.TagNo == number && (!text || t.Data == value)) {
        if (text) {
          // Removed control bytes are added back before comparing. For the character set mark, ESC
          // % G, our 2 bytes and the one removed make the 3 that exiv2 counts.
          EXPECT_EQ(t.Size + m.captured(5).size() - value.size(), m.captured(4).toInt()) << l.toStdString();
        }
        found = true;
        break;
      }
    EXPECT_TRUE(found) << l.toStdString();
    matched += found;
  }
  EXPECT_EQ(matched, lines);
  // The loop shows that each line of exiv2 has a tag; equal counts show that we read no extra
  // ones.
  EXPECT_EQ(int(tags.size()), lines);
  EXPECT_EQ(info.IPTC->ValueStringByTagName("Caption"), QString::fromUtf8("Café au lait"));
  TIPTCTag tag;
  EXPECT_TRUE(ReadIPTCTagFromFile(file, "ObjectName", tag));
  EXPECT_EQ(tag.Data, "Title");
}
