#include "generator/PageValues.h"

#include "generator/MarkupReader.h"

#include <algorithm>

namespace {

// A mark is a tag that no one types: its name holds the braces of the
// placeholder. The values of pictures and folders never bring a "<" of
// their own into a page, so no value makes one.
QString PageValueMark(const QString &aName)
{
  return QLatin1Char('<') + aName + QLatin1Char('>');
}

// Whether the reading takes what stands at aAt as the page's markup.
bool ReadAsMarkup(const TMarkup &aMarkup, const TMarkupReading &aReading, qsizetype aAt)
{
  if (aReading.Unsure >= 0 && aAt >= aReading.Unsure)
    return false;
  for (const TStartTag &t : aReading.Tags) {
    if (t.Begin > aAt)
      break;
    if (t.TextBegin >= 0 && aAt >= t.TextBegin && aAt < t.TextEnd)
      return false;
    for (const TAttribute &a : t.Attributes)
      if (a.Begin >= 0 && aAt >= a.Begin && aAt < a.End)
        return false;
  }
  // In a tag that is text for a value in a name: up to the user's next ">".
  for (const qsizetype lTag : aReading.TextTags) {
    if (lTag > aAt)
      break;
    bool lClosed = false;
    for (qsizetype i = lTag + 1; i < aAt && !lClosed; ++i)
      lClosed = aMarkup.UserChar(i, QLatin1Char('>'));
    if (!lClosed)
      return false;
  }
  return true;
}

} // namespace

QString AddPageValue(const QString &aName, const QString &aText, bool aMarkup, TPageValues &aValues)
{
  const QString lName = aName.toLower();
  const auto lKnown =
      std::find_if(aValues.begin(), aValues.end(), [&](const TPageValue &v) { return v.Name == lName; });
  if (lKnown != aValues.end())
    *lKnown = {lName, aText, aMarkup};
  else
    aValues.push_back({lName, aText, aMarkup});
  return PageValueMark(lName);
}

QString MarkPageValue(const QString &aPage, const QString &aPlaceholder, const QString &aText, bool aMarkup,
                      TPageValues &aValues)
{
  const QString lMark = AddPageValue(aPlaceholder, aText, aMarkup, aValues);
  // Each occurrence not marked yet.
  QString lPage;
  qsizetype lFrom = 0;
  for (qsizetype i = aPage.indexOf(aPlaceholder, 0, Qt::CaseInsensitive); i >= 0;
       i = aPage.indexOf(aPlaceholder, i + aPlaceholder.size(), Qt::CaseInsensitive)) {
    const qsizetype lEnd = i + aPlaceholder.size();
    if (i > 0 && aPage[i - 1] == QLatin1Char('<') && lEnd < aPage.size() && aPage[lEnd] == QLatin1Char('>'))
      continue;
    lPage.append(QStringView(aPage).mid(lFrom, i - lFrom)).append(lMark);
    lFrom = lEnd;
  }
  return lFrom == 0 ? aPage : lPage.append(QStringView(aPage).mid(lFrom));
}

const TPageValue *FindPageValue(const TPageValues &aValues, const QString &aTagName)
{
  if (!aTagName.startsWith(QLatin1Char('{')))
    return nullptr;
  for (const TPageValue &v : aValues)
    if (v.Name == aTagName)
      return &v;
  return nullptr;
}

void PlaceMarkupValues(std::vector<TMarkupPiece> &aPieces, const std::vector<size_t> &aMarkup,
                       const std::vector<QString> &aCode)
{
  if (aMarkup.empty())
    return;
  // The page read with each such value as text: how the user's template
  // places it, which its code cannot change.
  std::vector<qsizetype> lStarts{0};
  for (const TMarkupPiece &p : aPieces)
    lStarts.push_back(lStarts.back() + p.Raw.size());
  const TMarkup lMarkup(aPieces);
  const TMarkupReading lReading = ReadMarkup(lMarkup);
  std::vector<bool> lAsMarkup;
  for (const size_t k : aMarkup)
    lAsMarkup.push_back(ReadAsMarkup(lMarkup, lReading, lStarts[k]));
  for (size_t n = 0; n < aMarkup.size(); ++n)
    if (lAsMarkup[n])
      aPieces[aMarkup[n]] = {aCode[n], lpUser};
}
