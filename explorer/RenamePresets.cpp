/*
 * Moves the rename settings between the global Settings, their defaults and an ini file. One table
 * drives it: a row ties a settings member to its key in the section and its default, and reset,
 * load and save walk the same rows. The row's kind picks the typed read or write.
 */
#include "explorer/RenamePresets.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/OptionTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr char kSection[] = "Rename";
using K = TKelnoSettings;

#define RENAME_KEY(MEMBER, DEFAULT) KELNO_OPTION(K, kSection, MEMBER, DEFAULT)

// In the order they are written.
const TOptionRow<K> &Row(int i)
{
  // Built on the first call and kept, so the references handed out stay valid; i must lie in 0 to
  // kRowCount - 1.
  static const TOptionRow<K> kRows[] = {
      RENAME_KEY(RenameSelectFiles, int(sfAll)),
      RENAME_KEY(RenameDoRenameFiles, false),
      RENAME_KEY(RenameFileName, QStringLiteral("NewName_<counter>.<extension>")),
      RENAME_KEY(RenameDoStringEdit, false),
      RENAME_KEY(RenameStringDelete, QString()),
      RENAME_KEY(RenameStringReplace, QString()),
      RENAME_KEY(RenameStringReplaceWith, QString()),
      RENAME_KEY(RenameDoSetCase, false),
      OptionRow<TMemberOf<&K::RenameCaseOption>>(kSection, "CaseOption", int(coLower)),
      RENAME_KEY(RenameMakeWebSafe, false),
  };
  return kRows[i];
}
// Must match the number of rows above: a larger count would read past the table, a smaller one
// would leave the last rows out of reset, load and save.
constexpr int kRowCount = 10;

#undef RENAME_KEY

QVariant ReadValue(const TMemIniFile64 &aIni, const TOptionRow<K> &aRow, const QVariant &aDefault)
{
  const QString lName = QLatin1String(aRow.Name);
  switch (aRow.Kind) {
  case okBoolean: return aIni.ReadBool(QLatin1String(kSection), lName, aDefault.toBool());
  case okInteger: return aIni.ReadInteger(QLatin1String(kSection), lName, aDefault.toInt());
  default: return aIni.ReadString(QLatin1String(kSection), lName, aDefault.toString());
  }
}

void WriteValue(TMemIniFile64 &aIni, const TOptionRow<K> &aRow, const QVariant &aValue)
{
  const QString lName = QLatin1String(aRow.Name);
  switch (aRow.Kind) {
  case okBoolean: aIni.WriteBool(QLatin1String(kSection), lName, aValue.toBool()); break;
  case okInteger: aIni.WriteInteger(QLatin1String(kSection), lName, aValue.toInt()); break;
  default: aIni.WriteString(QLatin1String(kSection), lName, aValue.toString()); break;
  }
}

} // namespace

QString RenamePresetsFolder()
{
  return Settings.UserLayoutsPath + QStringLiteral("Rename/");
}

void ResetRenameSettings()
{
  for (int i = 0; i < kRowCount; ++i)
    Row(i).Set(Settings, Row(i).Default);
}

void LoadRenamePreset(const QString &aFileName)
{
  // The reset has to come first: the loop passes the current setting as the fallback, so a key
  // absent from the file gets its default and not the value of the preset used before.
  ResetRenameSettings();
  const TMemIniFile64 lIni(aFileName);
  for (int i = 0; i < kRowCount; ++i)
    Row(i).Set(Settings, ReadValue(lIni, Row(i), Row(i).Get(Settings)));
}

void SaveRenamePreset(const QString &aFileName)
{
  // The preset folder need not exist before the first save.
  QDir().mkpath(QFileInfo(aFileName).absolutePath());
  TMemIniFile64 lIni(aFileName, teUTF8);
  for (int i = 0; i < kRowCount; ++i)
    WriteValue(lIni, Row(i), Row(i).Get(Settings));
  lIni.UpdateFile();
}
