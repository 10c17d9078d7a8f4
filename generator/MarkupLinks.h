#pragma once
// The user's own markup with the values of title tags put in, read as a
// browser reads it (MarkupReader.h). A value is text wherever it stands:
// inside a tag it stays within the attribute value that holds it, and an
// address that it helps make (href, xlink:href, src, action, formaction,
// poster, data, background, a refresh's URL, each srcset candidate, what SVG's
// animations set, url(...) in style sheet text) keeps the link rule of
// LinkRule.h. In script text (event handlers, script elements) and style
// sheet text (style elements and attributes) a value stays a string of that
// text (ScriptText.h, StyleText.h); a frame's srcdoc is a page of its own. A
// tag with a value in its name or an attribute's name is text, and so is all
// from where the reader cannot be sure how the browser goes on, when a value
// follows.

#include "generator/LinkRule.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TMarkupPiece {
  QString Raw; // as it goes into the page: a value escaped by the encoder
  TLinkPart Part;
};

// The pieces joined; aEncode is how the values were escaped for the page.
// With aBreak, the line breaks of the page's text become that break tag.
QString JoinMarkup(const std::vector<TMarkupPiece> &aPieces, const std::function<QString(const QString &)> &aEncode,
                   const QString &aBreak = QString());

// A gallery's pages are put together from many pieces of the user's markup.
// While one of these lives (a page-generation pass), a piece that leaves a
// tag, a comment, raw text, a script, SVG or MathML open makes every value
// joined after it fail closed: no reader of one piece can know where a later
// value stands, so it is left out. aPieces are the user's own pieces of
// markup that the pass puts into its pages as they stand (the texts around
// the pictures, the pages' heads, tops and bottoms), each read on its own
// beforehand, since a page may hold a value that was made before them;
// aNames say which setting each is, for the one warning that tells the user.
class TMarkupPass {
public:
  TMarkupPass(const QStringList &aPieces, const QStringList &aNames);
  ~TMarkupPass();
  TMarkupPass(const TMarkupPass &) = delete;
  TMarkupPass &operator=(const TMarkupPass &) = delete;
  bool Open() const { return fOpen; }
  void SetOpen(const QString &aName);

private:
  TMarkupPass *fOuter;
  bool fOpen = false;
};

// Whether the markup, read on its own, leaves something open as above.
bool MarkupLeftOpen(const QString &aMarkup);

// Character references read as a browser reads them in an attribute value;
// aRaw, when given, gets how each character was written.
QString DecodeAttributeText(QStringView aText, std::vector<QString> *aRaw = nullptr);
