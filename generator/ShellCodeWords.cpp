/*
 * Splits shell code into words and simple commands and notes for each character how the shell
 * reads it. QuotingOf makes two passes: TQuotingReader sets the quoting and substitution level of
 * each place, then TConstructReader uses these to find arithmetic, expansions, here-documents and
 * patterns. ShellCommandsOf walks the same places and builds the commands, with one open command
 * per substitution level. A word keeps its range in the code beside its text without quotes, so
 * tests such as IsExpandedWord can look back at the places. Places must therefore stay paired with
 * the code they were made from.
 */
#include "generator/ShellCodeWords.h"

#include "generator/TitleTags.h"

#include <QRegularExpression>
#include <utility>

namespace {

bool IsOperator(QChar c)
{
  return QStringLiteral(";&|()<>").contains(c);
}

bool IsBlankOrOperator(QChar c)
{
  return c.isSpace() || IsOperator(c);
}

// Whether a "#" at aCode[i] begins a word, and so a comment.
bool BeginsComment(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  if (i == 0)
    return true;
  const TPlace &p = aPlaces[size_t(i - 1)];
  return p.Quote == sqNone && !p.Escaped && IsBlankOrOperator(aCode[i - 1]);
}

QChar At(const QString &aCode, qsizetype i)
{
  return i >= 0 && i < aCode.size() ? aCode[i] : QChar();
}

// ---- the quoting

class TQuotingReader {
public:
  // One place per character is made up front, so references into Places stay valid while the code
  // is read.
  explicit TQuotingReader(const QString &aCode) : fCode(aCode) { fReading.Places.resize(size_t(aCode.size())); }
  TShellReading Read();

private:
  // What can nest. Each "$(", "`" or double quote is a frame on a stack, and quoting starts afresh
  // inside a substitution: in "$(ls "a b")" the inner quotes open a frame of their own and do not
  // close the outer ones. frTop is never closed, so the stack is never empty.
  enum TFrameKind { frTop, frParen, frBacktick, frDouble };
  struct TFrame {
    TFrameKind Kind;
    int Depth = 0;            // parentheses open inside it
    qsizetype Construct = -1; // the construct it is, ended when it closes
  };
  TPlace &Place(qsizetype i) { return fReading.Places[size_t(i)]; }
  void Open(TFrameKind aKind, qsizetype aBegin, int aConstruct);
  void Close(qsizetype aEnd);

  const QString &fCode;
  TShellReading fReading;
  std::vector<TFrame> fFrames{{frTop}};
  int fLevel = 0;
};

void TQuotingReader::Open(TFrameKind aKind, qsizetype aBegin, int aConstruct)
{
  qsizetype lConstruct = -1;
  if (aConstruct >= 0) {
    lConstruct = qsizetype(fReading.Constructs.size());
    // The construct reaches to the end of the code until Close sets its real end, so one that is
    // never closed covers all that follows.
    fReading.Constructs.push_back({TConstructKind(aConstruct), aBegin, fCode.size()});
  }
  fFrames.push_back({aKind, 0, lConstruct});
  // Double quotes change how characters are read but start no new command, so they leave the level
  // alone.
  if (aKind != frDouble)
    ++fLevel;
}

void TQuotingReader::Close(qsizetype aEnd)
{
  // A copy is taken because the frame is removed before its fields are used.
  const TFrame lFrame = fFrames.back();
  fFrames.pop_back();
  if (lFrame.Construct >= 0)
    fReading.Constructs[size_t(lFrame.Construct)].End = aEnd;
  if (lFrame.Kind != frDouble)
    --fLevel;
}

TShellReading TQuotingReader::Read()
{
  // Holds '...' and $'...' only. They cannot contain another construct, so a variable is enough;
  // double quotes can, and are frames.
  TShellQuote lQuote = sqNone;
  for (qsizetype i = 0; i < fCode.size(); ++i) {
    const QChar c = fCode[i];
    // Opening or closing a frame changes the vector and may leave this reference dangling, so no
    // branch uses it after Open or Close.
    const TFrame &lFrame = fFrames.back();
    TPlace &p = Place(i);
    // The place is written before the character acts: an opening quote gets the quoting outside it
    // and a closing quote the quoting it ends. AddsNothing depends on this.
    p.Quote = lQuote == sqNone && lFrame.Kind == frDouble ? sqDouble : lQuote;
    p.Level = fLevel;
    if (lQuote == sqSingle) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    // Tested after '...', where a backslash is plain text, and before $'...', where \' must not
    // end the quote.
    if (c == QLatin1Char('\\')) {
      if (i + 1 < fCode.size()) {
        Place(i + 1) = {p.Quote, true, false, fLevel};
        ++i;
      }
      continue;
    }
    if (lQuote == sqAnsi) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    const bool lOpensParen = At(fCode, i + 1) == QLatin1Char('(');
    const bool lProcess = (c == QLatin1Char('<') || c == QLatin1Char('>')) && lFrame.Kind != frDouble;
    if ((c == QLatin1Char('$') || lProcess) && lOpensParen) {
      // The "(" keeps the outer level, and only the character after it is deeper. Flatten,
      // IsSyntax and IsCountingSubstitution count on "$" and "(" both lying outside.
      Place(i + 1) = {p.Quote, false, false, fLevel};
      Open(frParen, i, c == QLatin1Char('<') ? ckProcessInput : -1);
      ++i;
    } else if (c == QLatin1Char('`')) {
      if (lFrame.Kind == frBacktick)
        Close(i + 1);
      else
        Open(frBacktick, i, ckBackquoted);
    } else if (lFrame.Kind == frDouble) {
      if (c == QLatin1Char('"'))
        Close(i + 1);
    } else if (c == QLatin1Char('#') && BeginsComment(fCode, fReading.Places, i)) {
      for (; i < fCode.size() && fCode[i] != QLatin1Char('\n'); ++i)
        Place(i) = {sqNone, false, true, fLevel};
      // Steps back so that the loop comes to the line break next, which is not part of the comment
      // and ends the command.
      --i;
    } else if (c == QLatin1Char('\'')) {
      lQuote = sqSingle;
    } else if (c == QLatin1Char('$') && At(fCode, i + 1) == QLatin1Char('\'')) {
      // The quote after "$" is handled here and skipped; read again, it would end the $'...' it
      // opens.
      Place(i + 1) = {p.Quote, false, false, fLevel};
      lQuote = sqAnsi;
      ++i;
    } else if (c == QLatin1Char('"')) {
      Open(frDouble, i, -1);
    } else if (lFrame.Kind == frParen && c == QLatin1Char('(')) {
      // In "$((1+2))" the second "(" raises Depth to 1, the first ")" lowers it to 0 and the last
      // one closes the frame. Without the count the first ")" would end the substitution too
      // early.
      ++fFrames.back().Depth;
    } else if (lFrame.Kind == frParen && c == QLatin1Char(')')) {
      if (lFrame.Depth == 0)
        Close(i + 1);
      else
        --fFrames.back().Depth;
    }
  }
  return std::move(fReading);
}

// ---- the constructs of the quoted code

class TConstructReader {
public:
  // Works on the reading in place and needs its Places filled in already.
  TConstructReader(const QString &aCode, TShellReading &aReading) : fCode(aCode), fReading(aReading) {}
  void Read();

private:
  const TPlace &Place(qsizetype i) const { return fReading.Places[size_t(i)]; }
  // Outside single quotes and comments, not escaped: where "$", "(" and
  // the like mean something.
  bool Active(qsizetype i) const
  {
    const TPlace &p = Place(i);
    return !p.Escaped && !p.Comment && (p.Quote == sqNone || p.Quote == sqDouble);
  }
  bool Unquoted(qsizetype i) const { return Active(i) && Place(i).Quote == sqNone; }
  bool IsAt(qsizetype i, const char *aText) const;
  // The end of the parentheses that open at aOpen, or the end of the code.
  qsizetype ParenthesesEnd(qsizetype aOpen) const;
  // The end of ${...} or $[...] whose contents begin at aFrom, where it is
  // certain: the contents hold only plain characters, names and ${...} of
  // their own. Else the end of the code.
  qsizetype PlainEnd(qsizetype aFrom, QChar aClose) const;
  void Add(TConstructKind aKind, qsizetype aBegin, qsizetype aEnd, bool aBraced = false);
  bool InArithmetic(qsizetype i) const;

  const QString &fCode;
  TShellReading &fReading;
};

bool TConstructReader::IsAt(qsizetype i, const char *aText) const
{
  const QLatin1String lText(aText);
  if (i + lText.size() > fCode.size() || QStringView(fCode).mid(i, lText.size()) != lText)
    return false;
  // Each character of the text must be active: an escaped "{" after "$" opens no expansion.
  for (qsizetype k = i; k < i + lText.size(); ++k)
    if (!Active(k))
      return false;
  return true;
}

qsizetype TConstructReader::ParenthesesEnd(qsizetype aOpen) const
{
  int lOpen = 0;
  for (qsizetype j = aOpen; j < fCode.size(); ++j) {
    // Quoted with '...', escaped or in a comment, a parenthesis does not count; inside double
    // quotes it does.
    if (!Active(j))
      continue;
    if (fCode[j] == QLatin1Char('('))
      ++lOpen;
    else if (fCode[j] == QLatin1Char(')') && --lOpen == 0)
      return j + 1;
  }
  return fCode.size();
}

qsizetype TConstructReader::PlainEnd(qsizetype aFrom, QChar aClose) const
{
  // For "${x:-${y}}" the scan starts at x, meets "${" at 5, lets the inner call return 9, goes on
  // from there and returns 10. When the inner call gives up and returns the size, this loop ends
  // and returns the size as well.
  for (qsizetype j = aFrom; j < fCode.size(); ++j) {
    const QChar c = fCode[j], lNext = At(fCode, j + 1);
    if (c == aClose)
      return j + 1;
    if (c == QLatin1Char('$') && lNext == QLatin1Char('{')) {
      j = PlainEnd(j + 2, QLatin1Char('}')) - 1;
    } else if (c == QLatin1Char('$') && (lNext.isLetterOrNumber() || lNext == QLatin1Char('_'))) {
      continue;
    } else if (QStringLiteral("\"'\\`${}\n").contains(c) || (aClose == QLatin1Char(']') && c == QLatin1Char('['))) {
      // Quotes, escapes, substitutions, braces or brackets of their own.
      return fCode.size();
    }
  }
  return fCode.size();
}

void TConstructReader::Add(TConstructKind aKind, qsizetype aBegin, qsizetype aEnd, bool aBraced)
{
  fReading.Constructs.push_back({aKind, aBegin, aEnd});
  // Only "${...}" and "$[...]" are marked. IsSyntax takes marked characters as plain, so the blank
  // in ${x:-a b} does not split the word.
  if (aBraced)
    for (qsizetype j = aBegin; j < aEnd; ++j)
      fReading.Places[size_t(j)].Braced = true;
}

bool TConstructReader::InArithmetic(qsizetype i) const
{
  for (const TConstruct &c : fReading.Constructs)
    if (c.Kind == ckArithmetic && i >= c.Begin && i < c.End)
      return true;
  return false;
}

void TConstructReader::Read()
{
  // Arithmetic is not skipped after it is added, so a ${...} inside it is found as well.
  for (qsizetype i = 0; i < fCode.size(); ++i) {
    if (!Active(i))
      continue;
    const QChar c = fCode[i];
    const QChar lBefore = At(fCode, i - 1);
    if (IsAt(i, "$((")) {
      Add(ckArithmetic, i, ParenthesesEnd(i + 1));
    } else if (IsAt(i, "((") && Unquoted(i) && lBefore != QLatin1Char('$') && lBefore != QLatin1Char('(')) {
      // Read wider than bash reads it: ((subshell)) too.
      Add(ckArithmetic, i, ParenthesesEnd(i));
    } else if (IsAt(i, "$[")) {
      Add(ckArithmetic, i, PlainEnd(i + 2, QLatin1Char(']')), true);
    } else if (IsAt(i, "${")) {
      const qsizetype lEnd = PlainEnd(i + 2, QLatin1Char('}'));
      Add(ckExpansion, i, lEnd, true);
      // The contents are not scanned again; IsPlainExpansion follows the nested ones from the text
      // of the outer one.
      i = lEnd - 1;
    } else if (IsAt(i, "<<") && Unquoted(i) && lBefore != QLatin1Char('<') && At(fCode, i + 2) != QLatin1Char('<')
               && !InArithmetic(i)) {
      // The lines of the document follow other rules than code does, so the rest is taken as one
      // construct and the scan stops.
      Add(ckHereDocument, i, fCode.size());
      return;
    } else if (c == QLatin1Char('(') && Unquoted(i) && i > 0 && !IsBlankOrOperator(lBefore)
               && lBefore != QLatin1Char('$')) {
      // A "(" right behind a word's character: a pattern such as @(a|b), but also the array in
      // x=(a b) and the definition f().
      Add(ckPattern, i, ParenthesesEnd(i));
    }
  }
}

} // namespace

TShellReading QuotingOf(const QString &aCode)
{
  TShellReading lReading = TQuotingReader(aCode).Read();
  // Must come second, as it reads the places. Its constructs are added after those of the first
  // pass, so the list is not sorted by position.
  TConstructReader(aCode, lReading).Read();
  return lReading;
}

// Tells which characters are syntax only and stay out of a word's text: a"b c" has the text ab c.
bool AddsNothing(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i)
{
  const QChar c = aCode[i];
  const TPlace &p = aPlaces[size_t(i)];
  // A backslash and a line break join the lines.
  if (p.Escaped)
    return c == QLatin1Char('\n') && (p.Quote == sqNone || p.Quote == sqDouble);
  const bool lNextEscaped = i + 1 < aCode.size() && aPlaces[size_t(i + 1)].Escaped;
  // The backslash vanishes only where it escapes something. In single quotes or at the very end of
  // the code nothing is marked escaped, and it stays.
  if (c == QLatin1Char('\\'))
    return lNextEscaped;
  if (c == QLatin1Char('"'))
    return p.Quote == sqNone || p.Quote == sqDouble;
  // In double quotes a single quote is an ordinary character. Elsewhere it opens or closes '...'
  // or $'...'.
  if (c == QLatin1Char('\''))
    return p.Quote != sqDouble;
  return c == QLatin1Char('$') && p.Quote == sqNone && i + 1 < aCode.size() && aCode[i + 1] == QLatin1Char('\'');
}

namespace {

// Whether an expansion begins at aCode[i]; aUnquoted: outside quotes only.
bool BeginsExpansion(const QString &aCode, const std::vector<TPlace> &aPlaces, qsizetype i, bool aUnquoted)
{
  const TPlace &p = aPlaces[size_t(i)];
  // With aUnquoted set, an expansion in double quotes does not count, which is how callers ask
  // whether the shell might split the result or match it against files.
  if (p.Escaped || p.Comment || p.Quote == sqSingle || p.Quote == sqAnsi || (aUnquoted && p.Quote != sqNone))
    return false;
  const QChar c = aCode[i], lNext = At(aCode, i + 1);
  if (c == QLatin1Char('`')
      || (c == QLatin1Char('$') && (lNext.isLetterOrNumber() || QStringLiteral("_{([@*#?-$!").contains(lNext))))
    return true;
  // Patterns and brace expansions.
  return p.Quote == sqNone && QStringLiteral("*?[{").contains(c);
}

} // namespace

bool IsExpandedWord(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord)
{
  // These are the names of the test commands; their bracket would otherwise look like a pattern.
  if (aWord.Text == QLatin1String("[") || aWord.Text == QLatin1String("[["))
    return false;
  for (qsizetype i = aWord.Begin; i < aWord.End; ++i)
    if (BeginsExpansion(aCode, aPlaces, i, false))
      return true;
  return false;
}

bool MayReadOtherwise(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord)
{
  if (!IsExpandedWord(aCode, aPlaces, aWord))
    return false;
  // An unquoted expansion can turn into several words or none, so the command may see other
  // arguments than are written.
  for (qsizetype i = aWord.Begin; i < aWord.End; ++i)
    if (BeginsExpansion(aCode, aPlaces, i, true))
      return true;
  // Only quoted expansions are left, and then the first real character decides. "$x" may turn out
  // to be an option, while "./$x" begins with a dot whatever x holds.
  qsizetype lFirst = aWord.Begin;
  while (lFirst < aWord.End && AddsNothing(aCode, aPlaces, lFirst))
    ++lFirst;
  return lFirst == aWord.End || BeginsExpansion(aCode, aPlaces, lFirst, false) || aCode[lFirst] == QLatin1Char('-')
         || aCode[lFirst] == QLatin1Char('+');
}

bool IsOneWord(const QString &aCode, const std::vector<TPlace> &aPlaces, const TShellWord &aWord)
{
  for (qsizetype i = aWord.Begin; i < aWord.End; ++i)
    if (BeginsExpansion(aCode, aPlaces, i, true))
      return false;
  // "$@" and "${a[@]}" give one word per element even in double quotes, so quoting alone does not
  // settle it. An index of [*] is counted along with them.
  static const QRegularExpression kEveryElement(QStringLiteral("\\$\\{?[!#]?@|\\[[@*]\\]"));
  return !kEveryElement.match(aWord.Text).hasMatch();
}

namespace {

// ---- the commands

// The shell's own words at the start of a command.
const char *const kReservedWords[] = {"if",   "then",  "else",  "elif", "fi", "do",
                                      "done", "while", "until", "!",    "{",  "}"};

template <size_t N> bool IsOneOf(const QString &aWord, const char *const (&aWords)[N])
{
  for (const char *w : aWords)
    if (aWord == QLatin1String(w))
      return true;
  return false;
}

// What the words after for, select, case and function are, up to the next
// operator.
enum TCompound { cmpNone, cmpLoop, cmpCase, cmpFunction };

// A walk over the code with a stack of half-read commands. A deeper level pushes a new one, and on
// the way back the inner command is stored and its source text joined to the outer word.
class TCommandReader {
public:
  TCommandReader(const QString &aCode, const std::vector<TPlace> &aPlaces, const std::vector<TFoundTag> &aTags)
      : fCode(aCode), fPlaces(aPlaces), fTags(aTags)
  {
  }
  TShellCode Read();

private:
  // All that is known of the command being read on one level. EndCommand replaces it as a whole,
  // so nothing of a loop or a redirection leaks into the next command.
  struct TCommand {
    TShellCommand Command;
    TShellWord Word;
    bool InWord = false;
    TWordRole Redirected = wrArgument; // the word being read is a redirection's (wrRedirection, ...)
    TCompound Compound = cmpNone;
    int CompoundWords = 0; // words read since the compound's own word
  };
  // The reference is good only until a level is opened or ended, as that changes the vector.
  TCommand &Now() { return fOpen.back(); }
  // An unquoted character that means something to the shell there: a blank,
  // an operator (not the "(" or "`" that opens a substitution).
  bool IsSyntax(qsizetype i) const;
  void Redirection(qsizetype &i);
  void EndWord();
  // The role of a word of for, select, case or function; false when it is
  // no word of theirs.
  bool CompoundWord(TCommand &c, const QString &aRaw);
  void EndCommand();
  // Ends the innermost substitution at aCode[aAt].
  void EndLevel(qsizetype aAt);
  // Whether the "(" at aCode[i] begins the "()" of a function definition.
  bool DefinesFunction(qsizetype i) const;

  const QString &fCode;
  const std::vector<TPlace> &fPlaces;
  const std::vector<TFoundTag> &fTags;
  // Its size is the current level plus one, and it never drops below one entry.
  std::vector<TCommand> fOpen{TCommand()}; // one per substitution level
  TShellCode fResult;
};

bool TCommandReader::IsSyntax(qsizetype i) const
{
  const TPlace &p = fPlaces[size_t(i)];
  const QChar c = fCode[i];
  // A blank or operator that is quoted, escaped or inside ${...} belongs to the word.
  if (p.Quote != sqNone || p.Escaped || p.Braced)
    return false;
  // A tag is written with "<" and ">", which must not be taken for redirections.
  for (const TFoundTag &t : fTags)
    if (i >= t.Begin && i < t.End)
      return false;
  const auto lLevelAt = [&](qsizetype k) { return k < fCode.size() ? fPlaces[size_t(k)].Level : p.Level; };
  // The "(" of "$(" and an opening "`" are followed by a deeper level, and the "<" of "<(" has it
  // two characters on. These stay in the word, which goes on after the substitution; the closing
  // ")" or "`" is syntax.
  const bool lOpens = lLevelAt(i + 1) > p.Level
                      || ((c == QLatin1Char('<') || c == QLatin1Char('>')) && At(fCode, i + 1) == QLatin1Char('(')
                          && lLevelAt(i + 2) > p.Level);
  return !lOpens && (IsBlankOrOperator(c) || c == QLatin1Char('`'));
}

// "<", ">" and what follows them ("2>&1", ">>", "<&-", "<<<"): the word next
// names the file or the descriptor, or is a here-string or a here-document's
// delimiter; a number right before is the descriptor.
void TCommandReader::Redirection(qsizetype &i)
{
  TCommand &c = Now();
  static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
  // In "2>&1" the 2 is dropped here instead of becoming an argument. In "echo a>b" the word a is
  // not a number and EndWord stores it.
  if (c.InWord && c.Word.End == i && kDigits.match(c.Word.Text).hasMatch())
    c.InWord = false;
  EndWord();
  const qsizetype lBegin = i;
  while (i + 1 < fCode.size() && QStringLiteral("<>&|").contains(fCode[i + 1]))
    ++i;
  // For "2>&1" this is ">&", and the 1 that follows becomes the redirection's word. i has moved to
  // the operator's last character, so the caller goes on behind it.
  const QString lOperator = fCode.mid(lBegin, i + 1 - lBegin);
  c.Redirected = lOperator == QLatin1String("<<<")  ? wrHereString
                 : lOperator == QLatin1String("<<") ? wrName
                                                    : wrRedirection;
}

bool TCommandReader::CompoundWord(TCommand &c, const QString &aRaw)
{
  // Counts "in" as well: for "x in a b" n is 0 for x, 1 for "in", then 2 and 3 for the loop's
  // words. Only at n 1 is "in" the shell's own word, so a later one is kept as data.
  const int n = c.CompoundWords++;
  switch (c.Compound) {
  case cmpLoop:
    if (n == 1 && aRaw == QLatin1String("in"))
      return false;
    c.Word.Role = n == 0 ? wrName : wrLoopWord;
    return true;
  case cmpCase:
    if (n == 1 && aRaw == QLatin1String("in"))
      return false;
    c.Word.Role = wrCaseWord;
    return true;
  case cmpFunction:
    // Its name; then its body's commands begin.
    c.Word.Role = wrName;
    fResult.Functions << c.Word.Text;
    // Ends the compound at once, so the "{" after the name is taken as a reserved word and the
    // body's first command is read normally.
    c.Compound = cmpNone;
    return true;
  case cmpNone:
  default: return false;
  }
}

void TCommandReader::EndWord()
{
  TCommand &c = Now();
  if (!c.InWord)
    return;
  c.InWord = false;
  static const QRegularExpression kAssignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?\\+?="));
  // Tests for assignments and reserved words use the code as written, since quotes take that
  // meaning away: "if" in quotes is an ordinary program name.
  const QString lRaw = fCode.mid(c.Word.Begin, c.Word.End - c.Word.Begin);
  // A redirection is settled first because it may stand anywhere, even before an assignment or the
  // program. The exchange makes the role hold for one word only.
  if (const TWordRole lRole = std::exchange(c.Redirected, wrArgument); lRole != wrArgument) {
    c.Word.Role = lRole;
    c.Command.Others.push_back(c.Word);
    return;
  }
  if (c.Compound != cmpNone) {
    if (CompoundWord(c, lRaw))
      c.Command.Others.push_back(c.Word);
    return;
  }
  // Only before the first word can a word be an assignment or the shell's own; in "echo x=1" it is
  // an argument.
  if (c.Command.Words.empty()) {
    if (kAssignment.match(lRaw).hasMatch()) {
      c.Word.Role = wrAssignment;
      c.Command.Others.push_back(c.Word);
      return;
    }
    // The word is dropped and Words stays empty, so the next one is again at the start of a
    // command: "if ! grep" has grep as its program.
    if (IsOneOf(lRaw, kReservedWords))
      return;
    const TCompound lCompound = lRaw == QLatin1String("for") || lRaw == QLatin1String("select") ? cmpLoop
                                : lRaw == QLatin1String("case")                                 ? cmpCase
                                : lRaw == QLatin1String("function")                             ? cmpFunction
                                                                                                : cmpNone;
    if (lCompound != cmpNone) {
      c.Compound = lCompound;
      c.CompoundWords = 0;
      return;
    }
  }
  c.Command.Words.push_back(c.Word);
}

void TCommandReader::EndCommand()
{
  EndWord();
  TCommand &c = Now();
  // Nothing is stored for empty stretches such as between the two characters of "&&", so a stored
  // command has at least one word in one of the two lists.
  if (!c.Command.Words.empty() || !c.Command.Others.empty())
    fResult.Commands.push_back(std::move(c.Command));
  c = TCommand();
}

void TCommandReader::EndLevel(qsizetype aAt)
{
  EndCommand();
  fOpen.pop_back();
  // The word the substitution stands in holds it as written.
  if (TCommand &lOuter = Now(); lOuter.InWord) {
    // In "a$(b)c" the outer word has reached "a$(" when the level ends; "b)" is added from the
    // source and c then follows as usual.
    lOuter.Word.Text += fCode.mid(lOuter.Word.End, aAt - lOuter.Word.End);
    lOuter.Word.End = aAt;
  }
}

bool TCommandReader::DefinesFunction(qsizetype i) const
{
  qsizetype j = i + 1;
  while (j < fCode.size() && (fCode[j] == QLatin1Char(' ') || fCode[j] == QLatin1Char('\t')))
    ++j;
  return At(fCode, j) == QLatin1Char(')');
}

TShellCode TCommandReader::Read()
{
  for (qsizetype i = 0; i < fCode.size(); ++i) {
    const TPlace &p = fPlaces[size_t(i)];
    if (p.Comment)
      continue;
    // The stack is brought to this character's level before the character is read, so the code
    // below works on the right command.
    while (p.Level + 1 > int(fOpen.size()))
      fOpen.emplace_back();
    while (p.Level + 1 < int(fOpen.size()))
      EndLevel(i);
    const QChar c = fCode[i];
    if (IsSyntax(i)) {
      if (c == QLatin1Char('<') || c == QLatin1Char('>') || (c == QLatin1Char('&') && fCode.mid(i + 1, 1) == ">")) {
        Redirection(i);
      } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
        EndWord();
      } else {
        EndWord();
        TCommand &lNow = Now();
        // EndWord has just moved the name into Words, and EndCommand will clear it, so this is the
        // point to record a definition. The name is also stored as a command of one word.
        if (c == QLatin1Char('(') && lNow.Command.Words.size() == 1 && lNow.Command.Others.empty()
            && DefinesFunction(i))
          fResult.Functions << lNow.Command.Words.front().Text;
        EndCommand();
      }
      continue;
    }
    TCommand &lNow = Now();
    if (!lNow.InWord)
      lNow.Word = {i, i, QString()};
    // Set even for characters that add no text, so "" is a word with empty text and still counts
    // as an argument.
    lNow.InWord = true;
    lNow.Word.End = i + 1;
    if (!AddsNothing(fCode, fPlaces, i))
      lNow.Word.Text += c;
  }
  // Substitutions still open at the end of the code are closed there, so their commands are not
  // lost.
  while (fOpen.size() > 1)
    EndLevel(fCode.size());
  EndCommand();
  return std::move(fResult);
}

} // namespace

TShellCode ShellCommandsOf(const QString &aCode, const std::vector<TPlace> &aPlaces,
                           const std::vector<TFoundTag> &aTags)
{
  return TCommandReader(aCode, aPlaces, aTags).Read();
}
