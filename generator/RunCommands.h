#pragma once
// The run-before and run-after commands of a gallery: the command line is
// split into a program and its arguments first, then the source folder's
// title tags are replaced inside each argument, and the program runs without
// a shell, so a folder name or title can never become a command. Where an
// argument is code for a shell (sh -c "..."), the tags' values reach the
// shell as variables (generator/ShellCodeTags.h).

#include <QString>
#include <QStringList>

struct TGalleryCommand {
  QStringList Arguments;   // the program first
  QStringList Environment; // "NAME=value" added for it
};
// The program and arguments of a command line with the tags replaced.
TGalleryCommand GalleryCommand(const QString &aCommandLine);
// Runs it and waits; its exit code; raises (KelnoException) when it cannot
// be started or does not end normally.
int RunGalleryCommand(const QString &aCommandLine);
// One argument of a command line as the splitting reads it back whole:
// in double quotation marks, a quotation mark inside written three times.
QString QuotedCommandArgument(const QString &aArgument);
