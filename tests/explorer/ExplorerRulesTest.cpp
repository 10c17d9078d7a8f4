/*
 * Pins down the small decisions behind the explorer with plain function calls: panel and thumbnail
 * sizes, menu entries, folder history, status texts, cache resets and path comparison. Most tests
 * walk a table of inputs and expected results, chosen to sit on both sides of a limit. The
 * start-folder tests differ in that the functions they call depend on the globals Settings and
 * CommandLineFolder. They therefore share a fixture that puts Settings back and clears
 * CommandLineFolder after each test.
 */
#include "explorer/ExplorerRules.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/commandline.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(ExplorerRules, SidePanelWidthKeepsRoomForTheView)
{
  // A width of 90 is raised to 100, but one that is too wide is not clamped. With a client width
  // of 800, a stored 700 leaves 100 for the view and is kept, while 701 falls back to 150, not
  // 700.
  const struct {
    int Client, Stored, Expected;
  } kCases[] = {{800, 90, 100}, {800, 200, 200}, {800, 701, 150}, {250, 200, 150}, {800, 700, 700}};
  for (const auto &c : kCases)
    EXPECT_EQ(SidePanelWidth(c.Client, c.Stored), c.Expected) << c.Client << " " << c.Stored;
}

TEST(ExplorerRules, WheelMovesTheThumbnailSizeWithinItsRange)
{
  // A wheel delta of 120 moves the size by 25, and the result is held within 50 to 350: 60 - 25 =
  // 35 gives 50, and 340 + 25 = 365 gives 350.
  const struct {
    int Size, Delta, Expected;
  } kCases[] = {{60, 120, 85}, {60, -120, 50}, {340, 120, 350}, {180, -120, 155}, {180, 0, 180}};
  for (const auto &c : kCases)
    EXPECT_EQ(WheelThumbSize(c.Size, c.Delta), c.Expected) << c.Size << " " << c.Delta;
}

TEST(ExplorerRules, NewLabelDaysOutsideTheMenuAreCustom)
{
  EXPECT_EQ(NewLabelDaysEntryIndex(1), 0);
  EXPECT_EQ(NewLabelDaysEntryIndex(7), 1);
  EXPECT_EQ(NewLabelDaysEntryIndex(365), 4);
  EXPECT_EQ(NewLabelDaysEntryIndex(14), -1);
}

TEST(ExplorerRules, HistoryKeepsEightAndNeverMovesAnEntry)
{
  QStringList lHistory;
  for (int i = 1; i <= 8; ++i)
    EXPECT_TRUE(AddToFolderHistory(lHistory, QStringLiteral("/f%1").arg(i)));
  // A folder already in the list returns false and stays put. New entries go to the front, so
  // after /f8 down to /f4 the entry /f3 sits at index 5.
  EXPECT_FALSE(AddToFolderHistory(lHistory, QStringLiteral("/f3")));
  EXPECT_EQ(lHistory.indexOf(QStringLiteral("/f3")), 5);
  // A ninth folder pushes out the oldest, /f1.
  EXPECT_TRUE(AddToFolderHistory(lHistory, QStringLiteral("/f9")));
  EXPECT_EQ(lHistory.size(), 8);
  EXPECT_EQ(lHistory.first(), QStringLiteral("/f9"));
  EXPECT_FALSE(lHistory.contains(QStringLiteral("/f1")));
  EXPECT_TRUE(AddToFolderHistory(lHistory, QStringLiteral("/F9"))) << "names differ by case on Linux";
}

TEST(ExplorerRules, StatusCountTexts)
{
  // Sizes appear only for more than one item and a nonzero total: 3000 / 1024 gives 2.93 KB, yet
  // 5000 bytes in one item show nothing. The checked count appears only when it differs from the
  // item count.
  const struct {
    TStatusCounts Counts;
    const char *Expected;
  } kCases[] = {
      {{0, 0, 0, 0, true, 0}, "No Items"},
      {{1, 5000, 0, 0, true, 1}, "1 item"},
      {{3, 3000, 0, 0, true, 3}, "3 items (2.93 KB)"},
      {{3, 3000, 1, 1000, true, 3}, "3 items (2.93 KB), 1 selected (1000 bytes)"},
      {{3, 3000, 1, 1000, false, 3}, "3 items (2.93 KB), 1 selected"},
      {{3, 0, 2, 0, true, 1}, "3 items, 2 selected, 1 checked"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(StatusCountText(c.Counts), QString::fromUtf8(c.Expected));
}

TEST(ExplorerRules, OnlyOldSettingsResetTheThumbnailCache)
{
  EXPECT_TRUE(ThumbnailCacheNeedsReset({8, 0, 0, 2530}));
  EXPECT_TRUE(ThumbnailCacheNeedsReset({7, 0, 0, 1}));
  EXPECT_FALSE(ThumbnailCacheNeedsReset({8, 0, 0, 2531}));
  EXPECT_FALSE(ThumbnailCacheNeedsReset({})) << "no options stored yet";
}

TEST(ExplorerRules, FolderNames)
{
  EXPECT_EQ(ParentFolder(QStringLiteral("/")), QStringLiteral("/"));
  EXPECT_EQ(ParentFolder(QStringLiteral("/a")), QStringLiteral("/"));
  EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/")), QStringLiteral("/a"));
  EXPECT_TRUE(SameFolder(QStringLiteral("/a/b/"), QStringLiteral("/a/b")));
  EXPECT_FALSE(SameFolder(QStringLiteral("/a/B"), QStringLiteral("/a/b")));
  // Whole path components must match, so /g2 is not inside /g although the text begins the same. A
  // folder counts as inside itself.
  const struct {
    const char *Path, *Folder;
    bool Inside;
  } kInside[] = {{"/g/x.jpg", "/g", true},
                 {"/g2/x.jpg", "/g", false},
                 {"/g", "/g/", true},
                 {"/a", "/", true},
                 {"/G/x", "/g", false}};
  for (const auto &c : kInside)
    EXPECT_EQ(IsPathInside(QLatin1String(c.Path), QLatin1String(c.Folder)), c.Inside) << c.Path << " " << c.Folder;
}

class ExplorerStartFolder : public ::testing::Test {
protected:
  ~ExplorerStartFolder() override
  {
    Settings = fSaved;
    CommandLineFolder.clear();
  }
  TTempFolder fTemp;
  // Copied when the fixture is constructed, before the test body changes Settings.
  TKelnoSettings fSaved = Settings;
};

TEST_F(ExplorerStartFolder, FallsBackInOrder)
{
  const QString lCommandLine = fTemp.File(QStringLiteral("cmd")), lLast = fTemp.File(QStringLiteral("last"));
  QDir().mkpath(lCommandLine);
  QDir().mkpath(lLast);
  const QString lDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The documents folder may not exist on the test machine, and the last fallback needs it there.
  QDir().mkpath(lDocuments);
  CommandLineFolder = lCommandLine;
  Settings.LastImageExplorerFolder = lLast;
  EXPECT_EQ(StartFolder(), lCommandLine);
  CommandLineFolder = fTemp.File(QStringLiteral("gone"));
  EXPECT_EQ(StartFolder(), lLast);
  Settings.LastImageExplorerFolder = fTemp.File(QStringLiteral("gone too"));
  EXPECT_EQ(StartFolder(), lDocuments);
}

TEST_F(ExplorerStartFolder, AGoneFolderGivesWayToCommandLineThenLastSourceThenCurrent)
{
  const QString lCommandLine = fTemp.File(QStringLiteral("cmd")), lSource = fTemp.File(QStringLiteral("src"));
  QDir().mkpath(lCommandLine);
  QDir().mkpath(lSource);
  const QString lGone = fTemp.File(QStringLiteral("gone"));
  CommandLineFolder = lCommandLine;
  Settings.LastSourceFolder = lSource;
  EXPECT_EQ(ExistingFolderOrFallback(lGone), lCommandLine);
  EXPECT_EQ(ExistingFolderOrFallback(lGone), lCommandLine) << "as long as it exists";
  ASSERT_TRUE(QDir(lCommandLine).removeRecursively());
  EXPECT_EQ(ExistingFolderOrFallback(lGone), lSource);
  Settings.LastSourceFolder.clear();
  EXPECT_EQ(ExistingFolderOrFallback(lGone), QDir::currentPath());
  // LastSourceFolder is empty by now, so this result can only come from the argument.
  EXPECT_EQ(ExistingFolderOrFallback(lSource), lSource);
}
