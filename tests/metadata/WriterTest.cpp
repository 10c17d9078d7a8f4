// The JPEG comment and EXIF orientation writers on real JPEG files, checked
// with rdjpgcom, djpeg, exiv2 and exiftool.

#include "MetaTestUtil.h"
#include "WriterTestUtil.h"
#include "common/AnotherAccount.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "metadata/ExifUtils.h"
#include "metadata/Exifrotation.h"
#include "metadata/KelnoExif.h"
#include "metadata/MetaFileWrite.h"
#include "metadata/TwExif.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Gives a TIFF block whose IFD0 has three entries in rising tag order: 271, the orientation tag
// 274 (0x0112), then 305. Type 3 stores the orientation as a SHORT, which is the type the writers
// accept. Another aType stores it as a LONG, for the cases where the tag is found but must not be
// written.
QByteArray OrientationTiff(bool aMotorola, uint16_t aOrientation, uint16_t aType = 3)
{
  TTiffBuilder b(aMotorola);
  b.AddAscii(0, 271, "Canon");
  if (aType == 3)
    b.AddShort(0, 274, aOrientation);
  else
    b.AddLong(0, 274, aOrientation);
  b.AddAscii(0, 305, "Kelno test");
  return b.Build();
}

QByteArray Com(const QByteArray &aText)
{
  return Segment(0xFE, aText);
}
// aMarker is the whole second marker byte, such as 0xE2 for APP2, not the number n of APPn.
QByteArray App(int aMarker, const char *aText)
{
  return Segment(aMarker, aText);
}

// gtest builds a new fixture for each test, so each test has its own folder and may reuse file
// names without meeting files of another test.
class Writers : public ::testing::Test {
protected:
  TTempFolder fFolder;
};

} // namespace

TEST_F(Writers, CommentTakesThePlaceEveryReaderSees)
{
  const QByteArray exif = ExifSegment(OrientationTiff(false, 1));
  // Together with APP0 these 22 segments put the old comment "far" in 24th place. There the writer
  // no longer replaces it: the new comment goes in after APP0 and the old one stays behind it.
  QByteArray many;
  for (int i = 0; i < 22; ++i)
    many += App(0xE2, "icc");
  const struct {
    const char *Name;
    bool App0;
    QByteArray Segments;
    const char *Comment;
    // The APPn and COM markers expected after the write, in file order. This fixes both where the
    // comment lands and that no other segment is lost or moved.
    QList<int> Markers;
    // The comment expected afterwards, without the blanks around it. An empty string means that no
    // comment is left.
    const char *Read;
    const char *Kept; // an old comment that must stay
  } cases[] = {
      {"replaced where it stood", true, exif + Com("old"), "new", {0xE0, 0xE1, 0xFE}, "new", ""},
      {"after APP0", true, QByteArray(), "new", {0xE0, 0xFE}, "new", ""},
      {"right after SOI", false, exif, "new", {0xFE, 0xE1}, "new", ""},
      {"first of two", true, Com("first") + Com("second"), "new", {0xE0, 0xFE, 0xFE}, "new", "second"},
      {"beyond 21 segments", true, many + Com("far"), "new",
       QList<int>{0xE0, 0xFE} + QList<int>(22, 0xE2) + QList<int>{0xFE}, "new", "far"},
      {"removed", true, exif + Com("old"), "  ", {0xE0, 0xE1}, "", ""},
      {"trimmed", true, QByteArray(), " \t spaced out \r\n", {0xE0, 0xFE}, "spaced out", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = fFolder.Write("c.jpg", RealJpeg(c.Segments, c.App0));
    // Taken before the write, because the file is then changed under the same name and the decoded
    // picture must come out the same.
    const QByteArray pixels = Pixels(file);
    TExifInfo writer;
    writer.SaveJpegComment(file, QString::fromUtf8(c.Comment));
    const QByteArray after = TTempFolder::Read(file);
    EXPECT_EQ(Markers(after), c.Markers);
    EXPECT_EQ(TExifInfo::LoadJpegComment(file), c.Read);
    // The static loader and an instance told to load just the comment must agree on the text.
    TExifInfo reader;
    reader.LoadFromFile(file, hptJPEGComment);
    EXPECT_EQ(reader.GetJpegComment(), c.Read);
    EXPECT_EQ(Pixels(file), pixels);
    // A removed comment leaves nothing for rdjpgcom to print. The test is for the start of the
    // output since rdjpgcom prints every COM segment: in the row with two comments "new" has to
    // come before "second".
    if (*c.Read) {
      EXPECT_TRUE(Rdjpgcom(file).startsWith(c.Read)) << Rdjpgcom(file).constData();
    }
    // Every byte array contains the empty string, so this line matters for the rows that name an
    // old comment to keep.
    EXPECT_TRUE(after.contains(c.Kept));
    if (!QStandardPaths::findExecutable("exiv2").isEmpty()) {
      EXPECT_EQ(Exiv2Markers(file), c.Markers);
    }
  }
}

// The text is blank after trimming, which asks for removal, and the file has no comment to remove.
// The bytes and the time must both stay.
TEST_F(Writers, EmptyCommentOnAFileWithoutOneChangesNothing)
{
  const QString file = fFolder.Write("e.jpg", RealJpeg(QByteArray()));
  SetModified(file, OldTime());
  const QByteArray before = TTempFolder::Read(file);
  TExifInfo writer;
  // With this set a real write would move the time forward, so the old time found below shows that
  // the file was not rewritten.
  writer.SetEditUpdateFileModifiedTime(true);
  writer.SaveJpegComment(file, " \r\n ");
  EXPECT_EQ(TTempFolder::Read(file), before);
  EXPECT_EQ(Modified(file), OldTime());
}

TEST_F(Writers, CommentLengthAndTimes)
{
  const QDateTime old = OldTime();
  // 70000 single bytes keep their first 65530; a three-byte character is never cut.
  const struct {
    // The blanks around the first text are trimmed before the cut, so all 65530 bytes kept are
    // letters. In the second text each character takes three bytes: 65530 / 3 gives 21843 whole
    // characters, which is 65529 bytes.
    QString Comment;
    qsizetype Bytes;
  } cases[] = {{" " + QString(70000, 'a') + " ", 65530}, {QString(30000, QChar(0x20AC)), 65529}};
  for (const auto &c : cases) {
    const QString file = fFolder.Write("l.jpg", RealJpeg(QByteArray()));
    SetModified(file, old);
    TExifInfo writer;
    writer.SaveJpegComment(file, c.Comment);
    const QByteArray after = TTempFolder::Read(file);
    const qsizetype at = after.indexOf("\xFF\xFE");
    ASSERT_GT(at, 0);
    // The segment length is big-endian and counts its own two bytes. For 65530 bytes of text it is
    // 65532, stored as FF FC, still below the 65535 that the field can hold.
    const int length = uint8_t(after[at + 2]) << 8 | uint8_t(after[at + 3]);
    EXPECT_EQ(length, c.Bytes + 2);
    const QString read = TExifInfo::LoadJpegComment(file);
    EXPECT_EQ(read.toUtf8().size(), c.Bytes);
    // What is read back must be a plain prefix of the trimmed text. A character cut in half would
    // decode to a replacement character and fail here.
    EXPECT_TRUE(c.Comment.trimmed().startsWith(read));
    EXPECT_EQ(Rdjpgcom(file).trimmed(), read.toUtf8());
    // Without SetEditUpdateFileModifiedTime the file keeps the time it had before the write.
    EXPECT_EQ(Modified(file), old);
  }
  const QString file = fFolder.Write("t.jpg", RealJpeg(QByteArray()));
  SetModified(file, old);
  TExifInfo writer;
  writer.SetEditUpdateFileModifiedTime(true);
  // A non-ASCII letter shows the encoding on disk: the comment is stored as UTF-8, so the ü must
  // reach rdjpgcom as C3 BC.
  writer.SaveJpegComment(file, QString::fromUtf8("Zürich"));
  EXPECT_NE(Modified(file), old);
  EXPECT_EQ(Rdjpgcom(file).trimmed(), QByteArray("Z\xC3\xBCrich"));
}

TEST_F(Writers, CommentWriterRefusesWhatIsNoJpeg)
{
  const QByteArray png("\x89PNG\r\n\x1A\nrest", 12);
  // Name and content both count. The first row is a good JPEG under a .png name. The others have a
  // JPEG name over PNG bytes, over nothing at all, and over a start marker that is followed by 00
  // instead of FF.
  const struct {
    const char *Name;
    QByteArray Content;
  } cases[] = {{"a.png", RealJpeg(QByteArray())},
               {"b.jpg", png},
               {"c.jpeg", QByteArray()},
               {"d.jpg", QByteArray("\xFF\xD8\x00\x10garbage", 11)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = fFolder.Write(c.Name, c.Content);
    TExifInfo writer;
    EXPECT_THROW(writer.SaveJpegComment(file, "text"), EExifError);
    // A refusal must come before anything is written, so the file still holds exactly what was put
    // there.
    EXPECT_EQ(TTempFolder::Read(file), c.Content);
  }
  // The wrapper reports it and passes nothing on.
  TScriptedDialogService dialogs;
  // One answer is queued for the one message expected. The service is declared before the scope
  // that points to it, so it outlives that scope.
  dialogs.Push(mrOk);
  TScopedDialogService scope(&dialogs);
  SaveJpegComment(fFolder.File("b.jpg"), "text");
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(dialogs.Asked[0].Msg, "Unable to save JPEG comment to \"" + fFolder.File("b.jpg")
                                      + "\".\r\n\r\nUnable to save JPEG comment data. File \"" + fFolder.File("b.jpg")
                                      + "\" is not a Jpeg file.");
  // A file that does not exist is passed over in silence: the count of messages stays at one and
  // no file is created under that name.
  SaveJpegComment(fFolder.File("missing.jpg"), "text");
  EXPECT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(fFolder.File("missing.jpg")));
}

TEST_F(Writers, OrientationToValueAndBack)
{
  // The rotations are counted against the EXIF sense of turning: 90 is stored as 8 and 270 as 6.
  // An angle that is no quarter turn, such as 45, is stored as 1 and so reads back as 0.
  const struct {
    int Rotation;
    uint16_t Value;
    int ReadBack;
  } cases[] = {{0, 1, 0}, {90, 8, 90}, {180, 3, 180}, {270, 6, 270}, {45, 1, 0}};
  for (bool motorola : {false, true})
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << motorola << " " << c.Rotation);
      // Every case starts from value 6, so the row for 270 writes what is already there and
      // changes no byte at all.
      const QString file = fFolder.Write("o.jpg", RealJpeg(ExifSegment(OrientationTiff(motorola, 6))));
      SetModified(file, OldTime());
      const QByteArray before = TTempFolder::Read(file);
      const QByteArray pixels = Pixels(file);
      ASSERT_TRUE(SetEXIFRotation(file, c.Rotation, false));
      const QByteArray after = TTempFolder::Read(file);
      ASSERT_EQ(after.size(), before.size());
      QList<int> changed;
      for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
          changed << i;
      EXPECT_LE(changed.size(), 1); // 6 -> 8 or 3 changes one byte of the value
      // The two bytes as they must stand in the file: value 8 is 00 08 in Motorola order and 08 00
      // in Intel order.
      const QByteArray value = motorola ? QByteArray("\0", 1) + char(c.Value) : QByteArray(1, char(c.Value)) + '\0';
      // Finds the IFD entry by its tag 0x0112 and type 3 in the byte order of the file. An entry
      // holds two bytes of tag, two of type and four of count, so the value starts 8 bytes in.
      const qsizetype entry =
          after.indexOf(motorola ? QByteArray("\x01\x12\x00\x03", 4) : QByteArray("\x12\x01\x03\x00", 4));
      EXPECT_EQ(after.mid(entry + 8, 2), value);
      EXPECT_EQ(GetEXIFRotation(file), c.ReadBack);
      EXPECT_EQ(Pixels(file), pixels);
      EXPECT_EQ(Modified(file), OldTime());
      const QByteArray tool = RunProgram("exiftool", {"-n", "-s3", "-Orientation", file});
      // No output means that exiftool gave no answer, and the check by an outside reader is then
      // left out.
      if (!tool.isEmpty()) {
        EXPECT_EQ(tool.trimmed().toInt(), c.Value);
      }
    }
}

// The correction is the turn that sets the picture upright, in hundredths of a degree, and it
// complements the stored rotation. Value 6 reads as rotation 270 and needs 9000, value 8 reads as
// 90 and needs 27000. The mirrored value 2 has a tag but gets no correction.
TEST_F(Writers, CorrectionsForEachOrientation)
{
  const struct {
    uint16_t Value;
    int Correction;
  } cases[] = {{1, 0}, {6, 9000}, {3, 18000}, {8, 27000}, {2, 0}};
  for (const auto &c : cases) {
    const QString file = fFolder.Write("r.jpg", RealJpeg(ExifSegment(OrientationTiff(true, c.Value))));
    EXPECT_EQ(GetEXIFCorrectionRotation(file), c.Correction) << c.Value;
    EXPECT_EQ(GetEXIFCorrectionRotationConfirmed(file, true), c.Correction);
    // The flag decides alone here: without the confirmation the result is 0 even for a file that
    // needs turning.
    EXPECT_EQ(GetEXIFCorrectionRotationConfirmed(file, false), 0);
    // Starts at a value no row expects, so a 0 found afterwards must have been set by the call.
    int32_t rotation = -1;
    EXPECT_TRUE(GetEXIFOrientationCorrection(file, rotation));
    EXPECT_EQ(rotation, c.Correction);
    EXPECT_TRUE(ContainsEXIFOrientationTag(file));
  }
  const QString none = fFolder.Write("n.jpg", RealJpeg(QByteArray()));
  int32_t rotation = -1;
  // The return value tells a picture without the tag from one whose tag asks for no turn, since
  // the plain correction is 0 for both.
  EXPECT_FALSE(GetEXIFOrientationCorrection(none, rotation));
  EXPECT_EQ(GetEXIFCorrectionRotationConfirmed(none, true), 0);
}

TEST_F(Writers, OrientationWriterLeavesWhatItCannotWrite)
{
  const QByteArray exif = ExifSegment(OrientationTiff(false, 6));
  // IFD0 at an offset beyond the APP1 segment, inside the picture data.
  const QByteArray outside = ExifSegment(QByteArray("II*\0\x00\x10\x00\x00", 8));
  // HasTag is apart from being writable: a LONG orientation is found but not written. In fifth.jpg
  // the EXIF segment comes after APP0 and three others, where the search no longer finds it. The
  // bytes of x.png are good, but its name is not that of a JPEG.
  const struct {
    const char *Name;
    QByteArray Content;
    bool HasTag;
  } cases[] = {
      {"none.jpg", RealJpeg(ExifSegment([] {
         TTiffBuilder b;
         b.AddAscii(0, 271, "x");
         return b.Build();
       }())),
       false},
      {"fifth.jpg", RealJpeg(App(0xE2, "a") + App(0xE3, "b") + App(0xE4, "c") + exif), false},
      {"long.jpg", RealJpeg(ExifSegment(OrientationTiff(false, 6, 4))), true},
      {"outside.jpg", RealJpeg(outside), false},
      {"cut.jpg", RealJpeg(exif).left(40), false},
      {"x.png", RealJpeg(exif), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = fFolder.Write(c.Name, c.Content);
    EXPECT_EQ(ContainsEXIFOrientationTag(file), c.HasTag);
    EXPECT_FALSE(SetEXIFRotation(file, 90, true));
    // A refused write must leave every byte, also where the data is cut short or points outside
    // its segment.
    EXPECT_EQ(TTempFolder::Read(file), c.Content);
  }
  // A file this account may not write, as the kernel answers it: as
  // nobody, neither a read-only file nor another account's; root may.
  for (const TNotWritable k : kNotWritableKinds) {
    SCOPED_TRACE(NotWritableName(k));
    const QString file = fFolder.Write("ro.jpg", RealJpeg(exif));
    MakeNotWritable(file, k);
    // Taken and compared outside the block below, so both readings are made with the rights of
    // root.
    const TFileState before = FileState(file);
    {
      // The change of account lasts as long as this object. The checks after the block rely on
      // being root again.
      TAsNobody nobody({fFolder.Path()});
      if (!nobody.Active())
        GTEST_SKIP() << "this thread cannot reach files as nobody";
      EXPECT_TRUE(IsReadOnlyFile(file));
      EXPECT_FALSE(SetEXIFRotation(file, 90, true));
    }
    EXPECT_EQ(FileState(file), before);
    EXPECT_FALSE(IsReadOnlyFile(file)) << "root may write it";
    // The next kind must start from a new file, not from one that was already made unwritable.
    QFile::remove(file);
  }
  EXPECT_FALSE(SetEXIFRotation(fFolder.File("missing.jpg"), 90, true));
  EXPECT_EQ(GetEXIFRotation(fFolder.File("missing.jpg")), 0);
}

// One walker finds the orientation for files, JPEG images in memory and the
// EXIF data a JPEG encoder copies: both byte orders, only a SHORT written,
// nothing outside the segment read or written, damaged data a plain false.
TEST_F(Writers, OrientationWalkOfSegmentsAndStreams)
{
  // The content of an APP1 segment without its marker and length, which is the form
  // WriteEXIFRotationToSegment takes.
  const auto segmentOf = [](const QByteArray &aTiff) { return QByteArray("Exif\0\0", 6) + aTiff; };
  // Finds the entry by tag and SHORT type together, so it is for data built with type 3; a LONG
  // entry gives -1.
  const auto entryOf = [](const QByteArray &aSegment, bool aMotorola) {
    return aSegment.indexOf(aMotorola ? QByteArray("\x01\x12\x00\x03", 4) : QByteArray("\x12\x01\x03\x00", 4));
  };
  // The same data under an APP1 whose length ends after aLength bytes.
  const auto jpegOf = [](const QByteArray &aSegment, qsizetype aLength) {
    // The bytes beyond the shortened length stay in the file. A walker that trusted the data more
    // than the segment length would still find the tag there, and the test would show it.
    QByteArray jpeg = RealJpeg(Segment(0xE1, aSegment));
    // The two length bytes stand right before the content. They count themselves, hence the + 2:
    // an aLength of 300 is stored as 302, the bytes 01 2E.
    const qsizetype length = jpeg.indexOf(aSegment) - 2;
    jpeg[length] = char((aLength + 2) >> 8);
    jpeg[length + 1] = char((aLength + 2) & 0xFF);
    return jpeg;
  };
  for (bool motorola : {false, true}) {
    SCOPED_TRACE(motorola ? "Motorola" : "Intel");
    TTiffBuilder noTag(motorola);
    noTag.AddAscii(0, 271, "x");
    // The LONG row reads differently by byte order. A Motorola 6 is 00 00 00 06, whose first two
    // bytes give 0 and so no rotation. An Intel 6 is 06 00 00 00, whose first two bytes give 6 and
    // so 270.
    const struct {
      const char *Name;
      QByteArray Segment;
      bool Written;
      int Rotation; // what the stream reader sees before the write
    } cases[] = {
        {"short", segmentOf(OrientationTiff(motorola, 6)), true, 270},
        // The reader takes the value field's first two bytes whatever the type.
        {"long", segmentOf(OrientationTiff(motorola, 6, 4)), false, motorola ? 0 : 270},
        {"no tag", segmentOf(noTag.Build()), false, 0},
        {"IFD0 past the end",
         segmentOf(motorola ? Bytes({'M', 'M', 0, 42, 0, 0, 0, 0x10}) : Bytes({'I', 'I', 42, 0, 0x10, 0, 0, 0})), false,
         0},
        {"illegal header", segmentOf(QByteArray("XX\0*\0\0\0\x08", 8) + OrientationTiff(motorola, 6).mid(8)), false, 0},
        {"not EXIF", QByteArray("Exif0\0", 6) + OrientationTiff(motorola, 6), false, 0},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(c.Name);
      // The expected bytes: the same segment, with value 8 for a rotation of 90 put 8 bytes into
      // the entry when the row is writable, and untouched otherwise.
      QByteArray written = c.Segment;
      if (c.Written)
        written.replace(entryOf(c.Segment, motorola) + 8, 2,
                        motorola ? QByteArray("\0\x08", 2) : QByteArray("\x08\0", 2));
      QByteArray segment = c.Segment;
      EXPECT_EQ(WriteEXIFRotationToSegment(segment, 90), c.Written);
      EXPECT_EQ(segment, written);
      // The same data goes through the stream functions inside a whole JPEG, and comparing with a
      // picture built from the expected segment covers every byte around it too.
      QByteArray jpeg = RealJpeg(Segment(0xE1, c.Segment));
      EXPECT_EQ(GetEXIFRotationFromStream(jpeg), c.Rotation);
      EXPECT_EQ(WriteEXIFRotationToStream(jpeg, 90), c.Written);
      EXPECT_EQ(jpeg, RealJpeg(Segment(0xE1, written)));
      EXPECT_EQ(GetEXIFRotationFromStream(jpeg), c.Written ? 90 : c.Rotation);
    }
    // Cut short anywhere: an entry not wholly inside is neither read nor written.
    const QByteArray whole = segmentOf(OrientationTiff(motorola, 6));
    // An IFD entry is 12 bytes long. More data follows it in this block, so the loop below passes
    // through cuts on both sides of the limit.
    const qsizetype entryEnd = entryOf(whole, motorola) + 12;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(cut);
      QByteArray segment = whole.left(cut);
      // Once the entry itself is complete the write goes ahead, even if the entries or strings
      // after it are cut off.
      EXPECT_EQ(WriteEXIFRotationToSegment(segment, 90), cut >= entryEnd);
      QByteArray jpeg = jpegOf(whole, cut);
      const QByteArray before = jpeg;
      EXPECT_EQ(GetEXIFRotationFromStream(jpeg), cut >= entryEnd ? 270 : 0);
      EXPECT_EQ(WriteEXIFRotationToStream(jpeg, 90), cut >= entryEnd);
      // Where the write is refused the picture must be unchanged, including the tag bytes that now
      // lie outside the segment.
      if (cut < entryEnd) {
        EXPECT_EQ(jpeg, before);
      }
    }
  }
  QByteArray none = RealJpeg(QByteArray());
  EXPECT_EQ(GetEXIFRotationFromStream(none), 0);
  EXPECT_FALSE(WriteEXIFRotationToStream(none, 90));
  EXPECT_EQ(none, RealJpeg(QByteArray()));
}

TEST_F(Writers, ByteHelpers)
{
  QByteArray b("abcd");
  // Positions count from 1. Position 2 puts 01 02 over "bc", giving a 01 02 d. The Intel-order
  // number at position 3 then writes 04 03 02 01 from the third byte on, and the array grows from
  // four bytes to six.
  WriteInt16(b, 0x0102, 2, true);
  WriteInt32(b, 0x01020304, 3, false);
  EXPECT_EQ(b, QByteArray("a\x01\x04\x03\x02\x01", 6));
  // Five bytes are padded up to the next multiple of four, while a length that is already a
  // multiple gets nothing added.
  EXPECT_EQ(FourByteAlign("abcde").size(), 8);
  EXPECT_EQ(FourByteAlign("abcd"), "abcd");
}

// A write that cannot complete on a full disk leaves the original as it was.
TEST_F(Writers, FullDiskLeavesTheOriginal)
{
  // Mounted inside the fixture's folder. As a local object it is unmounted at the end of the test
  // body, before the fixture and its folder go.
  TMountedTmpfs disk(fFolder.File("disk"), 64 * 1024);
  if (!disk.Mounted())
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const QByteArray content = RealJpeg(ExifSegment(OrientationTiff(false, 6)) + Com("old comment"));
  const QString file = disk.Path() + "/photo.jpg";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(content);
  out.close();
  // Comes after the picture is written and closed, so the picture has its space and what the
  // writers need is gone.
  disk.Fill();
  TExifInfo writer;
  EXPECT_THROW(writer.SaveJpegComment(file, QString(5000, 'x')), EExifError);
  // The orientation writer reports failure by its result where the comment writer throws, though
  // here not even the size of the picture would change.
  EXPECT_FALSE(SetEXIFRotation(file, 90, false));
  EXPECT_EQ(TTempFolder::Read(file), content);
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the picture and the filler
}
