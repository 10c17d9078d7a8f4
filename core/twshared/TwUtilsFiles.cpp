/*
 * Answers questions about files and folders, deletes folders, and hands addresses and gallery
 * pages to the desktop's programs. Failure comes back as an empty or false result, except that
 * FilesAreEqual throws and the browser functions can also raise an error box. Those two prepare
 * the box's text first and give OpenFirstAnswering the openers together with a callback that shows
 * it, so a refusal that arrives late still reaches the user.
 */
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/twdialogs.h"
#include "platform/DesktopOpen.h"
#include "platform/FileTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

// Takes off a single slash and leaves a lone "/" alone, so the root stays a path: "/a/" gives
// "/a".
QString StripTrailingSlash(const QString &aPath)
{
  return aPath.size() > 1 && aPath.endsWith(QLatin1Char('/')) ? aPath.chopped(1) : aPath;
}

// The device of the path or of its nearest existing parent.
bool DeviceOf(const QString &aPath, dev_t &aDevice)
{
  // The climb below needs an absolute path, so that it ends at "/".
  QString lPath = QFileInfo(aPath).absoluteFilePath();
  for (;;) {
    struct stat st;
    // Any failure of stat, not just a missing entry, moves on to the parent. Links are followed,
    // so a link counts as lying where its target lies.
    if (::stat(QFile::encodeName(lPath).constData(), &st) == 0) {
      aDevice = st.st_dev;
      return true;
    }
    // The parent of "/" is "/" again, so without this test the loop would not end.
    if (lPath == QLatin1String("/") || lPath.isEmpty())
      return false;
    // Drops the last part: "/mnt/new/x" is tried as "/mnt/new", then as "/mnt".
    lPath = QFileInfo(lPath).absolutePath();
  }
}

void OpenForReading(QFile &aFile)
{
  if (!aFile.open(QIODevice::ReadOnly))
    throw std::runtime_error(("Cannot open file \"" + aFile.fileName() + "\": " + aFile.errorString()).toStdString());
}

} // namespace

QDateTime GetFileModifiedTime(const QString &AFullFileName)
{
  const QFileInfo lInfo(AFullFileName);
  return lInfo.exists() ? lInfo.lastModified() : QDateTime();
}

QString GetFileName(const QString &aFilename)
{
  // With the slash left on, QFileInfo would report an empty name for "/a/b/".
  const QFileInfo lInfo(StripTrailingSlash(aFilename));
  return lInfo.exists() ? lInfo.fileName() : QString();
}

bool SameDrive(const QString &APath1, const QString &APath2)
{
  dev_t a, b;
  // DeviceOf sets its result only on success, so both calls must succeed before a and b are
  // compared.
  return !APath1.isEmpty() && !APath2.isEmpty() && DeviceOf(APath1, a) && DeviceOf(APath2, b) && a == b;
}

void KillFolder(const QString &aFolderName, bool aAllowUndo)
{
  // A path that names a plain file is ignored too.
  if (!QFileInfo(aFolderName).isDir())
    return;
  TWaitCursor lCursor;
  if (aAllowUndo)
    MoveToTrash(aFolderName);
  else
    DeletePermanently(aFolderName);
}

bool FilesAreEqual(const QString &file1, const QString &file2)
{
  QFile a(file1), b(file2);
  OpenForReading(a);
  OpenForReading(b);
  // Different sizes settle the answer without reading any content.
  if (a.size() != b.size())
    return false;
  std::vector<char> lA(1 << 16), lB(1 << 16);
  for (;;) {
    const qint64 na = a.read(lA.data(), qint64(lA.size()));
    const qint64 nb = b.read(lB.data(), qint64(lB.size()));
    // Must come before the comparison, where a count of -1 would make an invalid range. When both
    // reads fail, the first file is named.
    if (na < 0 || nb < 0)
      throw std::runtime_error(("Cannot read file \"" + (na < 0 ? file1 : file2) + "\"").toStdString());
    // The counts are compared first, so that std::equal looks only at bytes filled in both buffers
    // in this round.
    if (na != nb || !std::equal(lA.begin(), lA.begin() + na, lB.begin()))
      return false;
    // Both files ended together with no difference found; two empty files get here in the first
    // round.
    if (na == 0)
      return true;
  }
}

void RemoveReadOnlyAndHidden(const QString &AFullFileName)
{
  // Adds the one permission to those already set, so the others are kept.
  QFile::setPermissions(AFullFileName, QFile::permissions(AFullFileName) | QFileDevice::WriteOwner);
}

QString NothingAnsweredMessage(const QString &aTarget, const QString &aWhat, const QString &aProgram)
{
  return NothingAnsweredMessage(QStringList{aTarget}, aWhat, aProgram);
}

QString NothingAnsweredMessage(const QStringList &aTargets, const QString &aWhat, const QString &aProgram)
{
  const QString lQuoted = QLatin1Char('"') + aTargets.join(QStringLiteral("\", \"")) + QLatin1Char('"');
  // One arg call with all three texts fills the places in a single pass. Chained calls could take
  // a "%20" inside an address for a place to fill.
  return QStringLiteral("Unable to open %1 %2: no %3 answered.\n\nCheck that a %3 is installed and set as the "
                        "desktop's default.")
      .arg(aWhat, lQuoted, aProgram);
}

bool OpenURLInDefaultBrowser(const QString &aURL)
{
  const QString lURL = aURL.trimmed();
  if (lURL.isEmpty() || !IsAllowedOutsideAddress(AddressToUrl(lURL)))
    return false;
  const QString lMessage = NothingAnsweredMessage(lURL, QStringLiteral("the address"), QStringLiteral("web browser"));
  // The callbacks hold copies of the texts because they may run after this function has returned.
  return OpenFirstAnswering({[lURL](const std::function<void()> &aFailed) { return OpenAddress(lURL, true, aFailed); }},
                            [lMessage] { MessageDlg(lMessage, mtError, MsgDlgButtons({mbOK})); });
}

bool ShowWithWindowsDefaultBrowser(const QString &aIndexFileName)
{
  const QString lQuoted = QLatin1Char('"') + aIndexFileName + QLatin1Char('"');
  if (!QFileInfo::exists(aIndexFileName)) {
    MessageDlg(QStringLiteral("Cannot show gallery. ") + lQuoted + QStringLiteral(" does not exist.\n")
                   + QStringLiteral("Create the gallery first."),
               mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  const QString lMessage =
      QStringLiteral("Kelno is unable to open ") + lQuoted + QStringLiteral(" in the default browser.")
      + QStringLiteral(" This can be caused by an unknown file extension or an incorrectly")
      + QStringLiteral(" installed browser.") + QStringLiteral("\n\n")
      + QStringLiteral("Try to use the \"Show\" drop down menu by adding your browser to the browser list.");
  // The address is the second choice: the file itself is first offered to its default program.
  const QString lUrl = FileToUrl(aIndexFileName);
  // The desktop's opener may say only later that no browser answered.
  return OpenFirstAnswering({[aIndexFileName](const std::function<void()> &aFailed) {
                               return OpenWithDefaultProgram(aIndexFileName, aFailed);
                             },
                             [lUrl](const std::function<void()> &aFailed) { return OpenAddress(lUrl, true, aFailed); }},
                            [lMessage] { MessageDlg(lMessage, mtError, MsgDlgButtons({mbOK})); });
}
