// Real camera files: every directory entry exiv2 lists in IFD0, the EXIF,
// interoperability and GPS directories is read with the same number, type,
// count and raw value.

#include "MetaTestUtil.h"
#include "metadata/TwExif.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const char kSamples[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif";

QStringList SampleFiles() {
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

const char *const kTypeNames[13] = {"",       "Byte",     "Ascii",  "Short",     "Long",  "Rational", "SByte",
                                    "Undefined", "SShort", "SLong", "SRational", "Float", "Double"};

// The raw value as exiv2 prints it.
QString RenderRaw(const TTIFFTag &aTag) {
  const TByteView raw(aTag.RawData);
  const bool mm = aTag.TiffHeader.MotorolaOrder;
  QStringList parts;
  const uint32_t size = uint32_t(aTag.RawDataTypeSize());
  for (uint64_t at = 0; at + size <= raw.Size(); at += size) {
    switch (aTag.RawDataType) {
    case erdfUByte:
    case erdfUndefined:
      parts << QString::number(*raw.U8(at));
      break;
    case erdfSByte:
      parts << QString::number(int8_t(*raw.U8(at)));
      break;
    case erdfUShort:
      parts << QString::number(*raw.U16(at, mm));
      break;
    case erdfSShort:
      parts << QString::number(int16_t(*raw.U16(at, mm)));
      break;
    case erdfULong:
      parts << QString::number(*raw.U32(at, mm));
      break;
    case erdfSLong:
      parts << QString::number(int32_t(*raw.U32(at, mm)));
      break;
    case erdfURational:
      parts << QString::number(*raw.U32(at, mm)) + "/" + QString::number(*raw.U32(at + 4, mm));
      break;
    case erdfSRational:
      parts << QString::number(int32_t(*raw.U32(at, mm))) + "/" + QString::number(int32_t(*raw.U32(at + 4, mm)));
      break;
    default:
      return {};
    }
  }
  return parts.join(' ');
}

QString AsciiText(const QByteArray &aRaw) {
  const qsizetype zero = aRaw.indexOf('\0');
  return QString::fromLatin1(zero < 0 ? aRaw : aRaw.left(zero)).trimmed();
}

bool Matches(const TEntry &aTheirs, const TTIFFTag &aOurs) {
  if (aTheirs.TagNo != aOurs.TagNo || aTheirs.Type != kTypeNames[aOurs.RawDataType] ||
      aTheirs.Count != aOurs.ComponentCount)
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

TEST(SampleFiles, EntriesMatchExiv2) {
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
      EXPECT_TRUE(hit != ours.end()) << file.toStdString() << ": 0x" << std::hex << t.TagNo << " " << t.Type.toStdString()
                                     << " " << std::dec << t.Count << " " << t.Value.left(60).toStdString();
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
TEST(SampleFiles, AllSamplesParse) {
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
