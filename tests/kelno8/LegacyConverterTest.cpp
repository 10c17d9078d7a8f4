/*
 * Converts legacy tables held in memory into an SQLite file and reads that file back with SQL.
 * ConvertDatabase gets an opener that returns a TForward, which passes each call on to the
 * TMemLegacy the fixture owns. The log and the changed rows thus stay at hand after the converter
 * has dropped its own object. The last test goes through the exported function instead, which
 * takes no opener.
 */
#include "kelno8/LegacyConverter.h"
#include "common/TestUtil.h"
#include "database/sqlcall/SQLiteCall.h"
#include "kelno8/kelno8.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kelno8;

namespace {

// Legacy tables held in memory; it records what the converter asks of it.
class TMemLegacy : public TLegacyDatabase {
public:
  // With these versions no upgrade step runs, so a test that wants one lowers a number.
  std::map<std::string, int32_t> Versions{{"Images", 810}, {"Folders", 620}};
  std::map<std::string, std::vector<TLegacyRow>> Rows;
  // Holds only calls that change a table; version queries and row reads leave no entry, so an
  // empty log means that nothing was upgraded.
  std::vector<std::string> Log;
  bool FailStatements = false;

  bool UserMajorVersion(const std::string &aTable, int32_t &aVersion) override
  {
    const auto it = Versions.find(aTable);
    if (it == Versions.end())
      return false;
    aVersion = it->second;
    return true;
  }
  void AddMissingFields(const std::string &aTable, const std::vector<TLegacyFieldDef> &aFields) override
  {
    std::string s = "fields " + aTable;
    for (const auto &f : aFields)
      s += " " + f.Name;
    Log.push_back(s);
  }
  void FillField(const std::string &aTable, const std::string &aField,
                 const std::function<std::string(const TLegacyRow &)> &aValue) override
  {
    for (TLegacyRow &r : Rows[aTable])
      r[aField] = aValue(r);
    Log.push_back("fill " + aTable + "." + aField);
  }
  void AddIndex(const std::string &aTable, const std::string &aIndexName, const std::string &,
                int32_t aVersion) override
  {
    Log.push_back("index " + aIndexName + " " + std::to_string(aVersion));
    Versions[aTable] = aVersion;
  }
  void ExecLegacySQL(const std::string &aSQL) override
  {
    // Throws before logging, so a statement that failed never shows up in the log.
    if (FailStatements)
      throw std::runtime_error("engine said no");
    Log.push_back(aSQL);
  }
  void ForEachRow(const std::string &aTable, const std::function<void(const TLegacyRow &)> &aRow) override
  {
    for (const TLegacyRow &r : Rows[aTable])
      aRow(r);
  }
};

// Hands the converter a view of a database the test keeps.
class TForward : public TLegacyDatabase {
public:
  explicit TForward(TLegacyDatabase &aTarget) : t(aTarget) {}
  bool UserMajorVersion(const std::string &a, int32_t &v) override { return t.UserMajorVersion(a, v); }
  void AddMissingFields(const std::string &a, const std::vector<TLegacyFieldDef> &f) override
  {
    t.AddMissingFields(a, f);
  }
  void FillField(const std::string &a, const std::string &f,
                 const std::function<std::string(const TLegacyRow &)> &v) override
  {
    t.FillField(a, f, v);
  }
  void AddIndex(const std::string &a, const std::string &i, const std::string &f, int32_t v) override
  {
    t.AddIndex(a, i, f, v);
  }
  void ExecLegacySQL(const std::string &s) override { t.ExecLegacySQL(s); }
  void ForEachRow(const std::string &a, const std::function<void(const TLegacyRow &)> &r) override
  {
    t.ForEachRow(a, r);
  }

private:
  // Not owned: the target has to outlive this object, which the converter destroys.
  TLegacyDatabase &t;
};

struct ConverterTest : ::testing::Test {
  ConverterTest()
  {
    Temp.Write(QStringLiteral("legacy/Images.dat"), "legacy");
    Legacy = std::make_unique<TMemLegacy>();
    Mem = Legacy.get();
  }
  bool Convert()
  {
    return ConvertDatabase(Temp.File(QStringLiteral("legacy")).toStdString(), Target(), Opener(), Reason);
  }
  TLegacyOpener Opener()
  {
    return [this](const std::string &, std::string &) -> std::unique_ptr<TLegacyDatabase> {
      return std::make_unique<TForward>(*Legacy);
    };
  }
  std::string Target() { return Temp.File(QStringLiteral("new/sub/kelno.sqlite")).toStdString(); }
  std::string Value(const std::string &aSQL)
  {
    TSQLiteDatabase lDb;
    lDb.Open(Target(), true);
    TSQLiteQuery q = lDb.Query(aSQL);
    return q.Eof() ? "<none>" : q.FieldAsText(0);
  }
  TTempFolder Temp;
  std::unique_ptr<TMemLegacy> Legacy;
  // Plain view of what Legacy owns; it does not follow when Legacy is replaced and must be set
  // again before use.
  TMemLegacy *Mem;
  std::string Reason;
};

} // namespace

TEST(LegacyKeys, FileAndFolderKeys)
{
  // The key is taken from the name without folder and extension: at most its last eight
  // characters, with outer blanks removed. So averylongname gives longname, 123456789 loses its
  // first digit, and a name with no dot, or with nothing before it, gives an empty key. Both slash
  // and backslash end the folder part.
  const struct {
    const char *Name, *Key;
  } kFiles[] = {{"/x/ab.jpg", "ab"},
                {"averylongname.jpg", "longname"},
                {".hidden", ""},
                {"noext", ""},
                {"123456789.jpg", "23456789"},
                {"12345678.jpg", "12345678"},
                {"C:\\p\\ a b .jpg", "a b"}};
  for (const auto &c : kFiles)
    EXPECT_EQ(FileKeyFromFileName(c.Name), c.Key) << c.Name;
  EXPECT_EQ(FolderKeyFromFolder("/short"), "/short");
  // Folders are cut to eight characters as well, and the slash counts as one of them.
  EXPECT_EQ(FolderKeyFromFolder("/pictures/holiday"), "/holiday");
}

TEST_F(ConverterTest, CopiesRowsOfCurrentTablesWithoutUpgrading)
{
  // An existing folder, so the style's folder and file name are joined into one path; for the
  // image folder that does not exist, only a.jpg is kept.
  const std::string lKnown = Temp.Path().toStdString();
  // The first name carries a quote, a percent sign and an underscore, which have to reach the new
  // table unchanged. The second row's folder ends in a slash and must still give /pics/b.jpg with
  // a single slash.
  Mem->Rows["Images"] = {
      {{"Folder", std::string("/pics")},
       {"Filename", std::string("it's 50%_a.jpg")},
       {"Description1", std::string("one")},
       {"Selected", false},
       {"SortingOrder", int64_t(3)},
       {"Rotation", int64_t(9000)},
       {"TNCropLeft", int64_t(1)},
       {"TNCropRight", int64_t(2)},
       {"ImageCropBottom", int64_t(8)},
       {"MoviePosterFrameTime", 1.5}},
      {{"Folder", std::string("/pics/")}, {"Filename", std::string("b.jpg")}, {"Selected", true}},
  };
  Mem->Rows["Folders"] = {
      {{"Folder", std::string("/pics")},
       {"FolderTitle", std::string("Trip")},
       {"Selected", true},
       {"SortType", int64_t(0)},
       {"SortField", std::string("Model")},
       {"FoldersSortReversed", true},
       {"DefaultImageFolder", std::string("/no/such/folder")},
       {"DefaultImageFileName", std::string("a.jpg")},
       {"StyleFolder", lKnown},
       {"StyleFileName", std::string("s.kelnostyle")}},
  };
  ASSERT_TRUE(Convert()) << Reason;
  EXPECT_TRUE(Mem->Log.empty());
  // Neighbouring digits are separate columns: 128 is left crop 1, right crop 2 and bottom crop 8.
  EXPECT_EQ(Value("SELECT Title1||'|'||Selected||'|'||SortIndex||'|'||Rotation||'|'||TNCropLeft||TNCropRight||"
                  "ImageCropBottom||'|'||MoviePosterFrameTime FROM Files WHERE FullFilename='/pics/it''s 50%_a.jpg'"),
            "one|0|3|9000|128|1.5");
  // Empty numbers take the columns' defaults.
  EXPECT_EQ(Value("SELECT Selected||'|'||SortIndex||'|'||Rotation FROM Files WHERE FullFilename='/pics/b.jpg'"),
            "1|9999999|0");
  EXPECT_EQ(Value("SELECT Title||'|'||Selected||SortType||'|'||SortField||'|'||FolderSortReversed||'|'||"
                  "DefaultImageFileName||'|'||StyleFileName FROM Folders"),
            "Trip|10|Model|1|a.jpg|" + lKnown + "/s.kelnostyle");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM sqlite_master WHERE type='table'"), "3");
}

TEST_F(ConverterTest, UpgradesOnlyWhatIsOld)
{
  Mem->Versions = {{"Images", 700}, {"Folders", 620}};
  ASSERT_TRUE(Convert()) << Reason;
  // Images at 700 needs the steps to 701 and 810, while Folders at 620 adds none. A wrong count
  // stops the test here, since both entries are indexed next.
  ASSERT_EQ(Mem->Log.size(), 2u);
  EXPECT_NE(Mem->Log[0].find("REDEFINE SortingOrder INTEGER DEFAULT 0 USER MAJOR VERSION 701"), std::string::npos);
  EXPECT_NE(Mem->Log[1].find("USER MAJOR VERSION 810"), std::string::npos);
}

TEST_F(ConverterTest, OldestTablesGetKeysAndEveryStatement)
{
  // From version 1 each table first gets its key field, then the values, then the index, which
  // raises the version to 5; the thirteen statements follow after both tables are done.
  Mem->Versions = {{"Images", 1}, {"Folders", 1}};
  Mem->Rows["Images"] = {{{"Folder", std::string("/p")}, {"Filename", std::string("averylongname.jpg")}}};
  ASSERT_TRUE(Convert()) << Reason;
  const std::vector<std::string> lStart(Mem->Log.begin(), Mem->Log.begin() + 6);
  EXPECT_EQ(lStart, (std::vector<std::string>{"fields Images Height Width CacheAccessed FileKey", "fill Images.FileKey",
                                              "index FileKey 5", "fields Folders FolderKey", "fill Folders.FolderKey",
                                              "index FolderKey 5"}));
  EXPECT_EQ(Mem->Log.size(), 6u + 13u);
  EXPECT_EQ(std::get<std::string>(Mem->Rows["Images"][0]["FileKey"]), "longname");
}

TEST_F(ConverterTest, FailuresLeaveNoFile)
{
  const struct {
    const char *What;
    std::function<void(TMemLegacy &)> Break;
    const char *Reason;
  } kCases[] = {
      {"a failing upgrade",
       [](TMemLegacy &m) {
         // A version below 620 makes an upgrade statement run, which then throws. The expected
         // reason is the converter's own text, a line break and the message of that exception.
         m.Versions["Folders"] = 600;
         m.FailStatements = true;
       },
       "Internal error: Unable to upgrade DBISAM images database. The old tables have been restored.\r\nengine said "
       "no"},
      {"two rows with the same name",
       [](TMemLegacy &m) {
         // Both rows give the full name /p/a.jpg. The null reason below means that the message is
         // not compared.
         const TLegacyRow r{{"Folder", std::string("/p")}, {"Filename", std::string("a.jpg")}};
         m.Rows["Images"] = {r, r};
       },
       nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    Legacy = std::make_unique<TMemLegacy>();
    Mem = Legacy.get();
    c.Break(*Legacy);
    EXPECT_FALSE(Convert());
    if (c.Reason) {
      EXPECT_EQ(Reason, c.Reason);
    }
    // A file left behind would count as a finished conversion: the next call would return true and
    // keep it, as NothingToDo shows.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Target())));
  }
  // Different letter case: two pictures, both kept.
  Legacy = std::make_unique<TMemLegacy>();
  Legacy->Rows["Images"] = {{{"Folder", std::string("/p")}, {"Filename", std::string("a.jpg")}},
                            {{"Folder", std::string("/p")}, {"Filename", std::string("A.jpg")}}};
  ASSERT_TRUE(Convert()) << Reason;
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Files"), "2");
}

TEST_F(ConverterTest, NothingToDo)
{
  QDir().mkpath(Temp.File(QStringLiteral("new/sub")));
  // This is no SQLite database, so getting the same bytes back shows that an existing target is
  // left alone.
  Temp.Write(QStringLiteral("new/sub/kelno.sqlite"), "exists");
  EXPECT_TRUE(Convert());
  EXPECT_EQ(TTempFolder::Read(QString::fromStdString(Target())), "exists");
  EXPECT_TRUE(ConvertDatabase(Temp.File(QStringLiteral("nolegacy")).toStdString(),
                              Temp.File(QStringLiteral("x.sqlite")).toStdString(), Opener(), Reason));
  EXPECT_FALSE(QFileInfo::exists(Temp.File(QStringLiteral("x.sqlite"))));
}

TEST_F(ConverterTest, TheExportCannotReadTheLegacyFormat)
{
  const std::string lLegacy = Temp.File(QStringLiteral("legacy")).toStdString();
  // The exported function finds the folder but cannot read it and returns false; a missing folder
  // is still success, and a null path is failure.
  EXPECT_FALSE(ConvertDBISAMDatabase(lLegacy.c_str(), Target().c_str()));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Target())));
  EXPECT_TRUE(ConvertDBISAMDatabase(Temp.File(QStringLiteral("none")).toUtf8().constData(), Target().c_str()));
  EXPECT_FALSE(ConvertDBISAMDatabase(nullptr, Target().c_str()));
}
