#include "core/HeldFromElsewhere.h"

#include "core/GalleryFileService.h"
#include "core/GalleryNamedFiles.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFileRows.h"
#include "core/KnownSettingsFiles.h"
#include "core/TargetPaths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

std::vector<THeldItem> &Held()
{
  static std::vector<THeldItem> sHeld;
  return sHeld;
}

QString FullPath(const QString &aName)
{
  return QDir::cleanPath(QDir::current().absoluteFilePath(aName));
}

// Whole path components: "/g2" is not at or below "/g".
bool AtOrBelow(const QString &aPath, const QString &aFolder)
{
  return !aFolder.isEmpty()
         && (aPath == aFolder || aFolder == QLatin1String("/") || aPath.startsWith(aFolder + QLatin1Char('/')));
}

// By its real place when it exists (a link in the folder that leads out of
// it is out), by its name when it does not yet.
bool InsideFolder(const QString &aPath, const QString &aFolder)
{
  if (QFileInfo::exists(aPath))
    return RealPathInsideFolder(aPath, aFolder);
  const QString lRealFolder = QFileInfo(aFolder).canonicalFilePath();
  return AtOrBelow(FullPath(aPath), FullPath(aFolder)) || AtOrBelow(FullPath(aPath), lRealFolder);
}

bool SamePlace(const QString &a, const QString &b)
{
  if (FullPath(a) == FullPath(b))
    return true;
  const QString lRealA = QFileInfo(a).canonicalFilePath();
  return !lRealA.isEmpty() && lRealA == QFileInfo(b).canonicalFilePath();
}

bool PlaceAtOrBelow(const QString &aPath, const QString &aFolder)
{
  if (AtOrBelow(FullPath(aPath), FullPath(aFolder)))
    return true;
  const QString lRealPath = QFileInfo(aPath).canonicalFilePath(), lRealFolder = QFileInfo(aFolder).canonicalFilePath();
  return !lRealPath.isEmpty() && AtOrBelow(lRealPath, lRealFolder);
}

// The program's own presets and styles.
bool IsShipped(const QString &aFileName)
{
  return RealPathInsideFolder(aFileName, KelnoShippedDataPath());
}

// A name a run takes as a file: not a web address, and not a bare name of
// nothing (a run takes that as an address beside its pages).
bool Local(const QString &aName)
{
  if (aName.contains(QLatin1String("://")))
    return false;
  return QDir::isAbsolutePath(aName) || QFileInfo::exists(aName);
}

class TFinder {
public:
  TFinder(TFileFromElsewhere &aFile, const TMemIniFile64 &aIni)
      : fFile(aFile), fIni(aIni), fOwnFolder(QFileInfo(aFile.FileName).absolutePath())
  {
  }

  void Commands()
  {
    for (const TSettingDef &d : GallerySettingsTable())
      if (d.Has(sfRunOption) && d.Type == stText && RowInKelnoFile(d, fFile.Kind != sfkGallery) && InFile(d)
          && !d.GetText(Settings).trimmed().isEmpty())
        Add(hkCommand, d.Key, d.GetText(Settings));
  }

  void Files()
  {
    for (const TNamedFileSetting &n : NamedFileSettings()) {
      if (!InFile(*n.Row))
        continue;
      for (const QString &lName : NamedFiles(n, Settings))
        if (Local(lName) && !InsideFolder(lName, fOwnFolder))
          Add(hkFile, n.Row->Key, FullPath(lName));
    }
  }

  // Where the gallery, or a batch of galleries, would be written.
  void Targets()
  {
    const TKelnoSettings &s = Settings;
    const QString lSource = GalleryFileService().SourceFolder().trimmed();
    switch (s.TargetFolderType) {
    case tftSourceFolder: Target(hkTargetFolder, "SourceFolder", lSource); break;
    case tftSubFolder:
      if (!lSource.isEmpty())
        Target(hkTargetFolder, "TargetSubFolder", lSource + QLatin1Char('/') + s.TargetSubFolder.trimmed());
      break;
    case tftOther:
    default: Target(hkTargetFolder, "TargetFolder", s.TargetFolder.trimmed()); break;
    }
    if (s.MFRootFolder.trimmed().isEmpty())
      return;
    if (s.MFTargetFolderType == tftOther)
      Target(hkTargetTree, "MFTargetFolder", s.MFTargetFolder.trimmed());
    else
      Target(hkTargetTree, "MFSourceFolder", s.MFRootFolder.trimmed());
  }

private:
  bool InFile(const TSettingDef &d) const
  {
    return d.Section && d.Key && fIni.ValueExists(QLatin1String(d.Section), QLatin1String(d.Key));
  }
  void Target(THeldKind aKind, const char *aKey, const QString &aFolder)
  {
    if (!aFolder.isEmpty() && !InsideFolder(aFolder, fOwnFolder))
      Add(aKind, aKey, FullPath(aFolder));
  }
  void Add(THeldKind aKind, const char *aKey, const QString &aValue)
  {
    fFile.Items.push_back({aKind, QLatin1String(aKey), aValue, fFile.FileName});
  }

  TFileFromElsewhere &fFile;
  const TMemIniFile64 &fIni;
  QString fOwnFolder;
};

template <typename TMatch> const THeldItem *FindHeld(TMatch aMatch)
{
  const auto it = std::find_if(Held().begin(), Held().end(), aMatch);
  return it == Held().end() ? nullptr : &*it;
}

} // namespace

TFileFromElsewhere FindFromElsewhere(const QString &aFileName, const QByteArray &aContent, const TMemIniFile64 &aIni,
                                     TSettingsFileKind aKind)
{
  TFileFromElsewhere lFile{aFileName, aKind, aContent, {}};
  if (IsShipped(aFileName) || KnownSettingsFiles().Knows(aContent))
    return lFile;
  TFinder lFinder(lFile, aIni);
  lFinder.Commands();
  lFinder.Files();
  if (aKind == sfkGallery)
    lFinder.Targets();
  return lFile;
}

void HoldFromElsewhere(const TFileFromElsewhere &aFile)
{
  Held().insert(Held().end(), aFile.Items.begin(), aFile.Items.end());
}

bool AllowFromElsewhere(const TFileFromElsewhere &aFile)
{
  std::erase_if(Held(), [&aFile](const THeldItem &i) { return i.FromFile == aFile.FileName; });
  try {
    KnownSettingsFiles().Remember(aFile.Content);
    return true;
  } catch (const std::exception &e) {
    KelnoLogWarning(QStringLiteral("\"%1\" could not be remembered as allowed: %2")
                        .arg(aFile.FileName, QString::fromUtf8(e.what())),
                    true);
    return false;
  }
}

void ClearHeldItems()
{
  Held().clear();
}

const std::vector<THeldItem> &HeldItems()
{
  return Held();
}

const THeldItem *HeldCommand(const QString &aCommand)
{
  return FindHeld([&](const THeldItem &i) { return i.Kind == hkCommand && i.Value == aCommand; });
}

const THeldItem *HeldFile(const QString &aFileName)
{
  return FindHeld([&](const THeldItem &i) { return i.Kind == hkFile && SamePlace(i.Value, aFileName); });
}

const THeldItem *HeldTarget(const QString &aFolder)
{
  return FindHeld([&](const THeldItem &i) {
    return (i.Kind == hkTargetFolder && SamePlace(i.Value, aFolder))
           || (i.Kind == hkTargetTree && MultiFolderProcessing && PlaceAtOrBelow(aFolder, i.Value));
  });
}

namespace {

// aKeys: the settings that name it.
QString ItemText(const THeldItem &aItem, const QString &aKeys)
{
  switch (aItem.Kind) {
  case hkCommand:
    return (aItem.Key == QLatin1String("RunBefore") ? QStringLiteral("Run before creating the gallery: ")
                                                    : QStringLiteral("Run after creating the gallery: "))
           + aItem.Value;
  case hkFile: {
    const auto &n = NamedFileSettings();
    const auto it = std::find_if(n.begin(), n.end(),
                                 [&](const TNamedFileSetting &s) { return aItem.Key == QLatin1String(s.Row->Key); });
    const bool lTemplate = it != n.end() && it->Kind == nfTemplate;
    return (lTemplate ? QStringLiteral("Read as a page template (%1): ")
                      : QStringLiteral("Copy into the gallery (%1): "))
               .arg(aKeys)
           + aItem.Value;
  }
  case hkTargetFolder: return QStringLiteral("Write the gallery into: ") + aItem.Value;
  case hkTargetTree:
  default: return QStringLiteral("Write galleries below: ") + aItem.Value;
  }
}

} // namespace

QString HeldItemText(const THeldItem &aItem)
{
  return ItemText(aItem, aItem.Key);
}

QString HeldReason(const THeldItem &aItem)
{
  // One file named by several settings is told once, with all of them.
  QStringList lKeys;
  for (const THeldItem &i : Held())
    if (i.Kind == aItem.Kind && i.Value == aItem.Value && i.FromFile == aItem.FromFile && !lKeys.contains(i.Key))
      lKeys << i.Key;
  if (lKeys.isEmpty())
    lKeys << aItem.Key;
  return QStringLiteral("Left out: \"%1\". The file \"%2\" that asks for it comes from elsewhere: this account "
                        "neither saved nor allowed it. To allow it, open that file in Kelno's designer (Kelno "
                        "\"%2\") and choose \"Allow\".")
      .arg(ItemText(aItem, lKeys.join(QStringLiteral(", "))), aItem.FromFile);
}
