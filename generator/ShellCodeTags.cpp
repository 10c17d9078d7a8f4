#include "generator/ShellCodeTags.h"

#include "generator/ShellCodeRefusals.h"
#include "generator/ShellCodeWords.h"
#include "generator/TitleTags.h"

#include <QStringList>
#include <vector>

namespace {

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

TPlacedCode PlaceTagsInShellCode(const QString &aCode, const QString &aParameterTag)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aCode);
  if (lTags.empty() && aParameterTag.isEmpty())
    return {aCode, {}, {}};
  const TShellReading lReading = QuotingOf(aCode);
  if (const QString lWhy = ShellCodeRefusal(aCode, lReading, lTags, aParameterTag); !lWhy.isEmpty())
    return {{}, {}, lWhy};
  if (lTags.empty())
    return {aCode, {}, {}};
  const std::vector<TPlace> &lPlaces = lReading.Places;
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
        return {{}, aCode.mid(t.Begin, t.End - t.Begin), {}};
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
  return {lSettings + lResult + aCode.mid(lFrom), {}, {}};
}
