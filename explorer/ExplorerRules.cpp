/*
 * Holds the explorer's rules on folders, panel and thumbnail sizes, and texts. The path functions
 * compare and cut strings that use "/" and mostly pass through WithoutTrailingDelimiter first, so
 * "/a" and "/a/" count as one folder. StartFolder and ExistingFolderOrFallback try their
 * candidates in order and take the first that exists.
 */
#include "explorer/ExplorerRules.h"

#include "core/Globals.h"
#include "core/TwFileVersion.h"
#include "core/commandline.h"
#include "core/twshared/TwUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

bool FolderExists(const QString &aFolder)
{
  return !aFolder.isEmpty() && QFileInfo(aFolder).isDir();
}

} // namespace

QString WithoutTrailingDelimiter(const QString &aFolder)
{
  QString s = aFolder;
  // The size check keeps the root: "/a//" becomes "/a", but "/" stays.
  while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
    s.chop(1);
  return s;
}

// A folder counts as inside itself. Only the text is compared, so symbolic links are not followed.
bool IsPathInside(const QString &aPath, const QString &aFolder)
{
  const QString lPath = WithoutTrailingDelimiter(aPath), lFolder = WithoutTrailingDelimiter(aFolder);
  if (lPath == lFolder || lFolder == QLatin1String("/"))
    return lPath.startsWith(QLatin1Char('/')) || lPath == lFolder;
  // The added slash keeps siblings apart: "/home/ab" is not inside "/home/a".
  return lPath.startsWith(lFolder + QLatin1Char('/'));
}

QString ParentFolder(const QString &aFolder)
{
  const QString s = WithoutTrailingDelimiter(aFolder);
  const int lSlash = s.lastIndexOf(QLatin1Char('/'));
  // "/a" gives "/" and "/" gives itself, so climbing ends at the root; a name without a slash
  // comes back as it is.
  if (lSlash <= 0)
    return s.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : s;
  return s.left(lSlash);
}

QString StartFolder()
{
  for (const QString &s : {CommandLineFolder, Settings.LastImageExplorerFolder})
    if (FolderExists(s))
      return WithoutTrailingDelimiter(s);
  // Reached when neither the command line's folder nor the last one shown exists; the home folder
  // is the last resort.
  const QString lDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return FolderExists(lDocuments) ? lDocuments : QDir::homePath();
}

QString ExistingFolderOrFallback(const QString &aFolder)
{
  if (FolderExists(aFolder))
    return aFolder;
  if (FolderExists(CommandLineFolder))
    return WithoutTrailingDelimiter(CommandLineFolder);
  if (FolderExists(Settings.LastSourceFolder))
    return WithoutTrailingDelimiter(Settings.LastSourceFolder);
  return QDir::currentPath();
}

QString TypedFolderPath(const QString &aText, const QString &aCurrentFolder)
{
  QString lPath = aText.trimmed();
  if (lPath.isEmpty())
    return QString();
  // Only "~" alone or before a slash means the home folder; mid(1) keeps that slash. A name such
  // as "~x" is an ordinary relative one.
  if (lPath == QLatin1String("~") || lPath.startsWith(QLatin1String("~/")))
    lPath = QDir::homePath() + lPath.mid(1);
  else if (QDir::isRelativePath(lPath) && !aCurrentFolder.isEmpty())
    lPath = QDir(aCurrentFolder).filePath(lPath);
  // cleanPath resolves ".." in the text: "../c" typed in "/a/b" gives "/a/c". Whether the folder
  // exists is not checked here.
  return WithoutTrailingDelimiter(QDir::cleanPath(lPath));
}

bool AddToFolderHistory(QStringList &aHistory, const QString &aFolder)
{
  // A folder already listed keeps its place, and false tells that nothing changed.
  if (aHistory.contains(aFolder))
    return false;
  aHistory.prepend(aFolder);
  while (aHistory.size() > kFolderHistoryCount)
    aHistory.removeLast();
  return true;
}

int SidePanelWidth(int aClientWidth, int aStoredWidth)
{
  // At least 100 pixels must remain beside the panel: a client width of 500 with 450 stored gives
  // 150, while 60 stored gives 100.
  if (aClientWidth - 100 < aStoredWidth)
    return 150;
  return std::max(aStoredWidth, 100);
}

int WheelThumbSize(int aSize, int aWheelDelta)
{
  if (aWheelDelta == 0)
    return aSize;
  // Only the sign of the delta counts, so a call moves the size by one step at most.
  const int lStep = aWheelDelta > 0 ? kThumbSizeWheelStep : -kThumbSizeWheelStep;
  return std::clamp(aSize + lStep, kThumbSizeMin, kThumbSizeMax);
}

const TThumbSizePreset *ThumbSizePresets(int &aCount)
{
  // Static, so the returned pointer stays valid after the call.
  static const TThumbSizePreset kPresets[] = {
      {"Extra Small", kThumbSizeMin}, {"Small", 75}, {"Medium", 100}, {"Large", 150}, {"XL", 225},
      {"XXL", kThumbSizeMax}};
  aCount = int(std::size(kPresets));
  return kPresets;
}

const TNewLabelDaysEntry *NewLabelDaysEntries(int &aCount)
{
  static const TNewLabelDaysEntry kEntries[] = {
      {"1 Day", 1}, {"1 Week", 7}, {"1 Month", 30}, {"6 Months", 182}, {"1 Year", 365}};
  aCount = int(std::size(kEntries));
  return kEntries;
}

int NewLabelDaysEntryIndex(int32_t aDays)
{
  int n;
  const TNewLabelDaysEntry *e = NewLabelDaysEntries(n);
  for (int i = 0; i < n; ++i)
    if (e[i].Days == aDays)
      return i;
  return -1;
}

QString StatusCountText(const TStatusCounts &c)
{
  if (c.Items == 0)
    return QStringLiteral("No Items");
  QString s = c.Items == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(c.Items);
  // The total is left out for a single item and for a sum of 0.
  if (c.Items > 1 && c.TotalSize > 0)
    s += QStringLiteral(" (") + FormatFileSize(c.TotalSize) + QLatin1Char(')');
  if (c.Selected > 0) {
    s += QStringLiteral(", %1 selected").arg(c.Selected);
    if (c.ShowSelectedSize && c.SelectedSize > 0)
      s += QStringLiteral(" (") + FormatFileSize(c.SelectedSize) + QLatin1Char(')');
  }
  // Shown only while some item is unchecked: three items, one selected and two checked end in ", 1
  // selected, 2 checked".
  if (c.Checked < c.Items)
    s += QStringLiteral(", %1 checked").arg(c.Checked);
  return s;
}

bool ThumbnailCacheNeedsReset(const TFileVersionInfo &aSettingsVersion)
{
  // A build number of 0 does not ask for a reset.
  return aSettingsVersion.Build > 0 && aSettingsVersion.Build <= kLastBuildWithOldThumbnails;
}

QString ExplorerCaption(const TFileVersionInfo &aVersion, bool aBeta, const QString &aFolder)
{
  QString s = QStringLiteral("Kelno Image Explorer ") + FileVersionToString(aVersion, aBeta);
  if (aBeta)
    s += QStringLiteral(" beta");
  if (!aFolder.isEmpty())
    s += QStringLiteral(" - ") + aFolder;
  return s;
}
