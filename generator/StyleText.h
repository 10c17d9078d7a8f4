#pragma once
// Style sheet text the user wrote (a style element or attribute) with values
// put in: each value is read as a whole and stays inside the string or
// url(...) that holds it, and the addresses that values help make keep the
// link rule.

#include "generator/MarkupRuns.h"

#include <QString>
#include <QStringView>
#include <vector>

// Where a value stands in the user's style sheet text.
enum class TStylePlace { Code, SingleQuoted, DoubleQuoted, Url, Comment };

// Reads the user's style sheet text as a browser does, far enough to tell
// where each value stands and which stretches are addresses: the inside of
// url(...), a string in url(...) or image-set(...) or after @import.
class TStyleReader {
public:
  void Read(QStringView aText);
  TStylePlace Place() const;
  void ReadValue(QStringView aValue);
  // The addresses, as spans of all the characters read, user's and values'.
  std::vector<TTextSpan> Addresses() const;

private:
  void ReadCode(QChar c);
  // The word c ends, in lower case.
  QString ReadWord(QChar c);
  bool InWord() const;
  void BeginUrl();
  void ReadString(QChar c);
  void ReadUrl(QChar c);
  void BeginString(QChar aQuote, bool aAddress);
  void EndAddress(qsizetype aEnd);

  TStylePlace fPlace = TStylePlace::Code;
  qsizetype fAt = 0;               // characters read
  bool fEscaped = false;           // a backslash stands before this character
  QString fHex;                    // the hex digits of an escape in a word
  bool fSlash = false;             // a "/" in code: a comment may follow
  bool fStar = false;              // a "*" in a comment
  bool fUrlStart = false;          // after "url(": blanks, then the address
  bool fUrlBlank = false;          // an unquoted url read a blank, where its address ended
  qsizetype fUrlEnd = 0;           // where that blank stands
  bool fImport = false;            // after "@import": a string is an address
  qsizetype fAddress = -1;         // where the address being read begins
  QString fWord;                   // the word being read in code, escapes read
  std::vector<QString> fFunctions; // the functions open, innermost last
  std::vector<TTextSpan> fAddresses;
};

// A value as style sheet text at its place: escaped for the string or url it
// stands in; elsewhere every sign escaped, so that it stays words and numbers.
// With aAscii every character from 128 up is escaped too.
QString StyleValue(const QString &aValue, TStylePlace aPlace, bool aAscii);

// The user's run with its escapes read, as a browser reads an address;
// each character keeps how it was written.
TValueRun ReadStyleEscapes(const TValueRun &aRun);
