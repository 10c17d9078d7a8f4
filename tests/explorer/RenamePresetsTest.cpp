// Rename presets: ".krn" files read with the reset values as defaults and
// written over an existing file without losing its other entries.

#include "explorer/RenamePresets.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "explorer/RenameNames.h"

#include <gtest/gtest.h>

namespace {

// Saves and loads rename presets through the global Settings and checks both the settings and the
// text written. The fixture copies Settings, points the layouts path at a temporary folder and
// puts the copy back at the end, so other tests are not affected. The tests usually call Change
// first, so that a value left over or lost by a load, save or reset shows up.
class RenamePresets : public ::testing::Test {
protected:
  // The copy is taken in the initializer list, before the body changes the layouts path, so the
  // original path is restored too.
  RenamePresets() : fSaved(Settings) { Settings.UserLayoutsPath = fTemp.File(QStringLiteral("layouts/")); }
  ~RenamePresets() override { Settings = fSaved; }
  // The values differ from the reset ones the tests expect, such as sfChecked against sfAll and
  // coTitle against coLower.
  void Change()
  {
    Settings.RenameSelectFiles = sfChecked;
    Settings.RenameDoRenameFiles = true;
    Settings.RenameFileName = QStringLiteral("x<counter>.<extension>");
    Settings.RenameDoStringEdit = true;
    Settings.RenameStringDelete = QStringLiteral("d");
    Settings.RenameStringReplace = QStringLiteral("r");
    Settings.RenameStringReplaceWith = QStringLiteral("w");
    Settings.RenameDoSetCase = true;
    Settings.RenameCaseOption = coTitle;
    Settings.RenameMakeWebSafe = true;
  }
  TTempFolder fTemp;

private:
  TKelnoSettings fSaved;
};

} // namespace

TEST_F(RenamePresets, APresetWithOneKeyLoadsOverTheResetValues)
{
  Change();
  const QString lFile =
      fTemp.Write(QStringLiteral("one.krn"), "[Rename]\nRenameFileName=<filename>_<counter>.<extension>\n");
  LoadRenamePreset(lFile);
  EXPECT_EQ(Settings.RenameFileName, QStringLiteral("<filename>_<counter>.<extension>"));
  EXPECT_EQ(Settings.RenameSelectFiles, sfAll);
  EXPECT_FALSE(Settings.RenameDoRenameFiles);
  EXPECT_FALSE(Settings.RenameDoStringEdit);
  EXPECT_TRUE(Settings.RenameStringDelete.isEmpty());
  EXPECT_TRUE(Settings.RenameStringReplaceWith.isEmpty());
  EXPECT_FALSE(Settings.RenameDoSetCase);
  EXPECT_EQ(Settings.RenameCaseOption, coLower);
  EXPECT_FALSE(Settings.RenameMakeWebSafe);
  // The load above already brought back reset values, so they are changed again to give the reset
  // something to undo.
  Change();
  ResetRenameSettings();
  EXPECT_EQ(Settings.RenameFileName, QStringLiteral("NewName_<counter>.<extension>"));
  EXPECT_FALSE(Settings.RenameDoRenameFiles);
}

TEST_F(RenamePresets, PresetsAreWrittenInKeyOrderAndKeepOtherEntries)
{
  Change();
  const QString lNew = RenamePresetsFolder() + QStringLiteral("new.krn");
  SaveRenamePreset(lNew);
  const QByteArray lText = TTempFolder::Read(lNew);
  EXPECT_TRUE(lText.startsWith("\xEF\xBB\xBF[Rename]"));
  // Enumerations are stored as numbers: sfChecked and coTitle both appear as 2. The case key is
  // plain "CaseOption", without the prefix of the others.
  const char *const kKeys[] = {
      "RenameSelectFiles=2",       "RenameDoRenameFiles=1", "RenameFileName=x<counter>.<extension>",
      "RenameDoStringEdit=1",      "RenameStringDelete=d",  "RenameStringReplace=r",
      "RenameStringReplaceWith=w", "RenameDoSetCase=1",     "CaseOption=2",
      "RenameMakeWebSafe=1"};
  qsizetype lAt = 0;
  for (const char *k : kKeys) {
    const qsizetype lNext = lText.indexOf(k);
    // Each key must be found after the one before it. A missing key gives -1 and fails as well.
    EXPECT_GT(lNext, lAt) << k;
    lAt = lNext;
  }

  // Over an existing preset: its other sections and keys stay.
  const QString lOld = RenamePresetsFolder() + QStringLiteral("mine.krn");
  // The old RenameDoSetCase=0 has to be replaced, while Extra in the same section has to survive.
  fTemp.Write(QStringLiteral("layouts/Rename/mine.krn"), "[Notes]\nWho=me\n[Rename]\nExtra=1\nRenameDoSetCase=0\n");
  SaveRenamePreset(lOld);
  // Resetting between save and load means the values checked below can come only from the preset.
  ResetRenameSettings();
  const TMemIniFile64 lIni(lOld);
  EXPECT_EQ(lIni.ReadString(QStringLiteral("Notes"), QStringLiteral("Who"), QString()), QStringLiteral("me"));
  EXPECT_EQ(lIni.ReadString(QStringLiteral("Rename"), QStringLiteral("Extra"), QString()), QStringLiteral("1"));
  LoadRenamePreset(lOld);
  EXPECT_EQ(Settings.RenameSelectFiles, sfChecked);
  EXPECT_TRUE(Settings.RenameDoSetCase);
  EXPECT_EQ(Settings.RenameCaseOption, coTitle);
  EXPECT_EQ(Settings.RenameStringReplaceWith, QStringLiteral("w"));
}

TEST_F(RenamePresets, CaseOptionsOtherThanTitleLowerCase)
{
  // Option 2 is the title case and keeps the first capital; 1 and 3 both end in lower case.
  for (const char *lCase : {"1", "3", "2"}) {
    LoadRenamePreset(
        fTemp.Write(QStringLiteral("case.krn"), QByteArray("[Rename]\nRenameDoSetCase=1\nCaseOption=") + lCase + "\n"));
    TRenameInput lInput;
    lInput.Simple = false;
    // The recipe is taken from the settings just loaded. Keys absent from the preset have their
    // reset values, so setting the case is the sole action and works on the old name.
    lInput.Recipe = TRenameRecipe::FromSettings();
    EXPECT_EQ(TRenameNames(lInput, 1).NewName(0, QStringLiteral("/p/Photo Day.JPG")),
              QLatin1String(*lCase == '2' ? "Photo day.jpg" : "photo day.jpg"))
        << lCase;
  }
}
