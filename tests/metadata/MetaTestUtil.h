#pragma once
// Builds TIFF data, EXIF and IPTC segments and whole JPEG files in memory.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class TTiffBuilder {
public:
  explicit TTiffBuilder(bool aMotorola = false) : fMotorola(aMotorola) { fDirs.append(QList<TEntry>()); }
  // A new directory; 0 is IFD0.
  int AddDir();
  void Add(int aDir, uint16_t aTag, uint16_t aType, uint32_t aCount, const QByteArray &aValue);
  void AddShort(int aDir, uint16_t aTag, uint16_t aValue) { Add(aDir, aTag, 3, 1, U16(aValue)); }
  void AddLong(int aDir, uint16_t aTag, uint32_t aValue) { Add(aDir, aTag, 4, 1, U32(aValue)); }
  void AddAscii(int aDir, uint16_t aTag, const QByteArray &aText)
  {
    Add(aDir, aTag, 2, uint32_t(aText.size() + 1), aText + '\0');
  }
  void AddRationals(int aDir, uint16_t aTag, std::initializer_list<std::pair<uint32_t, uint32_t>> aValues,
                    bool aSigned = false);
  // An entry whose value is the offset of directory aSubDir.
  void AddLink(int aDir, uint16_t aTag, int aSubDir);
  QByteArray Build() const;
  QByteArray U16(uint16_t aValue) const;
  QByteArray U32(uint32_t aValue) const;

private:
  struct TEntry {
    uint16_t Tag, Type;
    uint32_t Count;
    QByteArray Value;
    int SubDir;
  };
  bool fMotorola;
  QList<QList<TEntry>> fDirs;
};

QByteArray Bytes(std::initializer_list<int> aBytes);
QByteArray Segment(int aMarker, const QByteArray &aPayload);
QByteArray ExifSegment(const QByteArray &aTiff);
// "Photoshop 3.0" APP13 payload holding the given resources.
QByteArray PhotoshopPayload(const QByteArray &aResources);
QByteArray Resource8BIM(uint16_t aId, const QByteArray &aData);
QByteArray Dataset(uint8_t aRecord, uint8_t aDataSet, const QByteArray &aValue);
// FF D8, the segments, a minimal SOS and FF D9.
QByteArray JpegFile(const QByteArray &aSegments);
// Output of a program; empty when it cannot run.
QByteArray RunProgram(const QString &aProgram, const QStringList &aArguments, int *aExitCode = nullptr);
