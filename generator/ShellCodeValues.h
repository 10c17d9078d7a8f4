#pragma once
// What shell code does with the values of its variables, read without
// running it: which variables may hold a tag's value (assigned a tag, a
// command's output, or another such variable; "@" stands for the positional
// parameters), which ones the shell itself evaluates (arithmetic, the
// variables it assigns as numbers, the prompts), and whether it evaluates
// values in ways the reader does not follow (eval of an expanded text, ${!x},
// declare, an alias, ...). Code that eval or trap runs, and the code of a
// nested shell, count as part of the code when they are written out whole.

#include "generator/CommandReadings.h"
#include "generator/ShellCodeWords.h"

#include <QSet>
#include <QString>
#include <vector>

struct TFoundTag;

struct TValueFacts {
  QSet<QString> Carrying;  // variables that may hold a tag's value
  QSet<QString> Evaluated; // variables whose values the shell evaluates as arithmetic or code
  QString Unknown;         // not empty: how the code evaluates values in ways not followed
  QString ChangesWords;    // a command that defines aliases or reads another file's code
  // A variable that holds a tag's value and is evaluated; empty when none.
  QString EvaluatedCarrier() const;
};

// The facts of aCode with its commands aShell and their readings;
// aParametersCarry: the positional parameters hold a tag's value.
TValueFacts ValueFactsOf(const QString &aCode, const TShellReading &aReading, const TShellCode &aShell,
                         const std::vector<std::vector<TArgumentReading>> &aReadings,
                         const std::vector<TFoundTag> &aTags, bool aParametersCarry);

// Whether the ${...} at the start of aText only cuts, replaces, measures or
// tests a variable's value: no index, offset, indirection or flag that
// reads the value as code, a name or a number.
bool IsPlainExpansion(QStringView aText);

// The simple commands of aCode (ShellCommandsOf), without the words of
// arithmetic, which are no commands.
TShellCode CommandsOf(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags);

// The variables whose values the shell runs as code or evaluates when they
// are assigned: prompts, start-up files, bash's numeric specials.
bool IsShellRunVariable(const QString &aName);

// Whether the command substitution of aCode from aBegin to aEnd only counts
// (a pipeline ending in wc with no file), so its output is a number.
bool IsCountingSubstitution(const QString &aCode, const TShellReading &aReading, const TShellCode &aShell,
                            qsizetype aBegin, qsizetype aEnd);
