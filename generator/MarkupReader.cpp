#include "generator/MarkupReader.h"

#include <algorithm>
#include <optional>

namespace {

// What markup made here is while the page is read: one character that
// begins, ends and continues nothing.
constexpr char16_t kMarkupStandIn = 0xFFFC;

} // namespace

TMarkup::TMarkup(const std::vector<TMarkupPiece> &aPieces) : fPieces(aPieces), fTaken(aPieces.size(), 0)
{
  qsizetype lSize = 0;
  for (const TMarkupPiece &p : aPieces)
    lSize += p.Markup ? 1 : p.Raw.size();
  fText.reserve(lSize);
  for (const TMarkupPiece &p : aPieces) {
    fStarts.push_back(fText.size());
    if (p.Markup)
      fText += QChar(kMarkupStandIn);
    else
      fText += p.Raw;
  }
  fStarts.push_back(fText.size());
}

size_t TMarkup::PieceAt(qsizetype i) const
{
  if (fLast + 1 < fStarts.size() && i >= fStarts[fLast] && i < fStarts[fLast + 1])
    return fLast;
  fLast = size_t(std::upper_bound(fStarts.begin(), fStarts.end(), i) - fStarts.begin() - 1);
  return fLast;
}

bool TMarkup::UserSpace(qsizetype i) const
{
  return i < Size() && HTMLSpace(fText[i]) && !IsValue(i);
}

bool TMarkup::HasValue(qsizetype aBegin, qsizetype aEnd) const
{
  for (qsizetype i = aBegin; i < aEnd && i < Size(); i = PieceEnd(i))
    if (IsValue(i))
      return true;
  return false;
}

bool HTMLSpace(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
         || c == QLatin1Char('\f');
}

QString AttributeValue(const TMarkup &aMarkup, const TStartTag &aTag, const char *aName)
{
  for (const TAttribute &a : aTag.Attributes)
    if (a.Name == QLatin1String(aName))
      return a.Begin < 0 ? QStringLiteral("")
                         : DecodeAttributeText(QStringView(aMarkup.Text()).mid(a.Begin, a.End - a.Begin));
  return QString();
}

namespace {

bool AsciiLetter(QChar c)
{
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Whether the tag aTag ("</script", say) stands at i of aText, ended as a tag name ends.
bool TagAt(QStringView aText, qsizetype i, QStringView aTag)
{
  if (aText.mid(i, aTag.size()).compare(aTag, Qt::CaseInsensitive) != 0 || i + aTag.size() > aText.size())
    return false;
  const qsizetype k = i + aTag.size();
  return k == aText.size() || HTMLSpace(aText[k]) || aText[k] == QLatin1Char('/') || aText[k] == QLatin1Char('>');
}

class TMarkupTokenizer {
public:
  explicit TMarkupTokenizer(TMarkup &aMarkup) : m(aMarkup) {}
  TMarkupReading Read();
  const TMarkupTree &Tree() const { return fTree; }

private:
  // What begins at a "<" of the user's.
  enum TConstruct { kText, kCData, kEndTag, kOther };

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
  QStringView At(qsizetype i, qsizetype n) const { return QStringView(m.Text()).mid(i, n); }
  qsizetype ReadText(qsizetype i);
  bool MayTake(size_t k) const;
  bool TakeMarkup(size_t k, qsizetype aEnd);
  qsizetype Markup(qsizetype i);
  qsizetype Construct(qsizetype i, TConstruct &aKind);
  qsizetype Declaration(qsizetype i, TConstruct &aKind);
  qsizetype CommentEnd(qsizetype i);
  qsizetype BogusComment(qsizetype aFrom);
  qsizetype StartTag(qsizetype i);
  qsizetype EndTag(qsizetype i, bool aRawTextEnd);
  qsizetype ReadTag(qsizetype i, TStartTag &aTag, bool &aSelfClosing, bool &aNameValue);
  qsizetype ReadAttributeValue(qsizetype i, TAttribute &a) const;
  void ValuesOfForeignCode(qsizetype aBegin, qsizetype aEnd);
  void EndForeignCode(qsizetype aEnd, bool aMarkup);
  void Unsure(qsizetype aAt)
  {
    if (fReading.Unsure < 0)
      fReading.Unsure = aAt;
  }

  TMarkup &m;
  TMarkupTree fTree;
  TMarkupReading fReading;
  // A noscript element's text is markup with scripting off and raw text with
  // it on, to its first end tag (End; -1: none): read as markup, both agree
  // while no markup reaches past that end tag.
  struct TNoscript {
    qsizetype Begin, End;
  };
  std::vector<TNoscript> fNoscripts;
  // SVG's own script or style element being read: its text is script or a
  // style sheet only while it holds nothing but text.
  struct TForeignCode {
    size_t Tag;      // in fReading.Tags
    qsizetype Begin; // its text
    qsizetype At;    // its "<", as the tree names it
    bool Markup;     // markup of its own stands in it
    std::vector<size_t> Values;
  };
  std::optional<TForeignCode> fForeignCode;
};

TMarkupReading TMarkupTokenizer::Read()
{
  for (qsizetype i = 0; fReading.Unsure < 0 && i < m.Size();) {
    const qsizetype lText = i;
    i = ReadText(i);
    if (fReading.Unsure >= 0)
      break;
    const QStringView lRun = At(lText, i - lText);
    if (fTree.TakesBreaks() && (lRun.contains(QLatin1Char('\n')) || lRun.contains(QLatin1Char('\r'))))
      fReading.BreakText.push_back({lText, i});
    if (i < m.Size())
      i = Markup(i);
  }
  if (fForeignCode)
    EndForeignCode(m.Size(), false);
  if (fReading.Unsure >= 0)
    fReading.TokenOpen = true;
  fReading.EndsFresh = fTree.Fresh();
  fReading.LeftOpen = fReading.TokenOpen || !fReading.EndsFresh;
  return std::move(fReading);
}

// The page's text from i to the user's next "<". Markup made here that
// stands in it is read as the page's markup where the page stands as it
// stood when that markup was made: in HTML, outside any select element.
qsizetype TMarkupTokenizer::ReadText(qsizetype i)
{
  while (i < m.Size()) {
    if (!m.IsValue(i)) {
      const qsizetype lEnd = m.PieceEnd(i);
      const qsizetype lLess = QStringView(m.Text()).mid(i, lEnd - i).indexOf(QLatin1Char('<'));
      if (lLess >= 0)
        return i + lLess;
      i = lEnd;
      continue;
    }
    const size_t k = m.PieceAt(i);
    const qsizetype lEnd = m.PieceEnd(i);
    if (fForeignCode)
      fForeignCode->Values.push_back(k);
    else if (m.Piece(k).Markup && MayTake(k) && !TakeMarkup(k, lEnd))
      return lEnd;
    i = lEnd;
  }
  return i;
}

bool TMarkupTokenizer::MayTake(size_t k) const
{
  if (!fTree.Fresh())
    return false;
  // Inside a noscript element the code must not end it for a browser that runs scripts.
  return fNoscripts.empty() || !m.Piece(k).Raw.contains(QLatin1String("</noscript"), Qt::CaseInsensitive);
}

// The code of piece k, read on from where the page stands: false when it
// leaves the reader unsure of what follows it (it leaves a tag, a comment,
// raw text or a script open, or the reader is unsure inside it).
bool TMarkupTokenizer::TakeMarkup(size_t k, qsizetype aEnd)
{
  m.Take(k);
  const TMarkupPiece &p = m.Piece(k);
  if (p.Neutral)
    return true;
  const std::vector<TMarkupPiece> lCode{{p.Raw, lpUser}};
  TMarkup lMarkup(lCode);
  TMarkupTokenizer lReader(lMarkup);
  const TMarkupReading lReading = lReader.Read();
  if (lReading.TokenOpen) {
    Unsure(aEnd);
    return false;
  }
  fTree = lReader.Tree();
  return true;
}

// At a "<" of the user's: what it begins, and where that ends.
qsizetype TMarkupTokenizer::Markup(qsizetype i)
{
  const bool lInCode = fForeignCode.has_value();
  TConstruct lKind = kText;
  const qsizetype lEnd = Construct(i, lKind);
  std::erase_if(fNoscripts, [&](const TNoscript &n) {
    if (i < n.End && lEnd > n.End)
      Unsure(n.Begin);
    return i >= n.End && n.End >= 0;
  });
  if (lInCode && fForeignCode) {
    if (fTree.ForeignCode() != fForeignCode->At) {
      const TStartTag &t = fReading.Tags[fForeignCode->Tag];
      EndForeignCode(i, lKind != kEndTag || !TagAt(m.Text(), i, QStringLiteral("</") + t.Name));
    } else if (lKind == kCData) {
      // Its text stands as it is there: not read here as the rest is.
      fForeignCode->Markup = true;
      ValuesOfForeignCode(i, lEnd);
    } else if (lKind != kText) {
      fForeignCode->Markup = true;
    }
  }
  return lEnd;
}

qsizetype TMarkupTokenizer::Construct(qsizetype i, TConstruct &aKind)
{
  const QString &s = m.Text();
  const QChar lNext = i + 1 < m.Size() ? s[i + 1] : QChar();
  // A "<" or "</" at the end begins a tag with what follows the markup.
  if (i + 1 == m.Size() || (lNext == QLatin1Char('/') && i + 2 == m.Size()))
    fReading.TokenOpen = true;
  aKind = kOther;
  if (lNext == QLatin1Char('!'))
    return Declaration(i, aKind);
  if (lNext == QLatin1Char('?'))
    return BogusComment(i + 1);
  if (lNext == QLatin1Char('/') && i + 2 < m.Size()) {
    if (!AsciiLetter(s[i + 2]))
      return s[i + 2] == QLatin1Char('>') ? i + 3 : BogusComment(i + 2);
    aKind = kEndTag;
    return EndTag(i, false);
  }
  if (AsciiLetter(lNext))
    return StartTag(i);
  aKind = kText;
  return i + 1;
}

// "<!": a comment, a CDATA section in foreign content, else a DOCTYPE or a
// bogus comment, both to the first ">".
qsizetype TMarkupTokenizer::Declaration(qsizetype i, TConstruct &aKind)
{
  if (At(i, 4) == QLatin1String("<!--"))
    return CommentEnd(i);
  if (fTree.Foreign() && At(i, 9) == QLatin1String("<![CDATA[")) {
    aKind = kCData;
    const qsizetype lEnd = m.Text().indexOf(QStringLiteral("]]>"), i + 9);
    fReading.TokenOpen = fReading.TokenOpen || lEnd < 0;
    return lEnd < 0 ? m.Size() : lEnd + 3;
  }
  return BogusComment(i + 2);
}

// A comment at i ("<!--") ends at "<!-->", "<!--->", or else at the first
// "-->" or "--!>".
qsizetype TMarkupTokenizer::CommentEnd(qsizetype i)
{
  const QString &s = m.Text();
  const qsizetype j = i + 4;
  if (At(j, 1) == QLatin1String(">"))
    return j + 1;
  if (At(j, 2) == QLatin1String("->"))
    return j + 2;
  const qsizetype lClose = s.indexOf(QStringLiteral("-->"), j), lBang = s.indexOf(QStringLiteral("--!>"), j);
  if (lClose < 0 && lBang < 0) {
    fReading.TokenOpen = true;
    return m.Size();
  }
  return lBang < 0 || (lClose >= 0 && lClose < lBang) ? lClose + 3 : lBang + 4;
}

qsizetype TMarkupTokenizer::BogusComment(qsizetype aFrom)
{
  const qsizetype lEnd = m.Text().indexOf(QLatin1Char('>'), aFrom);
  fReading.TokenOpen = fReading.TokenOpen || lEnd < 0;
  return lEnd < 0 ? m.Size() : lEnd + 1;
}

qsizetype TMarkupTokenizer::ReadAttributeValue(qsizetype i, TAttribute &a) const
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

// The tag's name and attributes from i (after "<" or "</"); where the tag
// ends. aNameValue: a value stands in its name or an attribute's name.
qsizetype TMarkupTokenizer::ReadTag(qsizetype i, TStartTag &aTag, bool &aSelfClosing, bool &aNameValue)
{
  const auto lNameEnd = [](QChar c) { return HTMLSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>'); };
  qsizetype j = Until(i, lNameEnd);
  aTag.Name = m.Text().mid(i, j - i).toLower();
  aNameValue = m.HasValue(i, j);
  aSelfClosing = false;
  while (true) {
    bool lSolidus = false;
    for (; m.UserSpace(j) || m.UserChar(j, QLatin1Char('/')); ++j)
      lSolidus = m.Text()[j] == QLatin1Char('/');
    if (j >= m.Size()) {
      fReading.TokenOpen = true;
      return j;
    }
    if (m.UserChar(j, QLatin1Char('>'))) {
      aSelfClosing = lSolidus;
      return j + 1;
    }
    TAttribute a;
    const qsizetype lName = j;
    if (m.UserChar(j, QLatin1Char('=')))
      ++j;
    j = Until(j, [&](QChar c) { return lNameEnd(c) || c == QLatin1Char('='); });
    aNameValue = aNameValue || m.HasValue(lName, j);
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

qsizetype TMarkupTokenizer::StartTag(qsizetype i)
{
  TStartTag t;
  t.Begin = i;
  bool lSelfClosing = false, lNameValue = false;
  const qsizetype lEnd = ReadTag(i + 1, t, lSelfClosing, lNameValue);
  if (lNameValue) {
    // Its "<" is text, and so is what follows up to the next tag.
    fReading.TextTags.push_back(i);
    return i + 1;
  }
  const TTagStep lStep = fTree.StartTag(
      t.Name, lSelfClosing, [&](const char *aName) { return AttributeValue(m, t, aName); }, i);
  if (!lStep.Sure) {
    Unsure(i);
    return lEnd;
  }
  t.Namespace = lStep.Namespace;
  if (t.Namespace == mnSVG && !lSelfClosing && !fForeignCode
      && (t.Name == QLatin1String("script") || t.Name == QLatin1String("style")))
    fForeignCode = TForeignCode{fReading.Tags.size(), lEnd, fTree.ForeignCode(), false, {}};
  qsizetype j = lEnd;
  if (lStep.Text == mtRawText && t.Name == QLatin1String("noscript") && t.Namespace == mnHTML) {
    const qsizetype lText = RawTextEnd(QStringView(m.Text()).mid(lEnd), t.Name, mtRawText);
    fNoscripts.push_back({i, lText < 0 ? -1 : lEnd + lText});
    // Left open, the pieces after it are read one way and raw text the other.
    fReading.TokenOpen = fReading.TokenOpen || lText < 0;
    fReading.Tags.push_back(std::move(t));
    return lEnd;
  }
  if (lStep.Text == mtPlainText) {
    j = m.Size();
    fReading.TokenOpen = true;
  } else if (lStep.Text != mtData) {
    const qsizetype lText = RawTextEnd(QStringView(m.Text()).mid(lEnd), t.Name, lStep.Text);
    j = lText < 0 ? m.Size() : lEnd + lText;
    fReading.TokenOpen = fReading.TokenOpen || lText < 0;
    if (t.Name == QLatin1String("script") || t.Name == QLatin1String("style")) {
      t.TextBegin = lEnd;
      t.TextEnd = j;
    }
  }
  fReading.Tags.push_back(std::move(t));
  return j < m.Size() && lStep.Text != mtData && lStep.Text != mtPlainText ? EndTag(j, true) : j;
}

// An end tag at i ("</" and a letter); aRawTextEnd: the one that ends the
// text of a raw text or script element, which a value may help spell as
// the tokenizer reads it there.
qsizetype TMarkupTokenizer::EndTag(qsizetype i, bool aRawTextEnd)
{
  TStartTag t;
  bool lSelfClosing = false, lNameValue = false;
  const qsizetype lEnd = ReadTag(i + 2, t, lSelfClosing, lNameValue);
  if (lNameValue && !aRawTextEnd) {
    fReading.TextTags.push_back(i);
    return i + 1;
  }
  if (!fTree.EndTag(t.Name))
    Unsure(i);
  return lEnd;
}

void TMarkupTokenizer::ValuesOfForeignCode(qsizetype aBegin, qsizetype aEnd)
{
  for (qsizetype i = aBegin; i < aEnd; i = m.PieceEnd(i))
    if (m.IsValue(i))
      fForeignCode->Values.push_back(m.PieceAt(i));
}

// SVG's own script or style element ends at aEnd: with nothing but text in
// it, its text is script or a style sheet whose values are strings there;
// else (aMarkup: something else than its end tag ended it) each of its
// values alone is left out, as the text a browser runs is not that text.
void TMarkupTokenizer::EndForeignCode(qsizetype aEnd, bool aMarkup)
{
  TForeignCode c = std::move(*fForeignCode);
  fForeignCode.reset();
  if (c.Markup || aMarkup) {
    fReading.LeftOut.insert(fReading.LeftOut.end(), c.Values.begin(), c.Values.end());
    return;
  }
  TStartTag &t = fReading.Tags[c.Tag];
  t.TextBegin = c.Begin;
  t.TextEnd = aEnd;
  t.ForeignText = true;
}

} // namespace

TMarkupReading ReadMarkup(TMarkup &aMarkup)
{
  return TMarkupTokenizer(aMarkup).Read();
}

qsizetype RawTextEnd(QStringView aText, const QString &aName, TMarkupText aKind)
{
  const QString lEnd = QStringLiteral("</") + aName;
  // In a script, "<!--" and a "<script" after it keep an end tag from ending it.
  enum { kData, kEscaped, kDoubleEscaped } lState = kData;
  for (qsizetype j = 0; j < aText.size(); ++j) {
    if (TagAt(aText, j, lEnd)) {
      if (lState != kDoubleEscaped)
        return j;
      lState = kEscaped;
    } else if (aKind != mtScript) {
      continue;
    } else if (lState == kData && aText.mid(j, 4) == QLatin1String("<!--")) {
      lState = kEscaped;
      ++j; // its "--" may begin "-->"
    } else if (lState == kEscaped && TagAt(aText, j, u"<script")) {
      lState = kDoubleEscaped;
    } else if (lState != kData && aText.mid(j, 3) == QLatin1String("-->")) {
      lState = kData;
    }
  }
  return -1;
}
