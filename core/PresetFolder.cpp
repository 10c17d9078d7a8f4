/*
 * Maps preset names to ".kls" files in a user folder and a shipped folder. One helper builds the
 * file paths and answers an invalid name or an empty folder with an empty string, which its
 * callers test for. Reading tries the user folder first, while saving and deleting work on the
 * user folder alone.
 */
#include "core/PresetFolder.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".kls");

QString PresetFile(const QString &aFolder, const QString &aName)
{
  if (aFolder.isEmpty() || !IsValidPresetName(aName))
    return QString();
  return QDir(aFolder).filePath(aName + kExtension);
}

QString SubFolder(const QString &aFolder, const QString &aKind)
{
  // No separator is put before the kind, so the base must end in "/": "/a/" and "x" give "/a/x/".
  // An empty base stays empty instead of becoming the relative folder "x/".
  return aFolder.isEmpty() ? QString() : aFolder + aKind + QLatin1Char('/');
}

} // namespace

bool IsValidPresetName(const QString &aName)
{
  // Without separators a name cannot lead into another folder, and refusing a leading dot also
  // shuts out "..".
  return !aName.trimmed().isEmpty() && !aName.startsWith(QLatin1Char('.')) && !aName.contains(QLatin1Char('/'))
         && !aName.contains(QLatin1Char('\\')) && !aName.contains(QChar(0));
}

TPresetFolder::TPresetFolder(const QString &aUserFolder, const QString &aShippedFolder)
    : fUserFolder(aUserFolder), fShippedFolder(aShippedFolder)
{
}

TPresetFolder TPresetFolder::FromSettings(const QString &aKind)
{
  return TPresetFolder(SubFolder(Settings.UserLayoutsPath, aKind), SubFolder(Settings.LayoutsPath, aKind));
}

QStringList TPresetFolder::Names(bool aUserFirst) const
{
  QStringList lNames;
  for (const QString &lFolder : {fUserFolder, fShippedFolder}) {
    if (lFolder.isEmpty())
      continue;
    QStringList lFound;
    for (const QFileInfo &f : QDir(lFolder).entryInfoList({QStringLiteral("*") + kExtension}, QDir::Files)) {
      // Cuts the last suffix only: "a.b.kls" gives "a.b", from which PresetFile builds the same
      // file name again.
      const QString lName = f.completeBaseName();
      // On the shipped pass lNames already holds the user's names, so a shared name is listed
      // once. The comparison is case-sensitive: "Sky" and "sky" are two presets.
      if (IsValidPresetName(lName) && !lNames.contains(lName) && !lFound.contains(lName))
        lFound << lName;
    }
    lFound.sort(Qt::CaseInsensitive);
    lNames << lFound;
  }
  if (!aUserFirst)
    lNames.sort(Qt::CaseInsensitive);
  return lNames;
}

QString TPresetFolder::FileOf(const QString &aName) const
{
  for (const QString &lFolder : {fUserFolder, fShippedFolder}) {
    const QString lFile = PresetFile(lFolder, aName);
    if (!lFile.isEmpty() && QFileInfo(lFile).isFile())
      return lFile;
  }
  return QString();
}

QString TPresetFolder::UserFile(const QString &aName) const
{
  return PresetFile(fUserFolder, aName);
}

bool TPresetFolder::UserFileExists(const QString &aName) const
{
  const QString lFile = UserFile(aName);
  return !lFile.isEmpty() && QFileInfo::exists(lFile);
}

QString TPresetFolder::FileToSave(const QString &aName) const
{
  const QString lFile = UserFile(aName);
  if (lFile.isEmpty())
    KelnoException(QStringLiteral("\"%1\" is not a valid preset name.").arg(aName));
  // mkpath also succeeds when the folder is already there.
  if (!QDir().mkpath(fUserFolder))
    KelnoException(QStringLiteral("Unable to create the preset folder \"%1\".").arg(fUserFolder));
  return lFile;
}

bool TPresetFolder::Delete(const QString &aName, bool aConfirm) const
{
  // A preset that exists only in the shipped folder ends here, since only the user's file is
  // looked for.
  if (!UserFileExists(aName))
    return false;
  TFileOperationOptions lOptions = FileOperationOption(fooSilent);
  if (!aConfirm)
    lOptions |= FileOperationOption(fooNoConfirmation);
  return FileOperation(UserFile(aName), QString(), foDelete, lOptions);
}
