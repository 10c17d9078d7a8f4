/*
 * Converts between QString and the UTF-8 std::string of the database call layer: parameter values
 * go in through U8, and field texts, by index or by name, come out through FromU8.
 */
#pragma once
// QString at the call layer's UTF-8 boundary.

#include "database/sqlcall/SQLiteCall.h"

#include <QString>

inline std::string U8(const QString &s)
{
  return s.toStdString();
}
inline QString FromU8(const std::string &s)
{
  return QString::fromStdString(s);
}
inline void AddParam(TSQLiteDatabase &aDb, const char *aName, const QString &aValue)
{
  aDb.AddParamText(aName, U8(aValue));
}
inline QString FieldText(const TSQLiteQuery &q, int aIndex)
{
  return FromU8(q.FieldAsText(aIndex));
}
inline QString FieldText(const TSQLiteQuery &q, const char *aName)
{
  return FromU8(q.FieldAsText(aName));
}
