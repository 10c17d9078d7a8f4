#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The user's name as Qt resolves it for the folder's name.
QString UserName()
{
  std::vector<char> lBuffer(16384);
  passwd lEntry{};
  passwd *lFound = nullptr;
  if (getpwuid_r(geteuid(), &lEntry, lBuffer.data(), lBuffer.size(), &lFound) != 0 || !lFound)
    return {};
  return QString::fromLocal8Bit(lFound->pw_name);
}

QtMessageHandler gPreviousHandler = nullptr;

void LeaveOutNoRuntimeFolder(QtMsgType aType, const QMessageLogContext &aContext, const QString &aMessage)
{
  if (aType == QtWarningMsg && aMessage.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
    return;
  // Qt hands back its own default handler when none was installed.
  if (gPreviousHandler)
    gPreviousHandler(aType, aContext, aMessage);
}

} // namespace

QString TMadeRuntimeFolder::FallbackFolder()
{
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    return {};
  const QString lUser = UserName();
  return lUser.isEmpty() ? QString() : QDir::tempPath() + QStringLiteral("/runtime-") + lUser;
}

TMadeRuntimeFolder::TMadeRuntimeFolder()
{
  const QString lFolder = FallbackFolder();
  if (!lFolder.isEmpty() && !QFileInfo::exists(lFolder))
    fMade = lFolder;
  if (!lFolder.isEmpty()) {
    gPreviousHandler = qInstallMessageHandler(LeaveOutNoRuntimeFolder);
    fQuiet = true;
  }
}

TMadeRuntimeFolder::~TMadeRuntimeFolder()
{
  if (fQuiet)
    qInstallMessageHandler(gPreviousHandler);
  // Only an empty folder goes; one that another program uses by now stays.
  if (!fMade.isEmpty() && QFileInfo(fMade).isDir() && !QFileInfo(fMade).isSymLink())
    QDir().rmdir(fMade);
}
