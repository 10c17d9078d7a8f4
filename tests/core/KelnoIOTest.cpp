#include "core/KelnoIO.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class KelnoIOTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QFile::remove(LogFileName());
    Settings.LogActions = false;
    CommandLineProcessing = false;
  }
  void TearDown() override { SetUp(); }

  static QByteArray RawLog()
  {
    QFile lFile(LogFileName());
    return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
  }
  // Its lines; the last one's line break, which every line has, cut off.
  static QByteArray Log()
  {
    QByteArray lLog = RawLog();
    if (!lLog.isEmpty()) {
      EXPECT_TRUE(lLog.endsWith("\r\n")) << "the last line ends with a line break";
      lLog.chop(2);
    }
    return lLog;
  }
  static void WriteLog(const QByteArray &aContent)
  {
    QDir().mkpath(QFileInfo(LogFileName()).absolutePath());
    QFile lFile(LogFileName());
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    lFile.write(aContent);
  }
};

// Lines of n bytes each ("Lnnnnn xxx..."), separated by CR LF.
QByteArray Lines(int aCount, int aLength)
{
  QByteArray lLog;
  for (int i = 0; i < aCount; ++i) {
    if (i)
      lLog += "\r\n";
    QByteArray lLine = "L" + QByteArray::number(i).rightJustified(5, '0') + ' ';
    lLog += lLine.leftJustified(aLength, 'x');
  }
  return lLog;
}

} // namespace

TEST_F(KelnoIOTest, LinesAreWrittenOnlyWhenLoggingIsOnOrForced)
{
  WriteMessageToLogFile(QStringLiteral("quiet"));
  EXPECT_FALSE(QFile::exists(LogFileName()));

  WriteMessageToLogFile(QStringLiteral("first"), true);
  Settings.LogActions = true;
  WriteMessageToLogFile(QStringLiteral("second"));
  Settings.LogActions = false;
  CommandLineProcessing = true;
  WriteMessageToLogFile(QStringLiteral("third \u00e9"));

  const QString lLog = QString::fromUtf8(Log());
  const QStringList lLines = lLog.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lLines.size(), 3) << qPrintable(lLog);
  const QString lMessages[] = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third \u00e9")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(lLines[i].endsWith(QLatin1Char(' ') + lMessages[i])) << qPrintable(lLines[i]);
    EXPECT_TRUE(lLines[i].contains(QRegularExpression(QStringLiteral("\\d+:\\d\\d:\\d\\d ")))) << qPrintable(lLines[i]);
  }
}

TEST_F(KelnoIOTest, OversizedLogIsCutToWholeLines)
{
  // 50,000 bytes exactly stays; one byte more is cut.
  const struct {
    qsizetype Size;
    bool Cut;
  } kCases[] = {{kLogFileMaxSize, false}, {kLogFileMaxSize + 1, true}};
  for (const auto &c : kCases) {
    QByteArray lLog = Lines(600, 98); // lines of 100 bytes with their break
    lLog = lLog.left(c.Size - 1);
    lLog[lLog.size() - 1] = 'y';
    lLog += 'z';
    ASSERT_EQ(lLog.size(), c.Size);
    WriteLog(lLog);
    LimitLogFileSize();
    const QByteArray lAfter = RawLog();
    if (!c.Cut) {
      EXPECT_EQ(lAfter, lLog);
      continue;
    }
    EXPECT_LT(lAfter.size(), kLogFileCutSize);
    // It starts with the first line that begins after a break in the last
    // 40,000 bytes, and its last line ends with a break.
    const QByteArray lTail = lLog.right(kLogFileCutSize);
    const qsizetype lBreak = lTail.indexOf("\r\n");
    EXPECT_EQ(lAfter, lTail.mid(lBreak + 2) + "\r\n");
    EXPECT_TRUE(lAfter.startsWith('L'));
  }
}

// A log an older release wrote ends without a line break: the next line
// starts on a line of its own.
TEST_F(KelnoIOTest, ALogWithoutItsLastLineBreakGetsOneFirst)
{
  WriteLog("01/01/2026 10:00:00 [1] old");
  WriteMessageToLogFile(QStringLiteral("new"), true);
  const QList<QByteArray> lLines = Log().split('\n');
  ASSERT_EQ(lLines.size(), 2);
  EXPECT_EQ(lLines[0], "01/01/2026 10:00:00 [1] old\r");
  EXPECT_TRUE(lLines[1].endsWith(" new"));
}

TEST_F(KelnoIOTest, AppendBeyondTheLimitCutsAndKeepsTheNewLine)
{
  WriteLog(Lines(499, 98) + "\r\n" + QByteArray(98, 'q')); // 49,998 bytes
  WriteMessageToLogFile(QStringLiteral("newest"), true);
  const QByteArray lLog = Log();
  EXPECT_LT(lLog.size(), kLogFileCutSize);
  EXPECT_TRUE(lLog.endsWith(" newest"));
  for (const QByteArray &lLine : lLog.split('\n')) {
    const QByteArray lText = lLine.trimmed();
    EXPECT_TRUE(lText.size() == 98 || lText.endsWith(" newest")) << lText.constData();
  }
}

TEST_F(KelnoIOTest, EightThreadsLogWholeLines)
{
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 400; // enough to pass the size limit several times
  std::vector<std::thread> lThreads;
  for (int t = 0; t < kThreads; ++t)
    lThreads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i)
        WriteMessageToLogFile(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(60, QLatin1Char('.')), true);
    });
  for (std::thread &lThread : lThreads)
    lThread.join();

  const QString lLog = QString::fromUtf8(Log());
  EXPECT_LE(lLog.size(), kLogFileMaxSize);
  const QRegularExpression lWhole(QStringLiteral("^.+ thread \\d line \\d+ \\.{60}$"));
  const QStringList lLines = lLog.split(QStringLiteral("\r\n"));
  EXPECT_GT(lLines.size(), 100);
  for (const QString &lLine : lLines)
    EXPECT_TRUE(lWhole.match(lLine).hasMatch()) << qPrintable(lLine);
}

TEST_F(KelnoIOTest, UnwritableLogNeverThrowsAndComplainsOnce)
{
  // The data folder lies below a plain file, so the log cannot be created.
  QTemporaryDir lDir;
  QFile lBlocker(lDir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(lBlocker.open(QIODevice::WriteOnly));
  lBlocker.close();
  const QByteArray lOldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", lBlocker.fileName().toLocal8Bit() + "/data");
  PublishLogSettings();

  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(WriteMessageToLogFile(QStringLiteral("one"), true));
  EXPECT_NO_THROW(WriteMessageToLogFile(QStringLiteral("two"), true));
  EXPECT_NO_THROW(LimitLogFileSize());
  const std::string lErr = testing::internal::GetCapturedStderr();
  qputenv("XDG_DATA_HOME", lOldData);
  PublishLogSettings();

  EXPECT_NE(lErr.find("kelno.log"), std::string::npos) << lErr;
  EXPECT_EQ(lErr.find("kelno.log"), lErr.rfind("kelno.log")) << lErr;
}

// Workers log while the options change LogActions: they go by what was
// published when the run started (ThreadSanitizer sees no race).
TEST_F(KelnoIOTest, SettingsWrittenDuringARunDoNotReachWorkers)
{
  Settings.LogActions = true;
  PublishLogSettings();
  std::thread lWorker([] {
    for (int i = 0; i < 50; ++i)
      WriteMessageToLogFile(QStringLiteral("worker %1").arg(i));
  });
  for (int i = 0; i < 200; ++i)
    Settings.LogActions = (i % 2) == 0;
  lWorker.join();
  EXPECT_EQ(Log().count(" worker "), 50);
  Settings.LogActions = false;
  PublishLogSettings();
}

TEST_F(KelnoIOTest, ControlCharactersInAMessageNeverStartALine)
{
  WriteMessageToLogFile(QStringLiteral("Renamed \"a\r\n01-01-2026 12:00:00 forged\x1b[2J\tb.jpg\""), true);
  const QByteArray lLog = Log();
  EXPECT_FALSE(lLog.contains('\n')) << lLog.constData();
  EXPECT_TRUE(lLog.endsWith("Renamed \"a\\r\\n01-01-2026 12:00:00 forged\\x1b[2J\tb.jpg\"")) << lLog.constData();
}

// A name's line break and the characters that reorder text read the same in
// every line, whichever way the line came: none is taken for the layout of a
// box's message, and none makes a line read other than it is stored.
TEST_F(KelnoIOTest, NamesReadTheSameInEveryLine)
{
  const QString lName = QStringLiteral("a\nb\u202Ecod.exe\u2066\u2028x\u0085");
  const QString lShown = QStringLiteral("a\\nb\\u202ecod.exe\\u2066\\u2028x\\u0085");
  CommandLineProcessing = true;
  testing::internal::CaptureStderr();
  WriteMessageToLogFile(QStringLiteral("Running: '") + lName + QLatin1Char('\''));
  KelnoLogError(QStringLiteral("Unable to open \"%1\".\n\nThe file is gone.").arg(lName));
  KelnoLogWarning(QStringLiteral("\"%1\" is left out.").arg(lName));
  const QString lErr = QString::fromStdString(testing::internal::GetCapturedStderr());
  const QStringList lLines = QString::fromUtf8(Log()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lLines.size(), 3) << Log().constData();
  EXPECT_TRUE(lLines[0].endsWith(QStringLiteral("Running: '") + lShown + QLatin1Char('\'')));
  EXPECT_TRUE(lLines[1].endsWith(QStringLiteral("Error: Unable to open \"%1\". The file is gone.").arg(lShown)))
      << qPrintable(lLines[1]);
  EXPECT_TRUE(lLines[2].endsWith(QStringLiteral("Warning: \"%1\" is left out.").arg(lShown)));
  for (const QString &lLine : lLines)
    for (const QChar c : lLine)
      EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7F) << qPrintable(lLine);
  // Unattended, the error and the warning reach stderr as the log has them.
  EXPECT_EQ(lErr, QStringLiteral("Kelno: Error: Unable to open \"%1\". The file is gone.\nKelno: Warning: \"%1\" is "
                                 "left out.\n")
                      .arg(lShown));
}

// An unattended run gives a warning once for each cause (its text apart from
// the names in it) and counts the rest at its end, naming each; errors each
// stay.
TEST_F(KelnoIOTest, RepeatedWarningsAreGivenOnceWithTheirCount)
{
  SetCommandLineProcessing(true);
  testing::internal::CaptureStderr();
  QStringList lOthers;
  for (int i = 0; i < 364; ++i) {
    KelnoLogWarning(QStringLiteral("The picture \"p%1.jpg\" could not be made and is left out of the pages.").arg(i));
    if (i > 0)
      lOthers << QStringLiteral("\"p%1.jpg\"").arg(i);
    if (i < 3)
      KelnoLogError(QStringLiteral("Unable to save \"p%1.jpg\": No space left on device").arg(i));
  }
  KelnoLogWarning(QStringLiteral("The picture \"q.jpg\" is damaged."));
  for (const char *lLink : {"a.html", "b.html", "c.html"})
    KelnoLogLeftOut(QStringLiteral("Left out: \"Link: %1\" of \"g.kln\".").arg(QLatin1String(lLink)));
  SetCommandLineProcessing(false); // the run ends
  WriteRepeatedWarningCounts();    // counted once
  const QString lErr = QString::fromStdString(testing::internal::GetCapturedStderr());
  QStringList lMessages;
  static const QRegularExpression kMessage(QStringLiteral("^.+ \\[\\d+\\] (.*)$"));
  for (const QString &lLine : QString::fromUtf8(Log()).split(QStringLiteral("\r\n")))
    lMessages << kMessage.match(lLine).captured(1);
  const QStringList lExpected = {
      QStringLiteral("Warning: The picture \"p0.jpg\" could not be made and is left out of the pages."),
      QStringLiteral("Error: Unable to save \"p0.jpg\": No space left on device"),
      QStringLiteral("Error: Unable to save \"p1.jpg\": No space left on device"),
      QStringLiteral("Error: Unable to save \"p2.jpg\": No space left on device"),
      QStringLiteral("Warning: The picture \"q.jpg\" is damaged."),
      QStringLiteral("Warning: Left out: \"Link: a.html\" of \"g.kln\"."),
      QStringLiteral("Warning: 363 more warnings of the same cause as this one: The picture \"p0.jpg\" could not be "
                     "made and is left out of the pages. Also for: %1.")
          .arg(lOthers.join(QStringLiteral("; "))),
      QStringLiteral("Warning: 2 more warnings of the same cause as this one: Left out: \"Link: a.html\" of "
                     "\"g.kln\". Also for: \"Link: b.html\", \"g.kln\"; \"Link: c.html\", \"g.kln\"."),
  };
  EXPECT_EQ(lMessages, lExpected);
  QStringList lPrinted;
  for (const QString &m : lExpected)
    lPrinted << QStringLiteral("Kelno: ") + m;
  EXPECT_EQ(lErr, lPrinted.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Two runs share the log: each line carries its run's tag. A cut keeps this
// run's opening line, errors and warnings and its latest lines; the other
// run's lines and this run's routine lines go first.
TEST_F(KelnoIOTest, ACutKeepsTheRunsOpeningItsErrorsAndItsEnd)
{
  QByteArray lOther;
  for (int i = 0; lOther.size() < 30000; ++i)
    lOther += "01/01/2026 10:00:00 [1] "
              + (i == 0 ? QByteArray("Creating gallery for /other") : "Made o" + QByteArray::number(i) + ".jpg")
              + "\r\n";
  WriteLog(lOther + "01/01/2026 10:00:01 [1] Error: Unable to save \"o.jpg\": No space left on device");
  CommandLineProcessing = true;
  testing::internal::CaptureStderr();
  WriteMessageToLogFile(QStringLiteral("Creating gallery for /mine"));
  for (int i = 0; i < 1500; ++i) {
    WriteMessageToLogFile(QStringLiteral("Made m%1.jpg, a routine line of this run").arg(i));
    if (i % 100 == 0)
      KelnoLogError(QStringLiteral("Unable to save \"m%1.jpg\": No space left on device").arg(i));
  }
  WriteMessageToLogFile(QStringLiteral("Creating gallery completed with 15 error(s)"));
  testing::internal::GetCapturedStderr();
  const QString lLog = QString::fromUtf8(Log());
  EXPECT_LE(lLog.size(), kLogFileMaxSize);
  const QStringList lMine =
      lLog.split(QStringLiteral("\r\n")).filter(QStringLiteral(" ") + LogRunTag() + QStringLiteral(" "));
  ASSERT_FALSE(lMine.isEmpty());
  EXPECT_TRUE(lMine.first().endsWith(QStringLiteral("Creating gallery for /mine")));
  EXPECT_EQ(lMine.filter(QStringLiteral("Error: Unable to save")).size(), 15);
  EXPECT_TRUE(lMine.last().endsWith(QStringLiteral("Creating gallery completed with 15 error(s)")));
  EXPECT_EQ(lMine.filter(QStringLiteral("Made m1499.jpg")).size(), 1);
  EXPECT_FALSE(lLog.contains(QStringLiteral("[1] Made o"))) << "the other run's routine lines go first";
  EXPECT_FALSE(lLog.contains(QStringLiteral("Made m0.jpg"))) << "this run's oldest routine lines go next";
}

// Errors and warnings are written for a box: their paragraphs share the
// log's one line, with no escaped break between them.
TEST_F(KelnoIOTest, AMessagesOwnLineBreaksJoinWithABlank)
{
  const struct {
    const char *Message, *Line;
  } kCases[] = {
      {"No target folder specified. \nSpecify a target folder.",
       "No target folder specified. Specify a target folder."},
      {"Unable to save text file \"x.css\"\r\n\r\nDisk full", "Unable to save text file \"x.css\" Disk full"},
      {"a\n\nb\rc", "a b c"},
      {"\nlead and tail\n", "lead and tail"},
      {"tab\tstays", "tab\tstays"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(JoinMessageLines(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Line)) << c.Message;
}

// Processes share no in-process lock: a cut of one between its read and its
// rename would drop a line another process appended meanwhile.
TEST_F(KelnoIOTest, ProcessesWritingPastTheCutLoseNoLine)
{
  constexpr int kProcesses = 4;
  constexpr int kLinesEach = 500; // the log is cut many times over
  std::vector<pid_t> lChildren;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t lPid = fork();
    ASSERT_GE(lPid, 0);
    if (lPid == 0) {
      for (int i = 0; i < kLinesEach; ++i)
        WriteMessageToLogFile(QStringLiteral("process %1 line %2 ").arg(p).arg(i) + QString(60, QLatin1Char('.')),
                              true);
      _exit(0);
    }
    lChildren.push_back(lPid);
  }
  for (pid_t lPid : lChildren) {
    int lStatus = 0;
    ASSERT_EQ(waitpid(lPid, &lStatus, 0), lPid);
    EXPECT_TRUE(WIFEXITED(lStatus) && WEXITSTATUS(lStatus) == 0);
  }

  // A cut drops only the oldest lines: what is left of a process is its
  // opening line and an unbroken run of its lines ending with its last one
  // (a process that ended early may have been cut away entirely).
  const QRegularExpression lWhole(QStringLiteral("^.+ process (\\d) line (\\d+) \\.{60}$"));
  std::vector<int> lNext(kProcesses, -1);
  for (const QString &lLine : QString::fromUtf8(Log()).split(QStringLiteral("\r\n"))) {
    const QRegularExpressionMatch lMatch = lWhole.match(lLine);
    ASSERT_TRUE(lMatch.hasMatch()) << qPrintable(lLine);
    const int lProcess = lMatch.captured(1).toInt();
    const int lIndex = lMatch.captured(2).toInt();
    if (lIndex == 0) // its run's opening line stays while the run has lines here
      continue;
    if (lNext[lProcess] >= 0) {
      EXPECT_EQ(lIndex, lNext[lProcess]) << "process " << lProcess << " lost a line";
    }
    lNext[lProcess] = lIndex + 1;
  }
  int lPresent = 0;
  for (int p = 0; p < kProcesses; ++p)
    if (lNext[p] >= 0) {
      ++lPresent;
      EXPECT_EQ(lNext[p], kLinesEach) << "process " << p;
    }
  EXPECT_GT(lPresent, 0);
}
