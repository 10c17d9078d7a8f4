/*
 * Reads, compares and prints four-part versions. The version of a file is found by comparing its
 * path with the running program's and then parsing the application version, so that must be set
 * before anyone asks.
 */
#include "core/TwFileVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

TFileVersionInfo ParseFileVersion(const QString &aText)
{
  const QStringList lParts = aText.trimmed().split(QLatin1Char('.'));
  int32_t lFields[4] = {0, 0, 0, 0};
  // toInt yields 0 for a part that is no number, and parts after the fourth are ignored:
  // "1.2.x.4.5" gives 1, 2, 0, 4.
  for (qsizetype i = 0; i < lParts.size() && i < 4; ++i)
    lFields[i] = lParts[i].toInt();
  return {lFields[0], lFields[1], lFields[2], lFields[3]};
}

TFileVersionInfo GetFileVersionInt(const QString &aFileName)
{
  const QString lFile = QFileInfo(aFileName).canonicalFilePath();
  // Real paths are compared, so a symbolic link to the program counts as the program. The
  // application object is tested first because applicationFilePath needs it.
  if (lFile.isEmpty() || !QCoreApplication::instance()
      || lFile != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
    return {};
  return ParseFileVersion(QCoreApplication::applicationVersion());
}

void ClearFileVersionInfo(TFileVersionInfo &aFileVersionInfo)
{
  aFileVersionInfo = TFileVersionInfo();
}

QString FileVersionToString(const TFileVersionInfo &aFileVersionInfo, bool aIncludeBuildInfo)
{
  QString s =
      QStringLiteral("%1.%2.%3").arg(aFileVersionInfo.Major).arg(aFileVersionInfo.Minor).arg(aFileVersionInfo.Release);
  if (aIncludeBuildInfo && aFileVersionInfo.Build > 0)
    s += QStringLiteral(" (build %1)").arg(aFileVersionInfo.Build);
  return s;
}

QString GetVersionString(const QString &aFileName, bool aIncludeBuildInfo)
{
  return FileVersionToString(GetFileVersionInt(aFileName), aIncludeBuildInfo);
}

int CompareFileVersionInfo(const TFileVersionInfo &aFileVersionInfo1, const TFileVersionInfo &aFileVersionInfo2,
                           bool aIgnoreBuildNumber)
{
  if (!aIgnoreBuildNumber)
    return CompareFileVersionInfo(aFileVersionInfo1, aFileVersionInfo2);
  TFileVersionInfo a = aFileVersionInfo1, b = aFileVersionInfo2;
  a.Build = b.Build = 0;
  return CompareFileVersionInfo(a, b);
}
