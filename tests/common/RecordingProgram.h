#pragma once
// Stand-ins for the programs Kelno starts (browsers, editors, the mail
// program): they write what they were given where a test can read it.

#include "common/TestUtil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// An executable script aName in aFolder that writes its arguments, one a
// line, into aRecord (argument count first with aCountFirst). The record
// appears whole, through a rename, so a reader never sees half of it.
QString RecordingProgram(const TTempFolder &aFolder, const QString &aName, const QString &aRecord,
                         bool aCountFirst = false);
// The lines of aRecord once it exists, waiting up to ten seconds.
QStringList WaitForRecordedLines(const QString &aRecord);

// A stand-in for the desktop's opener: "bin/xdg-open" in aFolder adds a
// line to its record on each run, its process number and its argument, and
// ends with aExitCode.
class TOpenerStandIn {
public:
  TOpenerStandIn(const TTempFolder &aFolder, int aExitCode);
  // The folder to put first in PATH.
  const QString &Folder() const { return fFolder; }
  // At least aRuns runs recorded, each ended and reaped by the program that
  // started it: that program has then heard how each ended and acted on it.
  bool Settled(size_t aRuns) const;
  // The argument of each run so far.
  QStringList Handed() const;

private:
  struct TRun {
    qint64 Pid = 0;
    QString Argument;
  };
  std::vector<TRun> Runs() const;
  QString fFolder;
  QString fRecord;
};

// The stand-in for this process's own openings: first in PATH, and the
// opener watched, while it lives.
class TWatchedOpenerStandIn : public TOpenerStandIn {
public:
  TWatchedOpenerStandIn(const TTempFolder &aFolder, int aExitCode);
  ~TWatchedOpenerStandIn();
  TWatchedOpenerStandIn(const TWatchedOpenerStandIn &) = delete;
  TWatchedOpenerStandIn &operator=(const TWatchedOpenerStandIn &) = delete;

private:
  QByteArray fPath;
};
