#include "generator/MarkupReader.h"

#include <algorithm>

TMarkup::TMarkup(const std::vector<TMarkupPiece> &aPieces) : fPieces(aPieces)
{
  for (const TMarkupPiece &p : aPieces) {
    fStarts.push_back(fText.size());
    fText += p.Raw;
  }
  fStarts.push_back(fText.size());
}

size_t TMarkup::PieceAt(qsizetype i) const
{
  return size_t(std::upper_bound(fStarts.begin(), fStarts.end(), i) - fStarts.begin() - 1);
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
  explicit TMarkupTokenizer(const TMarkup &aMarkup) : m(aMarkup) {}
  TMarkupReading Read();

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
  QStringView At(qsizetype i, qsizetype n) const { return QStringView(m.Text()).mid(i, n); }
  qsizetype Markup(qsizetype i);
  qsizetype Declaration(qsizetype i);
  qsizetype CommentEnd(qsizetype i);
  qsizetype BogusComment(qsizetype aFrom);
  qsizetype StartTag(qsizetype i);
  qsizetype EndTag(qsizetype i, bool aRawTextEnd);
  qsizetype ReadTag(qsizetype i, TStartTag &aTag, bool &aSelfClosing, bool &aNameValue);
  qsizetype ReadAttributeValue(qsizetype i, TAttribute &a) const;
  void Unsure(qsizetype aAt)
  {
    if (fReading.Unsure < 0)
      fReading.Unsure = aAt;
  }

  const TMarkup &m;
  TMarkupTree fTree;
  TMarkupReading fReading;
  // A noscript element's text is markup with scripting off and raw text with
  // it on, to its first end tag (End; -1: none): read as markup, both agree
  // while no markup reaches past that end tag.
  struct TNoscript {
    qsizetype Begin, End;
  };
  std::vector<TNoscript> fNoscripts;
};

TMarkupReading TMarkupTokenizer::Read()
{
  for (qsizetype i = 0; fReading.Unsure < 0 && i < m.Size();) {
    const qsizetype lText = i;
    i = Until(i, [](QChar c) { return c == QLatin1Char('<'); });
    const QStringView lRun = At(lText, i - lText);
    if (fTree.TakesBreaks() && (lRun.contains(QLatin1Char('\n')) || lRun.contains(QLatin1Char('\r'))))
      fReading.BreakText.push_back({lText, i});
    // Text is script or a style sheet inside SVG's own script and style.
    if (const qsizetype lCode = fTree.ForeignCode(); lCode >= 0 && m.HasValue(lText, i))
      Unsure(lCode);
    if (fReading.Unsure < 0 && i < m.Size())
      i = Markup(i);
  }
  fReading.LeftOpen = fReading.LeftOpen || fTree.ForeignOpen();
  return std::move(fReading);
}

// At a "<" of the user's: what it begins, and where that ends.
qsizetype TMarkupTokenizer::Markup(qsizetype i)
{
  const QString &s = m.Text();
  const QChar lNext = i + 1 < m.Size() ? s[i + 1] : QChar();
  const qsizetype lCode = fTree.ForeignCode();
  qsizetype lEnd = i + 1;
  // A "<" or "</" at the end begins a tag with what follows the markup.
  if (i + 1 == m.Size() || (lNext == QLatin1Char('/') && i + 2 == m.Size()))
    fReading.LeftOpen = true;
  if (lNext == QLatin1Char('!'))
    lEnd = Declaration(i);
  else if (lNext == QLatin1Char('?'))
    lEnd = BogusComment(i + 1);
  else if (lNext == QLatin1Char('/') && i + 2 < m.Size())
    lEnd = AsciiLetter(s[i + 2]) ? EndTag(i, false) : s[i + 2] == QLatin1Char('>') ? i + 3 : BogusComment(i + 2);
  else if (AsciiLetter(lNext))
    lEnd = StartTag(i);
  if (lCode >= 0 && m.HasValue(i, lEnd))
    Unsure(lCode);
  std::erase_if(fNoscripts, [&](const TNoscript &n) {
    if (i < n.End && lEnd > n.End)
      Unsure(n.Begin);
    return i >= n.End && n.End >= 0;
  });
  return lEnd;
}

// "<!": a comment, a CDATA section in foreign content, else a DOCTYPE or a
// bogus comment, both to the first ">".
qsizetype TMarkupTokenizer::Declaration(qsizetype i)
{
  if (At(i, 4) == QLatin1String("<!--"))
    return CommentEnd(i);
  if (fTree.Foreign() && At(i, 9) == QLatin1String("<![CDATA[")) {
    const qsizetype lEnd = m.Text().indexOf(QStringLiteral("]]>"), i + 9);
    fReading.LeftOpen = fReading.LeftOpen || lEnd < 0;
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
    fReading.LeftOpen = true;
    return m.Size();
  }
  return lBang < 0 || (lClose >= 0 && lClose < lBang) ? lClose + 3 : lBang + 4;
}

qsizetype TMarkupTokenizer::BogusComment(qsizetype aFrom)
{
  const qsizetype lEnd = m.Text().indexOf(QLatin1Char('>'), aFrom);
  fReading.LeftOpen = fReading.LeftOpen || lEnd < 0;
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
      fReading.LeftOpen = true;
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
  qsizetype j = lEnd;
  if (lStep.Text == mtRawText && t.Name == QLatin1String("noscript") && t.Namespace == mnHTML) {
    const qsizetype lText = RawTextEnd(QStringView(m.Text()).mid(lEnd), t.Name, mtRawText);
    fNoscripts.push_back({i, lText < 0 ? -1 : lEnd + lText});
    // Left open, the pieces after it are read one way and raw text the other.
    fReading.LeftOpen = fReading.LeftOpen || lText < 0;
    fReading.Tags.push_back(std::move(t));
    return lEnd;
  }
  if (lStep.Text == mtPlainText) {
    j = m.Size();
    fReading.LeftOpen = true;
  } else if (lStep.Text != mtData) {
    const qsizetype lText = RawTextEnd(QStringView(m.Text()).mid(lEnd), t.Name, lStep.Text);
    j = lText < 0 ? m.Size() : lEnd + lText;
    fReading.LeftOpen = fReading.LeftOpen || lText < 0;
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

} // namespace

TMarkupReading ReadMarkup(const TMarkup &aMarkup)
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
