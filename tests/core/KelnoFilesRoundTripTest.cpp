// Every row of the settings table survives a gallery file, and a style file
// carries every row but the gallery-only ones.

#include "KelnoFilesFixture.h"

#include "core/GallerySettings.h"
#include "core/KelnoFiles.h"

#include <QFile>

namespace {

// Picks the rows whose value goes through a file. Hook rows are left out as well: SetChanged has
// no branch for them, so they would be compared without ever having been changed.
bool Stored(const TSettingDef &d)
{
  return d.Section != nullptr && !d.Has(sfNotStored) && d.Type != stHook;
}

// A value of the row that is not its default and that no reading rule changes.
void SetChanged(const TSettingDef &d, TKelnoSettings &s, const QString &aTag)
{
  // The name of the row decides what kind of text it gets, since the reading rules treat colours
  // and sizes differently from free text.
  const QLatin1String lName(d.Name);
  switch (d.Type) {
  case stBool: d.SetOrdinal(s, d.DefaultOrdinal == 0 ? 1 : 0); break;
  case stInt:
  case stEnum:
  // One above the default, so the default of an enumeration must not be its last value, or the row
  // would get a number without a meaning.
  case stLinkType: d.SetOrdinal(s, d.DefaultOrdinal + 1); break;
  case stText:
    // Free text here could be dropped as an invalid colour, and a size with a per-cent sign would
    // lose its unit. "#12AB34" and "77" pass unchanged.
    if (lName.endsWith(QLatin1String("Color")))
      d.SetText(s, QStringLiteral("#12AB34"));
    else if (lName.endsWith(QLatin1String("Width")) || lName.endsWith(QLatin1String("Height")))
      d.SetText(s, QStringLiteral("77"));
    else
      d.SetText(s, aTag + lName);
    // The name within the value makes every such row different, so two rows that share or swap a
    // key show up in the comparison.
    break;
  // Lines are joined by CR LF with none at the end, the form in which the reader gives them back.
  case stMemo: d.SetText(s, aTag + lName + QStringLiteral("\r\nsecond line\r\nthird line")); break;
  case stStyle:
    d.Style(s).font_family = aTag + lName;
    d.Style(s).color = QStringLiteral("#010203");
    d.Style(s).custom = QStringLiteral("border: 0;\r\nmargin: 1px;");
    break;
  case stChain: MarkChain(d.Chain(s)).Mark = aTag + lName; break;
  default: break;
  }
}

// Turns a row of any type into one text to compare. For a style only the three fields set by
// SetChanged take part.
QString Value(const TSettingDef &d, TKelnoSettings &s)
{
  switch (d.Type) {
  case stStyle:
    return d.Style(s).font_family + QLatin1Char('|') + d.Style(s).color + QLatin1Char('|') + d.Style(s).custom;
  case stChain: return MarkChain(d.Chain(s)).Mark;
  default: return d.GetText(s);
  }
}

// Works on the global Settings. The tag tells two rounds apart in names and free texts; switches,
// numbers, colours and sizes come out the same with any tag.
void ChangeAll(const QString &aTag)
{
  for (const TSettingDef &d : GallerySettingsTable())
    if (Stored(d))
      SetChanged(d, Settings, aTag);
}

} // namespace

TEST_F(KelnoFilesTest, GalleryFileKeepsEveryRowOfTheTable)
{
  ChangeAll(QStringLiteral("g_"));
  GalleryFileService().SetSourceFolder(QStringLiteral("/pictures/holiday"));
  // Put aside now, because OpenKelnoFile fills the same global Settings that was just saved.
  TKelnoSettings lSaved = Settings;
  const QString lFile = fFolder.File(QStringLiteral("all.kln"));
  SaveKelnoFile(lFile, false, false);

  Fresh();
  OpenKelnoFile(lFile, false, false);
  for (const TSettingDef &d : GallerySettingsTable())
    if (Stored(d)) {
      // Compared as std::string so that a failure prints readable text, with the name of the row
      // behind it.
      EXPECT_EQ(Value(d, Settings).toStdString(), Value(d, lSaved).toStdString()) << d.Name;
    }
  EXPECT_EQ(GalleryFileService().SourceFolder(), QStringLiteral("/pictures/holiday"));
  EXPECT_EQ(KelnoFileName, lFile);
  EXPECT_FALSE(KelnoFileUnnamed);
  EXPECT_FALSE(KelnoFileHasChanged());
}

TEST_F(KelnoFilesTest, StyleFileLeavesGalleryOnlyRowsAlone)
{
  ChangeAll(QStringLiteral("s_"));
  // Publishing data is set before the style is saved, so that the end of the test can show that it
  // did not travel along.
  PublishFTPSettings.Host = QStringLiteral("style.example");
  TKelnoSettings lStyled = Settings;
  const QString lFile = fFolder.File(QStringLiteral("look.kls"));
  SaveKelnoFile(lFile, true, false);
  EXPECT_TRUE(KelnoFileUnnamed) << "a style never becomes the gallery";

  Fresh();
  // The open gallery gets "g_" values where the style file holds "s_" ones, so each text shows
  // which side it came from.
  ChangeAll(QStringLiteral("g_"));
  GalleryFileService().SetSourceFolder(QStringLiteral("/kept"));
  TKelnoSettings lGallery = Settings;
  OpenKelnoFile(lFile, true, false);
  for (const TSettingDef &d : GallerySettingsTable()) {
    if (!Stored(d))
      continue;
    // A gallery-only text must still start with "g_" after the style was opened; every other one
    // must have changed to "s_".
    TKelnoSettings &lExpected = d.Has(sfGalleryOnly) ? lGallery : lStyled;
    EXPECT_EQ(Value(d, Settings).toStdString(), Value(d, lExpected).toStdString()) << d.Name;
  }
  EXPECT_EQ(GalleryFileService().SourceFolder(), QStringLiteral("/kept"));
  EXPECT_TRUE(PublishFTPSettings.Host.isEmpty());

  const QStringList lSections = TMemIniFile64(lFile).ReadSections();
  for (const char *lGalleryOnly : {"General", "File Locations", "Thumbnails", "Publish"})
    EXPECT_FALSE(lSections.contains(QLatin1String(lGalleryOnly), Qt::CaseInsensitive)) << lGalleryOnly;
  // The order of sections counts too: "ThumbNail" comes second. value() gives an empty text if
  // there are fewer sections, so the check fails without a crash.
  EXPECT_EQ(lSections.value(1), QStringLiteral("ThumbNail"));
}

TEST_F(KelnoFilesTest, RunOptionsOnlyWhileKeptInGalleries)
{
  Settings.RunBefore = QStringLiteral("before.sh");
  Settings.SaveRunOptionsInGalleryFiles = false;
  const QString lFile = fFolder.File(QStringLiteral("run.kln"));
  SaveKelnoFile(lFile, false, false);
  EXPECT_FALSE(TMemIniFile64(lFile).SectionExists(QStringLiteral("Run")));

  // The command is put into the file by hand, since saving with the option off has just left the
  // section out.
  TMemIniFile64 lIni(lFile);
  lIni.WriteString(QStringLiteral("Run"), QStringLiteral("RunBefore"), QStringLiteral("from-file.sh"));
  lIni.UpdateFile();
  OpenKelnoFile(lFile, false, false);
  // With the option off the command in the file is ignored and the one in memory stays; the same
  // file is read in full once the option is on.
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("before.sh"));
  Settings.SaveRunOptionsInGalleryFiles = true;
  OpenKelnoFile(lFile, false, false);
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("from-file.sh"));
}

TEST_F(KelnoFilesTest, NavigationPresetHoldsOnlyTheNavigationKeys)
{
  ChangeAll(QStringLiteral("n_"));
  TKelnoSettings lSaved = Settings;
  const QString lFile = fFolder.File(QStringLiteral("bar.kls"));
  SaveNavigationPreset(lFile);

  const TMemIniFile64 lIni(lFile);
  // A preset is a bare "HTML" section, without even the version section.
  EXPECT_EQ(lIni.ReadSections(), QStringList{QStringLiteral("HTML")});
  // Collected in the order of the table, so the comparison fixes the order of the keys in the file
  // as well as their number.
  QStringList lExpectedKeys;
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Has(sfNavigation))
      lExpectedKeys << QLatin1String(d.Key);
  EXPECT_EQ(lIni.ReadSection(QStringLiteral("HTML")), lExpectedKeys);

  Fresh();
  OpenNavigationPreset(lFile);
  for (const TSettingDef &d : GallerySettingsTable()) {
    if (!Stored(d))
      continue;
    // Rows outside the navigation must still have their defaults, which shows that opening a
    // preset touches nothing else.
    TKelnoSettings lDefaults;
    TKelnoSettings &lExpected = d.Has(sfNavigation) ? lSaved : lDefaults;
    if (d.Type != stChain) {
      EXPECT_EQ(Value(d, Settings).toStdString(), Value(d, lExpected).toStdString()) << d.Name;
    }
  }
}
