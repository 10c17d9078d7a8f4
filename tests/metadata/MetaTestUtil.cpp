/*
 * Assembles TIFF data, wraps it into JPEG segments and files, and runs outside programs for
 * comparison. Entries are first collected per directory, and only Build turns them into bytes,
 * because offsets depend on the size of all directories. Its result goes through ExifSegment and
 * then JpegFile. TIFF numbers follow the builder's byte order, while segment lengths are
 * big-endian throughout.
 */
#include "MetaTestUtil.h"

#include <QProcess>
#include <QStandardPaths>

QByteArray Bytes(std::initializer_list<int> aBytes)
{
  QByteArray out;
  for (int b : aBytes)
    out += char(b);
  return out;
}

int TTiffBuilder::AddDir()
{
  fDirs.append(QList<TEntry>());
  return int(fDirs.size() - 1);
}

void TTiffBuilder::Add(int aDir, uint16_t aTag, uint16_t aType, uint32_t aCount, const QByteArray &aValue)
{
  // SubDir -1 marks an ordinary value; Build replaces only links by an offset.
  fDirs[aDir].append({aTag, aType, aCount, aValue, -1});
}

void TTiffBuilder::AddRationals(int aDir, uint16_t aTag, std::initializer_list<std::pair<uint32_t, uint32_t>> aValues,
                                bool aSigned)
{
  QByteArray value;
  for (const auto &[n, d] : aValues)
    value += U32(n) + U32(d);
  Add(aDir, aTag, aSigned ? 10 : 5, uint32_t(aValues.size()), value);
}

void TTiffBuilder::AddLink(int aDir, uint16_t aTag, int aSubDir)
{
  fDirs[aDir].append({aTag, 4, 1, {}, aSubDir});
}

QByteArray TTiffBuilder::U16(uint16_t v) const
{
  // The bytes are laid out by shifting, so the result does not depend on the machine's own order.
  const char b[2] = {char(v & 0xFF), char(v >> 8)};
  return fMotorola ? Bytes({b[1], b[0]}) : QByteArray(b, 2);
}

QByteArray TTiffBuilder::U32(uint32_t v) const
{
  QByteArray le;
  for (int i = 0; i < 4; ++i)
    le += char(v >> (8 * i) & 0xFF);
  if (fMotorola)
    std::reverse(le.begin(), le.end());
  return le;
}

QByteArray TTiffBuilder::Build() const
{
  // A first pass fixes where each directory starts, so links may point forward. After the 8-byte
  // header, three entries take 2 + 36 + 4 = 42 bytes and the next directory starts at 50.
  // Afterwards "at" is where the outside values begin.
  QList<uint32_t> dirOffset;
  uint32_t at = 8;
  for (const auto &dir : fDirs) {
    dirOffset.append(at);
    at += 2 + 12 * uint32_t(dir.size()) + 4;
  }
  QByteArray out = (fMotorola ? QByteArray("MM") : QByteArray("II")) + U16(42) + U32(8);
  QByteArray values;
  for (const auto &dir : fDirs) {
    out += U16(uint16_t(dir.size()));
    for (const TEntry &e : dir) {
      out += U16(e.Tag) + U16(e.Type) + U32(e.Count);
      if (e.SubDir >= 0)
        out += U32(dirOffset[e.SubDir]);
      else if (e.Value.size() <= 4)
        out += e.Value + QByteArray(4 - e.Value.size(), '\0');
      else {
        out += U32(at + uint32_t(values.size()));
        values += e.Value;
      }
    }
    // Directories are not chained, so each one after the first is reached only through a link.
    out += U32(0);
  }
  return out + values;
}

QByteArray Segment(int aMarker, const QByteArray &aPayload)
{
  // The length counts its own two bytes but not the marker, which limits the payload to 65533
  // bytes.
  const int length = int(aPayload.size()) + 2;
  return Bytes({0xFF, aMarker, length >> 8, length & 0xFF}) + aPayload;
}

QByteArray ExifSegment(const QByteArray &aTiff)
{
  return Segment(0xE1, QByteArray("Exif\0\0", 6) + aTiff);
}

QByteArray Resource8BIM(uint16_t aId, const QByteArray &aData)
{
  // The name is empty and the upper half of the 32-bit size is zero, so data must stay below 65536
  // bytes.
  return QByteArray("8BIM") + char(aId >> 8) + char(aId & 0xFF) + QByteArray(2, '\0') + QByteArray(2, '\0')
         + char(aData.size() >> 8) + char(aData.size() & 0xFF) + aData;
}

QByteArray PhotoshopPayload(const QByteArray &aResources)
{
  return QByteArray("Photoshop 3.0\0", 14) + aResources;
}

QByteArray Dataset(uint8_t aRecord, uint8_t aDataSet, const QByteArray &aValue)
{
  return Bytes({0x1C, aRecord, aDataSet, int(aValue.size() >> 8), int(aValue.size() & 0xFF)}) + aValue;
}

QByteArray JpegFile(const QByteArray &aSegments)
{
  return QByteArray("\xFF\xD8", 2) + aSegments + Segment(0xDA, QByteArray(10, '\0')) + QByteArray("\xFF\xD9", 2);
}

QByteArray RunProgram(const QString &aProgram, const QStringList &aArguments, int *aExitCode)
{
  if (QStandardPaths::findExecutable(aProgram).isEmpty())
    return {};
  QProcess p;
  p.start(aProgram, aArguments);
  // Waits up to a minute. On this early return aExitCode keeps the caller's value.
  if (!p.waitForFinished(60000))
    return {};
  if (aExitCode)
    *aExitCode = p.exitCode();
  return p.readAllStandardOutput();
}
