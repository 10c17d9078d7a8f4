// Relative paths and addresses between the locations of a generated gallery.

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/ImageServices.h"
#include "core/KelnoUtils.h"
#include "core/LinkSchemes.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwUtils.h"

#include <QRegularExpression>

QString GetNextFolder(const QString &aFolder)
{
  const qsizetype lSlash = aFolder.indexOf(QLatin1Char('/'));
  return lSlash <= 0 ? aFolder : aFolder.left(lSlash);
}

QString RemoveFirstFolder(const QString &aPath)
{
  const int lPos = FirstDelimiter(QStringLiteral("/\\"), aPath);
  // FirstDelimiter counts from 1, so its result is already the 0-based index behind the delimiter:
  // "a/b/c" gives 2, and mid(2) is "b/c".
  return lPos < 0 ? QString() : aPath.mid(lPos);
}

int FirstDelimiter(const QString &Delimiters, const QString &S)
{
  for (qsizetype i = 0; i < S.size(); ++i)
    if (!S[i].isLowSurrogate() && Delimiters.contains(S[i]))
      return int(i + 1);
  return -1;
}

namespace {

// Empty parts are skipped, so leading, doubled and trailing separators add no level: "a//b/" gives
// "../..".
QString UpPath(const QString &aSubPath, QChar aSeparator)
{
  static const QRegularExpression kSeparators(QStringLiteral("[/\\\\]"));
  const qsizetype lLevels = aSubPath.split(kSeparators, Qt::SkipEmptyParts).size();
  QStringList lUps;
  for (qsizetype i = 0; i < lLevels; ++i)
    lUps.append(QStringLiteral(".."));
  return lUps.join(aSeparator);
}

// An empty path stays empty, since a lone "/" would mean the root instead of the current folder.
QString WithTrailingSlash(const QString &aPath)
{
  return aPath.isEmpty() || aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

// The relative path before it is encoded for the pages.
QString RelPath(QString FromPath, QString ToPath, TFileLocationType FromType, TFileLocationType ToType)
{
  FromPath = GetValidURLPath(FromPath);
  ToPath = GetValidURLPath(ToPath);
  if (FromType == flSubfolder && ToType == flSubfolder) {
    // Drops the leading folders both paths share, so the way up is no longer than needed: from
    // "pages/big" to "pages/thumbs" leaves "big" and "thumbs", which become "../thumbs/". The test
    // for empty ends the loop when both paths are used up; two empty names are equal and it would
    // otherwise run forever.
    while (!GetNextFolder(FromPath).isEmpty() && GetNextFolder(FromPath) == GetNextFolder(ToPath)) {
      FromPath = RemoveFirstFolder(FromPath);
      ToPath = RemoveFirstFolder(ToPath);
    }
  }
  // Steps up are needed when the start lies in a subfolder; from other locations the path starts
  // empty.
  QString lPath = FromType == flSubfolder ? SubURLPathToUpPath(FromPath) : QString();
  switch (ToType) {
  case flSubfolder: lPath = ReplaceFolderNameTags(WithTrailingSlash(lPath) + ToPath); break;
  // A user-defined location stands by itself, so the steps up are discarded here. For the target
  // folder they are the whole result.
  case flUserDefined: lPath = ReplaceFolderNameTags(ToPath); break;
  case flTargetFolder:
  default: break;
  }
  return WithTrailingSlash(lPath);
}

} // namespace

QString SubURLPathToUpPath(const QString &aSubPath)
{
  return UpPath(aSubPath, QLatin1Char('/'));
}

QString SubLocalPathToUpPath(const QString &aSubPath)
{
  // The separator is "/" here too, which Qt accepts in file paths on every platform.
  return UpPath(aSubPath, QLatin1Char('/'));
}

QString GetRelUrlPath(const QString &FromPath, const QString &ToPath, TFileLocationType FromType,
                      TFileLocationType ToType)
{
  const QString lPath = ImageServices().URLEncodeCheck(RelPath(FromPath, ToPath, FromType, ToType), true);
  // A user-defined location that names its own kind of address stands as
  // typed; anything else is a path, which a folder name must not turn into
  // an address of another kind.
  if (ToType == flUserDefined && !LinkScheme(ToPath).isEmpty())
    return lPath;
  return KeepRelative(lPath);
}

QString GetRelDirPath(const QString &FromPath, const QString &ToPath, TFileLocationType FromType,
                      TFileLocationType ToType)
{
  return RelPath(FromPath, ToPath, FromType, ToType);
}

QString ReplaceFolderNameTags(const QString &aText)
{
  QString lFolder = Images ? Images->SourceFolder() : QString();
  // Without this a closing slash would make the folder name empty: "/photos/rome/" is cut to
  // "/photos/rome" and yields "rome". A lone "/" is kept and gives an empty name, as does a
  // missing image list.
  while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
    lFolder.chop(1);
  QString lResult = ReplaceStrings(aText, QStringLiteral("<FolderName>"), lFolder.mid(lFolder.lastIndexOf('/') + 1));
  // Outside multi-folder processing the tag <PathFromRootFolder> stays in the text as typed.
  if (MultiFolderProcessing)
    lResult = ReplaceStrings(lResult, QStringLiteral("<PathFromRootFolder>"), ImageServices().PathFromRootFolder());
  return lResult;
}
