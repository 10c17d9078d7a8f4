#include "generator/ShellCodeTags.h"

#include "generator/TitleTags.h"

#include <QFileInfo>

namespace {

// The shells whose code "-c" gives, all of the Bourne shell's quoting.
bool IsPosixShell(const QString &aProgram)
{
  static const char *const kShells[] = {"sh",   "bash",  "dash", "zsh",  "ksh",  "ksh93",
                                        "mksh", "pdksh", "ash",  "yash", "posh", "rbash"};
  const QString lName = QFileInfo(aProgram).fileName();
  for (const char *s : kShells)
    if (lName == QLatin1String(s))
      return true;
  return false;
}

// The argument holding a shell's code, or -1: after the options, when one
// of them holds "c" ("-c", "-ec", "-lc"). "-o" takes the next argument.
qsizetype CodeAfterShell(const QStringList &aParts, qsizetype aShell)
{
  bool lCode = false;
  qsizetype j = aShell + 1;
  for (; j < aParts.size(); ++j) {
    const QString &a = aParts[j];
    if (a == QLatin1String("--")) {
      ++j;
      break;
    }
    if (a.size() < 2 || (a[0] != QLatin1Char('-') && a[0] != QLatin1Char('+')))
      break;
    if (a.startsWith(QLatin1String("--")))
      continue;
    const QStringView lLetters = QStringView(a).mid(1);
    lCode = lCode || lLetters.contains(QLatin1Char('c'));
    if (lLetters.contains(QLatin1Char('o')))
      ++j;
  }
  return lCode && j < aParts.size() ? j : -1;
}

enum TShellQuote { sqNone, sqSingle, sqDouble, sqAnsi };

struct TPlace {
  TShellQuote Quote = sqNone;
  bool Escaped = false; // a backslash before it escapes it
};

// The quoting at each character of aCode, by the shell's rules: '...',
// "...", $'...', backslashes, and $( ) or ` ` starting unquoted text again.
std::vector<TPlace> QuotingOf(const QString &aCode)
{
  enum TFrame { frTop, frParen, frBacktick, frDouble };
  std::vector<std::pair<TFrame, int>> lFrames{{frTop, 0}}; // kind, open parentheses
  std::vector<TPlace> lPlaces(size_t(aCode.size()));
  TShellQuote lQuote = sqNone;
  const auto lAt = [&](qsizetype i) { return i < aCode.size() ? aCode[i] : QChar(); };
  for (qsizetype i = 0; i < aCode.size(); ++i) {
    const QChar c = aCode[i];
    auto &[lFrame, lDepth] = lFrames.back();
    lPlaces[size_t(i)].Quote = lQuote == sqNone && lFrame == frDouble ? sqDouble : lQuote;
    if (lQuote == sqSingle) {
      if (c == QLatin1Char('\''))
        lQuote = sqNone;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < aCode.size()) {
        lPlaces[size_t(i + 1)] = {lPlaces[size_t(i)].Quote, true};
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
      lPlaces[size_t(i + 1)].Quote = lPlaces[size_t(i)].Quote;
      lFrames.push_back({frParen, 0});
      ++i;
    } else if (c == QLatin1Char('`')) {
      if (lFrame == frBacktick)
        lFrames.pop_back();
      else
        lFrames.push_back({frBacktick, 0});
    } else if (lFrame == frDouble) {
      if (c == QLatin1Char('"'))
        lFrames.pop_back();
    } else if (c == QLatin1Char('\'')) {
      lQuote = sqSingle;
    } else if (c == QLatin1Char('$') && lAt(i + 1) == QLatin1Char('\'')) {
      lPlaces[size_t(i + 1)].Quote = lPlaces[size_t(i)].Quote;
      lQuote = sqAnsi;
      ++i;
    } else if (c == QLatin1Char('"')) {
      lFrames.push_back({frDouble, 0});
    } else if (lFrame == frParen && c == QLatin1Char('(')) {
      ++lDepth;
    } else if (lFrame == frParen && c == QLatin1Char(')')) {
      if (lDepth == 0)
        lFrames.pop_back();
      else
        --lDepth;
    }
  }
  return lPlaces;
}

// A reference to the variable that reads as one word of text where it stands.
QString Reference(const QString &aVariable, TShellQuote aQuote)
{
  const QString lExpansion = QStringLiteral("${") + aVariable + QLatin1Char('}');
  switch (aQuote) {
  case sqDouble: return lExpansion;
  case sqSingle: return QStringLiteral("'\"") + lExpansion + QStringLiteral("\"'");
  case sqAnsi: return QStringLiteral("'\"") + lExpansion + QStringLiteral("\"$'");
  case sqNone:
  default: return QLatin1Char('"') + lExpansion + QLatin1Char('"');
  }
}

} // namespace

std::vector<qsizetype> ShellCodeArguments(const QStringList &aParts)
{
  std::vector<qsizetype> lCode;
  for (qsizetype i = 0; i < aParts.size(); ++i) {
    if (!IsPosixShell(aParts[i]))
      continue;
    const qsizetype j = CodeAfterShell(aParts, i);
    if (j >= 0)
      lCode.push_back(j);
  }
  return lCode;
}

QString PlaceTagsInShellCode(const QString &aCode, QStringList &aEnvironment)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aCode);
  if (lTags.empty())
    return aCode;
  const std::vector<TPlace> lPlaces = QuotingOf(aCode);
  QString lResult;
  qsizetype lFrom = 0;
  for (const TFoundTag &t : lTags) {
    const TPlace &lPlace = lPlaces[size_t(t.Begin)];
    // The backslash would escape the reference's first character.
    const qsizetype lLiteralEnd = lPlace.Escaped ? t.Begin - 1 : t.Begin;
    lResult += aCode.mid(lFrom, lLiteralEnd - lFrom);
    const QString lVariable = QStringLiteral("KELNO_") + t.Name.toUpper();
    const QString lSetting = lVariable + QLatin1Char('=') + t.Value;
    if (!aEnvironment.contains(lSetting))
      aEnvironment << lSetting;
    lResult += Reference(lVariable, lPlace.Quote);
    lFrom = t.End;
  }
  return lResult + aCode.mid(lFrom);
}
