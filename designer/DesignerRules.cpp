/*
 * Stateless functions that turn gallery settings into status texts, combo box entries, folder
 * paths and task sets. Two tables supply the combo entries, and a position in a table is the index
 * in its combo box. The folder functions work on "/"-separated paths. EmptyTargetFolderRefusal and
 * TargetFolderEntries do not call each other, so a caller that empties a folder has to ask for the
 * refusal first and go on only when it is empty.
 */
#include "designer/DesignerRules.h"

#include "core/TargetPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TQuickListItem {
  const char *Caption;
  const char *Format; // null: the user's own format
};

// The order is the combo box index, here 0 to 9. The entry without a format must stay last,
// because kQuickListUserDefined is computed as the last index and the search stops just before it.
const TQuickListItem kQuickListItems[] = {
    {"Index and File name", "<FileIndex> <filename>"},
    {"Index and File name without extension", "<FileIndex> <filenamenoext>"},
    {"Index and Image title 1", "<FileIndex> <FileTitle1>"},
    {"Index and Image title 2", "<FileIndex> <FileTitle2>"},
    {"Index", "<FileIndex>"},
    {"File name", "<filename>"},
    {"File name without extension", "<filenamenoext>"},
    {"Image title 1", "<FileTitle1>"},
    {"Image title 2", "<FileTitle2>"},
    {"User defined", nullptr},
};
constexpr int kQuickListUserDefined = int(std::size(kQuickListItems)) - 1;

// The positions have to agree with TitleFormatComboIndex of core, which returns an index into this
// list.
const char *const kTitleComboItems[] = {"None",
                                        "File name",
                                        "File name without extension",
                                        "File name and size",
                                        "File date (long)",
                                        "EXIF summary",
                                        "EXIF",
                                        "IPTC",
                                        "IPTC caption",
                                        "JPEG comment",
                                        "Image title 1",
                                        "Image title 2",
                                        "Image link",
                                        "User defined"};

// A path whose links are resolved where it exists, else only cleaned.
QString RealPath(const QString &aPath)
{
  // canonicalFilePath returns an empty string for a path that does not exist, which selects the
  // cleaned absolute path.
  const QString lReal = QFileInfo(aPath).canonicalFilePath();
  return lReal.isEmpty() ? QDir::cleanPath(QFileInfo(aPath).absoluteFilePath()) : lReal;
}

// aInner is aOuter or lies below it, whole components compared.
bool IsSameOrInside(const QString &aInner, const QString &aOuter)
{
  // The root needs its own case, since appending a slash to it gives "//", which no cleaned path
  // starts with.
  if (aInner == aOuter || aOuter == QLatin1String("/"))
    return true;
  // The added slash makes the match end at a component: "/a/b/c" lies inside "/a/b", "/a/bc" does
  // not.
  return aInner.startsWith(aOuter + QLatin1Char('/'));
}

} // namespace

QString ImagesStatusText(bool aHasSourceFolder, int aCount, int aSelCount)
{
  if (!aHasSourceFolder)
    return QString();
  QString lText = aCount == 0   ? QStringLiteral("No images")
                  : aCount == 1 ? QStringLiteral("1 image")
                                : QStringLiteral("%1 images").arg(aCount);
  // With 3 images and 2 checked the text is "3 images, 2 checked"; with all 3 checked it stays "3
  // images".
  if (aSelCount != aCount)
    lText += QStringLiteral(", %1 checked").arg(aSelCount);
  return lText;
}

QString TemplatesStatusText(TKelnoTemplatesType aType, const QString &aTemplateName)
{
  switch (aType) {
  case attSimple: return QStringLiteral("Simple templates used");
  case attAdvanced:
    // Without a set the pages silently come from the defaults otherwise.
    return aTemplateName.isEmpty() ? QStringLiteral("Advanced templates chosen, no set: default templates used")
                                   : QStringLiteral("Advanced templates used: ") + aTemplateName;
  default: return QString();
  }
}

QStringList TitleComboItems()
{
  QStringList l;
  for (const char *c : kTitleComboItems)
    l << QLatin1String(c);
  return l;
}

QStringList QuickListComboItems()
{
  QStringList l;
  for (const TQuickListItem &i : kQuickListItems)
    l << QLatin1String(i.Caption);
  return l;
}

int QuickListComboIndex(const QString &aFormat)
{
  // Stops before the last entry, whose format is null. "<FILENAME>" gives 5, while an empty or
  // unknown format falls through to 9.
  for (int i = 0; i < kQuickListUserDefined; ++i)
    if (aFormat.compare(QLatin1String(kQuickListItems[i].Format), Qt::CaseInsensitive) == 0)
      return i;
  return kQuickListUserDefined;
}

QString QuickListComboFormat(int aIndex, const QString &aCurrent)
{
  // Handled first because this entry has no format to return. Any other index outside the list,
  // such as the -1 of a combo box without a selection, becomes 0.
  if (aIndex == kQuickListUserDefined)
    return aCurrent;
  if (aIndex < 1 || aIndex > kQuickListUserDefined)
    aIndex = 0;
  return QLatin1String(kQuickListItems[aIndex].Format);
}

QString WithoutTrailingSlash(const QString &aFolder)
{
  QString lFolder = aFolder;
  // The size test preserves the root: "/a//" becomes "/a", "///" becomes "/", and an empty text
  // stays empty.
  while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
    lFolder.chop(1);
  return lFolder;
}

QString TargetFolderText(TTargetFolderType aType, const QString &aSourceText, const QString &aSubFolder,
                         const QString &aTargetFolder)
{
  switch (aType) {
  case tftSourceFolder: return WithoutTrailingSlash(aSourceText);
  case tftSubFolder: {
    // Without this, a subfolder "thumbs" of an empty source would read as "/thumbs", directly
    // under the root.
    if (aSourceText.isEmpty())
      return QString();
    // As every folder of the gallery reads it; the run refuses a name leading
    // out or back to the source folder.
    QString lSub = GallerySubFolderPath(aSubFolder);
    // Leading slashes go, so that the join below puts exactly one between the two parts.
    while (lSub.startsWith(QLatin1Char('/')))
      lSub.remove(0, 1);
    const QString lSource = WithoutTrailingSlash(aSourceText);
    // A source of "/" still ends with its slash and gets no second one. If the subfolder is empty,
    // the outer call removes the slash the join added.
    return WithoutTrailingSlash(lSource.endsWith(QLatin1Char('/')) ? lSource + lSub
                                                                   : lSource + QLatin1Char('/') + lSub);
  }
  default: return WithoutTrailingSlash(aTargetFolder);
  }
}

// Checks run from the most specific message to the broadest rule, and the first hit decides. A
// target inside the source is allowed, as with "/pics/thumbs" for the source "/pics"; the reverse
// is refused.
QString EmptyTargetFolderRefusal(const QString &aTarget, const QString &aSource)
{
  if (aTarget.trimmed().isEmpty())
    return QStringLiteral("No target folder specified.");
  const QString lTarget = RealPath(aTarget);
  // A blank source stays empty instead of becoming the current directory, so it matches no target
  // and skips the containment test.
  const QString lSource = aSource.trimmed().isEmpty() ? QString() : RealPath(aSource);
  if (aTarget == aSource || lTarget == lSource)
    return QStringLiteral("Cannot empty target folder if target and source folder are same.");
  // Comes before the containment test, which would also match the root for any given source, so
  // that the root gets its own message.
  if (lTarget == QLatin1String("/"))
    return QStringLiteral("Cannot empty target folder \"%1\": it is the root folder.").arg(aTarget);
  if (lTarget == RealPath(QDir::homePath()))
    return QStringLiteral("Cannot empty target folder \"%1\": it is the home folder.").arg(aTarget);
  if (!lSource.isEmpty() && IsSameOrInside(lSource, lTarget))
    return QStringLiteral("Cannot empty target folder \"%1\": it contains the source folder.").arg(aTarget);
  return QString();
}

QStringList TargetFolderEntries(const QString &aTarget)
{
  QStringList l;
  // Lists direct children only; NoDotAndDotDot keeps the folder itself and its parent out of the
  // result. The System flag adds broken links and special files.
  const QFileInfoList lEntries =
      QDir(aTarget).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &f : lEntries)
    l << f.absoluteFilePath();
  return l;
}

// Options outside the table add nothing, so 0 means that the command line asks for no creation
// task.
TActionTypeSet CommandLineTaskSet(TCommandLineOptions aOptions)
{
  const struct {
    TCommandLineOption Option;
    TWebActionType Task;
  } kTasks[] = {{coThumbnails, watCreateThumbnails}, {coImages, watModifyImages}, {coHTML, watCreateHTML}};
  TActionTypeSet lSet = 0;
  for (const auto &t : kTasks)
    if (HasOption(aOptions, t.Option))
      lSet |= ActionBit(t.Task);
  return lSet;
}
