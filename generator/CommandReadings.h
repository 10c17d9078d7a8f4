#pragma once
// How the programs of a split run command read its arguments: which one is
// a program to start, which is code for a shell, which is code of another
// language and which is plain text. The tables know a few programs exactly
// (shells, programs that run the rest of their arguments as a command,
// programs that hand a text to a shell, interpreters); an argument whose
// reading they cannot tell for sure is told as unknown, never as text.

#include <QString>
#include <QStringList>
#include <vector>

enum TArgumentKind {
  akText,      // a word of text (a file name, a title, an option's value)
  akProgram,   // the program a command starts
  akShellCode, // code for a POSIX shell (sh, bash, ...)
  akOtherCode, // code of another language (python -c, sed's script, ...)
  akUnknown,   // a reading the tables cannot tell
};

struct TArgumentReading {
  TArgumentKind Kind = akText;
  qsizetype CodeFrom = 0; // code written in the same argument as its option ("-cecho x") starts here
  QString Reader;         // the program that reads the argument so
};

// One reading per part; the first part is the program.
std::vector<TArgumentReading> ReadArguments(const QStringList &aParts);
