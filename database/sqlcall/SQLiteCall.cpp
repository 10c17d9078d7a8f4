/*
 * Wraps SQLite's C interface so that statements, connections and error codes are handled in one
 * place. Values queued by the AddParam methods are taken over by the next Prepare or
 * ExecSQLPrepared, matched to the statement by Bind, and then the statement is stepped, either to
 * its end or row by row through a TSQLiteQuery that owns it. Failures reported by SQLite become
 * ESQLiteError with the primary result code, while a mismatch between parameters and statement is
 * a std::logic_error, so a handler for ESQLiteError alone does not catch it.
 */
#include "database/sqlcall/SQLiteCall.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// How long a statement waits for another connection's lock.
constexpr int kBusyTimeoutMs = 5000;

// SQLite looks parameters up with their prefix, so "Name" becomes ":Name", while ":Name", "@Name"
// and "$Name" stay as they are.
std::string ParamName(const std::string &aName)
{
  if (!aName.empty() && (aName[0] == ':' || aName[0] == '@' || aName[0] == '$'))
    return aName;
  return ":" + aName;
}

std::string Lower(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

struct TStmtDeleter {
  void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using TStmtPtr = std::unique_ptr<sqlite3_stmt, TStmtDeleter>;

} // namespace

// Comparing with primary codes is enough because the throwing code strips the extended part first.
bool ESQLiteError::IsBusy() const
{
  return fCode == SQLITE_BUSY || fCode == SQLITE_LOCKED;
}

bool ESQLiteError::IsDamaged() const
{
  return fCode == SQLITE_NOTADB || fCode == SQLITE_CORRUPT;
}

std::string ESQLiteError::Cause() const
{
  switch (fCode) {
  case SQLITE_READONLY: return "it is read-only";
  case SQLITE_BUSY:
  case SQLITE_LOCKED: return "another program is using it";
  case SQLITE_CANTOPEN: return "its folder cannot be written";
  case SQLITE_FULL: return "the disk is full";
  case SQLITE_PERM: return "access is denied";
  default: break;
  }
  // The message ends with the statement it came from, in brackets.
  const std::string lMessage = what();
  // "no such table: Files (SELECT ...)" is cut to "no such table: Files"; a message without " ("
  // is returned whole.
  const size_t lStatement = lMessage.find(" (");
  return lStatement == std::string::npos ? lMessage : lMessage.substr(0, lStatement);
}

// The test is for exactly 1 because sqlite3_db_readonly returns -1 for an unknown database name. A
// closed connection passes; its next statement raises instead.
void TSQLiteDatabase::RequireWritable() const
{
  if (fDb && sqlite3_db_readonly(fDb, "main") == 1)
    throw ESQLiteError(std::string(sqlite3_errstr(SQLITE_READONLY)) + " (" + fFileName + ")", SQLITE_READONLY);
}

TSQLiteDatabase::~TSQLiteDatabase()
{
  Close();
}

// An earlier connection is closed first, with its queued parameters and kept statements. The new
// handle stays in lDb until it is usable, so after a failure the object is simply closed.
void TSQLiteDatabase::Open(const std::string &aFileName, bool aReadOnly)
{
  Close();
  sqlite3 *lDb = nullptr;
  const int lFlags = aReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  const int rc = sqlite3_open_v2(aFileName.c_str(), &lDb, lFlags | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It carries the message and still
    // has to be closed; it is null only when memory ran out.
    const std::string lMessage = lDb ? sqlite3_errmsg(lDb) : sqlite3_errstr(rc);
    sqlite3_close_v2(lDb);
    throw ESQLiteError("Unable to open database \"" + aFileName + "\": " + lMessage, rc & 0xFF);
  }
  sqlite3_busy_timeout(lDb, kBusyTimeoutMs);
  sqlite3_extended_result_codes(lDb, 0);
  fDb = lDb;
  fFileName = aFileName;
}

// Kept statements are finalized before the handle goes. A TSQLiteQuery still alive does not break
// this: sqlite3_close_v2 puts off the real close until its statement is finalized. fFileName keeps
// the last name.
void TSQLiteDatabase::Close()
{
  fParams.clear();
  for (auto &[lSQL, lPrepared] : fPrepared)
    sqlite3_finalize(lPrepared.Stmt);
  fPrepared.clear();
  if (fDb) {
    sqlite3_close_v2(fDb);
    fDb = nullptr;
  }
}

void TSQLiteDatabase::AddParamText(const std::string &aName, const std::string &aValue)
{
  fParams.push_back({ParamName(aName), aValue});
}

void TSQLiteDatabase::AddParamInt(const std::string &aName, int64_t aValue)
{
  fParams.push_back({ParamName(aName), aValue});
}

void TSQLiteDatabase::AddParamFloat(const std::string &aName, double aValue)
{
  fParams.push_back({ParamName(aName), aValue});
}

// An explicit NULL needs its own queue entry, because Bind refuses a parameter that was given no
// value.
void TSQLiteDatabase::AddParamNull(const std::string &aName)
{
  fParams.push_back({ParamName(aName), std::monostate{}});
}

// Call it right after the failing SQLite call, since sqlite3_errmsg describes the connection's
// latest one. The mask keeps the primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5,
// SQLITE_BUSY.
void TSQLiteDatabase::Raise(int aCode, const std::string &aWhat) const
{
  std::string lMessage = fDb ? sqlite3_errmsg(fDb) : sqlite3_errstr(aCode);
  throw ESQLiteError(lMessage + " (" + aWhat + ")", aCode & 0xFF);
}

// Returns a bound statement, not yet stepped, which the caller must finalize. Until Bind has
// succeeded lStmt owns it, so a bad parameter does not leak it.
sqlite3_stmt *TSQLiteDatabase::Prepare(const std::string &aSQL)
{
  // The queue belongs to this statement whatever happens to it.
  std::vector<TParam> lParams;
  lParams.swap(fParams);
  if (!fDb)
    throw ESQLiteError("Database not open (" + aSQL + ")", SQLITE_MISUSE);
  sqlite3_stmt *lRaw = nullptr;
  const char *lTail = nullptr; // anything after the first statement is ignored
  const int rc = sqlite3_prepare_v2(fDb, aSQL.c_str(), int(aSQL.size()), &lRaw, &lTail);
  if (rc != SQLITE_OK)
    Raise(rc, aSQL);
  // SQLite reports success but gives no statement for text that is empty or only a comment.
  if (!lRaw)
    throw ESQLiteError("No statement (" + aSQL + ")", SQLITE_MISUSE);
  TStmtPtr lStmt(lRaw);
  Bind(lStmt.get(), lParams, aSQL);
  return lStmt.release();
}

// With aIndexes the lookup by name is saved on repeated runs: slot k remembers the name and index
// of the k-th queued parameter. The first run resolves ":A" and ":B" to 1 and 2; the next finds
// the same names in the same slots and uses those numbers. A different name in a slot is looked up
// again and replaces it.
void TSQLiteDatabase::Bind(sqlite3_stmt *aStmt, const std::vector<TParam> &aParams, const std::string &aSQL,
                           std::vector<std::pair<std::string, int>> *aIndexes)
{
  // A name that matches nothing or a parameter left without a value is a
  // fault of the caller, never a NULL to store.
  std::vector<bool> lBound(size_t(sqlite3_bind_parameter_count(aStmt)) + 1, false);
  int rc = SQLITE_OK;
  for (size_t k = 0; k < aParams.size(); ++k) {
    const TParam &p = aParams[k];
    int lIndex;
    if (aIndexes && k < aIndexes->size() && (*aIndexes)[k].first == p.Name) {
      lIndex = (*aIndexes)[k].second;
    } else {
      lIndex = sqlite3_bind_parameter_index(aStmt, p.Name.c_str());
      if (aIndexes && lIndex != 0) {
        aIndexes->resize(std::max(aIndexes->size(), k + 1));
        (*aIndexes)[k] = {p.Name, lIndex};
      }
    }
    if (lIndex == 0)
      throw std::logic_error("Internal error: the statement has no parameter " + p.Name + " (" + aSQL + ")");
    lBound[size_t(lIndex)] = true;
    // SQLITE_TRANSIENT makes SQLite copy the text. The strings belong to the caller's lParams,
    // which in Prepare is gone before the statement is first stepped.
    if (const auto *s = std::get_if<std::string>(&p.Value))
      rc = sqlite3_bind_text(aStmt, lIndex, s->data(), int(s->size()), SQLITE_TRANSIENT);
    else if (const auto *i = std::get_if<int64_t>(&p.Value))
      rc = sqlite3_bind_int64(aStmt, lIndex, *i);
    else if (const auto *d = std::get_if<double>(&p.Value))
      rc = sqlite3_bind_double(aStmt, lIndex, *d);
    else
      rc = sqlite3_bind_null(aStmt, lIndex);
    if (rc != SQLITE_OK)
      Raise(rc, aSQL);
  }
  for (size_t i = 1; i < lBound.size(); ++i)
    if (!lBound[i]) {
      // A bare "?" has no name, so the message falls back to its number, such as "?2".
      const char *lName = sqlite3_bind_parameter_name(aStmt, int(i));
      throw std::logic_error("Internal error: no value for the parameter "
                             + (lName ? std::string(lName) : "?" + std::to_string(i)) + " (" + aSQL + ")");
    }
}

// The exact SQL text is the key in fPrepared, and entries stay until Close. Put changing values
// into parameters, not into the text, or each value adds another statement.
void TSQLiteDatabase::ExecSQLPrepared(const std::string &aSQL)
{
  std::vector<TParam> lParams;
  lParams.swap(fParams);
  if (!fDb)
    throw ESQLiteError("Database not open (" + aSQL + ")", SQLITE_MISUSE);
  auto it = fPrepared.find(aSQL);
  if (it == fPrepared.end()) {
    sqlite3_stmt *lRaw = nullptr;
    const char *lTail = nullptr;
    const int rc = sqlite3_prepare_v2(fDb, aSQL.c_str(), int(aSQL.size()), &lRaw, &lTail);
    if (rc != SQLITE_OK)
      Raise(rc, aSQL);
    if (!lRaw)
      throw ESQLiteError("No statement (" + aSQL + ")", SQLITE_MISUSE);
    // Stored only after a successful prepare, so text that failed is compiled afresh next time.
    it = fPrepared.emplace(aSQL, TPrepared{lRaw, {}}).first;
  }
  sqlite3_stmt *lStmt = it->second.Stmt;
  // SQLite refuses to bind to a statement that is still being stepped, so the reset comes first;
  // clearing then removes the values of the last call.
  sqlite3_reset(lStmt);
  sqlite3_clear_bindings(lStmt);
  Bind(lStmt, lParams, aSQL, &it->second.Indexes);
  int rc;
  while ((rc = sqlite3_step(lStmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // Copied before the reset, which is another SQLite call on the connection and may change its
    // message.
    const std::string lMessage = sqlite3_errmsg(fDb);
    sqlite3_reset(lStmt);
    throw ESQLiteError(lMessage + " (" + aSQL + ")", rc & 0xFF);
  }
  sqlite3_reset(lStmt); // no statement stays open between calls
}

void TSQLiteDatabase::ExecSQL(const std::string &aSQL)
{
  TStmtPtr lStmt(Prepare(aSQL));
  int rc;
  while ((rc = sqlite3_step(lStmt.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    Raise(rc, aSQL);
}

TSQLiteQuery TSQLiteDatabase::Query(const std::string &aSQL)
{
  return TSQLiteQuery(this, Prepare(aSQL));
}

// Only a missing row gives -1. A NULL reads as 0, so SELECT MAX(x) over an empty table, which
// yields one NULL row, returns 0.
int64_t TSQLiteDatabase::GetSingleInteger(const std::string &aSQL)
{
  TSQLiteQuery q = Query(aSQL);
  return q.Eof() ? -1 : q.FieldAsInt(0);
}

int TSQLiteDatabase::Changes() const
{
  return fDb ? sqlite3_changes(fDb) : 0;
}

int64_t TSQLiteDatabase::LastInsertRowID() const
{
  return fDb ? sqlite3_last_insert_rowid(fDb) : 0;
}

// SQLite leaves autocommit mode while a transaction is open. It may roll back by itself after some
// errors; this then turns false, and TSQLiteTransaction skips its own ROLLBACK.
bool TSQLiteDatabase::InTransaction() const
{
  return fDb && !sqlite3_get_autocommit(fDb);
}

// Uses the shared parameter queue, so call it before queuing values for another statement: they
// would be taken by this query, which has no such parameters, and raise.
bool TSQLiteDatabase::TableExists(const std::string &aTableName)
{
  AddParamText(":Name", Lower(aTableName));
  TSQLiteQuery q = Query("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND lower(name)=:Name;");
  return !q.Eof() && q.FieldAsInt(0) > 0;
}

void TSQLiteDatabase::BackupTo(const std::string &aFileName)
{
  if (!fDb)
    throw ESQLiteError("Database not open", SQLITE_MISUSE);
  TSQLiteDatabase lTarget;
  lTarget.Open(aFileName);
  sqlite3_backup *lBackup = sqlite3_backup_init(lTarget.fDb, "main", fDb, "main");
  // sqlite3_backup_init leaves its error in the destination connection, hence lTarget.Raise.
  if (!lBackup)
    lTarget.Raise(sqlite3_errcode(lTarget.fDb), "backup");
  // A database that stays locked for the busy time-out gives up, as every
  // other statement does.
  constexpr int kPauseMs = 50;
  int rc, lWaitedMs = 0;
  // A step of -1 asks for all remaining pages at once. While locked it pauses 50 ms and tries
  // again: after 100 pauses the sum is 5000, and the next refusal makes it 5050, over the limit,
  // and ends the loop. Only these pauses are counted.
  while ((rc = sqlite3_backup_step(lBackup, -1)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    if (rc == SQLITE_OK)
      lWaitedMs = 0;
    else if ((lWaitedMs += kPauseMs) > kBusyTimeoutMs)
      break;
    sqlite3_sleep(kPauseMs);
  }
  // Has to run on failure too, before the throws below, because lTarget closes on leaving and the
  // backup must be finished by then. rc still holds the result of the last step.
  sqlite3_backup_finish(lBackup);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    throw ESQLiteError("Backup failed: the database stayed locked for " + std::to_string(kBusyTimeoutMs / 1000)
                           + " seconds",
                       rc & 0xFF);
  if (rc != SQLITE_DONE)
    throw ESQLiteError(std::string("Backup failed: ") + sqlite3_errstr(rc), rc & 0xFF);
}

// ---- TSQLiteQuery

TSQLiteQuery::TSQLiteQuery(const TSQLiteDatabase *aDb, sqlite3_stmt *aStmt) : fDb(aDb), fStmt(aStmt)
{
  // Steps to the first row at once, so Eof is meaningful from the start. When that raises, the
  // destructor does not run for the unfinished object, so the statement is finalized here.
  try {
    Next();
  } catch (...) {
    sqlite3_finalize(fStmt);
    fStmt = nullptr;
    throw;
  }
}

TSQLiteQuery::TSQLiteQuery(TSQLiteQuery &&aOther) noexcept : fDb(aOther.fDb), fStmt(aOther.fStmt), fEof(aOther.fEof)
{
  // The source gives up the statement and reads as ended, so it is finalized once only.
  aOther.fStmt = nullptr;
  aOther.fEof = true;
}

TSQLiteQuery &TSQLiteQuery::operator=(TSQLiteQuery &&aOther) noexcept
{
  // Without this test, assigning a query to itself would finalize the statement it goes on using.
  if (this != &aOther) {
    sqlite3_finalize(fStmt);
    fDb = aOther.fDb;
    fStmt = aOther.fStmt;
    fEof = aOther.fEof;
    aOther.fStmt = nullptr;
    aOther.fEof = true;
  }
  return *this;
}

TSQLiteQuery::~TSQLiteQuery()
{
  sqlite3_finalize(fStmt);
}

void TSQLiteQuery::Next()
{
  if (!fStmt) {
    fEof = true;
    return;
  }
  const int rc = sqlite3_step(fStmt);
  if (rc == SQLITE_ROW) {
    fEof = false;
  } else if (rc == SQLITE_DONE) {
    fEof = true;
  } else {
    // Set before raising, so after a caught error the query offers no row to read.
    fEof = true;
    fDb->Raise(rc, sqlite3_sql(fStmt) ? sqlite3_sql(fStmt) : "");
  }
}

int TSQLiteQuery::ColumnCount() const
{
  return fStmt ? sqlite3_column_count(fStmt) : 0;
}

// Compares with regard to case. The -1 for an unknown name is turned down by Valid, so the field
// reads as NULL.
int TSQLiteQuery::FieldIndex(const std::string &aName) const
{
  for (int i = 0; i < ColumnCount(); ++i)
    if (aName == sqlite3_column_name(fStmt, i))
      return i;
  return -1;
}

// Guards the field readers: SQLite leaves reading a column undefined when no row is current or the
// index is out of range.
bool TSQLiteQuery::Valid(int aIndex) const
{
  return fStmt && !fEof && aIndex >= 0 && aIndex < sqlite3_column_count(fStmt);
}

bool TSQLiteQuery::FieldIsNull(int aIndex) const
{
  return !Valid(aIndex) || sqlite3_column_type(fStmt, aIndex) == SQLITE_NULL;
}

std::string TSQLiteQuery::FieldAsText(int aIndex) const
{
  if (FieldIsNull(aIndex))
    return {};
  // The text is fetched before its size because the call may convert the value, and the byte count
  // must describe the converted form. Using that count keeps zero bytes inside the text.
  const auto *lText = reinterpret_cast<const char *>(sqlite3_column_text(fStmt, aIndex));
  return lText ? std::string(lText, size_t(sqlite3_column_bytes(fStmt, aIndex))) : std::string();
}

int64_t TSQLiteQuery::FieldAsInt(int aIndex) const
{
  return FieldIsNull(aIndex) ? 0 : sqlite3_column_int64(fStmt, aIndex);
}

double TSQLiteQuery::FieldAsDouble(int aIndex) const
{
  return FieldIsNull(aIndex) ? 0.0 : sqlite3_column_double(fStmt, aIndex);
}
