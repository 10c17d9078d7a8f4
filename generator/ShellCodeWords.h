#pragma once
// Shell code read as a POSIX shell reads it, without running it: the quoting
// at each character, the parts that the shell reads by rules beyond plain
// words (arithmetic, ${...}, process substitutions, here-documents, ...), and
// the simple commands with the words each hands to its program.

#include <QString>
#include <QStringList>
#include <vector>

struct TFoundTag;

enum TShellQuote { sqNone, sqSingle, sqDouble, sqAnsi };

struct TPlace {
  TShellQuote Quote = sqNone;
  bool Escaped = false; // a backslash before it escapes it
  bool Comment = false; // after a "#" that begins a word, up to the line's end
  int Level = 0;        // command or process substitutions ($( ), ` `, <( ), >( )) it stands in
  bool Braced = false;  // inside ${ } or $[ ]: one part of the word it stands in
};

// A part of the code that the shell reads by rules of its own. Each is read
// at least as wide as the shell reads it: where its end is not certain, it
// runs to the end of the code.
enum TConstructKind {
  ckArithmetic,   // $(( )), (( )), $[ ]: evaluated, array indexes with their command substitutions too
  ckExpansion,    // ${ }: its operators and indexes may be evaluated
  ckProcessInput, // <( ): its output is read by the command, perhaps as code
  ckBackquoted,   // ` `: its backslashes are read twice
  ckPattern,      // a "(" inside a word: extended patterns, zsh's glob qualifiers, arrays
  ckHereDocument  // "<<" and everything after it: the lines of a here-document
};
struct TConstruct {
  TConstructKind Kind;
  qsizetype Begin = 0, End = 0;
};

struct TShellReading {
  std::vector<TPlace> Places; // one per character
  std::vector<TConstruct> Constructs;
};

// The quoting at each character of aCode, by the shell's rules: '...',
// "...", $'...', backslashes, comments, and $( ), ` `, <( ) or >( ) starting
// unquoted text again; and the constructs.
TShellReading QuotingOf(const QString &aCode);

// Whether the character adds nothing to the word it stands in: quotation
// marks that open or close a quoted part, the "$" of $'...', and a
// backslash that escapes the next character.
bool AddsNothing(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i);

// What a word is to the shell.
enum TWordRole {
  wrArgument,    // the program or one of its arguments
  wrAssignment,  // NAME=VALUE before the program
  wrRedirection, // the file a redirection names
  wrHereString,  // the text after "<<<"
  wrLoopWord,    // a word of the list of for or select
  wrCaseWord,    // the word case compares, and its patterns
  wrName         // the name of for, select or a function, a here-document's delimiter
};

struct TShellWord {
  qsizetype Begin = 0, End = 0; // in the code
  QString Text;                 // as the program gets it, expansions left as written
  TWordRole Role = wrArgument;
};
struct TShellCommand {
  std::vector<TShellWord> Words;  // the program and its arguments
  std::vector<TShellWord> Others; // its other words: assignments, redirections, ...
};
struct TShellCode {
  std::vector<TShellCommand> Commands;
  QStringList Functions; // the names of the functions the code defines
};
// The simple commands of aCode (commands inside a substitution too), their
// words as the program gets them and the others. The shell's own words
// (if, then, do, !, ...) belong to no command. The tags aTags found in aCode
// stand for words of text.
TShellCode ShellCommandsOf(const QString &aCode, const std::vector<TPlace> &aPlaces,
                           const std::vector<TFoundTag> &aTags);

// Whether the word may become other words than it reads as: it holds an
// expansion ($x, ${...}, $(...), `...`), a pattern (*, ?, [) or a brace
// expansion ({a,b}) outside quotes.
bool IsExpandedWord(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord);
// Whether the expanded word may be read otherwise than as one word of text:
// it may become several words or none (an expansion, pattern or brace
// expansion outside quotes), or an option (it begins with an expansion, "-"
// or "+").
bool MayReadOtherwise(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord);
// Whether the expanded word stays one word: its expansions stand in quotes
// and none is "$@" or an array's every element.
bool IsOneWord(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord);
