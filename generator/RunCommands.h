#pragma once
// The run-before and run-after commands of a gallery: the command line is
// split into a program and its arguments first, then the source folder's
// title tags are replaced inside each argument, and the program runs without
// a shell, so a folder name or title can never become a command. How each
// argument is read decides what a tag may become there
// (generator/CommandReadings.h): in text, its value, but never an option;
// in a shell's code, a variable (generator/ShellCodeTags.h); where the
// reading is not known for sure, or where shell code hands it to a reader
// again (eval, trap, a nested sh -c), nothing: the command is left out.

#include <QString>
#include <QStringList>
#include <vector>

// The commands of a text and their words as a POSIX shell splits them,
// nothing expanded: blanks separate words; a line break (LF, CR LF or CR)
// outside quotes ends a command; '...' takes everything up to the next ' as
// it stands; in "..." a backslash escapes only ", \, $, ` and a line break,
// and stays before anything else; outside quotes a backslash keeps the next
// character; a backslash and a line break join lines; a word that begins
// with "#" begins a comment up to the line's end. Lines without words give
// no command. False when a quotation mark is not closed; aWhy then says
// which.
bool SplitCommandLines(const QString &aText, std::vector<QStringList> &aCommands, QString *aWhy = nullptr);
// The words of one command, split as above. False, with aWhy, also when the
// text holds more than one command: its lines are never joined into one.
// aParts holds the first command's words.
bool SplitCommandLine(const QString &aLine, QStringList &aParts, QString *aWhy = nullptr);

struct TGalleryCommand {
  QStringList Arguments; // as it runs: the program first
  QString LeftOut;       // why it does not run; empty when it runs
};
// The program and arguments of a command line with the tags replaced.
TGalleryCommand GalleryCommand(const QString &aCommandLine);
// Runs it and waits; empty when it ended with exit code 0, else what went
// wrong ("it ended with exit code 3").
QString RunGalleryCommand(const TGalleryCommand &aCommand);
// The arguments as they run, written as a shell (and the splitting) reads
// them back.
QString CommandForLog(const QStringList &aArguments);
// One argument as a shell (and the splitting) reads it back whole: as it
// stands when nothing in it means anything to a shell, else quoted.
QString QuotedCommandArgument(const QString &aArgument);
