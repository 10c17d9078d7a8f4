/*
 * Collects a chain's keys in an in-memory ini file, points it at the user's preset file and writes
 * that in one go with UpdateFile.
 */
#include "designer/EffectPresets.h"

#include "core/IniFiles64.h"
#include "imaging/twImageborders/imageborders.h"

TEffectPresets TEffectPresets::FromSettings()
{
  return TEffectPresets(TPresetFolder::FromSettings(QStringLiteral("Borders")));
}

void TEffectPresets::Save(const QString &aName, const TImageEffect_Multi &aChain) const
{
  TMemIniFile64 lIni(QString(), teUTF8);
  lIni.Rename(FileToSave(aName), false);
  aChain.SaveToIni(lIni, QLatin1String(kEffectPresetSection));
  lIni.UpdateFile();
}
