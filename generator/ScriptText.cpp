#include "generator/ScriptText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool ScriptLineBreak(QChar c)
{
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

bool ScriptWordChar(QChar c)
{
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

// Words whose parenthesised head a statement follows: a "/" after its ")"
// begins a regular expression.
bool WordBeforeHead(const QString &aWord)
{
  return aWord == QLatin1String("if") || aWord == QLatin1String("while") || aWord == QLatin1String("for")
         || aWord == QLatin1String("with");
}

// Words after which a "/" begins a regular expression, not a division.
bool WordBeforeExpression(const QString &aWord)
{
  static const char *const kWords[] = {"return", "typeof", "instanceof", "in",   "of",    "new",   "delete", "void",
                                       "throw",  "case",   "do",         "else", "yield", "await", "default"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char *w) { return aWord == QLatin1String(w); });
}

QString ScriptEscape(QChar c)
{
  return QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
}

} // namespace

void TScriptReader::Read(QStringView aText)
{
  for (const QChar c : aText) {
    switch (fPlace) {
    case TScriptPlace::Code: ReadCode(c); break;
    case TScriptPlace::LineComment:
      if (ScriptLineBreak(c)) {
        fPlace = TScriptPlace::Code;
        NewLine();
      }
      break;
    case TScriptPlace::BlockComment:
      if (fStar && c == QLatin1Char('/'))
        fPlace = TScriptPlace::Code;
      fStar = c == QLatin1Char('*');
      break;
    case TScriptPlace::RegExp: ReadRegExp(c); break;
    default: ReadQuoted(c); break;
    }
  }
}

TScriptPlace TScriptReader::Place() const
{
  if (fPlace == TScriptPlace::Code && fSlash)
    return fDivides ? TScriptPlace::Code : TScriptPlace::RegExp;
  return fPlace;
}

void TScriptReader::ReadValue()
{
  const TScriptPlace lPlace = Place();
  if (fSlash && lPlace == TScriptPlace::RegExp)
    EnterRegExp();
  fSlash = fEscaped = fStar = fDollar = false;
  if (lPlace == TScriptPlace::Code) {
    // The value is a string literal: an operand, on a line of its own making.
    fWord.clear();
    fLastWord.clear();
    fRecent = QStringLiteral("\"");
    fLineChars = 4;
    fDivides = true;
  }
}

void TScriptReader::NewLine()
{
  fRecent.clear();
  fLineChars = 0;
}

void TScriptReader::EnterRegExp()
{
  fPlace = TScriptPlace::RegExp;
  fSlash = fEscaped = fClass = false;
}

void TScriptReader::ReadCodeWord(QChar c)
{
  if (ScriptWordChar(c)) {
    fWord += c;
    return;
  }
  if (!fWord.isEmpty()) {
    fDivides = !WordBeforeExpression(fWord);
    // "for await (...)" has the head of a for.
    const bool lForAwait = fLastWord == QLatin1String("for") && fWord == QLatin1String("await");
    fLastWord = lForAwait ? fLastWord : fWord;
    fWord.clear();
  }
}

void TScriptReader::ReadCode(QChar c)
{
  if (fSlash) {
    fSlash = false;
    // A comment stands where a blank would: the word before it stays the word before.
    if (c == QLatin1Char('/') || c == QLatin1Char('*')) {
      fPlace = c == QLatin1Char('/') ? TScriptPlace::LineComment : TScriptPlace::BlockComment;
      fStar = false;
      return;
    }
    fLastWord.clear();
    if (!fDivides) {
      EnterRegExp();
      ReadRegExp(c);
      return;
    }
    fDivides = false;
  }
  ReadCodeWord(c);
  if (ScriptLineBreak(c)) {
    NewLine();
    return;
  }
  // "<!--" anywhere and "-->" first on a line begin a comment to the line's end.
  if (!c.isSpace()) {
    fRecent = (fRecent + c).right(4);
    fLineChars = std::min(fLineChars + 1, 4);
  }
  if (fRecent.endsWith(QLatin1String("<!--")) || (fLineChars == 3 && fRecent.endsWith(QLatin1String("-->")))) {
    fPlace = TScriptPlace::LineComment;
    return;
  }
  if (ScriptWordChar(c) || c.isSpace())
    return;
  switch (c.unicode()) {
  case u'\'': fPlace = TScriptPlace::SingleQuoted; break;
  case u'"': fPlace = TScriptPlace::DoubleQuoted; break;
  case u'`': fPlace = TScriptPlace::Template; break;
  case u'/': fSlash = true; return;
  case u'(':
    fHeads.push_back(WordBeforeHead(fLastWord));
    fDivides = false;
    break;
  case u')':
    fDivides = fHeads.empty() || !fHeads.back();
    if (!fHeads.empty())
      fHeads.pop_back();
    break;
  case u']': fDivides = true; break;
  case u'{':
    ++fBraces;
    fDivides = false;
    break;
  case u'}':
    if (!fTemplates.empty() && fTemplates.back() == fBraces) {
      fTemplates.pop_back();
      fPlace = TScriptPlace::Template;
      break;
    }
    fBraces = std::max(0, fBraces - 1);
    fDivides = false;
    break;
  default: fDivides = false; break;
  }
  fLastWord.clear();
}

void TScriptReader::ReadQuoted(QChar c)
{
  if (fEscaped) {
    // A backslash before CR LF continues the string on the next line.
    fEscaped = false;
    fEscapedBreak = c == QLatin1Char('\r');
    return;
  }
  if (fEscapedBreak) {
    fEscapedBreak = false;
    if (c == QLatin1Char('\n'))
      return;
  }
  if (fPlace == TScriptPlace::Template) {
    const bool lDollar = std::exchange(fDollar, false);
    if (lDollar && c == QLatin1Char('{')) {
      fTemplates.push_back(fBraces);
      fPlace = TScriptPlace::Code;
      fDivides = false;
      fRecent = QStringLiteral("{");
      fLineChars = 4;
      return;
    }
    fDollar = c == QLatin1Char('$');
  }
  if (c == QLatin1Char('\\')) {
    fEscaped = true;
    return;
  }
  const QChar lQuote = fPlace == TScriptPlace::SingleQuoted   ? QLatin1Char('\'')
                       : fPlace == TScriptPlace::DoubleQuoted ? QLatin1Char('"')
                                                              : QLatin1Char('`');
  if (c == lQuote) {
    fPlace = TScriptPlace::Code;
    fDivides = true;
  } else if (lQuote != QLatin1Char('`') && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
    // A line break ends a string that was never closed.
    fPlace = TScriptPlace::Code;
    fDivides = false;
    NewLine();
  }
}

void TScriptReader::ReadRegExp(QChar c)
{
  if (std::exchange(fEscaped, false))
    return;
  if (c == QLatin1Char('\\'))
    fEscaped = true;
  else if (ScriptLineBreak(c)) {
    fPlace = TScriptPlace::Code;
    fDivides = false;
    NewLine();
  } else if (fClass)
    fClass = c != QLatin1Char(']');
  else if (c == QLatin1Char('['))
    fClass = true;
  else if (c == QLatin1Char('/')) {
    // Its flags follow as a word, an operand.
    fPlace = TScriptPlace::Code;
    fDivides = true;
  }
}

QString ScriptValue(const QString &aValue, TScriptPlace aPlace, bool aAscii)
{
  // Only letters and digits stand as they are: escaped, the rest reads as the
  // same text in a string, a template, a regular expression or a comment, so
  // that a place the reader took for another ends nowhere inside the value.
  QString lText;
  for (const QChar c : aValue) {
    const bool lPlain =
        (c.unicode() < 0x80 && c.isLetterOrNumber()) || (!aAscii && c.unicode() >= 0xA0 && !ScriptLineBreak(c));
    lText += lPlain ? QString(c) : ScriptEscape(c);
  }
  if (aPlace == TScriptPlace::RegExp || aPlace == TScriptPlace::SingleQuoted || aPlace == TScriptPlace::DoubleQuoted
      || aPlace == TScriptPlace::Template)
    return lText;
  return QLatin1Char('"') + lText + QLatin1Char('"');
}

bool IsScriptType(const QString &aType)
{
  const QString lType = aType.trimmed().toLower();
  static const char *const kScript[] = {"javascript", "ecmascript", "jscript", "livescript"};
  return lType.isEmpty() || lType == QLatin1String("module") || lType == QLatin1String("importmap")
         || lType == QLatin1String("speculationrules") || lType.endsWith(QLatin1String("json"))
         || std::any_of(std::begin(kScript), std::end(kScript),
                        [&](const char *s) { return lType.contains(QLatin1String(s)); });
}
