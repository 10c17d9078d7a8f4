#include "generator/ShellCodeRefusals.h"

#include "generator/CommandReadings.h"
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
  TShellCodeJudge(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags)
      : fCode(aCode), fReading(aReading), fTags(aTags), fShell(ShellCommandsOf(aCode, aReading.Places, aTags))
  {
    for (const TShellCommand &c : fShell.Commands)
      fReadings.push_back(ReadArguments(Texts(c.Words)));
    fEvaluates = EvaluatesValues();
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
  // Whether something in the code may evaluate the value of a variable as
  // arithmetic or code: then no tag may become a variable's value (in an
  // assignment, a loop's list, set's arguments).
  bool EvaluatesValues() const;
  QString KelnoVariableRefusal() const;
  QString WordRefusal(const TFoundTag &aTag) const;
  QString CommandRefusal(size_t aCommand) const;

  const QString &fCode;
  const TShellReading &fReading;
  const std::vector<TFoundTag> &fTags;
  TShellCode fShell;
  std::vector<std::vector<TArgumentReading>> fReadings; // per command
  bool fEvaluates = false;                              // EvaluatesValues()
};

bool TShellCodeJudge::EvaluatesValues() const
{
  static const QRegularExpression kPlainExpansion(QStringLiteral("^\\$\\{([A-Za-z_][A-Za-z0-9_]*|[0-9]+)\\}$"));
  for (const TConstruct &c : fReading.Constructs)
    if (c.Kind != ckHereDocument
        && !(c.Kind == ckExpansion && kPlainExpansion.match(fCode.mid(c.Begin, c.End - c.Begin)).hasMatch()))
      return true;
  for (size_t n = 0; n < fShell.Commands.size(); ++n) {
    const TShellCommand &c = fShell.Commands[n];
    for (const TShellWord &w : c.Others)
      if (w.Role == wrAssignment && w.Text.section(QLatin1Char('='), 0, 0).contains(QLatin1Char('[')))
        return true;
    if (c.Words.empty())
      continue;
    if (Expanded(c.Words.front()) || fShell.Functions.contains(c.Words.front().Text))
      return true;
    for (const TArgumentReading &r : fReadings[n])
      if (r.Kind == akOtherCode || r.Kind == akName || r.Kind == akUnknown)
        return true;
  }
  return false;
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
        case wrAssignment:
          if (aTag.Begin < fCode.indexOf(QLatin1Char('='), w.Begin))
            return QStringLiteral("%1 stands in the name of the assignment %2, whose index the shell evaluates as "
                                  "code.")
                .arg(lTag, lPlace);
          [[fallthrough]];
        case wrLoopWord:
          if (fEvaluates)
            return QStringLiteral("%1 becomes the value of a variable (%2), and the code evaluates values elsewhere "
                                  "(arithmetic, an index, a declaration, eval, ...).")
                .arg(lTag, lPlace);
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
bool ReadingIsCertain(const QStringList &aTexts, const std::vector<TArgumentReading> &aReadings,
                      const std::vector<qsizetype> &aExpanded, qsizetype aTag)
{
  static const char *const kStandIns[] = {"-c", "-v", "-e", "-s", "-S", "-p", "-i", "-u", "--", "-", "sh", "eval"};
  const TArgumentKind lKind = aReadings[size_t(aTag)].Kind;
  for (const qsizetype j : aExpanded) {
    if (j > aTag || (j == aTag && lKind != akText))
      continue;
    std::vector<std::pair<QStringList, qsizetype>> lVariants; // the words, and where the tag's word stands
    for (const char *s : kStandIns) {
      QStringList l = aTexts;
      l[j] = QLatin1String(s);
      lVariants.push_back({l, aTag});
      l.insert(j, QLatin1String(s));
      lVariants.push_back({l, aTag + 1});
    }
    if (j < aTag) {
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
  std::vector<qsizetype> lExpanded; // words a known program reads that may become others
  QString lReader;                  // the program reading the words from here on
  for (size_t i = 0; i < lWords.size(); ++i) {
    const TShellWord &w = lWords[i];
    if (lReadings[i].Kind == akProgram) {
      lProgramExpanded = lProgramExpanded || Expanded(w);
      lReader = ProgramName(w.Text);
    } else if (IsKnownProgram(lReader) && MayReadOtherwise(fCode, fReading.Places, w)) {
      lExpanded.push_back(qsizetype(i));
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
        return QStringLiteral("%1 becomes the value of a variable (%2), and the code evaluates values elsewhere "
                              "(arithmetic, an index, a declaration, eval, ...).")
            .arg(lTag, lPlace);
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
      if (Holds(c.Begin, c.End, t))
        return QString::fromUtf8(kConstructRefusals[c.Kind]).arg(TagText(t), Excerpt(fCode, c.Begin, c.End));
    if (const QString lWhy = WordRefusal(t); !lWhy.isEmpty())
      return lWhy;
  }
  for (size_t n = 0; n < fShell.Commands.size(); ++n)
    if (const QString lWhy = CommandRefusal(n); !lWhy.isEmpty())
      return lWhy;
  return QString();
}

} // namespace

QString ShellCodeRefusal(const QString &aCode, const TShellReading &aReading, const std::vector<TFoundTag> &aTags)
{
  return TShellCodeJudge(aCode, aReading, aTags).Refusal();
}
