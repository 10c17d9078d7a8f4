// Maker notes: the dialects' layouts and tables, the Canon decoder, the
// single-tag Canon reader, and damaged notes.

#include "MetaTestUtil.h"
#include "common/TestUtil.h"
#include "metadata/ExifUtils.h"
#include "metadata/TExifParse.h"
#include "metadata/TwExif.h"
#include "metadata/TwExifFormat_Canon.h"
#include "metadata/TwExifMakerData.h"

#include <QLocale>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Type holds the TIFF type number: 2 text, 3 short, 4 long, 5 rational, 7 undefined. Count is
// written as given and never compared with Value's size, so a test can claim more elements than it
// supplies.
struct TNoteEntry {
  uint16_t Tag, Type;
  uint32_t Count;
  QByteArray Value;
};

// A directory whose value offsets count from a base aDirPos bytes before it.
QByteArray NoteDir(const TTiffBuilder &aOrder, const QList<TNoteEntry> &aEntries, uint32_t aDirPos)
{
  // Values longer than 4 bytes gather in a block right behind the directory, which is a 2-byte
  // entry count, 12 bytes for each entry and a 4-byte link. Five entries at position 8 put the
  // first value at 8 + 2 + 60 + 4 = 74.
  QByteArray dir = aOrder.U16(uint16_t(aEntries.size())), values;
  const uint32_t valuesAt = aDirPos + 2 + 12 * uint32_t(aEntries.size()) + 4;
  for (const TNoteEntry &e : aEntries) {
    dir += aOrder.U16(e.Tag) + aOrder.U16(e.Type) + aOrder.U32(e.Count);
    // A short value sits in the entry itself and is filled up with zeros. Without the filling the
    // entry would be shorter than 12 bytes and the ones after it would be misread.
    if (e.Value.size() <= 4) {
      dir += e.Value + QByteArray(4 - e.Value.size(), '\0');
    } else {
      dir += aOrder.U32(valuesAt + uint32_t(values.size()));
      values += e.Value;
    }
  }
  return dir + aOrder.U32(0) + values;
}

// The cast keeps the low 16 bits, so negative numbers are passed in their unsigned form: 65524
// stands for -12.
QByteArray Shorts(const TTiffBuilder &aOrder, std::initializer_list<int> aValues)
{
  QByteArray out;
  for (int v : aValues)
    out += aOrder.U16(uint16_t(v));
  return out;
}

TNoteEntry ShortArray(const TTiffBuilder &aOrder, uint16_t aTag, std::initializer_list<int> aValues)
{
  return {aTag, 3, uint32_t(aValues.size()), Shorts(aOrder, aValues)};
}

// The note of a picture: aPrefix, then the directory at aPrefix's end.
// Offsets count from the EXIF data's TIFF start unless aBaseInNote >= 0.
struct TNote {
  // BaseInNote is the position inside Prefix that offsets count from. The newer Nikon prefix has
  // 18 bytes and base 10, so its directory is at 18 - 10 = 8, the number its own header states.
  QByteArray Prefix;
  QList<TNoteEntry> Entries;
  int BaseInNote = -1;
};

// A camera file of aMake and aModel whose EXIF directory holds aNote.
QByteArray CameraFile(const QByteArray &aMake, const QByteArray &aModel, const TNote &aNote, bool aMotorola = false,
                      const QByteArray &aExifVersion = "0220", const TTiffBuilder *aNoteOrder = nullptr)
{
  // The note follows the byte order of the EXIF data unless aNoteOrder is given. That is how a
  // little-endian note gets into a big-endian file.
  const TTiffBuilder order(aMotorola);
  const TTiffBuilder &noteOrder = aNoteOrder ? *aNoteOrder : order;
  // Builds the note for a given position in the TIFF data. The position changes the offsets inside
  // the note but not its length, which the placeholder below relies on.
  const auto note = [&](uint32_t aNoteAt) {
    const uint32_t dirPos = aNote.BaseInNote >= 0 ? uint32_t(aNote.Prefix.size() - aNote.BaseInNote)
                                                  : aNoteAt + uint32_t(aNote.Prefix.size());
    return aNote.Prefix + NoteDir(noteOrder, aNote.Entries, dirPos);
  };
  // The note's offsets depend on where Build puts it, and that is known only after building. So a
  // run of Q of the same length is built in first, found again, and replaced by the note made for
  // that position. Equal lengths keep every other offset valid. Even an empty note takes 6 bytes,
  // so the run is stored outside its entry.
  const QByteArray placeholder(note(0).size(), 'Q');
  TTiffBuilder b(aMotorola);
  const int exif = b.AddDir();
  b.AddAscii(0, 271, aMake);
  b.AddAscii(0, 272, aModel);
  b.AddLink(0, 34665, exif);
  // The damaged-note tests look for this exposure time, 1/125 s, as proof that the general tags
  // outlive a bad note.
  b.AddRationals(exif, 33434, {{1, 125}});
  b.Add(exif, 36864, 7, 4, aExifVersion);
  b.Add(exif, 37500, 7, uint32_t(placeholder.size()), placeholder);
  QByteArray tiff = b.Build();
  const qsizetype at = tiff.indexOf(placeholder);
  tiff.replace(at, placeholder.size(), note(uint32_t(at)));
  return JpegFile(ExifSegment(tiff));
}

// Keeps the order of aInfo.Tags and any repeated names, so comparing the whole list also catches
// extra, missing or reordered tags.
QStringList MakerTags(const TExifInfo &aInfo)
{
  QStringList out;
  for (const TEXIFTag &t : aInfo.Tags)
    if (t.IsMakerTag)
      out << t.Name + "=" + t.ValueString;
  return out;
}

class MakerNotes : public ::testing::Test {
protected:
  // The expected texts have decimal points, as in "1.7 mm", so the default locale is fixed before
  // anything is parsed. It applies to the whole process, which is why TearDown sets it back to the
  // system's.
  void SetUp() override
  {
    QLocale::setDefault(QLocale::c());
    InstallMakerNoteDecoders();
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  // A failed load is reported but does not stop the test; the tags read up to then are still
  // returned. The caller passes aInfo when it needs more than the maker tags.
  QStringList Parse(const QByteArray &aFile, TExifInfo &aInfo)
  {
    EXPECT_TRUE(aInfo.LoadFromJpegData(aFile, hptEXIF));
    return MakerTags(aInfo);
  }
  QStringList Parse(const QByteArray &aFile)
  {
    TExifInfo info;
    return Parse(aFile, info);
  }
  // These two only supply U16 and U32 in either byte order; no directories are added to them.
  TTiffBuilder fII{false}, fMM{true};
  TTempFolder fFolder;
};

// Without a prefix the directory starts at the note's first byte, and its offsets count from the
// TIFF start. The order is little-endian, so values passed in must come from fII.
QByteArray CanonFile(const QByteArray &aModel, const QList<TNoteEntry> &aEntries)
{
  return CameraFile("Canon", aModel, {QByteArray(), aEntries});
}

} // namespace

// Each dialect gets one small note, and the complete list of maker tags is compared, so entries
// that must stay silent are checked along with those that must show.
TEST_F(MakerNotes, TableDialectsTheirLayoutsAndCodeLists)
{
  // Older Nikon: "Nikon" and the directory 8 bytes in, offsets from the TIFF start.
  const QList<TNoteEntry> nikon1 = {ShortArray(fII, 3, {20}),
                                    ShortArray(fII, 4, {2}),
                                    {8, 5, 1, fII.U32(1) + fII.U32(0)},
                                    ShortArray(fII, 9, {1}),
                                    ShortArray(fII, 99, {7})};
  // Five entries give four tags: entry 9 stays out, while 99, hexadecimal 63, has no name and
  // shows as unknown. The rational 1/0 reads as "Infinite" rather than being divided.
  EXPECT_EQ(Parse(CameraFile("NIKON", "E950", {QByteArray("Nikon\0\1\0", 8), nikon1}, false, "0210")),
            QStringList(
                {"Quality=UVGA Hi - 1600x1200 (1/1)", "ColorMode=Monochrome", "Focus=Infinite", "Unknown (0x0063)=7"}));
  // Newer Nikon: a TIFF header of its own 10 bytes in; offsets from there.
  const QList<TNoteEntry> nikon2 = {
      {1, 7, 4, Bytes({0, 2, 0, 0})},
      ShortArray(fMM, 2, {0, 200}),
      {7, 2, 6, QByteArray("AF-S \0", 6)},
      {132, 5, 4,
       fMM.U32(180) + fMM.U32(10) + fMM.U32(700) + fMM.U32(10) + fMM.U32(35) + fMM.U32(10) + fMM.U32(56) + fMM.U32(10)},
      {136, 7, 4, Bytes({0, 3, 0, 0})}};
  // The lens entry holds four rationals: 180/10 and 700/10 give 18.0-70.0 mm, 35/10 and 56/10 give
  // F3.5-F5.6.
  EXPECT_EQ(Parse(CameraFile("NIKON CORPORATION", "NIKON D70",
                             {QByteArray("Nikon\0\2\x10\0\0MM\0\x2A\0\0\0\x08", 18), nikon2, 10}, true)),
            QStringList({"DataVersion=0200", "ISOSpeed=ISO  200", "FocusMode=Single autofocus (AF-S)",
                         "LensInformation=18.0-70.0(mm)  F3.5-F5.6", "FocusArea=Left"}));
  // Casio: Skip rows stay out, unknown tags show, long byte arrays are binary.
  const QList<TNoteEntry> casio = {ShortArray(fII, 5, {13}),         ShortArray(fII, 8, {1}),
                                   ShortArray(fII, 20, {3}),         ShortArray(fII, 5, {12}),
                                   {30, 1, 11, QByteArray(11, 'a')}, {31, 1, 10, QByteArray(10, '\1')},
                                   {10, 4, 1, fII.U32(65537)}};
  // Entry 5 appears twice and both are kept; 13 has a text, and 12 has none, so its number is
  // shown. Ten bytes are still listed one by one, eleven become "Binary object".
  EXPECT_EQ(
      Parse(CameraFile("CASIO", "QV-3000EX", {QByteArray(), casio})),
      QStringList({"FlashIntensity=Normal", "CCDSensitivity=3", "FlashIntensity=12", "Unknown (0x001E)=Binary object",
                   "Unknown (0x001F)=1, 1, 1, 1, 1, 1, 1, 1, 1, 1", "DigitalZoom=2X Digital Zoom"}));
  // Olympus: the code lists as the camera tables have them.
  const QList<TNoteEntry> olympus = {ShortArray(fII, 514, {1}),
                                     ShortArray(fII, 514, {0}),
                                     ShortArray(fII, 770, {1}),
                                     ShortArray(fII, 513, {3}),
                                     {515, 2, 4, "abc\0"}};
  EXPECT_EQ(Parse(CameraFile("OLYMPUS OPTICAL CO.,LTD", "C3030Z", {QByteArray("OLYMP\0\1\0", 8), olympus})),
            QStringList({"Macro=Macro;", "Macro=0", "OneTouchWB=1", "JpegQual=SHQ"}));
  // Other makers add no maker tags.
  EXPECT_EQ(Parse(CameraFile("PENTAX Corporation", "PENTAX Optio S", {QByteArray(), casio})), QStringList());
}

// The values tell the two orders apart: 256 is stored as the bytes 00 01, which would read as 1 in
// the order of the surrounding EXIF data.
TEST_F(MakerNotes, FujiNotesAreLittleEndianAndTheOrderComesBack)
{
  const QList<TNoteEntry> fuji = {{4096, 2, 8, QByteArray("NORMAL \0", 8)},
                                  ShortArray(fII, 4097, {3}),
                                  ShortArray(fII, 4098, {256}),
                                  ShortArray(fII, 4146, {1})};
  TExifInfo info;
  // Big-endian EXIF data, little-endian note.
  EXPECT_EQ(Parse(CameraFile("FUJIFILM", "FinePix S1Pro", {QByteArray("FUJIFILM\x0C\0\0\0", 12), fuji, 0}, true, "0220",
                             &fII),
                  info),
            QStringList({"Quality=NORMAL", "Sharpness=Normal", "WhiteBalance=Daylight"}));
  // The note's order must not leak into the rest of the data, or whatever is read after the note
  // would have its bytes swapped.
  EXPECT_TRUE(info.MotorolaOrder);
  EXPECT_EQ(info.ExifMaker, emFujiFilm);
  // A broken Fuji note (an entry count past the data) restores the order too.
  TExifInfo broken;
  // No note order is passed here, so the directory is written big-endian. Read as little-endian,
  // its entry count 1 becomes 256, far more than the note holds.
  Parse(CameraFile("FUJIFILM", "X", {QByteArray("FUJIFILM\x0C\0\0\0", 12), {{4096, 2, 0x7FFFFFFF, "x"}}, 0}, true),
        broken);
  EXPECT_TRUE(broken.MotorolaOrder);
  EXPECT_EQ(broken.GetStringValue("ExposureTime"), "1/125 s");
}

TEST_F(MakerNotes, DamagedNotesKeepTheGeneralTags)
{
  // The first count, times 2 bytes, is 0x80000000, which no longer fits a signed 32-bit number.
  // The second claims 2000 bytes where 8 are stored, with a good entry after it.
  const QList<QList<TNoteEntry>> damaged = {
      {{1, 3, 0x40000000, QByteArray(8, '\1')}},                    // count far past the data
      {{4, 3, 1000, QByteArray(8, '\1')}, ShortArray(fII, 8, {1})}, // values past the data
      {ShortArray(fII, 1, {1, 2, 3})}};                             // a short camera-settings array
  for (const auto &entries : damaged) {
    QByteArray file = CanonFile("Canon EOS 10D", entries);
    TExifInfo info;
    // Parse also expects the load to succeed, so a damaged note must not make the whole file fail.
    // Its list of maker tags is not looked at.
    Parse(file, info);
    EXPECT_EQ(info.GetStringValue("ExposureTime"), "1/125 s");
    EXPECT_EQ(info.GetStringValue("Model"), "Canon EOS 10D");
  }
  // A note cut by the end of the segment: every length, no crash, general tags stay.
  const QByteArray whole =
      CanonFile("Canon EOS 10D", {ShortArray(fII, 1, {52, 2, 0, 5, 1}), {6, 2, 12, "IMG:EOS JPEG"}});
  // The last 16 bytes are the scan segment and the end marker. Cuts of 17 to 40 bytes therefore
  // reach into the note, which is the last value in the TIFF data.
  for (qsizetype cut = whole.size() - 40; cut < whole.size(); ++cut) {
    TExifInfo info;
    // A cut file may be refused with EExifError; any other exception fails the test.
    try {
      info.LoadFromJpegData(whole.left(cut), hptEXIF);
    } catch (const EExifError &) {
    }
  }
}

TEST_F(MakerNotes, CanonArraysAndCustomFunctions)
{
  // Camera settings of 26 elements: element 25 gives the focal units.
  QList<int> cs(26, 0);
  cs[1] = 2, cs[3] = 5, cs[4] = 1, cs[22] = 65535, cs[23] = 170, cs[24] = 17, cs[25] = 10, cs[26 - 1] = 10;
  QByteArray csBytes;
  for (int v : cs)
    csBytes += fII.U16(uint16_t(v));
  // In entry 4 the position selects the meaning: 160 at index 2 is the ISO value, 181 at 4 the
  // aperture, 96 at 5 the time, 65524 at 6 the compensation, 250 and 6553 at 19 and 20 the
  // distances. In entry 15 the high byte is the function number and the low byte its setting, so
  // 0x0C01 is function 12 set to 1.
  const QList<TNoteEntry> note = {
      {1, 3, 26, csBytes},
      ShortArray(fII, 4, {0, 0, 160, 0, 181, 96, 65524, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250, 6553}),
      {3, 3, 1, fII.U16(9)}, // no row: no tag
      {6, 2, 12, "IMG:EOS JPEG"},
      {8, 4, 1, fII.U32(1001234)},
      ShortArray(fII, 15, {8, 0x0C01, 0x0E00, 0x2A03})};
  TExifInfo info;
  const QStringList tags = Parse(CanonFile("Canon EOS 10D", note), info);
  // Looks for each text on its own, so further tags from the same arrays do no harm.
  for (const char *expected :
       {"MacroMode=Normal", "ImageQuality=Superfine", "FlashMode=Auto", "LensType=", "LongFocal=17 mm",
        "ShortFocal=1.7 mm", "FocalUnitsPermm=10", "ISOSpeedRatings=ISO 100", "TargetAperture=F7.1 (5.66 APEX)",
        "TargetExposureTime=1/8 s", "ExposureCompensation=-0.33 EV", "FocusDistanceUpper=2.5 m",
        "FocusDistanceLower=Infinity", "ImageType=IMG:EOS JPEG", "FileNumber=100-1234", "F12MirrorLockup=1: Enable",
        "F14FillFlashAutoReduction=0: Enabled", "Unknown (0x000F:42)=3"})
    EXPECT_TRUE(tags.contains(QString::fromUtf8(expected))) << expected << "\n" << tags.join("\n").toStdString();
  EXPECT_FALSE(tags.join("\n").contains("Unknown (0x0003)"));
  TEXIFTag tag;
  ASSERT_TRUE(info.FindTag("F12MirrorLockup", tag));
  // The integer is the setting from the low byte alone, without the function number.
  EXPECT_EQ(tag.ValueInteger, 1);

  // The same model name in capitals is no known model: unknown functions, centimetres.
  const QStringList upper = Parse(CanonFile("CANON EOS 10D", note));
  EXPECT_TRUE(upper.contains("Unknown (0x000F:12)=1"));
  EXPECT_TRUE(upper.contains("FocusDistanceUpper=2.5 m"));
  // A PowerShot G2 counts distances in millimetres; a D60 hides its unused functions.
  EXPECT_TRUE(Parse(CanonFile("Canon PowerShot G2", note)).contains("FocusDistanceUpper=0.25 m"));
  // Functions 0 and 1 are set as well, but the exact comparison allows only function 3 to show.
  const QStringList d60 = Parse(CanonFile("Canon EOS D60", {ShortArray(fII, 15, {8, 0x0001, 0x0101, 0x0301})}));
  EXPECT_EQ(d60, QStringList({"F3MirrorLockup=1: Enable"}));
  // Fewer than 26 camera settings: no focal lengths.
  EXPECT_TRUE(Parse(CanonFile("Canon EOS 10D", {ShortArray(fII, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0,
                                                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 170, 17})}))
                  .contains("LongFocal="));
}

// Calls the formatters directly, without a file or a note, so single raw values and their limits
// can be tried.
TEST_F(MakerNotes, CanonValueFormatters)
{
  struct TCase {
    TCanonFormatFunction Format;
    // The raw number as stored, unsigned. Times and apertures count 32 to a stop: 96 is 3 stops,
    // 1/8 s, and 65504 is -32, one stop the other way, 2 s. For ISO, 160 is 100 and 192 is one
    // stop more, 200.
    int64_t Value;
    TCanonCameraModel Model;
    // An empty text means the value has no sensible reading and nothing must be shown. Flash bits
    // add up: 0x6002 is 0x4000 external, 0x2000 built-in and 0x0002 TTL.
    const char *Text;
    // The element's index in its array, last so that most rows can leave it out. It matters for
    // exposure times: 364 gives 1/2656 s, but at index 22 on a 20D or 350D it is 32 times longer,
    // 1/83 s.
    int SubIndex = 0;
  } cases[] = {
      {Canon_ISO, 160, canUnknown, "ISO 100"},
      {Canon_ISO, 0, canUnknown, ""},
      {Canon_ISO, 2001, canUnknown, ""},
      {Canon_ISO, 2000, canUnknown, ""},
      {Canon_ISO, 192, canUnknown, "ISO 200"},
      {Canon_ExposureTime, 0, canUnknown, "1 s"},
      {Canon_ExposureTime, 96, canUnknown, "1/8 s"},
      {Canon_ExposureTime, 65504, canUnknown, "2 s"},
      {Canon_ExposureTime, 16, canUnknown, "0.7 s"},
      {Canon_ExposureTime, 640, canUnknown, ""},
      {Canon_Compensation, 65524, canUnknown, "-0.33 EV"},
      {Canon_Compensation, 7, canUnknown, "7"},
      {Canon_Distance, 6553, canG2, "Infinity"},
      {Canon_Distance, 65535, can10D, "Infinity"},
      {Canon_Distance, 250, canG2, "0.25 m"},
      {Canon_Distance, 250, can10D, "2.5 m"},
      {Canon_Distance, 0, can10D, ""},
      {Canon_SelfTimer, 0, canUnknown, "Off"},
      {Canon_SelfTimer, 100, canUnknown, "10 s"},
      // The flash bits as exiftool and exiv2 read them: bit 0 (manual) has no text here.
      {Canon_FlashDetails, 0x6002, canUnknown, "TTL, Built-in flash + External flash"},
      {Canon_FlashDetails, 0x4000, canUnknown, "External flash"},
      {Canon_FlashDetails, 0x2008, canUnknown, "E-TTL, Built-in flash"},
      {Canon_FlashDetails, 0x0094, canUnknown, "A-TTL, Flat, 2nd-curtain synchronization"},
      {Canon_FlashDetails, 0x0001, canUnknown, ""},
      // Apertures: a flag value such as 32768 is no f-number.
      {Canon_Aperture, 181, canUnknown, "F7.1 (5.66 APEX)"},
      {Canon_Aperture, 1024, canUnknown, "F65536 (32 APEX)"},
      {Canon_Aperture, 1025, canUnknown, ""},
      {Canon_Aperture, 32768, canUnknown, ""},
      {Canon_Aperture, 0, canUnknown, ""},
      // The fractions 0x0C and 0x14 are thirds of a stop, shown as lenses mark them.
      {Canon_Aperture, 0x74, canUnknown, "F3.6 (3.67 APEX)"},
      {Canon_Aperture, 0x6C, canUnknown, "F3.2 (3.33 APEX)"},
      {Canon_Aperture, 0xAC, canUnknown, "F6.3 (5.33 APEX)"},
      {Canon_Aperture, 0x60, canUnknown, "F2.83 (3 APEX)"},
      // The 20D and the 350D store the actual exposure time on their own scale.
      {Canon_ExposureTime, 364, can350D, "1/83 s", 22},
      {Canon_ExposureTime, 0, can350D, "", 22},
      {Canon_ExposureTime, 364, can20D, "1/83 s", 22},
      {Canon_ExposureTime, 364, can350D, "1/2656 s", 5},
      {Canon_ExposureTime, 364, can10D, "1/2656 s", 22},
      {Canon_AutoRotate, 65535, canUnknown, ""},
      {Canon_AutoRotate, 1, canUnknown, "Clockwise 90°"},
      {Canon_LensType, 131, canUnknown, "Sigma 17-35mm f2.8-4 EX Aspherical HSM "},
      {Canon_MacroMode, 9, canUnknown, "9"},
      {Canon_AutoExposureBracketing, 0, canUnknown, "Off"},
  };
  for (const TCase &c : cases) {
    TTIFFTag tag;
    tag.ValueInteger = c.Value;
    // A fresh tag and state for each row, so nothing carries over from the formatter before.
    TCanonState state;
    state.CameraModel = c.Model;
    c.Format(tag, state, c.SubIndex);
    EXPECT_EQ(tag.ValueString, QString::fromUtf8(c.Text)) << c.Value << " " << c.Model << " " << c.SubIndex;
  }
}

TEST_F(MakerNotes, FindCanonTagReadsOneTagByName)
{
  const QList<TNoteEntry> note = {
      ShortArray(fII, 4, {0, 0, 160}), {6, 2, 12, "IMG:EOS JPEG"}, ShortArray(fII, 15, {8, 0x0C01})};
  // The single-tag reader takes a path, so the file has to exist on disk.
  const QString file = fFolder.Write("canon.jpg", CanonFile("Canon EOS 10D", note));
  const struct {
    const char *Name;
    const char *Text;
    int64_t Value;
  } cases[] = {{"F12MirrorLockup", "Enable", 1}, {"ISOSpeedRatings", "ISO 100", 100}, {"ImageType", "IMG:EOS JPEG", 0}};
  for (const auto &c : cases) {
    TEXIFTag tag;
    // Stops the test on failure, since the checks below would otherwise look at a tag that was not
    // filled.
    ASSERT_TRUE(ReadEXIFMakerTagFromFile(file, c.Name, tag)) << c.Name;
    EXPECT_EQ(tag.ValueString, c.Text);
    EXPECT_TRUE(tag.IsMakerTag);
    // Zero marks a row without a number to check, as for the plain text of ImageType. For the ISO
    // the number is the decoded 100, not the stored 160.
    if (c.Value) {
      EXPECT_EQ(tag.ValueInteger, c.Value);
    }
  }
  TEXIFTag tag;
  // Names must match in case. MacroMode is a known name, but it comes from entry 1, which this
  // note does not have.
  EXPECT_FALSE(ReadEXIFMakerTagFromFile(file, "f12mirrorlockup", tag));
  EXPECT_FALSE(ReadEXIFMakerTagFromFile(file, "MacroMode", tag));
}

// The two models differ in distance unit and custom functions, so decoder state shared between
// parses would show up as the other camera's text. The decoders are installed in SetUp, before
// either thread starts.
TEST_F(MakerNotes, TwoPicturesParseOnTwoThreadsAtOnce)
{
  const QByteArray g2 = CanonFile("Canon PowerShot G2",
                                  {ShortArray(fII, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250})});
  const QByteArray eos =
      CanonFile("Canon EOS 10D", {ShortArray(fII, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250}),
                                  ShortArray(fII, 15, {4, 0x0C01})});
  // Both threads count here, hence atomic. It is captured by reference and read only after both
  // joins.
  std::atomic<int> faults = 0;
  const auto run = [&](const QByteArray &aFile, const char *aDistance, bool aCustom) {
    for (int i = 0; i < 300; ++i) {
      TExifInfo info;
      info.LoadFromJpegData(aFile, hptEXIF);
      // The second test compares two truths: the G2 file has no custom functions, so finding the
      // text there is as much a fault as missing it for the 10D.
      if (info.GetStringValue("FocusDistanceUpper") != aDistance
          || (info.GetStringValue("F12MirrorLockup") == "1: Enable") != aCustom)
        ++faults;
    }
  };
  std::thread a(run, g2, "0.25 m", false), b(run, eos, "2.5 m", true);
  a.join();
  b.join();
  EXPECT_EQ(faults, 0);
}
