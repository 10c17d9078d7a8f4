#include "core/HeldFromElsewhere.h"

#include "core/GalleryFileService.h"
#include "core/GalleryNamedFiles.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFileRows.h"
#include "core/KnownSettingsFiles.h"
#include "core/PublishLocation.h"
#include "core/ShippedPictures.h"
#include "core/ShownText.h"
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

// A name a run takes as a file: not a web address, and not a bare name of
// nothing (a run takes that as an address beside its pages).
bool Local(const QString &aName)
{
  if (aName.contains(QLatin1String("://")))
    return false;
  return QDir::isAbsolutePath(aName) || QFileInfo::exists(aName);
}

const TOutputNameSetting *OutputName(const QString &aKey)
{
  for (const TOutputNameSetting &n : OutputNameSettings())
    if (aKey == QLatin1String(n.Row->Key))
      return &n;
  return nullptr;
}

// The key that names a text style's background picture, as the file holds it.
QString StylePictureKey(const TSettingDef &aStyle)
{
  return QLatin1String(aStyle.Section) + QStringLiteral(" background_image");
}

// What a run would do with a held file named by aKey.
enum TFileUse { fuCopy, fuTemplate, fuDraw };

TFileUse FileUse(const QString &aKey)
{
  for (const TNamedFileSetting &n : NamedFileSettings())
    if (aKey == QLatin1String(n.Row->Key))
      return n.Kind == nfTemplate ? fuTemplate : fuCopy;
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Type == stStyle && d.Section && aKey == StylePictureKey(d))
      return fuCopy;
  return fuDraw; // the section of an effect chain
}

// The folder a target that follows the source folder is below, now.
QString SourceFolderNow(THeldKind aKind)
{
  const QString lRoot = Settings.MFRootFolder.trimmed();
  if (aKind == hkTargetTree && !lRoot.isEmpty())
    return lRoot;
  return GalleryFileService().SourceFolder().trimmed();
}

class TFinder {
public:
  TFinder(TFileFromElsewhere &aFile, const TMemIniFile64 &aIni) : fFile(aFile), fIni(aIni) {}

  void Commands()
  {
    for (const TSettingDef &d : GallerySettingsTable())
      if (IsRunCommandRow(d) && RowInKelnoFile(d, fFile.Kind != sfkGallery) && InFile(d)
          && !d.GetText(Settings).trimmed().isEmpty())
        Add(hkCommand, QLatin1String(d.Key), d.GetText(Settings));
  }

  void Files()
  {
    for (const TNamedFileSetting &n : NamedFileSettings()) {
      if (!InFile(*n.Row))
        continue;
      for (const QString &lName : NamedFiles(n, Settings))
        if (Local(lName))
          AddFile(hkFile, QLatin1String(n.Row->Key), lName);
    }
  }

  // The background pictures of the text styles the file gave.
  void StylePictures()
  {
    for (const TSettingDef &d : GallerySettingsTable()) {
      if (d.Type != stStyle || !d.Section)
        continue;
      const QString lName = d.Style(Settings).background_image;
      if (!lName.isEmpty() && Local(lName)
          && fIni.ValueExists(QLatin1String(d.Section), QStringLiteral("background_image")))
        AddFile(hkFile, StylePictureKey(d), lName);
    }
  }

  // The pictures its effects draw, from the chains the file gave.
  void EffectPictures()
  {
    for (const TSettingDef &d : GallerySettingsTable()) {
      const TEffectChain *lChain = d.Type == stChain ? d.Chain(Settings).Get() : nullptr;
      if (lChain && ChainFromFile(d))
        for (const QString &lName : lChain->PictureFiles())
          AddFile(hkFile, QLatin1String(d.Section), lName);
    }
  }

  // A publish of a folder sends what lies there.
  void PublishFolder()
  {
    if (PublishFilesType == ptFolder && !PublishLocalFolder.trimmed().isEmpty())
      AddFile(hkPublishFolder, QStringLiteral("LocalFolder"), PublishLocalFolder.trimmed());
  }

  // Where the gallery, or a batch of galleries, would be written when the
  // file says where: a target folder it names, the source folder itself, or
  // a subfolder it names there, whichever folder gives the source folder
  // (the file, "-source", the explorer). Its own folder is no exception.
  // Kelno's own subfolder, which every file without a name gets too, is the
  // file's choice only below the source folder it names.
  void Targets()
  {
    const TKelnoSettings &s = Settings;
    switch (s.TargetFolderType) {
    case tftSourceFolder: InSource(hkTargetFolder, "TargetFolderType", QString()); break;
    case tftSubFolder:
      if (const QString lBelow = GallerySubFolderPath(s.TargetSubFolder);
          lBelow != QLatin1String(kDefaultGallerySubFolder))
        InSource(hkTargetFolder, "TargetSubFolder", lBelow);
      else if (const QString lSource = GalleryFileService().SourceFolder().trimmed(); !lSource.isEmpty())
        Target(hkTargetFolder, "TargetSubFolder", lSource + QLatin1Char('/') + lBelow);
      break;
    case tftOther:
    default: Target(hkTargetFolder, "TargetFolder", s.TargetFolder.trimmed()); break;
    }
    // A batch's galleries go in or below the folders of its tree; only a
    // file puts them there, the batch's own default is a folder of its own.
    if (s.MFTargetFolderType == tftOther)
      Target(hkTargetTree, "MFTargetFolder", s.MFTargetFolder.trimmed());
    else
      InSource(hkTargetTree, "MFTargetFolderType", QString());
  }

  // Names for the gallery's files and folders: ordinary web names only.
  void FileNames()
  {
    for (const TOutputNameSetting &n : OutputNameSettings()) {
      const QString lValue = n.Row->GetText(Settings);
      if (FromFile(*n.Row) && OutputNameInUse(n, Settings) && lValue != QLatin1String(n.Row->DefaultText)
          && !IsOrdinaryWebName(n, lValue))
        fFile.Items.push_back({hkFileName, QLatin1String(n.Row->Key), lValue, fFile.FileName});
    }
  }

private:
  bool InFile(const TSettingDef &d) const
  {
    return d.Section && d.Key && fIni.ValueExists(QLatin1String(d.Section), QLatin1String(d.Key));
  }
  // A gallery starts from the defaults of its own settings: what differs
  // came from the file, under an early key too ("Images" ImagesSubfolder).
  bool FromFile(const TSettingDef &d) const { return InFile(d) || (fFile.Kind == sfkGallery && d.Has(sfGalleryOnly)); }
  // A gallery's chains are all the file's; a style keeps the chains it does
  // not hold, and adds an early logo of its own.
  bool ChainFromFile(const TSettingDef &d) const
  {
    if (fFile.Kind == sfkGallery || fIni.SectionExists(QLatin1String(d.Section)))
      return true;
    return QLatin1String(d.Section) == QLatin1String("ImageBorder")
           && fIni.ValueExists(QStringLiteral("Image"), QStringLiteral("AddImageLogo"));
  }
  void Target(THeldKind aKind, const char *aKey, const QString &aFolder)
  {
    if (!aFolder.isEmpty())
      Add(aKind, QLatin1String(aKey), FullPath(aFolder));
  }
  // aBelow the source folder (the batch's root folder for a tree).
  void InSource(THeldKind aKind, const char *aKey, const QString &aBelow)
  {
    const QString lSource = SourceFolderNow(aKind);
    QString lWhere;
    if (!lSource.isEmpty())
      lWhere = FullPath(aBelow.isEmpty() ? lSource : lSource + QLatin1Char('/') + aBelow);
    else
      lWhere = aBelow.isEmpty() ? QStringLiteral("the source folder itself")
                                : QStringLiteral("\"%1\" below the source folder").arg(aBelow);
    fFile.Items.push_back({aKind, QLatin1String(aKey), lWhere, fFile.FileName, true, aBelow});
  }
  // What lies in the program's shipped data is no one's to hold.
  void AddFile(THeldKind aKind, const QString &aKey, const QString &aName)
  {
    if (ThisInstallationsShippedPicture(aName).isEmpty() && !IsShippedData(aName))
      Add(aKind, aKey, FullPath(aName));
  }
  void Add(THeldKind aKind, const QString &aKey, const QString &aValue)
  {
    fFile.Items.push_back({aKind, aKey, aValue, fFile.FileName});
  }

  TFileFromElsewhere &fFile;
  const TMemIniFile64 &fIni;
};

// Where a held target is now.
QString HeldPlace(const THeldItem &aItem)
{
  if (!aItem.FollowsSource)
    return aItem.Value;
  const QString lSource = SourceFolderNow(aItem.Kind);
  if (lSource.isEmpty())
    return QString();
  return aItem.BelowSource.isEmpty() ? lSource : lSource + QLatin1Char('/') + aItem.BelowSource;
}

template <typename TMatch> const THeldItem *FindHeld(TMatch aMatch)
{
  const auto it = std::find_if(Held().begin(), Held().end(), aMatch);
  return it == Held().end() ? nullptr : &*it;
}

} // namespace

QString SettingsFileKindName(TSettingsFileKind aKind)
{
  switch (aKind) {
  case sfkStyle: return QStringLiteral("style file");
  case sfkNavigation: return QStringLiteral("navigation preset");
  case sfkGallery:
  default: return QStringLiteral("gallery file");
  }
}

TFileFromElsewhere FindFromElsewhere(const QString &aFileName, const QByteArray &aContent, const TMemIniFile64 &aIni,
                                     TSettingsFileKind aKind)
{
  // By its full name: the log tells where to find it whatever the folder the run started in.
  TFileFromElsewhere lFile{FullPath(aFileName), aKind, aContent, {}};
  if (IsShippedData(aFileName) || KnownSettingsFiles().Knows(aContent))
    return lFile;
  TFinder lFinder(lFile, aIni);
  lFinder.Commands();
  lFinder.Files();
  lFinder.StylePictures();
  lFinder.EffectPictures();
  if (aKind == sfkGallery) {
    lFinder.PublishFolder();
    lFinder.Targets();
  }
  lFinder.FileNames();
  if (!lFile.Items.empty() && SavedWhileHeld().Knows(aContent)) {
    lFile.SavedHere = true;
    for (THeldItem &i : lFile.Items)
      i.SavedHere = true;
  }
  return lFile;
}

TKnownSettingsFiles SavedWhileHeld()
{
  return TKnownSettingsFiles(QFileInfo(KnownSettingsFilesStore()).absolutePath()
                             + QStringLiteral("/saved_held_settings_files"));
}

void HoldFromElsewhere(const TFileFromElsewhere &aFile)
{
  Held().insert(Held().end(), aFile.Items.begin(), aFile.Items.end());
  for (const THeldItem &i : aFile.Items)
    if (i.Kind == hkFileName)
      if (const TOutputNameSetting *n = OutputName(i.Key))
        ApplyStandIn(*n, Settings);
}

bool AllowFromElsewhere(const TFileFromElsewhere &aFile, QString *aError)
{
  std::erase_if(Held(), [&aFile](const THeldItem &i) { return i.FromFile == aFile.FileName; });
  try {
    KnownSettingsFiles().Remember(aFile.Content);
    return true;
  } catch (const std::exception &e) {
    const QString lError = QStringLiteral("\"%1\" could not be remembered as allowed: %2")
                               .arg(aFile.FileName, QString::fromUtf8(e.what()));
    KelnoLogWarning(lError, true);
    if (aError)
      *aError = lError;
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

const THeldItem *HeldFile(const QString &aFileName, TNamedFileKind aKind)
{
  // The item held for this use first, else any other use of the same file.
  const TFileUse lUse = aKind == nfTemplate ? fuTemplate : fuCopy;
  const THeldItem *lAny = nullptr;
  for (const THeldItem &i : Held())
    if (i.Kind == hkFile && SamePlace(i.Value, aFileName)) {
      if (FileUse(i.Key) == lUse)
        return &i;
      if (!lAny)
        lAny = &i;
    }
  return lAny;
}

void ReleaseHeldTarget(THeldKind aKind)
{
  std::erase_if(Held(), [aKind](const THeldItem &i) { return i.Kind == aKind; });
}

const THeldItem *HeldPublishFolder(const QString &aFolder)
{
  return FindHeld([&](const THeldItem &i) { return i.Kind == hkPublishFolder && SamePlace(i.Value, aFolder); });
}

const THeldItem *HeldTarget(const QString &aFolder)
{
  return FindHeld([&](const THeldItem &i) {
    if (i.Kind != hkTargetFolder && (i.Kind != hkTargetTree || !MultiFolderProcessing))
      return false;
    const QString lPlace = HeldPlace(i);
    if (lPlace.isEmpty())
      return false;
    return i.Kind == hkTargetFolder ? SamePlace(lPlace, aFolder) : PlaceAtOrBelow(aFolder, lPlace);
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
    static const char *const kUses[] = {
        "Copy into the gallery (%1): ", "Read as a page template (%1): ", "Draw into the gallery's pictures (%1): "};
    return QString::fromLatin1(kUses[FileUse(aItem.Key)]).arg(aKeys) + aItem.Value;
  }
  case hkPublishFolder: return QStringLiteral("Publish the files of the folder (%1): ").arg(aKeys) + aItem.Value;
  case hkFileName: {
    const TOutputNameSetting *n = OutputName(aItem.Key);
    const QString lDefault = n ? QLatin1String(n->Row->DefaultText) : QLatin1String("");
    return QStringLiteral("%1 (%2): \"%3\"; until then %4")
        .arg(n && n->Part == onSubfolder ? QStringLiteral("Name a folder of the gallery's files")
                                         : QStringLiteral("Name the gallery's files with"),
             aKeys, aItem.Value,
             n && n->KindStandsIn ? QStringLiteral("%1 stand in for it").arg(QLatin1String(n->KindStandsIn))
             : lDefault.isEmpty() ? QStringLiteral("nothing stands in for it")
                                  : QStringLiteral("\"%1\" stands in for it").arg(lDefault));
  }
  case hkTargetFolder: return QStringLiteral("Write the gallery into: ") + aItem.Value;
  case hkTargetTree:
  default: return QStringLiteral("Write galleries below: ") + aItem.Value;
  }
}

bool SameUse(const THeldItem &a, const THeldItem &b)
{
  return a.Kind == b.Kind && a.Value == b.Value && a.FromFile == b.FromFile
         && (a.Kind != hkFile || FileUse(a.Key) == FileUse(b.Key));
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
    if (SameUse(i, aItem) && !lKeys.contains(i.Key))
      lKeys << i.Key;
  if (lKeys.isEmpty())
    lKeys << aItem.Key;
  // Read in the log and the batch window as the question shows it: a
  // direction override in a name would turn the rest of the line around.
  const QString lWhy = aItem.SavedHere
                           ? QStringLiteral("This account saved this version of the file \"%2\" that asks for it "
                                            "while it was left out, and has not allowed it.")
                           : QStringLiteral("This account has neither saved nor allowed this version of the file "
                                            "\"%2\" that asks for it.");
  return (QStringLiteral("Left out: \"%1\". ") + lWhy
          + QStringLiteral(" To allow it, run Kelno --allow \"%2\", or open the file in Kelno's designer (Kelno "
                           "\"%2\") and choose \"Allow\"."))
      .arg(ShownText(ItemText(aItem, lKeys.join(QStringLiteral(", ")))), ShownText(aItem.FromFile));
}

QString THeldFiles::Reason(const QString &aFileName) const
{
  if (fEntries.empty()) // the common case, asked for every effect picture drawn
    return QString();
  const QString lPath = FullPath(aFileName), lReal = QFileInfo(aFileName).canonicalFilePath();
  for (const TEntry &e : fEntries)
    if (e.Path == lPath || (!lReal.isEmpty() && e.RealPath == lReal))
      return e.Reason;
  return QString();
}

THeldFiles HeldFilesNow()
{
  // The effects ask: a file that an effect draws is told as drawn, before
  // any other use of the same file.
  THeldFiles lFiles;
  for (const bool lDrawn : {true, false})
    for (const THeldItem &i : Held())
      if (i.Kind == hkFile && (FileUse(i.Key) == fuDraw) == lDrawn)
        lFiles.fEntries.push_back({i.Value, QFileInfo(i.Value).canonicalFilePath(), HeldReason(i)});
  return lFiles;
}
