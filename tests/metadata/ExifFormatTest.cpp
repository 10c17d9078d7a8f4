// Value texts of single entries, built as the walk hands them over.

#include "MetaTestUtil.h"
#include "metadata/ExifUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExifFormat_Tag.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Texts are compared with a decimal point, so the default locale is C during each test, whatever
// the machine uses. Afterwards the system locale is set.
class ExifFormat : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// aCount is stored as given while DataByteCount follows the bytes, so an entry may claim more than
// it holds, as the short date in DateTimes does with 20 against 11.
TTIFFTag Entry(uint32_t aTagNo, TEXIFRawDataType aType, uint32_t aCount, const QByteArray &aRaw,
               TTiffType aTiffType = ttEXIF, bool aMotorola = false)
{
  TTIFFTag tag;
  tag.TiffHeader.MotorolaOrder = aMotorola;
  tag.TagNo = aTagNo;
  tag.RawDataType = aType;
  tag.ComponentCount = aCount;
  tag.RawData = aRaw;
  tag.DataByteCount = uint32_t(aRaw.size());
  tag.TiffType = aTiffType;
  return tag;
}

// Works on a copy: the table data is looked up first and the value formatted after. Pass aGPS to
// carry the latitude and longitude references from one entry to the next; without it each call
// starts with a new set.
QString Format(TTIFFTag aTag, TGPSData *aGPS = nullptr)
{
  TGPSData gps;
  ReadTiffTableData(aTag);
  FormatEXIFTiffTag(aTag, aGPS ? *aGPS : gps);
  return aTag.ValueString;
}

const TTiffBuilder LE;
QByteArray Rat(uint32_t n, uint32_t d)
{
  return LE.U32(n) + LE.U32(d);
}
QByteArray SRat(int32_t n, int32_t d)
{
  // The cast keeps the bit pattern, so -40 is stored as 4294967256 and reads as -40 again when the
  // type is signed.
  return Rat(uint32_t(n), uint32_t(d));
}
QByteArray Short(uint16_t v)
{
  return LE.U16(v);
}

} // namespace

// Tag 33434 holds seconds, so 10/1250 is 1/125 s. Tags 37377, 37378 and 37381 hold powers of two:
// 6.9 gives 2^-6.9, about 1/119 s, -1 gives 2 s, and an aperture of 5 gives 2^(5/2), or F5.66. The
// blank before 1/119 belongs to the text.
TEST_F(ExifFormat, ValueTexts)
{
  // The directory type picks the table: tag 0 is a version in the GPS directory and unknown in the
  // EXIF one. Text ends at the first zero byte and loses trailing blanks, and 37510 has an
  // eight-byte character code before its text. A value with a zero denominator keeps its place in
  // a list, hence the text with only a comma and 3. An orientation outside the table reads Unknown
  // (9), while 262 falls back to the bare number.
  struct TCase {
    TTIFFTag Tag;
    const char *Text;
  } cases[] = {
      {Entry(33434, erdfURational, 1, Rat(10, 1250)), "1/125 s"},
      {Entry(33434, erdfURational, 1, Rat(1, 60)), "1/60 s"},
      {Entry(33434, erdfURational, 1, Rat(2, 1)), "2 s"},
      {Entry(37377, erdfSRational, 1, Rat(69, 10)), " 1/119 sec"},
      {Entry(37377, erdfSRational, 1, Rat(uint32_t(-1), 1)), "2 sec"},
      // Between a quarter and one second: decimals, the same in both tags.
      {Entry(33434, erdfURational, 1, Rat(8, 10)), "0.8 s"},
      {Entry(37377, erdfSRational, 1, Rat(322, 1000)), "0.8 sec"},
      {Entry(33434, erdfURational, 1, Rat(1, 3)), "0.33 s"},
      {Entry(33434, erdfURational, 1, Rat(1, 4)), "1/4 s"},
      {Entry(37377, erdfSRational, 1, Rat(2, 1)), " 1/4 sec"},
      // A zero denominator is no number.
      {Entry(282, erdfURational, 1, Rat(5, 0)), ""},
      {Entry(33437, erdfURational, 1, Rat(5, 0)), ""},
      {Entry(282, erdfURational, 2, Rat(5, 0) + Rat(3, 1)), ", 3"},
      {Entry(37380, erdfSRational, 1, Rat(0, 6)), "+0 EV"},
      {Entry(37380, erdfSRational, 1, Rat(uint32_t(-2), 3)), "-0.67 EV"},
      {Entry(33437, erdfURational, 1, Rat(45, 10)), "F4.5"},
      {Entry(37378, erdfURational, 1, Rat(5, 1)), "F5.66"},
      // An aperture far past any lens shows nothing: its stored number would
      // read like an f-number.
      {Entry(37378, erdfURational, 1, Rat(1024, 1)), ""},
      {Entry(37381, erdfURational, 1, Rat(2147483648u, 1)), ""},
      {Entry(37381, erdfURational, 1, Rat(6, 1)), "F8"},
      {Entry(37386, erdfURational, 1, Rat(2333, 100)), "23.33 mm"},
      {Entry(41988, erdfURational, 1, Rat(0, 1)), "Not used"},
      {Entry(37382, erdfURational, 1, Rat(4294967295u, 1)), "Infinity"},
      {Entry(274, erdfUShort, 1, Short(9)), "Unknown (9)"},
      {Entry(274, erdfUShort, 1, Short(3)), "Rotated 180°"},
      {Entry(262, erdfUShort, 1, Short(77)), "77"},
      {Entry(37385, erdfUShort, 1, Short(0x19)), "Fired, auto mode"},
      {Entry(37385, erdfUShort, 1, Short(0x10)), "No flash, compulsory flash suppression"},
      {Entry(37396, erdfUShort, 2, Short(10) + Short(20)), "Coordenates x, y = 10, 20"},
      {Entry(36864, erdfUndefined, 4, "0220"), "2.2"},
      {Entry(41728, erdfUndefined, 1, QByteArray(1, '\3')), "Digital Still Camera"},
      {Entry(37121, erdfUndefined, 4, QByteArray("\1\2\3\0", 4)), "YCbCr"},
      {Entry(34855, erdfUShort, 1, Short(200)), "ISO 200"},
      {Entry(305, erdfString, 6, QByteArray("  \0 \0\0", 6)), ""},
      {Entry(305, erdfString, 8, QByteArray("Tool\0xyz", 8)), "Tool"},
      {Entry(37510, erdfUndefined, 15, QByteArray("ASCII\0\0\0word  ", 15)), "word"},
      {Entry(37510, erdfUndefined, 12, QByteArray("ASCII\0\0\0    ", 12)), ""},
      {Entry(37510, erdfUndefined, 12, QByteArray(12, '\0')), ""},
      {Entry(40092, erdfUByte, 6, QByteArray("h\0i\0\0\0", 6)), "hi"},
      {Entry(37500, erdfUndefined, 3, "abc"), "Size: 3 bytes"},
      {Entry(0, erdfUShort, 1, Short(1)), "1"},
      {Entry(0xABCD, erdfUndefined, 3, "a\1b"), "a.b"},
      {Entry(0, erdfUByte, 4, QByteArray("\2\2\0\0", 4), ttGPS), "2.2"},
      {Entry(5, erdfUByte, 1, QByteArray(1, '\1'), ttGPS), "Below sea level"},
      // A GPS time some phones store as text is shown as stored.
      {Entry(7, erdfURational, 3, Rat(17, 1) + Rat(8, 1) + Rat(2950, 100), ttGPS), "17:08:29.5 UTC"},
      {Entry(7, erdfString, 26, QByteArray("17,00000,8,00000,29,00000\0", 26), ttGPS), "17,00000,8,00000,29,00000"},
      {Entry(7, erdfSRational, 3, Rat(17, 1) + Rat(8, 1) + Rat(29, 1), ttGPS), "17:08:29 UTC"},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(Format(c.Tag), QString::fromUtf8(c.Text)) << "tag " << c.Tag.TagNo;
}

TEST_F(ExifFormat, NamesAndLookups)
{
  TTIFFTag unknown = Entry(0xABCD, erdfUShort, 1, Short(1));
  ReadTiffTableData(unknown);
  EXPECT_EQ(unknown.Name, "Unknown (0xABCD)");
  TTIFFTag zero = Entry(0, erdfUShort, 1, Short(1));
  ReadTiffTableData(zero);
  EXPECT_EQ(zero.Name, "Unknown");
  // The search by name ignores case and returns -1 when nothing matches.
  EXPECT_EQ(FindExifTagNo("tiff/epstandardid"), 37398);
  EXPECT_EQ(FindExifTagNo("Make"), 271);
  EXPECT_EQ(FindExifTagNo("NoSuchTag"), -1);
  // Adding or removing a table row means changing these counts too.
  EXPECT_EQ(ExifTagTableCount, 251);
  EXPECT_EQ(GPSTableCount, 31);
}

TEST_F(ExifFormat, ManyValuesAreCutAtTwenty)
{
  QByteArray raw;
  // One value more than the limit: the twenty-first is replaced by the dots.
  for (int i = 1; i <= 21; ++i)
    raw += Short(uint16_t(i));
  const QString text = Format(Entry(0xABCD, erdfUShort, 21, raw));
  EXPECT_TRUE(text.startsWith("1, 2, 3")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("19, 20 ...")) << text.toStdString();
}

TEST_F(ExifFormat, DateTimes)
{
  TTIFFTag tag = Entry(36867, erdfString, 20, QByteArray("2003:11:23 18:07:37\0", 20));
  TGPSData gps;
  ReadTiffTableData(tag);
  FormatEXIFTiffTag(tag, gps);
  EXPECT_EQ(tag.SortType, estDateTime);
  // Compared in UTC, so the time zone of the machine does not shift the result.
  EXPECT_EQ(DoubleToDateTime(tag.ValueDateTime), QDateTime(QDate(2003, 11, 23), QTime(18, 7, 37), Qt::UTC));
  // The shown text is made from the parsed date, not copied from the entry.
  EXPECT_EQ(tag.ValueString, FormatDateTimeValue(tag.ValueDateTime));
  // A camera's blank date, an all-zero date and a short text keep their text and give no date.
  for (const char *text : {"    :  :     :  :  ", "0000:00:00 00:00:00", "2003:11:23"}) {
    TTIFFTag t = Entry(306, erdfString, 20, QByteArray(text) + '\0');
    ReadTiffTableData(t);
    FormatEXIFTiffTag(t, gps);
    EXPECT_EQ(t.ValueDateTime, 0.0) << text;
    EXPECT_EQ(t.ValueString, QString(text).trimmed()) << text;
  }
}

TEST_F(ExifFormat, UnicodeCommentFollowsTheByteOrder)
{
  // An eight-byte code comes first, then two bytes per character, low byte first here and high
  // byte first in the other; the flag has to match.
  const QByteArray le = QByteArray("UNICODE\0", 8) + QByteArray("h\0i\0", 4);
  const QByteArray be = QByteArray("UNICODE\0", 8) + QByteArray("\0h\0i", 4);
  EXPECT_EQ(GetEXIFUserComment(le, false), "hi");
  EXPECT_EQ(GetEXIFUserComment(be, true), "hi");
}

// Degrees, minutes and seconds only from RATIONAL and SRATIONAL values; a
// coordinate stored otherwise (some phones write text) shows as stored.
TEST_F(ExifFormat, GpsCoordinates)
{
  // The seconds come as 1800/100, so the value is 52 + 22/60 + 18/3600 = 52.371667.
  const QByteArray dms = Rat(52, 1) + Rat(22, 1) + Rat(1800, 100);
  const QByteArray negative = SRat(-40, 1) + SRat(-26, 1) + SRat(-4614, 100);
  const struct {
    const char *Name;
    TTIFFTag Tag;
    const char *Text;
    // Decimal degrees, below zero for south and west, and 0 where the entry holds no rationals. A
    // part with a zero denominator counts as 0, so 13, 24/0, 0 gives 13. Parts of both signs are
    // summed first: 40 - 26/60 is 39.566667, shown as 39° 34'.
    double Value;
    bool Referenced = true; // the directory holds the references S and W
  } cases[] = {
      {"rational latitude", Entry(2, erdfURational, 3, dms, ttGPS), "52° 22' 18.00'' South", -52.371666},
      {"rational longitude", Entry(4, erdfURational, 3, Rat(13, 1) + Rat(24, 1) + Rat(0, 1), ttGPS),
       "13° 24' 0.00'' West", -13.4},
      {"rational destination: no reference", Entry(20, erdfURational, 3, dms, ttGPS), "52° 22' 18.00''", 52.371666},
      {"text", Entry(2, erdfString, 10, QByteArray("52.371667\0", 10), ttGPS), "52.371667", 0},
      {"text with minutes", Entry(4, erdfString, 13, QByteArray("13,24.5000E \0", 13), ttGPS), "13,24.5000E", 0},
      {"undefined bytes", Entry(2, erdfUndefined, 8, "52 22 18", ttGPS), "52 22 18", 0},
      {"signed rationals", Entry(2, erdfSRational, 3, dms, ttGPS), "52° 22' 18.00'' South", -52.371666},
      {"signed rationals without a denominator", Entry(4, erdfSRational, 3, Rat(13, 1) + Rat(24, 0) + Rat(0, 1), ttGPS),
       "13° 0' 0.00'' West", -13},
      // Signed values take their distance from the value and their side from
      // the reference, as exiftool reads them; without one they keep their sign.
      {"negative signed latitude, south", Entry(2, erdfSRational, 3, negative, ttGPS), "40° 26' 46.14'' South",
       -40.44615},
      {"negative signed longitude, west", Entry(4, erdfSRational, 3, negative, ttGPS), "40° 26' 46.14'' West",
       -40.44615},
      {"negative signed latitude without a reference", Entry(2, erdfSRational, 3, negative, ttGPS), "-40° 26' 46.14'' ",
       -40.44615, false},
      {"negative signed destination", Entry(22, erdfSRational, 3, negative, ttGPS), "-40° 26' 46.14''", -40.44615},
      {"parts of both signs, south", Entry(2, erdfSRational, 3, SRat(40, 1) + SRat(-26, 1) + SRat(0, 1), ttGPS),
       "39° 34' 0.00'' South", -39.566666},
  };
  for (const auto &c : cases) {
    TGPSData gps;
    // The references must be formatted first, since gps carries S and W to the coordinate that
    // follows. A new gps for each case keeps them from leaking into the next. Tags 20 and 22 take
    // no notice of them.
    if (c.Referenced) {
      Format(Entry(1, erdfString, 2, QByteArray("S\0", 2), ttGPS), &gps);
      Format(Entry(3, erdfString, 2, QByteArray("W\0", 2), ttGPS), &gps);
    }
    TTIFFTag tag = c.Tag;
    ReadTiffTableData(tag);
    FormatEXIFTiffTag(tag, gps);
    EXPECT_EQ(tag.ValueString, QString::fromUtf8(c.Text)) << c.Name;
    EXPECT_NEAR(tag.ValueFloat, c.Value, 1e-5) << c.Name;
  }
  EXPECT_EQ(Format(Entry(7, erdfURational, 3, Rat(14, 1) + Rat(5, 1) + Rat(3, 1), ttGPS)), "14:05:03 UTC");
}

TEST_F(ExifFormat, NumberPatterns)
{
  // In a pattern 0 is a digit that has to appear, # one that is dropped when it would be a
  // trailing zero, and the x is copied. So 2 becomes 2.0 under 0.0# and 5 becomes 05 under 00.#,
  // with no point left over. As a double 1.005 lies just under that value, so it rounds to 1.00
  // and shows as 1, and -0.001 loses its minus sign.
  struct {
    double Value;
    const char *Pattern, *Text;
  } cases[] = {{2.2, "0.0#", "2.2"}, {2.0, "0.0#", "2.0"},  {1.005, "0.##", "1"}, {4.567, "0.##x", "4.57x"},
               {5, "00.#", "05"},    {-0.001, "0.##", "0"}, {3.25, "0", "3"}};
  for (const auto &c : cases)
    EXPECT_EQ(FormatFloatPattern(c.Value, c.Pattern), c.Text) << c.Value << " " << c.Pattern;
}
