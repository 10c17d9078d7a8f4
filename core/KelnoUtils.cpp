#include "core/KelnoUtils.h"

#include "core/Globals.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool FindInFolder(QString &aFullFileName, const QString &aFolder)
{
  if (aFullFileName.isEmpty())
    return false;
  if (QFileInfo(aFullFileName).isFile())
    return true;
  const QString lName = QFileInfo(aFullFileName).fileName();
  if (lName.isEmpty() || aFolder.isEmpty())
    return false;
  const QString lCandidate = QDir(aFolder).filePath(lName);
  if (!QFileInfo(lCandidate).isFile())
    return false;
  aFullFileName = lCandidate;
  return true;
}

} // namespace

bool ButtonImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.ButtonsFolder);
}

bool BackgroundImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.BackgroundsFolder);
}

bool BannerImageCheck(QString &aFullFileName)
{
  return FindInFolder(aFullFileName, Settings.BannersFolder);
}
