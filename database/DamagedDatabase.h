#pragma once
// A database file SQLite calls damaged is moved aside, never deleted: the
// user may still get something out of it.

#include <QString>

// Moves aFile and its journal files to "<aFile>.damaged-<yyyyMMdd-hhmmss>"
// (with "-2", "-3", ... when that is taken) and returns the new name. Raises
// (KelnoException) "The damaged <aWhat> ... could not be moved aside" when
// the file cannot be moved.
QString MoveDamagedDatabaseAside(const QString &aFile, const QString &aWhat);
