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
  for (const auto &n : kNamed)
    if (const TSettingDef *d = FindGallerySetting(QLatin1String(n.Name)))
      lSettings.push_back({d, n.Kind});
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
  } kNames[] = {
      {"ThumbFilePrefix", onPart},
      {"ThumbFileSuffix", onPart},
      {"SubcategoryThumbFilePrefix", onPart},
      {"ImageFilePrefix", onPart},
      {"ImageFileSuffix", onPart},
      {"IndexFrameFileNamePrefix", onPart},
      {"IndexFileNamePrefix", onPart},
      {"IndexFileNameExtension", onPageExtension},
      {"ImageFileNamePrefix", onPart},
      {"ImagePageFileNameExtension", onPageExtension},
      {"RSSFileName", onFeedFileName},
  };
  std::vector<TOutputNameSetting> lSettings;
  for (const auto &n : kNames)
    if (const TSettingDef *d = FindGallerySetting(QLatin1String(n.Name)))
      lSettings.push_back({d, n.Part});
  return lSettings;
}

bool IsPlainNamePart(const QString &aPart)
{
  for (const QChar c : aPart)
    if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('\\')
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

bool IsOrdinaryWebName(const TOutputNameSetting &aSetting, const QString &aValue)
{
  const QString lValue = aValue.trimmed();
  switch (aSetting.Part) {
  case onPageExtension: return IsOneOf(lValue, {"html", "htm", "xhtml"});
  case onFeedFileName: {
    const qsizetype lDot = lValue.lastIndexOf(QLatin1Char('.'));
    return lDot > 0 && IsPlainNamePart(lValue.left(lDot)) && IsOneOf(lValue.mid(lDot + 1), {"xml", "rss"});
  }
  case onPart:
  default: return IsPlainNamePart(lValue);
  }
}

const std::vector<TNamedFileSetting> &NamedFileSettings()
{
  static const std::vector<TNamedFileSetting> kSettings = MakeNamedFileSettings();
  return kSettings;
}

QStringList NamedFiles(const TNamedFileSetting &aSetting, const TKelnoSettings &aSettings)
{
  const QString lValue = aSetting.Row->GetText(aSettings);
  if (aSetting.Kind != nfUserFiles)
    return lValue.trimmed().isEmpty() ? QStringList() : QStringList{lValue.trimmed()};
  QStringList lFiles;
  GetUserFileList(lValue, lFiles);
  return lFiles;
}

void GetUserFileList(const QString &aUserFileString, QStringList &aFileList)
{
  aFileList.clear();
  QString lEntry;
  bool lQuoted = false, lHasEntry = false;
  for (const QChar c : aUserFileString) {
    if (c == QLatin1Char('"')) {
      lQuoted = !lQuoted;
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
  if (lHasEntry)
    aFileList.append(lEntry);
}
