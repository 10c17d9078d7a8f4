#pragma once
// Folder tags inside code that a run command hands to a shell
// (sh -c "echo <FolderName> > list.txt"). The shell would read a value put
// into its code as code, so the value never goes there: it travels in an
// environment variable, and the tag becomes a reference to that variable,
// written for the quoting that stands where the tag stands. Whatever the
// value holds, the shell takes it as one word of text. Read wrongly, the
// quoting around a tag can only change the text the command gets, never run
// a part of the value: a shell does not read an expanded variable as code.

#include <QString>
#include <QStringList>
#include <vector>

// The places in a split command line that hold shell code: the argument
// after a POSIX shell's (sh, bash, dash, zsh, ksh, ...) options that hold "c".
std::vector<qsizetype> ShellCodeArguments(const QStringList &aParts);

// aCode with every folder tag of the source folder replaced by a reference
// to a variable holding its value; aEnvironment gets each as "NAME=value".
QString PlaceTagsInShellCode(const QString &aCode, QStringList &aEnvironment);
