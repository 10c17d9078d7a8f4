#pragma once
// Path texts of the database keys: folders carry no trailing "/" but "/".

#include <QString>

inline QString ExcludeTrailingSlash(const QString &aFolder)
{
  QString r = aFolder;
  while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
    r.chop(1);
  return r;
}

inline QString WithTrailingSlash(const QString &aFolder)
{
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

// The folder of a file name: everything before its last "/".
inline QString FolderOfFile(const QString &aFileName)
{
  const qsizetype p = aFileName.lastIndexOf(QLatin1Char('/'));
  if (p < 0)
    return QString();
  return p == 0 ? QStringLiteral("/") : aFileName.left(p);
}

// The last part of a path.
inline QString LastPathPart(const QString &aPath)
{
  const QString s = ExcludeTrailingSlash(aPath);
  return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}
