/*
 * Checks that program options, window places, recent files, grid columns and the EXIF field list
 * come through saving and loading, and that missing or bad values fall back as expected. The tests
 * share process-wide state such as Settings, FormSettings and the store, so they reset it before
 * relying on it. The usual path is to write values through a TSettingsStore or a save function,
 * reset the records as a restart would, load, and compare. The two-copies tests run this
 * executable again as a child on the same configuration folder, with a printed marker and a line
 * on stdin fixing the order of steps.
 */
#include "core/ProgramOptions.h"
#include "core/FormOptions.h"
#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/ListInfoText.h"
#include "platform/SettingsStore.h"
#include "tests/common/TestChild.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

const QString kRootKey;
const QString kHTMLKey = QStringLiteral("HTML");
const QString kExplorerKey = QStringLiteral("Image Explorer");

void ClearStore()
{
  TSettingsStore s;
  s.DeleteKey(QString());
  // The load and save functions take no store argument, so the deletion has to leave this object
  // before they can see it.
  s.Flush();
}

// Start-up order: each later group relies on the earlier ones.
void LoadAllOptions()
{
  LoadGUIOptions();
  LoadImageExplorerOptions();
  LoadImageDBOptions();
  LoadEnvironmentOptions();
}

// Keeps the order used for loading. Window places are not part of it; they need SaveFormOptions.
void SaveAllOptions()
{
  SaveGUIOptions();
  SaveImageExplorerOptions();
  SaveImageDBOptions();
  SaveEnvironmentOptions();
}

// A value unlike the row's default.
QVariant Other(const QVariant &aDefault, TOptionKind aKind)
{
  // The result differs from the default by construction: true gives false, 7 gives 8, 0.5 gives
  // 1.75, and an empty text gives "x". A value that was never loaded or reset therefore shows up
  // in a comparison.
  switch (aKind) {
  case okBoolean: return !aDefault.toBool();
  case okInteger: return aDefault.toInt() + 1;
  case okFloat: return aDefault.toDouble() + 1.25;
  default: return aDefault.toString() + QStringLiteral("x");
  }
}

// Works through the rows' own Set, so it reaches any record that has an option table. Rows without
// a valid default have nothing to derive a value from and keep what the record holds, as do
// write-only rows; a test that needs those changed must set them itself.
template <class TOwner> void Scramble(TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount)
{
  for (int i = 0; i < aCount; ++i)
    if (aRows[i].Default.isValid() && !(aRows[i].Flags & ofWriteOnly))
      aRows[i].Set(aOwner, Other(aRows[i].Default, aRows[i].Kind));
}

class ProgramOptionsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A fresh record comes first and InitializeGlobals second; the tests that play a restart
    // repeat this order before they load.
    Settings = TKelnoSettings();
    FormSettings = TFormSettings();
    InitializeGlobals();
    // The EXIF field names live in a file of their own, which ClearStore does not reach. A file
    // left by an earlier test would replace the built-in list that the default checks count on.
    QFile::remove(Settings.EXIFSummaryFile);
    ClearStore();
  }
  void TearDown() override { ClearStore(); }
};

// Starts from scrambled values, not fresh ones, so a default found afterwards must have been put
// there by the load. A row that the loader forgot would still hold its scrambled value.
TEST_F(ProgramOptionsTest, AnEmptyStoreGivesEveryDefault)
{
  int n = 0;
  const TOptionRow<TKelnoSettings> *lRows = ProgramOptionRows(n);
  Scramble(Settings, lRows, n);
  // Not reached by the row comparison below, which leaves the version values out. A build of 4
  // beforehand gives the later check for 0 something to prove.
  Settings.KelnoSettingsVersion = {1, 2, 3, 4};
  // Taken just before the load: with nothing stored, this folder is expected to stay as it is and
  // not to return to a row default.
  const QString lButtons = Settings.ButtonsFolder;
  LoadAllOptions();

  for (int i = 0; i < n; ++i) {
    // The version values are written from another record than they are read into.
    if (lRows[i].Default.isValid() && !(lRows[i].Flags & ofWriteOnly)
        && !QLatin1String(lRows[i].Name).startsWith(QLatin1String("KelnoVersion"))) {
      EXPECT_EQ(lRows[i].Get(Settings), lRows[i].Default) << lRows[i].Name;
    }
  }
  // The automatic count follows the machine but does not go below 4: an ideal count of 2 gives 4,
  // one of 16 gives 16.
  EXPECT_EQ(Settings.ThreadCount, std::max(QThread::idealThreadCount(), 4));
  EXPECT_EQ(Settings.SoundNotificationFullFileName, Settings.DefaultSoundNotificationFullFileName);
  EXPECT_EQ(Settings.ButtonsFolder, lButtons);
  EXPECT_EQ(Settings.KelnoSettingsVersion.Build, 0);
  EXPECT_EQ(Settings.HTMLImageWidth, 1000);
  EXPECT_EQ(EXIFSummaryFieldNames.size(), 11);
  EXPECT_EQ(EXIFSummaryFieldNames.first(), QStringLiteral("Make"));
  EXPECT_EQ(EXIFSummaryFieldNames.last(), QStringLiteral("FocalLength"));
  EXPECT_EQ(ImageExplorerInfoTexts->Count(), 2) << "the built-in info texts";
  EXPECT_FALSE(Settings.RenameDateFormat.isEmpty());
}

// Saves a record full of unusual values, wipes it, loads, and compares with a copy taken before
// the save. Values the loader would correct or ignore are first replaced by acceptable ones, since
// a correction would look like a lost value here.
TEST_F(ProgramOptionsTest, EveryStoredValueSurvivesASaveAndALoad)
{
  int n = 0;
  const TOptionRow<TKelnoSettings> *lRows = ProgramOptionRows(n);
  Scramble(Settings, lRows, n);
  // Conditions that let every conditional value through.
  Settings.ThreadCountAuto = false;
  // A stored count is taken only while the automatic choice is off, and 3 also differs from the
  // automatic result, which is at least 4.
  Settings.ThreadCount = 3;
  // While run options are kept in the gallery files, a stored RunBefore loads as empty.
  Settings.SaveRunOptionsInGalleryFiles = false;
  Settings.RunBefore = QStringLiteral("before.sh");
  Settings.RunOptionsMinimized = true;
  Settings.RememberVisibleWindows = true;
  // An unknown encoding name loads as utf-8, so a known one takes the place of the scrambled text.
  Settings.HTMLEncoding = QStringLiteral("windows-1257");
  // Below the limit of 5000; a larger value would come back cut down and fail the comparison.
  Settings.MaxCacheSizeMB = 4000;
  // Each title storage has two choices: the other one is the database.
  Settings.Title1Storage = Settings.Title2Storage = Settings.LinkStorage = tsKelnoDatabase;
  TTempFolder lFolder;
  Settings.BannersFolder = lFolder.Path();
  // The file has to exist, because a path to a missing sound file loads as the default sound.
  Settings.SoundNotificationFullFileName = lFolder.Write(QStringLiteral("ding.wav"), "RIFF");
  const TKelnoSettings lSaved = Settings;
  SaveAllOptions();

  // Wiping the record between save and load means that equal values can only have come from the
  // store.
  Settings = TKelnoSettings();
  InitializeGlobals();
  LoadAllOptions();
  for (int i = 0; i < n; ++i) {
    const auto &r = lRows[i];
    // Rows that are only read or only written make no round trip, so there is nothing to compare
    // for them.
    if (!(r.Flags & (ofReadOnly | ofWriteOnly)) && !QLatin1String(r.Name).startsWith(QLatin1String("KelnoVersion"))) {
      EXPECT_EQ(r.Get(Settings), r.Get(lSaved)) << r.Name;
    }
  }
  EXPECT_EQ(Settings.KelnoSettingsVersion.Build, Settings.KelnoVersion.Build) << "written from the running version";
  EXPECT_EQ(Settings.BannersFolder, lFolder.Path());
}

// One rule: Store puts raw values into an empty store, Holds looks at the loaded Settings, and
// What names the case when it fails. The std::function members let lambdas with different captures
// share one table.
struct TRuleCase {
  const char *What;
  std::function<void(TSettingsStore &)> Store;
  std::function<bool()> Holds;
};

TEST_F(ProgramOptionsTest, PerValueRules)
{
  TTempFolder lTemp;
  const TTempFolder &lFolder = lTemp;
  const QString lSound = lFolder.Write(QStringLiteral("ding.wav"), "RIFF");
  // What the two thread cases expect when the stored count is not taken.
  const int lThreads = std::max(QThread::idealThreadCount(), 4);
  const QString G = QStringLiteral("General"), F = QStringLiteral("Forms"), D = QStringLiteral("ImageDB"),
                L = QStringLiteral("Locations");
  // Returns the write as a step to run later, because the store is cleared between building the
  // table and using it. The key and number are copied into the step, but the name is kept as a
  // pointer, so pass a string literal.
  auto Int = [](const QString &k, const char *n, int v) {
    return [=](TSettingsStore &s) { s.WriteInteger(k, QLatin1String(n), v); };
  };
  auto Text = [](const QString &k, const char *n, QString v) {
    return [=](TSettingsStore &s) { s.WriteString(k, QLatin1String(n), v); };
  };
  // Joins two steps for rules in which one value decides what happens to another. Both go into the
  // same store before anything is loaded, so which is written first does not matter to the loader.
  auto Both = [](std::function<void(TSettingsStore &)> a, std::function<void(TSettingsStore &)> b) {
    return [=](TSettingsStore &s) {
      a(s);
      b(s);
    };
  };
  // Rules come in groups that show both sides of a limit or condition. A cache size of 8000 loads
  // as 5000 while 4000 stays; a download limit of 0 becomes 1024 while 50 stays; a minimum height
  // of 600 over a maximum of 100 ends with both at 100. Settings is a global and is not captured,
  // so even the conditions written with [=] read it after the load, while lThreads and lSound are
  // copied when the table is built.
  const TRuleCase kCases[] = {
      {"thread count 0 reads as 1", Int(kRootKey, "ThreadCount", 0), [] { return Settings.ThreadCount == 1; }},
      {"thread count ignored while automatic",
       Both(Int(kRootKey, "ThreadCount", 7), Int(kRootKey, "ThreadCountAuto", 1)),
       [=] { return Settings.ThreadCount == lThreads && Settings.ThreadCountAuto; }},
      {"a text thread count skips only itself",
       Both(Text(kRootKey, "ThreadCount", QStringLiteral("many")), Int(kRootKey, "CloseProgressWindowIfNoWarnings", 0)),
       [=] { return Settings.ThreadCount == lThreads && !Settings.CloseProgressWindowIfNoWarnings; }},
      {"cache size above the limit", Int(D, "MaxCacheSizeMB_2", 8000), [] { return Settings.MaxCacheSizeMB == 5000; }},
      {"cache size within the limit", Int(D, "MaxCacheSizeMB_2", 4000), [] { return Settings.MaxCacheSizeMB == 4000; }},
      {"picture download limit of 0", Int(kExplorerKey, "PictureDownloadMaxMB", 0),
       [] { return Settings.PictureDownloadMaxMB == 1024; }},
      {"picture download limit set", Int(kExplorerKey, "PictureDownloadMaxMB", 50),
       [] { return Settings.PictureDownloadMaxMB == 50; }},
      {"unknown encoding", Text(kRootKey, "HTMLEncoding", QStringLiteral("klingon")),
       [] { return Settings.HTMLEncoding == QStringLiteral("utf-8"); }},
      {"known encoding", Text(kRootKey, "HTMLEncoding", QStringLiteral("iso-8859-6")),
       [] { return Settings.HTMLEncoding == QStringLiteral("iso-8859-6"); }},
      {"deleted sound file", Text(kRootKey, "SoundNotificationFullFileName", lFolder.File(QStringLiteral("gone.wav"))),
       [] { return Settings.SoundNotificationFullFileName == Settings.DefaultSoundNotificationFullFileName; }},
      {"existing sound file", Text(kRootKey, "SoundNotificationFullFileName", lSound),
       [=] { return Settings.SoundNotificationFullFileName == lSound; }},
      {"missing buttons folder", Text(L, "ButtonsFolder", lFolder.File(QStringLiteral("nope"))),
       [] { return Settings.ButtonsFolder.endsWith(QStringLiteral("Buttons")); }},
      {"existing buttons folder", Text(L, "ButtonsFolder", lFolder.Path()),
       [&] { return Settings.ButtonsFolder == lFolder.Path(); }},
      {"early releases' hidden links", Int(kHTMLKey, "HideAllKelnoLinks", 1), [] { return !Settings.ShowKelnoInfo; }},
      {"credit value wins over the early one",
       Both(Int(kHTMLKey, "HideAllKelnoLinks", 1), Int(kHTMLKey, "ShowKelnoInfo", 1)),
       [] { return Settings.ShowKelnoInfo; }},
      {"run options kept in galleries", Text(kRootKey, "RunBefore", QStringLiteral("x.sh")),
       [] { return Settings.RunBefore.isEmpty(); }},
      {"run options kept here",
       Both(Text(kRootKey, "RunBefore", QStringLiteral("x.sh")), Int(kRootKey, "SaveRunOptionsInGalleryFiles", 0)),
       [] { return Settings.RunBefore == QStringLiteral("x.sh"); }},
      {"window flags not remembered", Both(Int(F, "FormFontVisible", 1), Int(F, "RememberVisibleWindows", 0)),
       [] { return !Settings.FormFontVisible; }},
      {"window flags remembered", Int(F, "FormFontVisible", 1), [] { return Settings.FormFontVisible; }},
      {"the explorer decides whether the designer reopens",
       Both(Int(F, "FormWebPagesVisible", 1), Int(kExplorerKey, "ShowMovies", 0)),
       [] { return !Settings.FormWebPageCreatorVisible && !Settings.ShowMovies; }},
      {"legacy database folder", Text(G, "DatabaseFolder", QStringLiteral("/old/db")),
       [] { return Settings.OldDBISAMDatabaseFolder == QStringLiteral("/old/db"); }},
      {"version of the stored options", Int(G, "KelnoVersionBuild", 2500),
       [] { return Settings.KelnoSettingsVersion.Build == 2500; }},
      {"a number where a float belongs", Int(G, "CustomTNAR", 3), [] { return Settings.CustomTNAR == 1.0; }},
      {"enumeration ordinal", Int(kExplorerKey, "ImageDefaultSort.SortType", int(istDate)),
       [] { return Settings.ImageDefaultSort.SortType == istDate; }},
      {"snapshot minimum height above the maximum",
       Both(Int(QStringLiteral("Images"), "HTMLImageMinHeight", 600),
            Int(QStringLiteral("Images"), "HTMLImageMaxHeight", 100)),
       [] { return Settings.HTMLImageMinHeight == 100 && Settings.HTMLImageMaxHeight == 100; }},
      {"snapshot heights in order",
       Both(Int(QStringLiteral("Images"), "HTMLImageMinHeight", 300),
            Int(QStringLiteral("Images"), "HTMLImageMaxHeight", 900)),
       [] { return Settings.HTMLImageMinHeight == 300 && Settings.HTMLImageMaxHeight == 900; }},
  };
  for (const TRuleCase &c : kCases) {
    // Without this, a value from one case would steer the next: SaveRunOptionsInGalleryFiles left
    // at 0, for example, would let a stored RunBefore through.
    ClearStore();
    Settings = TKelnoSettings();
    InitializeGlobals();
    {
      // The inner scope ends this store's life before LoadAllOptions runs, and the flush hands its
      // values over.
      TSettingsStore s;
      c.Store(s);
      s.Flush();
    }
    LoadAllOptions();
    // An expectation and not an assertion, so one broken rule does not hide the results of the
    // cases after it.
    EXPECT_TRUE(c.Holds()) << c.What;
  }
}

// The early value has the opposite sense: HideAllKelnoLinks 1 loads as ShowKelnoInfo false. Saving
// then has to put that result under the newer name, which wins on later loads.
TEST_F(ProgramOptionsTest, OnlyTheCurrentCreditValueIsWritten)
{
  {
    TSettingsStore s;
    s.WriteInteger(kHTMLKey, QStringLiteral("HideAllKelnoLinks"), 1);
    s.Flush();
  }
  LoadAllOptions();
  SaveEnvironmentOptions();
  const TSettingsStore s;
  // Starts as true, so the false expected below must come from the store and not from the initial
  // value.
  bool lShow = true;
  EXPECT_EQ(s.ReadBool(kHTMLKey, QStringLiteral("ShowKelnoInfo"), lShow), TSettingsStore::rrOk);
  EXPECT_FALSE(lShow);
}

TEST_F(ProgramOptionsTest, InfoTextsStopAtTheFirstMissingPairAndSaveReplacesTheKey)
{
  {
    TSettingsStore s;
    const QString k = QString::fromLatin1(kOptionsInfoTextsKey);
    // Pair 2 is left out on purpose. Reading ends at that gap, so pairs 0 and 1 give a count of 2
    // and pair 3 is never loaded; it remains in the store as a marker that shows whether a save
    // rewrote the key.
    for (int n : {0, 1, 3}) {
      s.WriteString(k, QStringLiteral("InfoTextName%1").arg(n), QStringLiteral("name %1").arg(n));
      s.WriteString(k, QStringLiteral("InfoTextText%1").arg(n), QStringLiteral("text %1").arg(n));
    }
    s.WriteInteger(k, QStringLiteral("SelectedIndex"), 1);
    s.Flush();
  }
  LoadImageExplorerOptions();
  ASSERT_EQ(ImageExplorerInfoTexts->Count(), 2);
  EXPECT_EQ(ImageExplorerInfoTexts->GetItem(1)->Text(), QStringLiteral("text 1"));
  EXPECT_EQ(ImageExplorerInfoTexts->SelectedIndex(), 1);

  // Unchanged, the list is left as the store has it; changed, it replaces it.
  SaveImageExplorerOptions();
  // Pair 3 is still there, so saving an unchanged list did not touch the key. The temporary store
  // is opened after the save and therefore does not show an older state.
  EXPECT_TRUE(TSettingsStore().ValueExists(QString::fromLatin1(kOptionsInfoTextsKey), QStringLiteral("InfoTextName3")));
  // One changed text is enough for the save to replace the whole key: the stray pair 3 goes, while
  // pair 1 is written again.
  ImageExplorerInfoTexts->GetItem(1)->SetText(QStringLiteral("text 1 changed"));
  SaveImageExplorerOptions();
  const TSettingsStore s;
  EXPECT_FALSE(s.ValueExists(QString::fromLatin1(kOptionsInfoTextsKey), QStringLiteral("InfoTextName3")));
  EXPECT_TRUE(s.ValueExists(QString::fromLatin1(kOptionsInfoTextsKey), QStringLiteral("InfoTextText1")));
}

TEST_F(ProgramOptionsTest, RecentFilesKeepTheirOrderAndSaveDropsUnusedPositions)
{
  SaveMRUSettings({QStringLiteral("/a.kln"), QStringLiteral("/b.kln"), QStringLiteral("/c.kln")});
  // Shorter and in another order, so the save has to move two entries and also remove the position
  // that the longer list used.
  SaveMRUSettings({QStringLiteral("/c.kln"), QStringLiteral("/a.kln")});
  QStringList lFiles;
  LoadMRUSettings(lFiles);
  EXPECT_EQ(lFiles, (QStringList{QStringLiteral("/c.kln"), QStringLiteral("/a.kln")}));
  {
    TSettingsStore s; // the same file twice and an empty value
    s.WriteString(QString::fromLatin1(kOptionsMRUKey), QStringLiteral("5"), QStringLiteral("/a.kln"));
    s.WriteString(QString::fromLatin1(kOptionsMRUKey), QStringLiteral("4"), QString());
    s.Flush();
  }
  // lFiles still holds the earlier result. Getting the same two entries again shows that loading
  // does not add to what the caller passes in, and that the repeated and the empty value are
  // passed over.
  LoadMRUSettings(lFiles);
  EXPECT_EQ(lFiles, (QStringList{QStringLiteral("/c.kln"), QStringLiteral("/a.kln")}));
}

TEST_F(ProgramOptionsTest, GridColumnsTakeOnlyPlausibleValues)
{
  // Builds a new set on each call, so changes to one set cannot reach another. In these rows 100,
  // 80 and 60 are the starting widths, and 20 is the smallest width accepted.
  auto Columns = [] {
    return std::vector<TGridColumn>{{QStringLiteral("Name"), 0, 0, 100, 20, 400, true},
                                    {QStringLiteral("Width/Height"), 1, 1, 80, 20, 400, true},
                                    {QStringLiteral("Größe ✓"), 2, 2, 60, 20, 400, true}};
  };
  EXPECT_EQ(GridColumnDisplayName(Columns()[0]), QStringLiteral("Name"));
  // The display name also becomes part of the value names in the store, such as "column_Column
  // 1_position". A name with a slash or with characters outside ASCII gives way to a numbered one.
  EXPECT_EQ(GridColumnDisplayName(Columns()[1]), QStringLiteral("Column 1"));
  EXPECT_EQ(GridColumnDisplayName(Columns()[2]), QStringLiteral("Column 2"));

  std::vector<TGridColumn> lColumns = Columns();
  LoadGridColumns(lColumns); // nothing stored
  EXPECT_EQ(lColumns[0].Width, 100);

  // The first and third columns trade places, so the positions remain a permutation of 0 to 2.
  lColumns[0].Position = 2;
  lColumns[2].Position = 0;
  lColumns[1].Width = 150;
  lColumns[2].Visible = false;
  SaveGridColumns(lColumns);
  {
    // Spoils two of the values just saved. With three columns the valid positions are 0 to 2, so 3
    // is refused and the second column stays at 1, yet its stored width of 150 still loads. The
    // width of 10 is refused in the same way and leaves the first column at 100.
    TSettingsStore s;
    const QString k = QString::fromLatin1(kOptionsGridKey);
    s.WriteInteger(k, QStringLiteral("column_Name_width"), 10);       // below the minimum
    s.WriteInteger(k, QStringLiteral("column_Column 1_position"), 3); // the column count
    s.Flush();
  }
  std::vector<TGridColumn> lLoaded = Columns();
  LoadGridColumns(lLoaded);
  EXPECT_EQ(lLoaded[0].Position, 2);
  EXPECT_EQ(lLoaded[0].Width, 100);
  EXPECT_EQ(lLoaded[1].Position, 1);
  EXPECT_EQ(lLoaded[1].Width, 150);
  EXPECT_FALSE(lLoaded[2].Visible);
  EXPECT_EQ(lLoaded[2].Position, 0);
}

TEST_F(ProgramOptionsTest, TheExifSummaryListIsALineFile)
{
  TTempFolder lFolder;
  // QFile creates a missing file but not a missing folder, so the path is made first.
  QDir().mkpath(QFileInfo(Settings.EXIFSummaryFile).absolutePath());
  QFile lFile(Settings.EXIFSummaryFile);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
  // Lines end in CR LF, and the names compared below carry no trace of the CR.
  lFile.write("Make\r\nISOSpeedRatings\r\n");
  lFile.close();
  LoadEXIFSummaryFields();
  EXPECT_EQ(EXIFSummaryFieldNames, (QStringList{QStringLiteral("Make"), QStringLiteral("ISOSpeedRatings")}));

  EXIFSummaryFieldNames << QStringLiteral("Flash");
  SaveEXIFSummaryFields();
  // Compares raw bytes: saving keeps the CR LF endings and also ends the last line with one.
  EXPECT_EQ(TTempFolder::Read(Settings.EXIFSummaryFile), QByteArray("Make\r\nISOSpeedRatings\r\nFlash\r\n"));

  // Opening for writing cuts the file to zero length. The empty file stays on disk after the test;
  // SetUp removes it before the next one.
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly)); // an empty file gives the defaults
  lFile.close();
  LoadEXIFSummaryFields();
  EXPECT_EQ(EXIFSummaryFieldNames.size(), 11);
}

// Two rows with the same key and name would share one place in the store, and the later save would
// overwrite the earlier one without notice.
TEST_F(ProgramOptionsTest, EachValueIsListedOnceAcrossBothTables)
{
  QSet<QString> lSeen;
  auto Check = [&](const char *aKey, const char *aName) {
    // The key is part of the identity, so the same name may appear under two different keys.
    const QString lId = QLatin1String(aKey) + QLatin1Char('|') + QLatin1String(aName);
    EXPECT_FALSE(lSeen.contains(lId)) << qPrintable(lId);
    lSeen.insert(lId);
  };
  int n = 0;
  const TOptionRow<TKelnoSettings> *lRows = ProgramOptionRows(n);
  for (int i = 0; i < n; ++i)
    Check(lRows[i].Key, lRows[i].Name);
  // The call sets n anew for the second table. lSeen is kept, which is what catches a value listed
  // in both tables.
  const TOptionRow<TFormSettings> *lForms = FormOptionRows(n);
  for (int i = 0; i < n; ++i)
    Check(lForms[i].Key, lForms[i].Name);
}

TEST_F(ProgramOptionsTest, WindowPlacesHaveTheirDefaultsAndSurviveARestart)
{
  FormSettings.MainFormLeft = 33; // designer places have no default of their own
  // This width is not kept in the store: the load leaves it alone, and after the reset further
  // down it is 0.
  FormSettings.FormActionProgressWidth = 640;
  LoadFormOptions();
  EXPECT_EQ(FormSettings.ImageExplorerWidth, 750);
  EXPECT_EQ(FormSettings.ImageExplorerHeight, 500);
  EXPECT_EQ(FormSettings.ImageExplorerSidepanelWidth, 200);
  EXPECT_TRUE(FormSettings.FormViewerFullScreen);
  EXPECT_EQ(FormSettings.FormCropWidth, 600);
  EXPECT_EQ(FormSettings.CropType, ctThumbnail);
  EXPECT_EQ(FormSettings.ImageExifWidth, 300);
  EXPECT_TRUE(FormSettings.ImageExifHideUnknown);
  EXPECT_EQ(FormSettings.EmailImageSize, eisMedium);
  // The load had no default to put here, so the 33 set beforehand remains.
  EXPECT_EQ(FormSettings.MainFormLeft, 33);

  int n = 0;
  const TOptionRow<TFormSettings> *lRows = FormOptionRows(n);
  Scramble(FormSettings, lRows, n);
  FormSettings.MainFormLeft = -4000; // off every monitor: kept as it is
  FormSettings.FormSelectExifSortByName = true;
  const TFormSettings lSaved = FormSettings;
  SaveFormOptions();
  {
    TSettingsStore s; // one broken value leaves the others
    // Text in place of the number just saved. Only FormCropTop falls back to 0, and the comparison
    // loop leaves it out for that reason.
    s.WriteString(kExplorerKey, QStringLiteral("FormCropTop"), QStringLiteral("high"));
    s.Flush();
  }
  FormSettings = TFormSettings();
  LoadFormOptions();
  for (int i = 0; i < n; ++i) {
    if (QLatin1String(lRows[i].Name) != QLatin1String("FormCropTop")) {
      EXPECT_EQ(lRows[i].Get(FormSettings), lRows[i].Get(lSaved)) << lRows[i].Name;
    }
  }
  EXPECT_EQ(FormSettings.FormCropTop, 0);
  EXPECT_EQ(FormSettings.FormActionProgressWidth, 0) << "kept only while the program runs";
}

} // namespace

// A window's position is written once the window had one, so a window never
// shown keeps starting centred; a stored position, the top-left corner
// included, is the window's place at the next start.
TEST(FormPlaces, APositionIsWrittenOnlyOnceTheWindowHadOne)
{
  // This test has no fixture, so it empties the store itself and puts FormSettings back at the end
  // for the tests after it.
  ClearStore();
  const TFormSettings lKeep = FormSettings;
  FormSettings = TFormSettings();
  LoadFormOptions();
  // These point into the global record. Assigning a new TFormSettings overwrites its fields in
  // place, so the pointers stay valid through the resets below.
  int32_t *lLeft = &FormSettings.MainFormLeft, *lTop = &FormSettings.MainFormTop;
  EXPECT_FALSE(FormPlaceKnown(lLeft, lTop));
  SaveFormOptions();
  EXPECT_FALSE(TSettingsStore().ValueExists(QStringLiteral("Forms"), QStringLiteral("MainFormLeft")));
  // Shows that the save did write window values and held back only the position.
  EXPECT_TRUE(TSettingsStore().ValueExists(kExplorerKey, QStringLiteral("ImageExplorerWidth")));

  // Both coordinates are 0, just as for a window never shown, so the values alone cannot tell the
  // two apart; the mark does.
  MarkFormPlaceKnown(lLeft); // a window put into the corner at (0, 0)
  SaveFormOptions();
  FormSettings = TFormSettings();
  LoadFormOptions();
  EXPECT_TRUE(FormPlaceKnown(lLeft, lTop));
  EXPECT_FALSE(FormPlaceKnown(&FormSettings.FormFontLeft, &FormSettings.FormFontTop));
  // A coordinate other than 0 is enough by itself: top 5 with left 0 counts as known without a
  // mark.
  FormSettings.FormFontTop = 5;
  EXPECT_TRUE(FormPlaceKnown(&FormSettings.FormFontLeft, &FormSettings.FormFontTop));
  FormSettings = lKeep;
  ClearStore();
}

namespace {

// The parent test collects the child's output until this text appears, so it should not resemble
// anything else the child might print.
constexpr char kCopyLoaded[] = "KELNO-COPY-LOADED";

// Plays a program start in either process. The records are made new first, so nothing set in an
// earlier round can pass for a loaded value.
void LoadCopyOptions()
{
  Settings = TKelnoSettings();
  FormSettings = TFormSettings();
  InitializeGlobals();
  LoadAllOptions();
  LoadFormOptions();
}

// Plays a program exit. Run it only after LoadCopyOptions in the same process, since what was
// loaded is the base for finding what this copy changed.
void CloseCopy()
{
  SaveAllOptions();
  SaveFormOptions();
}

} // namespace

// Another copy of the program on the options file of the test that starts
// it: it loads the options, says so, waits for a line, sets its image editor
// (when given one) and closes.
KELNO_TEST_CHILD(AnotherCopy)
{
  // Without a folder from the parent the child stops with code 2 and touches no options file.
  const QByteArray lConfig = qgetenv("KELNO_COPY_CONFIG");
  if (lConfig.isEmpty())
    return 2;
  // Has to happen before the load, which looks for the options file.
  qputenv("XDG_CONFIG_HOME", lConfig);
  LoadCopyOptions();
  std::printf("%s\n", kCopyLoaded);
  // Output to a pipe is buffered in blocks. Without the flush the marker could stay in the buffer
  // while the child waits for input and the parent waits for the marker.
  std::fflush(stdout);
  char lLine[16];
  // Holds the child here until the parent lets it close; input that ends without a line gives code
  // 1.
  if (!std::fgets(lLine, sizeof lLine, stdin))
    return 1;
  if (const QByteArray lEditor = qgetenv("KELNO_COPY_EDITOR"); !lEditor.isEmpty())
    Settings.DefaultImageEditor = QString::fromUtf8(lEditor);
  CloseCopy();
  return 0;
}

// Two copies of Kelno on one home folder: each writes only what it changed,
// over what the file holds when it closes, in either order; an unattended
// run that began before the other copy's Options change writes nothing.
TEST_F(ProgramOptionsTest, TwoCopiesKeepEachOthersChanges)
{
  const struct {
    const char *Name;
    bool OwnChange;
    bool OtherClosesFirst;
  } kCases[] = {{"this copy closes first", true, false},
                {"the other copy closes first", true, true},
                {"a run that changes nothing closes last", false, true}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    ClearStore();
    // This copy loads before the other starts and the other loads before anything changes, so both
    // begin from the same cleared store.
    LoadCopyOptions();
    QProcess lOther;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.insert(QStringLiteral("KELNO_COPY_CONFIG"), qEnvironmentVariable("XDG_CONFIG_HOME"));
    lEnv.insert(QStringLiteral("KELNO_COPY_EDITOR"), QStringLiteral("/usr/bin/gimp"));
    lOther.setProcessEnvironment(TestChildEnvironment("AnotherCopy", lEnv));
    lOther.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray lOutput;
    // Output may arrive in pieces with the marker split between two reads, so the search runs over
    // all that has been collected.
    while (!lOutput.contains(kCopyLoaded)) {
      ASSERT_TRUE(lOther.waitForReadyRead(60000)) << lOutput.toStdString();
      lOutput += lOther.readAllStandardOutput();
    }
    if (c.OwnChange) {
      Settings.HTMLEditorFileName = QStringLiteral("/usr/bin/own-editor");
      // The store was empty, so the width goes from its default of 750 to 767.
      FormSettings.ImageExplorerWidth += 17;
    }
    const auto lCloseOther = [&] {
      // The newline ends the child's wait in fgets; it then sets its editor and saves.
      lOther.write("close\n");
      lOther.closeWriteChannel();
      ASSERT_TRUE(lOther.waitForFinished(60000));
      EXPECT_EQ(lOther.exitCode(), 0) << (lOutput + lOther.readAll()).toStdString();
    };
    const QString lFile = TSettingsStore::DefaultFileName();
    if (c.OtherClosesFirst) {
      lCloseOther();
      // The file as the other copy left it. Comparing bytes also catches a rewrite that would
      // change no option.
      const QByteArray lBefore = TTempFolder::Read(lFile);
      CloseCopy();
      if (!c.OwnChange) {
        EXPECT_EQ(TTempFolder::Read(lFile), lBefore) << "a copy that changed nothing writes nothing";
      }
    } else {
      CloseCopy();
      lCloseOther();
    }
    // Keeps this copy's places, since the next line replaces FormSettings with what the file
    // holds.
    const TFormSettings lPlaces = FormSettings;
    LoadCopyOptions();
    EXPECT_EQ(Settings.DefaultImageEditor, QStringLiteral("/usr/bin/gimp"));
    EXPECT_EQ(Settings.HTMLEditorFileName, c.OwnChange ? QStringLiteral("/usr/bin/own-editor") : QString());
    EXPECT_EQ(FormSettings.ImageExplorerWidth, lPlaces.ImageExplorerWidth);
  }
}

namespace {

constexpr char kRecentLoaded[] = "KELNO-RECENT-LOADED";

QStringList StoredRecent()
{
  QStringList lFiles;
  LoadMRUSettings(lFiles);
  return lFiles;
}

} // namespace

// Another copy of the program whose designer read the recent files, then
// opens the file KELNO_COPY_OPENS once it is told to.
KELNO_TEST_CHILD(AnotherCopyOpensAFile)
{
  const QByteArray lConfig = qgetenv("KELNO_COPY_CONFIG");
  if (lConfig.isEmpty())
    return 2;
  qputenv("XDG_CONFIG_HOME", lConfig);
  // Read before the marker is printed, so this copy's list dates from before the parent's save.
  QStringList lRecent = StoredRecent();
  std::printf("%s\n", kRecentLoaded);
  std::fflush(stdout);
  char lLine[16];
  if (!std::fgets(lLine, sizeof lLine, stdin))
    return 1;
  lRecent.prepend(qEnvironmentVariable("KELNO_COPY_OPENS"));
  // The list saved here still names the file that the parent drops, because it was read earlier;
  // the save must not bring that file back.
  SaveMRUSettings(lRecent);
  return 0;
}

// Two copies that read the recent files, then each open a file (this one
// also drops one that is gone): whichever saves first, the list keeps both
// files opened, and the one dropped stays dropped.
TEST_F(ProgramOptionsTest, TwoCopiesKeepEachOthersRecentFiles)
{
  const QString kOld = QStringLiteral("/old.kln"), kGone = QStringLiteral("/gone.kln");
  const QString kMine = QStringLiteral("/mine.kln"), kTheirs = QStringLiteral("/theirs.kln");
  for (const bool lTheyFirst : {false, true}) {
    SCOPED_TRACE(lTheyFirst ? "the other copy saves first" : "this copy saves first");
    ClearStore();
    SaveMRUSettings({kOld, kGone});
    // Read before the other copy adds its file. The later save must tell two cases apart:
    // /gone.kln was in this list and has been removed, while /theirs.kln was never in it and has
    // to stay.
    QStringList lMine = StoredRecent();
    QProcess lOther;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.insert(QStringLiteral("KELNO_COPY_CONFIG"), qEnvironmentVariable("XDG_CONFIG_HOME"));
    lEnv.insert(QStringLiteral("KELNO_COPY_OPENS"), kTheirs);
    lOther.setProcessEnvironment(TestChildEnvironment("AnotherCopyOpensAFile", lEnv));
    lOther.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray lOutput;
    while (!lOutput.contains(kRecentLoaded)) {
      ASSERT_TRUE(lOther.waitForReadyRead(60000)) << lOutput.toStdString();
      lOutput += lOther.readAllStandardOutput();
    }
    const auto lOtherSaves = [&] {
      lOther.write("open\n");
      lOther.closeWriteChannel();
      ASSERT_TRUE(lOther.waitForFinished(60000));
      EXPECT_EQ(lOther.exitCode(), 0) << (lOutput + lOther.readAll()).toStdString();
    };
    if (lTheyFirst)
      lOtherSaves();
    lMine.removeAll(kGone);
    lMine.prepend(kMine);
    const QStringList lShown = SaveMRUSettings(lMine);
    if (!lTheyFirst)
      lOtherSaves();
    // The copy that saves last puts its file on top. If they save first, the store holds theirs,
    // old, gone, and this copy's mine, old turns it into mine, theirs, old. In the other order,
    // their theirs, old, gone meets mine, old and gives theirs, mine, old.
    const QStringList lExpected = lTheyFirst ? QStringList{kMine, kTheirs, kOld} : QStringList{kTheirs, kMine, kOld};
    EXPECT_EQ(StoredRecent(), lExpected);
    if (lTheyFirst) {
      EXPECT_EQ(lShown, lExpected) << "this copy's menu shows the other's file too";
    }
  }
}
