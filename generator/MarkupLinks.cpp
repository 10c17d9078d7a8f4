#include "generator/MarkupLinks.h"

#include "generator/MarkupRuns.h"
#include "generator/ScriptText.h"
#include "generator/StyleText.h"

#include <QByteArray>
#include <algorithm>

namespace {

// ---- character references

struct TNamedReference {
  const char *Name;
  char16_t Char;
};
// The references that stand for a character an address reads (letters never
// have one); others are left as written, which reads the same to the rule.
const TNamedReference kNamedReferences[] = {
    {"Tab", u'\t'},         {"NewLine", u'\n'},
    {"excl", u'!'},         {"quot", u'"'},
    {"QUOT", u'"'},         {"num", u'#'},
    {"dollar", u'$'},       {"percnt", u'%'},
    {"amp", u'&'},          {"AMP", u'&'},
    {"apos", u'\''},        {"lpar", u'('},
    {"rpar", u')'},         {"ast", u'*'},
    {"midast", u'*'},       {"plus", u'+'},
    {"comma", u','},        {"period", u'.'},
    {"sol", u'/'},          {"colon", u':'},
    {"semi", u';'},         {"lt", u'<'},
    {"LT", u'<'},           {"equals", u'='},
    {"gt", u'>'},           {"GT", u'>'},
    {"quest", u'?'},        {"commat", u'@'},
    {"lsqb", u'['},         {"lbrack", u'['},
    {"bsol", u'\\'},        {"rsqb", u']'},
    {"rbrack", u']'},       {"Hat", u'^'},
    {"lowbar", u'_'},       {"UnderBar", u'_'},
    {"grave", u'`'},        {"DiacriticalGrave", u'`'},
    {"lcub", u'{'},         {"lbrace", u'{'},
    {"verbar", u'|'},       {"vert", u'|'},
    {"VerticalLine", u'|'}, {"rcub", u'}'},
    {"rbrace", u'}'},       {"nbsp", u'\u00A0'},
};
// Read without their ";" too.
const char *const kLegacyReferences[] = {"amp", "AMP", "lt", "LT", "gt", "GT", "quot", "QUOT", "nbsp"};

bool AsciiAlphanumeric(QChar c)
{
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
         || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

int DigitValue(QChar c, bool aHex)
{
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
    return c.unicode() - u'0';
  const char16_t l = c.toLower().unicode();
  return aHex && l >= u'a' && l <= u'f' ? l - u'a' + 10 : -1;
}

// A numeric reference at aText[i] ("&#"); the characters it stands for and
// its length, 0 when it is none.
qsizetype NumericReference(QStringView aText, qsizetype i, QString &aChars)
{
  qsizetype j = i + 2;
  const bool lHex = j < aText.size() && (aText[j] == QLatin1Char('x') || aText[j] == QLatin1Char('X'));
  if (lHex)
    ++j;
  const qsizetype lDigits = j;
  char32_t lCode = 0;
  for (int d; j < aText.size() && (d = DigitValue(aText[j], lHex)) >= 0; ++j)
    lCode = std::min<char32_t>(lCode * (lHex ? 16 : 10) + char32_t(d), 0x110000);
  if (j == lDigits)
    return 0;
  if (j < aText.size() && aText[j] == QLatin1Char(';'))
    ++j;
  // What a browser makes of these is no character an address reads.
  if (lCode == 0 || lCode > 0x10FFFF || (lCode >= 0xD800 && lCode <= 0xDFFF))
    lCode = 0xFFFD;
  aChars = QString::fromUcs4(&lCode, 1);
  return j - i;
}

// A named reference at aText[i] ("&"), as for NumericReference.
qsizetype NamedReference(QStringView aText, qsizetype i, QString &aChars)
{
  qsizetype j = i + 1;
  while (j < aText.size() && AsciiAlphanumeric(aText[j]))
    ++j;
  const QStringView lName = aText.mid(i + 1, j - i - 1);
  const bool lSemicolon = j < aText.size() && aText[j] == QLatin1Char(';');
  if (lSemicolon) {
    for (const TNamedReference &r : kNamedReferences)
      if (lName == QLatin1String(r.Name)) {
        aChars = QChar(r.Char);
        return j + 1 - i;
      }
  }
  // An attribute reads a reference without ";" only when no "=" follows.
  if (j < aText.size() && aText[j] == QLatin1Char('='))
    return 0;
  for (const char *r : kLegacyReferences)
    if (lName == QLatin1String(r)) {
      for (const TNamedReference &n : kNamedReferences)
        if (lName == QLatin1String(n.Name))
          aChars = QChar(n.Char);
      return j - i;
    }
  return 0;
}

// ---- the markup

bool HTMLSpace(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
         || c == QLatin1Char('\f');
}

bool AsciiLetter(QChar c)
{
  return AsciiAlphanumeric(c) && !c.isDigit();
}

struct TAttribute {
  QString Name;
  qsizetype Begin = -1, End = -1; // the value; Begin < 0: none
  QChar Quote;                    // null for an unquoted value
};

struct TStartTag {
  QString Name;
  std::vector<TAttribute> Attributes;
  qsizetype TextBegin = -1, TextEnd = -1; // the text of a script or style element
};

// The joined markup, with where each piece begins.
class TMarkup {
public:
  explicit TMarkup(const std::vector<TMarkupPiece> &aPieces) : fPieces(aPieces)
  {
    for (const TMarkupPiece &p : aPieces) {
      fStarts.push_back(fText.size());
      fText += p.Raw;
    }
    fStarts.push_back(fText.size());
  }
  const QString &Text() const { return fText; }
  qsizetype Size() const { return fText.size(); }
  // The piece that holds character i.
  size_t PieceAt(qsizetype i) const
  {
    return size_t(std::upper_bound(fStarts.begin(), fStarts.end(), i) - fStarts.begin() - 1);
  }
  bool IsValue(qsizetype i) const { return fPieces[PieceAt(i)].Part != lpUser; }
  TLinkPart PartAt(qsizetype i) const { return fPieces[PieceAt(i)].Part; }
  qsizetype PieceEnd(qsizetype i) const { return fStarts[PieceAt(i) + 1]; }
  // The user's character at i is c (a value's never is).
  bool UserChar(qsizetype i, QChar c) const { return i < Size() && fText[i] == c && !IsValue(i); }
  bool UserSpace(qsizetype i) const { return i < Size() && HTMLSpace(fText[i]) && !IsValue(i); }
  bool HasValue(qsizetype aBegin, qsizetype aEnd) const
  {
    for (qsizetype i = aBegin; i < aEnd; i = PieceEnd(i))
      if (IsValue(i))
        return true;
    return false;
  }

private:
  const std::vector<TMarkupPiece> &fPieces;
  QString fText;
  std::vector<qsizetype> fStarts;
};

// Reads the markup as a browser does, but with every value a whole: the
// values' characters never end a name or an attribute value.
class TMarkupReader {
public:
  explicit TMarkupReader(const TMarkup &aMarkup) : m(aMarkup) {}
  void Read(std::vector<TStartTag> &aTags, std::vector<std::pair<qsizetype, qsizetype>> &aNameValues);

private:
  // From i to the first of the user's characters for which aStop holds.
  template <typename F> qsizetype Until(qsizetype i, F aStop) const
  {
    while (i < m.Size()) {
      if (m.IsValue(i))
        i = m.PieceEnd(i);
      else if (aStop(m.Text()[i]))
        break;
      else
        ++i;
    }
    return i;
  }
  qsizetype SkipSpaces(qsizetype i) const
  {
    while (m.UserSpace(i))
      ++i;
    return i;
  }
  qsizetype ReadTag(qsizetype i, TStartTag &aTag, std::vector<std::pair<qsizetype, qsizetype>> &aNameValues) const;
  qsizetype ReadAttributeValue(qsizetype i, TAttribute &a) const;
  bool TagAt(qsizetype i, QLatin1String aTag) const;
  qsizetype SkipRawText(qsizetype i, const QString &aName) const;

  const TMarkup &m;
};

qsizetype TMarkupReader::ReadAttributeValue(qsizetype i, TAttribute &a) const
{
  if (m.UserChar(i, QLatin1Char('"')) || m.UserChar(i, QLatin1Char('\''))) {
    a.Quote = m.Text()[i];
    a.Begin = i + 1;
    a.End = Until(a.Begin, [&](QChar c) { return c == a.Quote; });
    return std::min(a.End + 1, m.Size());
  }
  a.Begin = i;
  a.End = Until(i, [](QChar c) { return HTMLSpace(c) || c == QLatin1Char('>'); });
  return a.End;
}

// The tag's name and attributes from i (after "<" or "</"); where the tag ends.
qsizetype TMarkupReader::ReadTag(qsizetype i, TStartTag &aTag,
                                 std::vector<std::pair<qsizetype, qsizetype>> &aNameValues) const
{
  const auto lNameEnd = [](QChar c) { return HTMLSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>'); };
  qsizetype j = Until(i, lNameEnd);
  aTag.Name = m.Text().mid(i, j - i).toLower();
  while (true) {
    while (m.UserSpace(j) || m.UserChar(j, QLatin1Char('/')))
      ++j;
    if (j >= m.Size())
      return j;
    if (m.UserChar(j, QLatin1Char('>')))
      return j + 1;
    TAttribute a;
    const qsizetype lName = j;
    if (m.UserChar(j, QLatin1Char('=')))
      ++j;
    j = Until(j, [&](QChar c) { return lNameEnd(c) || c == QLatin1Char('='); });
    for (qsizetype k = lName; k < j; k = m.PieceEnd(k))
      if (m.IsValue(k))
        aNameValues.push_back({k, std::min(m.PieceEnd(k), j)});
    a.Name = m.Text().mid(lName, j - lName).toLower();
    const qsizetype k = SkipSpaces(j);
    if (m.UserChar(k, QLatin1Char('='))) {
      const qsizetype v = SkipSpaces(k + 1);
      j = m.UserChar(v, QLatin1Char('>')) ? (a.Begin = a.End = v) : ReadAttributeValue(v, a);
    } else {
      j = k;
    }
    aTag.Attributes.push_back(a);
  }
}

// Whether the tag aTag ("</script", say) stands at i, ended as a tag name ends.
bool TMarkupReader::TagAt(qsizetype i, QLatin1String aTag) const
{
  if (QStringView(m.Text()).mid(i, aTag.size()).compare(aTag, Qt::CaseInsensitive) != 0)
    return false;
  const qsizetype k = i + aTag.size();
  return k == m.Size() || HTMLSpace(m.Text()[k]) || m.Text()[k] == QLatin1Char('/') || m.Text()[k] == QLatin1Char('>');
}

// Past the text of a script, style or other raw text element to its end tag.
qsizetype TMarkupReader::SkipRawText(qsizetype i, const QString &aName) const
{
  static const char *const kRawText[] = {"script", "style",  "textarea", "title",
                                         "xmp",    "iframe", "noembed",  "noframes"};
  if (std::none_of(std::begin(kRawText), std::end(kRawText), [&](const char *n) { return aName == QLatin1String(n); }))
    return i;
  const QByteArray lEnd = (QStringLiteral("</") + aName).toLatin1();
  // In a script, "<!--" and a "<script" after it keep an end tag from ending it.
  enum { kData, kEscaped, kDoubleEscaped } lState = kData;
  const bool lScript = aName == QLatin1String("script");
  for (qsizetype j = i; j < m.Size(); ++j) {
    if (TagAt(j, QLatin1String(lEnd))) {
      if (lState != kDoubleEscaped)
        return j;
      lState = kEscaped;
    } else if (!lScript) {
      continue;
    } else if (lState == kData && QStringView(m.Text()).mid(j, 4) == QLatin1String("<!--")) {
      lState = kEscaped;
      ++j; // its "--" may begin "-->"
    } else if (lState == kEscaped && TagAt(j, QLatin1String("<script"))) {
      lState = kDoubleEscaped;
    } else if (lState != kData && QStringView(m.Text()).mid(j, 3) == QLatin1String("-->")) {
      lState = kData;
    }
  }
  return m.Size();
}

void TMarkupReader::Read(std::vector<TStartTag> &aTags, std::vector<std::pair<qsizetype, qsizetype>> &aNameValues)
{
  const QString &s = m.Text();
  qsizetype i = 0;
  while ((i = Until(i, [](QChar c) { return c == QLatin1Char('<'); })) < m.Size()) {
    const QChar lNext = i + 1 < m.Size() ? s[i + 1] : QChar();
    if (QStringView(s).mid(i, 4) == QLatin1String("<!--")) {
      const qsizetype lEnd = s.indexOf(QStringLiteral("-->"), i + 4);
      i = lEnd < 0 ? m.Size() : lEnd + 3;
    } else if (lNext == QLatin1Char('!') || lNext == QLatin1Char('?')) {
      const qsizetype lEnd = s.indexOf(QLatin1Char('>'), i + 2);
      i = lEnd < 0 ? m.Size() : lEnd + 1;
    } else if (lNext == QLatin1Char('/') && i + 2 < m.Size() && AsciiLetter(s[i + 2])) {
      TStartTag lEndTag;
      i = ReadTag(i + 2, lEndTag, aNameValues);
    } else if (AsciiLetter(lNext)) {
      TStartTag lTag;
      i = ReadTag(i + 1, lTag, aNameValues);
      const qsizetype lText = i;
      i = SkipRawText(i, lTag.Name);
      if (lTag.Name == QLatin1String("script") || lTag.Name == QLatin1String("style")) {
        lTag.TextBegin = lText;
        lTag.TextEnd = i;
      }
      aTags.push_back(std::move(lTag));
    } else {
      ++i;
    }
  }
}

// ---- attribute values

// The runs of [aBegin, aEnd): the user's text read as an attribute value's
// when aDecode, else as it stands (a script's or style's text).
TValueRuns ValueRuns(const TMarkup &m, qsizetype aBegin, qsizetype aEnd, bool aDecode = true)
{
  TValueRuns lRuns;
  for (qsizetype i = aBegin; i < aEnd;) {
    const TLinkPart lPart = m.PartAt(i);
    qsizetype j = std::min(m.PieceEnd(i), aEnd);
    while (lPart == lpUser && j < aEnd && !m.IsValue(j))
      j = std::min(m.PieceEnd(j), aEnd);
    TValueRun r{{QString(), lPart}, {}};
    const QStringView lRaw = QStringView(m.Text()).mid(i, j - i);
    if (lPart == lpUser && !aDecode) {
      r.Link.Text = lRaw.toString();
      for (const QChar c : lRaw)
        r.Raw.push_back(c);
    } else
      r.Link.Text = DecodeAttributeText(lRaw, lPart == lpUser ? &r.Raw : nullptr);
    lRuns.push_back(std::move(r));
    i = j;
  }
  return lRuns;
}

bool IsAddressAttribute(const QString &aName)
{
  static const char *const kAddresses[] = {"href",   "src",        "action", "formaction",
                                           "poster", "background", "data",   "xlink:href"};
  return std::any_of(std::begin(kAddresses), std::end(kAddresses),
                     [&](const char *n) { return aName == QLatin1String(n); });
}

// Where the URL of a refresh's content begins, read as a browser does; -1
// when it has none.
qsizetype RefreshURLStart(const QString &aContent)
{
  const auto lSkipSpaces = [&](qsizetype i) {
    while (i < aContent.size() && HTMLSpace(aContent[i]))
      ++i;
    return i;
  };
  const auto lIs = [&](qsizetype i, char c) { return i < aContent.size() && aContent[i].toLower() == QLatin1Char(c); };
  qsizetype i = lSkipSpaces(0);
  if (!(i < aContent.size() && (aContent[i].isDigit() || aContent[i] == QLatin1Char('.'))))
    return -1;
  while (i < aContent.size()
         && ((aContent[i] >= QLatin1Char('0') && aContent[i] <= QLatin1Char('9')) || aContent[i] == QLatin1Char('.')))
    ++i;
  if (i == aContent.size())
    return -1;
  if (!HTMLSpace(aContent[i]) && !lIs(i, ';') && !lIs(i, ','))
    return -1;
  i = lSkipSpaces(i);
  if (lIs(i, ';') || lIs(i, ','))
    ++i;
  i = lSkipSpaces(i);
  if (i == aContent.size())
    return -1;
  if (lIs(i, 'u') && lIs(i + 1, 'r') && lIs(i + 2, 'l')) {
    const qsizetype lEquals = lSkipSpaces(i + 3);
    if (lIs(lEquals, '=')) {
      i = lSkipSpaces(lEquals + 1);
      if (lIs(i, '"') || lIs(i, '\''))
        ++i;
    }
  }
  return i;
}

// The same in runs: where the address begins in their text, read as it is
// written (names URL-encoded).
qsizetype RefreshURLStart(const TValueRuns &aRuns)
{
  QString lContent;
  for (const TValueRun &r : aRuns)
    lContent += LinkPartText(r.Link);
  qsizetype lWritten = RefreshURLStart(lContent), lAt = 0;
  if (lWritten < 0)
    return -1;
  for (const TValueRun &r : aRuns) {
    const QString lText = LinkPartText(r.Link);
    if (lWritten >= lText.size()) {
      lWritten -= lText.size();
      lAt += r.Link.Text.size();
      continue;
    }
    if (r.Link.Part != lpName)
      return lAt + lWritten;
    // Each character of a name is written on its own.
    for (qsizetype i = 0; i < r.Link.Text.size() && lWritten > 0; ++i, ++lAt)
      lWritten -= LinkPartText({r.Link.Text.mid(i, 1), lpName}).size();
    return lAt;
  }
  return lAt;
}

} // namespace

QString DecodeAttributeText(QStringView aText, std::vector<QString> *aRaw)
{
  QString lText;
  for (qsizetype i = 0; i < aText.size();) {
    QString lChars;
    qsizetype n = 0;
    if (aText[i] == QLatin1Char('&'))
      n = i + 1 < aText.size() && aText[i + 1] == QLatin1Char('#') ? NumericReference(aText, i, lChars)
                                                                   : NamedReference(aText, i, lChars);
    if (n == 0) {
      lChars = aText[i];
      n = 1;
    }
    lText += lChars;
    if (aRaw) {
      aRaw->push_back(aText.mid(i, n).toString());
      if (lChars.size() > 1)
        aRaw->push_back(QString());
    }
    i += n;
  }
  return lText;
}

namespace {

// Where the addresses of a srcset's candidates stand in its runs: from the
// first character of each candidate to the first blank of the user's after it.
std::vector<TTextSpan> SrcsetAddresses(const TValueRuns &aRuns)
{
  QString lText;
  std::vector<bool> lUser;
  for (const TValueRun &r : aRuns) {
    lText += r.Link.Text;
    lUser.insert(lUser.end(), size_t(r.Link.Text.size()), r.Link.Part == lpUser);
  }
  const auto lUserChar = [&](qsizetype i, const auto &aIs) { return lUser[size_t(i)] && aIs(lText[i]); };
  const auto lComma = [](QChar c) { return c == QLatin1Char(','); };
  std::vector<TTextSpan> lAddresses;
  for (qsizetype i = 0; i < lText.size();) {
    while (i < lText.size() && lUserChar(i, [&](QChar c) { return HTMLSpace(c) || lComma(c); }))
      ++i;
    if (i == lText.size())
      break;
    TTextSpan a{i, i};
    while (i < lText.size() && !lUserChar(i, HTMLSpace))
      ++i;
    a.End = i;
    // Commas that end the address end the candidate; else its descriptors
    // run to the next comma outside parentheses.
    while (a.End > a.Begin && lUserChar(a.End - 1, lComma))
      --a.End;
    lAddresses.push_back(a);
    if (a.End < i)
      continue;
    for (int lDepth = 0; i < lText.size() && !(lDepth == 0 && lUserChar(i, lComma)); ++i)
      if (lUser[size_t(i)])
        lDepth += lText[i] == QLatin1Char('(') ? 1 : lText[i] == QLatin1Char(')') && lDepth > 0 ? -1 : 0;
  }
  return lAddresses;
}

// A value's blanks and commas in a srcset, which would split its candidate.
QString SrcsetValueText(const QString &aText)
{
  QString lText;
  for (const QChar c : aText)
    lText += HTMLSpace(c) || c == QLatin1Char(',')
                 ? QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper()
                 : QString(c);
  return lText;
}

using TMarkupLevel = std::function<QString(const QString &)>;

class TMarkupJoin {
public:
  TMarkupJoin(const std::vector<TMarkupPiece> &aPieces, const TMarkupLevel &aEncode)
      : fMarkup(aPieces), fEncode(aEncode), fAscii(aEncode(QStringLiteral("\u00E9")) != QStringLiteral("\u00E9"))
  {
  }
  QString Join();

private:
  QString Rewrite(const TStartTag &aTag, const TAttribute &a) const;
  QString RewriteText(const TStartTag &aTag) const;
  QString EncodeValue(const QString &aValue, const QString &aAlsoEscaped) const;
  // The value of the tag's attribute, read; null when it has none.
  QString AttributeValue(const TStartTag &aTag, const char *aName) const;
  bool IsRefreshContent(const TStartTag &aTag, const TAttribute &a) const;

  TMarkup fMarkup;
  TMarkupLevel fEncode;
  bool fAscii; // the page holds no character from 128 up as it stands
};

// Script text: each value where it stands in the user's script, then through
// aLevel for the markup around (with aAscii every character from 128 up escaped).
QString WriteScript(const TValueRuns &aRuns, const TMarkupLevel &aLevel, bool aAscii)
{
  TScriptReader lReader;
  QString lRaw;
  for (const TValueRun &r : aRuns) {
    if (r.Link.Part == lpUser) {
      lReader.Read(r.Link.Text);
      for (const QString &c : r.Raw)
        lRaw += c;
      continue;
    }
    lRaw += aLevel(ScriptValue(r.Link.Text, lReader.Place(), aAscii));
    lReader.ReadValue();
  }
  return lRaw;
}

// Style sheet text, the same way; its addresses keep the link rule.
QString WriteStyle(const TValueRuns &aRuns, const TMarkupLevel &aLevel, bool aAscii)
{
  TStyleReader lReader;
  std::vector<TStylePlace> lPlaces;
  for (const TValueRun &r : aRuns) {
    if (r.Link.Part == lpUser)
      lReader.Read(r.Link.Text);
    else {
      lPlaces.push_back(lReader.Place());
      lReader.ReadValue(r.Link.Text);
    }
  }
  return WriteAddresses(
      aRuns, lReader.Addresses(),
      [&](const QString &aText, size_t aValue) { return aLevel(StyleValue(aText, lPlaces[aValue], aAscii)); },
      ReadStyleEscapes);
}

QString TMarkupJoin::EncodeValue(const QString &aValue, const QString &aAlsoEscaped) const
{
  QString lRaw;
  for (const QChar c : fEncode(aValue))
    lRaw += aAlsoEscaped.contains(c) ? QStringLiteral("&#%1;").arg(c.unicode()) : QString(c);
  return lRaw;
}

QString TMarkupJoin::AttributeValue(const TStartTag &aTag, const char *aName) const
{
  for (const TAttribute &a : aTag.Attributes)
    if (a.Name == QLatin1String(aName))
      return a.Begin < 0 ? QStringLiteral("")
                         : DecodeAttributeText(QStringView(fMarkup.Text()).mid(a.Begin, a.End - a.Begin));
  return QString();
}

bool TMarkupJoin::IsRefreshContent(const TStartTag &aTag, const TAttribute &a) const
{
  return aTag.Name == QLatin1String("meta") && a.Name == QLatin1String("content")
         && AttributeValue(aTag, "http-equiv").trimmed().compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0;
}

QString TMarkupJoin::Rewrite(const TStartTag &aTag, const TAttribute &a) const
{
  // An unquoted value is quoted, so that nothing in it ends it.
  const QChar lQuote = a.Quote.isNull() ? QLatin1Char('"') : a.Quote;
  const TMarkupLevel lLevel = [&](const QString &aText) { return EncodeValue(aText, QString(lQuote)); };
  const TValueWriter lWrite = [&](const QString &aText, size_t) { return lLevel(aText); };
  const TValueRuns lRuns = ValueRuns(fMarkup, a.Begin, a.End);
  QString lRaw;
  size_t lValues = 0;
  if (IsAddressAttribute(a.Name)) {
    const TLinkRule lRule = LinkRuleOf(LinkTexts(lRuns));
    lRaw = lRule.NoLink ? QString() : WriteRuns(lRuns, &lRule, lValues, lWrite);
  } else if (a.Name.startsWith(QLatin1String("on"))) {
    lRaw = WriteScript(lRuns, lLevel, false);
  } else if (a.Name == QLatin1String("style")) {
    lRaw = WriteStyle(lRuns, lLevel, false);
  } else if (a.Name == QLatin1String("srcdoc")) {
    // A page of its own, read after the attribute's references: its values
    // keep the same rules there.
    std::vector<TMarkupPiece> lPage;
    for (const TValueRun &r : lRuns)
      lPage.push_back({r.Link.Part == lpUser ? r.Link.Text : fEncode(r.Link.Text), r.Link.Part});
    lRaw = lLevel(JoinMarkup(lPage, fEncode));
  } else if (a.Name == QLatin1String("srcset") || a.Name == QLatin1String("imagesrcset")) {
    lRaw = WriteAddresses(lRuns, SrcsetAddresses(lRuns),
                          [&](const QString &aText, size_t) { return lLevel(SrcsetValueText(aText)); });
  } else {
    const qsizetype lURL = IsRefreshContent(aTag, a) ? RefreshURLStart(lRuns) : -1;
    if (lURL < 0) {
      lRaw = WriteRuns(lRuns, nullptr, lValues, lWrite);
    } else {
      const auto [lHead, lAddress] = SplitRuns(lRuns, lURL);
      const TLinkRule lRule = LinkRuleOf(LinkTexts(lAddress));
      // Without its address a refresh would load the same page again and again.
      lRaw = lRule.NoLink ? QString()
                          : WriteRuns(lHead, nullptr, lValues, lWrite) + WriteRuns(lAddress, &lRule, lValues, lWrite);
    }
  }
  if (a.Quote.isNull())
    lRaw = lQuote + lRaw.replace(lQuote, QStringLiteral("&quot;")) + lQuote;
  return lRaw;
}

// A script's or style's text; null for a script of another kind (a template
// of markup, say), whose values stay text as everywhere else.
QString TMarkupJoin::RewriteText(const TStartTag &aTag) const
{
  const TValueRuns lRuns = ValueRuns(fMarkup, aTag.TextBegin, aTag.TextEnd, false);
  const TMarkupLevel lAsItStands = [](const QString &aText) { return aText; };
  if (aTag.Name == QLatin1String("style"))
    return WriteStyle(lRuns, lAsItStands, fAscii);
  if (IsScriptType(AttributeValue(aTag, "type")))
    return WriteScript(lRuns, lAsItStands, fAscii);
  return QString();
}

QString TMarkupJoin::Join()
{
  std::vector<TStartTag> lTags;
  std::vector<std::pair<qsizetype, qsizetype>> lNameValues;
  TMarkupReader(fMarkup).Read(lTags, lNameValues);
  struct TEdit {
    qsizetype Begin, End;
    QString Raw;
  };
  std::vector<TEdit> lEdits;
  for (const TStartTag &t : lTags) {
    for (const TAttribute &a : t.Attributes)
      if (a.Begin >= 0 && fMarkup.HasValue(a.Begin, a.End))
        lEdits.push_back({a.Begin, a.End, Rewrite(t, a)});
    if (t.TextBegin >= 0 && fMarkup.HasValue(t.TextBegin, t.TextEnd))
      if (const QString lText = RewriteText(t); !lText.isNull())
        lEdits.push_back({t.TextBegin, t.TextEnd, lText});
  }
  // A value where a name of the tag stands stays one name.
  for (const auto &[lBegin, lEnd] : lNameValues)
    lEdits.push_back({lBegin, lEnd,
                      EncodeValue(DecodeAttributeText(QStringView(fMarkup.Text()).mid(lBegin, lEnd - lBegin)),
                                  QStringLiteral(" \t\n\r\f/='`"))});
  std::sort(lEdits.begin(), lEdits.end(), [](const TEdit &x, const TEdit &y) { return x.Begin > y.Begin; });
  QString lText = fMarkup.Text();
  for (const TEdit &e : lEdits)
    lText.replace(e.Begin, e.End - e.Begin, e.Raw);
  return lText;
}

} // namespace

QString JoinMarkup(const std::vector<TMarkupPiece> &aPieces, const std::function<QString(const QString &)> &aEncode)
{
  if (std::all_of(aPieces.begin(), aPieces.end(), [](const TMarkupPiece &p) { return p.Part == lpUser; })) {
    QString lText;
    for (const TMarkupPiece &p : aPieces)
      lText += p.Raw;
    return lText;
  }
  return TMarkupJoin(aPieces, aEncode).Join();
}
