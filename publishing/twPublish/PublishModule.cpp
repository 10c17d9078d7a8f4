/*
 * Holds the settings and hooks that the application binds, and works out where a local file
 * belongs on the server. Errors pass through one routine that logs and then raises, and questions
 * go to a hook or, without one, to a message box. The path functions work on text alone and touch
 * neither disk nor server: GetServerRootPath gives the absolute root, and GetRemoteFolder adds a
 * file's relative folder to such a root.
 */
#include "publishing/twPublish/PublishModule.h"

#include "core/twshared/TwWindowHooks.h"

#include <QStringList>

bool PublishRunSilent = false;
QString PublishLogFileName = QStringLiteral("files.zxml");
QString PublishLogFile_FilesTag_ID = QStringLiteral("files");
QString PublishSettingsFileExtension = QStringLiteral(".ini");
QString PublishSavePresetPath;
QString PublishUserDefinedLabel = QStringLiteral("User defined files");
QString PublishWindowAllFilesLabel = QStringLiteral("All Files in Folder");
bool PublishWindowAllowEditLocation = true;
bool PublishWindowUseUserDefinedFiles = true;
bool PublishAlwaysUseInitRootFolder = false;
bool PublishAllowSaveLoadSettings = true;

std::function<void(const QString &)> PublishHandleException;
std::function<int(const QString &, TMsgDlgType, TMsgDlgButtons, int32_t)> PublishHandleDialog;
std::function<void(const QString &)> PublishExceptionLog;

void PublishException(const QString &aText)
{
  if (PublishExceptionLog)
    PublishExceptionLog(QStringLiteral("Exception: ") + aText);
  // The hook is expected to raise. Should it return, the throw below still leaves the function,
  // which its [[noreturn]] declaration demands.
  if (PublishHandleException)
    PublishHandleException(aText);
  throw std::runtime_error(aText.toStdString());
}

int PublishDialog(const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons, int32_t aHelpContext)
{
  if (PublishHandleDialog)
    return PublishHandleDialog(aMessage, aDialogType, aButtons, aHelpContext);
  return MessageDlg(aMessage, aDialogType, aButtons, aHelpContext);
}

void PublishShowHelp(int32_t aHelpContext)
{
  if (TwWindowHooks().ShowHelp)
    TwWindowHooks().ShowHelp(aHelpContext);
}

QString GetLocalRelativeFileLocation(const QString &aFileName, const QString &aLocalRootFolder)
{
  if (aLocalRootFolder.isEmpty())
    PublishException(QStringLiteral("Internal publish error: LocalRootFolder is empty GetLocalRelativeFileLocation."));
  // The root gets its closing slash before the comparison, so "/a/pics" does not match
  // "/a/pics2/x.jpg". For "/a/pics/b/x.jpg" the result is "b/x.jpg".
  QString lRoot = aLocalRootFolder;
  if (!lRoot.endsWith(QLatin1Char('/')))
    lRoot += QLatin1Char('/');
  if (aFileName.startsWith(lRoot))
    return aFileName.mid(lRoot.size());
  return aFileName;
}

QString GetRemoteFolder(const QString &aLocalFullFileName, const QString &aLocalRootPath,
                        const QString &aServerRootPath)
{
  // "\" is a character of a local name, never a separator.
  const QString lRelative = GetLocalRelativeFileLocation(aLocalFullFileName, aLocalRootPath);
  const qsizetype lLast = lRelative.lastIndexOf(QLatin1Char('/'));
  // Covers both -1 (no slash, a file directly in the root) and 0 (only a leading slash). For
  // "b/c/x.jpg" the last slash is at 3, so "b/c" is added to the server root.
  if (lLast < 1)
    return aServerRootPath;
  QString lRoot = aServerRootPath;
  if (!lRoot.endsWith(QLatin1Char('/')))
    lRoot += QLatin1Char('/');
  return lRoot + lRelative.left(lLast);
}

QString RemoteFolderRefusal(const QString &aRemoteFolder)
{
  // Folders are made level by level from these names: "." and ".." would
  // make folders of those names or leave the folder the user chose.
  const QStringList lNames =
      QString(aRemoteFolder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
  // Whole names are compared: "a/../b" is refused, while "a..b" passes.
  if (lNames.contains(QStringLiteral("..")) || lNames.contains(QStringLiteral(".")))
    return QStringLiteral("The remote folder \"%1\" is not valid: \".\" and \"..\" cannot be folder names in it.")
        .arg(aRemoteFolder);
  return QString();
}

QString GetServerRootPath(const QString &aLoginFolder, const QString &aRemoteFolder)
{
  // The user may type "\" between the names; the server's folders below
  // it keep a "\" of a local name as a character.
  const QString lRemote = QString(aRemoteFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Checked ahead of the empty and absolute cases, so an absolute folder such as "/web/../x" is
  // refused too.
  if (const QString lRefusal = RemoteFolderRefusal(aRemoteFolder); !lRefusal.isEmpty())
    PublishException(lRefusal);
  if (lRemote.isEmpty())
    return aLoginFolder;
  if (lRemote.startsWith(QLatin1Char('/')))
    return lRemote;
  // "web" below the login folder "/home" gives "/home/web"; below "/" it gives "/web", without a
  // doubled slash.
  return aLoginFolder + (aLoginFolder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + lRemote;
}
