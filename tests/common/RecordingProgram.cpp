/*
 * Writes small shell scripts that stand in for other programs and reads back what they recorded.
 * RecordingProgram's script replaces its record whole on each run, so waiting for the file to
 * exist is enough; the opener's script appends a line a run, so its reader counts lines and looks
 * in /proc to learn which runs are over.
 */
#include "RecordingProgram.h"

#include "platform/DesktopOpen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

QString RecordingProgram(const TTempFolder &aFolder, const QString &aName, const QString &aRecord, bool aCountFirst)
{
  // aRecord stands between single quotes in the script, so its path must not contain one.
  const QString lScript = aFolder.Write(
      aName, QStringLiteral("#!/bin/sh\n{ %1for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%2.part'\n"
                            "mv '%2.part' '%2'\n")
                 .arg(aCountFirst ? QStringLiteral("echo $#; ") : QString(), aRecord)
                 .toUtf8());
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return lScript;
}

QStringList WaitForRecordedLines(const QString &aRecord)
{
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(aRecord) && t.elapsed() < 10000)
    QThread::msleep(20);
  // Empty lines are dropped: the arguments "a", "" and "b" come back as two lines, though a count
  // written first says 3. After ten seconds the read is tried even without a record.
  return QString::fromUtf8(TTempFolder::Read(aRecord)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TOpenerStandIn::TOpenerStandIn(const TTempFolder &aFolder, int aExitCode)
    : fFolder(aFolder.File(QStringLiteral("bin"))), fRecord(aFolder.File(QStringLiteral("opener-runs.txt")))
{
  // One short write a run: a reader sees whole lines only.
  const QString lScript = aFolder.Write(
      QStringLiteral("bin/xdg-open"), QStringLiteral("#!/bin/sh\nprintf '%s\\t%s\\n' \"$$\" \"$1\" >> '%1'\nexit %2\n")
                                          .arg(fRecord)
                                          .arg(aExitCode)
                                          .toUtf8());
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::vector<TOpenerStandIn::TRun> TOpenerStandIn::Runs() const
{
  std::vector<TRun> lRuns;
  // Only the first tab separates: a line of 412, tab, a, tab, b gives Pid 412 and an argument that
  // keeps its own tab.
  for (const QString &l : QString::fromUtf8(TTempFolder::Read(fRecord)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    lRuns.push_back({l.section(QLatin1Char('\t'), 0, 0).toLongLong(), l.section(QLatin1Char('\t'), 1)});
  return lRuns;
}

bool TOpenerStandIn::Settled(size_t aRuns) const
{
  // Read once, so the count and the check for ended processes concern the same runs.
  const std::vector<TRun> lRuns = Runs();
  // A process that has ended but is not reaped stays in /proc as a zombie.
  return lRuns.size() >= aRuns && std::none_of(lRuns.begin(), lRuns.end(), [](const TRun &r) {
           return QFileInfo::exists(QStringLiteral("/proc/%1").arg(r.Pid));
         });
}

QStringList TOpenerStandIn::Handed() const
{
  QStringList lHanded;
  for (const TRun &r : Runs())
    lHanded << r.Argument;
  return lHanded;
}

TWatchedOpenerStandIn::TWatchedOpenerStandIn(const TTempFolder &aFolder, int aExitCode)
    : TOpenerStandIn(aFolder, aExitCode), fPath(qgetenv("PATH"))
{
  // fPath already holds the old value here, and the base class has written the script. PATH
  // belongs to the whole process, so programs started meanwhile inherit the change.
  qputenv("PATH", Folder().toLocal8Bit() + ':' + fPath);
  SetDesktopOpenerWatched(true);
}

TWatchedOpenerStandIn::~TWatchedOpenerStandIn()
{
  SetDesktopOpenerWatched(false);
  qputenv("PATH", fPath);
}
