#pragma once
// Zip archives. Entry names come from outside: extraction keeps every file
// inside the folder it is given and refuses links.

#include <QString>
#include <vector>

struct zip;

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

class TZipReader {
public:
  // Throws std::runtime_error when the archive cannot be read.
  explicit TZipReader(const QString &aArchive);
  ~TZipReader();
  TZipReader(const TZipReader &) = delete;
  TZipReader &operator=(const TZipReader &) = delete;

  const std::vector<TZipEntry> &Entries() const { return fEntries; }

  // Writes the content of entry aIndex to aTarget, replacing it when complete.
  void ExtractEntryTo(size_t aIndex, const QString &aTarget);

  // Extracts every entry below aFolder with the sub-folders the names give.
  // Names are checked before anything is written: an absolute name, a ".."
  // component, a link entry or an existing link on the way refuses the
  // whole archive, and so does a total size above aMaxTotalSize (checked on
  // the declared sizes before writing and on the bytes while writing).
  static constexpr qint64 kMaxExtractedSize = qint64(1) << 30;
  void ExtractAll(const QString &aFolder, qint64 aMaxTotalSize = kMaxExtractedSize);

private:
  // aBudget, when given, is lowered by the bytes written; running out fails.
  void ExtractEntry(size_t aIndex, const QString &aTarget, qint64 *aBudget);
  [[noreturn]] void Fail(const QString &aWhat) const;

  zip *fArchive = nullptr;
  QString fFileName;
  std::vector<TZipEntry> fEntries;
};
