#include "generator/RunCommands.h"

#include "core/KelnoErrors.h"
#include "generator/CommandReadings.h"
#include "generator/ShellCodeTags.h"
#include "generator/TitleTags.h"
#include "platform/ProcessRunner.h"

#include <algorithm>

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

// aPart without its tags: what the user wrote around them.
QString Literal(const QString &aPart, const std::vector<TFoundTag> &aTags)
{
  QString lResult = aPart;
  for (auto t = aTags.rbegin(); t != aTags.rend(); ++t)
    lResult.remove(t->Begin, t->End - t->Begin);
  return lResult;
}

// One part as it runs; empty aWhy, or why the command cannot run.
QString Argument(const QString &aPart, const TArgumentReading &aReading, QString &aWhy)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aPart);
  if (lTags.empty())
    return aPart;
  const QString lTag = TagText(aPart, lTags.front());
  QString lOptionTag, lResult;
  switch (aReading.Kind) {
  case akShellCode: {
    const TPlacedCode lCode = PlaceTagsInShellCode(aPart.mid(aReading.CodeFrom));
    lOptionTag = lCode.OptionTag;
    lResult = aPart.left(aReading.CodeFrom) + lCode.Code;
    break;
  }
  case akOtherCode: aWhy = QStringLiteral("%1 stands in code that %2 runs.").arg(lTag, aReading.Reader); return {};
  case akUnknown: aWhy = QStringLiteral("it is not known how %1 reads %2.").arg(aReading.Reader, lTag); return {};
  case akProgram:
    // A name chooses no program: only a path with a folder of the user's.
    if (!Literal(aPart, lTags).contains(QLatin1Char('/'))) {
      aWhy = QStringLiteral("%1 names the program to start.").arg(lTag);
      return {};
    }
    lResult = TextArgument(aPart, lTags, lOptionTag);
    break;
  case akText:
  default: lResult = TextArgument(aPart, lTags, lOptionTag); break;
  }
  if (!lOptionTag.isEmpty())
    aWhy = QStringLiteral("the value of %1 begins with \"-\" and would be read as an option.").arg(lOptionTag);
  return lResult;
}

QString ArgumentForLog(const QString &aArgument)
{
  const bool lPlain = !aArgument.isEmpty() && std::none_of(aArgument.begin(), aArgument.end(), [](QChar c) {
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'');
  });
  if (lPlain)
    return aArgument;
  if (!aArgument.contains(QLatin1Char('"')))
    return QLatin1Char('"') + aArgument + QLatin1Char('"');
  if (!aArgument.contains(QLatin1Char('\'')))
    return QLatin1Char('\'') + aArgument + QLatin1Char('\'');
  return QuotedCommandArgument(aArgument);
}

} // namespace

bool SplitCommandLine(const QString &aLine, QStringList &aParts)
{
  aParts.clear();
  QString lPart;
  bool lStarted = false, lInDouble = false;
  int lQuotes = 0; // double quotation marks in a row
  for (qsizetype i = 0; i < aLine.size(); ++i) {
    const QChar c = aLine[i];
    if (c == QLatin1Char('"')) {
      lStarted = true;
      if (++lQuotes == 3) {
        lQuotes = 0;
        lPart += c;
      }
      continue;
    }
    if (lQuotes == 1)
      lInDouble = !lInDouble;
    lQuotes = 0;
    if (!lInDouble && c == QLatin1Char('\'')) {
      const qsizetype lClose = aLine.indexOf(QLatin1Char('\''), i + 1);
      if (lClose < 0)
        return false;
      lPart += aLine.mid(i + 1, lClose - i - 1);
      lStarted = true;
      i = lClose;
    } else if (!lInDouble && c.isSpace()) {
      if (lStarted)
        aParts << lPart;
      lPart.clear();
      lStarted = false;
    } else {
      lPart += c;
      lStarted = true;
    }
  }
  if (lStarted)
    aParts << lPart;
  return true;
}

TGalleryCommand GalleryCommand(const QString &aCommandLine)
{
  TGalleryCommand lCommand;
  QStringList lParts;
  QString lWhy;
  if (!SplitCommandLine(aCommandLine, lParts))
    lWhy = QStringLiteral("a single quotation mark is not closed.");
  const std::vector<TArgumentReading> lReadings = ReadArguments(lParts);
  for (qsizetype i = 0; i < lParts.size() && lWhy.isEmpty(); ++i)
    lCommand.Arguments << Argument(lParts[i], lReadings[size_t(i)], lWhy);
  if (!lWhy.isEmpty())
    lCommand.LeftOut = QStringLiteral("The run command \"%1\" is left out: ").arg(aCommandLine.trimmed()) + lWhy;
  return lCommand;
}

int RunGalleryCommand(const TGalleryCommand &aCommand)
{
  if (!aCommand.LeftOut.isEmpty())
    KelnoException(aCommand.LeftOut);
  if (aCommand.Arguments.isEmpty())
    KelnoException(QStringLiteral("The command line is empty."));
  const QString &lProgram = aCommand.Arguments.front();
  const int lExitCode = RunProgramAndWait(lProgram, aCommand.Arguments.mid(1));
  if (lExitCode == -1)
    KelnoException(QStringLiteral("Unable to run \"") + lProgram
                   + QStringLiteral("\": the program cannot be started or did not end normally."));
  return lExitCode;
}

QString CommandForLog(const QStringList &aArguments)
{
  QStringList lShown;
  for (const QString &a : aArguments)
    lShown << ArgumentForLog(a);
  return lShown.join(QLatin1Char(' '));
}

QString QuotedCommandArgument(const QString &aArgument)
{
  QString lText = aArgument;
  lText.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
  return QLatin1Char('"') + lText + QLatin1Char('"');
}
