/*
 * Treats each template set as a folder and lists, copies, deletes or renames it. New names pass
 * through CheckedName, while existing sets are found with UserTemplateSetFolder, whose empty
 * result makes deleting and renaming refuse before anything is touched. The file work itself is
 * left to FileOperation.
 */
#include "designer/TemplateSets.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/Templates.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList SubfolderNames(const QString &aFolder)
{
  return QDir(aFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// A name the user typed: trimmed, and refused when it is no set name.
QString CheckedName(const QString &aName, const QString &aRefusal)
{
  const QString lName = aName.trimmed();
  // An empty name is let through without an exception, so that the callers can return false for
  // it.
  if (!lName.isEmpty() && !IsTemplateSetName(lName))
    KelnoException(aRefusal + QStringLiteral(" \"") + lName + QStringLiteral("\" is not a valid template set name."));
  return lName;
}

} // namespace

QStringList TemplateSetNames()
{
  QStringList lNames = SubfolderNames(UserTemplatesPath());
  for (const QString &n : SubfolderNames(Settings.TemplatesPath))
    if (!lNames.contains(n))
      lNames << n;
  return lNames;
}

QString UserTemplateSetFolder(const QString &aName)
{
  if (!IsTemplateSetName(aName))
    return QString();
  // The canonical path is empty when the user's templates folder does not exist, and then no set
  // is found.
  const QString lBase = QFileInfo(UserTemplatesPath()).canonicalFilePath();
  const QFileInfo lFolder(UserTemplatesPath() + aName);
  // The folder itself, a link included, must sit in the user's folder.
  if (lBase.isEmpty() || !(lFolder.isDir() || lFolder.isSymLink())
      || QFileInfo(lFolder.absolutePath()).canonicalFilePath() != lBase)
    return QString();
  return lFolder.absoluteFilePath();
}

bool NewTemplateSet(const QString &aName)
{
  const QString lName = CheckedName(aName, QStringLiteral("Cannot create new template set."));
  if (lName.isEmpty())
    return false;
  // The second test also catches a plain file of that name, which would stand in the way of the
  // copy.
  if (!TemplateSetPath(lName).isEmpty() || QFileInfo::exists(UserTemplatesPath() + lName))
    KelnoException(QStringLiteral("Cannot create new template set. Template set ") + lName
                   + QStringLiteral(" already exists."));
  // mkpath also succeeds when the folder is already there, so this matters only for the user's
  // first set.
  if (!QDir().mkpath(UserTemplatesPath()))
    KelnoException(QStringLiteral("Cannot create the templates folder \"%1\".").arg(UserTemplatesPath()));
  FileOperation(QDir::cleanPath(Settings.OriginalTemplatesFolder), UserTemplatesPath() + lName, foCopy,
                FileOperationOption(fooMultiDestFile));
  return true;
}

bool DeleteTemplateSet(const QString &aName)
{
  if (aName.trimmed().isEmpty())
    return false;
  const QString lFolder = UserTemplateSetFolder(aName);
  if (lFolder.isEmpty())
    KelnoException(QStringLiteral("Cannot delete template set. Template set ") + UserTemplatesPath() + aName
                   + QStringLiteral(" does not exist."));
  FileOperation(lFolder, QString(), foDelete, FileOperationOption(fooNoConfirmation));
  return true;
}

bool RenameTemplateSet(const QString &aName, const QString &aNewName)
{
  const QString lNewName = CheckedName(aNewName, QStringLiteral("Cannot rename template set."));
  if (lNewName.isEmpty())
    return false;
  const QString lFolder = UserTemplateSetFolder(aName);
  if (lFolder.isEmpty())
    KelnoException(QStringLiteral("Cannot rename template set. Template set ") + UserTemplatesPath() + aName
                   + QStringLiteral(" does not exist."));
  const QString lTarget = UserTemplatesPath() + lNewName;
  // QFileInfo::exists follows links and is false for one whose target is gone, so links need their
  // own test to keep the name from being reused.
  if (QFileInfo::exists(lTarget) || QFileInfo(lTarget).isSymLink())
    KelnoException(QStringLiteral("Cannot rename template set. Template set ") + lNewName
                   + QStringLiteral(" already exists."));
  FileOperation(lFolder, lTarget, foMove,
                FileOperationOption(fooMultiDestFile) | FileOperationOption(fooNoConfirmation));
  return true;
}
