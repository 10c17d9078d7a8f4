#pragma once
// The user's own markup with the values of title tags put in, read as a
// browser reads it (MarkupReader.h). A value is text wherever it stands:
// inside a tag it stays within the attribute value that holds it, and an
// address that it helps make (href, xlink:href, src, action, formaction,
// poster, data, background, a refresh's URL, each srcset candidate, what SVG's
// animations set, url(...) in style sheet text) keeps the link rule of
// LinkRule.h. In script text (event handlers, script elements) and style
// sheet text (style elements and attributes) a value stays a string of that
// text (ScriptText.h, StyleText.h), in SVG's own script and style too; a
// frame's srcdoc is a page of its own. A tag with a value in its name or an
// attribute's name is text. Where the reader cannot be sure how the browser
// goes on, no value is put in.
//
// The script of the user's own: WriteScript (MarkupLinks.cpp) puts each value
// into it, in a handler, a script element or SVG's own script alike.

#include "generator/LinkRule.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TMarkupPiece {
  QString Raw; // as it goes into the page: a value escaped by the encoder; markup made here as it is
  TLinkPart Part;
  // Markup made here with its own values in it (a picture's code, a title):
  // markup where the page reads its own markup, text of its place elsewhere.
  bool Markup = false;
  // Such markup that leaves the page's reading as it found it: taken
  // without being read.
  bool Neutral = false;
  // The tag a value stands for, as written, and where it stands in the text
  // the pieces were made of (-1: elsewhere, Setting names it), for the
  // warning that tells of a value left out.
  QString Tag = QString();
  qsizetype At = -1;
  const char *Setting = nullptr;
};

// The pieces joined; aEncode is how the values were escaped for the page.
// With aBreak, the line breaks of the page's text become that break tag.
// Where one value cannot be placed for sure (in SVG's own script holding
// markup of its own; after markup whose reading the reader cannot be sure
// of), it is left out; aLeftOut, when given, gets the indices of those pieces.
QString JoinMarkup(const std::vector<TMarkupPiece> &aPieces, const std::function<QString(const QString &)> &aEncode,
                   const QString &aBreak = QString(), std::vector<size_t> *aLeftOut = nullptr);

// A piece of the user's own markup that a pass puts into its pages as it
// stands, under the name of its setting; Pieces holds it with its tags as
// values (TitleTags.h: TagsAsValues).
struct TNamedMarkup {
  QString Name;
  QString Text;
  std::vector<TMarkupPiece> Pieces;
};

// A gallery's pages are put together from many pieces of the user's markup,
// and each page is read as a whole: where one piece leaves a tag, a comment,
// raw text, a script, SVG or MathML open, what follows it in that page is read
// as part of it, and a value that cannot be placed for sure there is left
// out. While one of these lives (a page-generation pass), each such piece
// is told once, by the name of its setting, as is each value left out.
class TMarkupPass {
public:
  explicit TMarkupPass(const std::vector<TNamedMarkup> &aPieces = {});
  ~TMarkupPass();
  TMarkupPass(const TMarkupPass &) = delete;
  TMarkupPass &operator=(const TMarkupPass &) = delete;
  // The pass of this thread; null outside one.
  static TMarkupPass *Current();
  // The name of the piece whose text holds character aAt of aText (a page
  // or a title made of pieces as they stand); empty when none does.
  QString NameAt(const QString &aText, qsizetype aAt) const;
  // The value of aTag in the markup aWhere names ("\"ImageTitle\"", "the
  // index pages") is left out: told once a pass.
  void TellLeftOut(const QString &aWhere, const QString &aTag);

private:
  TMarkupPass *fOuter;
  std::vector<std::pair<QString, QString>> fTexts; // name, text
  std::vector<QString> fTold;
};

// The warning for a value of aTag in the markup aWhere names that is left
// out (a pass tells it once: TMarkupPass::TellLeftOut).
void TellValueLeftOut(const QString &aWhere, const QString &aTag);

// Whether the markup, read on its own, leaves something open as above, or
// leaves the reader unsure of how a browser goes on after it.
bool MarkupLeftOpen(const QString &aMarkup);
bool MarkupLeftOpen(const std::vector<TMarkupPiece> &aPieces);

// Whether the markup leaves a reading of the page's text as it found it:
// it ends where it began (in the page's text, in HTML, outside any select
// element), and the reader is sure of it to its end.
bool MarkupNeutral(const QString &aMarkup);

// Character references read as a browser reads them in an attribute value
// (aAttribute) or in the page's text; aRaw, when given, gets how each
// character was written.
QString DecodeAttributeText(QStringView aText, std::vector<QString> *aRaw = nullptr, bool aAttribute = true);
