#include "generator/RunCommands.h"

#include "generator/CommandReadings.h"
#include "generator/ShellCodeTags.h"
#include "generator/TitleTags.h"
#include "platform/ProcessRunner.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString TagText(const QString &aPart, const TFoundTag &aTag)
{
  return aPart.mid(aTag.Begin, aTag.End - aTag.Begin);
}

// aPart with its tags replaced. A value that would begin the argument with
// "-" is led by "./" where it names a file; else aOptionTag names the tag.
QString TextArgument(const QString &aPart, const std::vector<TFoundTag> &aTags, QString &aOptionTag)
{
  QString lResult;
  qsizetype lFrom = 0;
  for (const TFoundTag &t : aTags) {
    lResult += aPart.mid(lFrom, t.Begin - lFrom);
    if (lResult.isEmpty() && t.Value.startsWith(QLatin1Char('-'))) {
      if (!IsFileNameTag(t.Name)) {
        aOptionTag = TagText(aPart, t);
        return {};
      }
      lResult += QStringLiteral("./");
    }
    lResult += t.Value;
    lFrom = t.End;
  }
  return lResult + aPart.mid(lFrom);
}

// One part as it runs; empty aWhy, or why the command cannot run.
// aParameterTag: for shell code, a tag in the parts after it, which the
// code gets as its positional parameters.
QString Argument(const QString &aPart, const TArgumentReading &aReading, const QString &aParameterTag, QString &aWhy)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aPart);
  if (lTags.empty() && (aParameterTag.isEmpty() || aReading.Kind != akShellCode))
    return aPart;
  QString lOptionTag, lResult;
  if (aReading.Kind == akShellCode) {
    const TPlacedCode lCode = PlaceTagsInShellCode(aPart.mid(aReading.CodeFrom), aParameterTag);
    aWhy = lCode.Refusal;
    lOptionTag = lCode.OptionTag;
    lResult = aPart.left(aReading.CodeFrom) + lCode.Code;
  } else {
    aWhy = TagRefusal(aPart, aReading);
    if (!aWhy.isEmpty())
      return {};
    lResult = TextArgument(aPart, lTags, lOptionTag);
  }
  if (!lOptionTag.isEmpty())
    aWhy = QStringLiteral("the value of %1 begins with \"-\" and would be read as an option.").arg(lOptionTag);
  return lResult;
}

bool IsBlank(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The length of the line break at aText[i]: LF, CR LF, or a CR alone, as a
// file written on another system or a pasted text may end its lines; 0 when
// there is none.
qsizetype LineBreakAt(const QString &aText, qsizetype i)
{
  if (i >= aText.size())
    return 0;
  if (aText[i] == QLatin1Char('\n'))
    return 1;
  if (aText[i] != QLatin1Char('\r'))
    return 0;
  return i + 1 < aText.size() && aText[i + 1] == QLatin1Char('\n') ? 2 : 1;
}

// Characters that mean nothing to a shell, wherever they stand in a word.
bool IsPlain(QChar c)
{
  return c.isLetterOrNumber() || QStringLiteral("_-./:,+=@%^").contains(c);
}

// Characters a backslash escapes inside double quotation marks.
bool EscapedInDouble(QChar c)
{
  return c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`');
}

// The double-quoted text that opens at aLine[aOpen] goes to aPart; the
// position of its closing mark, or -1 when there is none.
qsizetype ReadDoubleQuoted(const QString &aLine, qsizetype aOpen, QString &aPart)
{
  for (qsizetype i = aOpen + 1; i < aLine.size(); ++i) {
    const QChar c = aLine[i];
    if (c == QLatin1Char('"'))
      return i;
    if (c == QLatin1Char('\\')) {
      // A backslash and a line break join the lines.
      if (const qsizetype lBreak = LineBreakAt(aLine, i + 1); lBreak > 0) {
        i += lBreak;
        continue;
      }
      if (i + 1 < aLine.size() && EscapedInDouble(aLine[i + 1])) {
        aPart += aLine[++i];
        continue;
      }
    }
    aPart += c;
  }
  return -1;
}

} // namespace

bool SplitCommandLines(const QString &aText, std::vector<QStringList> &aCommands, QString *aWhy)
{
  aCommands.clear();
  QStringList lWords;
  QString lPart;
  bool lStarted = false;
  const auto lEndWord = [&] {
    if (lStarted)
      lWords << lPart;
    lPart.clear();
    lStarted = false;
  };
  const auto lEndCommand = [&] {
    lEndWord();
    if (!lWords.isEmpty())
      aCommands.push_back(std::exchange(lWords, {}));
  };
  const auto lFail = [&](const char *aQuote) {
    lEndCommand();
    if (aWhy)
      *aWhy = QStringLiteral("a %1 quotation mark is not closed.").arg(QLatin1String(aQuote));
    return false;
  };
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const QChar c = aText[i];
    if (const qsizetype lBreak = LineBreakAt(aText, i); lBreak > 0) {
      lEndCommand();
      i += lBreak - 1;
      continue;
    }
    if (IsBlank(c)) {
      lEndWord();
      continue;
    }
    if (c == QLatin1Char('#') && !lStarted) {
      // A word that begins with "#" begins a comment, up to the line's end.
      while (i + 1 < aText.size() && LineBreakAt(aText, i + 1) == 0)
        ++i;
      continue;
    }
    if (c == QLatin1Char('\\') && i + 1 < aText.size()) {
      // A backslash and a line break join the lines.
      if (const qsizetype lBreak = LineBreakAt(aText, i + 1); lBreak > 0) {
        i += lBreak;
        continue;
      }
      lPart += aText[++i];
      lStarted = true;
      continue;
    }
    lStarted = true;
    if (c == QLatin1Char('\'')) {
      const qsizetype lClose = aText.indexOf(QLatin1Char('\''), i + 1);
      if (lClose < 0)
        return lFail("single");
      lPart += aText.mid(i + 1, lClose - i - 1);
      i = lClose;
    } else if (c == QLatin1Char('"')) {
      i = ReadDoubleQuoted(aText, i, lPart);
      if (i < 0)
        return lFail("double");
    } else {
      lPart += c;
    }
  }
  lEndCommand();
  return true;
}

bool SplitCommandLine(const QString &aLine, QStringList &aParts, QString *aWhy)
{
  std::vector<QStringList> lCommands;
  const bool lSplit = SplitCommandLines(aLine, lCommands, aWhy);
  aParts = lCommands.empty() ? QStringList() : lCommands.front();
  if (!lSplit || lCommands.size() < 2)
    return lSplit;
  // Joined, the lines would be one command that nobody wrote; run one by
  // one, they would be a script the box shows as one line.
  if (aWhy)
    *aWhy = QStringLiteral("its lines are %1 commands, as a shell reads them, and a run command is one command. End "
                           "each line but the last with a backslash to make them one, or write the commands into a "
                           "script and run that.")
                .arg(lCommands.size());
  return false;
}

TGalleryCommand GalleryCommand(const QString &aCommandLine)
{
  TGalleryCommand lCommand;
  QStringList lParts;
  QString lWhy;
  SplitCommandLine(aCommandLine, lParts, &lWhy);
  const std::vector<TArgumentReading> lReadings = ReadArguments(lParts);
  for (qsizetype i = 0; i < lParts.size() && lWhy.isEmpty(); ++i) {
    QString lParameterTag;
    for (qsizetype k = i + 1; k < lParts.size() && lParameterTag.isEmpty() && lReadings[size_t(i)].Kind == akShellCode;
         ++k)
      if (const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(lParts[k]); !lTags.empty())
        lParameterTag = lParts[k].mid(lTags.front().Begin, lTags.front().End - lTags.front().Begin);
    lCommand.Arguments << Argument(lParts[i], lReadings[size_t(i)], lParameterTag, lWhy);
  }
  if (!lWhy.isEmpty())
    lCommand.LeftOut = QStringLiteral("The run command \"%1\" is left out: ").arg(aCommandLine.trimmed()) + lWhy;
  return lCommand;
}

QString RunGalleryCommand(const TGalleryCommand &aCommand)
{
  if (!aCommand.LeftOut.isEmpty())
    return aCommand.LeftOut;
  if (aCommand.Arguments.isEmpty())
    return QStringLiteral("the command line is empty");
  const QString &lProgram = aCommand.Arguments.front();
  const int lExitCode = RunProgramAndWait(lProgram, aCommand.Arguments.mid(1));
  if (lExitCode == -1)
    return QStringLiteral("\"%1\" cannot be started or did not end normally").arg(lProgram);
  if (lExitCode != 0)
    return QStringLiteral("it ended with exit code %1").arg(lExitCode);
  return QString();
}

QString CommandForLog(const QStringList &aArguments)
{
  QStringList lShown;
  for (const QString &a : aArguments)
    lShown << QuotedCommandArgument(a);
  return lShown.join(QLatin1Char(' '));
}

QString QuotedCommandArgument(const QString &aArgument)
{
  if (!aArgument.isEmpty() && std::all_of(aArgument.begin(), aArgument.end(), IsPlain))
    return aArgument;
  if (std::none_of(aArgument.begin(), aArgument.end(), EscapedInDouble))
    return QLatin1Char('"') + aArgument + QLatin1Char('"');
  if (!aArgument.contains(QLatin1Char('\'')))
    return QLatin1Char('\'') + aArgument + QLatin1Char('\'');
  QString lText;
  for (const QChar c : aArgument) {
    if (EscapedInDouble(c))
      lText += QLatin1Char('\\');
    lText += c;
  }
  return QLatin1Char('"') + lText + QLatin1Char('"');
}
