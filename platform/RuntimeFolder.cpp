#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFileInfo>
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
}

TMadeRuntimeFolder::~TMadeRuntimeFolder()
{
  // Only an empty folder goes; one that another program uses by now stays.
  if (!fMade.isEmpty() && QFileInfo(fMade).isDir() && !QFileInfo(fMade).isSymLink())
    QDir().rmdir(fMade);
}
