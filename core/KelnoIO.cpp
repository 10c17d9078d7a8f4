#include "core/KelnoIO.h"
#include "platform/SaveFileCommit.h"

#include "core/Globals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::mutex gLogLock;
std::atomic<bool> gLogFailureReported{false};
// What workers know of the settings: published by the user-interface thread,
// which alone writes the settings.
std::atomic<bool> gLogActions{false};
QString gLogFileName; // under gLogLock; empty until first needed

bool OnUserInterfaceThread()
{
  const QCoreApplication *lApp = QCoreApplication::instance();
  return !lApp || QThread::currentThread() == lApp->thread();
}

bool LogActionsOn()
{
  if (OnUserInterfaceThread())
    gLogActions = Settings.LogActions;
  return gLogActions;
}

// Caller holds gLogLock.
const QString &LogFileNameLocked()
{
  if (gLogFileName.isEmpty())
    gLogFileName = KelnoUserDataPath() + QStringLiteral("kelno.log");
  return gLogFileName;
}

void ReportLogFailure(const QString &aFileName, const QString &aReason)
{
  if (gLogFailureReported.exchange(true))
    return;
  std::fprintf(stderr, "Kelno: cannot write the log file %s: %s\n", qPrintable(aFileName), qPrintable(aReason));
}

// The user's short date and long time, without a time-zone name.
QString LogTimeStamp()
{
  const QLocale lLocale = QLocale::system();
  QString lTimeFormat = lLocale.timeFormat(QLocale::LongFormat);
  lTimeFormat.remove(QLatin1Char('t'));
  lTimeFormat = lTimeFormat.trimmed();
  const QDateTime lNow = QDateTime::currentDateTime();
  return lLocale.toString(lNow.date(), QLocale::ShortFormat) + QLatin1Char(' ')
         + lLocale.toString(lNow.time(), lTimeFormat);
}

// Holds the lock file beside the log, which every Kelno process takes before
// appending or cutting: a cut reads, copies and renames, so an append of
// another process between read and rename would be lost. Without a lock file
// (a read-only folder) the write goes on unlocked, as the in-process lock
// still orders this process's own lines.
class TLogFileLock {
public:
  explicit TLogFileLock(const QString &aLogFileName)
  {
    const QByteArray lName = QFile::encodeName(aLogFileName + QStringLiteral(".lock"));
    fFile = ::open(lName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fFile < 0)
      return;
    while (::flock(fFile, LOCK_EX) != 0)
      if (errno != EINTR)
        break;
  }
  ~TLogFileLock()
  {
    if (fFile >= 0)
      ::close(fFile); // releases the lock
  }
  TLogFileLock(const TLogFileLock &) = delete;
  TLogFileLock &operator=(const TLogFileLock &) = delete;

private:
  int fFile = -1;
};

// Where the kept part of an oversized log begins: the first character of the
// first line that starts after a line break in its last 40,000 bytes.
qsizetype CutPosition(const QByteArray &aLog)
{
  const qsizetype lSize = aLog.size();
  qsizetype lPos = lSize - kLogFileCutSize;
  while (lPos < lSize && aLog[lPos] != '\n' && aLog[lPos] != '\r')
    ++lPos;
  while (lPos < lSize && (aLog[lPos] == '\n' || aLog[lPos] == '\r' || aLog[lPos] == ' '))
    ++lPos;
  return lPos;
}

// Caller holds gLogLock.
void CutLogLocked(const QString &aFileName)
{
  QFile lIn(aFileName);
  if (!lIn.exists())
    return;
  if (!lIn.open(QIODevice::ReadOnly)) {
    ReportLogFailure(aFileName, lIn.errorString());
    return;
  }
  const QByteArray lLog = lIn.readAll();
  lIn.close();
  if (lLog.size() <= kLogFileMaxSize)
    return;
  TSaveFile lOut(aFileName);
  if (!lOut.open(QIODevice::WriteOnly) || lOut.write(lLog.mid(CutPosition(lLog))) < 0 || !CommitSaveFile(lOut))
    ReportLogFailure(aFileName, lOut.errorString());
}

void AppendLocked(const QString &aFileName, const QString &aLine)
{
  QFile lFile(aFileName);
  const bool lExists = lFile.exists();
  if (!lFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
    ReportLogFailure(aFileName, lFile.errorString());
    return;
  }
  const QByteArray lBytes = ((lExists ? QStringLiteral("\r\n") : QString()) + aLine).toUtf8();
  if (lFile.write(lBytes) != lBytes.size() || !lFile.flush()) {
    ReportLogFailure(aFileName, lFile.errorString());
    return;
  }
  const qint64 lSize = lFile.size();
  lFile.close();
  if (lSize > kLogFileMaxSize)
    CutLogLocked(aFileName);
}

} // namespace

// A name may hold any character but "/" and NUL: a line break in one must not
// start a forged line, so every control character becomes a visible escape.
QString EscapeControlCharacters(const QString &aMessage)
{
  QString lResult;
  lResult.reserve(aMessage.size());
  for (const QChar lChar : aMessage) {
    const char16_t lCode = lChar.unicode();
    if (lCode == u'\r')
      lResult += QStringLiteral("\\r");
    else if (lCode == u'\n')
      lResult += QStringLiteral("\\n");
    else if (lCode == u'\t')
      lResult += lChar;
    else if (lCode < 0x20 || lCode == 0x7F)
      lResult += QStringLiteral("\\x%1").arg(int(lCode), 2, 16, QLatin1Char('0'));
    else
      lResult += lChar;
  }
  return lResult;
}

QString JoinMessageLines(const QString &aMessage)
{
  QString lResult;
  lResult.reserve(aMessage.size());
  bool lBreakBefore = false;
  for (const QChar lChar : aMessage) {
    if (lChar == u'\r' || lChar == u'\n') {
      lBreakBefore = true;
      continue;
    }
    if (lBreakBefore && !lResult.isEmpty() && !lResult.back().isSpace() && !lChar.isSpace())
      lResult += QLatin1Char(' ');
    lBreakBefore = false;
    lResult += lChar;
  }
  return lResult;
}

QString LogFileName()
{
  std::lock_guard<std::mutex> lLock(gLogLock);
  return LogFileNameLocked();
}

void PublishLogSettings()
{
  gLogActions = Settings.LogActions;
  const QString lFileName = KelnoUserDataPath() + QStringLiteral("kelno.log");
  std::lock_guard<std::mutex> lLock(gLogLock);
  gLogFileName = lFileName;
}

void WriteMessageToLogFile(const QString &aMessage, bool aForceLog)
{
  if (!CommandLineProcessing && !aForceLog && !LogActionsOn())
    return;
  try {
    const QString lLine = LogTimeStamp() + QLatin1Char(' ') + EscapeControlCharacters(aMessage);
    std::lock_guard<std::mutex> lLock(gLogLock);
    const QString &lFileName = LogFileNameLocked();
    QDir().mkpath(QFileInfo(lFileName).absolutePath());
    TLogFileLock lFileLock(lFileName);
    AppendLocked(lFileName, lLine);
  } catch (const std::exception &e) {
    ReportLogFailure(LogFileName(), QString::fromUtf8(e.what()));
  } catch (...) {
    ReportLogFailure(LogFileName(), QStringLiteral("unknown error"));
  }
}

void LimitLogFileSize()
{
  try {
    std::lock_guard<std::mutex> lLock(gLogLock);
    TLogFileLock lFileLock(LogFileNameLocked());
    CutLogLocked(LogFileNameLocked());
  } catch (...) {
    ReportLogFailure(LogFileName(), QStringLiteral("unknown error"));
  }
}
