#pragma once
// The run-before and run-after commands of a gallery: the command line is
// split into a program and its arguments first, then the source folder's
// title tags are replaced inside each argument, and the program runs without
// a shell, so a folder name or title can never become a command. How each
// argument is read decides what a tag may become there
// (generator/CommandReadings.h): in text, its value, but never an option;
// in a shell's code, a variable (generator/ShellCodeTags.h); where the
// reading is not known for sure, nothing: the command is left out.

#include <QString>
#include <QStringList>

// The arguments of a command line. Blanks separate them; double quotation
// marks group, and three in a row stand for one; single quotation marks take
// all up to the next one as it stands. A backslash is a character of its
// own, as in the Windows-style paths of older galleries. False when a single
// quotation mark is not closed.
bool SplitCommandLine(const QString &aLine, QStringList &aParts);

struct TGalleryCommand {
  QStringList Arguments; // as it runs: the program first
  QString LeftOut;       // why it does not run (a warning); empty when it runs
};
// The program and arguments of a command line with the tags replaced.
TGalleryCommand GalleryCommand(const QString &aCommandLine);
// Runs it and waits; its exit code; raises (KelnoException) when it cannot
// be started or does not end normally.
int RunGalleryCommand(const TGalleryCommand &aCommand);
// The arguments as a reader sees them and the splitting reads them back:
// each quoted where it holds a blank or a quotation mark.
QString CommandForLog(const QStringList &aArguments);
// One argument of a command line as the splitting reads it back whole:
// in double quotation marks, a quotation mark inside written three times.
QString QuotedCommandArgument(const QString &aArgument);
