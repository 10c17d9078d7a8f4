/*
 * Turns placeholders in a page into marks such as "<{name}>" and keeps what each stands for in the
 * caller's TPageValues list. MarkPageValue and the helpers for code and texts all store through
 * AddPageValue, and a later reader gets from a tag name back to its value with FindPageValue. The
 * same list has to go along with the page, since a mark holds only the name. PutTemplateBody works
 * without the list and joins the body in directly.
 */
#include "generator/PageValues.h"

#include "generator/HTMLPageHelpers.h"

#include <algorithm>

namespace {

// A mark is a tag that no one types: its name holds the braces of the
// placeholder. The values of pictures and folders never bring a "<" of
// their own into a page, so no value makes one.
QString PageValueMark(const QString &aName)
{
  return QLatin1Char('<') + aName + QLatin1Char('>');
}

} // namespace

QString AddPageValue(const QString &aName, const QString &aText, bool aMarkup, TPageValues &aValues, bool aNeutral)
{
  const QString lName = aName.toLower();
  // A known name is overwritten in its place, so marks already in a page take the new value and
  // the list's size, which numbers other values, stays the same.
  const auto lKnown =
      std::find_if(aValues.begin(), aValues.end(), [&](const TPageValue &v) { return v.Name == lName; });
  if (lKnown != aValues.end())
    *lKnown = {lName, aText, aMarkup, aNeutral};
  else
    aValues.push_back({lName, aText, aMarkup, aNeutral});
  return PageValueMark(lName);
}

QString CodeValue(const QString &aCode, TPageValues &aValues, const char *aPlaceholder)
{
  // The list's size makes the name distinct: with two values stored, "{a}" becomes "{a}#2".
  return AddPageValue(QStringLiteral("%1#%2").arg(QLatin1String(aPlaceholder)).arg(aValues.size()), aCode, true,
                      aValues);
}

QString TextValue(const QString &aText, TPageValues &aValues, const char *aPlaceholder)
{
  return AddPageValue(QStringLiteral("%1#%2").arg(QLatin1String(aPlaceholder)).arg(aValues.size()), aText, false,
                      aValues);
}

QString PlaceholderOf(const QString &aName)
{
  const qsizetype lHash = aName.indexOf(QLatin1Char('#'));
  return lHash < 0 ? aName : aName.left(lHash);
}

QString MarkPageValue(const QString &aPage, const QString &aPlaceholder, const QString &aText, bool aMarkup,
                      TPageValues &aValues, bool aNeutral)
{
  const QString lMark = AddPageValue(aPlaceholder, aText, aMarkup, aValues, aNeutral);
  // Each occurrence not marked yet.
  QString lPage;
  qsizetype lFrom = 0;
  for (qsizetype i = aPage.indexOf(aPlaceholder, 0, Qt::CaseInsensitive); i >= 0;
       i = aPage.indexOf(aPlaceholder, i + aPlaceholder.size(), Qt::CaseInsensitive)) {
    const qsizetype lEnd = i + aPlaceholder.size();
    // An occurrence already between "<" and ">" is skipped, or it would be wrapped twice; its mark
    // finds the new value by name.
    if (i > 0 && aPage[i - 1] == QLatin1Char('<') && lEnd < aPage.size() && aPage[lEnd] == QLatin1Char('>'))
      continue;
    lPage.append(QStringView(aPage).mid(lFrom, i - lFrom)).append(lMark);
    lFrom = lEnd;
  }
  return lFrom == 0 ? aPage : lPage.append(QStringView(aPage).mid(lFrom));
}

const TPageValue *FindPageValue(const TPageValues &aValues, const QString &aTagName)
{
  // Ordinary tags leave here without a search. Names are stored in lower case and compared
  // exactly, so the tag name must come in lower case.
  if (!aTagName.startsWith(QLatin1Char('{')))
    return nullptr;
  for (const TPageValue &v : aValues)
    if (v.Name == aTagName)
      return &v;
  return nullptr;
}

QString PutTemplateBody(const QString &aPage, const QString &aPlaceholder, const QString &aBody)
{
  std::vector<TMarkupPiece> lPieces;
  qsizetype lFrom = 0;
  for (qsizetype i = aPage.indexOf(aPlaceholder, 0, Qt::CaseInsensitive); i >= 0;
       i = aPage.indexOf(aPlaceholder, lFrom, Qt::CaseInsensitive)) {
    lPieces.push_back({aPage.mid(lFrom, i - lFrom), lpUser});
    lPieces.push_back({aBody, lpData, true, false, aPlaceholder});
    // The search goes on in aPage behind the placeholder, so a body that contains the placeholder
    // itself is not expanded again.
    lFrom = i + aPlaceholder.size();
  }
  if (lPieces.empty())
    return aPage;
  lPieces.push_back({aPage.mid(lFrom), lpUser});
  // As text its placeholders stay as they are: none is put in there later.
  return JoinMarkup(lPieces, [](const QString &aText) {
    // Braces are replaced after the encoding, so the "&" of "&#123;" does not pass through it.
    return HTMLEncodeValue(aText).replace(QLatin1Char('{'), QStringLiteral("&#123;"));
  });
}
