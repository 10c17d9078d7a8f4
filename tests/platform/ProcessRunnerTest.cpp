/*
 * Real programs are run through RunProgramAndWait and StartProgramDetached, and the tests check
 * what comes back: an exit code, or whether a detached start worked. Files in a temporary folder
 * show which arguments arrived.
 */
#include "platform/ProcessRunner.h"
#include "common/TestUtil.h"

#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

TEST(ProcessRunner, ExitCodes)
{
  TTempFolder t;
  const struct {
    QString Program;
    QStringList Arguments;
    // -1 covers an empty name, a program that isn't there and one ended by a signal, so the result
    // alone can't tell these apart.
    int Expected;
  } kCases[] = {
      {"/bin/true", {}, 0},         {"/bin/false", {}, 1}, {"/bin/sh", {"-c", "exit 7"}, 7},
      {"/no/such/program", {}, -1}, {"", {}, -1},          {"/bin/sh", {"-c", "kill -9 $$"}, -1},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(RunProgramAndWait(c.Program, c.Arguments), c.Expected) << c.Program.toStdString();
}

TEST(ProcessRunner, ArgumentsReachTheProgramUnchanged)
{
  TTempFolder t;
  const QString lOut = t.File("args.txt");
  const QString lTricky = "a b; touch " + t.File("pwned") + " $(id) \"q\"";
  EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", lTricky, lOut}), 0);
  EXPECT_EQ(TTempFolder::Read(lOut), lTricky.toUtf8());
  EXPECT_FALSE(QFileInfo::exists(t.File("pwned")));
}

TEST(ProcessRunner, DetachedStartsTellWhetherTheProgramRan)
{
  TTempFolder t;
  const QString lOut = t.File("detached.txt");
  EXPECT_FALSE(StartProgramDetached("/no/such/program", {}));
  EXPECT_FALSE(StartProgramDetached("", {}));
  // The rename from .part means the loop below, which waits up to 500 x 20 ms = 10 seconds, never
  // sees a half-written file.
  ASSERT_TRUE(StartProgramDetached(
      "/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"", "sh", "a \"b\" c", lOut}));
  for (int i = 0; i < 500 && !QFileInfo::exists(lOut); ++i)
    QThread::msleep(20);
  EXPECT_EQ(TTempFolder::Read(lOut), QByteArray("a \"b\" c"));
}
