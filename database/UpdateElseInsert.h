#pragma once
// A per-picture or per-folder value is stored by an UPDATE keyed by its
// name, followed by an INSERT when the update found no row.

#include "database/sqlcall/SQLiteCall.h"

#include <functional>

// aParams queues the parameters; it runs before each statement, as the queue
// empties after each. True when the update found the row; the insert runs
// only when aInsert is set.
inline bool UpdateElseInsert(TSQLiteDatabase &aDb, const char *aUpdate, const char *aInsert,
                             const std::function<void(TSQLiteDatabase &)> &aParams, bool aInsertWhenMissing = true)
{
  aParams(aDb);
  aDb.ExecSQL(aUpdate);
  if (aDb.Changes() > 0)
    return true;
  if (aInsertWhenMissing && aInsert) {
    aParams(aDb);
    aDb.ExecSQL(aInsert);
  }
  return false;
}

// The same when the insert takes fewer values than the update: every value
// queued must be one its statement uses.
inline bool UpdateElseInsert(TSQLiteDatabase &aDb, const char *aUpdate, const char *aInsert,
                             const std::function<void(TSQLiteDatabase &)> &aUpdateParams,
                             const std::function<void(TSQLiteDatabase &)> &aInsertParams, bool aInsertWhenMissing)
{
  aUpdateParams(aDb);
  aDb.ExecSQL(aUpdate);
  if (aDb.Changes() > 0)
    return true;
  if (aInsertWhenMissing && aInsert) {
    aInsertParams(aDb);
    aDb.ExecSQL(aInsert);
  }
  return false;
}
