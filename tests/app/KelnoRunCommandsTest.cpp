// The run-before and run-after commands of unattended runs: the exit status
// and the closing line say whether every command asked for ran and ended
// well, and the gallery made stays whatever they did.

#include "KelnoRun.h"

#include <QDir>
#include <QFileInfo>

// Every case gets a fresh home with one picture and a gallery file holding its two commands, then
// runs the real program once. The outcome is read back from four places: the exit code, the log,
// the files the commands left behind, and the page made.
TEST(KelnoRunCommands, TheExitStatusSaysWhetherEveryCommandRanAndEndedWell)
{
  // Errors in the closing line add up over both commands: the eval and trap case has each of its
  // two commands left out, so it expects "2 error(s)" with the picture still counted as made.
  // Commands of a file not yet allowed are counted as left out items instead, and the exit code
  // stays 0.
  const struct {
    const char *Name;
    // The name of this folder is what <FolderName> stands for in the commands, so quotes,
    // semicolons and "$(...)" in it test the quoting. Run as code, "p;touch X;q" would leave a
    // file X.
    const char *Folder; // the source folder, below home
    const char *RunBefore;
    const char *RunAfter;
    bool Known; // the user's own gallery, or a file from elsewhere
    int ExitCode;
    const char *Closing;
    // Each text must occur in exactly one log line. The match is on a part of the line, so the
    // date and time before it need not be given.
    QStringList Logged;
    // Last and with a default, so that a row whose commands write nothing can leave it out.
    const char *Wrote = ""; // what the commands wrote to log.txt
  } kCases[] = {
      {"commands that end well, quoted as a shell quotes",
       "Tom & Jerry's (2024)",
       "true",
       R"-(sh -c "echo \"Gallery <FolderName> made\" >> log.txt")-",
       true,
       0,
       "Creating gallery completed successfully",
       {QStringLiteral("Running: true"), QStringLiteral("Running: sh -c \"KELNO_FOLDERNAME=")},
       "Gallery Tom & Jerry's (2024) made\n"},
      {"a command that ends with a code",
       "photos",
       "",
       R"-(sh -c "exit 3")-",
       true,
       1,
       "Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("Error: Run command \"sh -c \"exit 3\"\" failed: it ended with exit code 3.")}},
      {"a run-before command that fails",
       "photos",
       "false",
       "",
       true,
       1,
       "Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("Error: Run command \"false\" failed: it ended with exit code 1.")}},
      {"a program that cannot start",
       "photos",
       "",
       "nosuchprogram a",
       true,
       1,
       "Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("Error: Run command \"nosuchprogram a\" failed: \"nosuchprogram\" cannot be started or did not "
                       "end normally.")}},
      {"a command left out, as it would read the name as code",
       "photos",
       "",
       R"-(perl -e "print q(<FolderName>)")-",
       true,
       1,
       "Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("Error: The run command \"perl -e \"print q(<FolderName>)\"\" is left out: <FolderName> "
                       "stands in code that perl runs.")}},
      {"shell code that runs the name again",
       "p;touch X;q",
       "sh -c 'eval echo <FolderName>'",
       R"-(sh -c "trap 'echo <FolderName>' EXIT")-",
       true,
       1,
       "Creating gallery completed with 2 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("<FolderName> stands in code that eval runs."),
        QStringLiteral("<FolderName> stands in code that trap runs.")}},
      {"a value cut in shell code, the name arriving whole",
       "a \"b\" \\c",
       "",
       R"-(sh -c 'D=<SourceFolder>; printf %s "${D##*/}" >> log.txt')-",
       true,
       0,
       "Creating gallery completed successfully",
       {QStringLiteral("Running: sh -c ")},
       "a \"b\" \\c"},
      {"a name that a prompt would run",
       "$(touch X)",
       "",
       "bash -c 'PS4=<FolderName>; set -x; true'",
       true,
       1,
       "Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed",
       {QStringLiteral("<FolderName> becomes the value of PS4, which the shell runs or evaluates as code.")}},
      {"commands of a file from elsewhere",
       "photos",
       "true",
       "false",
       false,
       0,
       "Creating gallery completed; 2 item(s) left out until the file is allowed",
       {QStringLiteral("Warning: Left out: \"Run before creating the gallery: true\".")}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lFolder = r.Home.File(QString::fromUtf8(c.Folder));
    QDir().mkpath(lFolder);
    // Exactly one picture, which is where "1 picture(s) made" in the expected closing lines comes
    // from.
    MakePhoto(lFolder + QStringLiteral("/harbour.jpg"), 64, 48);
    // Both commands go into one arg() call, which fills the two places at once; with chained
    // calls, a "%2" inside the first command would be taken for the second place.
    const QString lGallery = r.Home.Write(QStringLiteral("gallery.kln"),
                                          QStringLiteral("[Run]\r\nRunBefore=%1\r\nRunAfter=%2\r\n")
                                              .arg(QString::fromUtf8(c.RunBefore), QString::fromUtf8(c.RunAfter))
                                              .toUtf8());
    // Know hands over the bytes the file has now, so it must come after the write and before the
    // run. The record goes into this run's own data folder.
    if (c.Known)
      r.Know(lGallery);
    const QString lTarget = r.Home.File(QStringLiteral("web"));
    // Run asserts inside itself, and such a failure returns only from Run, so the lines below
    // still execute. ExitCode then stays -1, which no case expects.
    r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lFolder, QStringLiteral("-target"),
           lTarget, lGallery},
          false);
    const QStringList lLog = r.LogLines();
    const QString lAll = lLog.join(QLatin1Char('\n'));
    EXPECT_EQ(r.ExitCode, c.ExitCode) << lAll.toStdString();
    // This part is common to all the closing forms, so a second closing line of another kind would
    // be caught too. The count is asserted because the next check indexes the list.
    const QStringList lClosing = lLog.filter(QStringLiteral("Creating gallery completed"));
    ASSERT_EQ(lClosing.size(), 1) << lAll.toStdString();
    EXPECT_TRUE(lClosing[0].endsWith(QLatin1String(c.Closing))) << lClosing[0].toStdString();
    for (const QString &lLine : c.Logged)
      EXPECT_EQ(lLog.filter(lLine).size(), 1) << lLine.toStdString() << "\n" << lAll.toStdString();
    // Each message on a line of its own.
    EXPECT_TRUE(lLog.filter(QStringLiteral("\\n")).isEmpty()) << lAll.toStdString();
    // Holds for the failing run-before command as well: its error does not stop the gallery from
    // being made.
    EXPECT_TRUE(QFileInfo(lTarget + QStringLiteral("/index.html")).isFile());
    // A "touch X" run out of the folder name would leave X in the folder the command ran in; both
    // the program's working folder and the source folder are looked at.
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("X"))));
    EXPECT_FALSE(QFileInfo::exists(lFolder + QStringLiteral("/X")));
    // Compared to the byte: echo ends its text with a line break and "printf %s" does not, so a
    // name split, unquoted or changed on the way shows here.
    EXPECT_EQ(TTempFolder::Read(r.Home.File(QStringLiteral("log.txt"))), QByteArray(c.Wrote));
  }
}

// A command of several lines, as the gallery file keeps it: the lines are
// never joined into one command, so none of it runs, and the run says why.
TEST(KelnoRunCommands, ACommandOfSeveralLinesRunsNothingAndSaysWhy)
{
  // The first case would do harm if joined: without a shell to read "#" as a comment, rm would get
  // other.txt as one more file to delete. In the second, three entries count as 2 commands, since
  // the last one holds no text.
  const struct {
    const char *Lines; // the [RunAfter] section
    int Commands;
  } kCases[] = {
      {"0=\"rm -f old.txt # cleanup\"\r\n1=\"other.txt\"\r\n", 2},
      {"0=\"touch a\"\r\n1=\"touch b\"\r\n2=\"\"\r\n", 2},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Lines);
    TKelnoRun r;
    const QString lFolder = r.Home.File(QStringLiteral("photos"));
    QDir().mkpath(lFolder);
    MakePhoto(lFolder + QStringLiteral("/harbour.jpg"), 64, 48);
    // Put there beforehand, so that a deletion by the joined command can be seen.
    for (const char *lName : {"old.txt", "other.txt"})
      r.Home.Write(QLatin1String(lName), "the user's");
    // The empty "RunAfter=" key is needed: the section is read only where that key is present and
    // empty.
    const QString lGallery =
        r.Home.Write(QStringLiteral("gallery.kln"), QByteArray("[Run]\r\nRunAfter=\r\n\r\n[RunAfter]\r\n") + c.Lines);
    r.Know(lGallery);
    const QString lTarget = r.Home.File(QStringLiteral("web"));
    r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lFolder, QStringLiteral("-target"),
           lTarget, lGallery},
          false);
    const QStringList lLog = r.LogLines();
    const QString lAll = lLog.join(QLatin1Char('\n'));
    EXPECT_EQ(r.ExitCode, 1) << lAll.toStdString();
    const QString lWhy = QStringLiteral("is left out: its lines are %1 commands").arg(c.Commands);
    // Both filters must hit the same line, and only one line: the section gives one error as a
    // whole, not one for each command in it.
    EXPECT_EQ(lLog.filter(QStringLiteral(" Error: The run command \"")).filter(lWhy).size(), 1) << lAll.toStdString();
    EXPECT_EQ(r.Stderr.count(QStringLiteral("Kelno: Error: ")), 1) << r.Stderr.toStdString();
    EXPECT_TRUE(r.Stderr.contains(lWhy)) << r.Stderr.toStdString();
    EXPECT_TRUE(lLog.filter(QStringLiteral(" Running: ")).isEmpty()) << lAll.toStdString();
    EXPECT_EQ(lLog.filter(QStringLiteral("Creating gallery completed with 1 error(s)")).size(), 1)
        << lAll.toStdString();
    EXPECT_TRUE(QFileInfo(lTarget + QStringLiteral("/index.html")).isFile());
    // entryList sorts by name, which fixes the order compared. The parentheses around the expected
    // list keep the macro from splitting it at its comma.
    EXPECT_EQ(QDir(r.Home.Path()).entryList({QStringLiteral("*.txt")}), (QStringList{"old.txt", "other.txt"}));
    // "touch a" and "touch b" joined into one command would make a file named "touch" besides a
    // and b, so all three names are checked.
    for (const char *lMade : {"touch", "a", "b"})
      EXPECT_FALSE(QFileInfo::exists(r.Home.File(QLatin1String(lMade)))) << lMade;
  }
}

// A [RunAfter] section the file does not take, as its "RunAfter" key is
// missing or holds a command of its own: the section's command is left out,
// and that is an error of the run, as for any command left out.
TEST(KelnoRunCommands, ACommandSectionTheFileDoesNotTakeIsAnError)
{
  const struct {
    const char *Name;
    const char *Run; // the [Run] section's lines
    const char *Why;
    const char *Ran;
  } kCases[] = {
      {"no key", "RunBefore=\r\n",
       "the section is read only where \"RunAfter=\" stands empty in [Run], and the file has no \"RunAfter\" key "
       "there.",
       ""},
      {"a key with a command", "RunAfter=touch key\r\n",
       "\"RunAfter\" in [Run] holds a command of its own, which runs in its place.", "key"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lFolder = r.Home.File(QStringLiteral("photos"));
    QDir().mkpath(lFolder);
    MakePhoto(lFolder + QStringLiteral("/harbour.jpg"), 64, 48);
    // The two commands touch files of different names, "section" and "key", so the file found
    // afterwards tells which of them ran.
    const QString lGallery = r.Home.Write(
        QStringLiteral("gallery.kln"), QByteArray("[Run]\r\n") + c.Run + "\r\n[RunAfter]\r\n0=\"touch section\"\r\n");
    // The file is made known so that the error can only come from the section not being taken, not
    // from the file still waiting to be allowed.
    r.Know(lGallery);
    r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-source"), lFolder, QStringLiteral("-target"),
           r.Home.File(QStringLiteral("web")), lGallery},
          false);
    const QString lAll = r.LogLines().join(QLatin1Char('\n'));
    EXPECT_EQ(r.ExitCode, 1) << lAll.toStdString();
    // The whole of standard error is compared, so the command in the key must run without adding a
    // message of its own.
    EXPECT_EQ(r.Stderr, QStringLiteral("Kelno: Error: The run command in the gallery file's [RunAfter] section is left "
                                       "out: ")
                            + QLatin1String(c.Why) + QLatin1Char('\n'));
    EXPECT_EQ(r.LogLines().filter(QStringLiteral("Creating gallery completed with 1 error(s)")).size(), 1)
        << lAll.toStdString();
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("section"))));
    // Only the first character of Ran is tested: the "k" of "key" asks for the file to exist, and
    // a case that names no file asks for it to be absent.
    EXPECT_EQ(QFileInfo::exists(r.Home.File(QStringLiteral("key"))), *c.Ran != 0);
  }
}
