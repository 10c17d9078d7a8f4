#include "generator/MarkupLinks.h"

#include "generator/MarkupReader.h"
#include "generator/MarkupRuns.h"
#include "generator/ScriptText.h"
#include "generator/StyleText.h"

#include "core/KelnoErrors.h"

#include <QByteArray>
#include <algorithm>

namespace {

// Passes run on one thread; a reader on another is in none.
thread_local TMarkupPass *CurrentMarkupPass = nullptr;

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

// A named reference at aText[i] ("&"), as for NumericReference; aAttribute:
// in an attribute value, which reads one without ";" only when no "=" follows.
qsizetype NamedReference(QStringView aText, qsizetype i, QString &aChars, bool aAttribute)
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
  if (aAttribute && j < aText.size() && aText[j] == QLatin1Char('='))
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

// ---- attribute values

// The runs of [aBegin, aEnd): the user's text read as an attribute value's
// when aDecode (as the page's text's with aAttribute false), else as it
// stands (a script's or style's text); markup made here as its code.
TValueRuns ValueRuns(const TMarkup &m, qsizetype aBegin, qsizetype aEnd, bool aDecode = true, bool aAttribute = true)
{
  TValueRuns lRuns;
  for (qsizetype i = aBegin; i < aEnd;) {
    const TLinkPart lPart = m.PartAt(i);
    qsizetype j = std::min(m.PieceEnd(i), aEnd);
    while (lPart == lpUser && j < aEnd && !m.IsValue(j))
      j = std::min(m.PieceEnd(j), aEnd);
    TValueRun r{{QString(), lPart}, {}};
    const QStringView lRaw = QStringView(m.Text()).mid(i, j - i);
    const TMarkupPiece &p = m.Piece(m.PieceAt(i));
    if (p.Markup) {
      r.Link.Text = p.Raw;
    } else if (lPart == lpUser && !aDecode) {
      r.Link.Text = lRaw.toString();
      for (const QChar c : lRaw)
        r.Raw.push_back(c);
    } else
      r.Link.Text = DecodeAttributeText(lRaw, lPart == lpUser ? &r.Raw : nullptr, aAttribute);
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

QString DecodeAttributeText(QStringView aText, std::vector<QString> *aRaw, bool aAttribute)
{
  QString lText;
  for (qsizetype i = 0; i < aText.size();) {
    QString lChars;
    qsizetype n = 0;
    if (aText[i] == QLatin1Char('&'))
      n = i + 1 < aText.size() && aText[i + 1] == QLatin1Char('#') ? NumericReference(aText, i, lChars)
                                                                   : NamedReference(aText, i, lChars, aAttribute);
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

bool IsAnimation(const QString &aName)
{
  static const char *const kAnimations[] = {"set", "animate", "animatetransform", "animatemotion"};
  return std::any_of(std::begin(kAnimations), std::end(kAnimations),
                     [&](const char *n) { return aName == QLatin1String(n); });
}

bool IsAnimationValue(const QString &aName)
{
  return aName == QLatin1String("to") || aName == QLatin1String("from") || aName == QLatin1String("by");
}

// The items of a list that the user's aSeparator splits, each a span.
std::vector<TTextSpan> ListAddresses(const TValueRuns &aRuns, QChar aSeparator)
{
  std::vector<TTextSpan> lItems{{0, 0}};
  qsizetype lAt = 0;
  for (const TValueRun &r : aRuns) {
    for (const QChar c : r.Link.Text) {
      ++lAt;
      if (r.Link.Part == lpUser && c == aSeparator)
        lItems.push_back({lAt, lAt});
      else
        lItems.back().End = lAt;
    }
  }
  return lItems;
}

using TMarkupLevel = std::function<QString(const QString &)>;

class TMarkupJoin {
public:
  TMarkupJoin(const std::vector<TMarkupPiece> &aPieces, const TMarkupLevel &aEncode, const QString &aBreak)
      : fMarkup(aPieces), fEncode(aEncode), fBreak(aBreak),
        fAscii(aEncode(QStringLiteral("\u00E9")) != QStringLiteral("\u00E9"))
  {
  }
  QString Join();
  // Whether the markup joined leaves something open after it.
  bool LeftOpen() const { return fLeftOpen; }
  // The pieces of the values left out.
  const std::vector<size_t> &LeftOut() const { return fLeftOut; }

private:
  struct TEdit {
    qsizetype Begin, End;
    QString Raw;
  };
  QString Rewrite(const TStartTag &aTag, const TAttribute &a) const;
  QString RewriteText(const TStartTag &aTag) const;
  // Whether the browser ends the tag's rewritten text where the reader did.
  bool EndsAsRead(const TStartTag &aTag, const QString &aText) const;
  QString EncodeValue(const QString &aValue, const QString &aAlsoEscaped) const;
  bool IsRefreshContent(const TStartTag &aTag, const TAttribute &a) const;
  // Markup made here as text where it stands outside a tag's attribute
  // or a script's or style's text (a comment, raw text, foreign content).
  QString InertText(const QString &aCode) const;
  // The edits of the values that no attribute or text rewritten holds:
  // markup made here, and values left out.
  void ValueEdits(const std::vector<TTextSpan> &aRewritten, qsizetype aUnsure, const std::vector<size_t> &aLeftOut,
                  std::vector<TEdit> &aEdits);

  // The text with its line breaks as break tags (none without fBreak).
  QString Breaks(QStringView aText) const;

  TMarkup fMarkup;
  TMarkupLevel fEncode;
  QString fBreak;
  bool fAscii; // the page holds no character from 128 up as it stands
  bool fLeftOpen = false;
  mutable std::vector<size_t> fLeftOut;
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

bool TMarkupJoin::IsRefreshContent(const TStartTag &aTag, const TAttribute &a) const
{
  return aTag.Name == QLatin1String("meta") && a.Name == QLatin1String("content")
         && AttributeValue(fMarkup, aTag, "http-equiv").trimmed().compare(QLatin1String("refresh"), Qt::CaseInsensitive)
                == 0;
}

QString TMarkupJoin::Rewrite(const TStartTag &aTag, const TAttribute &a) const
{
  // An unquoted value is quoted, so that nothing in it ends it.
  const QChar lQuote = a.Quote.isNull() ? QLatin1Char('"') : a.Quote;
  // A line break stays one in the value, where nothing makes it a break tag.
  const TMarkupLevel lLevel = [&](const QString &aText) { return EncodeValue(aText, lQuote + QStringLiteral("\r\n")); };
  const TValueWriter lWrite = [&](const QString &aText, size_t) { return lLevel(aText); };
  const TValueRuns lRuns = ValueRuns(fMarkup, a.Begin, a.End);
  // What SVG's animation elements set may be an address (an "href").
  const bool lAnimation = aTag.Namespace == mnSVG && IsAnimation(aTag.Name);
  QString lRaw;
  size_t lValues = 0;
  if (lAnimation && a.Name == QLatin1String("values")) {
    lRaw = WriteAddresses(lRuns, ListAddresses(lRuns, QLatin1Char(';')), [&](const QString &aText, size_t) {
      return lLevel(QString(aText).replace(QLatin1Char(';'), QStringLiteral("%3B")));
    });
  } else if (IsAddressAttribute(a.Name) || (lAnimation && IsAnimationValue(a.Name))) {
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
    std::vector<size_t> lPieces, lLeftOut;
    for (qsizetype i = a.Begin; i < a.End;) {
      const size_t k = fMarkup.PieceAt(i);
      const TMarkupPiece &p = fMarkup.Piece(k);
      const qsizetype j = std::min(fMarkup.PieceEnd(i), a.End);
      const QString lText = DecodeAttributeText(QStringView(fMarkup.Text()).mid(i, j - i));
      if (p.Part == lpUser)
        lPage.push_back({lText, lpUser});
      else if (p.Markup)
        lPage.push_back(p);
      else
        lPage.push_back({fEncode(lText), p.Part, false, false, p.Tag, p.At, p.Setting});
      lPieces.push_back(k);
      i = j;
    }
    lRaw = lLevel(JoinMarkup(lPage, fEncode, QString(), &lLeftOut));
    for (const size_t k : lLeftOut)
      fLeftOut.push_back(lPieces[k]);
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
// of markup, say), whose values stay text as everywhere else. SVG's own
// script and style text is read after its character references, which its
// values then must not begin.
QString TMarkupJoin::RewriteText(const TStartTag &aTag) const
{
  const TValueRuns lRuns = ValueRuns(fMarkup, aTag.TextBegin, aTag.TextEnd, aTag.ForeignText, false);
  const TMarkupLevel lAsItStands = [](const QString &aText) { return aText; };
  const TMarkupLevel &lLevel = aTag.ForeignText ? fEncode : lAsItStands;
  if (aTag.Name == QLatin1String("style"))
    return WriteStyle(lRuns, lLevel, fAscii);
  if (IsScriptType(AttributeValue(fMarkup, aTag, "type")))
    return WriteScript(lRuns, lLevel, fAscii);
  return QString();
}

QString TMarkupJoin::Breaks(QStringView aText) const
{
  QString lText = aText.toString();
  if (!fBreak.isEmpty())
    lText.replace(QStringLiteral("\r\n"), fBreak).replace(QLatin1Char('\n'), fBreak).replace(QLatin1Char('\r'), fBreak);
  return lText;
}

bool TMarkupJoin::EndsAsRead(const TStartTag &aTag, const QString &aText) const
{
  const TMarkupText lKind = aTag.Name == QLatin1String("script") ? mtScript : mtRawText;
  const QStringView lAfter = QStringView(fMarkup.Text()).mid(aTag.TextEnd);
  return RawTextEnd(aText + lAfter.toString(), aTag.Name, lKind) == (lAfter.isEmpty() ? -1 : aText.size());
}

QString TMarkupJoin::InertText(const QString &aCode) const
{
  // Its first and last characters as references: no character around it
  // makes a tag, a reference or the end of a comment with them.
  QString lText = fEncode(aCode);
  if (lText.isEmpty())
    return lText;
  if (lText[0] != QLatin1Char('&')) {
    const char32_t c = QStringView(lText).left(2).toUcs4().value(0);
    lText.replace(0, c > 0xFFFF ? 2 : 1, QStringLiteral("&#%1;").arg(uint(c)));
  }
  const QChar lLast = lText.back();
  if (lLast == QLatin1Char('-') || lLast == QLatin1Char('!') || lLast == QLatin1Char(']'))
    lText.replace(lText.size() - 1, 1, QStringLiteral("&#%1;").arg(lLast.unicode()));
  return lText;
}

void TMarkupJoin::ValueEdits(const std::vector<TTextSpan> &aRewritten, qsizetype aUnsure,
                             const std::vector<size_t> &aLeftOut, std::vector<TEdit> &aEdits)
{
  auto lSpan = aRewritten.begin();
  for (size_t k = 0; k < fMarkup.PieceCount(); ++k) {
    const TMarkupPiece &p = fMarkup.Piece(k);
    const qsizetype lBegin = fMarkup.PieceBegin(k), lEnd = fMarkup.PieceBegin(k + 1);
    if (p.Part == lpUser || lBegin == lEnd)
      continue;
    while (lSpan != aRewritten.end() && lSpan->End <= lBegin)
      ++lSpan;
    if (lSpan != aRewritten.end() && lSpan->Begin <= lBegin)
      continue;
    if (lBegin >= aUnsure || std::find(aLeftOut.begin(), aLeftOut.end(), k) != aLeftOut.end()) {
      fLeftOut.push_back(k);
      aEdits.push_back({lBegin, lEnd, QString()});
    } else if (p.Markup) {
      aEdits.push_back({lBegin, lEnd, fMarkup.Taken(k) ? p.Raw : InertText(p.Raw)});
    }
  }
}

QString TMarkupJoin::Join()
{
  const TMarkupReading lReading = ReadMarkup(fMarkup);
  qsizetype lUnsure = lReading.Unsure < 0 ? fMarkup.Size() : lReading.Unsure;
  fLeftOpen = lReading.LeftOpen;
  std::vector<TEdit> lEdits;
  std::vector<TTextSpan> lRewritten;
  for (const TStartTag &t : lReading.Tags) {
    if (t.Begin >= lUnsure)
      break;
    for (const TAttribute &a : t.Attributes)
      if (a.Begin >= 0 && fMarkup.HasValue(a.Begin, a.End)) {
        lEdits.push_back({a.Begin, a.End, Rewrite(t, a)});
        lRewritten.push_back({a.Begin, a.End});
      }
    if (t.TextBegin < 0 || !fMarkup.HasValue(t.TextBegin, t.TextEnd))
      continue;
    const QString lText = RewriteText(t);
    if (lText.isNull())
      continue;
    // Values that help make or break an end tag or a script's escape
    // leave the reader unsure where the text ends.
    if (!t.ForeignText && !EndsAsRead(t, lText)) {
      lUnsure = t.Begin;
      fLeftOpen = true;
      break;
    }
    lEdits.push_back({t.TextBegin, t.TextEnd, lText});
    lRewritten.push_back({t.TextBegin, t.TextEnd});
  }
  std::erase_if(lEdits, [&](const TEdit &e) { return e.Begin >= lUnsure; });
  std::erase_if(lRewritten, [&](const TTextSpan &e) { return e.Begin >= lUnsure; });
  const QString &s = fMarkup.Text();
  // A tag with a value in a name is text: its "<" begins none.
  for (const qsizetype lTag : lReading.TextTags)
    if (lTag < lUnsure)
      lEdits.push_back({lTag, lTag + 1, QStringLiteral("&lt;")});
  if (!fBreak.isEmpty())
    for (const TTextSpan &t : lReading.BreakText)
      if (t.End <= lUnsure)
        lEdits.push_back({t.Begin, t.End, Breaks(QStringView(s).mid(t.Begin, t.End - t.Begin))});
  ValueEdits(lRewritten, lUnsure, lReading.LeftOut, lEdits);
  std::sort(lEdits.begin(), lEdits.end(), [](const TEdit &x, const TEdit &y) { return x.Begin < y.Begin; });
  QString lText;
  lText.reserve(s.size());
  qsizetype lAt = 0;
  for (const TEdit &e : lEdits) {
    lText.append(QStringView(s).mid(lAt, e.Begin - lAt)).append(e.Raw);
    lAt = e.End;
  }
  return lText.append(QStringView(s).mid(lAt));
}

} // namespace

QString JoinMarkup(const std::vector<TMarkupPiece> &aPieces, const std::function<QString(const QString &)> &aEncode,
                   const QString &aBreak, std::vector<size_t> *aLeftOut)
{
  const bool lValues =
      std::any_of(aPieces.begin(), aPieces.end(), [](const TMarkupPiece &p) { return p.Part != lpUser; });
  if (!lValues && aBreak.isEmpty()) {
    QString lText;
    for (const TMarkupPiece &p : aPieces)
      lText += p.Raw;
    return lText;
  }
  TMarkupJoin lJoin(aPieces, aEncode, aBreak);
  QString lText = lJoin.Join();
  if (aLeftOut)
    *aLeftOut = lJoin.LeftOut();
  return lText;
}

bool MarkupLeftOpen(const std::vector<TMarkupPiece> &aPieces)
{
  TMarkup lMarkup(aPieces);
  return ReadMarkup(lMarkup).LeftOpen;
}

bool MarkupLeftOpen(const QString &aMarkup)
{
  return MarkupLeftOpen(std::vector<TMarkupPiece>{{aMarkup, lpUser}});
}

bool MarkupNeutral(const QString &aMarkup)
{
  const std::vector<TMarkupPiece> lPieces{{aMarkup, lpUser}};
  TMarkup lMarkup(lPieces);
  const TMarkupReading lReading = ReadMarkup(lMarkup);
  return !lReading.LeftOpen && lReading.EndsFresh;
}

TMarkupPass::TMarkupPass(const std::vector<TNamedMarkup> &aPieces) : fOuter(CurrentMarkupPass)
{
  CurrentMarkupPass = this;
  for (const TNamedMarkup &p : aPieces) {
    if (!p.Text.isEmpty())
      fTexts.emplace_back(p.Name, p.Text);
    if (MarkupLeftOpen(p.Pieces))
      KelnoLogWarning(QStringLiteral("Your own HTML in \"") + p.Name
                      + QStringLiteral("\" leaves a tag, a comment, a script or SVG open: what follows it in a page "
                                       "is read as part of it, and titles and names that Kelno cannot place there "
                                       "for sure are left out."));
  }
}

TMarkupPass::~TMarkupPass()
{
  CurrentMarkupPass = fOuter;
}

TMarkupPass *TMarkupPass::Current()
{
  return CurrentMarkupPass;
}

QString TMarkupPass::NameAt(const QString &aText, qsizetype aAt) const
{
  // The longest that holds it: a short title may stand inside another's text.
  QString lFound;
  qsizetype lLength = 0;
  for (const auto &[lName, lText] : fTexts) {
    const qsizetype i = lText.size() > lLength ? aText.lastIndexOf(lText, aAt) : -1;
    if (i >= 0 && i + lText.size() > aAt) {
      lFound = lName;
      lLength = lText.size();
    }
  }
  return lFound;
}

void TMarkupPass::TellLeftOut(const QString &aWhere, const QString &aTag)
{
  const QString lKey = aWhere + QLatin1Char('\n') + aTag;
  if (std::find(fTold.begin(), fTold.end(), lKey) != fTold.end())
    return;
  fTold.push_back(lKey);
  TellValueLeftOut(aWhere, aTag);
}

void TellValueLeftOut(const QString &aWhere, const QString &aTag)
{
  KelnoLogWarning(
      (aWhere.isEmpty() ? QStringLiteral("Your own HTML") : QStringLiteral("Your own HTML in ") + aWhere)
      + QStringLiteral(": ") + aTag
      + QStringLiteral(" stands where Kelno cannot tell for sure how a browser reads it, and is left out."));
}
