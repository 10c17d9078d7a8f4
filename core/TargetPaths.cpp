/*
 * Turns folder and name texts into paths that stay inside a given folder, and refuses the others.
 * A text first has its separators unified and its dots resolved, then LeadsOut judges it as text,
 * and LinkLeadingOut looks at what already exists on disk. The order matters, because both checks
 * expect a cleaned name. Bad settings end in Refuse, while a bad name of a single file raises
 * EKelnoException, which a caller can catch to skip that file.
 */
#include "core/TargetPaths.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QChar kSlash = QLatin1Char('/');

// A text of the settings, "\" read as "/" (gallery files written on Windows).
QString SettingSeparators(QString aText)
{
  return aText.replace(QLatin1Char('\\'), kSlash);
}

// "." and ".." resolved; empty for the folder itself.
QString Resolved(const QString &aPath)
{
  if (aPath.isEmpty())
    return aPath;
  const QString lPath = QDir::cleanPath(aPath);
  // cleanPath gives "." for a path that cancels itself out, such as "a/..". Turning it into an
  // empty text lets callers test for the folder itself with isEmpty.
  return lPath == QLatin1String(".") ? QString() : lPath;
}

QString Cleaned(const QString &aRelative)
{
  return Resolved(SettingSeparators(aRelative));
}

// Works only on a cleaned path, where any ".." that is left stands at the front: "a/../../b" has
// become "../b". A name such as "..a" is no climb and passes.
bool LeadsOut(const QString &aCleaned)
{
  return aCleaned.startsWith(kSlash) || aCleaned == QLatin1String("..") || aCleaned.startsWith(QLatin1String("../"));
}

// Whole path components: "/g2" is not at or below "/g".
bool IsAtOrBelow(const QString &aPath, const QString &aFolder)
{
  // The root needs its own test: with a slash added it would be "//", which no clean path starts
  // with.
  return aPath == aFolder || aFolder == QString(kSlash) || aPath.startsWith(aFolder + kSlash);
}

QString Joined(const QString &aFolder, const QString &aName)
{
  if (aFolder.isEmpty())
    return aName;
  QString lFolder = aFolder;
  // Trailing slashes go, but a lone "/" stays: "/g//" and "a" give "/g/a", "/" and "a" give "/a".
  while (lFolder.size() > 1 && lFolder.endsWith(kSlash))
    lFolder.chop(1);
  if (aName.isEmpty())
    return lFolder;
  return lFolder.endsWith(kSlash) ? lFolder + aName : lFolder + kSlash + aName;
}

// The first existing part of aFolder/aName that is a symbolic link leading
// out of aFolder (or nowhere); empty when there is none. Parts that do not
// exist yet are made by the run itself, as folders and files.
QString LinkLeadingOut(const QString &aFolder, const QString &aName)
{
  // Compared by its real path, so a folder that is itself reached through a link is no reason to
  // refuse. A folder that does not exist yet holds no links to check.
  const QString lRoot = QFileInfo(aFolder).canonicalFilePath();
  if (lRoot.isEmpty() || aName.isEmpty())
    return QString();
  QString lPath = Joined(aFolder, QString());
  for (const QString &lPart : aName.split(kSlash)) {
    lPath = Joined(lPath, lPart);
    const QFileInfo lInfo(lPath);
    if (lInfo.isSymLink()) {
      const QString lReal = lInfo.canonicalFilePath();
      // An empty real path means a dangling link. It counts as leading out, since a file written
      // through it would be made wherever it points.
      if (lReal.isEmpty() || !IsAtOrBelow(lReal, lRoot))
        return lPath;
    } else if (!lInfo.exists()) {
      // Below a missing part nothing can exist, so the remaining parts need no look.
      break;
    }
  }
  return QString();
}

// Callers continue as if their check had passed, so this must not return; it relies on
// KelnoException to raise.
[[noreturn]] void Refuse(std::initializer_list<TPathSource> aSources, const char *aFolderWhat, const QString &aReason)
{
  QStringList lSources;
  for (const TPathSource &s : aSources)
    lSources << s.What + QStringLiteral(" \"") + s.Value + QLatin1Char('"');
  KelnoException(QStringLiteral("The ") + lSources.join(QStringLiteral(" and the "))
                 + QStringLiteral(" must stay inside the ") + QLatin1String(aFolderWhat) + aReason);
}

} // namespace

TPathSource SettingValue(const char *aKey, const QString &aValue)
{
  return {QStringLiteral("setting ") + QLatin1String(aKey), aValue};
}

QString GallerySubFolderName(const QString &aSubFolder)
{
  const QString lName = aSubFolder.trimmed();
  return lName.isEmpty() ? QLatin1String(kDefaultGallerySubFolder) : lName;
}

QString GallerySubFolderPath(const QString &aSubFolder)
{
  return Cleaned(GallerySubFolderName(aSubFolder));
}

QString CheckedGallerySubFolderPath(const QString &aSourceFolder, const QString &aSubFolder, const char *aKey)
{
  const std::initializer_list<TPathSource> lSource = {SettingValue(aKey, aSubFolder)};
  const QString lPath = NameInsideFolder(aSourceFolder, GallerySubFolderName(aSubFolder), lSource, "source folder");
  // "a/.." does not lead out, so the check above accepts it and returns an empty name; only here
  // is it turned down.
  if (lPath.isEmpty())
    Refuse(lSource, "source folder",
           QStringLiteral(" and name a folder below it: this name is the source folder itself, whose own files the "
                          "gallery would replace."));
  return lPath;
}

QString NameInsideFolder(const QString &aFolder, const QString &aRelative, std::initializer_list<TPathSource> aSources,
                         const char *aFolderWhat)
{
  const QString lName = Cleaned(aRelative);
  if (LeadsOut(lName))
    Refuse(aSources, aFolderWhat,
           QStringLiteral(": give a subfolder or name without a leading \"/\" and without \"..\" that "
                          "leads out of it."));
  if (!aFolder.isEmpty()) {
    const QString lLink = LinkLeadingOut(aFolder, lName);
    if (!lLink.isEmpty())
      Refuse(aSources, aFolderWhat,
             QStringLiteral(": \"") + lLink + QStringLiteral("\" is a symbolic link that leads out of it."));
  }
  return lName;
}

QString PathInsideFolder(const QString &aFolder, const QString &aRelative, std::initializer_list<TPathSource> aSources)
{
  return Joined(aFolder, NameInsideFolder(aFolder, aRelative, aSources));
}

QString NameInsideFolder(const QString &aFolder, const TOwnName &aName, std::initializer_list<TPathSource> aSources)
{
  if (aName.Own.isEmpty())
    return NameInsideFolder(aFolder, aName.Prefix + aName.Suffix, aSources);
  // Only the settings' texts have "\" replaced, and this happens before joining; done afterwards
  // it would split an own name holding that character.
  const QString lPrefix = SettingSeparators(aName.Prefix), lSuffix = SettingSeparators(aName.Suffix);
  // The settings on their own, around a stand-in that is surely one name.
  NameInsideFolder(aFolder, lPrefix + QStringLiteral("name") + lSuffix, aSources);
  // The settings have passed by now, so a failure from here on comes from the own name. A prefix
  // "../" was refused above as a setting; an own name ".." without prefix or suffix fails here.
  // Resolved is used instead of Cleaned to leave "\" alone.
  const QString lWritten = lPrefix + aName.Own + lSuffix, lName = Resolved(lWritten);
  const QString lFolder =
      aFolder.isEmpty() ? QStringLiteral("its folder") : QStringLiteral("the folder \"") + aFolder + QLatin1Char('"');
  if (LeadsOut(lName))
    throw EKelnoException(QStringLiteral("The name \"") + lWritten + QStringLiteral("\" would lead out of ") + lFolder
                          + QLatin1Char('.'));
  if (const QString lLink = aFolder.isEmpty() ? QString() : LinkLeadingOut(aFolder, lName); !lLink.isEmpty())
    throw EKelnoException(QStringLiteral("The name \"") + lWritten + QStringLiteral("\" meets \"") + lLink
                          + QStringLiteral("\", a symbolic link that leads out of ") + lFolder + QLatin1Char('.'));
  return lName;
}

QString PathInsideFolder(const QString &aFolder, const TOwnName &aName, std::initializer_list<TPathSource> aSources)
{
  return Joined(aFolder, NameInsideFolder(aFolder, aName, aSources));
}

bool RealPathInsideFolder(const QString &aPath, const QString &aFolder)
{
  // canonicalFilePath is empty for a missing path, and two empty texts would compare as equal,
  // hence the tests for both.
  const QString lReal = QFileInfo(aPath).canonicalFilePath(), lRoot = QFileInfo(aFolder).canonicalFilePath();
  return !lReal.isEmpty() && !lRoot.isEmpty() && IsAtOrBelow(lReal, lRoot);
}
