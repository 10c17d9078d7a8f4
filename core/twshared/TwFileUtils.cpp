/*
 * Works on file names as text and looks up what stands on disk under them. The text helpers build
 * on ExtractFileExt, which decides where a name ends and its extension begins, so a change there
 * reaches the file-kind tests, the name cleaners and the unique names alike. The unique-name
 * functions share one counting loop and differ in what they regard as taken. No function here
 * creates or reserves anything: a name reported as free was free when it was looked up.
 */
#include "core/twshared/TwFileUtils.h"

#include "core/twshared/TWStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// aExtensions are given with their dot, as ExtractFileExt returns it. Letter case is ignored, so
// "photo.JpG" matches ".JPG"; a name without extension matches nothing.
bool HasExtension(const QString &aFile, std::initializer_list<const char *> aExtensions)
{
  const QString lExt = ExtractFileExt(aFile);
  if (lExt.isEmpty())
    return false;
  for (const char *e : aExtensions)
    if (lExt.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool IsControl(QChar c)
{
  return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool IsFile(const QString &aName)
{
  const QFileInfo lInfo(aName);
  return lInfo.exists() && !lInfo.isDir();
}

} // namespace

QString ExtractFileExt(const QString &aFileName)
{
  const qsizetype lDot = aFileName.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension. A leading dot does
  // count, so for ".hidden" the whole name is the extension and RemoveFileExt leaves an empty
  // string.
  if (lDot < 0 || lDot < aFileName.lastIndexOf(QLatin1Char('/')))
    return QString();
  return aFileName.mid(lDot);
}

QString RemoveFileExt(const QString &aFileName)
{
  return aFileName.left(aFileName.size() - ExtractFileExt(aFileName).size());
}

bool IsJpegFile(const QString &aFile)
{
  return HasExtension(aFile, {".JPG", ".JPEG"});
}
bool IsTiffFile(const QString &aFile)
{
  return HasExtension(aFile, {".TIF", ".TIFF"});
}
bool IsHTMLImageFile(const QString &aFile)
{
  return HasExtension(aFile, {".HTML", ".HTM", ".URL"});
}
bool IsMovieImageFile(const QString &aFile)
{
  return HasExtension(aFile, {".3G2", ".3GP", ".AVI", ".FLV", ".MOV", ".MP4", ".M4V", ".MKV", ".MPEG", ".MPG", ".WMV"});
}

QString NormalizeLocalFileName(const QString &aFullFileName)
{
  QString s = aFullFileName;
  return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ReplaceFolderInFileName(const QString &aFileName, const QString &aFromBaseFolder, const QString &aToBaseFolder)
{
  // This compares characters, not path parts, so both bases should end in "/" or neither: "/a/x"
  // from "/a" to "/b" gives "/b/x", but from "/a/" to "/b" it gives "/bx".
  if (!aFileName.startsWith(aFromBaseFolder))
    throw std::invalid_argument("ReplaceFolderInFileName: " + aFileName.toStdString() + " is not inside "
                                + aFromBaseFolder.toStdString());
  return aToBaseFolder + aFileName.mid(aFromBaseFolder.size());
}

QString CreateLegalFileName(const QString &aFileName, bool aReplaceSpaces, bool aToLowerCase)
{
  static const QString kDropped = QStringLiteral("%*/:;<>?\\|");
  const QString lExt = ExtractFileExt(aFileName);
  const QString lName = aFileName.left(aFileName.size() - lExt.size());
  QString lClean;
  for (qsizetype i = 0; i < lName.size(); ++i) {
    const QChar c = lName[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // A line break becomes a space unless a space already stands before it: "a", space, newline,
      // "b" gives "a b".
      if (i == 0 || lName[i - 1] != QLatin1Char(' '))
        lClean += QLatin1Char(' ');
    } else if (!kDropped.contains(c) && !IsControl(c)) {
      lClean += c;
    }
  }
  // Trimmed before spaces are replaced, so blanks at the ends vanish instead of turning into
  // underscores.
  lClean = TrimBlanks(lClean);
  if (aReplaceSpaces)
    lClean.replace(QLatin1Char(' '), QLatin1Char('_'));
  QString lCleanExt;
  for (QChar c : lExt)
    if (!IsControl(c))
      lCleanExt += c;
  QString lResult = lClean + lCleanExt;
  if (aToLowerCase)
    lResult = lResult.toLower();
  if (lResult.isEmpty() || lResult == QLatin1String(".") || lResult == QLatin1String(".."))
    return QStringLiteral("Unnamed");
  return lResult;
}

QString CreateWebSafeFileName(const QString &aFileName, bool aConvertToLowerCase, int aMaxLength)
{
  QString lExt = ExtractFileExt(aFileName);
  QString lName = aFileName.left(aFileName.size() - lExt.size());
  if (aConvertToLowerCase) {
    lName = lName.toLower();
    lExt = lExt.toLower();
  }
  QString lSafe;
  for (QChar c : lName) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
      lSafe += c;
    else if (u == ' ')
      lSafe += QLatin1Char('_');
  }
  // aMaxLength covers the extension too. "holiday photo.jpg" with a limit of 10 leaves 10 - 4 = 6
  // characters, giving "holida.jpg". When the extension alone fills the limit, it is returned
  // whole without a name.
  const qsizetype lRoom = aMaxLength - lExt.size();
  if (lSafe.size() > lRoom)
    lSafe = lRoom > 0 ? lSafe.left(lRoom) : QString();
  return lSafe + lExt;
}

bool DirectoryValid(const QString &aDirectory)
{
  return aDirectory.startsWith(QLatin1Char('/'));
}

bool IsRootFolder(const QString &aFolder)
{
  // True when the name consists of slashes alone; the empty name would pass the count (0 == 0) and
  // is excluded first.
  return !aFolder.isEmpty() && aFolder.count(QLatin1Char('/')) == aFolder.size();
}

// Only a space starts a new word and only ASCII letters change: "hELLO wORLD-wide" becomes "Hello
// World-wide".
QString TitleCase(const QString &aString)
{
  QString s = aString;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    const bool lFirst = i == 0 || s[i - 1] == QLatin1Char(' ');
    if (lFirst && u >= 'a' && u <= 'z')
      s[i] = QChar(u - 'a' + 'A');
    else if (!lFirst && u >= 'A' && u <= 'Z')
      s[i] = QChar(u - 'A' + 'a');
  }
  return s;
}

QString GetProgramFilesFolder()
{
  return QStringLiteral("/usr/bin");
}

QString GetWindowsTempPath()
{
  QString lPath = QDir::tempPath();
  if (!lPath.endsWith(QLatin1Char('/')))
    lPath += QLatin1Char('/');
  return lPath;
}

namespace {

// Tries the name as given, then counts from 2 until aTaken says no: "a.txt", "a[2].txt",
// "a[3].txt", or "a_2.txt" with the separator "_".
QString UniqueName(const QString &aFullFileName, const QString &aSeparator, bool (*aTaken)(const QString &))
{
  if (aSeparator.size() > 1)
    throw std::invalid_argument("GetUniqueFileName: the separator has more than one character");
  const QString lExt = ExtractFileExt(aFullFileName);
  const QString lBase = aFullFileName.left(aFullFileName.size() - lExt.size());
  QString lCandidate = aFullFileName;
  for (int i = 2; aTaken(lCandidate); ++i)
    lCandidate = aSeparator.isEmpty() ? QStringLiteral("%1[%2]%3").arg(lBase).arg(i).arg(lExt)
                                      : lBase + aSeparator + QString::number(i) + lExt;
  return lCandidate;
}

bool AnyEntry(const QString &aName)
{
  struct stat st;
  return ::lstat(QFile::encodeName(aName).constData(), &st) == 0;
}

} // namespace

QString GetUniqueFileName(const QString &aFullFileName, const QString &aSeparator)
{
  return UniqueName(aFullFileName, aSeparator, IsFile);
}

QString GetUniqueNewFileName(const QString &aFullFileName, const QString &aSeparator)
{
  return UniqueName(aFullFileName, aSeparator, AnyEntry);
}

TFileStamp FileStamp(const QString &aFileName)
{
  TFileStamp r;
  struct stat st;
  // stat follows symbolic links, so the stamp is that of the file a link leads to. On failure the
  // default stamp is returned, and two stamps of a missing file compare equal.
  if (::stat(QFile::encodeName(aFileName).constData(), &st) != 0)
    return r;
  r.Exists = true;
  r.Inode = quint64(st.st_ino);
  r.Size = st.st_size;
  // Widened to 64 bits before multiplying, as seconds times 1000000000 do not fit into 32.
  r.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return r;
}

QString GetUniqueFolderName(const QString &aPath, const QString &aFolderName)
{
  const QString lBase = (aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/')) + aFolderName;
  QString lCandidate = lBase;
  // Only a folder takes a name here; a plain file called the same does not move the count on.
  for (int i = 2; QFileInfo(lCandidate).isDir(); ++i)
    lCandidate = lBase + QString::number(i);
  return lCandidate;
}

QString GetUniqueWindowsTempFileName(const QString &aFileNameOnly)
{
  return GetUniqueFileName(GetWindowsTempPath() + aFileNameOnly);
}
