/*
 * Wraps digest, scrambling and archive services in functions that take file names or texts as
 * QString and keep no state between calls. The two scrambling functions share CallKelno8, which
 * turns a refused call into an empty text, whereas UnzipFile throws unless the archive holds
 * exactly one file.
 */
#include "core/KelnoDigestZip.h"

#include "kelno8/kelno8.h"
#include "platform/Digest.h"
#include "platform/ZipArchive.h"

#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace {

using TKelno8Function = bool (*)(const char *, char *, int32_t *);

// Compares by character code, so everything up to U+0020 goes, tabs and line breaks included,
// while a no-break space (U+00A0) stays.
QString TrimBlanksAndControls(const QString &aText)
{
  qsizetype lStart = 0, lEnd = aText.size();
  while (lStart < lEnd && aText[lStart] <= QChar(' '))
    ++lStart;
  while (lEnd > lStart && aText[lEnd - 1] <= QChar(' '))
    --lEnd;
  return aText.mid(lStart, lEnd - lStart);
}

// The library's size protocol: ask for the size, then fill a buffer of it.
QString CallKelno8(TKelno8Function aFunction, const QString &aText)
{
  const QByteArray lSource = aText.toUtf8();
  int32_t lSize = 0;
  aFunction(lSource.constData(), nullptr, &lSize);
  if (lSize <= 0)
    return QString();
  QByteArray lBuffer(lSize, '\0');
  QString lResult;
  // The conversion stops at the first zero byte, so unused room at the end of the buffer does not
  // reach the text.
  if (aFunction(lSource.constData(), lBuffer.data(), &lSize))
    lResult = TrimBlanksAndControls(QString::fromUtf8(lBuffer.constData()));
  // lResult is already a converted copy, so zeroing the buffer, which can hold an unscrambled
  // password, does not change it.
  std::fill(lBuffer.begin(), lBuffer.end(), '\0');
  return lResult;
}

} // namespace

QString MD5Sum(const QString &aFileName)
{
  return Md5HexOfFile(aFileName);
}

QString MD5SumFromString(const QString &aText)
{
  return Md5HexOfData(aText.toUtf8());
}

QString K8EncodeString(const QString &aText)
{
  return CallKelno8(Kelno8EncodeString, aText);
}

QString K8DecodeString(const QString &aText)
{
  return CallKelno8(Kelno8DecodeString, aText);
}

void ZipFile(const QString &aFullFileName, const QString &aZippedFullFileName)
{
  // The archive is built beside its target under a unique name and renamed
  // into place, so the file is never lost half-way.
  ZipWriteSingleFile(aZippedFullFileName.isEmpty() ? aFullFileName : aZippedFullFileName, aFullFileName,
                     QFileInfo(aFullFileName).fileName());
}

void UnzipFile(const QString &aFullFileName, const QString &aUnzippedFullFileName)
{
  TZipReader lReader(aFullFileName);
  const auto &lEntries = lReader.Entries();
  const auto lIsFile = [](const TZipEntry &aEntry) { return !aEntry.IsDirectory; };
  const auto lFiles = std::count_if(lEntries.begin(), lEntries.end(), lIsFile);
  if (lFiles == 0)
    throw std::runtime_error("UnzipFile failed: Archive contains no files");
  if (lFiles > 1)
    throw std::runtime_error("UnzipFile failed: Archive contains more than 1 file.");
  // Directories do not count as files but do count for the position: with "logs/" and "logs/a.txt"
  // there is one file, at index 1.
  const size_t lIndex = static_cast<size_t>(std::find_if(lEntries.begin(), lEntries.end(), lIsFile) - lEntries.begin());
  lReader.ExtractEntryTo(lIndex, aUnzippedFullFileName.isEmpty() ? aFullFileName : aUnzippedFullFileName);
}

void UnZipFolder(const QString &aZipFileName, const QString &aFolder)
{
  TZipReader(aZipFileName).ExtractAll(aFolder);
}
