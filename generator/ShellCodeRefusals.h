#pragma once
// Where a folder tag may stand in shell code: only where the reader is sure
// that the shell takes it as a word of text, one argument of a program that
// reads it as text (or a file to redirect to, a word case compares, a
// variable's value where the code evaluates no variable that may hold it:
// generator/ShellCodeValues.h).
// Anywhere else the shell might read the value as code once more: in
// arithmetic, inside ${...}, in an assignment or a name (declare, read,
// printf -v, test -v), in a here-string or here-document, in a process
// substitution whose output the command reads, handed to a function the code
// defines or to a program that an expansion chooses. There the code is not
// run, and the reason names the tag and the place.

#include <QString>
#include <vector>

struct TFoundTag;
struct TShellReading;

// Why the tags aTags of aCode may not stand where they stand; empty when
// each stands in text. aParameterTag: a tag handed to the code as one of
// its positional parameters, empty when none.
QString ShellCodeRefusal(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags,
                         const QString &aParameterTag = {});
