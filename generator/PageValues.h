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
  // Markup that leaves the page's reading as it found it (a list made here
  // of texts that are escaped): the reader takes it without reading it.
  bool Neutral = false;
};
using TPageValues = std::vector<TPageValue>;

// The value aName (a placeholder's form, "{...}") among aValues, given
// aText; the mark that stands for it in a page.
QString AddPageValue(const QString &aName, const QString &aText, bool aMarkup, TPageValues &aValues,
                     bool aNeutral = false);
// Code made here with its values written in, as a value of its own in code
// that is read later (ReplacePageTags): its mark. The same for a text. A
// warning about it names aPlaceholder, where the code goes.
QString CodeValue(const QString &aCode, TPageValues &aValues, const char *aPlaceholder);
QString TextValue(const QString &aText, TPageValues &aValues, const char *aPlaceholder);
// The placeholder a value's name stands for: "{imagepage.image}" for
// "{imagepage.image}#2".
QString PlaceholderOf(const QString &aName);
// aPage with each aPlaceholder (any case) marked for aText; a later mark of
// the same placeholder gives it that value instead.
QString MarkPageValue(const QString &aPage, const QString &aPlaceholder, const QString &aText, bool aMarkup,
                      TPageValues &aValues, bool aNeutral = false);
// The value a mark's tag name stands for; null when it is none.
const TPageValue *FindPageValue(const TPageValues &aValues, const QString &aTagName);

// aPage with its template's body (aPlaceholder, "{imagepage.body}") put in:
// markup where the page reads its own markup, text of its place anywhere
// else. Its placeholders are then read where the body stands.
QString PutTemplateBody(const QString &aPage, const QString &aPlaceholder, const QString &aBody);
