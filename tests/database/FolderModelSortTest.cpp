/*
 * Checks how pictures and folders are ordered: by a column, by a metadata tag, with a filter, and
 * by a custom order made by dragging. The first test runs the drop calculation on plain ID lists;
 * the others go through a model built over picture files. There a test changes the model's tables
 * or the files, updates the sorted IDs and reads the names back in that order. The custom order is
 * also read from the database, which is a separate store from the model's tables.
 */
#include "FolderModelFixture.h"

#include "database/CustomSortOrder.h"

// Dragged items land behind the target when they come from in front of it, and before it when they
// come from behind: B onto D gives 1, 3, 4, 2, but D onto B gives 1, 4, 2, 3. A target that is
// itself dragged stays as the anchor, so B and C onto C puts 2 behind 3. Below asks for the place
// behind the target whatever the direction.
TEST(CustomSortOrderTest, DragCases)
{
  // A=1, B=2, C=3, D=4.
  struct {
    const char *What;
    QList<int32_t> Dragged;
    int32_t Target;
    bool Below;
    QList<int32_t> Expected;
  } const kCases[] = {
      {"B onto D", {2}, 4, false, {1, 3, 4, 2}},
      {"D onto B", {4}, 2, false, {1, 4, 2, 3}},
      {"B and C onto A", {2, 3}, 1, false, {2, 3, 1, 4}},
      {"B and C onto C, a dragged item", {2, 3}, 3, false, {1, 3, 2, 4}},
      {"C and B listed out of order keep the shown order", {3, 2}, 1, false, {2, 3, 1, 4}},
      {"D below the items, C the last unselected", {4}, 3, true, {1, 2, 3, 4}},
      {"A below the items, D the last unselected", {1}, 4, true, {2, 3, 4, 1}},
      {"the last unselected dragged below the items", {3, 4}, 3, true, {1, 2, 3, 4}},
      {"onto the first item (a drop on a subfolder)", {3, 4}, 1, false, {3, 4, 1, 2}},
  };
  const QList<int32_t> lShown{1, 2, 3, 4};
  for (const auto &c : kCases) {
    const auto r = CustomOrderAfterDrop(lShown, c.Dragged, c.Target, c.Below);
    ASSERT_TRUE(r.has_value()) << c.What;
    EXPECT_EQ(*r, c.Expected) << c.What;
  }
  EXPECT_FALSE(CustomOrderAfterDrop(lShown, {2}, 9, false).has_value());
  // A hidden picture that is dragged is not shown, so it is not placed.
  EXPECT_EQ(*CustomOrderAfterDrop({1, 3}, {2, 3}, 1, false), (QList<int32_t>{3, 1}));
}

class FolderModelSortTest : public FolderModelTest {
protected:
  // Build() is left to the tests, so that they can add files, folders or tags on disk first.
  FolderModelSortTest()
  {
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
      MakePicture(QLatin1String(n));
    NewModel();
  }
  QStringList Sorted(TImagesSortType aSort, bool aReversed, const QString &aFilter = QString())
  {
    Model->UpdateSortedFileIDs(FolderInfo(aSort, aReversed), aFilter);
    return ShownNames();
  }
  // Rows are updated, not inserted, so Build() has to run first. The value is a bound parameter,
  // which lets "Peter's Boat" through without quoting; the column name is pasted into the SQL.
  void SetColumn(const char *aColumn, const QStringList &aValuesABC)
  {
    const char *lNames[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (int i = 0; i < 3; ++i) {
      Model->SQLiteDatabase->AddParamText("v", U8(aValuesABC[i]));
      Model->SQLiteDatabase->ExecSQL(std::string("UPDATE Files SET ") + aColumn + "=:v WHERE FileName='" + lNames[i]
                                     + "'");
    }
  }
};

TEST_F(FolderModelSortTest, EverySortTypeAndItsReverse)
{
  Build();
  // Sizes 30, 100 and 5 must come out as 5, 30, 100; compared as text, 100 would come first. The
  // value 99 checks that an unknown sort type falls back to the names.
  struct {
    TImagesSortType Sort;
    const char *Column; // set for a, b, c; nullptr: the names decide
    QStringList Values;
    QStringList Ascending;
  } const kCases[] = {
      {istName, nullptr, {}, {"a.jpg", "b.jpg", "c.jpg"}},
      {istWeDoNotUseThisOne, nullptr, {}, {"a.jpg", "b.jpg", "c.jpg"}},
      {static_cast<TImagesSortType>(99), nullptr, {}, {"a.jpg", "b.jpg", "c.jpg"}},
      {istCustom, "SortID", {"2", "0", "1"}, {"b.jpg", "c.jpg", "a.jpg"}},
      {istSize, "Size", {"30", "100", "5"}, {"c.jpg", "a.jpg", "b.jpg"}},
      {istDate, "Modified", {"40000.5", "40000.25", "40001"}, {"b.jpg", "a.jpg", "c.jpg"}},
      // Texts ignore letter case: a binary order would put "Beta" first.
      {istType, "FileType", {"gamma", "alpha", "Beta"}, {"b.jpg", "c.jpg", "a.jpg"}},
      {istTitle1, "Title1", {"gamma", "alpha", "Beta"}, {"b.jpg", "c.jpg", "a.jpg"}},
      {istTitle2, "Title2", {"Beta", "gamma", "alpha"}, {"c.jpg", "a.jpg", "b.jpg"}},
      {istLink, "Link", {"alpha", "Beta", "gamma"}, {"a.jpg", "b.jpg", "c.jpg"}},
      {istHeight, "Height", {"12", "0", "7"}, {"b.jpg", "c.jpg", "a.jpg"}},
      {istWidth, "Width", {"3", "20", "100"}, {"a.jpg", "b.jpg", "c.jpg"}},
      {istPixels, "Pixels", {"900", "20", "100"}, {"b.jpg", "c.jpg", "a.jpg"}},
      {istImageAge, "ImageAge", {"1.5", "0.5", "2"}, {"b.jpg", "a.jpg", "c.jpg"}},
      // Checked pictures first when not reversed.
      {istSelected, "Selected", {"0", "1", "0"}, {"b.jpg", "a.jpg", "c.jpg"}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(int(c.Sort));
    if (c.Column)
      SetColumn(c.Column, c.Values);
    // a and c tie with 0, and a tie need not turn round with the sort, so just the place of the
    // checked b is tested.
    if (c.Sort == istSelected) {
      EXPECT_EQ(Sorted(c.Sort, false).first(), QStringLiteral("b.jpg"));
      EXPECT_EQ(Sorted(c.Sort, true).last(), QStringLiteral("b.jpg"));
      continue;
    }
    EXPECT_EQ(Sorted(c.Sort, false), c.Ascending);
    // Mirroring the list is right because the three sort keys differ within each of these cases.
    QStringList lReversed(c.Ascending.rbegin(), c.Ascending.rend());
    EXPECT_EQ(Sorted(c.Sort, true), lReversed);
  }
}

TEST_F(FolderModelSortTest, FilterMatchesQuotesWildcardsAndAnyCase)
{
  Build();
  SetColumn("Title1", {"Peter's Boat", "100% sure", "harbour"});
  SetColumn("Link", {"", "", "http://example.org/PETER'S"});
  // Name, title and link are searched: "'" finds a by its title and c by its link. "%" is a
  // wildcard, so it shows a and c too, which hold no percent sign.
  struct {
    const char *Filter;
    QStringList Shown;
  } const kCases[] = {
      {"peter's", {"a.jpg", "c.jpg"}},
      {"  PETER'S  ", {"a.jpg", "c.jpg"}},
      {"'", {"a.jpg", "c.jpg"}},
      {"%", {"a.jpg", "b.jpg", "c.jpg"}},
      {"0%s", {"b.jpg"}},
      {"B.JPG", {"b.jpg"}},
      {"'); DROP TABLE Files; --", {}},
      {"", {"a.jpg", "b.jpg", "c.jpg"}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(Sorted(istName, false, QLatin1String(c.Filter)), c.Shown) << c.Filter;
  EXPECT_EQ(Model->FileCount, 3);
  EXPECT_TRUE(Model->FileInFilter(1));
}

TEST_F(FolderModelSortTest, FoldersSortWithTheNameAsSecondKey)
{
  for (const char *n : {"x", "Y", "z", "w"})
    QDir().mkpath(Pic(QLatin1String(n)));
  Build();
  TDataModIE &m = *Model;
  // The value is pasted in as SQL, so a text brings its own quotes, as in "'Harbour'".
  const auto lSet = [&](const char *aName, const char *aColumn, const char *aValue) {
    m.SQLiteDatabase->ExecSQL(std::string("UPDATE Folders SET ") + aColumn + "=" + aValue + " WHERE FolderName='"
                              + aName + "'");
  };
  const auto lShown = [&](TFoldersSortType aSort, bool aReversed, const QString &aFilter = QString()) {
    m.UpdateSortedFolderIDs(aSort, aReversed, aFilter);
    QStringList r;
    for (int32_t id : m.FolderSortIDs)
      r << m.GetStringFromMemTable(QStringLiteral("SELECT FolderName FROM Folders WHERE ID=%1").arg(id));
    return r;
  };
  EXPECT_EQ(lShown(fstName, false), (QStringList{"w", "x", "Y", "z"}));
  lSet("x", "Modified", "40000");
  lSet("Y", "Modified", "40002");
  lSet("z", "Modified", "40002");
  lSet("w", "Modified", "39000");
  // Y and z share 40002. Reversing turns the dates but not the names, so Y still precedes z.
  EXPECT_EQ(lShown(fstDate, true), (QStringList{"Y", "z", "x", "w"}));
  lSet("z", "FolderTitle", "'Harbour'");
  lSet("z", "FolderTitleSort", "'Harbour'");
  EXPECT_EQ(lShown(fstFolderTitle, false), (QStringList{"z", "w", "x", "Y"}));
  EXPECT_EQ(lShown(fstName, false, QStringLiteral("HARB")), QStringList{"z"});
  lSet("x", "SortID", "1");
  lSet("Y", "SortID", "0");
  lSet("z", "SortID", "2");
  lSet("w", "SortID", "3");
  EXPECT_EQ(lShown(fstCustom, false), (QStringList{"Y", "x", "z", "w"}));

  // Folders dropped outside any folder go to the end, in the database too.
  EXPECT_TRUE(m.SortFoldersCustom({Pic(QStringLiteral("Y"))}, -1, false));
  EXPECT_EQ(lShown(fstCustom, false), (QStringList{"x", "z", "w", "Y"}));
  Db().AddParamText("F", U8(Pic(QStringLiteral("Y"))));
  // Y is now the last of four folders and positions count from 0, hence 3.
  EXPECT_EQ(Value(QStringLiteral("SELECT SortIndex FROM Folders WHERE Folder=:F")), QStringLiteral("3"));
  EXPECT_FALSE(m.SortFoldersCustom({Pic(QStringLiteral("nothing"))}, -1, false));
}

TEST_F(FolderModelSortTest, DraggingWritesTheCustomOrderToModelAndDatabase)
{
  MakePicture(QStringLiteral("d.jpg"));
  QDir().mkpath(Pic(QStringLiteral("sub")));
  Build(istCustom);
  TDataModIE &m = *Model;
  // The inner SELECT sorts by path before the join, so the positions read a, b, c, d whatever
  // order is shown.
  const auto lPositions = [&] {
    return Value(QStringLiteral("SELECT GROUP_CONCAT(SortIndex, ',') FROM (SELECT SortIndex FROM Files ORDER BY "
                                "FullFilename)"));
  };
  EXPECT_EQ(lPositions(), QStringLiteral("0,1,2,3"));
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QString());
  EXPECT_TRUE(m.SortFilesCustom({Pic(QStringLiteral("b.jpg"))}, IDOf(QStringLiteral("d.jpg")), false));
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QString());
  EXPECT_EQ(ShownNames(), (QStringList{"a.jpg", "c.jpg", "d.jpg", "b.jpg"}));
  // The shown order a, c, d, b read by file: a 0, b 3, c 1, d 2.
  EXPECT_EQ(lPositions(), QStringLiteral("0,3,1,2"));

  // Onto a subfolder: to the front of the pictures.
  EXPECT_TRUE(m.SortFilesCustom({Pic(QStringLiteral("d.jpg"))}, FirstFolderID, true));
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QString());
  EXPECT_EQ(ShownNames(), (QStringList{"d.jpg", "a.jpg", "c.jpg", "b.jpg"}));

  // With a filter, the hidden pictures get -1 and come first.
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QStringLiteral("c.jpg"));
  // c is the sole picture shown, so dropping it on itself still renumbers: c gets 0.
  EXPECT_TRUE(m.SortFilesCustom({Pic(QStringLiteral("c.jpg"))}, IDOf(QStringLiteral("c.jpg")), false));
  EXPECT_EQ(lPositions(), QStringLiteral("-1,-1,0,-1"));

  // Below the items without an unselected one: nothing is saved.
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QString());
  EXPECT_TRUE(m.SortFilesCustom({Pic(QStringLiteral("a.jpg"))}, -1, false));
  EXPECT_EQ(lPositions(), QStringLiteral("-1,-1,0,-1"));
  // An empty drag returns false, unlike the drop above, which returns true although it saves
  // nothing.
  EXPECT_FALSE(m.SortFilesCustom({}, 1, false));
}

TEST_F(FolderModelSortTest, MetadataSortsReadTheTagFromEachFile)
{
  const char *kModels[] = {"beta", nullptr, "Alpha"};
  const char *kCities[] = {"Oslo", "bergen", nullptr};
  const char *kNames[] = {"a.jpg", "b.jpg", "c.jpg"};
  for (int i = 0; i < 3; ++i) {
    QStringList lSet;
    if (kModels[i])
      lSet << QStringLiteral("set Exif.Image.Model ") + QLatin1String(kModels[i]);
    if (kCities[i])
      lSet << QStringLiteral("set Iptc.Application2.City ") + QLatin1String(kCities[i]);
    if (!Exiv2(Pic(QLatin1String(kNames[i])), lSet))
      GTEST_SKIP() << "exiv2 is not installed";
  }
  Build();
  TFolderInfo f = FolderInfo(istEXIF);
  f.ImageSort.FieldName = QStringLiteral("Model");
  Model->UpdateSortedFileIDs(f, QString());
  // No tag first, then without regard to case.
  EXPECT_EQ(ShownNames(), (QStringList{"b.jpg", "c.jpg", "a.jpg"}));
  // "Alpha" precedes "beta" in a binary order too, so the names above do not prove that case is
  // ignored; the clause does. Its two blanks before COLLATE are part of the expected text.
  EXPECT_TRUE(Model->GetImageORDERClause(f).contains(QLatin1String("SortString  COLLATE NOCASE")));
  f.ImageSort.Reversed = true;
  Model->UpdateSortedFileIDs(f, QString());
  EXPECT_EQ(ShownNames(), (QStringList{"a.jpg", "c.jpg", "b.jpg"}));
  TFolderInfo lCity = FolderInfo(istIPTC);
  lCity.ImageSort.FieldName = QStringLiteral("City");
  Model->UpdateSortedFileIDs(lCity, QString());
  // Here the order itself depends on ignoring case: a binary order would put "Oslo" before
  // "bergen".
  EXPECT_EQ(ShownNames(), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
  f.ImageSort.FieldName = QStringLiteral("NoSuchTag");
  EXPECT_TRUE(Model->GetImageORDERClause(f).startsWith(QLatin1String("ORDER BY FileName")));

  // The JPEG comments are read once per build.
  ASSERT_TRUE(QProcess::execute(QStringLiteral("exiv2"), {"-c", "zulu", Pic(QStringLiteral("a.jpg"))}) == 0);
  // The comments are written after Build() and the next sort still sees them, so they are read at
  // the first sort that needs them.
  ASSERT_TRUE(QProcess::execute(QStringLiteral("exiv2"), {"-c", "Mike", Pic(QStringLiteral("b.jpg"))}) == 0);
  EXPECT_EQ(Sorted(istJPEGComment, false), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
  QProcess::execute(QStringLiteral("exiv2"), {"-c", "aaa", Pic(QStringLiteral("a.jpg"))});
  // a now holds "aaa", which belongs before "Mike", but the old order stays until the next
  // Build().
  EXPECT_EQ(Sorted(istJPEGComment, false), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
  Build();
  EXPECT_EQ(Sorted(istJPEGComment, false), (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
}
