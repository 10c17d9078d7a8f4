/*
 * Walks style sheet text one character at a time, the current place choosing the handler, and
 * notes where addresses begin and end. Read and ReadValue must be called in the order their text
 * stands, since both move the same position on and the spans of Addresses count over the joined
 * text. Place answers for a value about to be put in, in the terms StyleValue needs to choose its
 * escaping. ReadStyleEscapes goes the other way: it decodes escapes and keeps the raw spelling
 * beside each character.
 */
#include "generator/StyleText.h"

#include <algorithm>
#include <utility>

namespace {

bool StyleBlank(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
         || c == QLatin1Char('\f');
}

bool StyleHexDigit(QChar c)
{
  return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

bool StyleWordChar(QChar c)
{
  return c.unicode() >= 0x80 || (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-')
         || c == QLatin1Char('_');
}

// The character a hex escape stands for.
QString StyleHexChar(const QString &aHex)
{
  // Zero, surrogates and numbers past 0x10FFFF name no character, so they become U+FFFD; "110000"
  // is one such.
  char32_t c = aHex.toUInt(nullptr, 16);
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = 0xFFFD;
  return QString::fromUcs4(&c, 1);
}

bool IsImageSet(const QString &aFunction)
{
  return aFunction == QLatin1String("image-set") || aFunction == QLatin1String("-webkit-image-set");
}

} // namespace

void TStyleReader::Read(QStringView aText)
{
  for (const QChar c : aText) {
    switch (fPlace) {
    case TStylePlace::Code: ReadCode(c); break;
    case TStylePlace::Comment:
      if (fStar && c == QLatin1Char('/'))
        fPlace = TStylePlace::Code;
      fStar = c == QLatin1Char('*');
      break;
    case TStylePlace::Url: ReadUrl(c); break;
    default: ReadString(c); break;
    }
    ++fAt;
  }
}

TStylePlace TStyleReader::Place() const
{
  // After "url(" the state stays Code until a character shows whether a quote follows, but a value
  // put there would begin an unquoted address.
  return fPlace == TStylePlace::Code && fUrlStart ? TStylePlace::Url : fPlace;
}

void TStyleReader::ReadValue(QStringView aValue)
{
  if (std::exchange(fUrlStart, false))
    BeginUrl();
  if (fPlace == TStylePlace::Code) {
    // Its letters may go on a word of the user's, as its escapes do.
    fSlash = fEscaped = false;
    if (!fHex.isEmpty())
      fWord += StyleHexChar(std::exchange(fHex, QString()));
    fWord += aValue;
  }
  fEscaped = fStar = false;
  fAt += aValue.size();
}

std::vector<TTextSpan> TStyleReader::Addresses() const
{
  // Works on a copy, so an address still open is reported up to here and reading can go on.
  std::vector<TTextSpan> lAddresses = fAddresses;
  if (fAddress >= 0)
    lAddresses.push_back({fAddress, fPlace == TStylePlace::Url && fUrlBlank ? fUrlEnd : fAt});
  return lAddresses;
}

void TStyleReader::EndAddress(qsizetype aEnd)
{
  if (fAddress >= 0)
    fAddresses.push_back({fAddress, aEnd});
  fAddress = -1;
}

void TStyleReader::BeginString(QChar aQuote, bool aAddress)
{
  fPlace = aQuote == QLatin1Char('"') ? TStylePlace::DoubleQuoted : TStylePlace::SingleQuoted;
  // fAt still counts the quote itself here, so the address starts one further: url("a") gives the
  // span 5 to 6.
  fAddress = aAddress ? fAt + 1 : -1;
}

// Returns an empty string both while a word goes on and when none stood before c, so ReadCode asks
// InWord to tell them apart. Escapes are decoded on the way: in "\75rl(" the "r" is no hex digit,
// which ends the escape as "u", and the word comes out as "url".
QString TStyleReader::ReadWord(QChar c)
{
  if (!fHex.isEmpty()) {
    if (StyleHexDigit(c) && fHex.size() < 6) {
      fHex += c;
      return QString();
    }
    fWord += StyleHexChar(std::exchange(fHex, QString()));
    if (StyleBlank(c))
      return QString(); // a blank after a hex escape belongs to it
  }
  if (fEscaped) {
    fEscaped = false;
    if (StyleHexDigit(c))
      fHex = c;
    else
      fWord += c;
    return QString();
  }
  if (c == QLatin1Char('\\'))
    fEscaped = true;
  else if (StyleWordChar(c) || (c == QLatin1Char('@') && fWord.isEmpty()))
    fWord += c;
  else {
    const QString lWord = std::exchange(fWord, QString()).toLower();
    // Left alone when no word ended, so the flag set by "@import" lasts over the blanks that
    // ReadCode lets pass.
    if (!lWord.isEmpty())
      fImport = lWord == QLatin1String("@import");
    return lWord;
  }
  return QString();
}

bool TStyleReader::InWord() const
{
  return !fWord.isEmpty() || fEscaped || !fHex.isEmpty();
}

void TStyleReader::ReadCode(QChar c)
{
  if (fUrlStart) {
    if (StyleBlank(c))
      return;
    fUrlStart = false;
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // Pushed for the ")" after the string to take off; an unquoted address ends in ReadUrl and
      // needs no entry.
      fFunctions.push_back(QStringLiteral("url"));
      BeginString(c, true);
      return;
    }
    BeginUrl();
    // In "url()" this same character already closes the address, which is then empty.
    ReadUrl(c);
    return;
  }
  if (std::exchange(fSlash, false) && c == QLatin1Char('*')) {
    fPlace = TStylePlace::Comment;
    fStar = false;
    return;
  }
  const QString lWord = ReadWord(c);
  if (InWord())
    return;
  const bool lImport = std::exchange(fImport, false);
  switch (c.unicode()) {
  case u'(':
    if (lWord == QLatin1String("url"))
      fUrlStart = true;
    else
      fFunctions.push_back(lWord);
    break;
  case u')':
    if (!fFunctions.empty())
      fFunctions.pop_back();
    break;
  case u'"':
  // Only the innermost function counts: in image-set("a" type("b")) just "a" is an address.
  case u'\'': BeginString(c, lImport || (!fFunctions.empty() && IsImageSet(fFunctions.back()))); break;
  case u'/': fSlash = true; break;
  default: fImport = lImport && StyleBlank(c); break;
  }
}

void TStyleReader::BeginUrl()
{
  fPlace = TStylePlace::Url;
  fUrlBlank = false;
  fAddress = fAt;
}

void TStyleReader::ReadString(QChar c)
{
  if (std::exchange(fEscaped, false))
    return;
  const QChar lQuote = fPlace == TStylePlace::DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
  if (c == QLatin1Char('\\'))
    fEscaped = true;
  else if (c == lQuote) {
    EndAddress(fAt);
    fPlace = TStylePlace::Code;
  } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f')) {
    // A line break ends a string never closed, and makes it no address.
    fAddress = -1;
    fPlace = TStylePlace::Code;
  }
}

void TStyleReader::ReadUrl(QChar c)
{
  if (std::exchange(fEscaped, false))
    return;
  if (c == QLatin1Char('\\'))
    fEscaped = true;
  else if (c == QLatin1Char(')')) {
    // Text after the first blank is not part of the address: url(a b) gives the span 4 to 5.
    EndAddress(fUrlBlank ? fUrlEnd : fAt);
    fPlace = TStylePlace::Code;
  } else if (StyleBlank(c) && !fUrlBlank) {
    fUrlBlank = true;
    fUrlEnd = fAt;
  }
}

QString StyleValue(const QString &aValue, TStylePlace aPlace, bool aAscii)
{
  QString lText;
  for (const char32_t c : aValue.toUcs4()) {
    // Control characters, below 0x20 and from 0x7F to 0x9F, are escaped at every place. In code
    // ";" becomes "\3b ", while in a string it stays.
    bool lPlain = c >= 0xA0 ? !aAscii : c >= 0x20 && c < 0x7F;
    if (c < 0x80 && lPlain) {
      const bool lWordSign = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')
                             || QStringView(u" .%#_-").contains(QChar(char16_t(c)));
      switch (aPlace) {
      case TStylePlace::Url: lPlain = !QStringView(u"\\\"'<>() ").contains(QChar(char16_t(c))); break;
      case TStylePlace::SingleQuoted:
      case TStylePlace::DoubleQuoted: lPlain = !QStringView(u"\\\"'<>").contains(QChar(char16_t(c))); break;
      default: lPlain = lWordSign; break;
      }
    }
    // A hex escape ends in a blank, so that no digit after it is read into it.
    lText += lPlain ? QString::fromUcs4(&c, 1) : QStringLiteral("\\%1 ").arg(uint(c ? c : 0xFFFD), 0, 16);
  }
  return lText;
}

// Raw must hold one entry for each character of the text, and the result keeps that rule. "\41 b"
// becomes "Ab", with "\41 " as the raw form of "A".
TValueRun ReadStyleEscapes(const TValueRun &aRun)
{
  TValueRun lRead{{QString(), aRun.Link.Part}, {}};
  const QString &s = aRun.Link.Text;
  for (qsizetype i = 0; i < s.size();) {
    qsizetype j = i + 1;
    QString lChar = s[i];
    if (s[i] == QLatin1Char('\\') && j < s.size()) {
      while (j < s.size() && j - i <= 6 && StyleHexDigit(s[j]))
        ++j;
      if (j == i + 1)
        lChar = s[j++];
      else {
        lChar = StyleHexChar(s.mid(i + 1, j - i - 1));
        if (j < s.size() && StyleBlank(s[j]))
          ++j;
      }
    }
    QString lRaw;
    for (qsizetype k = i; k < j; ++k)
      lRaw += aRun.Raw[size_t(k)];
    lRead.Link.Text += lChar;
    lRead.Raw.push_back(lRaw);
    // A character beyond the first plane reads as two.
    if (lChar.size() > 1)
      lRead.Raw.push_back(QString());
    i = j;
  }
  return lRead;
}
