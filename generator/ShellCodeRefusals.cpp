#include "generator/ShellCodeRefusals.h"

#include "generator/CommandReadings.h"
#include "generator/ShellCodeValues.h"
#include "generator/ShellCodeWords.h"
#include "generator/TitleTags.h"

#include <QRegularExpression>
#include <iterator>

namespace {

// The code from aBegin to aEnd as a message shows it: one line, long ones
// cut.
QString Excerpt(const QString &aCode, qsizetype aBegin, qsizetype aEnd)
{
  constexpr qsizetype kLongest = 60;
  QString lText = aCode.mid(aBegin, aEnd - aBegin).simplified();
  if (lText.size() > kLongest)
    lText = lText.left(kLongest - 1) + QChar(0x2026);
  return QLatin1Char('"') + lText + QLatin1Char('"');
}

bool Holds(qsizetype aBegin, qsizetype aEnd, const TFoundTag &aTag)
{
  return aTag.Begin >= aBegin && aTag.Begin < aEnd;
}

// What the shell makes of each construct, as a refusal says it (by
// TConstructKind): %1 the tag, %2 the construct.
const char *const kConstructRefusals[] = {
    "%1 stands in code that the shell's arithmetic runs: %2.",
    "%1 stands inside the expansion %2, whose operators and index the shell may evaluate as code.",
    "%1 stands in the process substitution %2, whose output its command may run as code.",
    "%1 stands in the command substitution %2, whose backslashes the shell reads twice; write $(...) instead.",
    "%1 stands in %2, which the shell reads by rules of its own (a pattern, a list).",
    "%1 stands after the here-document %2, whose lines Kelno does not read.",
};
static_assert(std::size(kConstructRefusals) == ckHereDocument + 1);

class TShellCodeJudge {
public:
  TShellCodeJudge(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags,
                  const QString &aParameterTag)
      : fCode(aCode), fReading(aReading), fTags(aTags), fParameterTag(aParameterTag),
        fShell(CommandsOf(aCode, aReading, aTags))
  {
    for (const TShellCommand &c : fShell.Commands)
      fReadings.push_back(ReadArguments(Texts(c.Words)));
    fFacts = ValueFactsOf(aCode, aReading, fShell, fReadings, aTags, !aParameterTag.isEmpty());
    fEvaluates = !fFacts.Unknown.isEmpty() || !fFacts.EvaluatedCarrier().isEmpty();
  }
  QString Refusal() const;

private:
  static QStringList Texts(const std::vector<TShellWord> &aWords)
  {
    QStringList l;
    for (const TShellWord &w : aWords)
      l << w.Text;
    return l;
  }
  QString TagText(const TFoundTag &t) const { return fCode.mid(t.Begin, t.End - t.Begin); }
  bool Expanded(const TShellWord &aWord) const { return IsExpandedWord(fCode, fReading.Places, aWord); }
  // aTag becomes a variable's value (at aPlace) where the code evaluates
  // values.
  QString ValueRefusal(const QString &aTag, const QString &aPlace) const;
  QString KelnoVariableRefusal() const;
  QString WordsChangedRefusal() const;
  // A tag inside the arithmetic construct aConstruct, in a command
  // substitution there that only counts.
  bool InCount(const TConstruct &aConstruct, const TFoundTag &aTag) const;
  QString WordRefusal(const TFoundTag &aTag) const;
  QString CommandRefusal(size_t aCommand) const;

  const QString &fCode;
  const TShellReading &fReading;
  const std::vector<TFoundTag> &fTags;
  const QString fParameterTag;
  TShellCode fShell;
  std::vector<std::vector<TArgumentReading>> fReadings; // per command
  TValueFacts fFacts;
  // Whether something in the code may evaluate the value of a variable
  // holding a tag as arithmetic or code: then no tag may become a
  // variable's value (in an assignment, a loop's list, set's arguments).
  bool fEvaluates = false;
};

QString TShellCodeJudge::ValueRefusal(const QString &aTag, const QString &aPlace) const
{
  if (!fFacts.Unknown.isEmpty())
    return QStringLiteral("%1 becomes the value of a variable (%2), and the code evaluates values elsewhere "
                          "(arithmetic, an index, a declaration, eval, ...): %3.")
        .arg(aTag, aPlace, fFacts.Unknown);
  const QString lVariable = fFacts.EvaluatedCarrier();
  return QStringLiteral("%1 becomes the value of a variable (%2), and the code evaluates values elsewhere "
                        "(arithmetic, an index, a declaration, eval, ...): the value of %3 may hold it.")
      .arg(aTag, aPlace, lVariable == QLatin1String("@") ? QStringLiteral("$@") : lVariable);
}

bool TShellCodeJudge::InCount(const TConstruct &aConstruct, const TFoundTag &aTag) const
{
  if (aConstruct.Kind != ckArithmetic)
    return false;
  const auto lLevel = [&](qsizetype i) { return fReading.Places[size_t(i)].Level; };
  const bool lDollar = QStringView(fCode).mid(aConstruct.Begin).startsWith(QLatin1String("$(("));
  const int lBase = lLevel(lDollar ? aConstruct.Begin + 2 : aConstruct.Begin);
  if (lLevel(aTag.Begin) <= lBase)
    return false;
  // The outermost command substitution around the tag.
  qsizetype lBegin = aTag.Begin, lEnd = aTag.Begin;
  while (lBegin > aConstruct.Begin && lLevel(lBegin - 1) > lBase)
    --lBegin;
  while (lEnd < aConstruct.End && lLevel(lEnd) > lBase)
    ++lEnd;
  return IsCountingSubstitution(fCode, fReading, fShell, lBegin - 2, lEnd);
}

QString TShellCodeJudge::WordsChangedRefusal() const
{
  if (fFacts.ChangesWords.isEmpty())
    return QString();
  for (const TFoundTag &t : fTags)
    if (!fReading.Places[size_t(t.Begin)].Comment)
      return QStringLiteral("%1 stands in code that defines aliases or reads another file's code (%2), which may "
                            "make any word run it as code.")
          .arg(TagText(t), fFacts.ChangesWords);
  return fParameterTag.isEmpty()
             ? QString()
             : QStringLiteral("%1 is handed to code that defines aliases or reads another file's code (%2), which "
                              "may make any word run it as code.")
                   .arg(fParameterTag, fFacts.ChangesWords);
}

// The tags' values travel in variables named KELNO_...: code that names one
// itself could evaluate it.
QString TShellCodeJudge::KelnoVariableRefusal() const
{
  QString lOutside = fCode;
  for (auto t = fTags.rbegin(); t != fTags.rend(); ++t)
    lOutside.remove(t->Begin, t->End - t->Begin);
  static const QRegularExpression kKelnoVariable(QStringLiteral("KELNO_[A-Za-z0-9_]*"));
  const QRegularExpressionMatch m = kKelnoVariable.match(lOutside);
  if (!m.hasMatch())
    return QString();
  return QStringLiteral("the code names %1, a variable of the kind that carries a tag's value to the shell.")
      .arg(m.captured());
}

// Why a word the tag stands in (in a substitution of it too) is no place
// for it: a name, a here-string, or a variable's value where the code
// evaluates values.
QString TShellCodeJudge::WordRefusal(const TFoundTag &aTag) const
{
  const QString lTag = TagText(aTag);
  bool lInWord = false;
  for (const TShellCommand &c : fShell.Commands)
    for (const auto *lWords : {&c.Words, &c.Others})
      for (const TShellWord &w : *lWords) {
        if (!Holds(w.Begin, w.End, aTag))
          continue;
        lInWord = true;
        const QString lPlace = Excerpt(fCode, w.Begin, w.End);
        switch (w.Role) {
        case wrArgument:
        case wrRedirection:
        case wrCaseWord: break;
        case wrAssignment: {
          const qsizetype lEquals = fCode.indexOf(QLatin1Char('='), w.Begin);
          if (aTag.Begin < lEquals)
            return QStringLiteral("%1 stands in the name of the assignment %2, whose index the shell evaluates as "
                                  "code.")
                .arg(lTag, lPlace);
          QString lName = fCode.mid(w.Begin, lEquals - w.Begin);
          if (lName.endsWith(QLatin1Char('+')))
            lName.chop(1);
          if (IsShellRunVariable(lName))
            return QStringLiteral("%1 becomes the value of %2, which the shell runs or evaluates as code.")
                .arg(lTag, lName);
          if (!c.Words.empty())
            return QStringLiteral("%1 stands in the environment handed to %2 (%3), and which variables a program "
                                  "runs as code is not known.")
                .arg(lTag, ProgramName(c.Words.front().Text), lPlace);
          if (qEnvironmentVariableIsSet(lName.toLocal8Bit().constData()))
            return QStringLiteral("%1 becomes the value of %2, which is in the environment of every program the "
                                  "code starts, and which variables a program runs as code is not known.")
                .arg(lTag, lName);
        }
          [[fallthrough]];
        case wrLoopWord:
          if (fEvaluates)
            return ValueRefusal(lTag, lPlace);
          break;
        case wrHereString:
          return QStringLiteral("%1 stands in the here-string %2, which its command may read as code.")
              .arg(lTag, lPlace);
        case wrName:
        default: return QStringLiteral("%1 stands where the shell takes a name: %2.").arg(lTag, lPlace);
        }
      }
  return lInWord ? QString() : QStringLiteral("%1 stands where the shell reads no word of text.").arg(lTag);
}

// Whether the word at aTag is read as it is read now, whatever the words
// aExpanded before it (or it itself, when it is text) become as they are
// expanded: an option of the program, another word, several words or none.
// aText with its first expansion ($x, ${...}, $(...)) replaced by aBy.
QString WithFirstExpansion(const QString &aText, QLatin1String aBy)
{
  const qsizetype lBegin = aText.indexOf(QLatin1Char('$'));
  if (lBegin < 0 || lBegin + 1 >= aText.size())
    return aBy;
  qsizetype lEnd = lBegin + 1;
  const QChar c = aText[lEnd];
  if (c == QLatin1Char('{') || c == QLatin1Char('(')) {
    const QChar lClose = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
    int lDepth = 0;
    for (; lEnd < aText.size(); ++lEnd)
      if (aText[lEnd] == c)
        ++lDepth;
      else if (aText[lEnd] == lClose && --lDepth == 0)
        break;
    ++lEnd;
  } else if (c.isLetter() || c == QLatin1Char('_')) {
    while (lEnd < aText.size() && (aText[lEnd].isLetterOrNumber() || aText[lEnd] == QLatin1Char('_')))
      ++lEnd;
  } else {
    ++lEnd;
  }
  return aText.left(lBegin) + aBy + aText.mid(lEnd);
}

struct TExpandedWord {
  qsizetype Index;
  bool OneWord; // quoted: it stays one word, its text around the expansion kept
};

bool ReadingIsCertain(const QStringList &aTexts, const std::vector<TArgumentReading> &aReadings,
                      const std::vector<TExpandedWord> &aExpanded, qsizetype aTag)
{
  static const char *const kStandIns[] = {"-c", "-v", "-e", "-s", "-S", "-p", "-i", "-u", "--", "-", "sh", "eval"};
  const TArgumentKind lKind = aReadings[size_t(aTag)].Kind;
  for (const auto &[j, lOneWord] : aExpanded) {
    if (j > aTag || (j == aTag && lKind != akText))
      continue;
    std::vector<std::pair<QStringList, qsizetype>> lVariants; // the words, and where the tag's word stands
    for (const char *s : kStandIns) {
      QStringList l = aTexts;
      l[j] = lOneWord ? WithFirstExpansion(aTexts[j], QLatin1String(s)) : QString::fromLatin1(s);
      lVariants.push_back({l, aTag});
      if (lOneWord)
        continue;
      l[j] = QLatin1String(s);
      l.insert(j, QLatin1String(s));
      lVariants.push_back({l, aTag + 1});
    }
    if (j < aTag && !lOneWord) {
      QStringList l = aTexts;
      l.removeAt(j);
      lVariants.push_back({l, aTag - 1});
    }
    for (const auto &[lWords, lAt] : lVariants)
      if (ReadArguments(lWords)[size_t(lAt)].Kind != lKind)
        return false;
  }
  return true;
}

// A tag among the arguments of the command: how its program reads them, and
// whether the program, and how it reads them, is certain before the words
// are expanded.
QString TShellCodeJudge::CommandRefusal(size_t aCommand) const
{
  const std::vector<TShellWord> &lWords = fShell.Commands[aCommand].Words;
  const std::vector<TArgumentReading> &lReadings = fReadings[aCommand];
  if (lWords.empty())
    return QString();
  const QStringList lTexts = Texts(lWords);
  const QString lPlace = Excerpt(fCode, lWords.front().Begin, lWords.back().End);
  const QString lName = ProgramName(lWords.front().Text);
  bool lProgramExpanded = false;
  std::vector<TExpandedWord> lExpanded; // words a known program reads that may become others
  QString lReader;                      // the program reading the words from here on
  bool lParameters = false;             // the words are the positional parameters of a shell's code
  for (size_t i = 0; i < lWords.size(); ++i) {
    const TShellWord &w = lWords[i];
    if (lReadings[i].Kind == akShellCode) {
      lParameters = true;
    } else if (lReadings[i].Kind == akProgram) {
      lProgramExpanded = lProgramExpanded || Expanded(w);
      lReader = ProgramName(w.Text);
      lParameters = false;
    } else if (IsKnownProgram(lReader) && MayReadOtherwise(fCode, fReading.Places, w)) {
      lExpanded.push_back({qsizetype(i), IsOneWord(fCode, fReading.Places, w)});
    }
    for (const TFoundTag &t : fTags) {
      if (!Holds(w.Begin, w.End, t))
        continue;
      const QString lTag = TagText(t);
      if (lProgramExpanded)
        return QStringLiteral("the program of %1 is chosen by an expansion when it runs, so it is not known how it "
                              "reads %2.")
            .arg(lPlace, lTag);
      if (i > 0 && fShell.Functions.contains(lWords.front().Text))
        return QStringLiteral("%1 is handed to %2, a function of the code: what it does with it is not known.")
            .arg(lTag, lName);
      if (i > 0 && lName == QLatin1String("set") && fEvaluates)
        return ValueRefusal(lTag, lPlace);
      if (lParameters && lReadings[i].Kind == akText && (fEvaluates || !fFacts.ChangesWords.isEmpty()))
        return QStringLiteral("%1 is handed to the code of %2 as a positional parameter, and that code evaluates "
                              "values (%3).")
            .arg(lTag, lReader, fFacts.Unknown.isEmpty() ? fFacts.ChangesWords : fFacts.Unknown);
      if (!ReadingIsCertain(lTexts, lReadings, lExpanded, qsizetype(i)))
        return QStringLiteral("the words of %1 are expanded when it runs, so it is not known how its programs read "
                              "%2.")
            .arg(lPlace, lTag);
    }
    if (const QString lWhy = TagRefusal(w.Text, lReadings[i]); !lWhy.isEmpty())
      return lWhy;
  }
  return QString();
}

QString TShellCodeJudge::Refusal() const
{
  if (const QString lWhy = KelnoVariableRefusal(); !lWhy.isEmpty())
    return lWhy;
  for (const TFoundTag &t : fTags) {
    if (fReading.Places[size_t(t.Begin)].Comment)
      continue;
    for (const TConstruct &c : fReading.Constructs)
      if (Holds(c.Begin, c.End, t) && !InCount(c, t))
        return QString::fromUtf8(kConstructRefusals[c.Kind]).arg(TagText(t), Excerpt(fCode, c.Begin, c.End));
    if (const QString lWhy = WordRefusal(t); !lWhy.isEmpty())
      return lWhy;
  }
  if (const QString lWhy = WordsChangedRefusal(); !lWhy.isEmpty())
    return lWhy;
  for (size_t n = 0; n < fShell.Commands.size(); ++n)
    if (const QString lWhy = CommandRefusal(n); !lWhy.isEmpty())
      return lWhy;
  if (!fParameterTag.isEmpty() && fEvaluates)
    return QStringLiteral("%1 is handed to the code as a positional parameter, and the code evaluates values (%2).")
        .arg(fParameterTag, fFacts.Unknown.isEmpty() ? QStringLiteral("$@") : fFacts.Unknown);
  return QString();
}

} // namespace

QString ShellCodeRefusal(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags,
                         const QString &aParameterTag)
{
  return TShellCodeJudge(aCode, aReading, aTags, aParameterTag).Refusal();
}
