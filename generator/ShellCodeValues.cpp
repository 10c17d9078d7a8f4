/*
 * Works out, without running it, which variables of shell code may hold a tag's value and which
 * ones the shell evaluates as arithmetic or code. ValueFactsOf hands the parsed code to
 * TValueReader, which scans the constructs and then the commands, collecting assignments and the
 * names that arithmetic reaches. Code written out for eval, trap or a nested shell is parsed in
 * turn with QuotingOf and CommandsOf and read the same way. Only when all of it is collected does
 * Read pass values along the assignments until nothing changes. What cannot be followed leaves its
 * reason in Unknown.
 */
#include "generator/ShellCodeValues.h"

#include "generator/TitleTags.h"

#include <QRegularExpression>
#include <algorithm>
#include <deque>

namespace {

bool IsNameStart(QChar c)
{
  return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
  return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QChar CharAt(QStringView aText, qsizetype i)
{
  // Out of range gives a null QChar, which is no letter, digit or operator, so the scanning loops
  // built on it stop at the end of the text without a check of their own.
  return i >= 0 && i < aText.size() ? aText[i] : QChar();
}

// The parameter a ${...} or $... names from aText[i] on: a variable, or "@"
// for every positional parameter; i moves past it. Empty when none.
QString ParameterAt(QStringView aText, qsizetype &i)
{
  const QChar c = CharAt(aText, i);
  if (IsNameStart(c)) {
    const qsizetype lBegin = i;
    while (IsNameChar(CharAt(aText, i)))
      ++i;
    return aText.mid(lBegin, i - lBegin).toString();
  }
  // $1 and ${12} alike become "@": the positional parameters are tracked as one variable, so a
  // value in one of them counts for the whole set.
  if (c.isDigit()) {
    while (CharAt(aText, i).isDigit())
      ++i;
    return QStringLiteral("@");
  }
  if (c == QLatin1Char('@') || c == QLatin1Char('*')) {
    ++i;
    return QStringLiteral("@");
  }
  // Special parameters such as $? land here with i left where it was; IsPlainOperand and
  // IsPlainExpansion take the empty name as not plain.
  return QString();
}

// The end of the ${...} that opens at aText[aOpen], or -1.
qsizetype BraceEnd(QStringView aText, qsizetype aOpen)
{
  // Braces are counted without regard to quoting. For "{x:-${y}}" the depth goes 1, 2, 1, 0, and
  // the result is the index after the last brace.
  int lDepth = 0;
  for (qsizetype j = aOpen; j < aText.size(); ++j) {
    if (aText[j] == QLatin1Char('{'))
      ++lDepth;
    else if (aText[j] == QLatin1Char('}') && --lDepth == 0)
      return j + 1;
  }
  return -1;
}

// The word of an operator: plain characters, $NAME and plain ${...}.
bool IsPlainOperand(QStringView aWord)
{
  for (qsizetype i = 0; i < aWord.size(); ++i) {
    if (aWord[i] != QLatin1Char('$'))
      continue;
    if (CharAt(aWord, i + 1) == QLatin1Char('{')) {
      const qsizetype lEnd = BraceEnd(aWord, i + 1);
      // IsPlainExpansion calls back here for the operand of the nested expansion, so
      // ${x:-${y:-$z}} is checked down to its innermost word.
      if (lEnd < 0 || !IsPlainExpansion(aWord.mid(i, lEnd - i)))
        return false;
      i = lEnd - 1;
    } else if (qsizetype j = i + 1; ParameterAt(aWord, j).isEmpty()) {
      // A "$(" gives no name, so a command substitution in the operand makes the whole expansion
      // not plain.
      return false;
    }
  }
  return true;
}

// The operators of ${NAME...} that cut, replace, measure or test the value.
const char *const kPlainOperators[] = {":-", ":=", ":+", ":?", "##", "%%", "//", "/#", "/%", "^^",
                                       ",,", "-",  "=",  "+",  "?",  "#",  "%",  "/",  "^",  ","};

const char *const kShellRunVariables[] = {
    // Expanded, commands and arithmetic too, each time the shell shows or
    // reads them.
    "PS0", "PS1", "PS2", "PS3", "PS4", "PROMPT", "PROMPT2", "PROMPT3", "PROMPT4", "prompt", "RPS1", "RPS2", "RPROMPT",
    "RPROMPT2", "SPROMPT", "PROMPT_EOL_MARK", "PROMPT_COMMAND", "BASH_ENV", "ENV",
    // bash evaluates a value assigned to them as arithmetic.
    "RANDOM", "SRANDOM", "OPTIND", "HISTCMD"};

// Code that makes later words mean other things than they read as.
bool DefinesAliasesOrSources(const TShellCommand &aCommand)
{
  if (aCommand.Words.empty())
    return false;
  const QString lName = ProgramName(aCommand.Words.front().Text);
  if (lName == QLatin1String("alias") || lName == QLatin1String("source") || lName == QLatin1String("."))
    return true;
  if (lName != QLatin1String("shopt") && lName != QLatin1String("setopt"))
    return false;
  // shopt and setopt count only when a word mentions aliases, as in "shopt -s expand_aliases".
  for (const TShellWord &w : aCommand.Words)
    if (w.Text.contains(QLatin1String("alias"), Qt::CaseInsensitive))
      return true;
  return false;
}

// ---- the reader

bool IsArithmeticAt(const QString &aCode, qsizetype i)
{
  return QStringView(aCode).mid(i).startsWith(QLatin1String("$(("));
}

// Code that is parsed and read as a unit: the main code, or code written out inside it for eval,
// trap or a nested shell. Positions in Reading, Shell and Tags count within this Code. Readings
// must have one entry per command of Shell, in the same order, because ReadCommand uses one index
// for both.
struct TPiece {
  QString Code;
  TShellReading Reading;
  TShellCode Shell;
  std::vector<std::vector<TArgumentReading>> Readings;
  std::vector<TFoundTag> Tags;
};

// One possible source of a variable's value. A name may have several; none replaces another, since
// the order in which the code would run them is not worked out.
struct TAssignment {
  QString Name;
  size_t Piece = 0;
  qsizetype Begin = 0, End = 0; // the value in the piece's code
  bool FromParameters = false;  // it takes the positional parameters' values
};

// Collects first and concludes later: the Read... methods fill fAssignments and the starting sets,
// and Read then widens the sets. Facts are kept by name, not by piece, so a variable x of a nested
// shell and an x of the outer code count as one.
class TValueReader {
public:
  TValueReader(TPiece aMain, bool aParametersCarry)
  {
    if (aParametersCarry)
      fFacts.Carrying << QStringLiteral("@");
    // The main code becomes piece 0, where Read starts.
    fPieces.push_back(std::move(aMain));
  }
  TValueFacts Read();

private:
  bool Active(const TPiece &p, qsizetype i) const
  {
    // Double quotes still let "$" and "`" act, so they count as active; single quotes, $'...',
    // escapes and comments do not.
    const TPlace &l = p.Reading.Places[size_t(i)];
    return !l.Escaped && !l.Comment && (l.Quote == sqNone || l.Quote == sqDouble);
  }
  void Unknown(const QString &aHow)
  {
    // The first reason found stays; later ones are dropped.
    if (fFacts.Unknown.isEmpty())
      fFacts.Unknown = aHow;
  }
  // The text from aBegin to aEnd with the command substitutions in it
  // blanked, whether one of them prints other than a count, and the
  // parameters it expands outside them.
  struct TSpan {
    // Blanking keeps the length, so an offset in Flat plus aBegin is an offset in the piece's
    // code.
    QString Flat;
    bool Output = false;
    QSet<QString> References;
  };
  TSpan Flatten(const TPiece &p, qsizetype aBegin, qsizetype aEnd) const;
  // The level of the text's own words: inside "$((", the level it opens.
  static int BaseLevel(const TPiece &p, qsizetype aBegin, qsizetype aEnd)
  {
    if (aBegin >= aEnd)
      return 0;
    const auto lLevel = [&](qsizetype i) { return p.Reading.Places[size_t(i)].Level; };
    // The "$" and first "(" of "$((" lie on the outer level and the text from the second "(" on
    // lies one deeper. Without this case the whole of "$((n+1))" would look like a substitution
    // and be blanked, and n would be missed.
    if (!IsArithmeticAt(p.Code, aBegin) || aBegin + 2 >= aEnd)
      return lLevel(aBegin);
    // A drop below the inner level means the text goes on after the arithmetic, as in "$((n))$x";
    // its own words are then on the outer level.
    for (qsizetype i = aBegin + 2; i < aEnd; ++i)
      if (lLevel(i) < lLevel(aBegin + 2))
        return lLevel(aBegin);
    return lLevel(aBegin + 2);
  }
  QSet<QString> References(const TPiece &p, qsizetype aBegin, qsizetype aEnd) const;
  bool Carries(const TAssignment &a) const;
  void AddPiece(const QString &aCode, bool aParametersCarry);
  void ReadPiece(size_t aPiece);
  void ReadAssignment(size_t aPiece, const TShellCommand &c, const TShellWord &w);
  void ReadCommand(size_t aPiece, size_t aCommand);
  bool AddNames(const TPiece &p, qsizetype aBegin, qsizetype aEnd);

  std::deque<TPiece> fPieces;
  std::vector<TAssignment> fAssignments;
  TValueFacts fFacts;
};

QSet<QString> TValueReader::References(const TPiece &p, qsizetype aBegin, qsizetype aEnd) const
{
  QSet<QString> lNames;
  const int lBase = BaseLevel(p, aBegin, aEnd);
  for (qsizetype i = aBegin; i + 1 < aEnd; ++i) {
    // A "$" on a deeper level belongs to a command substitution. What matters there is the output,
    // which Flatten judges, not the names the command uses.
    if (p.Code[i] != QLatin1Char('$') || !Active(p, i) || p.Reading.Places[size_t(i)].Level > lBase)
      continue;
    qsizetype j = i + 1;
    if (p.Code[j] == QLatin1Char('{')) {
      ++j;
      // The "#" of ${#x} and the "!" of ${!x} stand before the name, so they are stepped over and
      // x still counts as referenced.
      if (CharAt(p.Code, j) == QLatin1Char('#') || CharAt(p.Code, j) == QLatin1Char('!'))
        ++j;
    }
    if (const QString n = ParameterAt(p.Code, j); !n.isEmpty())
      lNames << n;
  }
  return lNames;
}

TValueReader::TSpan TValueReader::Flatten(const TPiece &p, qsizetype aBegin, qsizetype aEnd) const
{
  // The references are taken from the piece's code, where the places are known, before anything is
  // blanked.
  TSpan r{p.Code.mid(aBegin, aEnd - aBegin), false, References(p, aBegin, aEnd)};
  const int lBase = BaseLevel(p, aBegin, aEnd);
  for (qsizetype i = aBegin; i < aEnd; ++i) {
    if (p.Reading.Places[size_t(i)].Level <= lBase)
      continue;
    // Finds the whole run of deeper characters. In "$(pwd)y" the levels are 0 0 1 1 1 1 0: i is 2,
    // lEnd is 6 and lFrom is 0, so Flat becomes six blanks and "y". The closing parenthesis has
    // the inner level and so falls inside the run.
    qsizetype lEnd = i;
    while (lEnd < aEnd && p.Reading.Places[size_t(lEnd)].Level > lBase)
      ++lEnd;
    // From the "$" of "$(" (or the "`" before it).
    // Arithmetic gives a number; the names in it are read as the
    // arithmetic they are.
    const qsizetype lFrom = std::max(aBegin, i - 2);
    if (!IsArithmeticAt(p.Code, lFrom) && !IsCountingSubstitution(p.Code, p.Reading, p.Shell, lFrom, lEnd))
      r.Output = true;
    for (qsizetype k = lFrom; k < lEnd; ++k)
      r.Flat[k - aBegin] = QLatin1Char(' ');
    i = lEnd - 1;
  }
  return r;
}

bool TValueReader::Carries(const TAssignment &a) const
{
  // The answer may change from one round of Read to the next, as "@" can become carrying later.
  if (a.FromParameters)
    return fFacts.Carrying.contains(QStringLiteral("@"));
  const TPiece &p = fPieces[a.Piece];
  const TSpan s = Flatten(p, a.Begin, a.End);
  // A command's output, unless a count: what it prints is not known.
  if (s.Output || s.Flat.contains(QLatin1Char('`')))
    return true;
  // A tag inside a blanked substitution does not count: in n=$(ls <FolderName> | wc -l) the value
  // is a number, whatever the folder is called.
  for (const TFoundTag &t : p.Tags)
    if (t.Begin >= a.Begin && t.Begin < a.End && s.Flat[t.Begin - a.Begin] != QLatin1Char(' '))
      return true;
  return s.References.intersects(fFacts.Carrying);
}

// Parses code found inside a word and reads it at once. ReadPiece may come back here for code
// nested deeper; each nested text leaves out at least the word that runs it, so it gets shorter
// and the recursion ends.
void TValueReader::AddPiece(const QString &aCode, bool aParametersCarry)
{
  TPiece p;
  p.Code = aCode;
  p.Reading = QuotingOf(aCode);
  p.Shell = CommandsOf(aCode, p.Reading, {});
  for (const TShellCommand &c : p.Shell.Commands) {
    QStringList l;
    for (const TShellWord &w : c.Words)
      l << w.Text;
    // An entry is added even for a command that has only assignments or redirections, which keeps
    // Readings in step with Commands.
    p.Readings.push_back(ReadArguments(l));
  }
  const size_t lPiece = fPieces.size();
  fPieces.push_back(std::move(p));
  if (aParametersCarry)
    fAssignments.push_back({QStringLiteral("@"), lPiece, 0, 0, true});
  ReadPiece(lPiece);
}

// Every name that arithmetic over the text may reach; false when it holds
// a command's output, which may name any.
bool TValueReader::AddNames(const TPiece &p, qsizetype aBegin, qsizetype aEnd)
{
  const TSpan s = Flatten(p, aBegin, aEnd);
  // Nothing is added in this case; the callers turn false into an Unknown reason.
  if (s.Output)
    return false;
  fFacts.Evaluated += s.References;
  const QString &t = s.Flat;
  for (qsizetype i = 0; i < t.size(); ++i) {
    // A number is skipped with the letters attached to it, so "0x1F+n" and "16#ff+n" give only n
    // and not x1F or ff.
    if (t[i].isDigit()) {
      while (i + 1 < t.size() && (IsNameChar(t[i + 1]) || t[i + 1] == QLatin1Char('#')))
        ++i;
    } else if (IsNameStart(t[i])) {
      // Arithmetic reads a bare word as a variable, so "n+1" evaluates n just as "$n+1" does.
      // Operators and blanks fall through both branches.
      qsizetype j = i;
      fFacts.Evaluated << ParameterAt(t, j);
      i = j - 1;
    }
  }
  return true;
}

void TValueReader::ReadAssignment(size_t aPiece, const TShellCommand &c, const TShellWord &w)
{
  const TPiece &p = fPieces[aPiece];
  // The first "=" is enough even for a[i=1]=2: the part before it is then "a[i", and the "[" is
  // caught below.
  const qsizetype lEquals = p.Code.indexOf(QLatin1Char('='), w.Begin);
  QString lName = p.Code.mid(w.Begin, lEquals - w.Begin);
  // x+=1 and x=1 are recorded under the same name x.
  if (lName.endsWith(QLatin1Char('+')))
    lName.chop(1);
  if (lName.contains(QLatin1Char('[')))
    return Unknown(QStringLiteral("an element of an array is assigned, its index evaluated"));
  // The value runs from after the "=" to the end of the word, quotes included, so the places still
  // apply to it.
  fAssignments.push_back({lName, aPiece, lEquals + 1, w.End});
  // In the environment of the program it starts, or of every program: a
  // program may run it.
  if (!c.Words.empty() || qEnvironmentVariableIsSet(lName.toLocal8Bit().constData()))
    fFacts.Evaluated << lName;
  if (IsShellRunVariable(lName)) {
    fFacts.Evaluated << lName;
    // Quoting is ignored on purpose of the rule above: PS1='$(date)' stores the text untouched,
    // and the shell expands it later when it shows the prompt. A "$" or "`" anywhere in the value
    // is therefore enough.
    for (qsizetype i = lEquals + 1; i < w.End; ++i)
      if (p.Code[i] == QLatin1Char('$') || p.Code[i] == QLatin1Char('`'))
        return Unknown(QStringLiteral("the shell reads the value of %1 as code or a number").arg(lName));
  }
}

void TValueReader::ReadCommand(size_t aPiece, size_t aCommand)
{
  const TPiece &p = fPieces[aPiece];
  const TShellCommand &c = p.Shell.Commands[aCommand];
  QString lLoop; // the name of a for or select
  // Assignments and loop names are read before the early returns below, so they are recorded even
  // when the command itself cannot be followed.
  for (const TShellWord &w : c.Others) {
    if (w.Role == wrAssignment)
      ReadAssignment(aPiece, c, w);
    if (w.Role == wrName) {
      // Without a list, a loop takes the positional parameters.
      lLoop = w.Text;
      fAssignments.push_back({lLoop, aPiece, 0, 0, true});
    } else if (w.Role == wrLoopWord && !lLoop.isEmpty()) {
      // Each word of the list is a separate source: "for f in a $x" records f with "a" and f with
      // "$x", next to the entry for the positional parameters.
      fAssignments.push_back({lLoop, aPiece, w.Begin, w.End});
    }
  }
  if (c.Words.empty())
    return;
  const std::vector<TArgumentReading> &lReadings = p.Readings[aCommand];
  const QString lName = ProgramName(c.Words.front().Text);
  if (IsExpandedWord(p.Code, p.Reading.Places, c.Words.front()))
    return Unknown(QStringLiteral("a program is chosen by an expansion"));
  // What a call does depends on the function's body and on the parameters of that call, which are
  // not tracked per call, so the reading stops here.
  if (p.Shell.Functions.contains(c.Words.front().Text))
    return Unknown(QStringLiteral("a function of the code is called"));
  // This does not end the reading: the words that follow are still gone through.
  if (DefinesAliasesOrSources(c))
    fFacts.ChangesWords = c.Words.front().Text;
  if (lName == QLatin1String("set")) {
    for (size_t i = 1; i < c.Words.size(); ++i) {
      const QString &a = c.Words[i].Text;
      if ((a.startsWith(QLatin1Char('-')) && a != QLatin1String("--") && a.contains(QLatin1Char('a')))
          || a == QLatin1String("allexport"))
        return Unknown(QStringLiteral("set exports every variable"));
      // The words that remain become the positional parameters: after set -- "$x" b, a value in x
      // is also in "@". An option's argument such as pipefail is recorded too, but plain text
      // carries nothing.
      if (!a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1Char('+')))
        fAssignments.push_back({QStringLiteral("@"), aPiece, c.Words[i].Begin, c.Words[i].End});
    }
  }
  bool lShellCode = false; // a nested shell's code stands before: the words after are its parameters
  // Word 0 is the program. Each later word is handled by the kind that ReadArguments gave it, and
  // the order of the tests matters: names, programs and plain text are settled before a word is
  // taken for code.
  for (size_t i = 1; i < c.Words.size(); ++i) {
    const TShellWord &w = c.Words[i];
    const TArgumentReading &r = lReadings[i];
    bool lExpanded = IsExpandedWord(p.Code, p.Reading.Places, w);
    if (r.Kind == akName)
      return Unknown(QStringLiteral("%1 declares or assigns variables").arg(r.Reader));
    if (r.Kind == akProgram && lExpanded)
      return Unknown(QStringLiteral("a program is chosen by an expansion"));
    if (r.Kind == akText || r.Kind == akProgram) {
      // In sh -c 'echo $1' name "$x" the words after the code are what $1 stands for inside it, so
      // an expanded or tagged one is a source of "@".
      if (lShellCode && (lExpanded || !Find_SourceFolder_Tags(w.Text).empty()))
        fAssignments.push_back({QStringLiteral("@"), aPiece, w.Begin, w.End});
      continue;
    }
    if (r.Reader == QLatin1String("the shell's arithmetic") || r.Reader == QLatin1String("let")) {
      if (!AddNames(p, w.Begin, w.End))
        return Unknown(QStringLiteral("a command's output is evaluated as arithmetic"));
      continue;
    }
    // eval and trap run their text in the current shell, whatever kind the reading gives the word.
    const bool lSameShell = r.Reader == QLatin1String("eval") || r.Reader == QLatin1String("trap");
    // eval joins all its words into the code it runs.
    for (size_t k = i + 1; k < c.Words.size() && r.Reader == QLatin1String("eval"); ++k)
      lExpanded = lExpanded || IsExpandedWord(p.Code, p.Reading.Places, c.Words[k]);
    if (lExpanded && r.Kind == akEnvironment)
      return Unknown(QStringLiteral("%1 hands an expanded word on in the environment").arg(r.Reader));
    // Once the shell has put a value into the text, what will run is no longer what is written
    // here, so it cannot be parsed. sh -c "echo $x" ends here, while sh -c 'echo $x' goes on.
    if (lExpanded)
      return Unknown(QStringLiteral("%1 reads an expanded word as code").arg(r.Reader));
    if (r.Kind == akShellCode || lSameShell) {
      // Written out whole: the code it runs is read as part of this code.
      QStringList lText;
      for (size_t k = i; k < c.Words.size() && lSameShell && r.Reader == QLatin1String("eval"); ++k)
        lText << c.Words[k].Text;
      // Text has the quotes removed already, so it is the code as the inner shell gets it;
      // CodeFrom skips what stands before the code in the same word.
      const QString lCode = lText.isEmpty() ? w.Text.mid(r.CodeFrom) : lText.join(QLatin1Char(' '));
      bool lParameters = false;
      for (size_t k = i + 1; k < c.Words.size() && r.Kind == akShellCode; ++k)
        lParameters = lParameters || IsExpandedWord(p.Code, p.Reading.Places, c.Words[k])
                      || !Find_SourceFolder_Tags(c.Words[k].Text).empty();
      lShellCode = r.Kind == akShellCode;
      AddPiece(lCode, lParameters);
      // The joined text took in the remaining words, so reading them one by one would count them
      // twice.
      if (r.Reader == QLatin1String("eval"))
        return;
      continue;
    }
    if (r.Kind != akOtherCode)
      continue;
    // For words of other code only these commands end the reading; the rest are passed over.
    if (r.Reader == QLatin1String("alias") || r.Reader == QLatin1String("compgen")
        || r.Reader == QLatin1String("complete") || r.Reader == QLatin1String("bind")
        || r.Reader == QLatin1String("enable"))
      return Unknown(QStringLiteral("%1 runs code later").arg(r.Reader));
  }
}

void TValueReader::ReadPiece(size_t aPiece)
{
  const TPiece &p = fPieces[aPiece];
  for (const TConstruct &c : p.Reading.Constructs) {
    const QString lText = p.Code.mid(c.Begin, c.End - c.Begin);
    switch (c.Kind) {
    case ckArithmetic:
      // The range covers the whole construct with its parentheses, which is what lets BaseLevel
      // recognize the "$((".
      if (!AddNames(p, c.Begin, c.End))
        Unknown(QStringLiteral("a command's output is evaluated as arithmetic"));
      break;
    case ckExpansion:
      if (!IsPlainExpansion(lText))
        Unknown(QStringLiteral("the expansion %1 reads a value as a name, a number or code").arg(lText));
      break;
    case ckHereDocument: Unknown(QStringLiteral("a here-document's lines are not read")); break;
    case ckProcessInput:
    case ckBackquoted:
    case ckPattern:
    default: Unknown(QStringLiteral("%1 is read by rules of its own").arg(lText.left(20))); break;
    }
  }
  // p and the command stay valid while ReadCommand appends pieces, because fPieces is a deque and
  // push_back leaves references to its elements intact. A vector would break this.
  for (size_t n = 0; n < p.Shell.Commands.size(); ++n)
    ReadCommand(aPiece, n);
}

TValueFacts TValueReader::Read()
{
  // With parameters that carry, "a=$1; b=$a; echo $((b))" starts from Carrying {@} and Evaluated
  // {b}. Round 1 adds a and b to Carrying and a to Evaluated, round 2 adds "@" to Evaluated, and
  // round 3 finds nothing new. The sets only grow and the names come from the code, so the loop
  // ends.
  ReadPiece(0);
  // A value reaches every variable it is assigned to, and a value
  // evaluated as arithmetic evaluates the names in it.
  for (bool lMore = true; lMore;) {
    lMore = false;
    for (const TAssignment &a : fAssignments) {
      if (!fFacts.Carrying.contains(a.Name) && Carries(a)) {
        fFacts.Carrying << a.Name;
        lMore = true;
      }
      if (fFacts.Evaluated.contains(a.Name)) {
        // AddNames does not tell whether a name was new, so the size before and after decides if
        // another round is needed.
        const qsizetype lBefore = fFacts.Evaluated.size();
        if (a.FromParameters)
          fFacts.Evaluated << QStringLiteral("@");
        else if (!AddNames(fPieces[a.Piece], a.Begin, a.End))
          Unknown(QStringLiteral("a command's output is evaluated as arithmetic or code"));
        lMore = lMore || fFacts.Evaluated.size() != lBefore;
      }
    }
  }
  return fFacts;
}

} // namespace

QString TValueFacts::EvaluatedCarrier() const
{
  // When several names qualify, which one is returned is left to the set's order, so only its
  // being empty or not should decide anything.
  for (const QString &n : Evaluated)
    if (Carrying.contains(n))
      return n;
  return QString();
}

TValueFacts ValueFactsOf(const QString &aCode, const TShellReading &aReading, const TShellCode &aShell,
                         const std::vector<std::vector<TArgumentReading>> &aReadings,
                         const std::vector<TFoundTag> &aTags, bool aParametersCarry)
{
  // The arguments are copied into the first piece, so the reader keeps no reference to the
  // caller's data. aReadings needs one entry for each command of aShell.
  return TValueReader({aCode, aReading, aShell, aReadings, aTags}, aParametersCarry).Read();
}

bool IsPlainExpansion(QStringView aText)
{
  if (aText.size() < 3 || !aText.startsWith(QLatin1String("${")) || !aText.endsWith(QLatin1Char('}')))
    return false;
  const QStringView lInside = aText.mid(2, aText.size() - 3);
  qsizetype i = lInside.startsWith(QLatin1Char('#')) ? 1 : 0;
  // ${#}: the number of parameters.
  if (i == 1 && lInside.size() == 1)
    return true;
  // ${!x} fails here, since "!" begins no name.
  if (ParameterAt(lInside, i).isEmpty())
    return false;
  const QStringView lRest = lInside.mid(i);
  if (lRest.isEmpty())
    return true;
  // After ${#x only the closing brace is plain; ${#x[0]} is turned down.
  if (lInside.startsWith(QLatin1Char('#')))
    return false;
  // ${x@Q} and the like quote or change the case; @P and @E expand it.
  static const QRegularExpression kTransform(QStringLiteral("^@[QUuLaKkA]$"));
  if (kTransform.match(lRest).hasMatch())
    return true;
  // A ":" by itself is not in the list, so ${x:2} matches nothing, while ${x:-2} is a default and
  // passes. ${x[i]} fails the same way on its "[".
  for (const char *o : kPlainOperators)
    if (lRest.startsWith(QLatin1String(o)))
      return IsPlainOperand(lRest.mid(qsizetype(qstrlen(o))));
  return false;
}

TShellCode CommandsOf(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags)
{
  TShellCode lShell = ShellCommandsOf(aCode, aReading.Places, aTags);
  const auto lInArithmetic = [&](const TShellCommand &c) {
    // Others.front() exists when Words is empty, because TCommandReader drops a command that has
    // neither.
    const TShellWord &w = c.Words.empty() ? c.Others.front() : c.Words.front();
    for (const TConstruct &k : aReading.Constructs) {
      if (k.Kind != ckArithmetic || w.Begin < k.Begin || w.Begin >= k.End)
        continue;
      const bool lDollar = QStringView(aCode).mid(k.Begin).startsWith(QLatin1String("$(("));
      // Being inside the range is not enough: in "$(( $(cmd) + n ))" cmd lies one level deeper
      // than the arithmetic and must stay a command, while n lies on the arithmetic's own level
      // and goes.
      if (aReading.Places[size_t(w.Begin)].Level == aReading.Places[size_t(lDollar ? k.Begin + 2 : k.Begin)].Level)
        return true;
    }
    return false;
  };
  std::erase_if(lShell.Commands, lInArithmetic);
  return lShell;
}

bool IsShellRunVariable(const QString &aName)
{
  for (const char *n : kShellRunVariables)
    if (aName == QLatin1String(n))
      return true;
  return false;
}

bool IsCountingSubstitution(const QString &aCode, const TShellReading &aReading, const TShellCode &aShell,
                            qsizetype aBegin, qsizetype aEnd)
{
  if (aBegin < 0 || aEnd - aBegin < 3 || aCode[aBegin] != QLatin1Char('$') || aCode[aBegin + 1] != QLatin1Char('('))
    return false;
  // The level rises only after the "(", so it is read two characters in; for an empty "$()" that
  // is the closing parenthesis.
  const int lInner = aReading.Places[size_t(aBegin + 2)].Level;
  // One pipeline: what a list's other commands print would be read too.
  for (qsizetype i = aBegin + 2; i < aEnd - 1; ++i) {
    const TPlace &p = aReading.Places[size_t(i)];
    const QChar c = aCode[i];
    // A single "|" is allowed. A lone "&" is turned down even in "2>&1", which errs towards
    // treating the output as text.
    if (p.Level == lInner && p.Quote == sqNone && !p.Escaped && !p.Comment
        && (c == QLatin1Char(';') || c == QLatin1Char('&') || c == QLatin1Char('\n')
            || (c == QLatin1Char('|') && aCode[i + 1] == QLatin1Char('|'))))
      return false;
  }
  const TShellCommand *lLast = nullptr;
  // The last command is chosen by position, since a nested substitution puts its commands into the
  // list before the command around it. In "$(ls | wc -l)" ls begins at 2 and wc at 7, so wc is
  // taken.
  for (const TShellCommand &c : aShell.Commands)
    if (!c.Words.empty() && c.Words.front().Begin > aBegin && c.Words.front().Begin < aEnd
        && aReading.Places[size_t(c.Words.front().Begin)].Level == lInner
        && (!lLast || c.Words.front().Begin > lLast->Words.front().Begin))
      lLast = &c;
  if (!lLast || lLast->Words.front().Text != QLatin1String("wc"))
    return false;
  static const QRegularExpression kCountOption(
      QStringLiteral("^(-[lcwmL]+|--(lines|words|chars|bytes|max-line-length))$"));
  // A file operand would make wc print the file's name after the number, so anything but a
  // counting option rules it out.
  for (size_t i = 1; i < lLast->Words.size(); ++i)
    if (!kCountOption.match(lLast->Words[i].Text).hasMatch())
      return false;
  // "wc -l < list.txt" passes, as the redirected file has no name to print; a here-string or an
  // assignment before wc does not.
  for (const TShellWord &w : lLast->Others)
    if (w.Role != wrRedirection)
      return false;
  return true;
}
