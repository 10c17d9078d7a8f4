#include "explorer/ExplorerFolderEntries.h"

#include "core/Globals.h"
#include "core/ImageFileTypes.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool ShownFile(const QString &aName)
{
  if (IsKnownImageFormat(aName))
    return true;
  if (IsMovieImageFile(aName))
    return Settings.ShowMovies;
  return Settings.ShowHTMLImages && IsHTMLImageFile(aName);
}

// Display order ignores letter case.
void SortByName(QFileInfoList &aList)
{
  std::stable_sort(aList.begin(), aList.end(), [](const QFileInfo &a, const QFileInfo &b) {
    return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
  });
}

TExplorerEntry Entry(const QFileInfo &aInfo, int32_t aID, double aNow)
{
  TExplorerEntry e;
  e.ID = aID;
  e.IsFolder = aInfo.isDir();
  e.FullFileName = aInfo.absoluteFilePath();
  e.Caption = aInfo.fileName();
  e.Modified = DateTimeToDouble(aInfo.lastModified());
  e.Age = aNow - e.Modified;
  if (!e.IsFolder) {
    e.IsImage = !IsMovieImageFile(e.Caption) && !IsHTMLImageFile(e.Caption);
    e.Size = aInfo.size();
  }
  return e;
}

} // namespace

bool FileNameInFilter(const QString &aFileName, const QString &aFilter)
{
  const QString lFilter = aFilter.trimmed();
  if (lFilter.isEmpty())
    return true;
  if (!lFilter.contains(QLatin1Char('*')) && !lFilter.contains(QLatin1Char('?')))
    return aFileName.contains(lFilter, Qt::CaseInsensitive);
  const QRegularExpression lPattern(
      QRegularExpression::wildcardToRegularExpression(lFilter, QRegularExpression::UnanchoredWildcardConversion),
      QRegularExpression::CaseInsensitiveOption);
  return lPattern.match(aFileName).hasMatch();
}

std::vector<TExplorerEntry> ExplorerFolderEntries(const QString &aFolder, bool aWithFolders, const QString &aFilter)
{
  std::vector<TExplorerEntry> lEntries;
  const QDir lDir(aFolder);
  const double lNow = DateTimeToDouble(QDateTime::currentDateTime());
  int32_t lID = 0;
  if (aWithFolders) {
    QFileInfoList lFolders = lDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    SortByName(lFolders);
    for (const QFileInfo &f : lFolders)
      lEntries.push_back(Entry(f, ++lID, lNow));
  }
  QFileInfoList lFiles = lDir.entryInfoList(QDir::Files);
  SortByName(lFiles);
  for (const QFileInfo &f : lFiles)
    if (ShownFile(f.fileName()) && FileNameInFilter(f.fileName(), aFilter))
      lEntries.push_back(Entry(f, ++lID, lNow));
  return lEntries;
}
