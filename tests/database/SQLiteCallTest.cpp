/*
 * Runs the SQLite wrapper against real database files in temporary folders. It covers the
 * one-statement rule, parameters queued by name and used up by the next statement, field reading,
 * errors, transactions, backup, and several connections creating the tables at once. The fixture
 * gives its tests a fresh Files table with one row, and the table-driven tests either put that row
 * back before a case or check that it stayed as it was. Refusals by SQLite are expected as
 * ESQLiteError, wrong use of parameters as std::logic_error.
 */
#include "database/sqlcall/SQLiteCall.h"
#include "common/TestUtil.h"
#include "database/sqlcall/ImageDBSchema.h"

#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

struct SQLiteCallTest : ::testing::Test {
  // The one row leaves Title1 NULL and takes Selected=1 from the column default; later checks rely
  // on both. The backup test opens this same file through a second connection, so it has to be a
  // file on disk.
  SQLiteCallTest()
  {
    Db.Open(Temp.File(QStringLiteral("call.sqlite")).toStdString());
    Db.ExecSQL("CREATE TABLE Files (FullFilename TEXT PRIMARY KEY, Title1 TEXT, Selected INTEGER DEFAULT 1)");
    Db.ExecSQL("INSERT INTO Files (FullFilename) VALUES ('/p/a.jpg')");
  }
  // Returns the first column of the first row. A missing row and a NULL get texts of their own,
  // because FieldAsText turns NULL into an empty string and a check could not tell them apart.
  std::string Text(const std::string &aSQL)
  {
    TSQLiteQuery q = Db.Query(aSQL);
    return q.Eof() ? "<none>" : q.FieldIsNull(0) ? "<null>" : q.FieldAsText(0);
  }
  // Members are destroyed in reverse order, so Db goes before Temp, whose folder holds its file.
  TTempFolder Temp;
  TSQLiteDatabase Db;
};

} // namespace

TEST_F(SQLiteCallTest, OneStatementPerCallAndExactParameterNames)
{
  struct {
    const char *What;
    std::function<void(TSQLiteDatabase &)> Run;
    const char *Check;
    const char *Expected;
  } const kCases[] = {
      {"text after the first statement is ignored",
       [](TSQLiteDatabase &db) { db.ExecSQL("SELECT 1; DROP TABLE Files"); }, "SELECT COUNT(*) FROM Files", "1"},
      {"the exact name binds, with or without its colon",
       [](TSQLiteDatabase &db) {
         db.AddParamText("Title1", "x");
         db.AddParamText(":Name", "/p/a.jpg");
         db.ExecSQL("UPDATE Files SET Title1=:Title1 WHERE FullFilename=:Name");
       },
       "SELECT Title1 FROM Files", "x"},
      {"an empty text binds as '' and not NULL",
       [](TSQLiteDatabase &db) {
         db.AddParamText("Title1", "");
         db.ExecSQL("UPDATE Files SET Title1=:Title1");
       },
       "SELECT typeof(Title1) FROM Files", "text"},
      {"numbers bind as numbers",
       [](TSQLiteDatabase &db) {
         db.AddParamInt("S", 7);
         db.ExecSQL("UPDATE Files SET Selected=:S");
       },
       "SELECT typeof(Selected) || Selected FROM Files", "integer7"},
      {"quotes, % and _ are plain characters in a bound name",
       [](TSQLiteDatabase &db) {
         // The check finds this row by its apostrophe: '%''%' is SQL for a pattern with one quote,
         // and /p/a.jpg has none.
         db.AddParamText("N", "/p/it's \"50%\"_x.jpg");
         db.ExecSQL("INSERT INTO Files (FullFilename) VALUES (:N)");
       },
       "SELECT FullFilename FROM Files WHERE FullFilename LIKE '%''%'", "/p/it's \"50%\"_x.jpg"},
      {"keys are compared exactly",
       [](TSQLiteDatabase &db) { db.ExecSQL("INSERT INTO Files (FullFilename) VALUES ('/p/A.jpg')"); },
       "SELECT COUNT(*) FROM Files", "2"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    // Removes what an earlier case inserted, so the checks read from /p/a.jpg alone.
    Db.ExecSQL("DELETE FROM Files WHERE FullFilename <> '/p/a.jpg'");
    Db.ExecSQL("UPDATE Files SET Title1=NULL, Selected=1");
    c.Run(Db);
    EXPECT_EQ(Text(c.Check), c.Expected);
  }
}

TEST_F(SQLiteCallTest, ReadingAndErrors)
{
  TSQLiteQuery q = Db.Query("SELECT Title1, Selected FROM Files");
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldAsText(0), ""); // NULL
  EXPECT_EQ(q.FieldAsInt(0), 0);
  EXPECT_EQ(q.FieldAsText("Missing"), "");
  // Only columns 0 and 1 exist; an index past them reads as zero, as an unknown column name reads
  // as empty.
  EXPECT_EQ(q.FieldAsDouble(7), 0.0);
  EXPECT_EQ(q.FieldAsInt("Selected"), 1);
  q.Next();
  EXPECT_TRUE(q.Eof());

  // WHERE 0 gives no row, which is answered with -1.
  EXPECT_EQ(Db.GetSingleInteger("SELECT Selected FROM Files WHERE 0"), -1);
  EXPECT_TRUE(Db.TableExists("FILES"));
  EXPECT_FALSE(Db.TableExists("Folders"));
  EXPECT_THROW(Db.ExecSQL("INSERT INTO Files (FullFilename) VALUES ('/p/a.jpg')"), ESQLiteError);
  EXPECT_THROW(Db.ExecSQL("SELEC nonsense"), ESQLiteError);
  // A failed statement leaves no parameter behind for the next one.
  Db.AddParamText("T", "x");
  EXPECT_THROW(Db.ExecSQL("UPDATE Nowhere SET a=:T"), ESQLiteError);
  // Throws only if the queue is empty: a T left over from the failed call would bind here and set
  // Title1 to x.
  EXPECT_THROW(Db.ExecSQL("UPDATE Files SET Title1=:T"), std::logic_error);
  EXPECT_EQ(Text("SELECT Title1 FROM Files"), "<null>");
  Db.BeginTransaction();
  EXPECT_TRUE(Db.InTransaction());
  // SQLite does not nest BEGIN. The refused second one leaves the first transaction open for
  // Rollback to end.
  EXPECT_THROW(Db.BeginTransaction(), ESQLiteError);
  Db.Rollback();
  EXPECT_FALSE(Db.InTransaction());
}

TEST_F(SQLiteCallTest, UnknownOrMissingParametersAreInternalErrors)
{
  const struct {
    const char *What;
    std::function<void(TSQLiteDatabase &)> Run;
  } kCases[] = {
      {"a name in other letter case",
       [](TSQLiteDatabase &db) {
         db.AddParamText("title1", "x");
         db.ExecSQL("UPDATE Files SET Title1=:Title1");
       }},
      {"a name the statement does not use",
       [](TSQLiteDatabase &db) {
         db.AddParamText("Title1", "x");
         db.ExecSQL("SELECT 1");
       }},
      {"a parameter left unset", [](TSQLiteDatabase &db) { db.ExecSQL("UPDATE Files SET Title1=:Title1"); }},
      {"an unset positional parameter", [](TSQLiteDatabase &db) { db.ExecSQL("UPDATE Files SET Title1=?"); }},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    EXPECT_THROW(c.Run(Db), std::logic_error);
    // A refused statement must not have run, so the title is still NULL.
    EXPECT_EQ(Text("SELECT Title1 FROM Files"), "<null>");
  }
  // The queue empties after a refused statement too.
  Db.AddParamText("Title1", "y");
  Db.ExecSQL("UPDATE Files SET Title1=:Title1");
  EXPECT_EQ(Text("SELECT Title1 FROM Files"), "y");
}

TEST_F(SQLiteCallTest, BackupGivesUpOnADatabaseThatStaysLocked)
{
  TSQLiteDatabase lOther;
  lOther.Open(Temp.File(QStringLiteral("call.sqlite")).toStdString());
  // The lock belongs to the other connection, so the copy has to end with a busy error while it is
  // held.
  lOther.ExecSQL("BEGIN EXCLUSIVE");
  try {
    Db.BackupTo(Temp.File(QStringLiteral("copy.sqlite")).toStdString());
    ADD_FAILURE() << "the backup went through a locked database";
  } catch (const ESQLiteError &e) {
    EXPECT_TRUE(e.IsBusy()) << e.what();
  }
  lOther.Rollback();
  // With the lock gone, the same call to the same target succeeds.
  Db.BackupTo(Temp.File(QStringLiteral("copy.sqlite")).toStdString());
}

// Several first starts on one new database file, each with its own connection.
TEST(ImageDBSchema, StartsAtOnceAllCreateTheTables)
{
  constexpr int kStarts = 4;
  // A race need not show in a single run, so it is tried ten times, each on a new file.
  for (int lRound = 0; lRound < 10; ++lRound) {
    TTempFolder lTemp;
    const std::string lFile = lTemp.File(QStringLiteral("kelno.sqlite")).toStdString();
    // Holds the threads back until all four have opened their connection, so that the table
    // creation really overlaps.
    std::latch lReady(kStarts);
    // Each thread writes only its own slot and the slots are read after the joins, so no lock is
    // needed.
    std::string lErrors[kStarts];
    std::vector<std::thread> lThreads;
    for (int i = 0; i < kStarts; ++i)
      lThreads.emplace_back([&, i] {
        // An exception that left the thread function would end the whole process, so it is kept as
        // text.
        try {
          TSQLiteDatabase lDb;
          lDb.Open(lFile);
          lReady.arrive_and_wait();
          CreateImageDBTables(lDb);
        } catch (const std::exception &e) {
          lErrors[i] = e.what();
        }
      });
    for (std::thread &t : lThreads)
      t.join();
    for (const std::string &e : lErrors)
      EXPECT_EQ(e, "") << "round " << lRound;
    TSQLiteDatabase lDb;
    lDb.Open(lFile);
    for (const TImageDBTable &t : ImageDBTables)
      EXPECT_TRUE(lDb.TableExists(t.Name));
  }
}
