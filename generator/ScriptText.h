#pragma once
// Script the user wrote (an event handler, a script element, a "javascript:"
// link) with values put in: each value is read as a whole and stays a string
// of the script, wherever it stands.

#include <QString>
#include <QStringView>
#include <vector>

// Where a value stands in the user's script.
enum class TScriptPlace { Code, SingleQuoted, DoubleQuoted, Template, LineComment, BlockComment, RegExp };

// Reads the user's script as a browser's script engine does, far enough to
// tell where each value stands; a value read leaves the place as it found it.
class TScriptReader {
public:
  void Read(QStringView aText);
  TScriptPlace Place() const;
  void ReadValue();

private:
  void ReadCode(QChar c);
  void ReadCodeWord(QChar c);
  void ReadQuoted(QChar c);
  void ReadRegExp(QChar c);
  void EnterRegExp();
  void NewLine();

  TScriptPlace fPlace = TScriptPlace::Code;
  bool fEscaped = false;       // a backslash stands before this character
  bool fEscapedBreak = false;  // an escaped CR: an LF after it belongs to it
  bool fSlash = false;         // a "/" in code: a comment, a division or a regular expression follows
  bool fDivides = false;       // in code: what stands before ends an operand, so "/" divides
  bool fClass = false;         // in a regular expression's class ("[...]")
  bool fStar = false;          // a "*" in a block comment
  bool fDollar = false;        // a "$" in a template literal
  QString fLastWord;           // the word before this character, blanks apart
  std::vector<bool> fHeads;    // for each "(" open: it holds the head of an if, while, for or with
  QString fWord;               // the word being read in code
  QString fRecent;             // the last characters of code other than blanks, for "<!--" and "-->"
  int fLineChars = 0;          // how many of those the line holds (up to 4)
  int fBraces = 0;             // braces open in code
  std::vector<int> fTemplates; // for each "${" open: the braces open outside it
};

// A value as script text at its place: every character but letters and
// digits escaped, so that it reads as its own text in a string, a template,
// a regular expression or a comment alike; in code and comments one whole
// string literal. With aAscii every character from 128 up is escaped too.
QString ScriptValue(const QString &aValue, TScriptPlace aPlace, bool aAscii);

// Of a script element's "type": whether its text is script or data that a
// script engine reads the same way (JSON).
bool IsScriptType(const QString &aType);
