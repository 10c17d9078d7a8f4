// Folder tags in shell code, read with bash as the oracle: a tag is handed
// over only where the shell takes it as a word of text. Wherever bash would
// read the value as code once more (arithmetic, ${...}, a name, an
// assignment, a here-string, a process substitution that is sourced, a
// program chosen by an expansion), the command is left out with an error
// naming the tag; the ordinary commands still get each name whole.

#include "GeneratorTestUtil.h"
#include "core/ImageInfoList.h"
#include "generator/CommandReadings.h"
#include "generator/RunCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// A value that runs "touch PWN" wherever bash evaluates it.
const QString kHostile = QStringLiteral("a[$(touch PWN)]");

class ShellCodeTagsTest : public GeneratorFixture {
protected:
  void SetUp() override
  {
    GeneratorFixture::SetUp();
    fRunIn = fTemp.File(QStringLiteral("run in"));
    QDir().mkpath(fRunIn);
    fSaved = QDir::currentPath();
    QDir::setCurrent(fRunIn);
  }
  void TearDown() override
  {
    QDir::setCurrent(fSaved);
    GeneratorFixture::TearDown();
  }
  // The source folder, named aName, holding "name.txt" with its name.
  void SourceNamed(const QString &aName)
  {
    const QString lFolder = MakeFolder(aName);
    QFile lFile(lFolder + QStringLiteral("/name.txt"));
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    lFile.write(aName.toUtf8());
    lFile.close();
    SetSource(lFolder);
  }
  bool Planted() const { return QFileInfo::exists(fRunIn + QStringLiteral("/PWN")); }
  void Unplant() const { QFile::remove(fRunIn + QStringLiteral("/PWN")); }

  QString fRunIn, fSaved;
};

// Whether bash runs the code with the value put in as a variable, quoted
// where the tag stands outside double quotation marks, as a reader that
// guesses would put it: then the form is one where bash evaluates it.
bool BashRunsTheValue(const QString &aCode, const QString &aRunIn)
{
  QString lCode = QStringLiteral("V='a[$(touch PWN)]'\n");
  bool lInDouble = false;
  for (qsizetype i = 0; i < aCode.size(); ++i) {
    if (aCode.mid(i).startsWith(QLatin1String("<FolderName>"))) {
      lCode += lInDouble ? QStringLiteral("${V}") : QStringLiteral("\"${V}\"");
      i += 11;
      continue;
    }
    if (aCode[i] == QLatin1Char('"'))
      lInDouble = !lInDouble;
    lCode += aCode[i];
  }
  RunTool(QStringLiteral("bash"), {QStringLiteral("-c"), lCode});
  const bool lRan = QFileInfo::exists(aRunIn + QStringLiteral("/PWN"));
  QFile::remove(aRunIn + QStringLiteral("/PWN"));
  return lRan;
}

// Each form where bash evaluates a value, and each program that hands its
// arguments to a shell, leaves the command out, naming the tag and why;
// bash itself shows that each form would have run the name.
TEST_F(ShellCodeTagsTest, FormsWhereTheShellEvaluatesTheNameAreLeftOut)
{

  SourceNamed(kHostile);
  const struct {
    const char *Code;
    const char *Why;
    bool BashOracle = true; // bash shows that it evaluates the value there
    bool InBash = true;     // the command line is bash -c CODE; else CODE itself
  } kCases[] = {
      // An expansion's operators and indexes.
      {"d=abc; echo ${d:<FolderName>}", "stands inside the expansion \"${d:<FolderName>}\""},
      {"d=abc; echo ${d:0:<FolderName>}", "stands inside the expansion"},
      {"set -- a b; echo ${@:<FolderName>}", "stands inside the expansion"},
      {"a=(1 2); echo ${a[<FolderName>]}", "stands inside the expansion"},
      {"a=(1 2); echo \"${#a[<FolderName>]}\"", "stands inside the expansion"},
      // Arithmetic of any spelling.
      {"a[<FolderName>]=1", "stands in the name of the assignment \"a[<FolderName>]=1\""},
      {"echo $[<FolderName>]", "stands in code that the shell's arithmetic runs: \"$[<FolderName>]\""},
      {"echo $((<FolderName>))", "stands in code that the shell's arithmetic runs"},
      {"echo \"$(( <FolderName> + 1 ))\"", "stands in code that the shell's arithmetic runs"},
      {"(( <FolderName> )); true", "stands in code that the shell's arithmetic runs"},
      {"for (( i = <FolderName>; i < 1; i++ )); do :; done", "stands in code that the shell's arithmetic runs"},
      {"let x=<FolderName>", "stands in code that let runs"},
      {"[[ <FolderName> -eq 1 ]]", "stands in code that the shell's arithmetic runs"},
      {"declare -i x=<FolderName>", "where declare takes the name of a variable"},
      {"declare -i n; n+=<FolderName>", "becomes the value of a variable (\"n+=<FolderName>\")"},
      {"declare -i n; n=$(echo <FolderName>)", "becomes the value of a variable (\"n=$(echo <FolderName>)\")"},
      {"x=<FolderName>; echo $((x))", "becomes the value of a variable"},
      {"for f in <FolderName>; do echo $((f)); done", "becomes the value of a variable"},
      {"set -- <FolderName>; echo $(($1))", "becomes the value of a variable"},
      // Builtins that take a name.
      {"declare <FolderName>=1", "where declare takes the name"},
      {"declare -n r=<FolderName>; echo $r", "where declare takes the name"},
      {"typeset -n r=<FolderName>; echo $r", "where typeset takes the name"},
      {"f() { local <FolderName>=1; }; f", "where local takes the name"},
      {"printf -v <FolderName> x", "where printf takes the name"},
      {"read <FolderName> <<< x", "where read takes the name"},
      {"a=(1); [[ -v <FolderName> ]]", "where [[ takes the name"},
      {"a=(1); test -v <FolderName>", "where test takes the name"},
      {"a=(1); unset <FolderName>", "where unset takes the name"},
      // A program chosen by an expansion.
      {"${E:-eval} echo <FolderName>", "is chosen by an expansion"},
      {"$(echo eval) echo <FolderName>", "is chosen by an expansion"},
      {"e=eval; $e echo <FolderName>", "is chosen by an expansion"},
      {"for c in eval; do $c echo <FolderName>; done", "is chosen by an expansion"},
      {"sh $(echo -c) <FolderName>", "are expanded when it runs"},
      {"f() { eval \"$@\"; }; f echo <FolderName>", "is handed to f, a function of the code"},
      // Code fed to a shell: here-strings, here-documents, sourced output.
      {"bash <<< \"echo <FolderName>\"", "stands in the here-string"},
      {"bash <<END\necho <FolderName>\nEND", "stands after the here-document"},
      {"source <(echo echo <FolderName>)", "stands in the process substitution"},
      {". <(echo echo <FolderName>)", "stands in the process substitution"},
      {"echo `echo <FolderName>`", "whose backslashes the shell reads twice", false},
      {"echo <FolderName> $((KELNO_FOLDERNAME))", "the code names KELNO_FOLDERNAME", false},
      {"zsh -c 'print -v <FolderName> x'", "where print takes the name", false, false},
      // Programs that hand their arguments to /bin/sh.
      {"sg root \"echo <FolderName>\"", "stands in code that sg runs.", false, false},
      {"tmux new-session -d \"echo <FolderName>\"", "stands in code that tmux runs.", false, false},
      {"screen -dm sh -c \"echo <FolderName>\"", "stands in code that screen runs.", false, false},
      {"parallel echo <FolderName> ::: 1", "stands in code that parallel runs.", false, false},
  };
  for (const auto &c : kCases) {
    const QString lCode = QString::fromUtf8(c.Code);
    SCOPED_TRACE(c.Code);
    if (c.BashOracle) {
      EXPECT_TRUE(BashRunsTheValue(lCode, fRunIn)) << "bash does not evaluate the value here";
    }
    const QString lLine = c.InBash ? QStringLiteral("bash -c ") + QuotedCommandArgument(lCode) : lCode;
    const TGalleryCommand lCommand = GalleryCommand(lLine);
    EXPECT_TRUE(lCommand.LeftOut.contains(QString::fromUtf8(c.Why))) << lCommand.LeftOut.toStdString();
    EXPECT_TRUE(lCommand.LeftOut.contains(QStringLiteral("<FolderName>")));
    EXPECT_EQ(RunGalleryCommand(lCommand), lCommand.LeftOut);
    EXPECT_FALSE(Planted());
    Unplant();
  }
}

// The shells a line runs with in place of %S: each reads the code its own
// way.
const char *const kAllShells = "sh bash zsh ksh";

// The ordinary commands of a gallery run as before, each name arriving
// whole: wrappers, loops, case, test, shells of the Bourne family, values
// cut, replaced, measured or tested, arithmetic on other variables.
TEST_F(ShellCodeTagsTest, OrdinaryCommandsGetTheNameWhole)
{
  const struct {
    const char *Line; // %1: the file each writes the name into; %S: each of Shells
    const char *Shell = nullptr;
    bool AsRoot = false;
    const char *Shells = "sh";
    bool Backslashes = true; // the program keeps a backslash (dash's echo reads "\c" as the end)
  } kCases[] = {
      {"cp <SourceFolder>/name.txt %1"},
      {"timeout 60 cp <SourceFolder>/name.txt %1"},
      {"setsid -w cp <SourceFolder>/name.txt %1"},
      {"nice -n 5 cp -- <SourceFolder>/name.txt %1"},
      {"sh -c 'echo <FolderName> | tr -d \"\\n\" > %1'", nullptr, false, "sh", false},
      {"sh -c 'printf %s <FolderName> > %1'"},
      {"sh -c 'for f in <SourceFolder>/*.txt; do cp \"$f\" %1; done'"},
      {"bash -c 'for f in <SourceFolder>/name.txt <SourceFolder>/none; do if [ -f \"$f\" ]; then cat \"$f\" > %1; fi; "
       "done'"},
      {"sh -c 'case <FolderName> in x) ;; *) printf %s <FolderName> > %1;; esac'"},
      {"sh -c 'test -d <SourceFolder> && printf %s <FolderName> > %1'"},
      {"bash -c 'if [ -d <SourceFolder> ]; then printf %s \"<FolderName>\" > %1; fi'"},
      {"bash -c 'cd <SourceFolder> && cat name.txt > %1'"},
      {"bash -c 'printf %s <FolderName> | tee %1 > /dev/null'"},
      {"bash -c 'name=$(basename <SourceFolder>); printf %s \"$name\" > %1'"},
      {"bash -c 'd=<SourceFolder>; cp \"$d/name.txt\" %1'"},
      {"script -qc \"printf %s <FolderName> > %1\" /dev/null"},
      {"su -c \"printf %s <FolderName> > %1\" root", nullptr, true},
      {"dash -c 'printf %s <FolderName> > %1'", "dash"},
      {"zsh -c 'printf %s <FolderName> > %1'", "zsh"},
      {"ksh -c 'printf %s <FolderName> > %1'", "ksh"},
      {"test -d <SourceFolder>"},
      {"sh -c 'cat \"$0\" <SourceFolder>/*.txt > %1' /dev/null"},
      {"bash -c 'printf %s \"$(cat <SourceFolder>/name.txt)\" > %1'"},
      {"sh -c 'cp <SourceFolder>/name.txt %1' # <FolderName> goes along"},
      {"%S -c 'D=<SourceFolder>; printf %s \"${D##*/}\" > %1'", nullptr, false, kAllShells},
      {"%S -c 'D=<FolderName>/; printf %s \"${D%/}\" > %1'", nullptr, false, kAllShells},
      {"%S -c 'for f in <SourceFolder>/*.txt; do d=${f%/*}; printf %s \"${d##*/}\" > %1; done'", nullptr, false,
       kAllShells},
      {"%S -c 'for f in <SourceFolder>/*.txt; do cat \"${f%.*}.txt\" > %1; done'", nullptr, false, kAllShells},
      {"%S -c 'd=<FolderName>; [ \"${#d}\" -gt 0 ] && printf %s \"${d:-none}\" > %1'", nullptr, false, kAllShells},
      {"%S -c 'name=<FolderName>; x=${name// /_}; printf %s \"${x//_/ }\" > %1'", nullptr, false, "bash zsh ksh"},
      {"%S -c 'test -d \"$PWD/<FolderName>\" || mkdir -p \"$PWD/<FolderName>\"; cd \"$PWD/<FolderName>\" && "
       "printf %s \"${PWD##*/}\" > %1'",
       nullptr, false, kAllShells},
      {"%S -c '[ -e \"$HOME/<FolderName>.zip\" ] || printf %s <FolderName> > %1'", nullptr, false, kAllShells},
      {"%S -c 'i=0; for f in <SourceFolder>/*.txt; do i=$((i+1)); done; [ $i -eq 1 ] && cat <SourceFolder>/name.txt "
       "> %1'",
       nullptr, false, kAllShells},
      {"%S -c 'n=$(( $(ls <SourceFolder> | wc -l) )); [ \"$n\" -eq 1 ] && printf %s <FolderName> > %1'", nullptr, false,
       kAllShells},
      {"%S -c 'n=$(ls <SourceFolder> | wc -l); [ $((n + 1)) -eq 2 ] && printf %s <FolderName> > %1'", nullptr, false,
       kAllShells},
      {"sh -c 'eval \"printf %s \\\"\\$1\\\" > %1\"' sh <FolderName>"},
  };
  for (const QString &lName : {kHostile, QStringLiteral("Tom & Jerry's \"best\" (2024) $HOME"),
                               QStringLiteral("Tom & Jerry's (2024)"), QStringLiteral("a \"b\" \\c")}) {
    SourceNamed(lName);
    for (const auto &c : kCases) {
      if ((c.AsRoot && geteuid() != 0) || (!c.Backslashes && lName.contains(QLatin1Char('\\'))))
        continue;
      for (const QByteArray &lShell : QByteArray(c.Shells).split(' ')) {
        const QString lLine = QString::fromUtf8(c.Line).replace(QStringLiteral("%S"), QString::fromLatin1(lShell));
        SCOPED_TRACE(lLine.toStdString());
        ASSERT_TRUE(HaveTool(c.Shell ? c.Shell : lShell.constData())) << "scripts/install-deps.sh installs it";
        const QString lOut = fTemp.File(QStringLiteral("out.txt"));
        QFile::remove(lOut);
        const TGalleryCommand lCommand =
            GalleryCommand(QString(lLine).replace(QStringLiteral("%1"), QuotedCommandArgument(lOut)));
        ASSERT_EQ(lCommand.LeftOut, QString()) << lCommand.LeftOut.toStdString();
        EXPECT_EQ(RunGalleryCommand(lCommand), QString());
        if (lLine.contains(QStringLiteral("%1"))) {
          EXPECT_EQ(QString::fromUtf8(TTempFolder::Read(lOut)), lName);
        }
        EXPECT_FALSE(Planted());
      }
    }
  }
}

// The command line as it ran before a tag in shell code became a variable:
// the value stands where the tag stands, read by each program its own way
// (in shell code, as the variable V).
void RunAsBefore(const QString &aLine, const QString &aValue)
{
  QStringList lParts;
  ASSERT_TRUE(SplitCommandLine(aLine, lParts));
  const std::vector<TArgumentReading> lReadings = ReadArguments(lParts);
  for (qsizetype i = 0; i < lParts.size(); ++i)
    lParts[i].replace(QStringLiteral("<FolderName>"),
                      lReadings[size_t(i)].Kind == akShellCode ? QStringLiteral("\"${V}\"") : aValue);
  qputenv("V", aValue.toUtf8());
  RunTool(lParts.front(), lParts.mid(1), {}, 20000);
  qunsetenv("V");
}

// The last roads from a name to code: the prompts and start-up files a
// shell runs, the environment handed to another program, aliases, prompt
// expansion, make's variables, positional parameters read again, arithmetic
// in a here-document. The real programs show that each road ran the name;
// each is left out, naming the tag and why, and nothing runs.
TEST_F(ShellCodeTagsTest, RoadsFromANameToCodeAreLeftOut)
{
  // Run as a command, as arithmetic and by make.
  const QString lName = QStringLiteral("a[$(touch PWN)]+$(shell touch PWN)");
  SourceNamed(lName);
  fTemp.Write(QStringLiteral("run in/Makefile"), "all:\n\t@echo $(SRC)\n");
  const struct {
    const char *Line;
    const char *Why;
    bool Oracle = true; // the program shows that the road runs the name
  } kCases[] = {
      {"bash -c 'PS4=<FolderName>; set -x; true'", "<FolderName> becomes the value of PS4, which the shell runs"},
      {"ksh -c 'PS4=<FolderName>; set -x; true'", "<FolderName> becomes the value of PS4"},
      {"zsh -c 'setopt promptsubst; PS4=<FolderName>; set -x; true'", "<FolderName> becomes the value of PS4"},
      {"bash -c 'x=<FolderName>; PS4=$x; set -x; true'", "becomes the value of a variable (\"x=<FolderName>\")"},
      {"bash -c 'RANDOM=<FolderName>'", "<FolderName> becomes the value of RANDOM"},
      {"sh -c 'BASH_ENV=<FolderName> bash -c true'", "<FolderName> becomes the value of BASH_ENV"},
      {"sh -c 'GIT_SSH_COMMAND=<FolderName> git ls-remote ssh://127.0.0.1/x'",
       "<FolderName> stands in the environment handed to git"},
      // bash takes no PS4 from the environment as root.
      {"env PS4=<FolderName> bash -xc true", "<FolderName> stands in the environment that env hands", false},
      {"env BASH_ENV=<FolderName> bash -c true", "<FolderName> stands in the environment that env hands"},
      {"env ENV=<FolderName> sh -i -c true", "<FolderName> stands in the environment that env hands"},
      {"env GIT_SSH_COMMAND=<FolderName> git ls-remote ssh://127.0.0.1/x", "stands in the environment that env"},
      {"bash -c 'shopt -s expand_aliases; alias e=eval\ne echo <FolderName>'", "code that defines aliases"},
      {"zsh -c 'setopt promptsubst; print -P <FolderName>'", "<FolderName> stands in code that print -P runs."},
      {"make -s SRC=<FolderName>", "<FolderName> stands in code that make runs."},
      {"sh -c 'eval echo $1' sh <FolderName>", "<FolderName> is handed to the code as a positional parameter"},
      {"bash -c 'sh -c \"eval echo \\$1\" sh <FolderName>'",
       "<FolderName> is handed to the code of sh as a positional parameter"},
      {"bash -c 'x=<FolderName>; cat <<E\n$((x))\nE'", "becomes the value of a variable (\"x=<FolderName>\")"},
  };
  for (const auto &c : kCases) {
    const QString lLine = QString::fromUtf8(c.Line);
    SCOPED_TRACE(c.Line);
    if (c.Oracle) {
      RunAsBefore(lLine, lName);
      EXPECT_TRUE(Planted()) << "the road does not run the name";
      Unplant();
    }
    const TGalleryCommand lCommand = GalleryCommand(lLine);
    EXPECT_TRUE(lCommand.LeftOut.contains(QString::fromUtf8(c.Why))) << lCommand.LeftOut.toStdString();
    EXPECT_EQ(RunGalleryCommand(lCommand), lCommand.LeftOut);
    EXPECT_FALSE(Planted());
    Unplant();
  }
}

} // namespace
