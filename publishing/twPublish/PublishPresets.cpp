/*
 * Finds, loads, saves and deletes presets, each an ini file named after the preset. Reading looks
 * in the user's folder and then in the shipped one, while saving and deleting touch the user's
 * folder only. Names are checked before a file is opened, written or removed, because they become
 * part of a path.
 */
#include "publishing/twPublish/PublishPresets.h"

#include "core/IniFiles64.h"
#include "core/PublishLocation.h"
#include "publishing/twPublish/PublishModule.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

QString PublishShippedPresetPath;

namespace {

QString InFolder(const QString &aFolder, const QString &aName)
{
  // An empty folder must not reach QDir, which would take it for the current directory.
  if (aFolder.isEmpty())
    return QString();
  return QDir(aFolder).filePath(aName + PublishSettingsFileExtension);
}

} // namespace

bool IsValidPublishPresetName(const QString &aName)
{
  const QString lName = aName.trimmed();
  // Refusing separators and dot names keeps the file inside the preset folder. Comparing with the
  // trimmed name refuses outer spaces, and the last test refuses hidden files.
  return !lName.isEmpty() && lName == aName && !lName.contains(QLatin1Char('/')) && !lName.contains(QLatin1Char('\\'))
         && !lName.contains(QChar(0)) && lName != QLatin1String(".") && lName != QLatin1String("..")
         && !lName.startsWith(QLatin1Char('.'));
}

QStringList PublishPresetNames()
{
  QStringList lNames;
  for (const QString &lFolder : {PublishSavePresetPath, PublishShippedPresetPath}) {
    if (lFolder.isEmpty())
      continue;
    const QFileInfoList lFiles =
        QDir(lFolder).entryInfoList({QStringLiteral("*") + PublishSettingsFileExtension}, QDir::Files | QDir::Readable);
    for (const QFileInfo &f : lFiles) {
      const QString lName = f.fileName().chopped(PublishSettingsFileExtension.size());
      // The duplicate test respects case, so "Web" and "web" are both listed, though the sort
      // below ignores case.
      if (IsValidPublishPresetName(lName) && !lNames.contains(lName))
        lNames << lName;
    }
  }
  lNames.sort(Qt::CaseInsensitive);
  return lNames;
}

QString PublishPresetFile(const QString &aName)
{
  if (!IsValidPublishPresetName(aName))
    return QString();
  for (const QString &lFolder : {PublishSavePresetPath, PublishShippedPresetPath}) {
    const QString lFile = InFolder(lFolder, aName);
    if (!lFile.isEmpty() && QFileInfo(lFile).isFile())
      return lFile;
  }
  return QString();
}

bool LoadPublishPreset(const QString &aName)
{
  const QString lFile = PublishPresetFile(aName);
  if (lFile.isEmpty())
    return false;
  const TMemIniFile64 lIni(lFile);
  LoadPublishLocationDataFromIniFile(lIni, true);
  return true;
}

void SavePublishPreset(const QString &aName)
{
  if (!IsValidPublishPresetName(aName))
    throw std::runtime_error(QStringLiteral("\"%1\" is not a valid preset name.").arg(aName).toStdString());
  if (PublishSavePresetPath.isEmpty() || !QDir().mkpath(PublishSavePresetPath))
    throw std::runtime_error(
        QStringLiteral("Unable to create the preset folder \"%1\".").arg(PublishSavePresetPath).toStdString());
  TMemIniFile64 lIni(QString(), teUTF8);
  // The ini is created without a file name and must get the preset's before UpdateFile writes it.
  lIni.Rename(InFolder(PublishSavePresetPath, aName), false);
  SavePublishLocationDataToIniFile(lIni, true);
  lIni.UpdateFile(true);
}

bool DeletePublishPreset(const QString &aName)
{
  const QString lFile = InFolder(PublishSavePresetPath, aName);
  // A shipped preset of the same name is untouched and becomes the one that PublishPresetFile
  // finds.
  return IsValidPublishPresetName(aName) && !lFile.isEmpty() && QFile::remove(lFile);
}
