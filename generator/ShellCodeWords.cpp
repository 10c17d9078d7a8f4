#include "generator/ShellCodeWords.h"

#include "generator/TitleTags.h"

#include <QRegularExpression>
#include <utility>

namespace {

bool IsOperator(QChar c)
{
  return QStringLiteral(";&|()<>").contains(c);
}

// Whether a "#" at aCode[i] begins a word, and so a comment.
bool BeginsComment(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  if (i == 0)
    return true;
  const TPlace &p = aPlaces[size_t(i - 1)];
  const QChar c = aCode[i - 1];
  return p.Quote == sqNone && !p.Escaped && (c.isSpace() || IsOperator(c));
}

bool IsSyntaxAt(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i, char aChar)
{
  const TPlace &p = aPlaces[size_t(i)];
  return aCode[i] == QLatin1Char(aChar) && p.Quote == sqNone && !p.Escaped && !p.Comment;
}

// Marks what stands between "((" and the parenthesis that closes them.
void MarkArithmetic(const QString &aCode, std::vector<TPlace> &aPlaces)
{
  for (qsizetype i = 0; i + 1 < aCode.size(); ++i) {
    if (!IsSyntaxAt(aCode, aPlaces, i, '(') || !IsSyntaxAt(aCode, aPlaces, i + 1, '('))
      continue;
    int lOpen = 0;
    qsizetype j = i;
    for (; j < aCode.size(); ++j) {
      lOpen += IsSyntaxAt(aCode, aPlaces, j, '(') ? 1 : IsSyntaxAt(aCode, aPlaces, j, ')') ? -1 : 0;
      aPlaces[size_t(j)].Arithmetic = true;
      if (lOpen == 0)
        break;
    }
    i = j;
  }
}

} // namespace

std::vector<TPlace> QuotingOf(const QString &aCode)
{
  enum TFrame { frTop, frParen, frBacktick, frDouble };
  std::vector<std::pair<TFrame, int>> lFrames{{frTop, 0}}; // kind, open parentheses
  std::vector<TPlace> lPlaces(size_t(aCode.size()));
  TShellQuote lQuote = sqNone;
  int lLevel = 0;
  const auto lAt = [&](qsizetype i) { return i < aCode.size() ? aCode[i] : QChar(); };
  for (qsizetype i = 0; i < aCode.size(); ++i) {
    const QChar c = aCode[i];
    auto &[lFrame, lDepth] = lFrames.back();
    TPlace &p = lPlaces[size_t(i)];
    p.Quote = lQuote == sqNone && lFrame == frDouble ? sqDouble : lQuote;
    p.Level = lLevel;
    if (lQuote == sqSingle) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < aCode.size()) {
        lPlaces[size_t(i + 1)] = {p.Quote, true, false, lLevel, false};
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
      lPlaces[size_t(i + 1)] = {p.Quote, false, false, lLevel++, false};
      lFrames.push_back({frParen, 0});
      ++i;
    } else if (c == QLatin1Char('`')) {
      if (lFrame == frBacktick) {
        lFrames.pop_back();
        --lLevel;
      } else {
        lFrames.push_back({frBacktick, 0});
        ++lLevel;
      }
    } else if (lFrame == frDouble) {
      if (c == QLatin1Char('"'))
        lFrames.pop_back();
    } else if (c == QLatin1Char('#') && BeginsComment(aCode, lPlaces, i)) {
      for (; i < aCode.size() && aCode[i] != QLatin1Char('\n'); ++i)
        lPlaces[size_t(i)] = {sqNone, false, true, lLevel, false};
      --i;
    } else if (c == QLatin1Char('\'')) {
      lQuote = sqSingle;
    } else if (c == QLatin1Char('$') && lAt(i + 1) == QLatin1Char('\'')) {
      lPlaces[size_t(i + 1)] = {p.Quote, false, false, lLevel, false};
      lQuote = sqAnsi;
      ++i;
    } else if (c == QLatin1Char('"')) {
      lFrames.push_back({frDouble, 0});
    } else if (lFrame == frParen && c == QLatin1Char('(')) {
      ++lDepth;
    } else if (lFrame == frParen && c == QLatin1Char(')')) {
      if (lDepth == 0) {
        lFrames.pop_back();
        --lLevel;
      } else {
        --lDepth;
      }
    }
  }
  MarkArithmetic(aCode, lPlaces);
  return lPlaces;
}

bool AddsNothing(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  const QChar c = aCode[i];
  const TPlace &p = aPlaces[size_t(i)];
  // A backslash and a line break join the lines.
  if (p.Escaped)
    return c == QLatin1Char('\n') && (p.Quote == sqNone || p.Quote == sqDouble);
  const bool lNextEscaped = i + 1 < aCode.size() && aPlaces[size_t(i + 1)].Escaped;
  if (c == QLatin1Char('\\'))
    return lNextEscaped;
  if (c == QLatin1Char('"'))
    return p.Quote == sqNone || p.Quote == sqDouble;
  if (c == QLatin1Char('\''))
    return p.Quote != sqDouble;
  return c == QLatin1Char('$') && p.Quote == sqNone && i + 1 < aCode.size() && aCode[i + 1] == QLatin1Char('\'');
}

namespace {

// The shell's own words at the start of a command, and those after which
// no command follows up to the next operator.
const char *const kReservedWords[] = {"if",   "then",  "else",  "elif", "fi", "do",
                                      "done", "while", "until", "!",    "{",  "}"};
const char *const kNoCommandWords[] = {"for", "case", "select", "function"};

template <size_t N> bool IsOneOf(const QString &aWord, const char *const (&aWords)[N])
{
  for (const char *w : aWords)
    if (aWord == QLatin1String(w))
      return true;
  return false;
}

class TCommandReader {
public:
  TCommandReader(const QString &aCode, const std::vector<TPlace> &aPlaces, const std::vector<TFoundTag> &aTags)
      : fCode(aCode), fPlaces(aPlaces), fTags(aTags)
  {
  }
  std::vector<std::vector<TShellWord>> Read();

private:
  struct TCommand {
    std::vector<TShellWord> Words;
    TShellWord Word;
    bool InWord = false;
    bool Redirected = false; // the word being read names a redirection's file
    bool NoCommand = false;
  };
  TCommand &Now() { return fOpen.back(); }
  // An unquoted character that means something to the shell there: a blank,
  // an operator (not the "(" or "`" that opens a substitution).
  bool IsSyntax(qsizetype i) const;
  void Redirection(qsizetype &i);
  void EndWord();
  void EndCommand();

  const QString &fCode;
  const std::vector<TPlace> &fPlaces;
  const std::vector<TFoundTag> &fTags;
  std::vector<TCommand> fOpen{TCommand()}; // one per substitution level
  std::vector<std::vector<TShellWord>> fCommands;
};

bool TCommandReader::IsSyntax(qsizetype i) const
{
  const TPlace &p = fPlaces[size_t(i)];
  const QChar c = fCode[i];
  if (p.Quote != sqNone || p.Escaped)
    return false;
  for (const TFoundTag &t : fTags)
    if (i >= t.Begin && i < t.End)
      return false;
  const bool lOpens = i + 1 < fCode.size() && fPlaces[size_t(i + 1)].Level > p.Level;
  return !lOpens && (c.isSpace() || IsOperator(c) || c == QLatin1Char('`'));
}

// "<", ">" and what follows them ("2>&1", ">>", "<&-"): the word next names
// the file or the descriptor, and a number right before is the descriptor.
void TCommandReader::Redirection(qsizetype &i)
{
  TCommand &c = Now();
  static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
  if (c.InWord && c.Word.End == i && kDigits.match(c.Word.Text).hasMatch())
    c.InWord = false;
  EndWord();
  while (i + 1 < fCode.size() && QStringLiteral("<>&|").contains(fCode[i + 1]))
    ++i;
  c.Redirected = true;
}

void TCommandReader::EndWord()
{
  TCommand &c = Now();
  if (!c.InWord)
    return;
  c.InWord = false;
  static const QRegularExpression kAssignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?\\+?="));
  const QString lRaw = fCode.mid(c.Word.Begin, c.Word.End - c.Word.Begin);
  if (std::exchange(c.Redirected, false) || c.NoCommand)
    return;
  if (c.Words.empty()) {
    if (kAssignment.match(lRaw).hasMatch() || IsOneOf(lRaw, kReservedWords))
      return;
    if (IsOneOf(lRaw, kNoCommandWords)) {
      c.NoCommand = true;
      return;
    }
  }
  c.Words.push_back(c.Word);
}

void TCommandReader::EndCommand()
{
  EndWord();
  TCommand &c = Now();
  if (!c.Words.empty())
    fCommands.push_back(std::move(c.Words));
  c = TCommand();
}

std::vector<std::vector<TShellWord>> TCommandReader::Read()
{
  for (qsizetype i = 0; i < fCode.size(); ++i) {
    const TPlace &p = fPlaces[size_t(i)];
    if (p.Comment)
      continue;
    while (p.Level + 1 > int(fOpen.size()))
      fOpen.emplace_back();
    while (p.Level + 1 < int(fOpen.size())) {
      EndCommand();
      fOpen.pop_back();
    }
    const QChar c = fCode[i];
    if (IsSyntax(i)) {
      if (c == QLatin1Char('<') || c == QLatin1Char('>') || (c == QLatin1Char('&') && fCode.mid(i + 1, 1) == ">"))
        Redirection(i);
      else if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
        EndWord();
      else
        EndCommand();
      continue;
    }
    TCommand &lNow = Now();
    if (!lNow.InWord)
      lNow.Word = {i, i, QString()};
    lNow.InWord = true;
    lNow.Word.End = i + 1;
    if (!AddsNothing(fCode, fPlaces, i))
      lNow.Word.Text += c;
  }
  while (!fOpen.empty()) {
    EndCommand();
    fOpen.pop_back();
  }
  return std::move(fCommands);
}

} // namespace

std::vector<std::vector<TShellWord>> ShellCommandsOf(const QString &aCode, const std::vector<TPlace> &aPlaces,
                                                     const std::vector<TFoundTag> &aTags)
{
  return TCommandReader(aCode, aPlaces, aTags).Read();
}
