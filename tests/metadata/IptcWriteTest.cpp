// Saving IPTC into real JPEG files (checked with exiv2 and exiftool), the
// fingerprint, the intersection, templates, and the writers of TIPTC.

#include "MetaTestUtil.h"
#include "WriterTestUtil.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/twshared/twTextCodec.h"
#include "metadata/Exifrotation.h"
#include "metadata/IPTCSegment.h"
#include "metadata/IPTCUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// A save has to carry this resource over byte for byte, so the tests compare the start of a file's
// resources with it.
const QByteArray kBefore = Resource8BIM(0x040C, "a thumbnail stand-in");
// Sixteen bytes, the length of an MD5 digest, but plain text. A writer that refreshes resource
// 0x0425 can thus be told from one that copies it.
const QByteArray kAfter = Resource8BIM(0x0425, QByteArray("0123456789abcdef"));

// Puts the IPTC block (resource 0x0404) between the two other resources, so a test sees damage on
// either side of it.
QByteArray PhotoshopSegment(const QByteArray &aIIM)
{
  return Segment(0xED, PhotoshopPayload(kBefore + Resource8BIM(0x0404, aIIM) + kAfter));
}

// A minimal EXIF segment holding just Orientation (tag 274) with the value 6, which
// GetEXIFRotation reports as 270. Tests use it to see that the EXIF survives an IPTC save.
QByteArray Exif()
{
  TTiffBuilder b;
  b.AddShort(0, 274, 6);
  return ExifSegment(b.Build());
}

TIPTCData Load(const QString &aFile)
{
  TIPTCData d;
  d.LoadFromGraphic(aFile);
  return d;
}

// Gives an empty object when there is no usable output: the parse then yields an empty array, and
// at(0) on that is an undefined value rather than an error. Callers test isEmpty() and skip their
// exiftool checks.
QJsonObject ExifTool(const QString &aFile)
{
  const QByteArray out = RunProgram("exiftool", {"-j", "-IPTC:All", aFile});
  return QJsonDocument::fromJson(out).array().at(0).toObject();
}

// The save reads its encoding and time stamp choices from the global Settings, so both are set
// before each test. A test that changes one does not affect the next, and each gets its own
// temporary folder.
class IptcWrite : public ::testing::Test {
protected:
  void SetUp() override
  {
    Settings.IPTCSaveAsUTF8 = true;
    Settings.IPTCUpdateFileModifiedTime = false;
  }
  TTempFolder fFolder;
};

} // namespace

TEST_F(IptcWrite, SavedDataReadByEveryReader)
{
  const QString file = fFolder.Write("p.jpg", RealJpeg(Exif() + PhotoshopSegment(Dataset(2, 120, "old caption"))));
  // A time well before the test run; without it a save that touched the time stamp could pass
  // unnoticed.
  const QDateTime old = OldTime();
  SetModified(file, old);
  const QByteArray pixels = Pixels(file);
  TIPTCData d = Load(file);
  EXPECT_EQ(d.GetString(120), "old caption");
  d.SetString(120, QString::fromUtf8("Caption ü"));
  // Deliberately out of alphabetical order. The file keeps b, a, c, as the exiftool check shows,
  // while TExifInfo gives the keywords sorted as "a, b, c".
  d.SetRepeatable(25, {"b", "a", "c"});
  d.SetString(90, QString::fromUtf8("Zürich"));
  SaveIPTCData(d, file);

  const QByteArray after = TTempFolder::Read(file);
  const QByteArray resources = JpegPhotoshopResources(after);
  EXPECT_TRUE(resources.startsWith(kBefore));
  // The IPTC digest describes the new block, so other programs do not take
  // their XMP copy for out of date.
  const QByteArray block = FindIPTCResourceData(resources);
  EXPECT_TRUE(resources.endsWith(Resource8BIM(0x0425, QCryptographicHash::hash(block, QCryptographicHash::Md5))));
  // The block opens with dataset 1:90, whose escape sequence ESC % G declares UTF-8. Readers need
  // it before the first text.
  EXPECT_TRUE(block.startsWith(Dataset(1, 90, "\x1B%G")));
  // Still a single APP13: the old segment was replaced, and no second one was added beside it.
  EXPECT_EQ(Markers(after), (QList<int>{0xE0, 0xE1, 0xED}));
  EXPECT_EQ(Pixels(file), pixels);
  // The EXIF segment has to come through the rewrite, so Orientation 6 still reads as 270.
  EXPECT_EQ(GetEXIFRotation(file), 270);
  EXPECT_EQ(Modified(file), old);

  // The fingerprint must not depend on whether the data was just edited or read back from the
  // file.
  EXPECT_EQ(GetUniqueCCR_IPTC_ID(Load(file)), GetUniqueCCR_IPTC_ID(d));
  TExifInfo info;
  info.LoadFromFile(file, hptIPTC);
  EXPECT_EQ(info.IPTC->ValueStringByTagName("Caption"), QString::fromUtf8("Caption ü"));
  EXPECT_EQ(info.IPTC->ValueStringByTagName("Keywords"), "a, b, c");
  EXPECT_EQ(info.IPTC->ValueStringByTagName("City"), QString::fromUtf8("Zürich"));

  const QJsonObject tool = ExifTool(file);
  if (!tool.isEmpty()) {
    // With -s3 exiftool prints bare values, one to a line: first the digest stored in the file,
    // then the one it computes from the block itself. Equal lines mean that exiftool finds the
    // stored digest up to date.
    const QStringList digests =
        QString::fromUtf8(RunProgram("exiftool", {"-s3", "-IPTCDigest", "-CurrentIPTCDigest", file})).split('\n');
    ASSERT_GE(digests.size(), 2);
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(digests[0].toLatin1(), QCryptographicHash::hash(block, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(tool["Caption-Abstract"].toString(), QString::fromUtf8("Caption ü"));
    EXPECT_EQ(tool["City"].toString(), QString::fromUtf8("Zürich"));
    EXPECT_EQ(tool["Keywords"].toArray(), (QJsonArray{"b", "a", "c"}));
  }
  const QByteArray exiv2 = RunProgram("exiv2", {"-pi", file});
  // No output is taken as exiv2 not being available, and its checks are skipped.
  if (!exiv2.isEmpty()) {
    EXPECT_EQ(exiv2.count("Iptc.Application2.Keywords"), 3);
    EXPECT_TRUE(exiv2.contains("Iptc.Envelope.CharacterSet"));
    EXPECT_TRUE(exiv2.contains("Caption \xC3\xBC"));
  }
}

// With UTF-8 switched off, a block is written in Windows-1252 as long as all its texts fit that
// set; a single text that does not fit turns the whole block to UTF-8.
TEST_F(IptcWrite, Windows1252WhenAskedAndEnough)
{
  Settings.IPTCSaveAsUTF8 = false;
  const QString file = fFolder.Write("w.jpg", RealJpeg(QByteArray()));
  TIPTCData d;
  d.SetString(120, QString::fromUtf8("Zürich"));
  d.SetString(105, "plain");
  SaveIPTCData(d, file);
  QByteArray block = FindIPTCResourceData(JpegPhotoshopResources(TTempFolder::Read(file)));
  EXPECT_FALSE(block.contains("\x1B%G"));
  // In Windows-1252 the ü is the single byte FC; in UTF-8 it would be C3 BC.
  EXPECT_TRUE(block.contains("Z\xFCrich"));
  EXPECT_EQ(Load(file).GetString(120), QString::fromUtf8("Zürich"));
  // A text Windows-1252 cannot hold is written as UTF-8 rather than lost.
  d.SetString(120, QString::fromUtf8("Kraków €"));
  // This is the text that forces UTF-8. "Kraków €" alone would still fit, as Windows-1252 has both
  // ó and the euro sign, but it has no Ł and no ź.
  d.SetString(105, QString::fromUtf8("Łódź"));
  SaveIPTCData(d, file);
  block = FindIPTCResourceData(JpegPhotoshopResources(TTempFolder::Read(file)));
  EXPECT_TRUE(block.contains("\x1B%G"));
  EXPECT_EQ(Load(file).GetString(105), QString::fromUtf8("Łódź"));
}

// A text longer than one dataset holds is written cut where StorableText
// says, between characters, and read back as exactly that.
TEST_F(IptcWrite, LongTextsAreCutBetweenCharactersAsStorableTextSays)
{
  // One character of four UTF-8 bytes and two UTF-16 units, so a cut made by bytes or by units
  // could split it.
  const QString lEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  // The limit is 32767 bytes, so the number of characters kept depends on the encoding. For é in
  // UTF-8, 32767 / 2 gives 16383 letters and one unused byte; in Windows-1252 all 20000 fit. For
  // the emoji, 32767 / 4 gives 8191 characters, or 16382 UTF-16 units. One ASCII letter and 10922
  // euro signs take 1 + 3 * 10922 = 32767 bytes, exactly full.
  const struct {
    const char *Name;
    QString Text;
    bool Utf8;
    qsizetype Kept; // characters (UTF-16 units) kept
  } kCases[] = {
      {"ASCII, UTF-8", QString(70000, QLatin1Char('w')), true, 32767},
      {"ASCII, Windows-1252", QString(70000, QLatin1Char('w')), false, 32767},
      {"two-byte letters, UTF-8", QString(20000, QChar(0xE9)), true, 16383},
      {"two-byte letters, Windows-1252", QString(20000, QChar(0xE9)), false, 20000},
      {"four-byte emoji", lEmoji.repeated(10000), true, 2 * 8191},
      {"three-byte euro signs after one ASCII letter", QStringLiteral("a") + QString(12000, QChar(0x20AC)), true,
       1 + 10922},
      {"exactly full", QString(32767, QLatin1Char('x')), true, 32767},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    Settings.IPTCSaveAsUTF8 = c.Utf8;
    TIPTCData d;
    // StorableText is handed the text alone, so the encoding it measures by has to be settled
    // before the call.
    d.UTF8Encoded = c.Utf8;
    d.SetString(120, c.Text);
    // The cut announced beforehand and the text read back from the file are compared with the same
    // prefix, so a caller can rely on StorableText to show what will be stored.
    EXPECT_EQ(d.StorableText(c.Text), c.Text.left(c.Kept));
    const QString file = fFolder.Write("long.jpg", RealJpeg(QByteArray()));
    SaveIPTCData(d, file);
    EXPECT_EQ(Load(file).GetString(120), c.Text.left(c.Kept));
    const QByteArray exiv2 = RunProgram("exiv2", {"-pi", file});
    if (!exiv2.isEmpty()) {
      EXPECT_TRUE(exiv2.contains("Iptc.Application2.Caption")) << "other readers take the cut dataset";
    }
  }
}

// Where a new segment goes depends on what the file starts with: behind APP1 if there is one, else
// behind APP0, else right after SOI. Taking the last field out again has to undo the insertion
// completely.
TEST_F(IptcWrite, SegmentPlaceAndRemoval)
{
  // App0 says whether the JPEG is built with an APP0 segment, and Markers lists the application
  // segments expected after the save. In the last case the APP13 present is not a Photoshop one,
  // so it stays and the writer adds its own, which makes two 0xED.
  const struct {
    const char *Name;
    QByteArray Segments;
    bool App0;
    QList<int> Markers;
  } cases[] = {
      {"after APP1", Exif(), true, {0xE0, 0xE1, 0xED}},
      {"after APP0", QByteArray(), true, {0xE0, 0xED}},
      {"after SOI", QByteArray(), false, {0xED}},
      {"Adobe APP13 kept", Segment(0xED, "Adobe_CM\0\x01"), true, {0xE0, 0xED, 0xED}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray original = RealJpeg(c.Segments, c.App0);
    const QString file = fFolder.Write("s.jpg", original);
    TIPTCData d;
    d.SetString(5, "object");
    SaveIPTCData(d, file);
    EXPECT_EQ(Markers(TTempFolder::Read(file)), c.Markers);
    EXPECT_EQ(Load(file).GetString(5), "object");
    d.Remove(5);
    SaveIPTCData(d, file);
    // An empty IPTC resource left behind would make the file differ from the original, so the
    // whole segment has to go along with the last field.
    EXPECT_EQ(TTempFolder::Read(file), original);
  }
  // Other resources keep the segment when the IPTC goes; its digest goes with it.
  const QString file = fFolder.Write("k.jpg", RealJpeg(PhotoshopSegment(Dataset(2, 5, "x"))));
  TIPTCData d = Load(file);
  // Emptying the list directly has the same effect on a save as removing each field.
  d.Section2.clear();
  SaveIPTCData(d, file);
  EXPECT_EQ(JpegPhotoshopResources(TTempFolder::Read(file)), kBefore);
}

// A file the writer cannot parse is refused with an exception before anything is written, so the
// bytes on disk stay the same.
TEST_F(IptcWrite, DamagedOrForeignFilesStayAsTheyWere)
{
  // The resource declares six bytes of data. left(14) keeps its 12-byte header and two of them,
  // and the two bytes appended bring it to four, so the declared length runs past the end of the
  // segment.
  const QByteArray damaged =
      RealJpeg(Segment(0xED, PhotoshopPayload(Resource8BIM(0x0404, Dataset(2, 5, "x")).left(14) + "\x7F\xFF")));
  // Datasets of records 1, 2 and 3; only the one in record 2 is edited below.
  const QByteArray records = Dataset(1, 20, "envelope") + Dataset(2, 5, "name") + Dataset(3, 10, "record three");
  const QString bad = fFolder.Write("bad.jpg", damaged);
  EXPECT_THROW(Load(bad), EExifError);
  TIPTCData d;
  d.SetString(5, "new");
  EXPECT_THROW(SaveIPTCData(d, bad), EExifError);
  EXPECT_EQ(TTempFolder::Read(bad), damaged);
  // The name ends in .jpg but the content is no JPEG: the content decides, not the extension.
  const QString png = fFolder.Write("p.jpg", "\x89PNG");
  EXPECT_THROW(SaveIPTCData(d, png), EExifError);
  EXPECT_EQ(TTempFolder::Read(png), "\x89PNG");
  // Records other than 2 go back as they came.
  const QString other = fFolder.Write("o.jpg", RealJpeg(PhotoshopSegment(records)));
  TIPTCData o = Load(other);
  o.SetString(5, "renamed");
  // Without UTF-8 no 1:90 dataset is put in, so the block can be expected to begin with the
  // envelope dataset itself.
  Settings.IPTCSaveAsUTF8 = false;
  SaveIPTCData(o, other);
  const QByteArray block = FindIPTCResourceData(JpegPhotoshopResources(TTempFolder::Read(other)));
  // The source block has no 2:0 dataset. The writer adds it, with the value 4, at the head of
  // record 2 and thus behind record 1.
  EXPECT_TRUE(block.startsWith(Dataset(1, 20, "envelope") + Dataset(2, 0, QByteArray("\0\x04", 2))));
  EXPECT_TRUE(block.contains(Dataset(2, 5, "renamed") + Dataset(3, 10, "record three")));
}

TEST_F(IptcWrite, ResourcesContinuedInTheNextSegmentAreReadAndWrittenWhole)
{
  // The number is padded to four digits, as in "kw 0007", so all the keywords have the same length
  // and the sizes below can be worked out.
  const auto keywords = [](int aCount, const char *aText) {
    QStringList list;
    for (int i = 0; i < aCount; ++i)
      list << QString("%1 %2").arg(aText).arg(i, 4, 10, QChar('0'));
    return list;
  };
  QByteArray iim = Dataset(2, 0, QByteArray("\0\x04", 2));
  for (const QString &k : keywords(60, "kw"))
    iim += Dataset(2, 25, k.toUtf8());
  const QByteArray resources = kBefore + Resource8BIM(0x0404, iim) + kAfter;
  // Cut inside the IPTC resource, as Photoshop and exiftool split large ones.
  const qsizetype cut = kBefore.size() + 100;
  const QString file = fFolder.Write("split.jpg", RealJpeg(Segment(0xED, PhotoshopPayload(resources.left(cut)))
                                                           + Segment(0xED, PhotoshopPayload(resources.mid(cut)))));
  // Puts the same file before our three readers and both tools. TIPTCData has to give the exact
  // list, in order; for the others the number of entries is enough to show that nothing was lost
  // at a segment border.
  const auto expectKeywords = [&](const QStringList &aKeywords) {
    EXPECT_EQ(Load(file).GetRepeatable(25), aKeywords);
    TExifInfo info;
    info.LoadFromFile(file, hptIPTC);
    // The line break as separator cannot occur in these keywords, so splitting on it gives the
    // true count.
    EXPECT_EQ(info.IPTC->GetMultiEntryString("Keywords", "\n").split('\n').size(), aKeywords.size());
    TIPTCTag tag;
    // The assertion leaves the lambda only, not the test, so a failure here skips the remaining
    // readers of this one call.
    ASSERT_TRUE(ReadIPTCTagFromFile(file, "Keywords", tag));
    EXPECT_EQ(tag.ValueString.split(", ").size(), aKeywords.size());
    const QJsonObject tool = ExifTool(file);
    if (!tool.isEmpty()) {
      EXPECT_EQ(tool["Keywords"].toArray().size(), aKeywords.size());
    }
    const QByteArray exiv2 = RunProgram("exiv2", {"-pi", file});
    if (!exiv2.isEmpty()) {
      EXPECT_EQ(exiv2.count("Iptc.Application2.Keywords"), aKeywords.size());
    }
  };
  expectKeywords(keywords(60, "kw"));

  // A caption added: the resources come back whole, in one segment now.
  TIPTCData d = Load(file);
  d.SetString(120, "added");
  SaveIPTCData(d, file);
  QByteArray after = TTempFolder::Read(file);
  // The two APP13 segments became one: the writer replaces the continuation as well. If it stayed
  // behind, readers would append its old bytes to the new resources.
  EXPECT_EQ(Markers(after), (QList<int>{0xE0, 0xED}));
  EXPECT_TRUE(JpegPhotoshopResources(after).startsWith(kBefore));
  EXPECT_EQ(Load(file).GetString(120), "added");
  expectKeywords(keywords(60, "kw"));

  // Resources larger than a segment continue in the segments after it.
  const QStringList many = keywords(2600, "a keyword of a rather long list number");
  d.SetRepeatable(25, many);
  SaveIPTCData(d, file);
  after = TTempFolder::Read(file);
  EXPECT_EQ(Markers(after), (QList<int>{0xE0, 0xED, 0xED}));
  EXPECT_GT(FindIPTCResourceData(JpegPhotoshopResources(after)).size(), 65535);
  expectKeywords(many);
  // Both saves only rewrote segments, so the picture still equals one that never had IPTC.
  EXPECT_EQ(Pixels(file), Pixels(fFolder.Write("plain.jpg", RealJpeg(QByteArray()))));
}

// What the IPTC window, the multi-file save, titles and templates leave
// untouched goes back as it was stored: text in a set its block does not
// declare, preview bytes, empty datasets.
TEST_F(IptcWrite, UntouchedDatasetsKeepTheirBytes)
{
  // The length is given because the bytes contain zeros. The bytes 1C 02 05 look like the start of
  // a dataset, so a reader has to go by the declared length instead of searching for the marker.
  const QByteArray preview("\x00\x01\xFF\xFE\x80\x81\x1C\x02\x05\x00", 10);
  // 40000 bytes need the extended length: 80 04 and four bytes.
  const QByteArray bigPreview(40000, '\xAB');
  const QByteArray bigDataset = QByteArray("\x1C\x02\xCA\x80\x04\x00\x00\x9C\x40", 9) + bigPreview; // 0x9C40 = 40000
  const QByteArray utf8 = Dataset(1, 90, "\x1B%G");
  // Köln and München are in Latin-1 bytes, which are not valid UTF-8. Next to them are the binary
  // preview, an empty dataset, and a caption with a line break and a trailing space, which a
  // careless round trip would drop or trim.
  const QByteArray stored = Dataset(2, 90, "K\xF6ln") + Dataset(2, 25, "eins") + Dataset(2, 25, "M\xFCnchen")
                            + Dataset(2, 202, preview) + Dataset(2, 5, "") + Dataset(2, 120, "line\r\nline ");
  // Writes back just what the getters return, as a form does when it is closed without edits. The
  // stored bytes must not change through it.
  const auto sameTexts = [](TIPTCData &d) {
    d.SetString(90, d.GetString(90));
    d.SetRepeatable(25, d.GetRepeatable(25));
    d.SetString(120, d.GetString(120));
  };
  // Written lists the datasets the edit adds. Converted is set for the one case where the bytes of
  // old texts may change: a block without a declared set is now declared UTF-8, so its Latin-1
  // texts have to follow. A block that already claims UTF-8 keeps even its wrongly encoded texts.
  const struct {
    const char *Name;
    QByteArray Block;
    bool SaveUtf8;
    std::function<void(TIPTCData &)> Edit;
    QList<QByteArray> Written; // besides the stored datasets
    bool Converted;            // the Latin-1 texts written as UTF-8
  } cases[] = {
      {"headline typed, Latin-1 in a UTF-8 block",
       utf8 + stored,
       true,
       [](TIPTCData &d) { d.SetString(105, "Harbour"); },
       {"2:105=Harbour"},
       false},
      {"fields set to the texts they show", utf8 + stored, true, sameTexts, {}, false},
      {"keywords reordered and one added",
       utf8 + stored,
       true,
       [](TIPTCData &d) {
         // Entry 1 is "München", moved to the front. It is matched by its text and keeps its
         // Latin-1 bytes; only "neu" is new to the block.
         d.SetRepeatable(25, {d.GetRepeatable(25)[1], "neu", "eins"});
       },
       {"2:25=neu"},
       false},
      {"an undeclared block declared UTF-8 now: its Latin-1 texts converted",
       stored + bigDataset,
       true,
       [](TIPTCData &d) { d.SetString(105, "Harbour"); },
       {"2:105=Harbour"},
       true},
      {"an undeclared block staying so", stored, false, sameTexts, {}, false},
  };
  // Lists a block as entries like "2:25=eins", sorted so that the order does not count. Datasets
  // 1:90 and 2:0 are left out, because the writer adds them by itself.
  const auto datasets = [](const QByteArray &aBlock) {
    QList<QByteArray> list;
    for (const TIIMDataset &d : ReadIIMDatasets(TByteView(aBlock), true))
      if (!(d.Record == 1 && d.Number == 90) && !(d.Record == 2 && d.Number == 0))
        list.append(QByteArray::number(d.Record) + ":" + QByteArray::number(d.Number) + "=" + d.Value);
    std::sort(list.begin(), list.end());
    return list;
  };
  QStringList trueToTheirSet;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // The index gives every case its own file, since exiftool reads several of them together after
    // the loop.
    const QString file = fFolder.Write(QString("k%1.jpg").arg(&c - cases), RealJpeg(PhotoshopSegment(c.Block)));
    TIPTCData d = Load(file);
    // The stored bytes are not valid UTF-8, yet the city reads properly even where the block
    // declares UTF-8.
    EXPECT_EQ(d.GetString(90), QString::fromUtf8("Köln"));
    c.Edit(d);
    Settings.IPTCSaveAsUTF8 = c.SaveUtf8;
    SaveIPTCData(d, file);

    const QByteArray block = FindIPTCResourceData(JpegPhotoshopResources(TTempFolder::Read(file)));
    QList<QByteArray> expected = datasets(c.Block) + c.Written;
    // Only city and keywords hold letters beyond ASCII. The prefix "2:90=" has five characters, so
    // the text after it is decoded and encoded anew: K F6 l n becomes K C3 B6 l n. The previews
    // stay as they are.
    for (QByteArray &e : expected)
      if (c.Converted && (e.startsWith("2:90=") || e.startsWith("2:25=")))
        e = e.left(5) + DecodeWindows1252(e.mid(5)).toUtf8();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(datasets(block), expected);
    EXPECT_EQ(block.contains("\x1B%G"), c.SaveUtf8);
    // In the other cases Latin-1 bytes remain in a block declared UTF-8, and an outside tool
    // cannot be expected to read those as meant.
    if (c.Converted || !c.SaveUtf8)
      trueToTheirSet << file;
  }
  // Where a block says its set truly, the tools read the city as meant.
  for (const QJsonValue &v :
       QJsonDocument::fromJson(RunProgram("exiftool", QStringList{"-j", "-City"} + trueToTheirSet)).array())
    EXPECT_EQ(v.toObject()["City"].toString(), QString::fromUtf8("Köln"))
        << v.toObject()["SourceFile"].toString().toStdString();
}

// Of several Photoshop APP13 segments the first, with those right after it,
// is the IPTC for the window, the gallery, the folder model and both tools.
TEST_F(IptcWrite, EveryReaderTakesTheFirstPhotoshopSegments)
{
  // Returns bare resources, not a segment, so that a case can wrap them whole or cut them in two.
  const auto headline = [](const char *aText) {
    return kBefore + Resource8BIM(0x0404, Dataset(2, 105, aText) + Dataset(2, 120, "cap")) + kAfter;
  };
  const QByteArray eins = headline("Eins"), zwei = Segment(0xED, PhotoshopPayload(headline("Zwei")));
  const QByteArray com = Segment(0xFE, "a comment");
  // Twenty bytes are the 12-byte resource header, the 5-byte dataset header and "Ein", so the
  // headline itself is split before its last letter.
  const qsizetype cut = kBefore.size() + 20;
  // In each case the comment segment separates "Zwei" from the first Photoshop segments. Directly
  // behind them it would count as their continuation.
  const struct {
    const char *Name;
    QByteArray Segments;
  } cases[] = {
      {"a comment between", Segment(0xED, PhotoshopPayload(eins)) + com + zwei},
      {"another kind of APP13 first", Segment(0xED, QByteArray("Adobe_CM\0", 9) + QByteArray(40, 'x'))
                                          + Segment(0xED, PhotoshopPayload(eins)) + com + zwei},
      {"the first continued in the next",
       Segment(0xED, PhotoshopPayload(eins.left(cut))) + Segment(0xED, PhotoshopPayload(eins.mid(cut))) + com + zwei},
  };
  // Asks four ways of reading for the headline and drops the duplicates. One entry means that they
  // agree; a reader that finds nothing adds an empty string, which shows up as a second entry.
  const auto readers = [](const QString &aFile) {
    QStringList seen;
    seen << Load(aFile).GetString(105);
    TExifInfo info;
    info.LoadFromFile(aFile, hptEXIFIPTC);
    info.ParseIPTC();
    seen << info.IPTC->ValueStringByTagName("Headline");
    TIPTCTag tag;
    seen << (ReadIPTCTagFromFile(aFile, "Headline", tag) ? tag.ValueString : QString());
    QFile f(aFile);
    f.open(QIODevice::ReadOnly);
    TJpegSection exif;
    QByteArray data;
    Get_EXIF_And_IPTC_Data(f, exif, data);
    TIPTC iptc;
    iptc.Parse_JPEG_IPTC_Data(TByteView(data));
    seen << iptc.ValueStringByTagName("Headline");
    seen.removeDuplicates();
    return seen;
  };
  // What exiftool and exiv2 read in all the files; empty without them.
  const auto tools = [](const QStringList &aFiles) {
    QStringList seen;
    for (const QJsonValue &v :
         QJsonDocument::fromJson(RunProgram("exiftool", QStringList{"-j", "-Headline"} + aFiles)).array())
      seen << v.toObject()["Headline"].toString();
    const QByteArray exiv2 = RunProgram("exiv2", QStringList{"-Pv", "-K", "Iptc.Application2.Headline"} + aFiles);
    // Taking the last word of a line works because each headline is a single word.
    for (const QByteArray &line : exiv2.trimmed().split('\n')) // the file's name, then the value
      if (!line.isEmpty())
        seen << QString::fromUtf8(line.simplified().split(' ').last());
    seen.removeDuplicates();
    return seen;
  };
  QStringList files;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    files << fFolder.Write(QString("r%1.jpg").arg(&c - cases), RealJpeg(c.Segments));
    EXPECT_EQ(readers(files.last()), QStringList{"Eins"});
  }
  const QStringList before = tools(files);
  // Either no tool gave any output, or all of them named the same headline for every file.
  EXPECT_TRUE(before.isEmpty() || before == QStringList{"Eins"}) << before.join(", ").toStdString();
  for (const QString &file : files) {
    SCOPED_TRACE(file.toStdString());
    TIPTCData d = Load(file);
    d.SetString(105, "Drei");
    SaveIPTCData(d, file);
    EXPECT_EQ(readers(file), QStringList{"Drei"});
    // Besides being ignored by the readers, the later segment has to survive the save byte for
    // byte.
    EXPECT_TRUE(TTempFolder::Read(file).contains(zwei)) << "the later segment is not the writer's";
  }
  const QStringList after = tools(files);
  EXPECT_TRUE(after.isEmpty() || after == QStringList{"Drei"}) << after.join(", ").toStdString();
}

// The fingerprint has to change with a text or with the field it stands in, but not with blanks
// around a text.
TEST(IptcData, FingerprintTellsEveryEdit)
{
  const auto data = [](std::initializer_list<std::pair<int, const char *>> aSets) {
    TIPTCData d;
    for (const auto &s : aSets)
      d.Add(s.first, s.second);
    return d;
  };
  const TIPTCData a = data({{5, "a"}, {120, "1b"}});
  EXPECT_EQ(GetUniqueCCR_IPTC_ID(a), GetUniqueCCR_IPTC_ID(data({{5, " a "}, {120, "1b"}})));
  // Joined without separators both sets read "a1b", so the fingerprint must mark where one field
  // ends and the next begins.
  EXPECT_NE(GetUniqueCCR_IPTC_ID(a), GetUniqueCCR_IPTC_ID(data({{5, "a1"}, {120, "b"}})));
  EXPECT_NE(GetUniqueCCR_IPTC_ID(data({{120, "foo"}})), GetUniqueCCR_IPTC_ID(data({{105, "foo"}})));
  // Data with nothing but blanks gives an empty fingerprint, the same as no text at all.
  EXPECT_EQ(GetUniqueCCR_IPTC_ID(data({{120, "  "}})), "");
}

// The first argument is reduced in place to what both share, and the result tells whether anything
// is left.
TEST(IptcData, IntersectionKeepsWhatAllShare)
{
  TIPTCData a, b;
  a.SetRepeatable(25, {"a", "b", "c"});
  a.SetString(120, "caption");
  a.SetString(90, "Paris");
  a.Add(105, "");
  b.SetRepeatable(25, {"c", "a"});
  b.SetString(120, "caption");
  b.SetString(90, "Rome");
  EXPECT_TRUE(CCR_IntersectionWith(a, b));
  // The shared keywords stay in the order of the first set, although the second has them as c, a.
  EXPECT_EQ(a.GetRepeatable(25), (QStringList{"a", "c"}));
  EXPECT_EQ(a.GetString(120), "caption");
  // A single-valued field with different texts is removed, not emptied: Find returns -1.
  EXPECT_EQ(a.Find(90), -1);
  EXPECT_EQ(a.Find(105), -1);
  TIPTCData none;
  EXPECT_FALSE(CCR_IntersectionWith(a, none));
}

TEST(IptcData, LookupsAndDateTimeCreated)
{
  // Names are matched without regard to case. An unknown name gives -1, and a number without a
  // name gives an empty string.
  EXPECT_EQ(FindIPTCTagID("keywords"), 25);
  EXPECT_EQ(FindIPTCTagID("Unknown"), -1);
  EXPECT_EQ(FindIPTCTagName(120), "Caption");
  EXPECT_EQ(FindIPTCTagName(199), "");
  TIPTCData d;
  // The flag is the sign of the offset and false means behind UTC, so 5 and 30 become "-0530".
  d.SetDateTimeCreated(DateTimeToDouble(QDateTime(QDate(2007, 12, 31), QTime(14, 30, 5))), false, 5, 30);
  EXPECT_EQ(d.GetString(55), "20071231");
  EXPECT_EQ(d.GetString(60), "143005-0530");
  // The machine's standard offset, UTC itself ahead by nothing.
  const QByteArray zone = qgetenv("TZ");
  // qgetenv tells an unset variable (null) from an empty one, and the guard restores whichever it
  // was. Otherwise later tests would run in New York time.
  const auto restore = qScopeGuard([&] { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); });
  for (const auto &[tz, time] : {std::pair{"UTC", "143005+0000"}, std::pair{"Asia/Kolkata", "143005+0530"},
                                 std::pair{"America/New_York", "143005-0500"}}) {
    qputenv("TZ", tz);
    SaveIPTCDateTimeCreate(d, DateTimeToDouble(QDateTime(QDate(2007, 12, 31), QTime(14, 30, 5))));
    EXPECT_EQ(d.GetString(60), time) << tz;
  }
}

TEST(IptcTemplates, SavedAndReadBack)
{
  TIPTCData d;
  d.Add(120, " A caption & <more> ");
  d.Add(25, "one");
  d.Add(25, "two");
  // Field 199 has no name in the table. It is written with an empty name element and its number.
  d.Add(199, "unnamed");
  const QString xml = SaveIPTCDataToXML(d, IPTCLoadOptions({IloAddKeywords}));
  const QString expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<IPTC_data>\r\n"
      "\t<tag>\r\n\t\t<name>Caption</name>\r\n\t\t<data>A caption &amp; "
      "&lt;more&gt;</data>\r\n\t\t<id>120</id>\r\n\t</tag>\r\n"
      "\t<tag>\r\n\t\t<name>Keywords</name>\r\n\t\t<data>one</data>\r\n\t\t<id>25</id>\r\n\t</tag>\r\n"
      "\t<tag>\r\n\t\t<name>Keywords</name>\r\n\t\t<data>two</data>\r\n\t\t<id>25</id>\r\n\t</tag>\r\n"
      "\t<tag>\r\n\t\t<name></name>\r\n\t\t<data>unnamed</data>\r\n\t\t<id>199</id>\r\n\t</tag>\r\n"
      "\t<options>\r\n\t\t<cleartags>false</cleartags>\r\n\t\t<addkeywords>true</addkeywords>\r\n"
      "\t\t<addsupcategories>false</addsupcategories>\r\n\t</options>\r\n</IPTC_data>\r\n";
  EXPECT_EQ(xml, expected);
  TTempFolder folder;
  int code = -1;
  RunProgram("xmllint", {"--noout", folder.Write("t.xml", xml.toUtf8())}, &code);
  EXPECT_EQ(code, 0);
  TIPTCData back;
  back.Add(90, "kept");
  // The options stored in the XML say cleartags false, yet the current fields are cleared: the
  // options passed by the caller decide.
  LoadIPTCDataFromXML(back, xml, IPTCLoadOptions({IloClearCurrent}));
  EXPECT_EQ(back.GetString(120), "A caption & <more>");
  EXPECT_EQ(back.GetRepeatable(25), (QStringList{"one", "two"}));
  EXPECT_EQ(back.Find(90), -1);
  // Four tags were written and three come back, as the one without a name is skipped on loading.
  EXPECT_EQ(back.Section2.size(), 3);
}

TEST(IptcTemplates, Applying)
{
  // The XML declaration at the start is 21 characters long; the entity case below cuts it off with
  // mid(21) to put its own prolog in front.
  const auto tmpl = [](const QString &aTags) { return "<?xml version=\"1.0\"?><IPTC_data>" + aTags + "</IPTC_data>"; };
  // The id is always 0, so a field can be found only by its name.
  const auto tag = [](const char *aName, const char *aData) {
    return QString("<tag><name>%1</name><data>%2</data><id>0</id></tag>").arg(aName, aData);
  };
  const auto picture = [] {
    TIPTCData d;
    d.SetRepeatable(25, {"a", "b"});
    d.SetRepeatable(20, {"cat"});
    d.SetString(90, "Paris");
    return d;
  };
  // Keywords and categories follow different rules. A template without keywords leaves the old
  // ones, but the old categories go unless IloAddSupCategories is given, even when the XML is
  // empty. When merging, the template's entries come first and the old ones follow without
  // duplicates: x, a added to a, b gives x, a, b. An empty City element empties the field.
  const struct {
    const char *Name;
    QString XML;
    TIPTCLoadOptions Options;
    QStringList Keywords, Categories;
    QString City;
  } cases[] = {
      {"lower-case name, unknown ignored",
       tmpl(tag("keywords", "x") + tag("Unknown", "u") + tag("Keywords", "a")),
       0,
       {"x", "a"},
       {},
       "Paris"},
      {"keywords added",
       tmpl(tag("Keywords", "x") + tag("Keywords", "a")),
       IPTCLoadOptions({IloAddKeywords}),
       {"x", "a", "b"},
       {},
       "Paris"},
      {"no keywords keeps them", tmpl(tag("City", "Rome")), 0, {"a", "b"}, {}, "Rome"},
      {"categories kept when asked",
       tmpl(tag("City", "")),
       IPTCLoadOptions({IloAddSupCategories}),
       {"a", "b"},
       {"cat"},
       ""},
      {"categories merged",
       tmpl(tag("SupplementalCategory", "new")),
       IPTCLoadOptions({IloAddSupCategories}),
       {"a", "b"},
       {"new", "cat"},
       "Paris"},
      {"cleared", tmpl(tag("Caption", "c")), IPTCLoadOptions({IloClearCurrent}), {}, {}, ""},
      {"no root element", "", 0, {"a", "b"}, {}, "Paris"},
      {"external entity unresolved",
       "<?xml version=\"1.0\"?><!DOCTYPE IPTC_data [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
           + tmpl(tag("City", "&x;")).mid(21),
       0,
       {"a", "b"},
       {},
       "Paris"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TIPTCData d = picture();
    LoadIPTCDataFromXML(d, c.XML, c.Options);
    EXPECT_EQ(d.GetRepeatable(25), c.Keywords);
    EXPECT_EQ(d.GetRepeatable(20), c.Categories);
    // The content of the file named by the entity would show up as "root:" in the city.
    EXPECT_FALSE(d.GetString(90).contains("root:"));
    if (QString(c.Name) != "external entity unresolved") {
      EXPECT_EQ(d.GetString(90), c.City);
    }
  }
}

TEST(IptcModel, EditingAndWritingThroughTheContainer)
{
  TTempFolder folder;
  const QString file = folder.Write("m.jpg", RealJpeg(Exif() + PhotoshopSegment(Dataset(2, 120, "old"))));
  TExifInfo info;
  info.LoadFromFile(file, hptIPTC);
  TIPTC &iptc = *info.IPTC;
  iptc.SetTag("Caption", "new caption");
  iptc.SetTag("City", "Paris");
  iptc.SetKeywords("b\r\na");
  // "A" is not added, because "a" is already there in another case; only "c" is new.
  iptc.AddKeyWords("A\r\nc");
  iptc.SetTimeCreated(TimeToDouble(QTime(14, 30, 0)));
  // Unlike a template load, which skips unknown names, setting a field by an unknown name throws.
  EXPECT_THROW(iptc.SetTag("NoSuchField", "x"), EExifError);
  EXPECT_EQ(iptc.ValueStringByTagName("Caption"), "new caption");
  info.SaveIPTC(file);

  const QByteArray after = TTempFolder::Read(file);
  EXPECT_TRUE(JpegPhotoshopResources(after).startsWith(kBefore));
  EXPECT_TRUE(JpegPhotoshopResources(after).endsWith(kAfter));
  TExifInfo back;
  back.LoadFromFile(file, hptIPTC);
  EXPECT_EQ(back.IPTC->ValueStringByTagName("Caption"), "new caption");
  EXPECT_EQ(back.IPTC->ValueStringByTagName("City"), "Paris");
  EXPECT_EQ(back.IPTC->GetMultiEntryString("Keywords", ","), "a,b,c"); // "A" counts as "a"
  EXPECT_EQ(DoubleToDateTime(back.IPTC->GetTimeCreated()).time(), QTime(14, 30, 0));
  const QJsonObject tool = ExifTool(file);
  if (!tool.isEmpty()) {
    EXPECT_EQ(tool["Caption-Abstract"].toString(), "new caption");
  }

  // Keeping entries that match in any case, dropping the others.
  iptc.SetKeywords("B\r\nz");
  // "B" matches the existing "b", and the old spelling stays.
  EXPECT_EQ(iptc.GetMultiEntryString("Keywords", ","), "b,z");
  TIPTC other;
  other.Assign(iptc);
  other.SetTag("Caption", "different");
  iptc.IntersectionWith(other, true);
  // The caption differs in the two containers and is dropped, while the equal city stays.
  EXPECT_EQ(iptc.IndexOf("Caption"), -1);
  EXPECT_EQ(iptc.ValueStringByTagName("City"), "Paris");
  EXPECT_EQ(TIPTC::DateToIPTCString(DateToDouble(QDate(2007, 12, 31))), "20071231");
  // Zero stands for no date or time and gives an empty string, so midnight as a time of 0 is
  // written as nothing too.
  EXPECT_EQ(TIPTC::DateToIPTCString(0), "");
  EXPECT_EQ(TIPTC::TimeToIPTCString(0), "");

  // Files it does not write stay as they were.
  for (const char *name : {"x.tif", "x.png"}) {
    const QString other = folder.Write(name, "data");
    EXPECT_THROW(info.SaveIPTC(other), EExifError) << name;
    EXPECT_EQ(TTempFolder::Read(other), "data");
  }

  TScriptedDialogService dialogs;
  // The answer has to be queued before SetTag runs, since the length warning is shown from inside
  // that call.
  dialogs.Push(mrOk);
  TScopedDialogService scope(&dialogs);
  // One character over the limit, the smallest text that brings up the warning.
  iptc.SetTag("Caption", QString(60001, 'x'));
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(dialogs.Asked[0].Msg, "IPTC Caption tag is too long. Tag will be reduced to 60000 characters.");
  EXPECT_EQ(iptc.TagDataByName("Caption").size(), 60000);
}
