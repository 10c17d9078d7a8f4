/*
 * Writes one-entry archives and reads existing ones through libzip, turning its error codes into
 * exceptions. A zip handle stays in a discarding owner until it is closed or handed to the reader,
 * so a throw on the way frees it without writing. The reader lists the entries when it is
 * constructed; after that an entry goes from OpenEntry through a size-limited stream into a save
 * file. ExtractAll checks names, declared sizes and obstacles on disk for the whole archive before
 * it writes the first file.
 */
#include "platform/ZipArchive.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace {

[[noreturn]] void Throw(const QString &aMessage)
{
  throw std::runtime_error(aMessage.toStdString());
}

// The text may belong to the error object, so it is copied into a QString before the object is
// finished.
QString ErrorText(int aCode)
{
  zip_error_t lError;
  zip_error_init_with_code(&lError, aCode);
  const QString lText = QString::fromUtf8(zip_error_strerror(&lError));
  zip_error_fini(&lError);
  return lText;
}

// Discarding closes an archive and drops its changes, so a write given up halfway leaves an
// existing archive file as it was.
struct TZipDiscard {
  void operator()(zip_t *aArchive) const { zip_discard(aArchive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipDiscard>;

TZipHandle OpenArchive(const QString &aFileName, int aFlags)
{
  int lCode = 0;
  zip_t *lArchive = zip_open(QFile::encodeName(aFileName).constData(), aFlags, &lCode);
  if (!lArchive)
    Throw(QStringLiteral("Cannot open archive \"%1\": %2").arg(aFileName, ErrorText(lCode)));
  return TZipHandle(lArchive);
}

// An archive over the buffer source aSource, which it then owns; a failure
// is told as aWhat and its reason.
TZipHandle OpenBufferArchive(zip_source_t *aSource, int aFlags, zip_error_t &aError, const QString &aWhat)
{
  // A null aSource means that creating it failed; the reason is then already in aError, and the
  // common failure branch reports it.
  zip_t *lArchive = aSource ? zip_open_from_source(aSource, aFlags, &aError) : nullptr;
  if (!lArchive) {
    // The archive takes over the source only when opening succeeds, so after a failure it is freed
    // here.
    zip_source_free(aSource);
    const QString lReason = QString::fromUtf8(zip_error_strerror(&aError));
    zip_error_fini(&aError);
    Throw(aWhat + QStringLiteral(": ") + lReason);
  }
  zip_error_fini(&aError);
  return TZipHandle(lArchive);
}

// The components of an entry name below the extraction folder; false when
// the name would leave it. Backslashes count as separators too, as archives
// made on Windows sometimes use them.
bool SplitEntryName(const QString &aName, QStringList &aParts)
{
  QString lName = aName;
  // Done before any check, so that "..\x" is seen as "../x" and refused.
  lName.replace('\\', '/');
  if (lName.startsWith('/'))
    return false;
  aParts.clear();
  for (const QString &lPart : lName.split('/', Qt::SkipEmptyParts)) {
    // Refused wherever it stands, even in "a/../b", which would stay inside the folder. Empty
    // parts and single dots merely drop out: "./a//b" gives "a" and "b".
    if (lPart == QLatin1String(".."))
      return false;
    if (lPart != QLatin1String("."))
      aParts.append(lPart);
  }
  return true;
}

// Creates the folders of aParts below aFolder, refusing links and files on
// the way; returns the path of the last part.
// Walks aParts below aFolder; with aCreate false only checks that nothing in
// the way (a link, a file where a folder goes, a folder where a file goes)
// would stop the extraction, with aCreate true makes the folders.
QString WalkTarget(const QString &aFolder, const QStringList &aParts, bool aIsDirectory, bool aCreate)
{
  QString lPath = aFolder;
  for (qsizetype i = 0; i < aParts.size(); ++i) {
    lPath += '/' + aParts[i];
    const QFileInfo lInfo(lPath);
    const bool lLast = i == aParts.size() - 1;
    // Asked before exists(), which follows links and would answer false for a link whose target is
    // missing.
    if (lInfo.isSymLink())
      Throw(QStringLiteral("Cannot extract to \"%1\": it is a link").arg(lPath));
    // The last part of a file entry is not created here. A plain file already there is let
    // through; a folder is not.
    if (lLast && !aIsDirectory) {
      if (lInfo.isDir())
        Throw(QStringLiteral("Cannot extract to \"%1\": it is a folder").arg(lPath));
      break;
    }
    if (lInfo.exists() && !lInfo.isDir())
      Throw(QStringLiteral("Cannot create folder \"%1\": a file has that name").arg(lPath));
    if (!aCreate)
      continue;
    if (!lInfo.exists() && !QDir().mkdir(lPath))
      Throw(QStringLiteral("Cannot create folder \"%1\"").arg(lPath));
  }
  return lPath;
}

} // namespace

void ZipWriteSingleFile(const QString &aArchive, const QString &aSourceFile, const QString &aEntryName)
{
  if (!QFileInfo(aSourceFile).isFile())
    Throw(QStringLiteral("Cannot open file \"%1\"").arg(aSourceFile));
  // libzip writes to a temporary file beside the archive and renames it
  // into place on close, after the source has been read.
  TZipHandle lArchive = OpenArchive(aArchive, ZIP_CREATE | ZIP_TRUNCATE);
  // Start 0 and length 0 take the whole file. The source is only opened for its data later, when
  // the archive is closed.
  zip_source_t *lSource = zip_source_file(lArchive.get(), QFile::encodeName(aSourceFile).constData(), 0, 0);
  if (!lSource)
    Throw(QStringLiteral("Cannot open file \"%1\": %2")
              .arg(aSourceFile, QString::fromUtf8(zip_strerror(lArchive.get()))));
  // On success the archive owns the source; on failure it still belongs to this function and must
  // be freed.
  if (zip_file_add(lArchive.get(), aEntryName.toUtf8().constData(), lSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(lSource);
    Throw(QStringLiteral("Cannot add \"%1\" to archive: %2")
              .arg(aEntryName, QString::fromUtf8(zip_strerror(lArchive.get()))));
  }
  // The real work happens in this call. When it fails the handle remains valid and its owner
  // discards it; when it succeeds the handle is freed, and the owner has to let go of it without
  // discarding.
  if (zip_close(lArchive.get()) < 0)
    Throw(QStringLiteral("Cannot write archive \"%1\": %2")
              .arg(aArchive, QString::fromUtf8(zip_strerror(lArchive.get()))));
  lArchive.release(); // closed
}

QByteArray ZipSingleEntry(const QByteArray &aContent, const QString &aEntryName)
{
  zip_error_t lError;
  zip_error_init(&lError);
  // The archive is written into a buffer source kept beyond its close.
  zip_source_t *lBuffer = zip_source_buffer_create(nullptr, 0, 0, &lError);
  TZipHandle lHandle = OpenBufferArchive(lBuffer, ZIP_TRUNCATE, lError, QStringLiteral("Cannot make an archive"));
  zip_t *lArchive = lHandle.get();
  // The archive owns the buffer and drops its reference on closing. The extra reference taken here
  // keeps the finished bytes readable after that, and lKept gives it back on every way out.
  zip_source_keep(lBuffer);
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> lKept(lBuffer, zip_source_free);
  // The content is not copied: the final 0 leaves it with the caller, and it must stay unchanged
  // until zip_close has read it.
  zip_source_t *lContent = zip_source_buffer(lArchive, aContent.constData(), zip_uint64_t(aContent.size()), 0);
  if (!lContent || zip_file_add(lArchive, aEntryName.toUtf8().constData(), lContent, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(lContent);
    Throw(
        QStringLiteral("Cannot add \"%1\" to archive: %2").arg(aEntryName, QString::fromUtf8(zip_strerror(lArchive))));
  }
  if (zip_close(lArchive) < 0)
    Throw(QStringLiteral("Cannot make an archive: %1").arg(QString::fromUtf8(zip_strerror(lArchive))));
  lHandle.release(); // closed
  QByteArray lBytes;
  zip_stat_t lStat;
  // The size counts only when its flag is set; it then decides how many bytes are allotted and
  // read.
  if (zip_source_stat(lBuffer, &lStat) != 0 || !(lStat.valid & ZIP_STAT_SIZE) || zip_source_open(lBuffer) != 0)
    Throw(QStringLiteral("Cannot read the archive made"));
  lBytes.resize(qsizetype(lStat.size));
  const zip_int64_t lRead = zip_source_read(lBuffer, lBytes.data(), lStat.size);
  zip_source_close(lBuffer);
  // A short read would leave the tail of the array without archive data, so it counts as a
  // failure.
  if (lRead != zip_int64_t(lStat.size))
    Throw(QStringLiteral("Cannot read the archive made"));
  return lBytes;
}

TZipReader::TZipReader(const QString &aArchive) : fFileName(aArchive)
{
  // The local owner guards the archive while the entries are read: if ReadEntries throws, the
  // destructor of the unfinished object does not run, and a handle already in fArchive would leak.
  TZipHandle lArchive = OpenArchive(aArchive, ZIP_RDONLY);
  ReadEntries(lArchive.get());
  fArchive = lArchive.release();
}

TZipReader::TZipReader(const QByteArray &aBytes, const QString &aName) : fFileName(aName), fBytes(aBytes)
{
  zip_error_t lError;
  zip_error_init(&lError);
  // libzip reads straight from this memory as long as the archive is open, so the source is built
  // on the member fBytes and not on the caller's array.
  zip_source_t *lSource = zip_source_buffer_create(fBytes.constData(), zip_uint64_t(fBytes.size()), 0, &lError);
  TZipHandle lArchive =
      OpenBufferArchive(lSource, ZIP_RDONLY, lError, QStringLiteral("Cannot open archive \"%1\"").arg(aName));
  ReadEntries(lArchive.get());
  fArchive = lArchive.release();
}

// Entries are stored in libzip's order without gaps, so an index into fEntries is also the index
// libzip expects.
void TZipReader::ReadEntries(zip *aArchive)
{
  const zip_int64_t lCount = zip_get_num_entries(aArchive, 0);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(std::max<zip_int64_t>(lCount, 0)); ++i) {
    // Names not marked as UTF-8 are guessed at and converted, so the result can be read as UTF-8.
    const char *lName = zip_get_name(aArchive, i, ZIP_FL_ENC_GUESS);
    if (!lName)
      Fail(QStringLiteral("cannot read entry %1").arg(i));
    TZipEntry lEntry;
    lEntry.Name = QString::fromUtf8(lName);
    zip_uint8_t lSystem = 0;
    zip_uint32_t lAttributes = 0;
    zip_file_get_external_attributes(aArchive, i, 0, &lSystem, &lAttributes);
    // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF,
    // octal 120777, a symbolic link. For other systems the mode is 0, and only the name can show a
    // folder.
    const mode_t lMode = lSystem == ZIP_OPSYS_UNIX ? static_cast<mode_t>(lAttributes >> 16) : 0;
    lEntry.IsLink = S_ISLNK(lMode);
    lEntry.IsDirectory = !lEntry.IsLink && (S_ISDIR(lMode) || lEntry.Name.endsWith('/') || lEntry.Name.endsWith('\\'));
    zip_stat_t lStat;
    // A size above the signed range is cut to INT64_MAX, so the cast cannot make it negative.
    // Without a valid size the entry keeps its default.
    if (zip_stat_index(aArchive, i, 0, &lStat) == 0 && (lStat.valid & ZIP_STAT_SIZE))
      lEntry.Size = static_cast<qint64>(std::min<zip_uint64_t>(lStat.size, INT64_MAX));
    fEntries.push_back(lEntry);
  }
}

TZipReader::~TZipReader()
{
  if (fArchive)
    zip_discard(fArchive);
}

void TZipReader::Fail(const QString &aWhat) const
{
  Throw(QStringLiteral("Archive \"%1\": %2").arg(fFileName, aWhat));
}

// The null budget lifts the size limit; the budget is there for ExtractAll.
void TZipReader::ExtractEntryTo(size_t aIndex, const QString &aTarget)
{
  ExtractEntry(aIndex, aTarget, nullptr);
}

// Takes over aFile and closes it in the destructor. Unbuffered keeps QIODevice from reading ahead.
TZipEntryStream::TZipEntryStream(zip_file *aFile, qint64 aLimit) : fFile(aFile), fLimit(aLimit)
{
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TZipEntryStream::~TZipEntryStream()
{
  zip_fclose(fFile);
}

qint64 TZipEntryStream::readData(char *aData, qint64 aMaxSize)
{
  if (fEnded)
    return fLimitPassed ? -1 : 0;
  // One byte more than the limit allows tells an entry that passes it.
  const qint64 lWant = std::min(aMaxSize, fLimit - fRead + 1);
  // With a limit of 10 and 10 bytes already read, one more byte is asked for: none coming back is
  // a regular end, one coming back means that the entry is too long.
  const zip_int64_t lRead = lWant > 0 ? zip_fread(fFile, aData, static_cast<zip_uint64_t>(lWant)) : 0;
  if (lRead < 0) {
    setErrorString(QString::fromUtf8(zip_file_strerror(fFile)));
    fEnded = true;
    return -1;
  }
  fRead += lRead;
  // The surplus may already be in the caller's buffer, but the -1 tells the caller that this read
  // gave nothing. LimitPassed then sets this case apart from a read error.
  if (fRead > fLimit) {
    setErrorString(QStringLiteral("more than %1 bytes").arg(fLimit));
    fEnded = fLimitPassed = true;
    return -1;
  }
  fEnded = lRead == 0;
  return lRead;
}

// The declared size is tested first, which spares opening an entry that admits to being too large.
// The stream gets the same limit, since the data may hold more than was declared. An index out of
// range throws from at().
std::unique_ptr<TZipEntryStream> TZipReader::OpenEntry(size_t aIndex, qint64 aMaxSize)
{
  const TZipEntry &lEntry = fEntries.at(aIndex);
  if (lEntry.IsLink || lEntry.IsDirectory)
    Fail(QStringLiteral("entry \"%1\" is not a file").arg(lEntry.Name));
  if (lEntry.Size > aMaxSize)
    throw EZipTooLarge(QStringLiteral("Archive \"%1\": \"%2\" declares more than %3 bytes")
                           .arg(fFileName, lEntry.Name)
                           .arg(aMaxSize)
                           .toStdString());
  zip_file_t *lFile = zip_fopen_index(fArchive, aIndex, 0);
  if (!lFile)
    Fail(QStringLiteral("cannot read \"%1\": %2").arg(lEntry.Name, QString::fromUtf8(zip_strerror(fArchive))));
  return std::unique_ptr<TZipEntryStream>(new TZipEntryStream(lFile, aMaxSize));
}

void TZipReader::ExtractEntry(size_t aIndex, const QString &aTarget, qint64 *aBudget)
{
  const TZipEntry &lEntry = fEntries.at(aIndex);
  // Without a budget the limit stays one below the largest value, because the stream adds 1 to it
  // and would otherwise overflow.
  const std::unique_ptr<TZipEntryStream> lIn = OpenEntry(aIndex, aBudget ? *aBudget : INT64_MAX - 1);
  // The file is committed only after the whole entry has been read and written; an exception
  // before that leaves the function without a commit.
  TSaveFile lOut(aTarget);
  if (!lOut.open(QIODevice::WriteOnly))
    Throw(QStringLiteral("Cannot write \"%1\": %2").arg(aTarget, lOut.errorString()));
  QByteArray lBuffer(1 << 16, Qt::Uninitialized);
  qint64 lTotal = 0;
  for (;;) {
    const qint64 lRead = lIn->read(lBuffer.data(), lBuffer.size());
    if (lRead < 0 && lIn->LimitPassed())
      throw EZipTooLarge(QStringLiteral("Archive \"%1\": \"%2\" holds more than it declares")
                             .arg(fFileName, lEntry.Name)
                             .toStdString());
    if (lRead < 0)
      Fail(QStringLiteral("cannot read \"%1\": %2").arg(lEntry.Name, lIn->errorString()));
    if (lRead == 0)
      break;
    lTotal += lRead;
    if (lOut.write(lBuffer.constData(), lRead) != lRead)
      Throw(QStringLiteral("Cannot write \"%1\": %2").arg(aTarget, lOut.errorString()));
  }
  if (!CommitSaveFile(lOut))
    Throw(QStringLiteral("Cannot write \"%1\": %2").arg(aTarget, lOut.errorString()));
  // What remains is the limit for the next entry: with a budget of 150, a first entry of 100 bytes
  // leaves 50.
  if (aBudget)
    *aBudget -= lTotal;
}

void TZipReader::ExtractAll(const QString &aFolder, qint64 aMaxTotalSize)
{
  // An archive without entries does not even create the folder.
  if (fEntries.empty())
    return;
  std::vector<QStringList> lParts(fEntries.size());
  qint64 lTotal = 0;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (fEntries[i].IsLink)
      Fail(QStringLiteral("entry \"%1\" is a link; nothing extracted").arg(fEntries[i].Name));
    if (!SplitEntryName(fEntries[i].Name, lParts[i]))
      Fail(QStringLiteral("entry \"%1\" points outside the folder; nothing extracted").arg(fEntries[i].Name));
    // A name such as "." leaves no parts. For a folder entry that means the extraction folder
    // itself; a file would have no name to be written under.
    if (lParts[i].isEmpty() && !fEntries[i].IsDirectory)
      Fail(QStringLiteral("entry \"%1\" has no file name; nothing extracted").arg(fEntries[i].Name));
    lTotal += fEntries[i].IsDirectory ? 0 : fEntries[i].Size;
    if (lTotal > aMaxTotalSize)
      Fail(QStringLiteral("more than %1 bytes to extract; nothing extracted").arg(aMaxTotalSize));
  }
  // Everything already in the way is found before the first write.
  for (size_t i = 0; i < fEntries.size(); ++i)
    WalkTarget(aFolder, lParts[i], fEntries[i].IsDirectory, false);
  // Made only after the checks have passed, so a refused archive leaves no new folder behind.
  if (!QDir().mkpath(aFolder))
    Throw(QStringLiteral("Cannot create folder \"%1\"").arg(aFolder));
  // The budget is the sum of the declared sizes, not the caller's maximum, so the files together
  // cannot grow past what the archive declared.
  qint64 lBudget = lTotal;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    // The path is checked again while folders are made, because earlier entries have changed the
    // disk: after a file "a", an entry "a/b" passes the first walk but is stopped here.
    const QString lTarget = WalkTarget(aFolder, lParts[i], fEntries[i].IsDirectory, true);
    if (!fEntries[i].IsDirectory)
      ExtractEntry(i, lTarget, &lBudget);
  }
}
