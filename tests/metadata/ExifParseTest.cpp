// Whole files through the container: segment walk, directory walk, faults.

#include "MetaTestUtil.h"
#include "common/TestUtil.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QBuffer>
#include <QLocale>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Builds small TIFF blocks in memory, wraps them as JPEG segments or writes them out as TIFF
// files, and checks what the metadata reader makes of them. CameraTiff supplies the well-formed
// picture, while the fault tests put their own directories together with TTiffBuilder. The bytes
// go in through LoadFromFile, which brings the file name and container into play, or through
// LoadFromJpegData straight from memory. The tests then compare tag names in order, converted
// values and derived fields such as ImageRotation. Several of them load twice into one TExifInfo,
// so a load has to clear what the previous one left.
QByteArray CameraTiff(bool aMotorola, uint16_t aOrientation = 6, const char *aLatRef = "S")
{
  TTiffBuilder b(aMotorola);
  // AddDir returns the index that later calls take as their first argument. Directory 0 exists
  // from the start, and a new directory is reached by the walk through an AddLink entry.
  const int exif = b.AddDir(), gps = b.AddDir();
  b.AddAscii(0, 271, "Canon");
  b.AddAscii(0, 272, "Canon PowerShot S40");
  b.AddShort(0, 274, aOrientation);
  b.AddLink(0, 34665, exif);
  b.AddLink(0, 34853, gps);
  b.AddRationals(exif, 33434, {{1, 125}});
  b.AddAscii(exif, 36867, "2003:11:23 18:07:37");
  // A null reference leaves tag 1 out altogether, which gives a latitude without a hemisphere.
  if (aLatRef)
    b.AddAscii(gps, 1, aLatRef);
  // Degrees, minutes and seconds as fractions: 52/1, 22/1 and 1800/100 = 18.00 seconds.
  b.AddRationals(gps, 2, {{52, 1}, {22, 1}, {1800, 100}});
  return b.Build();
}

// Keeps the order of Tags, so comparing the result checks the order of the walk as well as which
// tags were found.
QStringList Names(const TExifInfo &aInfo)
{
  QStringList names;
  for (const TEXIFTag &t : aInfo.Tags)
    names << t.Name;
  return names;
}

class ExifParse : public ::testing::Test {
protected:
  // The default locale is shared by the whole process. The expected strings use a decimal point,
  // as in "-52.371667", so the tests must not depend on the machine's locale.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
  TTempFolder fFolder;
};

} // namespace

TEST_F(ExifParse, WalkOrderAndContainerFields)
{
  // Both byte orders must give the same tags and values; just MotorolaOrder differs.
  for (bool motorola : {false, true}) {
    // XMP uses the same marker, 0xE1, as EXIF. Placed first, it makes the loader go past an APP1
    // segment that is not EXIF.
    const QByteArray xmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
    const QString file = fFolder.Write("camera.JPG", JpegFile(xmp + ExifSegment(CameraTiff(motorola))));
    TExifInfo info;
    ASSERT_TRUE(info.LoadFromFile(file, hptEXIF));
    // The tags of a linked directory come before the tag of the link itself, so ExposureTime
    // precedes ExifOffset. The one stored latitude yields two entries, the decimal GPSLatitudeDeg
    // and then the formatted GPSLatitude.
    EXPECT_EQ(Names(info),
              QStringList({"Make", "Model", "Orientation", "ExposureTime", "DateTimeOriginal", "ExifOffset",
                           "GPSLatitudeRef", "GPSLatitudeDeg", "GPSLatitude", "GPSInfoIFDPointer"}));
    EXPECT_EQ(info.CameraMakeID, "Canon");
    EXPECT_EQ(info.CameraModel, "Canon PowerShot S40");
    EXPECT_EQ(info.ImageRotation, 270);
    EXPECT_EQ(info.MotorolaOrder, motorola);
    // The look-up ignores case and surrounding spaces.
    EXPECT_EQ(info.GetStringValue(" exposuretime "), "1/125 s");
    // 52 + 22/60 + 18/3600 = 52.371667, negative because the reference is "S".
    EXPECT_EQ(info.GetStringValue("GPSLatitudeDeg"), "-52.371667");
    EXPECT_EQ(info.GetDataType("DateTimeOriginal"), estDateTime);
    EXPECT_NE(info.GetDateTimeValue("DateTimeOriginal"), 0.0);
    EXPECT_EQ(info.GetStringValue("NoSuchTag"), "");
  }
}

TEST_F(ExifParse, Rotations)
{
  // Indexed by the orientation value; index 0 is a filler, as the loop starts at 1. Orientations
  // 3, 6 and 8 are plain rotations, while the mirrored ones 2, 4, 5 and 7 are expected to give 0.
  const int expected[9] = {0, 0, 0, 180, 0, 0, 270, 0, 90};
  for (uint16_t o = 1; o <= 8; ++o) {
    TExifInfo info;
    info.LoadFromJpegData(JpegFile(ExifSegment(CameraTiff(false, o))), hptEXIF);
    EXPECT_EQ(info.ImageRotation, expected[o]) << o;
  }
}

TEST_F(ExifParse, SegmentsAndComments)
{
  // Twenty filler bytes under the APP13 marker, which must not turn up as the IPTC section.
  const QByteArray shortApp13 = Segment(0xED, QByteArray(20, 'x'));
  const QByteArray first = Segment(0xFE, "first"), second = Segment(0xFE, " second ");
  const QString both = fFolder.Write("c.jpeg", JpegFile(shortApp13 + first + second));
  TExifInfo info;
  EXPECT_TRUE(info.LoadFromFile(both, hptJPEGComment));
  // With two comment segments the first one wins.
  EXPECT_EQ(info.GetJpegComment(), "first");
  EXPECT_EQ(TExifInfo::LoadJpegComment(both), "first");
  EXPECT_TRUE(info.IPTCSection().Data.isEmpty());

  const QString none = fFolder.Write("n.jpg", JpegFile(Segment(0xE0, "JFIF")));
  EXPECT_FALSE(info.LoadFromFile(none, hptEXIF));
  // The same object held "first" from the load before; a load that returns false must still clear
  // it.
  EXPECT_EQ(info.GetJpegComment(), "");
  EXPECT_FALSE(info.ContainsEXIFInformation());

  for (const char *name : {"x.jpe", "x.png", "missing.jpg"}) {
    // The missing file is deliberately not written: LoadFromFile has to answer false for it, not
    // throw.
    if (QString(name) != "missing.jpg")
      fFolder.Write(name, JpegFile(first));
    EXPECT_FALSE(info.LoadFromFile(fFolder.File(name), hptEXIF)) << name;
  }
}

// Each broken file keeps the tags decoded before the fault and ends safely.
TEST_F(ExifParse, BrokenDirectories)
{
  // Names lists the tags expected to come out of Tiff, in walk order.
  struct TCase {
    const char *Name;
    QByteArray Tiff;
    QStringList Names;
  };
  QList<TCase> cases;
  {
    TTiffBuilder b;
    b.AddAscii(0, 271, "Loop");
    // Entering directory 0 again would list Make twice or keep the walk going round. The link is
    // still listed as a tag, but not followed.
    b.AddLink(0, 34665, 0); // points back at IFD0
    cases.append({"loop", b.Build(), {"Make", "ExifOffset"}});
  }
  // An unreadable entry is passed over alone; the walk goes on after it.
  {
    TTiffBuilder b;
    b.AddAscii(0, 271, "Zero");
    // The arguments of Add are directory, tag, type, count and value bytes, so the count can be
    // made to disagree with the data.
    b.Add(0, 272, 2, 0, {});
    b.AddShort(0, 274, 1);
    cases.append({"count 0", b.Build(), {"Make", "Orientation"}});
  }
  {
    TTiffBuilder b;
    b.AddAscii(0, 271, "Far");
    b.Add(0, 272, 2, 0x10000000, QByteArray(8, 'x')); // value far past the end
    b.AddShort(0, 274, 1);
    cases.append({"value past the end", b.Build(), {"Make", "Orientation"}});
  }
  {
    TTiffBuilder b;
    b.AddAscii(0, 271, "Huge");
    // 0x40000000 * 8 is 0x200000000, whose low 32 bits are 0. A bounds check on the wrapped
    // product would see an empty value and let it through.
    b.Add(0, 272, 12, 0x40000000, QByteArray(8, 'x')); // count * 8 wraps in 32 bits
    b.AddShort(0, 274, 1);
    cases.append({"count times size", b.Build(), {"Make", "Orientation"}});
  }
  {
    TTiffBuilder b;
    b.Add(0, 271, 13, 1, QByteArray(4, 'x')); // no TIFF type
    b.AddShort(0, 274, 1);
    cases.append({"unknown type", b.Build(), {"Orientation"}});
  }
  {
    TTiffBuilder b;
    b.AddAscii(0, 271, "Cut");
    b.AddShort(0, 274, 1);
    QByteArray tiff = b.Build();
    // 8 bytes of header, 2 of entry count, 12 for the first entry and half of the second, 28 in
    // all. "Cut" is short enough to sit inside its own entry, so Make survives the cut.
    tiff.truncate(8 + 2 + 12 + 6); // second entry cut short
    cases.append({"cut entry", tiff, {"Make"}});
  }
  // 8 points at the first directory, just behind the header, and 0x80000000 is negative as a
  // signed 32-bit number. The tag is listed in both cases.
  for (uint32_t offset : {8u, 0x80000000u}) {
    TTiffBuilder b;
    b.AddLong(0, 34665, offset); // not followed
    cases.append({"small or negative EXIF offset", b.Build(), {"ExifOffset"}});
  }
  for (const TCase &c : cases) {
    TExifInfo info;
    info.LoadFromJpegData(JpegFile(ExifSegment(c.Tiff)), hptEXIF);
    EXPECT_EQ(Names(info), c.Names) << c.Name;
  }
}

// A damaged entry first in each directory, as some cameras write one, costs
// that entry alone: the camera and the place are still read.
TEST_F(ExifParse, UnreadableEntriesKeepMakeModelAndGps)
{
  TTiffBuilder b;
  const int exif = b.AddDir(), gps = b.AddDir();
  b.Add(0, 270, 2, 0x7FFFFFFF, QByteArray(8, 'x')); // description far past the end
  b.AddAscii(0, 271, "Canon");
  b.Add(0, 0xC4A5, 0, 1, QByteArray(4, '\0')); // type 0
  b.AddAscii(0, 272, "Canon PowerShot S40");
  b.AddLink(0, 34665, exif);
  b.AddLink(0, 34853, gps);
  b.Add(exif, 37510, 7, 0, {}); // a comment with no bytes
  b.AddRationals(exif, 33434, {{1, 125}});
  // The GPS directory, too, starts with an entry of count 0; the references and coordinates after
  // it must still be read.
  b.Add(gps, 0, 1, 0, {});
  b.AddAscii(gps, 1, "S");
  b.AddRationals(gps, 2, {{52, 1}, {22, 1}, {1800, 100}});
  b.AddAscii(gps, 3, "E");
  b.AddAscii(gps, 4, "13.4"); // a phone's text coordinate
  TExifInfo info;
  ASSERT_TRUE(info.LoadFromJpegData(JpegFile(ExifSegment(b.Build())), hptEXIF));
  EXPECT_EQ(info.CameraMakeID, "Canon");
  EXPECT_EQ(info.CameraModel, "Canon PowerShot S40");
  EXPECT_EQ(info.GetStringValue("ExposureTime"), "1/125 s");
  EXPECT_EQ(info.GetStringValue("GPSLatitude"), QString::fromUtf8("52° 22' 18.00'' South"));
  EXPECT_EQ(info.GetStringValue("GPSLatitudeDeg"), "-52.371667");
  EXPECT_EQ(info.GetStringValue("GPSLongitude"), "13.4");
  // A longitude stored as text is shown as it stands, with no decimal entry derived from it.
  EXPECT_FALSE(Names(info).contains("GPSLongitudeDeg"));
  EXPECT_EQ(Names(info), QStringList({"Make", "Model", "ExposureTime", "ExifOffset", "GPSLatitudeRef", "GPSLatitudeDeg",
                                      "GPSLatitude", "GPSLongitudeRef", "GPSLongitude", "GPSInfoIFDPointer"}));
}

TEST_F(ExifParse, BadSegmentAfterExifKeepsItsTags)
{
  // The EXIF segment is whole, but the byte after it is "g" where a marker's 0xFF is required.
  const QByteArray data = QByteArray("\xFF\xD8", 2) + ExifSegment(CameraTiff(false)) + "garbage";
  const QString file = fFolder.Write("bad.jpg", data);
  TExifInfo info;
  try {
    info.LoadFromFile(file, hptEXIF);
    ADD_FAILURE() << "no error";
  } catch (const EExifError &e) {
    // The error speaks of IPTC although hptEXIF was asked for: the EXIF tags are in place by the
    // time the walk fails, so a caller that catches the error can still use them.
    EXPECT_STREQ(e.what(), "Unable to load IPTC information. Invalid Jpeg section marker. Jpeg section does not "
                           "start with $FF.");
  }
  EXPECT_EQ(info.CameraMakeID, "Canon");
  // A segment cut short by the end of the file just ends the walk.
  EXPECT_TRUE(info.LoadFromJpegData(QByteArray("\xFF\xD8", 2) + ExifSegment(CameraTiff(false)) + "\xFF\xFE\x10\x00ab",
                                    hptEXIF));
  EXPECT_EQ(info.CameraMakeID, "Canon");
}

TEST_F(ExifParse, GpsReferencesDoNotCarryOver)
{
  TExifInfo info;
  info.LoadFromJpegData(JpegFile(ExifSegment(CameraTiff(false))), hptEXIF);
  EXPECT_TRUE(info.GetStringValue("GPSLatitude").endsWith("South"));
  // Loads into the same object a picture without a latitude reference; the "S" of the first load
  // must not reach it.
  info.LoadFromJpegData(JpegFile(ExifSegment(CameraTiff(false, 1, nullptr))), hptEXIF);
  // Without a reference the text ends in the space that would have come before "South".
  EXPECT_EQ(info.GetStringValue("GPSLatitude"), QString::fromUtf8("52° 22' 18.00'' "));
  EXPECT_EQ(info.GetStringValue("GPSLatitudeDeg"), "52.371667");
}

TEST_F(ExifParse, GpsReferencesStoredAfterTheirCoordinatesStillSignThem)
{
  TTiffBuilder b;
  const int gps = b.AddDir();
  b.AddLink(0, 34853, gps);
  b.AddRationals(gps, 2, {{39, 1}, {44, 1}, {2400, 100}});
  b.AddRationals(gps, 4, {{104, 1}, {52, 1}, {1200, 100}});
  b.AddAscii(gps, 1, "S");
  b.AddAscii(gps, 3, "W");
  TExifInfo info;
  ASSERT_TRUE(info.LoadFromJpegData(JpegFile(ExifSegment(b.Build())), hptEXIF));
  EXPECT_EQ(info.GetStringValue("GPSLatitudeDeg"), "-39.74");
  EXPECT_EQ(info.GetStringValue("GPSLongitudeDeg"), "-104.87");
  EXPECT_TRUE(info.GetStringValue("GPSLongitude").endsWith(" West"));
  EXPECT_EQ(info.GetStringValue("GPSLongitudeRef"), "West");
}

TEST_F(ExifParse, TwoThreadsAtOnce)
{
  // The two pictures differ in byte order, hemisphere and orientation, so state shared between
  // parses would show as a wrong suffix or rotation.
  const QByteArray south = JpegFile(ExifSegment(CameraTiff(false, 3, "S")));
  const QByteArray north = JpegFile(ExifSegment(CameraTiff(true, 8, "N")));
  // Each thread counts into its own integer, which is read after both joins, so the test itself
  // needs no lock.
  auto run = [](const QByteArray &aData, const QString &aExpected, int aRotation, int *aFailures) {
    for (int i = 0; i < 300; ++i) {
      TExifInfo info;
      info.LoadFromJpegData(aData, hptEXIF);
      if (!info.GetStringValue("GPSLatitude").endsWith(aExpected) || info.ImageRotation != aRotation)
        ++*aFailures;
    }
  };
  int f1 = 0, f2 = 0;
  std::thread a(run, south, "South", 180, &f1), b(run, north, "North", 90, &f2);
  a.join();
  b.join();
  EXPECT_EQ(f1 + f2, 0);
}

TEST_F(ExifParse, TiffFileWithIptc)
{
  TTiffBuilder b(true);
  b.AddAscii(0, 271, "Scanner");
  const QByteArray iptc = Dataset(2, 120, "A caption") + Dataset(2, 25, "tree");
  b.Add(0, 33723, 7, uint32_t(iptc.size()), iptc);
  const QString file = fFolder.Write("scan.tiff", b.Build());
  TExifInfo info;
  ASSERT_TRUE(info.LoadFromFile(file, hptEXIF));
  // The block is listed as a tag but not shown as text; its datasets can be looked up after
  // ParseIPTC.
  EXPECT_EQ(info.GetStringValue("IPTC/NAA"), "Binary object");
  info.ParseIPTC();
  EXPECT_EQ(info.IPTC->ValueStringByTagName("Caption"), "A caption");
  EXPECT_TRUE(info.LoadFromFile(file, hptIPTC));
  TIPTCTag tag;
  EXPECT_TRUE(ReadIPTCTagFromFile(file, "Caption", tag));
  EXPECT_EQ(tag.ValueString, "A caption");
  // A sound TIFF without tag 33723 gives false.
  EXPECT_FALSE(ReadIPTCTagFromFile(fFolder.Write("plain.tif", CameraTiff(false)), "Caption", tag));
  // "XX" stands where a TIFF has its byte order mark, "II" or "MM". Unlike a missing file, this is
  // reported by an exception.
  const QString broken = fFolder.Write("broken.tif", "XX*\0");
  EXPECT_THROW(info.LoadFromFile(broken, hptEXIF), EExifError);
}

TEST_F(ExifParse, SingleTagReaders)
{
  const QString file = fFolder.Write("one.jpg", JpegFile(ExifSegment(CameraTiff(true))));
  TEXIFTag tag;
  ASSERT_TRUE(ReadEXIFGeneralTagFromFile(file, 33434, tag));
  EXPECT_EQ(tag.ValueString, "1/125 s");
  EXPECT_EQ(tag.Name, "ExposureTime");
  EXPECT_FALSE(ReadEXIFGeneralTagFromFile(file, 2, tag)); // the GPS directory is not searched
  EXPECT_FALSE(ReadEXIFGeneralTagFromFile(fFolder.File("missing.jpg"), 271, tag));
  // CameraTiff writes no maker note, so there is no maker tag to find.
  EXPECT_FALSE(ReadEXIFMakerTagFromFile(file, "ImageType", tag));
  TTiffBuilder loop;
  loop.AddLink(0, 34665, 0);
  // Tag 271 is absent and the link leads back to its own directory, so the search must stop
  // without a match.
  EXPECT_FALSE(ReadEXIFGeneralTagFromFile(fFolder.Write("loop.jpg", JpegFile(ExifSegment(loop.Build()))), 271, tag));
}

// One pass finds the first EXIF and IPTC segments in either order, as the
// single-segment finder does; those met before a damaged segment are kept.
TEST_F(ExifParse, OnePassFindsBothSegments)
{
  const QByteArray exif = ExifSegment(CameraTiff(false)), iptc = Segment(0xED, "Photoshop 3.0");
  const QByteArray xmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
  const struct {
    const char *Name;
    QByteArray Data;
    bool Exif, Iptc, Throws;
  } kCases[] = {
      {"exif then iptc", JpegFile(exif + iptc), true, true, false},
      {"iptc then exif", JpegFile(iptc + exif), true, true, false},
      {"xmp first: the first APP1 counts", JpegFile(xmp + exif + iptc), false, true, false},
      {"neither", JpegFile(Segment(0xE0, "JFIF")), false, false, false},
      {"bad segment after exif", QByteArray("\xFF\xD8", 2) + exif + "garbage" + iptc, true, false, true},
      {"no JPEG", QByteArray("GIF89a"), false, false, false},
  };
  for (const auto &c : kCases) {
    QBuffer buffer;
    buffer.setData(c.Data);
    buffer.open(QIODevice::ReadOnly);
    TJpegSection exifSection, iptcSection;
    bool threw = false;
    try {
      // Each pair names a marker and the section to fill: 225 is 0xE1 (APP1) and 237 is 0xED
      // (APP13). A section whose marker is not met keeps a different Marker value, which the
      // checks below rely on.
      Get_JPEG_Sections(buffer, {{225, &exifSection}, {237, &iptcSection}});
    } catch (const EExifError &) {
      threw = true;
    }
    EXPECT_EQ(threw, c.Throws) << c.Name;
    // The marker alone is not enough: with XMP first, APP1 is found but fails the header check.
    EXPECT_EQ(exifSection.Marker == 225 && IsValidJPEGEXIFHeader(TByteView(exifSection.Data)), c.Exif) << c.Name;
    EXPECT_EQ(iptcSection.Marker == 237, c.Iptc) << c.Name;
    if (c.Iptc) {
      EXPECT_TRUE(iptcSection.Data.endsWith("Photoshop 3.0")) << c.Name;
    }
    // The single-segment finder agrees.
    if (!c.Throws) {
      // The first pass has moved the read position, so the second search must start from the
      // beginning again.
      buffer.seek(0);
      TJpegSection single;
      EXPECT_EQ(Get_IPTC_Section(buffer, single), c.Iptc) << c.Name;
    }
  }
}
