#pragma once
// The one call layer over SQLite used by the program and by kelno8 (which
// links no Qt): texts are UTF-8 std::string.
//
// One call runs one statement: text after the first statement is ignored.
// Named parameters are queued on the connection and bound to the next
// statement by exact name, then the queue is emptied. An empty text binds as
// '' (never NULL). Reading NULL or a missing column gives '', 0 or 0.0. A
// failing statement raises ESQLiteError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class ESQLiteError : public std::runtime_error {
public:
  ESQLiteError(const std::string &aMessage, int aCode) : std::runtime_error(aMessage), fCode(aCode) {}
  // SQLite's primary result code.
  int Code() const { return fCode; }
  bool IsBusy() const;
  // The file is not a database, or a damaged one.
  bool IsDamaged() const;
  // Why a change was refused, in plain words, for the causes a user can
  // mend; SQLite's own words for the others.
  std::string Cause() const;

private:
  int fCode;
};

class TSQLiteQuery;

class TSQLiteDatabase {
public:
  TSQLiteDatabase() = default;
  ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase &) = delete;
  TSQLiteDatabase &operator=(const TSQLiteDatabase &) = delete;

  // Opens (creating when missing unless aReadOnly) and sets a busy time-out.
  void Open(const std::string &aFileName, bool aReadOnly = false);
  void Close();
  bool IsOpen() const { return fDb != nullptr; }
  // Raises ESQLiteError (SQLITE_READONLY) when the connection reads only:
  // opened so, or its file may not be written.
  void RequireWritable() const;
  const std::string &FileName() const { return fFileName; }

  // The parameter queue; aName with or without its leading ":".
  void ParamsClear() { fParams.clear(); }
  void AddParamText(const std::string &aName, const std::string &aValue);
  void AddParamInt(const std::string &aName, int64_t aValue);
  void AddParamFloat(const std::string &aName, double aValue);
  void AddParamNull(const std::string &aName);

  // Runs one statement to its end.
  void ExecSQL(const std::string &aSQL);
  // The same, keeping the statement prepared until Close for the next call
  // with the same text: for one statement run many times in a row.
  void ExecSQLPrepared(const std::string &aSQL);
  // Prepares one statement with the queued parameters, on its first row.
  TSQLiteQuery Query(const std::string &aSQL);
  // First column of the first row as an integer; -1 when there is no row.
  int64_t GetSingleInteger(const std::string &aSQL);

  int Changes() const;
  int64_t LastInsertRowID() const;
  // Compares the lower-cased names.
  bool TableExists(const std::string &aTableName);

  // Immediate takes the write lock at once, so a check inside it stays true until commit.
  void BeginTransaction(bool aImmediate = false) { ExecSQL(aImmediate ? "BEGIN IMMEDIATE" : "BEGIN"); }
  void Commit() { ExecSQL("COMMIT"); }
  void Rollback() { ExecSQL("ROLLBACK"); }
  bool InTransaction() const;

  // Copies the whole database into aFileName with SQLite's backup interface.
  void BackupTo(const std::string &aFileName);

  sqlite3 *Handle() const { return fDb; }

private:
  friend class TSQLiteQuery;
  struct TParam {
    std::string Name; // with its ":"
    std::variant<std::monostate, std::string, int64_t, double> Value;
  };
  // A statement kept prepared, with the parameter indexes of its last call:
  // a caller binds the same names in the same order each time.
  struct TPrepared {
    sqlite3_stmt *Stmt = nullptr;
    std::vector<std::pair<std::string, int>> Indexes;
  };
  sqlite3_stmt *Prepare(const std::string &aSQL);
  void Bind(sqlite3_stmt *aStmt, const std::vector<TParam> &aParams, const std::string &aSQL,
            std::vector<std::pair<std::string, int>> *aIndexes = nullptr);
  [[noreturn]] void Raise(int aCode, const std::string &aWhat) const;

  sqlite3 *fDb = nullptr;
  std::string fFileName;
  std::vector<TParam> fParams;
  std::unordered_map<std::string, TPrepared> fPrepared;
};

// A prepared statement positioned on its first row. Movable, not copyable.
// A transaction for one scope: committed by Commit, rolled back when the
// scope is left without it. Inside a transaction already open it does
// nothing, so callers compose.
class TSQLiteTransaction {
public:
  explicit TSQLiteTransaction(TSQLiteDatabase &aDb, bool aImmediate = false) : fDb(aDb), fOwn(!aDb.InTransaction())
  {
    if (fOwn)
      fDb.BeginTransaction(aImmediate);
  }
  ~TSQLiteTransaction()
  {
    if (fOwn && fDb.InTransaction()) {
      try {
        fDb.Rollback();
      } catch (...) {
      }
    }
  }
  void Commit()
  {
    if (fOwn)
      fDb.Commit();
    fOwn = false;
  }
  TSQLiteTransaction(const TSQLiteTransaction &) = delete;
  TSQLiteTransaction &operator=(const TSQLiteTransaction &) = delete;

private:
  TSQLiteDatabase &fDb;
  bool fOwn;
};

class TSQLiteQuery {
public:
  TSQLiteQuery(TSQLiteQuery &&aOther) noexcept;
  TSQLiteQuery &operator=(TSQLiteQuery &&aOther) noexcept;
  ~TSQLiteQuery();

  bool Eof() const { return fEof; }
  void Next();
  int ColumnCount() const;
  // -1 when the statement has no such column (exact name).
  int FieldIndex(const std::string &aName) const;
  bool FieldIsNull(int aIndex) const;
  std::string FieldAsText(int aIndex) const;
  int64_t FieldAsInt(int aIndex) const;
  double FieldAsDouble(int aIndex) const;
  bool FieldIsNull(const std::string &aName) const { return FieldIsNull(FieldIndex(aName)); }
  std::string FieldAsText(const std::string &aName) const { return FieldAsText(FieldIndex(aName)); }
  int64_t FieldAsInt(const std::string &aName) const { return FieldAsInt(FieldIndex(aName)); }
  double FieldAsDouble(const std::string &aName) const { return FieldAsDouble(FieldIndex(aName)); }

private:
  friend class TSQLiteDatabase;
  TSQLiteQuery(const TSQLiteDatabase *aDb, sqlite3_stmt *aStmt);
  bool Valid(int aIndex) const;

  const TSQLiteDatabase *fDb = nullptr;
  sqlite3_stmt *fStmt = nullptr;
  bool fEof = true;
};
