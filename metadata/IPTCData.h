#pragma once
// The IPTC data every edit goes through: all IIM datasets of a JPEG file,
// record 2 as texts, other records as their bytes, written back with every
// other Photoshop resource of the file kept byte for byte. A dataset whose
// text nobody changed is written back as it was stored.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TIPTCDataSet {
  uint8_t Record = 2;
  uint8_t Number = 0;
  QString Text;        // record 2: the text shown and edited
  QByteArray Raw;      // the value as stored in the file
  bool Stored = false; // read from the file, so Raw holds its bytes
};

class TIPTCData {
public:
  void Clear()
  {
    Section2.clear();
    fOtherRecords.clear();
    fStoredUtf8 = false;
  }
  void Assign(const TIPTCData &aSource) { *this = aSource; }
  // Reads the IPTC of a JPEG file; a file without any gives empty data.
  // Throws EExifError when the file cannot be read or its resources are
  // damaged.
  void LoadFromGraphic(const QString &aFileName);
  void LoadFromJpegData(const QByteArray &aJpeg);
  void LoadFromIIM(const QByteArray &aBlock);
  // Writes the data into a JPEG file (temporary file and rename). Throws
  // EExifError; the file is then unchanged.
  void SaveToGraphic(const QString &aFileName, bool aUpdateFileModifiedTime = true) const;
  void SaveToJpegData(QByteArray &aJpeg) const;
  // The IIM block: record 1, the UTF-8 declaration when the data need it,
  // record 2 (record version first), the later records. Empty when record 2
  // and the other records hold nothing.
  QByteArray CreateIIMBlock() const;

  // Record 2.
  int Find(int aNumber, int aFrom = 0) const;
  QString GetString(int aNumber) const;
  // Sets the first dataset of that number; an empty text removes them all.
  void SetString(int aNumber, const QString &aText);
  QStringList GetRepeatable(int aNumber) const;
  // The entries replace those of that number, where the first one stood; an
  // entry that was there already keeps its stored bytes.
  void SetRepeatable(int aNumber, const QStringList &aEntries);
  void Add(int aNumber, const QString &aText);
  void Remove(int aNumber);
  // The longest start of aText that one dataset holds when the data are
  // written: IIM's 15-bit length, in the character set the block is written
  // in, never cutting a character in two. Longer texts are written cut so.
  QString StorableText(const QString &aText) const;
  // Date created (2:55) and time created (2:60) with the zone offset.
  void SetDateTimeCreated(double aValue, bool aAheadOfUTC, int aHours, int aMinutes);

  bool UTF8Encoded = false;
  QList<TIPTCDataSet> Section2;

private:
  // UTF-8 when asked for, or when a text does not fit Windows-1252.
  bool WritesUtf8() const;
  QByteArray DataSetValue(const TIPTCDataSet &aDataSet, bool aUtf8) const;

  QList<TIPTCDataSet> fOtherRecords;
  bool fStoredUtf8 = false; // the file's block declared UTF-8
};
