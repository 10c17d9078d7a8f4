#pragma once
// The values that a page template's placeholders stand for, put in by the
// page's last pass where the placeholders stood, so that the markup reader
// (MarkupLinks.h) sees where each one stands: a text (a title, an address)
// stays text of its place, in a script string, an attribute or the page's
// text alike; markup made here (a picture's code, a navigation item) is
// markup where the page reads markup, and text of its place anywhere else.

#include "generator/MarkupLinks.h"

#include <QString>
#include <vector>

struct TPageValue {
  QString Name; // the placeholder in lower case, "{imagepage.htmltitle}"
  QString Text;
  bool Markup = false;
};
using TPageValues = std::vector<TPageValue>;

// The value aName (a placeholder's form, "{...}") among aValues, given
// aText; the mark that stands for it in a page.
QString AddPageValue(const QString &aName, const QString &aText, bool aMarkup, TPageValues &aValues);
// aPage with each aPlaceholder (any case) marked for aText; a later mark of
// the same placeholder gives it that value instead.
QString MarkPageValue(const QString &aPage, const QString &aPlaceholder, const QString &aText, bool aMarkup,
                      TPageValues &aValues);
// The value a mark's tag name stands for; null when it is none.
const TPageValue *FindPageValue(const TPageValues &aValues, const QString &aTagName);

// Of the pieces, those at aMarkup (values whose text is markup made here):
// markup where the page reads markup (its text, a comment, an element's raw
// text), text of its place in an attribute, script or style, a tag's name
// or where the reader is unsure.
void PlaceMarkupValues(std::vector<TMarkupPiece> &aPieces, const std::vector<size_t> &aMarkup,
                       const std::vector<QString> &aCode);
