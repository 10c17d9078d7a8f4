#include "common/TestUtil.h"
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>

TEST(ProcessRunner, ExitCodes)
{
  TTempFolder t;
  const struct {
    QString Program;
    QStringList Arguments;
    int Expected;
  } kCases[] = {
      {"/bin/true", {}, 0},
      {"/bin/false", {}, 1},
      {"/bin/sh", {"-c", "exit 7"}, 7},
      {"/no/such/program", {}, -1},
      {"", {}, -1},
      {"/bin/sh", {"-c", "kill -9 $$"}, -1},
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
