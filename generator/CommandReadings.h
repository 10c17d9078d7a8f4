#pragma once
// How the programs of a split run command read its arguments: which one is
// a program to start, which is code for a shell, which is code of another
// language and which is plain text. The tables know a few programs exactly
// (shells, programs that run the rest of their arguments as a command,
// programs that hand a text to a shell, interpreters, and the shell's own
// commands that read their arguments as code: eval, trap, let, [[ with a
// comparison of numbers, and those that take the name of a variable); an
// argument whose reading they cannot tell for sure is told as unknown, never
// as text.

#include <QString>
#include <QStringList>
#include <vector>

enum TArgumentKind {
  akText,        // a word of text (a file name, a title, an option's value)
  akProgram,     // the program a command starts
  akShellCode,   // code for a POSIX shell (sh, bash, ...)
  akOtherCode,   // code of another language (python -c, sed's script, ...)
  akUnknown,     // a reading the tables cannot tell
  akName,        // a variable's name, or a value the command assigns: bash may evaluate it (declare, read, printf -v)
  akEnvironment, // NAME=VALUE in the environment of the program a command starts (env, sudo)
};

struct TArgumentReading {
  TArgumentKind Kind = akText;
  qsizetype CodeFrom = 0; // code written in the same argument as its option ("-cecho x") starts here
  QString Reader;         // the program that reads the argument so
};

// One reading per part; the first part is the program.
std::vector<TArgumentReading> ReadArguments(const QStringList &aParts);

// The program a command line part names, without its folder: "/bin/sh" -> "sh".
QString ProgramName(const QString &aPart);
// Whether the tables know how the program reads its arguments.
bool IsKnownProgram(const QString &aName);

// Why a folder tag may not stand in aArgument read as aReading; empty where
// it may: in text, and in the name of the program to start after a folder
// the user wrote (a name alone would choose the program). In code it may
// not: a shell's code takes it as a variable only where the shell's own
// reading is followed (generator/ShellCodeTags.h).
QString TagRefusal(const QString &aArgument, const TArgumentReading &aReading);
