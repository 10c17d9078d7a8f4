#pragma once
// Folder tags inside code that a run command hands to a POSIX shell
// (sh -c "echo <FolderName> > list.txt"). The shell would read a value put
// into its code as code, so the tag becomes a reference to a variable,
// written for the quoting that stands where the tag stands, and the code
// sets that variable first, the value in single quotes, where no character
// but the closing quote means anything. The setting travels inside the code,
// so it reaches the shell whatever clears the environment on the way (env -i,
// sudo, su -). Read wrongly, the quoting around a tag can only change the
// text the command gets, never run a part of the value: a shell does not
// read an expanded variable as code, except in arithmetic, an index or a
// name. A tag anywhere but in a word of text (generator/ShellCodeRefusals.h)
// leaves the code out.

#include <QString>

struct TPlacedCode {
  QString Code;
  // When not empty, the code is not to run: this tag's value begins with "-"
  // where a word begins, and it names no file that "./" could lead to.
  QString OptionTag;
  // When not empty, the code is not to run, for this reason: a tag stands
  // where the shell may read its value as code (arithmetic, ${...}, a name,
  // an assignment), a command of the code hands it on to be read again (eval,
  // trap, sh -c, ssh) or chooses its program by it.
  QString Refusal;
};
// aParameterTag: a tag in the words handed to the code as its positional
// parameters ("sh -c CODE name <FolderName>"), empty when none.
TPlacedCode PlaceTagsInShellCode(const QString &aCode, const QString &aParameterTag = {});

// A folder tag whose value names a file or folder: a value beginning with
// "-" can be given as "./" + value there.
bool IsFileNameTag(const QString &aName);
