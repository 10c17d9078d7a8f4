#include "core/KelnoErrors.h"
#include "common/TestUtil.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/KelnoIO.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <thread>

namespace {

QStringList LogMessages()
{
  QFile lFile(LogFileName());
  if (!lFile.open(QIODevice::ReadOnly))
    return {};
  QStringList lMessages;
  // Each line is "<date> <time> [<run>] <message>"; the message follows the run's tag.
  static const QRegularExpression kStamp(QStringLiteral("^.*?\\d+:\\d\\d:\\d\\d\\S* (?:[AaPp][Mm] )?\\[\\d+\\] "));
  for (const QString &lLine : QString::fromUtf8(lFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    lMessages << QString(lLine).remove(kStamp);
  return lMessages;
}

struct TFakeProgressWindow : TFormActionProgressIntf {
  QStringList Errors, Warnings;
  std::thread::id Thread;
  void AddErrorToLog(const QString &aMessage) override
  {
    Errors << aMessage;
    Thread = std::this_thread::get_id();
  }
  void AddWarningToLog(const QString &aMessage) override { Warnings << aMessage; }
};

class KelnoErrorsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QFile::remove(LogFileName());
    Settings = TKelnoSettings();
    fPreviousTerminate = SetTerminateHandler([this](int aCode) { ExitCodes.push_back(aCode); });
  }
  void TearDown() override
  {
    SetCommandLineProcessing(false);
    FormActionProgress = nullptr;
    SetTerminateHandler(fPreviousTerminate);
    QFile::remove(LogFileName());
  }
  std::vector<int> ExitCodes;

private:
  TTerminateHandler fPreviousTerminate;
};

} // namespace

TEST_F(KelnoErrorsTest, CommandLineDialogsAnswerThemselvesAndLog)
{
  SetCommandLineProcessing(true);
  const struct {
    TMsgDlgButtons Buttons;
    int Result;
    const char *Line;
  } kCases[] = {
      {MsgDlgButtons({mbYes, mbNo, mbCancel}), mrYes, "Dialog [Clicked Yes]: question"},
      {MsgDlgButtons({mbOK, mbCancel}), mrOk, "Dialog [Clicked OK]: question"},
      {MsgDlgButtons({mbYes, mbOK}), mrOk, "Dialog [Clicked OK]: question"},
      {MsgDlgButtons({mbNo}), mrNone, "Dialog [Clicked None]: question"},
  };
  for (const auto &c : kCases) {
    QFile::remove(LogFileName());
    EXPECT_EQ(KelnoDialog(QStringLiteral("question"), mtConfirmation, c.Buttons), c.Result);
    EXPECT_EQ(LogMessages(), QStringList{QLatin1String(c.Line)});
  }
  // Questions asked directly through the dialog service are answered too.
  QFile::remove(LogFileName());
  bool lCond = true;
  EXPECT_EQ(CondMessageDlg(QStringLiteral("sure?"), mtWarning, MsgDlgButtons({mbYes, mbNo}), lCond), mrYes);
  EXPECT_EQ(LogMessages(), QStringList{QStringLiteral("Dialog [Clicked Yes]: sure?")});
}

TEST_F(KelnoErrorsTest, InteractiveDialogsGoThroughTheService)
{
  TScriptedDialogService lScript;
  TScopedDialogService lScope(&lScript);
  lScript.Push(mrNo);
  EXPECT_EQ(KelnoDialog(QStringLiteral("save?"), mtConfirmation, MsgDlgButtons({mbYes, mbNo})), mrNo);
  ASSERT_EQ(lScript.Asked.size(), 1u);
  EXPECT_EQ(lScript.Asked[0].Msg, QStringLiteral("save?"));
  EXPECT_FALSE(QFile::exists(LogFileName()));
}

TEST_F(KelnoErrorsTest, KelnoExceptionDuringCommandLineEndsTheRunWithFailure)
{
  SetCommandLineProcessing(true);
  EXPECT_THROW(KelnoException(QStringLiteral("no gallery")), EKelnoException);
  EXPECT_EQ(LogMessages(), (QStringList{"Error: no gallery", "Terminating Kelno"}));
  EXPECT_EQ(ExitCodes, std::vector<int>{kExitCodeTerminated});

  QFile::remove(LogFileName());
  try {
    InternalError(QStringLiteral("bad state"));
    FAIL();
  } catch (const EKelnoException &) {
    FAIL() << "an internal error is no EKelnoException";
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), "Internal error: bad state");
  }
  EXPECT_EQ(LogMessages(), (QStringList{"Error: Internal error: bad state", "Terminating Kelno"}));
}

TEST_F(KelnoErrorsTest, KelnoExceptionInteractiveOnlyRaises)
{
  EXPECT_THROW(KelnoException(QStringLiteral("oops")), EKelnoException);
  EXPECT_TRUE(ExitCodes.empty());
  EXPECT_FALSE(QFile::exists(LogFileName()));
}

TEST_F(KelnoErrorsTest, ProceedQuestion)
{
  // Unattended: yes, without a window.
  SetCommandLineProcessing(true);
  EXPECT_TRUE(KelnoExceptionProceed(QStringLiteral("broken.jpg"), QStringLiteral("Proceed creating the gallery?")));
  EXPECT_EQ(LogMessages(), (QStringList{"Error: broken.jpg", "Question: Proceed creating the gallery? Answer: Yes."}));
  SetCommandLineProcessing(false);

  Settings.LogActions = true;
  TScriptedDialogService lScript;
  TScopedDialogService lScope(&lScript);
  const struct {
    int Answer;
    bool Always;
    bool Result;
    bool WarnAfter;
    const char *LastLine;
  } kCases[] = {
      {mrYes, false, true, true, "Question: q Answer: Yes."},
      {mrNo, true, false, true, "Question: q Answer: No."},
      {mrNone, true, true, true, nullptr},
      {mrYes, true, true, false, "Question: q Answer: Yes."},
  };
  for (const auto &c : kCases) {
    QFile::remove(LogFileName());
    Settings.WarnOnGalleryCreationExceptions = true;
    lScript.Push(c.Answer, c.Always);
    EXPECT_EQ(KelnoExceptionProceed(QStringLiteral("m"), QStringLiteral("q")), c.Result);
    EXPECT_EQ(Settings.WarnOnGalleryCreationExceptions, c.WarnAfter);
    const QStringList lLog = LogMessages();
    if (c.LastLine)
      EXPECT_EQ(lLog, (QStringList{"Error: m", QLatin1String(c.LastLine)}));
    else
      EXPECT_TRUE(lLog.isEmpty());
  }
  EXPECT_EQ(lScript.Asked.back().Msg, QStringLiteral("m\n\nq"));
  EXPECT_EQ(lScript.Asked.back().CheckMsg, QStringLiteral("Always proceed"));
  EXPECT_FALSE(lScript.Asked.back().CheckState);
}

TEST_F(KelnoErrorsTest, ErrorsReachTheRunWindowFromAnyThread)
{
  TFakeProgressWindow lWindow;
  FormActionProgress = &lWindow;
  KelnoLogError(QStringLiteral("e1"));
  KelnoLogWarning(QStringLiteral("w1"));
  EXPECT_FALSE(QFile::exists(LogFileName())); // logging is off
  EXPECT_EQ(lWindow.Errors, QStringList{QStringLiteral("e1")});
  EXPECT_EQ(lWindow.Warnings, QStringList{QStringLiteral("w1")});

  // The worker never waits for this thread: joining it without serving
  // events finishes, and the line arrives once events are served.
  std::thread lWorker([] { KelnoLogError(QStringLiteral("from worker")); });
  lWorker.join();
  EXPECT_EQ(lWindow.Errors.last(), QStringLiteral("e1"));
  QCoreApplication::processEvents();
  EXPECT_EQ(lWindow.Errors.last(), QStringLiteral("from worker"));
  EXPECT_EQ(lWindow.Thread, std::this_thread::get_id());
}

TEST_F(KelnoErrorsTest, GuardTurnsExceptionsIntoBoxes)
{
  TScriptedDialogService lScript;
  TScopedDialogService lScope(&lScript);
  lScript.Push(mrOk);
  lScript.Push(mrOk);
  EXPECT_TRUE(RunGuarded([] {}));
  EXPECT_FALSE(RunGuarded([] { throw EKelnoException(QStringLiteral("plain")); }));
  EXPECT_FALSE(RunGuarded([] { throw std::out_of_range("index 7"); }));
  ASSERT_EQ(lScript.Asked.size(), 2u);
  EXPECT_EQ(lScript.Asked[0].Msg, QStringLiteral("plain"));
  EXPECT_EQ(lScript.Asked[0].DlgType, mtError);
  // The message alone, and where the log is; never the kind of failure.
  EXPECT_EQ(lScript.Asked[1].Msg, QStringLiteral("index 7\n\nLog file: ") + LogFileName());
  // The unexpected one is logged even with logging off.
  EXPECT_EQ(LogMessages(), QStringList{QStringLiteral("Error: index 7")});
}
