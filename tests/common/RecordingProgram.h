#pragma once
// Stand-ins for the programs Kelno starts (browsers, editors, the mail
// program): they write what they were given where a test can read it.

#include "common/TestUtil.h"

#include <QString>
#include <QStringList>

// An executable script aName in aFolder that writes its arguments, one a
// line, into aRecord (argument count first with aCountFirst). The record
// appears whole, through a rename, so a reader never sees half of it.
QString RecordingProgram(const TTempFolder &aFolder, const QString &aName, const QString &aRecord,
                         bool aCountFirst = false);
// The lines of aRecord once it exists, waiting up to ten seconds.
QStringList WaitForRecordedLines(const QString &aRecord);
