#include "core/KelnoIO.h"
#include "platform/FileLock.h"
#include "platform/SaveFileCommit.h"

#include "core/Globals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::mutex gLogLock;
std::atomic<bool> gLogFailureReported{false};
// What workers know of the settings: published by the user-interface thread,
// which alone writes the settings.
std::atomic<bool> gLogActions{false};
QString gLogFileName; // under gLogLock; empty until first needed

// The marks that reorder text, and the separators that break a line for
// readers that know them.
bool IsReorderingOrBreak(char16_t aCode)
{
  return aCode == 0x061C || aCode == 0x200E || aCode == 0x200F || (aCode >= 0x202A && aCode <= 0x202E)
         || (aCode >= 0x2066 && aCode <= 0x2069) || aCode == 0x2028 || aCode == 0x2029;
}

// Warnings given this command-line run, by their cause (the text apart from
// its quoted names), with how often each came back. Under gLogLock. A quoted
// "label: name" keeps its label: what was left out differs by it.
struct TRepeat {
  QString First;
  qint64 More = 0;
  QStringList Names;    // of each repeat, its quoted names
  qint64 NamesSize = 0; // their characters
  qint64 Unnamed = 0;   // repeats past the bound, only counted
};
// What a folded warning names of its repeats: every one, as long as the line
// stays readable and within what a cut of the log keeps.
constexpr qint64 kFoldedNamesSize = 8000;
std::map<QString, TRepeat> gWarnings;
std::vector<QString> gWarningOrder;
bool gCountingWarnings = false;

const QRegularExpression &QuotedNames()
{
  static const QRegularExpression kNames(QStringLiteral("\"(?:([^\"]*): )?[^\"]*\""));
  return kNames;
}

QString CauseOf(const QString &aMessage)
{
  return QString(aMessage).replace(QuotedNames(), QStringLiteral("\"\\1: \""));
}

// The quoted names of a message, as it quotes them.
QString NamesOf(const QString &aMessage)
{
  QStringList lNames;
  for (const QRegularExpressionMatch &m : QuotedNames().globalMatch(aMessage))
    lNames << m.captured();
  return lNames.join(QStringLiteral(", "));
}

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

struct TLogLine {
  QByteArray Text;
  QByteArray Tag;       // "[pid]", empty for lines of older releases
  bool Opening = false; // its run's first line in the file
  bool Told = false;    // an error, warning or answered question
  bool Kept = true;
};

bool IsToldLine(const QByteArray &aMessage)
{
  for (const char *lHead : {"Error: ", "Warning: ", "Dialog [", "Question: ", "Terminating Kelno"})
    if (aMessage.startsWith(lHead))
      return true;
  return false;
}

std::vector<TLogLine> SplitLog(const QByteArray &aLog)
{
  static const QRegularExpression kTag(QStringLiteral(" (\\[\\d+\\]) "));
  std::vector<TLogLine> lLines;
  QSet<QByteArray> lSeen;
  qsizetype lStart = 0;
  while (lStart <= aLog.size()) {
    qsizetype lEnd = aLog.indexOf('\n', lStart);
    if (lEnd < 0)
      lEnd = aLog.size();
    TLogLine l;
    l.Text = aLog.mid(lStart, lEnd - lStart);
    if (l.Text.endsWith('\r'))
      l.Text.chop(1);
    const QString lLine = QString::fromUtf8(l.Text);
    const QRegularExpressionMatch m = kTag.match(lLine);
    if (m.hasMatch()) {
      l.Tag = m.captured(1).toUtf8();
      l.Opening = !lSeen.contains(l.Tag);
      lSeen.insert(l.Tag);
      l.Told = IsToldLine(lLine.mid(m.capturedEnd()).toUtf8());
    }
    if (!l.Text.trimmed().isEmpty())
      lLines.push_back(std::move(l));
    lStart = lEnd + 1;
  }
  return lLines;
}

// What an oversized log keeps: whole lines, at most 40,000 bytes. The oldest
// go first; a run's opening line and this process's told lines only once
// nothing else is left to go, and this process's opening line never.
QByteArray CutLog(const QByteArray &aLog)
{
  std::vector<TLogLine> lLines = SplitLog(aLog);
  qint64 lSize = 0;
  for (const TLogLine &l : lLines)
    lSize += l.Text.size() + 2;
  const QByteArray lMine = LogRunTag().toUtf8();
  const auto lDrop = [&](const auto &aMayGo) {
    for (TLogLine &l : lLines) {
      if (lSize - 2 <= kLogFileCutSize)
        return;
      if (l.Kept && aMayGo(l)) {
        l.Kept = false;
        lSize -= l.Text.size() + 2;
      }
    }
  };
  lDrop([&](const TLogLine &l) { return !l.Opening && !(l.Told && l.Tag == lMine); });
  lDrop([&](const TLogLine &l) { return !(l.Opening && l.Tag == lMine); });
  QByteArray lKept;
  for (const TLogLine &l : lLines)
    if (l.Kept)
      lKept += l.Text + "\r\n";
  return lKept;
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
  if (!lOut.open(QIODevice::WriteOnly) || lOut.write(CutLog(lLog)) < 0 || !CommitSaveFile(lOut))
    ReportLogFailure(aFileName, lOut.errorString());
}

void AppendLocked(const QString &aFileName, const QString &aLine)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadWrite | QIODevice::Append)) {
    ReportLogFailure(aFileName, lFile.errorString());
    return;
  }
  // Each line ends with its line break, so that whoever reads the file (a
  // pager, tail, a script) sees the last line whole; a file of an older
  // release, whose last line has none, gets one first.
  bool lEndsOpen = false;
  if (const qint64 lOld = lFile.size(); lOld > 0 && lFile.seek(lOld - 1))
    lEndsOpen = lFile.read(1) != "\n";
  const QByteArray lBytes =
      ((lEndsOpen ? QStringLiteral("\r\n") : QString()) + aLine + QStringLiteral("\r\n")).toUtf8();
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
// start a forged line, and a character that reorders text must not make a
// line read other than it is stored, so each becomes a visible escape.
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
    else if ((lCode >= 0x80 && lCode < 0xA0) || IsReorderingOrBreak(lCode))
      lResult += QStringLiteral("\\u%1").arg(int(lCode), 4, 16, QLatin1Char('0'));
    else
      lResult += lChar;
  }
  return lResult;
}

namespace {

std::mutex gStderrLock;
QString gHeldError;        // under gStderrLock
QSet<QString> gErrorsSaid; // under gStderrLock: a box after its error repeats it
int gErrorsOnStderr = 0;
thread_local int tErrorsInLogOnly = 0;

// aMessage escaped already.
void PrintLine(const QString &aMessage)
{
  std::fprintf(stderr, "Kelno: %s\n", aMessage.toUtf8().constData());
}

// Caller holds gStderrLock.
void TellHeldLocked(const QString &aNext)
{
  const QString lHeld = std::exchange(gHeldError, {});
  if (lHeld.isEmpty())
    return;
  QString lStem = lHeld;
  while (lStem.endsWith(QLatin1Char('.')))
    lStem.chop(1);
  if (!aNext.startsWith(QStringLiteral("Error: ") + lStem)) {
    PrintLine(QStringLiteral("Error: ") + lHeld);
    gErrorsSaid.insert(QStringLiteral("Error: ") + lHeld);
  }
}

} // namespace

void TellOnStandardError(const QString &aMessage)
{
  const QString lMessage = EscapeControlCharacters(aMessage);
  std::lock_guard<std::mutex> lLock(gStderrLock);
  TellHeldLocked(lMessage);
  if (lMessage.startsWith(QLatin1String("Error: "))) {
    ++gErrorsOnStderr;
    gErrorsSaid.insert(lMessage);
  }
  PrintLine(lMessage);
}

void HoldErrorForStandardError(const QString &aMessage)
{
  const QString lMessage = EscapeControlCharacters(aMessage);
  std::lock_guard<std::mutex> lLock(gStderrLock);
  TellHeldLocked(QString());
  if (gErrorsSaid.contains(QStringLiteral("Error: ") + lMessage))
    return;
  gHeldError = lMessage;
  ++gErrorsOnStderr;
}

void TellHeldError()
{
  std::lock_guard<std::mutex> lLock(gStderrLock);
  TellHeldLocked(QString());
}

int ErrorsOnStandardError()
{
  std::lock_guard<std::mutex> lLock(gStderrLock);
  return gErrorsOnStderr;
}

TErrorsInLogOnly::TErrorsInLogOnly(bool aOn) : fOn(aOn)
{
  if (fOn)
    ++tErrorsInLogOnly;
}

TErrorsInLogOnly::~TErrorsInLogOnly()
{
  if (fOn)
    --tErrorsInLogOnly;
}

QString JoinMessageLines(const QString &aMessage)
{
  QString lResult;
  lResult.reserve(aMessage.size());
  bool lBreakBefore = false, lInName = false;
  for (const QChar lChar : aMessage) {
    if (lChar == u'"')
      lInName = !lInName;
    if ((lChar == u'\r' || lChar == u'\n') && !lInName) {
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

QString LogRunTag()
{
  static const QString kTag = QStringLiteral("[%1]").arg(qint64(getpid()));
  return kTag;
}

namespace {

// Caller holds gLogLock.
void WriteLocked(const QString &aMessage)
{
  const QString lMessage = EscapeControlCharacters(aMessage);
  // Unattended, nobody reads the log at once: what went wrong is told where
  // the caller sees it.
  if (CommandLineProcessing
      && ((lMessage.startsWith(QLatin1String("Error: ")) && tErrorsInLogOnly == 0)
          || lMessage.startsWith(QLatin1String("Warning: "))))
    TellOnStandardError(lMessage);
  const QString lLine = LogTimeStamp() + QLatin1Char(' ') + LogRunTag() + QLatin1Char(' ') + lMessage;
  const QString &lFileName = LogFileNameLocked();
  QDir().mkpath(QFileInfo(lFileName).absolutePath());
  // Every Kelno process takes the lock file beside the log before appending
  // or cutting: a cut reads, copies and renames, so an append of another
  // process between read and rename would be lost. Without a lock file (a
  // read-only folder) the write goes on unlocked, as the in-process lock
  // still orders this process's own lines.
  const TFileLock lFileLock(LockFileBeside(lFileName));
  AppendLocked(lFileName, lLine);
}

// Caller holds gLogLock. False when aMessage repeats a warning of this run.
bool FirstOfItsCause(const QString &aMessage)
{
  if (!gCountingWarnings || !CommandLineProcessing || !aMessage.startsWith(QLatin1String("Warning: ")))
    return true;
  const QString lCause = CauseOf(aMessage);
  const auto [it, lNew] = gWarnings.try_emplace(lCause, TRepeat{aMessage, 0, {}, 0, 0});
  if (lNew) {
    gWarningOrder.push_back(lCause);
    return true;
  }
  TRepeat &r = it->second;
  ++r.More;
  const QString lNames = NamesOf(aMessage);
  if (r.Unnamed == 0 && r.NamesSize + lNames.size() <= kFoldedNamesSize) {
    r.Names << lNames;
    r.NamesSize += lNames.size() + 2;
  } else {
    ++r.Unnamed;
  }
  return false;
}

} // namespace

void WriteMessageToLogFile(const QString &aMessage, bool aForceLog)
{
  if (!CommandLineProcessing && !aForceLog && !LogActionsOn())
    return;
  try {
    std::lock_guard<std::mutex> lLock(gLogLock);
    if (FirstOfItsCause(aMessage))
      WriteLocked(aMessage);
  } catch (const std::exception &e) {
    ReportLogFailure(LogFileName(), QString::fromUtf8(e.what()));
  } catch (...) {
    ReportLogFailure(LogFileName(), QStringLiteral("unknown error"));
  }
}

void CountRepeatedWarnings(bool aOn)
{
  WriteRepeatedWarningCounts();
  std::lock_guard<std::mutex> lLock(gLogLock);
  gCountingWarnings = aOn;
}

void WriteRepeatedWarningCounts()
{
  try {
    std::lock_guard<std::mutex> lLock(gLogLock);
    const QLocale lNumbers(QLocale::English, QLocale::UnitedStates);
    for (const QString &lCause : std::exchange(gWarningOrder, {})) {
      const TRepeat &r = gWarnings[lCause];
      if (r.More == 0)
        continue;
      // Each repeat by its own names: the first one's stand for none of them.
      QString lFor = r.Names.join(QStringLiteral("; "));
      if (r.Unnamed > 0)
        lFor += QStringLiteral("; and %1 more").arg(lNumbers.toString(r.Unnamed));
      WriteLocked(QStringLiteral("Warning: %1 more warning%2 of the same cause as this one: %3 Also for: %4.")
                      .arg(lNumbers.toString(r.More), r.More == 1 ? QString() : QStringLiteral("s"),
                           r.First.mid(int(qstrlen("Warning: "))), lFor));
    }
    gWarnings.clear();
  } catch (...) {
    ReportLogFailure(LogFileName(), QStringLiteral("unknown error"));
  }
}

void LimitLogFileSize()
{
  try {
    std::lock_guard<std::mutex> lLock(gLogLock);
    const TFileLock lFileLock(LockFileBeside(LogFileNameLocked()));
    CutLogLocked(LogFileNameLocked());
  } catch (...) {
    ReportLogFailure(LogFileName(), QStringLiteral("unknown error"));
  }
}
