#pragma once
// Zip archives. Entry names come from outside: extraction keeps every file
// inside the folder it is given and refuses links.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

struct zip;
struct zip_file;

// An entry or an archive holding more than its reader allows.
class EZipTooLarge : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TZipEntry {
  QString Name;
  bool IsDirectory = false;
  bool IsLink = false;
  qint64 Size = 0; // uncompressed, as the archive declares it
};

// Writes aArchive holding the one file aSourceFile as aEntryName. An existing
// aArchive is replaced only once the new one is complete, so aArchive may be
// aSourceFile itself. Throws std::runtime_error.
void ZipWriteSingleFile(const QString &aArchive, const QString &aSourceFile, const QString &aEntryName);

// An archive holding aContent as its one entry aEntryName, made in memory.
// Throws std::runtime_error.
QByteArray ZipSingleEntry(const QByteArray &aContent, const QString &aEntryName);

// One entry, read piece by piece: nothing holds it whole. Reading past its
// limit fails (read gives -1) and LimitPassed tells so.
class TZipEntryStream : public QIODevice {
public:
  ~TZipEntryStream() override;
  bool isSequential() const override { return true; }
  bool atEnd() const override { return fEnded; }
  bool LimitPassed() const { return fLimitPassed; }

protected:
  qint64 readData(char *aData, qint64 aMaxSize) override;
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  friend class TZipReader;
  TZipEntryStream(zip_file *aFile, qint64 aLimit);

  zip_file *fFile;
  qint64 fLimit;
  qint64 fRead = 0;
  bool fEnded = false;
  bool fLimitPassed = false;
};

class TZipReader {
public:
  // Throws std::runtime_error when the archive cannot be read.
  explicit TZipReader(const QString &aArchive);
  // Reads the archive aBytes, which aName names in messages.
  TZipReader(const QByteArray &aBytes, const QString &aName);
  ~TZipReader();
  TZipReader(const TZipReader &) = delete;
  TZipReader &operator=(const TZipReader &) = delete;

  const std::vector<TZipEntry> &Entries() const { return fEntries; }

  // Writes the content of entry aIndex to aTarget, replacing it when complete.
  void ExtractEntryTo(size_t aIndex, const QString &aTarget);

  // Opens entry aIndex for reading. An entry declaring more than aMaxSize
  // bytes raises EZipTooLarge at once; one holding more fails while read.
  // The stream must not outlive the reader.
  std::unique_ptr<TZipEntryStream> OpenEntry(size_t aIndex, qint64 aMaxSize);

  // Extracts every entry below aFolder with the sub-folders the names give.
  // Names are checked before anything is written: an absolute name, a ".."
  // component, a link entry or an existing link on the way refuses the
  // whole archive, and so does a total size above aMaxTotalSize (checked on
  // the declared sizes before writing and on the bytes while writing).
  static constexpr qint64 kMaxExtractedSize = qint64(1) << 30;
  void ExtractAll(const QString &aFolder, qint64 aMaxTotalSize = kMaxExtractedSize);

private:
  void ReadEntries(zip *aArchive);
  // aBudget, when given, is lowered by the bytes written; running out fails
  // with EZipTooLarge.
  void ExtractEntry(size_t aIndex, const QString &aTarget, qint64 *aBudget);
  [[noreturn]] void Fail(const QString &aWhat) const;

  zip *fArchive = nullptr;
  QString fFileName;
  QByteArray fBytes; // the archive read from memory: libzip reads it in place
  std::vector<TZipEntry> fEntries;
};
