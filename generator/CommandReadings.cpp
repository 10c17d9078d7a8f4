#include "generator/CommandReadings.h"

#include "generator/TitleTags.h"

#include <QRegularExpression>
#include <cstring>
#include <optional>
#include <pwd.h>

namespace {

// aNames: names separated by blanks.
bool IsNameIn(const QString &aName, const char *aNames)
{
  for (const QByteArray &n : QByteArray(aNames).split(' '))
    if (!n.isEmpty() && aName == QLatin1String(n))
      return true;
  return false;
}

// ---- shells

// A shell's options: "-c" is a flag there, and the code is the first operand.
struct TShellOptions {
  const char *Names;
  const char *ValueLetters; // each takes the next argument ...
  bool ValueInCluster;      // ... or, as getopt reads it, the rest of its own argument when there is one
  const char *LongValues;   // long options taking the next argument (or "=value")
  const char *LongFlags;    // long options without one; null: every other long option is one
};

// sh is dash here and bash elsewhere: bash's options serve both, since dash
// refuses the ones it does not know and then runs nothing.
const TShellOptions kPosixShells[] = {
    {"sh bash rbash dash ash hush", "oO", false, "rcfile init-file",
     "debugger dump-po-strings dump-strings help login noediting noprofile norc posix pretty-print restricted "
     "verbose version"},
    {"zsh", "o", true, "emulate", nullptr},
    {"ksh ksh93", "oR", true, "", ""},
    {"mksh lksh", "oT", true, "", ""},
    {"pdksh oksh posh yash", "o", true, "", ""},
};

// Shells whose code does not quote as a POSIX shell's does.
const char *const kOtherShells = "fish csh tcsh rc es nu elvish xonsh pwsh";

const TShellOptions *PosixShellOptions(const QString &aName)
{
  for (const TShellOptions &s : kPosixShells)
    if (IsNameIn(aName, s.Names))
      return &s;
  return nullptr;
}

// A shell whose code has the POSIX quoting, so a tag in it can be placed.
bool IsPosixShell(const QString &aProgram)
{
  return PosixShellOptions(ProgramName(aProgram)) != nullptr;
}

constexpr qsizetype kNoCode = -1, kUnknownOptions = -2;

// The argument holding the shell's code: after its options, when one of
// them holds "c" ("-c", "-ec", "+c").
qsizetype ShellCodeArgument(const QStringList &aParts, qsizetype aShell, const TShellOptions &aShellOptions)
{
  bool lCode = false;
  qsizetype j = aShell + 1;
  for (; j < aParts.size(); ++j) {
    const QString &a = aParts[j];
    if (a == QLatin1String("-") || a == QLatin1String("--")) {
      ++j;
      break;
    }
    if (a.size() < 2 || (a[0] != QLatin1Char('-') && a[0] != QLatin1Char('+')))
      break;
    if (a.startsWith(QLatin1String("--"))) {
      const qsizetype lEquals = a.indexOf(QLatin1Char('='));
      const QString lName = a.mid(2, lEquals < 0 ? -1 : lEquals - 2);
      if (IsNameIn(lName, aShellOptions.LongValues)) {
        if (lEquals < 0)
          ++j;
      } else if (aShellOptions.LongFlags && !IsNameIn(lName, aShellOptions.LongFlags)) {
        return kUnknownOptions;
      }
      continue;
    }
    for (qsizetype p = 1; p < a.size(); ++p) {
      const char c = a[p].toLatin1();
      if (c == 'c') {
        lCode = true;
      } else if (c != 0 && std::strchr(aShellOptions.ValueLetters, c)) {
        if (aShellOptions.ValueInCluster && p + 1 < a.size())
          break;
        ++j;
        if (aShellOptions.ValueInCluster)
          break;
      }
    }
  }
  return lCode && j < aParts.size() ? j : kNoCode;
}

// ---- getopt's reading of other programs' options

struct TOptionSyntax {
  const char *Short = "";     // a letter; ':' after it: it takes a value; ';': a value only in its own argument
  const char *Long = "";      // names; '=' after one: it takes a value; '?': a value only after "="
  bool Permute = false;       // options may follow operands (else the first operand ends them)
  bool NumberOptions = false; // "-5", "--5", "-+5" are options (nice)
};

struct TFoundOption {
  QString Name; // the letter or the long name
  qsizetype ValueArg = -1, ValueFrom = 0;
};

struct TOptionScan {
  std::vector<TFoundOption> Options;
  std::vector<qsizetype> Operands;
  bool Unknown = false; // an option the syntax does not have, or one without its value
  const TFoundOption *Find(const char *aNames) const
  {
    for (const TFoundOption &o : Options)
      if (IsNameIn(o.Name, aNames))
        return &o;
    return nullptr;
  }
};

// The syntax's entry a long option stands for: getopt takes a unique
// beginning of a name too. Empty when none or several.
QString LongOption(const char *aLong, const QString &aName)
{
  QString lFound;
  int lCount = 0;
  for (const QByteArray &e : QByteArray(aLong).split(' ')) {
    if (e.isEmpty())
      continue;
    const bool lKind = e.endsWith('=') || e.endsWith('?');
    const QString lName = QString::fromLatin1(lKind ? e.chopped(1) : e);
    if (lName == aName)
      return QString::fromLatin1(e);
    if (!aName.isEmpty() && lName.startsWith(aName)) {
      lFound = QString::fromLatin1(e);
      ++lCount;
    }
  }
  return lCount == 1 ? lFound : QString();
}

bool IsNumberOption(const QString &a)
{
  const qsizetype lDigit = a.size() > 2 && (a[1] == QLatin1Char('-') || a[1] == QLatin1Char('+')) ? 2 : 1;
  return a.size() > lDigit && a[0] == QLatin1Char('-') && a[lDigit].isDigit();
}

// Reads a long option at aParts[i]; false when the syntax does not have it.
bool ScanLongOption(const QStringList &aParts, qsizetype &i, const TOptionSyntax &aSyntax, TOptionScan &aScan)
{
  const QString &a = aParts[i];
  const qsizetype lEquals = a.indexOf(QLatin1Char('='));
  const QString lEntry = LongOption(aSyntax.Long, a.mid(2, lEquals < 0 ? -1 : lEquals - 2));
  if (lEntry.isEmpty())
    return false;
  const QChar lKind = lEntry.back();
  const bool lTakesValue = lKind == QLatin1Char('=') || lKind == QLatin1Char('?');
  TFoundOption o{lTakesValue ? lEntry.chopped(1) : lEntry};
  if (lEquals >= 0) {
    if (!lTakesValue)
      return false;
    o.ValueArg = i;
    o.ValueFrom = lEquals + 1;
  } else if (lKind == QLatin1Char('=')) {
    if (i + 1 >= aParts.size())
      return false;
    o.ValueArg = ++i;
  }
  aScan.Options.push_back(o);
  return true;
}

// Reads a cluster of short options at aParts[i]; false at a letter the syntax
// does not have.
bool ScanShortOptions(const QStringList &aParts, qsizetype &i, const TOptionSyntax &aSyntax, TOptionScan &aScan)
{
  const QString &a = aParts[i];
  for (qsizetype p = 1; p < a.size(); ++p) {
    const char c = a[p].toLatin1();
    const char *lAt = c == 0 || c == ':' || c == ';' ? nullptr : std::strchr(aSyntax.Short, c);
    if (!lAt)
      return false;
    TFoundOption o{QString(a[p])};
    if (lAt[1] == ':' || lAt[1] == ';') {
      if (p + 1 < a.size()) {
        o.ValueArg = i;
        o.ValueFrom = p + 1;
      } else if (lAt[1] == ':') {
        if (i + 1 >= aParts.size())
          return false;
        o.ValueArg = ++i;
      }
      aScan.Options.push_back(o);
      return true;
    }
    aScan.Options.push_back(o);
  }
  return true;
}

TOptionScan ScanOptions(const QStringList &aParts, qsizetype aFrom, const TOptionSyntax &aSyntax)
{
  TOptionScan r;
  for (qsizetype i = aFrom; i < aParts.size(); ++i) {
    const QString &a = aParts[i];
    const bool lOperand = a.size() < 2 || a[0] != QLatin1Char('-');
    if (a == QLatin1String("--") || (lOperand && !aSyntax.Permute)) {
      for (i += a == QLatin1String("--") ? 1 : 0; i < aParts.size(); ++i)
        r.Operands.push_back(i);
      break;
    }
    if (lOperand) {
      r.Operands.push_back(i);
      continue;
    }
    if (aSyntax.NumberOptions && IsNumberOption(a)) {
      r.Options.push_back({QStringLiteral("number")});
      continue;
    }
    const bool lKnown = a.startsWith(QLatin1String("--")) ? ScanLongOption(aParts, i, aSyntax, r)
                                                          : ScanShortOptions(aParts, i, aSyntax, r);
    if (!lKnown) {
      r.Unknown = true;
      break;
    }
  }
  return r;
}

// ---- the reader

class TReader;
struct TProgram;
using TRead = void (TReader::*)(qsizetype aProgram, const TProgram &);

struct TProgram {
  const char *Names;
  TRead Read;
  TOptionSyntax Options = {};
  const char *Code = "";   // options whose value is code
  const char *Script = ""; // options that give the program its script, so that no operand is one
  int Operands = 0;        // operands before the command (timeout's duration)
};

class TReader {
public:
  explicit TReader(const QStringList &aParts) : fParts(aParts), Readings(size_t(aParts.size()))
  {
    if (qEnvironmentVariableIsSet("SHELL"))
      fShell = qEnvironmentVariable("SHELL");
  }
  void Command(qsizetype i);

  void ReadWrapper(qsizetype aProgram, const TProgram &aTable);
  void ReadEnv(qsizetype aProgram, const TProgram &aTable);
  void ReadSudo(qsizetype aProgram, const TProgram &aTable);
  void ReadIonice(qsizetype aProgram, const TProgram &aTable);
  void ReadFlock(qsizetype aProgram, const TProgram &aTable);
  void ReadScript(qsizetype aProgram, const TProgram &aTable);
  void ReadSu(qsizetype aProgram, const TProgram &aTable);
  void ReadInterpreter(qsizetype aProgram, const TProgram &aTable);
  void ReadScriptOperand(qsizetype aProgram, const TProgram &aTable);
  void ReadAsCode(qsizetype aProgram, const TProgram &aTable);
  void ReadTrap(qsizetype aProgram, const TProgram &aTable);
  void ReadConditional(qsizetype aProgram, const TProgram &aTable);
  void ReadNames(qsizetype aProgram, const TProgram &aTable);
  void ReadNameOption(qsizetype aProgram, const TProgram &aTable);
  void ReadPrint(qsizetype aProgram, const TProgram &aTable);
  void ReadTest(qsizetype aProgram, const TProgram &aTable);
  void ReadSource(qsizetype aProgram, const TProgram &aTable);

private:
  qsizetype Size() const { return fParts.size(); }
  QString NameAt(qsizetype i) const { return ProgramName(fParts[i]); }
  void Mark(qsizetype i, TArgumentKind aKind, const QString &aReader, qsizetype aFrom = 0);
  void Rest(qsizetype aFrom, TArgumentKind aKind, const QString &aReader);
  // Options read, or false when the rest is marked unknown.
  bool Scan(qsizetype aProgram, const TProgram &aTable, TOptionScan &aScan);
  // Code at aParts[aArg] from aFrom, run by the shell aShell (unset: /bin/sh).
  void CodeFor(qsizetype aArg, qsizetype aFrom, const std::optional<QString> &aShell, bool aShellKnown,
               const QString &aReader);
  void ReadPosixShell(qsizetype aShell, const TShellOptions &aOptions);
  void ReadUnknown(qsizetype aProgram);
  void SetShell(const std::optional<QString> &aShell);

  const QStringList &fParts;
  std::optional<QString> fShell; // $SHELL as the command sees it; unset: /bin/sh
  bool fShellKnown = true;

public:
  std::vector<TArgumentReading> Readings;
};

const TProgram kPrograms[] = {
    {"env",
     &TReader::ReadEnv,
     {"iu:C:S:v0", "ignore-environment unset= chdir= split-string= debug null block-signal? default-signal? "
                   "ignore-signal? list-signal-handling help version"}},
    {"nice", &TReader::ReadWrapper, {"n:", "adjustment= help version", false, true}},
    {"nohup", &TReader::ReadWrapper, {"", "help version"}},
    {"timeout",
     &TReader::ReadWrapper,
     {"k:s:v", "kill-after= signal= verbose foreground preserve-status help version"},
     "",
     "",
     1},
    {"setsid", &TReader::ReadWrapper, {"cfwhV", "ctty fork wait help version"}},
    {"stdbuf", &TReader::ReadWrapper, {"i:o:e:", "input= output= error= help version"}},
    {"ionice", &TReader::ReadIonice, {"c:n:p:P:u:thV", "class= classdata= pid= pgid= uid= ignore help version"}},
    {"xargs",
     &TReader::ReadWrapper,
     {"0a:E:e;I:i;L:l;n:oprP:s:txd:", "null arg-file= delimiter= eof? replace? max-lines? max-args= open-tty "
                                      "interactive max-procs= no-run-if-empty max-chars= verbose exit "
                                      "show-limits process-slot-var= help version"}},
    {"sudo",
     &TReader::ReadSudo,
     {"Aa:BbC:c:D:Eeg:Hh;iKklNnPp:R:r:SsT:t:U:u:Vv",
      "askpass auth-type= background bell close-from= login-class= chdir= preserve-env? edit group= set-home "
      "help host= login remove-timestamp reset-timestamp list non-interactive preserve-groups prompt= chroot= "
      "role= stdin shell type= command-timeout= other-user= user= version validate"}},
    {"flock",
     &TReader::ReadFlock,
     {"sexnoFuw:E:hV", "shared exclusive unlock nonblock nb close no-fork timeout= wait= conflict-exit-code= "
                       "verbose help version"}},
    {"script",
     &TReader::ReadScript,
     {"ac:eE:fhI:O:B:T:t;m:o:qV",
      "append command= return flush force echo= log-in= log-out= log-io= "
      "log-timing= timing? logging-format= output-limit= quiet help version",
      true},
     "c command"},
    {"su",
     &TReader::ReadSu,
     {"c:fg:G:lmpPs:hVw:",
      "command= session-command= fast group= supp-group= login preserve-environment pty "
      "shell= whitelist-environment= help version",
      true},
     "c command session-command"},
    // The shell's own: they run a command, or read their arguments as code.
    {"exec", &TReader::ReadWrapper, {"cla:", ""}},
    {"command", &TReader::ReadWrapper, {"pvV", ""}},
    {"builtin", &TReader::ReadWrapper},
    {"time", &TReader::ReadWrapper, {"pf:o:avqV", "format= output= append verbose portability quiet help version"}},
    {"coproc", &TReader::ReadWrapper},
    {"eval", &TReader::ReadAsCode},
    // Their arguments are arithmetic, where bash runs a command substitution
    // in an array's index: "a[$(cmd)]".
    {"let", &TReader::ReadAsCode},
    {"[[", &TReader::ReadConditional},
    {"trap", &TReader::ReadTrap, {"lp", ""}},
    // Code run later: an alias's text, the words compgen -W expands, a
    // loaded builtin.
    {"alias compgen complete bind enable", &TReader::ReadAsCode},
    {"source .", &TReader::ReadSource},
    // They take names of variables, or assign to them: bash evaluates an
    // array's index in a name ("a[$(cmd)]"), and a value assigned to a
    // variable declared -i.
    {"declare typeset local export readonly integer float nameref read unset mapfile readarray getopts vared",
     &TReader::ReadNames},
    {"printf", &TReader::ReadNameOption, {}, "v"},
    {"print", &TReader::ReadPrint, {}, "v"},
    {"wait", &TReader::ReadNameOption, {}, "p"},
    {"test [", &TReader::ReadTest},
    // They hand their arguments, joined into one text, to a shell: on
    // another machine, in a terminal of their own, under another group, for
    // each of a list of values.
    {"ssh slogin rsh watch sg tmux byobu screen parallel sem", &TReader::ReadAsCode},
    // NAME=VALUE arguments are lines of their own language, where $(shell
    // ...) and $$system(...) run commands.
    {"make gmake bmake pmake remake mk qmake", &TReader::ReadAsCode},
    {"python pypy", &TReader::ReadInterpreter, {}, "c"},
    {"perl", &TReader::ReadInterpreter, {}, "e E"},
    {"ruby lua luajit Rscript", &TReader::ReadInterpreter, {}, "e"},
    {"node nodejs", &TReader::ReadInterpreter, {}, "e p eval print"},
    {"php", &TReader::ReadInterpreter, {}, "r R B E"},
    {"sed",
     &TReader::ReadScriptOperand,
     {"bnrsuzEe:f:l:i;",
      "expression= file= line-length= in-place? null-data zero-terminated regexp-extended quiet "
      "silent separate unbuffered posix debug sandbox follow-symlinks binary help version",
      true},
     "e expression",
     "e expression f file"},
    {"awk gawk mawk nawk original-awk",
     &TReader::ReadScriptOperand,
     {"F:v:f:e:E:i:l:W:", "field-separator= assign= file= source= exec= include= load= help version"},
     "e source",
     "e source f file E exec"},
};

// The table's entry of a program: by its name, else by its name without a
// version ("python3.11").
const TProgram *ProgramEntry(const QString &aName)
{
  QString lShort = aName;
  while (!lShort.isEmpty() && (lShort.back().isDigit() || lShort.back() == QLatin1Char('.')))
    lShort.chop(1);
  for (const QString &n : {aName, lShort})
    for (const TProgram &p : kPrograms)
      if (IsNameIn(n, p.Names))
        return &p;
  return nullptr;
}

void TReader::Mark(qsizetype i, TArgumentKind aKind, const QString &aReader, qsizetype aFrom)
{
  if (i >= 0 && i < Size())
    Readings[size_t(i)] = {aKind, aFrom, aReader};
}

void TReader::Rest(qsizetype aFrom, TArgumentKind aKind, const QString &aReader)
{
  for (qsizetype i = aFrom; i < Size(); ++i)
    Mark(i, aKind, aReader);
}

void TReader::Command(qsizetype i)
{
  if (i >= Size())
    return;
  const QString lName = NameAt(i);
  Mark(i, akProgram, lName);
  if (const TShellOptions *s = PosixShellOptions(lName))
    return ReadPosixShell(i, *s);
  if (IsNameIn(lName, kOtherShells))
    return Rest(i + 1, akOtherCode, lName);
  if (lName == QLatin1String("busybox") && i + 1 < Size() && IsNameIn(fParts[i + 1], "sh ash hush")) {
    Mark(i + 1, akText, lName);
    return ReadPosixShell(i + 1, kPosixShells[0]);
  }
  if (const TProgram *p = ProgramEntry(lName))
    return (this->*p->Read)(i, *p);
  ReadUnknown(i);
}

void TReader::ReadPosixShell(qsizetype aShell, const TShellOptions &aOptions)
{
  const qsizetype j = ShellCodeArgument(fParts, aShell, aOptions);
  if (j == kUnknownOptions)
    Rest(aShell + 1, akUnknown, NameAt(aShell));
  else if (j >= 0)
    Mark(j, akShellCode, NameAt(aShell));
}

// A program the tables do not know takes its arguments as text, except
// where they look like code: after a "-c" of its own, or given on to a
// program the tables know (docker exec box sh -c "...": whether it arrives
// unchanged is not known).
void TReader::ReadUnknown(qsizetype aProgram)
{
  const QString lName = NameAt(aProgram);
  static const QRegularExpression kCodeOption(QStringLiteral("^-[A-Za-z]*c"));
  for (qsizetype k = aProgram + 1; k < Size(); ++k) {
    const QString &a = fParts[k];
    if (a.startsWith(QLatin1String("--command")) || kCodeOption.match(a).hasMatch()) {
      Mark(k, akUnknown, lName);
      if (a == QLatin1String("--command") || kCodeOption.match(a).capturedLength() == a.size())
        Mark(k + 1, akUnknown, lName);
      continue;
    }
    if (!IsKnownProgram(NameAt(k)))
      continue;
    TReader lGivenOn(fParts);
    lGivenOn.Command(k);
    bool lCode = false;
    for (qsizetype m = k; m < Size(); ++m)
      if (lGivenOn.Readings[size_t(m)].Kind != akText && lGivenOn.Readings[size_t(m)].Kind != akProgram) {
        Mark(m, akUnknown, lName);
        lCode = true;
      }
    // A known name that reads nothing as code ("find . -exec printf ...")
    // may still be followed by one that does.
    if (lCode)
      return;
  }
}

bool TReader::Scan(qsizetype aProgram, const TProgram &aTable, TOptionScan &aScan)
{
  aScan = ScanOptions(fParts, aProgram + 1, aTable.Options);
  if (aScan.Unknown)
    Rest(aProgram + 1, akUnknown, NameAt(aProgram));
  return !aScan.Unknown;
}

void TReader::SetShell(const std::optional<QString> &aShell)
{
  fShell = aShell;
  fShellKnown = !aShell || !aShell->contains(QLatin1Char('<'));
}

void TReader::CodeFor(qsizetype aArg, qsizetype aFrom, const std::optional<QString> &aShell, bool aShellKnown,
                      const QString &aReader)
{
  const QString lShell = ProgramName(aShell.value_or(QStringLiteral("/bin/sh")));
  if (!aShellKnown || lShell.isEmpty())
    Mark(aArg, akUnknown, aReader, aFrom);
  else
    Mark(aArg, IsPosixShell(lShell) ? akShellCode : akOtherCode, lShell, aFrom);
}

void TReader::ReadWrapper(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (Scan(aProgram, aTable, s) && qsizetype(s.Operands.size()) > aTable.Operands)
    Command(s.Operands[size_t(aTable.Operands)]);
}

void TReader::ReadEnv(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s))
    return;
  // The text it splits into a command line is read by its own rules.
  if (const TFoundOption *o = s.Find("S split-string"))
    return Rest(o->ValueArg, akUnknown, NameAt(aProgram));
  for (const TFoundOption &o : s.Options)
    if (IsNameIn(o.Name, "i ignore-environment")
        || (IsNameIn(o.Name, "u unset") && fParts[o.ValueArg].mid(o.ValueFrom) == QLatin1String("SHELL")))
      SetShell(std::nullopt);
  qsizetype k = s.Operands.empty() ? Size() : s.Operands.front();
  if (k < Size() && fParts[k] == QLatin1String("-")) {
    SetShell(std::nullopt);
    ++k;
  }
  for (; k < Size() && fParts[k].contains(QLatin1Char('=')); ++k) {
    Mark(k, akEnvironment, NameAt(aProgram));
    if (fParts[k].startsWith(QLatin1String("SHELL=")))
      SetShell(fParts[k].mid(6));
  }
  Command(k);
}

void TReader::ReadSudo(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s))
    return;
  // The target's SHELL is sudo's to set.
  fShellKnown = false;
  if (s.Find("e edit l list v validate K remove-timestamp V version help"))
    return;
  qsizetype k = s.Operands.empty() ? Size() : s.Operands.front();
  // With a shell of its own it joins the command into one text, its own way.
  if (s.Find("s shell i login"))
    return Rest(k, akUnknown, NameAt(aProgram));
  for (; k < Size() && fParts[k].indexOf(QLatin1Char('=')) > 0; ++k)
    Mark(k, akEnvironment, NameAt(aProgram));
  Command(k);
}

void TReader::ReadIonice(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (Scan(aProgram, aTable, s) && !s.Find("p P u pid pgid uid") && !s.Operands.empty())
    Command(s.Operands.front());
}

// flock FILE COMMAND ... or flock FILE -c CODE, the code run by $SHELL.
void TReader::ReadFlock(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s) || s.Operands.size() < 2)
    return;
  const qsizetype k = s.Operands[1];
  if (fParts[k] == QLatin1String("-c") || fParts[k] == QLatin1String("--command"))
    CodeFor(k + 1, 0, fShell, fShellKnown, NameAt(aProgram));
  else
    Command(k);
}

// script -c CODE: the code run by $SHELL.
void TReader::ReadScript(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s))
    return;
  for (const TFoundOption &o : s.Options)
    if (IsNameIn(o.Name, aTable.Code))
      CodeFor(o.ValueArg, o.ValueFrom, fShell, fShellKnown, NameAt(aProgram));
}

// su [-] [USER [ARGUMENT...]] -c CODE: the code run by the shell su
// chooses: --shell, else $SHELL when the environment is kept, else the
// user's own from the password database.
void TReader::ReadSu(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s))
    return;
  size_t lUser = !s.Operands.empty() && fParts[s.Operands.front()] == QLatin1String("-") ? 1 : 0;
  const QString lUserName = lUser < s.Operands.size() ? fParts[s.Operands[lUser]] : QStringLiteral("root");
  std::optional<QString> lShell = fShell;
  bool lKnown = fShellKnown;
  if (const TFoundOption *o = s.Find("s shell")) {
    lShell = fParts[o->ValueArg].mid(o->ValueFrom);
    lKnown = !lShell->contains(QLatin1Char('<'));
  } else if (!s.Find("m p preserve-environment")) {
    const struct passwd *lEntry =
        lUserName.contains(QLatin1Char('<')) ? nullptr : getpwnam(lUserName.toLocal8Bit().constData());
    lKnown = lEntry != nullptr;
    lShell = lEntry && lEntry->pw_shell && *lEntry->pw_shell ? QString::fromLocal8Bit(lEntry->pw_shell)
                                                             : QStringLiteral("/bin/sh");
  }
  for (const TFoundOption &o : s.Options)
    if (IsNameIn(o.Name, aTable.Code))
      CodeFor(o.ValueArg, o.ValueFrom, lShell, lKnown, NameAt(aProgram));
}

// Interpreters: the value of a code option is code of their language. Read
// wider than they read it: a code letter anywhere in an option cluster.
void TReader::ReadInterpreter(qsizetype aProgram, const TProgram &aTable)
{
  const QString lName = NameAt(aProgram);
  for (qsizetype k = aProgram + 1; k < Size(); ++k) {
    const QString &a = fParts[k];
    if (a.size() < 2 || a[0] != QLatin1Char('-'))
      continue;
    if (a.startsWith(QLatin1String("--"))) {
      const qsizetype lEquals = a.indexOf(QLatin1Char('='));
      if (IsNameIn(a.mid(2, lEquals < 0 ? -1 : lEquals - 2), aTable.Code))
        lEquals < 0 ? Mark(k + 1, akOtherCode, lName) : Mark(k, akOtherCode, lName, lEquals + 1);
      continue;
    }
    for (qsizetype p = 1; p < a.size(); ++p)
      if (IsNameIn(QString(a[p]), aTable.Code)) {
        p + 1 < a.size() ? Mark(k, akOtherCode, lName, p + 1) : Mark(k + 1, akOtherCode, lName);
        break;
      }
  }
}

// sed and awk: their script is an option's value or the first operand.
void TReader::ReadScriptOperand(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (!Scan(aProgram, aTable, s))
    return;
  const QString lName = NameAt(aProgram);
  for (const TFoundOption &o : s.Options)
    if (IsNameIn(o.Name, aTable.Code))
      Mark(o.ValueArg, akOtherCode, lName, o.ValueFrom);
  if (!s.Find(aTable.Script) && !s.Operands.empty())
    Mark(s.Operands.front(), akOtherCode, lName);
}

void TReader::ReadAsCode(qsizetype aProgram, const TProgram &)
{
  Rest(aProgram + 1, akOtherCode, NameAt(aProgram));
}

// trap ACTION CONDITION...: the action is code, run when a condition comes.
void TReader::ReadTrap(qsizetype aProgram, const TProgram &aTable)
{
  TOptionScan s;
  if (Scan(aProgram, aTable, s) && !s.Operands.empty())
    Mark(s.Operands.front(), akOtherCode, NameAt(aProgram));
}

// [[ ... ]]: with a comparison of numbers, every operand is arithmetic;
// with -v, a name.
void TReader::ReadConditional(qsizetype aProgram, const TProgram &)
{
  for (qsizetype k = aProgram + 1; k < Size(); ++k)
    if (IsNameIn(fParts[k], "-eq -ne -lt -le -gt -ge"))
      return Rest(aProgram + 1, akOtherCode, QStringLiteral("the shell's arithmetic"));
  ReadTest(aProgram, {});
}

void TReader::ReadNames(qsizetype aProgram, const TProgram &)
{
  Rest(aProgram + 1, akName, NameAt(aProgram));
}

// printf -v NAME, wait -p NAME: a letter of aTable.Code among the options
// before the first operand names a variable the command assigns to.
void TReader::ReadNameOption(qsizetype aProgram, const TProgram &aTable)
{
  for (qsizetype k = aProgram + 1; k < Size(); ++k) {
    const QString &a = fParts[k];
    if (a == QLatin1String("--") || a.size() < 2 || a[0] != QLatin1Char('-'))
      return;
    for (qsizetype p = 1; p < a.size(); ++p)
      if (IsNameIn(QString(a[p]), aTable.Code))
        return ReadNames(aProgram, aTable);
  }
}

// zsh's print -P expands prompt sequences, which run commands where
// promptsubst is set.
void TReader::ReadPrint(qsizetype aProgram, const TProgram &aTable)
{
  for (qsizetype k = aProgram + 1; k < Size(); ++k) {
    const QString &a = fParts[k];
    if (a == QLatin1String("--") || a.size() < 2 || a[0] != QLatin1Char('-'))
      break;
    if (a.contains(QLatin1Char('P')))
      return Rest(aProgram + 1, akOtherCode, QStringLiteral("print -P"));
  }
  ReadNameOption(aProgram, aTable);
}

// test -v NAME: whether the variable is set, its index evaluated.
void TReader::ReadTest(qsizetype aProgram, const TProgram &aTable)
{
  for (qsizetype k = aProgram + 1; k < Size(); ++k)
    if (fParts[k] == QLatin1String("-v"))
      return ReadNames(aProgram, aTable);
}

// source FILE ARGUMENT...: the file's code runs, the arguments are text.
void TReader::ReadSource(qsizetype aProgram, const TProgram &)
{
  Mark(aProgram + 1, akProgram, NameAt(aProgram));
}

} // namespace

QString ProgramName(const QString &aPart)
{
  return aPart.mid(aPart.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsKnownProgram(const QString &aName)
{
  return PosixShellOptions(aName) || IsNameIn(aName, kOtherShells) || ProgramEntry(aName);
}

std::vector<TArgumentReading> ReadArguments(const QStringList &aParts)
{
  TReader lReader(aParts);
  lReader.Command(0);
  return lReader.Readings;
}

QString TagRefusal(const QString &aArgument, const TArgumentReading &aReading)
{
  const std::vector<TFoundTag> lTags = Find_SourceFolder_Tags(aArgument);
  if (lTags.empty())
    return QString();
  const QString lTag = aArgument.mid(lTags.front().Begin, lTags.front().End - lTags.front().Begin);
  switch (aReading.Kind) {
  case akShellCode:
  case akOtherCode: return QStringLiteral("%1 stands in code that %2 runs.").arg(lTag, aReading.Reader);
  case akUnknown: return QStringLiteral("it is not known how %1 reads %2.").arg(aReading.Reader, lTag);
  case akEnvironment:
    return QStringLiteral("%1 stands in the environment that %2 hands to the program it starts, and which variables "
                          "a program runs as code is not known.")
        .arg(lTag, aReading.Reader);
  case akName:
    return QStringLiteral("%1 stands where %2 takes the name of a variable or a value it assigns, which the shell may "
                          "evaluate as code.")
        .arg(lTag, aReading.Reader);
  case akProgram: {
    QString lLiteral = aArgument;
    for (auto t = lTags.rbegin(); t != lTags.rend(); ++t)
      lLiteral.remove(t->Begin, t->End - t->Begin);
    return lLiteral.contains(QLatin1Char('/')) ? QString() : QStringLiteral("%1 names the program to start.").arg(lTag);
  }
  case akText:
  default: return QString();
  }
}
