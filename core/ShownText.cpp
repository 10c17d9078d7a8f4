/*
 * Splits a text into pieces that can be shown as they are and marks that stand for what a reader
 * would not see. ShownPieces walks the code points, gathering visible stretches and runs of blanks
 * or of one invisible character, while TPieces builds the result; ShownText joins the pieces. For
 * example "a", two tabs and "b" give a, ⟨tab ×2⟩ and b.
 */
#include "core/ShownText.h"

#include <QStringView>
#include <iterator>

namespace {

// Characters a reader knows by name; the others are shown by their code.
struct TNamedCharacter {
  char32_t Code;
  const char *Name;
};

constexpr TNamedCharacter kNamedCharacters[] = {
    {0x09, "tab"},
    {0x0A, "line feed"},
    {0x0D, "carriage return"},
    {0x1B, "escape"},
    {0x061C, "Arabic letter mark"},
    {0x200E, "left-to-right mark"},
    {0x200F, "right-to-left mark"},
    {0x202A, "left-to-right embedding"},
    {0x202B, "right-to-left embedding"},
    {0x202C, "pop directional formatting"},
    {0x202D, "left-to-right override"},
    {0x202E, "right-to-left override"},
    {0x2066, "left-to-right isolate"},
    {0x2067, "right-to-left isolate"},
    {0x2068, "first strong isolate"},
    {0x2069, "pop directional isolate"},
};

// Space separators only; a tab or line feed is a control character and counts as invisible
// instead.
bool IsBlank(char32_t aCode)
{
  return QChar::category(aCode) == QChar::Separator_Space;
}

// Shows nothing of itself, or changes where or in which direction what
// follows is shown.
bool IsInvisible(char32_t aCode)
{
  switch (QChar::category(aCode)) {
  case QChar::Other_Control:
  case QChar::Other_Format:
  case QChar::Other_Surrogate:
  case QChar::Separator_Line:
  case QChar::Separator_Paragraph: return true;
  default: return false;
  }
}

QString CharacterName(char32_t aCode)
{
  for (const TNamedCharacter &c : kNamedCharacters)
    if (c.Code == aCode)
      return QLatin1String(c.Name);
  // Pads to at least four digits: a soft hyphen gives U+00AD, while longer codes keep all of
  // theirs.
  return QStringLiteral("U+") + QString::number(uint(aCode), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString MarkText(const QString &aWhat)
{
  return QStringLiteral("⟨") + aWhat + QStringLiteral("⟩");
}

class TPieces {
public:
  void Text(QStringView aText)
  {
    // Starts a piece only at the beginning or after a mark, so a short blank run joins the words
    // around it and no two plain pieces follow each other.
    if (fPieces.empty() || fPieces.back().Mark)
      fPieces.push_back({QString(), false});
    fPieces.back().Text += aText;
  }
  void Mark(const QString &aWhat) { fPieces.push_back({MarkText(aWhat), true}); }
  std::vector<TShownPiece> Take() { return std::move(fPieces); }

private:
  std::vector<TShownPiece> fPieces;
};

// The code point at aPos and its length in UTF-16 units; a lone surrogate
// is a code point of its own.
char32_t CodeAt(QStringView aText, qsizetype aPos, qsizetype &aLength)
{
  const QChar c = aText[aPos];
  // The bound is tested before the second unit is read, so a high surrogate that ends the text
  // counts as one unit.
  if (c.isHighSurrogate() && aPos + 1 < aText.size() && aText[aPos + 1].isLowSurrogate()) {
    aLength = 2;
    return QChar::surrogateToUcs4(c, aText[aPos + 1]);
  }
  aLength = 1;
  return c.unicode();
}

} // namespace

std::vector<TShownPiece> ShownPieces(const QString &aText)
{
  TPieces lPieces;
  const QStringView lText(aText);
  qsizetype i = 0;
  while (i < lText.size()) {
    qsizetype lLength;
    char32_t lCode = CodeAt(lText, i, lLength);
    if (!IsBlank(lCode) && !IsInvisible(lCode)) {
      const qsizetype lStart = i;
      do {
        i += lLength;
        if (i < lText.size())
          lCode = CodeAt(lText, i, lLength);
      } while (i < lText.size() && !IsBlank(lCode) && !IsInvisible(lCode));
      lPieces.Text(lText.sliced(lStart, i - lStart));
      continue;
    }
    // The run of blanks, or of this one invisible character.
    const bool lBlank = IsBlank(lCode);
    const qsizetype lStart = i;
    int lCount = 0;
    while (i < lText.size()) {
      const char32_t lNext = CodeAt(lText, i, lLength);
      // Blanks of different kinds make one run, but an invisible run needs the same code: a
      // carriage return and a line feed give two marks. The first pass always matches, so i moves
      // on.
      if (lBlank ? !IsBlank(lNext) : lNext != lCode)
        break;
      i += lLength;
      ++lCount;
    }
    if (!lBlank)
      lPieces.Mark(CharacterName(lCode) + (lCount > 1 ? QStringLiteral(" ×%1").arg(lCount) : QString()));
    else if (lCount >= kShownBlankRun)
      lPieces.Mark(QStringLiteral("%1 blanks").arg(lCount));
    else
      lPieces.Text(lText.sliced(lStart, i - lStart));
  }
  return lPieces.Take();
}

QString ShownText(const QString &aText)
{
  QString lShown;
  for (const TShownPiece &p : ShownPieces(aText))
    lShown += p.Text;
  return lShown;
}
