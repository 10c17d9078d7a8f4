#include "designer/EffectPresets.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".kls");

QString PresetFile(const QString &aFolder, const QString &aName)
{
  if (aFolder.isEmpty() || !IsValidEffectPresetName(aName))
    return QString();
  return QDir(aFolder).filePath(aName + kExtension);
}

} // namespace

bool IsValidEffectPresetName(const QString &aName)
{
  return !aName.trimmed().isEmpty() && !aName.startsWith(QLatin1Char('.')) && !aName.contains(QLatin1Char('/'))
         && !aName.contains(QLatin1Char('\\')) && !aName.contains(QChar(0));
}

TEffectPresets::TEffectPresets(const QString &aUserFolder, const QString &aShippedFolder)
    : fUserFolder(aUserFolder), fShippedFolder(aShippedFolder)
{
}

TEffectPresets TEffectPresets::FromSettings()
{
  return TEffectPresets(Settings.UserLayoutsPath.isEmpty() ? QString()
                                                           : Settings.UserLayoutsPath + QStringLiteral("Borders/"),
                        Settings.LayoutsPath.isEmpty() ? QString() : Settings.LayoutsPath + QStringLiteral("Borders/"));
}

QStringList TEffectPresets::Names() const
{
  QStringList lNames;
  for (const QString &lFolder : {fUserFolder, fShippedFolder}) {
    if (lFolder.isEmpty())
      continue;
    for (const QFileInfo &f : QDir(lFolder).entryInfoList({QStringLiteral("*") + kExtension}, QDir::Files)) {
      const QString lName = f.completeBaseName();
      if (IsValidEffectPresetName(lName) && !lNames.contains(lName))
        lNames << lName;
    }
  }
  lNames.sort(Qt::CaseInsensitive);
  return lNames;
}

QString TEffectPresets::FileOf(const QString &aName) const
{
  for (const QString &lFolder : {fUserFolder, fShippedFolder}) {
    const QString lFile = PresetFile(lFolder, aName);
    if (!lFile.isEmpty() && QFileInfo(lFile).isFile())
      return lFile;
  }
  return QString();
}

QString TEffectPresets::UserFile(const QString &aName) const
{
  return PresetFile(fUserFolder, aName);
}

bool TEffectPresets::UserFileExists(const QString &aName) const
{
  const QString lFile = UserFile(aName);
  return !lFile.isEmpty() && QFileInfo::exists(lFile);
}

void TEffectPresets::Save(const QString &aName, const TImageEffect_Multi &aChain) const
{
  const QString lFile = UserFile(aName);
  if (lFile.isEmpty())
    KelnoException(QStringLiteral("\"%1\" is not a valid preset name.").arg(aName));
  if (!QDir().mkpath(fUserFolder))
    KelnoException(QStringLiteral("Unable to create the preset folder \"%1\".").arg(fUserFolder));
  TMemIniFile64 lIni(QString(), teUTF8);
  lIni.Rename(lFile, false);
  aChain.SaveToIni(lIni, QLatin1String(kEffectPresetSection));
  lIni.UpdateFile();
}

bool TEffectPresets::Delete(const QString &aName) const
{
  if (!UserFileExists(aName))
    return false;
  return FileOperation(UserFile(aName), QString(), foDelete, FileOperationOption(fooSilent));
}
