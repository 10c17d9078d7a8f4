/*
 * Writes and reads delimited text. EncodeField trims, escapes and then encloses a value, and
 * SplitLine undoes this in reverse order, removing the enclosure before the escapes.
 * TDelimitedLineReader first cuts the text into lines and has to recognise enclosed fields by
 * itself, because a line break inside one does not end the line. Reader and splitter therefore
 * need the same format.
 */
#include "database/DBTextFormat.h"

#include <algorithm>

namespace {

bool IsControlOrBlank(QChar c)
{
  return c.unicode() <= 32;
}

// The one-letter escapes, both ways.
struct TEscape {
  char16_t Code;
  char Letter;
};
// Serves both directions, so an entry added here is written and read alike. The letter x must stay
// free for the hexadecimal form.
constexpr TEscape kEscapes[] = {{7, 'a'},  {8, 'b'},  {9, 't'},    {10, 'n'},    {11, 'v'},
                                {12, 'f'}, {13, 'r'}, {u'"', '"'}, {u'\\', '\\'}};

int HexValue(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9')
    return u - '0';
  if (u >= 'a' && u <= 'f')
    return u - 'a' + 10;
  if (u >= 'A' && u <= 'F')
    return u - 'A' + 10;
  return -1;
}

// The enclosed field at the start of aText (which begins with aQuote): its
// text, and in aEnd the index after the closing delimiter (the size when none).
QString EnclosedField(const QString &aText, QChar aQuote, qsizetype &aEnd)
{
  QString r;
  // Starts behind the opening delimiter. For "a""b",c the doubled quote becomes one, the result is
  // a"b, and aEnd is 6, the index of the comma.
  qsizetype i = 1;
  while (i < aText.size()) {
    if (aText[i] == aQuote) {
      if (i + 1 < aText.size() && aText[i + 1] == aQuote) {
        r += aQuote;
        i += 2;
        continue;
      }
      aEnd = i + 1;
      return r;
    }
    r += aText[i++];
  }
  // Without a closing delimiter the field takes all the remaining text.
  aEnd = aText.size();
  return r;
}

} // namespace

QString TrimControlLeft(const QString &aText)
{
  qsizetype b = 0;
  while (b < aText.size() && IsControlOrBlank(aText[b]))
    ++b;
  return aText.mid(b);
}

QString TrimControl(const QString &aText)
{
  qsizetype e = aText.size();
  while (e > 0 && IsControlOrBlank(aText[e - 1]))
    --e;
  return TrimControlLeft(aText.left(e));
}

QString EscapeText(const QString &aText)
{
  QString r;
  r.reserve(aText.size());
  for (QChar c : aText) {
    const TEscape *lEscape = nullptr;
    for (const TEscape &e : kEscapes)
      if (e.Code == c.unicode())
        lEscape = &e;
    if (lEscape)
      r += QStringLiteral("\\") + QLatin1Char(lEscape->Letter);
    else if (c.unicode() < 32)
      r += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
    else
      r += c;
  }
  return r;
}

QString UnescapeText(const QString &aText)
{
  QString r;
  r.reserve(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (aText[i] != QLatin1Char('\\') || i + 1 >= aText.size()) {
      r += aText[i];
      continue;
    }
    const QChar n = aText[i + 1];
    bool lDone = false;
    for (const TEscape &e : kEscapes)
      if (n == QLatin1Char(e.Letter)) {
        r += QChar(e.Code);
        ++i;
        lDone = true;
        break;
      }
    if (lDone)
      continue;
    // Needs two hexadecimal digits: \x41 gives 4 * 16 + 1 = 65, the letter A.
    if (n == QLatin1Char('x') && i + 3 < aText.size() && HexValue(aText[i + 2]) >= 0 && HexValue(aText[i + 3]) >= 0) {
      r += QChar(char16_t(HexValue(aText[i + 2]) * 16 + HexValue(aText[i + 3])));
      i += 3;
      continue;
    }
    // Only the backslash is added here. The next character gets its own turn, so an unknown escape
    // such as \q comes out unchanged.
    r += aText[i];
  }
  return r;
}

QString EncodeField(const QString &aValue, const TDelimitedTextFormat &aFormat)
{
  QString r = TrimControl(aValue);
  if (aFormat.Escaped)
    r = EscapeText(r);
  if (aFormat.TextDelimiter.isEmpty())
    return r;
  const QChar q = aFormat.TextDelimiter[0];
  // Doubling comes after escaping. With Escaped set, a"b turns into a\""b inside its enclosure,
  // and reading first restores a\"b, then a"b.
  r.replace(q, QString(2, q));
  return q + r + q;
}

QString EncodeLine(const QStringList &aValues, const TDelimitedTextFormat &aFormat)
{
  QStringList lFields;
  lFields.reserve(aValues.size());
  for (const QString &v : aValues)
    lFields << EncodeField(v, aFormat);
  return lFields.join(aFormat.FieldDelimiter);
}

QStringList SplitLine(const QString &aLine, const TDelimitedTextFormat &aFormat)
{
  QStringList lFields;
  const QString &d = aFormat.FieldDelimiter;
  if (d.isEmpty())
    return {aFormat.Escaped ? UnescapeText(aLine) : aLine};
  const bool lEnclosing = !aFormat.TextDelimiter.isEmpty();
  const QChar q = lEnclosing ? aFormat.TextDelimiter[0] : QChar();
  const auto lFinish = [&](const QString &s) { return aFormat.Escaped ? UnescapeText(s) : s; };
  QString lRest = aLine;
  while (lRest.contains(d)) {
    const QString lLead = TrimControlLeft(lRest);
    if (lEnclosing && lLead.startsWith(q)) {
      qsizetype lEnd = 0;
      lFields << lFinish(EnclosedField(lLead, q, lEnd));
      // Searching from the end of the enclosure skips delimiters inside the field; anything
      // between the closing quote and the next delimiter is dropped.
      const qsizetype lNext = lLead.indexOf(d, lEnd);
      lRest = lNext < 0 ? QString() : lLead.mid(lNext + d.size());
    } else {
      const qsizetype p = lRest.indexOf(d);
      lFields << lFinish(lRest.left(p));
      lRest = lRest.mid(p + d.size());
    }
    lRest = TrimControlLeft(lRest);
  }
  if (!lRest.isEmpty()) {
    if (lEnclosing && lRest.startsWith(q)) {
      qsizetype lEnd = 0;
      lFields << lFinish(EnclosedField(lRest, q, lEnd));
    } else {
      lFields << lFinish(lRest);
    }
  }
  return lFields;
}

bool TDelimitedLineReader::NextLine(QString &aLine)
{
  while (fPos < fText.size() && IsControlOrBlank(fText[fPos]))
    ++fPos;
  const QString &d = fFormat.FieldDelimiter;
  const bool lEnclosing = !fFormat.TextDelimiter.isEmpty();
  const QChar q = lEnclosing ? fFormat.TextDelimiter[0] : QChar();
  qsizetype e = fPos;
  bool lFieldStart = true;
  while (e < fText.size()) {
    const QChar c = fText[e];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      break;
    if (lFieldStart && IsControlOrBlank(c)) {
      ++e;
      continue;
    }
    // The text delimiter opens an enclosure only at the start of a field, so the quote in 5" pipe
    // is ordinary text.
    if (lFieldStart && lEnclosing && c == q) {
      // Up to the closing delimiter, line breaks included.
      ++e;
      // A doubled delimiter is stepped over as a pair; a single one, or one at the end of the
      // text, closes the field.
      while (e < fText.size() && !(fText[e] == q && (e + 1 >= fText.size() || fText[e + 1] != q)))
        e += fText[e] == q ? 2 : 1;
      // Moves behind the closing delimiter, capped at the text size for a field that is not
      // closed.
      e = std::min(e + 1, fText.size());
      lFieldStart = false;
      continue;
    }
    lFieldStart = false;
    if (!d.isEmpty() && QStringView(fText).mid(e).startsWith(d)) {
      e += d.size();
      lFieldStart = true;
      continue;
    }
    ++e;
  }
  aLine = fText.mid(fPos, e - fPos);
  fPos = e;
  // The skipping above leaves a visible character at the start of a line, so an empty result can
  // only mean the end of the text.
  return !aLine.isEmpty();
}
