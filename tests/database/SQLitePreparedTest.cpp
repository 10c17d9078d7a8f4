#include "common/TestUtil.h"
#include "database/sqlcall/SQLiteCall.h"

#include <gtest/gtest.h>

TEST(SQLitePreparedTest, AStatementKeptPreparedBindsAfreshEachTime)
{
  TTempFolder lTemp;
  TSQLiteDatabase db;
  db.Open(lTemp.File(QStringLiteral("p.sqlite")).toStdString());
  db.ExecSQL("CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT)");
  const std::string lInsert = "INSERT INTO T (K, V) VALUES (:K, :V)";
  for (const char *k : {"a", "b'", "c"}) {
    db.AddParamText("K", k);
    if (std::string(k) == "c")
      db.AddParamNull("V");
    else
      db.AddParamText("V", std::string(k) + "!");
    db.ExecSQLPrepared(lInsert);
  }
  EXPECT_EQ(db.GetSingleInteger("SELECT COUNT(*) FROM T"), 3);
  EXPECT_EQ(db.GetSingleInteger("SELECT COUNT(V) FROM T"), 2);
  EXPECT_EQ(db.Query("SELECT V FROM T WHERE K='b'''").FieldAsText(0), "b'!");

  // A failure is reported and leaves nothing open: a write lock is free again.
  db.AddParamText("K", "a");
  db.AddParamText("V", "again");
  EXPECT_THROW(db.ExecSQLPrepared(lInsert), ESQLiteError);
  EXPECT_FALSE(db.InTransaction());
  // A missing value stays a fault of the caller, never a NULL.
  db.AddParamText("K", "d");
  EXPECT_THROW(db.ExecSQLPrepared(lInsert), std::logic_error);

  // The table dropped and made again with the same columns: the kept statement follows.
  db.ExecSQL("DROP TABLE T");
  db.ExecSQL("CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT)");
  db.AddParamText("K", "x");
  db.AddParamText("V", "y");
  db.ExecSQLPrepared(lInsert);
  EXPECT_EQ(db.GetSingleInteger("SELECT COUNT(*) FROM T"), 1);
  db.Close();
  EXPECT_FALSE(db.IsOpen());
}
