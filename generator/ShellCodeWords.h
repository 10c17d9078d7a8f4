#pragma once
// Shell code read as a POSIX shell reads it, without running it: the quoting
// at each character, and the simple commands with the words each hands to
// its program.

#include <QString>
#include <vector>

struct TFoundTag;

enum TShellQuote { sqNone, sqSingle, sqDouble, sqAnsi };

struct TPlace {
  TShellQuote Quote = sqNone;
  bool Escaped = false;    // a backslash before it escapes it
  bool Comment = false;    // after a "#" that begins a word, up to the line's end
  int Level = 0;           // command substitutions ($( ) or ` `) it stands in
  bool Arithmetic = false; // inside $(( )) or (( )), which bash evaluates as arithmetic
};

// The quoting at each character of aCode, by the shell's rules: '...',
// "...", $'...', backslashes, comments, and $( ) or ` ` starting unquoted
// text again; arithmetic, read wider than bash reads it: ((subshell)) too.
std::vector<TPlace> QuotingOf(const QString &aCode);

// Whether the character adds nothing to the word it stands in: quotation
// marks that open or close a quoted part, the "$" of $'...', and a
// backslash that escapes the next character.
bool AddsNothing(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i);

struct TShellWord {
  qsizetype Begin = 0, End = 0; // in the code
  QString Text;                 // as the program gets it, expansions left as written
};
// The words of each simple command of aCode (commands inside a command
// substitution too), as its program gets them: without the assignments
// before it, its redirections and the shell's own words (if, then, do, !,
// ...). What follows for, case, select or function is no command. The
// tags aTags found in aCode stand for words of text.
std::vector<std::vector<TShellWord>> ShellCommandsOf(const QString &aCode, const std::vector<TPlace> &aPlaces,
                                                     const std::vector<TFoundTag> &aTags);
