#pragma once
// The tests run as root, whom no file permission stops. What a user meets
// with a file they may not write is tried in a run of the same test as the
// account "nobody" (uid 65534): the test sees the variable it is given and
// does the user's part there.

#include <QMap>
#include <QString>

struct TChildRun {
  int ExitCode = -1; // -1: it did not run or end
  QString Output;    // standard output and error together
};

// Runs the current test of this program again as "nobody", with
// aEnvironment added. The folders from aFolder up to the test's temporary
// root are opened for others to pass (not to read or write), so the child
// reaches the files the test made.
TChildRun RunThisTestAsNobody(const QString &aFolder, const QMap<QString, QString> &aEnvironment);
// Why this test program cannot run as "nobody" here (no setpriv, not root,
// or a build folder nobody may enter, as in a private temporary folder);
// empty when it can.
QString CannotRunThisTestAsNobody();
