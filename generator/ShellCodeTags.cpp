#include "generator/ShellCodeTags.h"

#include "generator/TitleTags.h"

#include <QStringList>
#include <vector>

namespace {

enum TShellQuote { sqNone, sqSingle, sqDouble, sqAnsi };

struct TPlace {
  TShellQuote Quote = sqNone;
  bool Escaped = false; // a backslash before it escapes it
};

// The quoting at each character of aCode, by the shell's rules: '...',
// "...", $'...', backslashes, and $( ) or ` ` starting unquoted text again.
std::vector<TPlace> QuotingOf(const QString &aCode)
{
  enum TFrame { frTop, frParen, frBacktick, frDouble };
  std::vector<std::pair<TFrame, int>> lFrames{{frTop, 0}}; // kind, open parentheses
  std::vector<TPlace> lPlaces(size_t(aCode.size()));
  TShellQuote lQuote = sqNone;
  const auto lAt = [&](qsizetype i) { return i < aCode.size() ? aCode[i] : QChar(); };
  for (qsizetype i = 0; i < aCode.size(); ++i) {
    const QChar c = aCode[i];
    auto &[lFrame, lDepth] = lFrames.back();
    lPlaces[size_t(i)].Quote = lQuote == sqNone && lFrame == frDouble ? sqDouble : lQuote;
    if (lQuote == sqSingle) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < aCode.size()) {
        lPlaces[size_t(i + 1)] = {lPlaces[size_t(i)].Quote, true};
        ++i;
      }
      continue;
    }
    if (lQuote == sqAnsi) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    const bool lSubstitution = c == QLatin1Char('$') && lAt(i + 1) == QLatin1Char('(');
    if (lSubstitution) {
      lPlaces[size_t(i + 1)].Quote = lPlaces[size_t(i)].Quote;
      lFrames.push_back({frParen, 0});
      ++i;
    } else if (c == QLatin1Char('`')) {
      if (lFrame == frBacktick)
        lFrames.pop_back();
      else
        lFrames.push_back({frBacktick, 0});
    } else if (lFrame == frDouble) {
      if (c == QLatin1Char('"'))
        lFrames.pop_back();
    } else if (c == QLatin1Char('\'')) {
      lQuote = sqSingle;
    } else if (c == QLatin1Char('$') && lAt(i + 1) == QLatin1Char('\'')) {
      lPlaces[size_t(i + 1)].Quote = lPlaces[size_t(i)].Quote;
      lQuote = sqAnsi;
      ++i;
    } else if (c == QLatin1Char('"')) {
      lFrames.push_back({frDouble, 0});
    } else if (lFrame == frParen && c == QLatin1Char('(')) {
      ++lDepth;
    } else if (lFrame == frParen && c == QLatin1Char(')')) {
      if (lDepth == 0)
        lFrames.pop_back();
      else
        --lDepth;
    }
  }
  return lPlaces;
}

// A reference to the variable that reads as one word of text where it stands.
QString Reference(const QString &aVariable, TShellQuote aQuote)
{
  const QString lExpansion = QStringLiteral("${") + aVariable + QLatin1Char('}');
  switch (aQuote) {
  case sqDouble: return lExpansion;
  case sqSingle: return QStringLiteral("'\"") + lExpansion + QStringLiteral("\"'");
  case sqAnsi: return QStringLiteral("'\"") + lExpansion + QStringLiteral("\"$'");
  case sqNone:
  default: return QLatin1Char('"') + lExpansion + QLatin1Char('"');
  }
}

// Characters that add nothing to the word they stand in: quotation marks
// that open or close a quoted part, the "$" of $'...', and a backslash that
// escapes the next character.
bool AddsNothing(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  const QChar c = aCode[i];
  const TPlace &p = aPlaces[size_t(i)];
  if (p.Escaped)
    return false;
  const bool lNextEscaped = i + 1 < aCode.size() && aPlaces[size_t(i + 1)].Escaped;
  if (c == QLatin1Char('\\'))
    return lNextEscaped;
  if (c == QLatin1Char('"'))
    return p.Quote == sqNone || p.Quote == sqDouble;
  if (c == QLatin1Char('\''))
    return p.Quote != sqDouble;
  return c == QLatin1Char('$') && p.Quote == sqNone && i + 1 < aCode.size() && aCode[i + 1] == QLatin1Char('\'');
}

// Whether the character ends the word before: a blank or an operator
// outside quotes, or the start of a command substitution.
bool EndsWord(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  const QChar c = aCode[i];
  const TPlace &p = aPlaces[size_t(i)];
  if (p.Escaped)
    return false;
  const bool lExpands = p.Quote == sqNone || p.Quote == sqDouble;
  if (c == QLatin1Char('`') || (c == QLatin1Char('(') && i > 0 && aCode[i - 1] == QLatin1Char('$')))
    return lExpands;
  return p.Quote == sqNone && (c.isSpace() || QStringLiteral(";&|()<>").contains(c));
}

// Whether the value of tag aTag begins the word it stands in, so that a
// program could take it for an option.
bool BeginsWord(const QString &aCode, const std::vector<TPlace> &aPlaces, const std::vector<TFoundTag> &aTags,
                size_t aTag)
{
  qsizetype i = aTags[aTag].Begin - 1;
  size_t lBefore = aTag;
  while (i >= 0) {
    if (lBefore > 0 && aTags[lBefore - 1].End == i + 1) {
      --lBefore;
      if (!aTags[lBefore].Value.isEmpty())
        return false;
      i = aTags[lBefore].Begin - 1;
    } else if (AddsNothing(aCode, aPlaces, i)) {
      --i;
    } else {
      return EndsWord(aCode, aPlaces, i);
    }
  }
  return true;
}

QString SingleQuoted(QString aValue)
{
  return QLatin1Char('\'') + aValue.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace

bool IsFileNameTag(const QString &aName)
{
  return aName == QLatin1String("foldername") || aName == QLatin1String("sourcefolder")
         || aName == QLatin1String("targetfolder") || aName == QLatin1String("kelnofilename");
}

TPlacedCode PlaceTagsInShellCode(const QString &aCode)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aCode);
  if (lTags.empty())
    return {aCode, {}};
  const std::vector<TPlace> lPlaces = QuotingOf(aCode);
  QString lSettings, lResult;
  QStringList lSet;
  qsizetype lFrom = 0;
  for (size_t n = 0; n < lTags.size(); ++n) {
    const TFoundTag &t = lTags[n];
    const TPlace &lPlace = lPlaces[size_t(t.Begin)];
    // The backslash would escape the reference's first character.
    const qsizetype lLiteralEnd = lPlace.Escaped ? t.Begin - 1 : t.Begin;
    lResult += aCode.mid(lFrom, lLiteralEnd - lFrom);
    if (t.Value.startsWith(QLatin1Char('-')) && BeginsWord(aCode, lPlaces, lTags, n)) {
      if (!IsFileNameTag(t.Name))
        return {{}, aCode.mid(t.Begin, t.End - t.Begin)};
      lResult += QStringLiteral("./");
    }
    const QString lVariable = QStringLiteral("KELNO_") + t.Name.toUpper();
    if (!lSet.contains(lVariable)) {
      lSet << lVariable;
      lSettings += lVariable + QLatin1Char('=') + SingleQuoted(t.Value) + QStringLiteral("; ");
    }
    lResult += Reference(lVariable, lPlace.Quote);
    lFrom = t.End;
  }
  return {lSettings + lResult + aCode.mid(lFrom), {}};
}
