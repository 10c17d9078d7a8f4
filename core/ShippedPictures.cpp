/*
 * Decides whether a path lies in the program's own data, finds this installation's copy of a
 * picture named by another one, and shortens a shipped button to its bare name for storing. All
 * three rest on one data folder path, looked up once.
 */
#include "core/ShippedPictures.h"

#include "core/Globals.h"
#include "core/TargetPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const char *const kShippedPictureFolders[] = {"Buttons", "Banners", "Backgrounds", "Masks", "Border Images"};

bool IsShippedPictureFolder(const QString &aName)
{
  for (const char *f : kShippedPictureFolders)
    if (aName == QLatin1String(f))
      return true;
  return false;
}

// Asked for every effect picture drawn: the program's folder does not move
// while it runs.
const QString &OwnShippedData()
{
  static const QString sData = KelnoShippedDataPath();
  return sData;
}

} // namespace

bool IsShippedData(const QString &aPath)
{
  return RealPathInsideFolder(aPath, OwnShippedData());
}

QString ThisInstallationsShippedPicture(const QString &aName)
{
  if (!QDir::isAbsolutePath(aName))
    return QString();
  const QStringList lParts = QDir::cleanPath(aName).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const qsizetype n = lParts.size();
  if (n < 3 || !IsShippedPictureFolder(lParts[n - 2]))
    return QString();
  // /usr/share/kelno/Buttons/a.png splits into five parts, so kelno and share stand at n - 3 and n
  // - 4.
  const bool lInstalled = n >= 4 && lParts[n - 3] == QLatin1String("kelno") && lParts[n - 4] == QLatin1String("share");
  if (!lInstalled && lParts[n - 3] != QLatin1String("resources"))
    return QString();
  const QString lOwn = OwnShippedData() + lParts[n - 2] + QLatin1Char('/') + lParts[n - 1];
  return QFileInfo(lOwn).isFile() ? lOwn : QString();
}

QString StoredButtonName(const QString &aFileName, const QString &aButtonsFolder)
{
  const QFileInfo lFile(aFileName.trimmed());
  if (!lFile.isAbsolute() || !lFile.isFile() || aButtonsFolder.isEmpty() || !IsShippedData(lFile.filePath()))
    return aFileName;
  // Being shipped is not enough: another file of that name in aButtonsFolder would be found
  // instead, so both canonical paths must match before the folder is dropped.
  const QString lFound = QFileInfo(QDir(aButtonsFolder).filePath(lFile.fileName())).canonicalFilePath();
  return !lFound.isEmpty() && lFound == lFile.canonicalFilePath() ? lFile.fileName() : aFileName;
}
