// Real camera files: every directory entry exiv2 lists in IFD0, the EXIF,
// interoperability and GPS directories is read with the same number, type,
// count and raw value.

#include "MetaTestUtil.h"
#include "common/TestUtil.h"
#include "metadata/ExifUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwExifMakerData.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const char kSamples[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif";

QStringList SampleFiles()
{
  QStringList files;
  for (const QString &sub : {QString(), QString("samples"), QString("corrupt")}) {
    const QDir dir(QString(kSamples) + "/" + sub);
    for (const QString &name : dir.entryList({"*.jpg"}, QDir::Files, QDir::Name))
      files << dir.filePath(name);
  }
  return files;
}

struct TEntry {
  uint32_t TagNo;
  QString Type;
  uint32_t Count;
  QString Value;
};

const char *const kTypeNames[13] = {"",          "Byte",   "Ascii", "Short",     "Long",  "Rational", "SByte",
                                    "Undefined", "SShort", "SLong", "SRational", "Float", "Double"};

// The raw value as exiv2 prints it.
QString RenderRaw(const TTIFFTag &aTag)
{
  const TByteView raw(aTag.RawData);
  const bool mm = aTag.TiffHeader.MotorolaOrder;
  QStringList parts;
  const uint32_t size = uint32_t(aTag.RawDataTypeSize());
  for (uint64_t at = 0; at + size <= raw.Size(); at += size) {
    switch (aTag.RawDataType) {
    case erdfUByte:
    case erdfUndefined: parts << QString::number(*raw.U8(at)); break;
    case erdfSByte: parts << QString::number(int8_t(*raw.U8(at))); break;
    case erdfUShort: parts << QString::number(*raw.U16(at, mm)); break;
    case erdfSShort: parts << QString::number(int16_t(*raw.U16(at, mm))); break;
    case erdfULong: parts << QString::number(*raw.U32(at, mm)); break;
    case erdfSLong: parts << QString::number(int32_t(*raw.U32(at, mm))); break;
    case erdfURational: parts << QString::number(*raw.U32(at, mm)) + "/" + QString::number(*raw.U32(at + 4, mm)); break;
    case erdfSRational:
      parts << QString::number(int32_t(*raw.U32(at, mm))) + "/" + QString::number(int32_t(*raw.U32(at + 4, mm)));
      break;
    default: return {};
    }
  }
  return parts.join(' ');
}

QString AsciiText(const QByteArray &aRaw)
{
  const qsizetype zero = aRaw.indexOf('\0');
  return QString::fromLatin1(zero < 0 ? aRaw : aRaw.left(zero)).trimmed();
}

bool Matches(const TEntry &aTheirs, const TTIFFTag &aOurs)
{
  if (aTheirs.TagNo != aOurs.TagNo || aTheirs.Type != kTypeNames[aOurs.RawDataType]
      || aTheirs.Count != aOurs.ComponentCount)
    return false;
  if (aTheirs.Type == "Ascii")
    return aTheirs.Value.trimmed() == AsciiText(aOurs.RawData);
  static const QRegularExpression numbers(R"(^[-\d/ ]*$)");
  // exiv2 shows some undefined values interpreted (comments, versions); those compare by type and count.
  if (!numbers.match(aTheirs.Value).hasMatch())
    return true;
  return aTheirs.Value == RenderRaw(aOurs);
}

} // namespace

TEST(SampleFiles, EntriesMatchExiv2)
{
  const QStringList files = SampleFiles();
  if (files.isEmpty())
    GTEST_SKIP() << "the goexif sample files are not installed";
  const QRegularExpression line(R"(^0x([0-9a-f]{4}) (Image|Photo|Iop|GPSInfo)\s+\S+\s+(\w+)\s+(\d+)  ?(.*)$)");
  int compared = 0;
  for (const QString &file : files) {
    int code = -1;
    const QString listing = QString::fromLatin1(RunProgram("exiv2", {"-pv", file}, &code));
    QList<TEntry> theirs;
    for (const QString &l : listing.split('\n', Qt::SkipEmptyParts)) {
      const auto m = line.match(l);
      if (m.hasMatch())
        theirs.append({m.captured(1).toUInt(nullptr, 16), m.captured(3), m.captured(4).toUInt(), m.captured(5)});
    }
    QList<TTIFFTag> ours;
    TExifInfo info;
    info.EntryObserver = [&](const TTIFFTag &aTag) { ours.append(aTag); };
    try {
      info.LoadFromFile(file, hptEXIF);
    } catch (const EExifError &) {
      // Broken files may end with an error; the entries read so far count.
    }
    if (theirs.isEmpty())
      continue; // exiv2 cannot read this file (most samples are cut short)
    ++compared;
    for (const TEntry &t : theirs) {
      const auto hit = std::find_if(ours.begin(), ours.end(), [&](const TTIFFTag &o) { return Matches(t, o); });
      EXPECT_TRUE(hit != ours.end()) << file.toStdString() << ": 0x" << std::hex << t.TagNo << " "
                                     << t.Type.toStdString() << " " << std::dec << t.Count << " "
                                     << t.Value.left(60).toStdString();
      if (hit != ours.end())
        ours.erase(hit);
    }
    // exiv2 leaves out baseline TIFF tags (Make, Model) that a camera repeats in
    // the EXIF directory; every other entry we read must be on its list.
    for (const TTIFFTag &o : ours)
      if (o.TagNo >= 0x8000 || o.TiffType == ttGPS)
        ADD_FAILURE() << file.toStdString() << ": 0x" << std::hex << o.TagNo << " read but not listed by exiv2";
  }
  if (compared == 0)
    GTEST_SKIP() << "exiv2 is not available";
}

// Every sample, whole or cut short, parses without a crash and keeps the
// tags it could read.
TEST(SampleFiles, AllSamplesParse)
{
  const QStringList files = SampleFiles();
  if (files.isEmpty())
    GTEST_SKIP() << "the goexif sample files are not installed";
  int withTags = 0;
  for (const QString &file : files) {
    TExifInfo info;
    try {
      info.LoadFromFile(file, hptEXIF);
    } catch (const EExifError &) {
    }
    withTags += !info.Tags.isEmpty();
  }
  EXPECT_GT(withTags, files.size() / 2);
}

namespace {

// The file's EXIF segment alone in a JPEG file, so exiv2 reads the samples
// whose picture data are cut short.
QByteArray ExifOnly(const QString &aFile)
{
  QFile file(aFile);
  TJpegSection section;
  if (!file.open(QIODevice::ReadOnly) || !Get_EXIF_Section(file, section))
    return QByteArray();
  return QByteArray("\xFF\xD8\xFF\xE1", 4) + section.Data + QByteArray("\xFF\xD9", 2);
}

} // namespace

// The entries of the maker notes we decode (Canon, Nikon, Fuji, Olympus,
// Casio) against exiv2's, by tag number; the Canon camera-settings and shot
// arrays element by element.
TEST(SampleFiles, MakerNoteEntriesMatchExiv2)
{
  const QStringList files = SampleFiles();
  if (files.isEmpty())
    GTEST_SKIP() << "the goexif sample files are not installed";
  InstallMakerNoteDecoders();
  TTempFolder folder;
  const QRegularExpression line(
      R"(^0x([0-9a-f]{4}) (Canon|CanonCs|CanonSi|Nikon1|Nikon2|Nikon3|Fujifilm|Olympus|Casio)\s+\S+\s+(\w+)\s+(\d+)  ?(.*)$)");
  QSet<QString> makers;
  for (const QString &file : files) {
    const QByteArray exif = ExifOnly(file);
    if (exif.isEmpty())
      continue;
    int code = -1;
    const QString listing = QString::fromLatin1(RunProgram("exiv2", {"-pv", folder.Write("exif.jpg", exif)}, &code));
    QList<TTIFFTag> ours;
    TExifInfo info;
    info.EntryObserver = [&](const TTIFFTag &aTag) {
      if (aTag.TiffType == ttMaker || aTag.TiffType == ttCanon)
        ours.append(aTag);
    };
    try {
      info.LoadFromJpegData(exif, hptEXIF);
    } catch (const EExifError &) {
    }
    for (const QString &l : listing.split('\n', Qt::SkipEmptyParts)) {
      const auto m = line.match(l);
      if (!m.hasMatch())
        continue;
      const QString group = m.captured(2);
      makers << group;
      if (group == "Canon" && (m.captured(1).startsWith("26")))
        continue; // exiv2's own split of the AF information entry
      const TEntry theirs{m.captured(1).toUInt(nullptr, 16), m.captured(3), m.captured(4).toUInt(), m.captured(5)};
      const auto where = [&](const TTIFFTag &o) {
        if (!group.startsWith("CanonCs") && !group.startsWith("CanonSi"))
          return Matches(theirs, o);
        // An element of entry 1 or 4; exiv2 joins some elements, the first counts.
        if (o.TagNo != (group == "CanonCs" ? 1u : 4u))
          return false;
        QVector<int32_t> values;
        GetExifIntegerArray(o, values);
        return int(theirs.TagNo) < values.size()
               && QString::number(uint16_t(values[theirs.TagNo])) == theirs.Value.section(' ', 0, 0);
      };
      EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), where))
          << file.toStdString() << ": " << l.left(100).toStdString();
    }
  }
  if (makers.isEmpty())
    GTEST_SKIP() << "exiv2 is not available";
  // The Casio and Olympus samples carry newer dialects ("QVC", "OLYMPUS\0II")
  // that exiv2 files under other groups; they add no maker tags here.
  EXPECT_TRUE(makers.contains("Canon") && makers.contains("CanonCs") && makers.contains("CanonSi")
              && makers.contains("Nikon3") && makers.contains("Fujifilm"))
      << QStringList(makers.values()).join(" ").toStdString();
}

// On the Canon samples the single-tag reader gives what the full parse gives.
TEST(SampleFiles, CanonTagsReadOneByOneAgreeWithTheFullParse)
{
  InstallMakerNoteDecoders();
  int compared = 0;
  for (const QString &file : SampleFiles()) {
    TExifInfo info;
    try {
      info.LoadFromFile(file, hptEXIF);
    } catch (const EExifError &) {
    }
    if (info.ExifMaker != emCanon)
      continue;
    for (const TEXIFTag &full : info.Tags) {
      if (!full.IsMakerTag || full.Name.startsWith("Unknown"))
        continue;
      TEXIFTag one;
      ASSERT_TRUE(ReadEXIFMakerTagFromFile(file, full.Name, one))
          << file.toStdString() << " " << full.Name.toStdString();
      // The first maker tag of that name (general tags share some names).
      const TEXIFTag &first = *std::find_if(info.Tags.begin(), info.Tags.end(),
                                            [&](const TEXIFTag &t) { return t.IsMakerTag && t.Name == full.Name; });
      EXPECT_EQ(one.ValueString, first.ValueString) << file.toStdString() << " " << full.Name.toStdString();
      EXPECT_EQ(one.ValueInteger, first.ValueInteger);
      ++compared;
    }
  }
  if (compared == 0)
    GTEST_SKIP() << "the goexif sample files are not installed";
}

// Canon flash details on the real Canon samples name the bits exiftool names
// (its "Manual" and "FP sync used" have no text of ours).
TEST(SampleFiles, CanonFlashDetailsAgreeWithExiftool)
{
  InstallMakerNoteDecoders();
  TTempFolder folder;
  const QHash<QString, QString> theirName = {{"TTL", "TTL"},
                                             {"A-TTL", "A-TTL"},
                                             {"E-TTL", "E-TTL"},
                                             {"Flat", "FP sync enabled"},
                                             {"2nd-curtain synchronization", "2nd-curtain sync used"},
                                             {"Built-in flash", "Built-in"},
                                             {"External flash", "External"}};
  int compared = 0, withFlash = 0;
  for (const QString &file : SampleFiles()) {
    const QByteArray exif = ExifOnly(file);
    TExifInfo info;
    try {
      info.LoadFromJpegData(exif, hptEXIF);
    } catch (const EExifError &) {
    }
    TEXIFTag ours;
    if (info.ExifMaker != emCanon || !info.FindTag("FlashDetails", ours))
      continue;
    const QString theirs =
        QString::fromUtf8(RunProgram("exiftool", {"-s3", "-FlashBits", folder.Write("exif.jpg", exif)})).trimmed();
    if (theirs.isEmpty())
      GTEST_SKIP() << "exiftool is not available";
    QSet<QString> expected;
    for (const QString &bit : theirs.split(", "))
      if (bit != "(none)" && bit != "Manual" && bit != "FP sync used")
        expected << bit;
    QSet<QString> got;
    for (const QString &part : ours.ValueString.split(QRegularExpression(", | \\+ "), Qt::SkipEmptyParts))
      got << theirName.value(part, "? " + part);
    EXPECT_EQ(got, expected) << file.toStdString() << ": " << ours.ValueString.toStdString() << " / "
                             << theirs.toStdString();
    ++compared;
    withFlash += !got.isEmpty();
  }
  if (compared == 0)
    GTEST_SKIP() << "the goexif sample files are not installed";
  EXPECT_GT(withFlash, 0);
}
