/*
 * Puts the current Settings into an INI file held in memory, for a gallery, a style or a
 * navigation preset; writing it to disk is left to the caller. It walks the same settings table as
 * the reader and picks rows by the same test, so both sides agree on what a file holds. Each row
 * is written by its type, and hooks and chains hand over to the code that owns their data.
 */
#include "core/KelnoFiles.h"

#include "core/CSSStyle.h"
#include "core/GalleryFileService.h"
#include "core/IniFiles64.h"
#include "core/IniMemo.h"
#include "core/KelnoFileRows.h"
#include "core/PublishLocation.h"
#include "core/ShippedPictures.h"

namespace {

const QString kVersion = QStringLiteral("Version");

void WriteVersion(TMemIniFile64 &aIni)
{
  const TFileVersionInfo &v = Settings.KelnoVersion;
  aIni.WriteInteger(kVersion, QStringLiteral("KelnoVersionMajor"), v.Major);
  aIni.WriteInteger(kVersion, QStringLiteral("KelnoVersionMinor"), v.Minor);
  aIni.WriteInteger(kVersion, QStringLiteral("KelnoVersionRelease"), v.Release);
  aIni.WriteInteger(kVersion, QStringLiteral("KelnoVersionBuild"), v.Build);
}

// The rows that stand for something other code writes.
void WriteHook(TMemIniFile64 &aIni, const TSettingDef &d)
{
  // The row's name picks the writer, so renaming a hook row in the table would silently leave its
  // data out of the file. The source folder comes from the file service, not from Settings.
  const QLatin1String lName(d.Name);
  if (lName == QLatin1String("SourceFolder"))
    aIni.WriteString(QLatin1String(d.Section), QLatin1String(d.Key), GalleryFileService().SourceFolder());
  else if (lName == QLatin1String("TargetIsSource")) {
    // Only the false case is written. The reader looks at this key just when TargetFolderType is
    // missing.
    if (Settings.TargetFolderType != tftSourceFolder)
      aIni.WriteBool(QLatin1String(d.Section), QLatin1String(d.Key), false);
  } else if (lName == QLatin1String("PublishLocation"))
    SavePublishLocationDataToIniFile(aIni, false);
}

void WriteChain(TMemIniFile64 &aIni, const TSettingDef &d)
{
  const QString lSection = QLatin1String(d.Section);
  if (const TEffectChain *lChain = d.Chain(Settings).Get()) {
    lChain->SaveToIni(aIni, lSection);
    return;
  }
  // No effect model in this program: what an empty chain writes.
  aIni.WriteInteger(lSection, QStringLiteral("Type"), 6);
  aIni.WriteInteger(lSection, QStringLiteral("BorderCount"), 0);
}

void WriteRow(TMemIniFile64 &aIni, const TSettingDef &d)
{
  const QString lSection = QLatin1String(d.Section);
  const QString lKey = QLatin1String(d.Key);
  switch (d.Type) {
  case stText:
    // A prefix of blanks would name the index page ".html"; it stays out.
    if (lKey == QLatin1String("IndexFileNamePrefix") && d.GetText(Settings).trimmed().isEmpty())
      break;
    // Must match the choice in ReadRow: a command written one way and read the other could lose
    // its line breaks.
    if (IsRunCommandRow(d))
      WriteIniText(aIni, lSection, lKey, d.GetText(Settings));
    else
      // A shipped button by its bare name: the file carries over to another installation.
      aIni.WriteString(lSection, lKey,
                       IsButtonRow(d) ? StoredButtonName(d.GetText(Settings), Settings.ButtonsFolder)
                                      : d.GetText(Settings));
    break;
  case stBool: aIni.WriteBool(lSection, lKey, d.GetOrdinal(Settings) != 0); break;
  case stInt:
  case stEnum:
  case stLinkType: aIni.WriteInteger(lSection, lKey, d.GetOrdinal(Settings)); break;
  case stMemo: SaveIniMemo(aIni, lSection, d.GetText(Settings)); break;
  case stStyle: SaveCSSFontStyle(aIni, lSection, d.Style(Settings)); break;
  case stChain: WriteChain(aIni, d); break;
  case stHook: WriteHook(aIni, d); break;
  default: break;
  }
}

} // namespace

void WriteKelnoSettings(TMemIniFile64 &aIniFile, bool aIsStyle)
{
  // Styles get the version too. A key under [Version] is enough for AllowKelnoFile to accept the
  // content as a gallery or style file.
  WriteVersion(aIniFile);
  for (const TSettingDef &d : GallerySettingsTable())
    if (RowInKelnoFile(d, aIsStyle))
      WriteRow(aIniFile, d);
}

void SaveNavigationData(TMemIniFile64 &aConfigFile)
{
  // Neither the version nor the RowInKelnoFile test applies here; the flag alone decides what a
  // preset holds.
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Has(sfNavigation))
      WriteRow(aConfigFile, d);
}
