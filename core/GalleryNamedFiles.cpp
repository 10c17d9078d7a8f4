/*
 * Ties settings to the files they name: those a gallery takes in, and those it writes. Two tables
 * of names are turned into lists of settings rows on first use and kept for the life of the
 * program. The other functions take an entry of these lists and tell which files it names, whether
 * its value counts at present and whether that makes an ordinary web name, or put a default in its
 * place.
 */
#include "core/GalleryNamedFiles.h"

#include "core/Globals.h"
#include "core/KelnoFileRows.h"

namespace {

std::vector<TNamedFileSetting> MakeNamedFileSettings()
{
  static const struct {
    const char *Name;
    TNamedFileKind Kind;
  } kNamed[] = {
      {"UserFilesIndexPage", nfUserFiles},      {"UserFilesImagePages", nfUserFiles},
      {"IndexBackground", nfPicture},           {"TableBackground", nfPicture},
      {"ImageBackground", nfPicture},           {"IndexBannerTopImage", nfPicture},
      {"IndexBannerBottomImage", nfPicture},    {"ImageBannerTopImage", nfPicture},
      {"ImageBannerBottomImage", nfPicture},    {"PrintServiceLinkButton", nfPicture},
      {"PopupImagePageCloseButton", nfPicture}, {"TemplateIndexFileName", nfTemplate},
      {"TemplateImageFileName", nfTemplate},
  };
  std::vector<TNamedFileSetting> lSettings;
  // A name the settings table does not hold is left out, so no entry has a null Row.
  for (const auto &n : kNamed)
    if (const TSettingDef *d = FindGallerySetting(QLatin1String(n.Name)))
      lSettings.push_back({d, n.Kind});
  // The button rows are found in the table itself, so a new one needs no name above.
  for (const TSettingDef &d : GallerySettingsTable())
    if (IsNavigationButtonRow(d))
      lSettings.push_back({&d, nfPicture});
  return lSettings;
}

std::vector<TOutputNameSetting> MakeOutputNameSettings()
{
  static const struct {
    const char *Name;
    TOutputNamePart Part;
    const char *Kind;
    int32_t InUse;
    const char *KindStandsIn = nullptr;
  } kNames[] = {
      {"ThumbFilePrefix", onPart, nullptr, 0},
      {"ThumbFileSuffix", onPart, nullptr, 0},
      {"SubcategoryThumbFilePrefix", onPart, nullptr, 0},
      {"ImageFilePrefix", onPart, nullptr, 0},
      {"ImageFileSuffix", onPart, nullptr, 0},
      {"IndexFrameFileNamePrefix", onPart, nullptr, 0},
      {"IndexFileNamePrefix", onPart, nullptr, 0},
      {"IndexFileNameExtension", onPageExtension, nullptr, 0},
      {"ImageFileNamePrefix", onPart, nullptr, 0},
      {"ImagePageFileNameExtension", onPageExtension, nullptr, 0},
      {"RSSFileName", onFeedFileName, nullptr, 0},
      {"NavImagesLocation", onSubfolder, "NavImagesLocationType", flSubfolder},
      {"ThumbnailsLocation", onSubfolder, "ThumbnailsLocationType", flSubfolder},
      {"ImagesLocation", onSubfolder, "ImagesLocationType", flSubfolder},
      {"ImagesHTMLLocation", onSubfolder, "ImagesHTMLLocationType", flSubfolder},
      {"OrigImagesLocation", onSubfolder, "OrigImagesLocationType", flSubfolder},
      {"StyleSheetsLocation", onSubfolder, "StyleSheetsLocationType", sslUserDefined,
       "the gallery's own style sheets beside its pages"},
  };
  std::vector<TOutputNameSetting> lSettings;
  // KindRow stays null where no kind is named, and OutputNameInUse then counts the name as in use
  // whatever the settings hold.
  for (const auto &n : kNames)
    if (const TSettingDef *d = FindGallerySetting(QLatin1String(n.Name)))
      lSettings.push_back(
          {d, n.Part, n.Kind ? FindGallerySetting(QLatin1String(n.Kind)) : nullptr, n.InUse, n.KindStandsIn});
  return lSettings;
}

// aDots: a dot may stand in the part.
bool IsPlainNamePart(const QString &aPart, bool aDots = false)
{
  // An empty part passes, as there is no character to refuse.
  for (const QChar c : aPart)
    if ((c == QLatin1Char('.') && !aDots) || c == QLatin1Char('/') || c == QLatin1Char('\\')
        || c.category() == QChar::Other_Control)
      return false;
  return true;
}

bool IsOneOf(const QString &aExtension, std::initializer_list<const char *> aExtensions)
{
  for (const char *e : aExtensions)
    if (aExtension.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace

const std::vector<TOutputNameSetting> &OutputNameSettings()
{
  static const std::vector<TOutputNameSetting> kSettings = MakeOutputNameSettings();
  return kSettings;
}

void ApplyStandIn(const TOutputNameSetting &aSetting, TKelnoSettings &aSettings)
{
  // For the style sheets' folder both change: the folder's text and the kind that decides whether
  // it is used.
  aSetting.Row->ApplyDefault(aSettings);
  if (aSetting.KindStandsIn && aSetting.KindRow)
    aSetting.KindRow->ApplyDefault(aSettings);
}

bool IsOrdinaryWebName(const TOutputNameSetting &aSetting, const QString &aValue)
{
  const QString lValue = aValue.trimmed();
  switch (aSetting.Part) {
  case onPageExtension: return IsOneOf(lValue, {"html", "htm", "xhtml"});
  case onFeedFileName: {
    // Split at the last dot: "news.xml" gives "news" and "xml"; "a.php.xml" fails on the dot left
    // in "a.php", and ".xml" on having nothing before its dot.
    const qsizetype lDot = lValue.lastIndexOf(QLatin1Char('.'));
    return lDot > 0 && IsPlainNamePart(lValue.left(lDot)) && IsOneOf(lValue.mid(lDot + 1), {"xml", "rss"});
  }
  // "v1.2" passes; ".." and "a/b" do not.
  case onSubfolder: return !lValue.startsWith(QLatin1Char('.')) && IsPlainNamePart(lValue, true);
  case onPart:
  default: return IsPlainNamePart(lValue);
  }
}

bool OutputNameInUse(const TOutputNameSetting &aSetting, const TKelnoSettings &aSettings)
{
  return !aSetting.KindRow || aSetting.KindRow->GetOrdinal(aSettings) == aSetting.InUse;
}

const std::vector<TNamedFileSetting> &NamedFileSettings()
{
  static const std::vector<TNamedFileSetting> kSettings = MakeNamedFileSettings();
  return kSettings;
}

QStringList NamedFiles(const TNamedFileSetting &aSetting, const TKelnoSettings &aSettings)
{
  const QString lValue = aSetting.Row->GetText(aSettings);
  // Trimmed, so a value of blanks names no file rather than one with a blank name.
  if (aSetting.Kind != nfUserFiles)
    return lValue.trimmed().isEmpty() ? QStringList() : QStringList{lValue.trimmed()};
  QStringList lFiles;
  GetUserFileList(lValue, lFiles);
  return lFiles;
}

// Reads one character at a time, with lQuoted telling whether a separator counts as text. From
// a.txt; "my notes.txt" come two entries: the ";" ends a.txt, the blank after it finds no entry to
// add, and the blank within the quotes is kept.
void GetUserFileList(const QString &aUserFileString, QStringList &aFileList)
{
  aFileList.clear();
  QString lEntry;
  bool lQuoted = false, lHasEntry = false;
  for (const QChar c : aUserFileString) {
    if (c == QLatin1Char('"')) {
      lQuoted = !lQuoted;
      // The quote itself starts an entry, so "" adds an empty one, while separators in a row add
      // none.
      lHasEntry = true;
    } else if (!lQuoted && (c == QLatin1Char(';') || c.isSpace())) {
      if (lHasEntry)
        aFileList.append(lEntry);
      lEntry.clear();
      lHasEntry = false;
    } else {
      lEntry += c;
      lHasEntry = true;
    }
  }
  // The last entry may have no separator after it to end it.
  if (lHasEntry)
    aFileList.append(lEntry);
}
