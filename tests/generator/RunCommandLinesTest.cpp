// A run command of several lines, as the gallery file's numbered lines or a
// paste into the Run Options box give it: each line is a command of its own
// to a shell, and the lines are never joined into one. The shells installed
// are the oracle: every program they would start is a stand-in that writes
// down its words.

#include "common/TestUtil.h"
#include "generator/RunCommands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <vector>

namespace {

using TCommands = std::vector<QStringList>;

// The programs the lines below start.
const char *const kPrograms[] = {"rm", "touch", "cp", "other.txt", "sh"};

// The commands aShell runs for aText, each its program and its words; none
// when the shell refuses the text. Its line breaks are a shell's: CR LF and
// a CR alone are taken as LF, as Kelno takes them.
std::optional<TCommands> ShellCommands(const QString &aShell, const QString &aText)
{
  const TTempFolder lBin;
  for (const char *lName : kPrograms) {
    const QString lFile =
        lBin.Write(QLatin1String(lName), "#!/bin/sh\nprintf '%s\\0' \"${0##*/}\" \"$@\"\nprintf '\\001'\n");
    QFile::setPermissions(lFile, QFile::ReadOwner | QFile::ExeOwner);
  }
  QString lText = aText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QProcess lShell;
  QProcessEnvironment lEnv;
  lEnv.insert(QStringLiteral("PATH"), lBin.Path());
  lShell.setProcessEnvironment(lEnv);
  lShell.setWorkingDirectory(lBin.Path());
  lShell.start(aShell, {QStringLiteral("-c"), lText});
  if (!lShell.waitForFinished(30000) || lShell.exitStatus() != QProcess::NormalExit || lShell.exitCode() != 0)
    return std::nullopt;
  TCommands lCommands;
  QList<QByteArray> lRuns = lShell.readAllStandardOutput().split('\1');
  lRuns.removeLast(); // after the last command
  for (const QByteArray &lRun : lRuns) {
    QStringList lWords;
    for (const QByteArray &w : lRun.split('\0'))
      lWords << QString::fromUtf8(w);
    lWords.removeLast(); // after the last word
    lCommands.push_back(lWords);
  }
  return lCommands;
}

} // namespace

TEST(RunCommandLinesTest, EachLineIsACommandAsShellsReadIt)
{
  const struct {
    const char *Text;
    int Commands; // -1: refused
  } kCases[] = {
      {"rm -f old.txt # cleanup\nother.txt", 2},
      {"touch a\ntouch b", 2},
      {"rm -f old.tmp\r\ncp -r web /backup\r\n", 2},
      {"touch a\rtouch b", 2},
      {"touch ran-a \\\r\nran-b", 1},
      {"touch ran-a \\\nran-b", 1},
      {"touch \"in\\\r\ndouble\" 'in\nsingle' \"and\nthis\"", 1},
      {"touch a # a comment ends at the line's end \\\ntouch b", 2},
      {"touch a\\\\\ntouch b", 2},
      {"\n\n  touch a  \n\t\n# only a comment\n", 1},
      {"\n \r\n", 0},
      {"touch a\ntouch 'b", -1},
      {"touch \"a\ntouch b", -1},
  };
  QStringList lShells;
  for (const char *lName : {"sh", "bash", "dash", "zsh", "ksh"})
    if (const QString lShell = QStandardPaths::findExecutable(QLatin1String(lName)); !lShell.isEmpty())
      lShells << lShell;
  ASSERT_FALSE(lShells.isEmpty());
  for (const auto &c : kCases) {
    const QString lText = QString::fromUtf8(c.Text);
    SCOPED_TRACE(c.Text);
    TCommands lOurs;
    const bool lSplit = SplitCommandLines(lText, lOurs);
    EXPECT_EQ(lSplit, c.Commands >= 0);
    if (lSplit) {
      EXPECT_EQ(int(lOurs.size()), c.Commands);
    }
    for (const QString &lShell : lShells) {
      SCOPED_TRACE(lShell.toStdString());
      const std::optional<TCommands> lTheirs = ShellCommands(lShell, lText);
      EXPECT_EQ(lTheirs.has_value(), lSplit);
      if (lTheirs && lSplit) {
        EXPECT_EQ(*lTheirs, lOurs);
      }
    }
    // One command runs as it stands; several are refused before anything
    // runs, and say why.
    QStringList lParts;
    QString lWhy;
    EXPECT_EQ(SplitCommandLine(lText, lParts, &lWhy), c.Commands >= 0 && c.Commands < 2);
    const TGalleryCommand lCommand = GalleryCommand(lText);
    if (c.Commands >= 2) {
      EXPECT_TRUE(lCommand.LeftOut.contains(QStringLiteral("is left out: its lines are %1 commands").arg(c.Commands)))
          << lCommand.LeftOut.toStdString();
      EXPECT_TRUE(lCommand.Arguments.isEmpty());
    } else if (c.Commands == 1) {
      EXPECT_EQ(lCommand.Arguments, lOurs.front());
      EXPECT_TRUE(lCommand.LeftOut.isEmpty()) << lCommand.LeftOut.toStdString();
    }
  }
}
