#pragma once
// The user's markup with the values of title tags in it, read as a browser's
// tokenizer and tree builder read it: comments in all their forms, CDATA
// sections in SVG and MathML, start and end tags with their attributes, and
// the text of raw text and script elements. A value stays one whole inside a
// tag's attribute value. A tag whose name or an attribute's name holds a
// value is no tag: it is written as text. Markup made here (a value whose
// text is code) is read where the page reads its own markup, and is a value
// anywhere else. Where the reading hangs on what the reader does not know for
// sure, it stops: no value after that point can be placed.

#include "generator/LinkRule.h"
#include "generator/MarkupLinks.h"
#include "generator/MarkupRuns.h"
#include "generator/MarkupTree.h"

#include <QString>
#include <vector>

// The joined markup, with where each piece begins. Markup made here stands
// in it as one character that no reading takes for markup; the reader takes
// its code apart, where the page reads it.
class TMarkup {
public:
  explicit TMarkup(const std::vector<TMarkupPiece> &aPieces);
  const QString &Text() const { return fText; }
  qsizetype Size() const { return fText.size(); }
  bool IsValue(qsizetype i) const
  {
    const size_t k = PieceAt(i);
    return fPieces[k].Part != lpUser && !fTaken[k];
  }
  TLinkPart PartAt(qsizetype i) const { return fPieces[PieceAt(i)].Part; }
  // Where the piece that holds character i ends.
  qsizetype PieceEnd(qsizetype i) const { return fStarts[PieceAt(i) + 1]; }
  // The user's character at i is c (a value's never is).
  bool UserChar(qsizetype i, QChar c) const { return i < Size() && fText[i] == c && !IsValue(i); }
  bool UserSpace(qsizetype i) const;
  bool HasValue(qsizetype aBegin, qsizetype aEnd) const;

  size_t PieceCount() const { return fPieces.size(); }
  size_t PieceAt(qsizetype i) const;
  const TMarkupPiece &Piece(size_t k) const { return fPieces[k]; }
  qsizetype PieceBegin(size_t k) const { return fStarts[k]; }
  // Markup made here that the page reads as its markup where it stands.
  bool Taken(size_t k) const { return fTaken[k]; }
  void Take(size_t k) { fTaken[k] = true; }

private:
  const std::vector<TMarkupPiece> &fPieces;
  QString fText;
  std::vector<qsizetype> fStarts;
  std::vector<char> fTaken;
  mutable size_t fLast = 0; // the piece found last: most questions are about it or the next
};

struct TAttribute {
  QString Name;
  qsizetype Begin = -1, End = -1; // the value; Begin < 0: none
  QChar Quote;                    // null for an unquoted value
};

struct TStartTag {
  QString Name;
  TMarkupNamespace Namespace = mnHTML;
  qsizetype Begin = 0; // its "<"
  std::vector<TAttribute> Attributes;
  // The text of a script or style element: [TextBegin, TextEnd).
  qsizetype TextBegin = -1, TextEnd = -1;
  // SVG's own script or style: its text is read as the page's text is, its
  // character references read and its CDATA sections as they stand.
  bool ForeignText = false;
};

struct TMarkupReading {
  std::vector<TStartTag> Tags; // in their order
  // The "<" of each tag that is to be text: a value stands in its name or
  // in an attribute's name.
  std::vector<qsizetype> TextTags;
  // From here on the reader cannot be sure how the browser reads the markup
  // (-1: it is sure to the end): no value after it can be placed.
  qsizetype Unsure = -1;
  // The values that alone cannot be placed for sure (the pieces' indices):
  // they stand in SVG's own script or style that holds markup of its own.
  std::vector<size_t> LeftOut;
  // The stretches of the page's text with line breaks in them, where a
  // break tag would change nothing else.
  std::vector<TTextSpan> BreakText;
  // Where the reading ends (at its end or where it stops), something is
  // open that would read what follows otherwise than the page's text: a
  // tag, a comment, raw text or a script (TokenOpen), SVG, MathML or a
  // select element.
  bool TokenOpen = false;
  bool LeftOpen = false;
  // It ends as it began: in HTML, no select element open.
  bool EndsFresh = true;
};

// The reading; it marks in aMarkup the markup made here that it takes.
TMarkupReading ReadMarkup(TMarkup &aMarkup);

// Where the text of a raw text or script element named aName ends in aText,
// as the tokenizer reads it: the "<" of its end tag; -1 when it runs on.
qsizetype RawTextEnd(QStringView aText, const QString &aName, TMarkupText aKind);

// The value of the tag's attribute as the browser reads it; null when the tag has none.
QString AttributeValue(const TMarkup &aMarkup, const TStartTag &aTag, const char *aName);

bool HTMLSpace(QChar c);
