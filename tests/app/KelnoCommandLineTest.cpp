// A command line that cannot run as written runs nothing: not the gallery
// file's own folders in place of a mistyped one, not a run without its file,
// not the windows a mistyped "-n" would leave open. It exits non-zero, says
// each error on standard error as the log does, and writes nothing but the
// log: no window, no database, no options.

#include "KelnoRun.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kUnknown = QStringLiteral("Kelno: Error: Unknown command line option ");
const QString kNoSource =
    QStringLiteral("Kelno: Error: No valid source folder specified for -source command line option.");
const QString kNoTarget = QStringLiteral("Kelno: Error: No target folder specified for -target command line option.");
const QString kNoFile = QStringLiteral("Kelno: Error: No settings filename specified on command line.");
const QString kTwice = QStringLiteral("Kelno: Error: The %1 option is given more than once; give it one folder.");
const QString kMissing =
    QStringLiteral("Kelno: Error: Filename \"%h/missing.kln\" specified on the command line does not exist.");

// Every entry below aHome but aSkipped: files with their size and time,
// folders as being there (a new log changes its folder's time).
std::map<QString, QString> Entries(const QString &aHome, const QStringList &aSkipped)
{
  std::map<QString, QString> lEntries = Snapshot(aHome, aSkipped);
  for (auto &[lPath, lStamp] : lEntries)
    if (QFileInfo(lPath).isDir())
      lStamp = QStringLiteral("folder");
  return lEntries;
}

} // namespace

TEST(KelnoCommandLine, ACommandLineWithAnErrorRunsNothingAndSaysWhy)
{
  // "%h": the home folder; "%g": the gallery file, whose own source is
  // "%h/own" and whose own target is "%h/web"; "%p": "%h/photos"; "%l": the log.
  const struct {
    const char *Name;
    QStringList Arguments;
    QStringList Stderr;
    bool WithWindows = false;
  } kCases[] = {
      {"a mistyped option beside the gallery file",
       {"-n", "-a", "-sourse", "%p", "%g"},
       {kUnknown + "-sourse", kUnknown + "%p"}},
      {"an unknown option", {"-n", "-a", "-x", "%g"}, {kUnknown + "-x"}},
      {"an unknown option with windows", {"-a", "-x", "%g"}, {kUnknown + "-x"}, true},
      {"-target without its folder", {"-a", "-n", "-target", "%g"}, {kNoTarget}},
      {"-target as the last word", {"-n", "-a", "%g", "-target"}, {kUnknown + "%g", kNoTarget}},
      {"-source as the last word", {"-n", "-a", "-source"}, {kNoSource}},
      {"-source with a folder that does not exist",
       {"-n", "-a", "-source", "%h/gone", "%g"},
       {kNoSource.chopped(1) + ": the folder \"%h/gone\" does not exist."}},
      {"work without a gallery file", {"-n", "-a"}, {kNoFile}},
      {"publishing a folder", {"-n", "-p", "%p"}, {kNoFile}},
      // An option after -target is no folder: no "./-p" gets the gallery.
      {"-target -p", {"-n", "-a", "-source", "%p", "-target", "-p", "%g"}, {kNoTarget}},
      {"-target -m", {"-n", "-a", "-source", "%p", "-target", "-m", "%g"}, {kNoTarget}},
      {"-target -a", {"-n", "-source", "%p", "-target", "-a", "%g"}, {kNoTarget}},
      {"two -source folders", {"-n", "-a", "-source", "%p", "-source", "%h/own", "%g"}, {kTwice.arg("-source")}},
      {"two -target folders", {"-n", "-a", "-target", "%h/a", "-target", "%h/b", "%g"}, {kTwice.arg("-target")}},
      {"an empty word", {"-n", "-a", "", "%g"}, {kUnknown + "\"\""}},
      {"an empty -target", {"-n", "-a", "-target", "", "%g"}, {kNoTarget}},
      // A typo of -n: with a display no window opens; without one the
      // error is said, not the missing display.
      {"-a-n with windows", {"-a-n", "%g"}, {kUnknown + "-a-n"}, true},
      {"-a-n without a display", {"-a-n", "%g"}, {kUnknown + "-a-n"}},
      {"-l from cron",
       {"-n", "-l", "-a", "%g"},
       {"Kelno: Error: -l opens the log when the work is done, which needs a display; there is none. The log is "
        "\"%l\"."}},
      {"a missing gallery file", {"-n", "-a", "%h/missing.kln"}, {kMissing}},
      {"a missing gallery file with windows", {"-a", "%h/missing.kln"}, {kMissing}, true},
      {"a missing gallery file to open", {"%h/missing.kln"}, {kMissing}, true},
      {"a folder named as a gallery file",
       {"-n", "-a", "%h/dir.kln"},
       {"Kelno: Error: \"%h/dir.kln\" specified on the command line is a folder, not a gallery or style file."}},
      {"-p without work",
       {"-n", "-p", "%g"},
       {"Kelno: Error: Nothing was created or published: -p publishes only together with -a, -t, -i or -h."}},
      {"-m without work",
       {"-n", "-m", "%g"},
       {"Kelno: Error: Nothing was created or published: -m processes folders only together with -a, -t, -i or -h."}},
      {"-n without work",
       {"-n", "%g"},
       {"Kelno: Error: Nothing was created: -n works on the gallery file only together with -a, -t, -i or -h."}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lHome = r.Home.Path();
    for (const char *lFolder : {"own", "photos"}) {
      QDir().mkpath(r.Home.File(QLatin1String(lFolder)));
      MakePhoto(r.Home.File(QLatin1String(lFolder) + QStringLiteral("/harbour.jpg")), 64, 48);
    }
    QDir().mkpath(r.Home.File(QStringLiteral("dir.kln")));
    const QString lGallery = r.Home.Write(QStringLiteral("gallery.kln"),
                                          QStringLiteral("[Version]\r\nKelnoVersionMajor=8\r\n\r\n[General]\r\n"
                                                         "SourceFolder=%1/own\r\nTargetFolderType=2\r\n"
                                                         "TargetFolder=%1/web\r\n")
                                              .arg(lHome)
                                              .toUtf8());
    r.Know(lGallery);
    for (const char *lSub : {"/.config", "/.cache", "/runtime", "/tmp"})
      QDir().mkpath(lHome + QLatin1String(lSub));
    const auto lExpand = [&](QString aText) {
      return aText.replace(QStringLiteral("%g"), lGallery)
          .replace(QStringLiteral("%p"), QStringLiteral("%h/photos"))
          .replace(QStringLiteral("%l"), r.DataFile("kelno.log"))
          .replace(QStringLiteral("%h"), lHome);
    };
    // All but the log, which says what happened.
    const QStringList lLog = {r.DataFile("kelno.log"), r.DataFile("kelno.log.lock")};
    const auto lBefore = Entries(lHome, lLog);
    QStringList lArguments;
    for (const QString &a : c.Arguments)
      lArguments << lExpand(a);
    r.Run(lArguments, c.WithWindows);

    EXPECT_EQ(r.ExitCode, 1);
    QStringList lExpected;
    for (const QString &l : c.Stderr)
      lExpected << lExpand(l);
    EXPECT_EQ(r.Stderr, lExpected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const QStringList lLines = r.LogLines();
    EXPECT_TRUE(lLines.last().endsWith(QStringLiteral(" Nothing was done: the command line has errors.")))
        << lLines.join(QLatin1Char('\n')).toStdString();
    // Nothing made, nothing changed: no gallery, no database, no options.
    EXPECT_EQ(Entries(lHome, lLog), lBefore);
  }
}

// On a home that never ran Kelno, a refused line leaves the log alone, and
// "--allow" without a file leaves nothing at all.
TEST(KelnoCommandLine, ARefusedLineOnANewHomeLeavesOnlyTheLog)
{
  const struct {
    const char *Name;
    QStringList Arguments;
    bool WithWindows;
    QString Stderr;
    bool Logged;
  } kCases[] = {
      {"a mistyped -n with windows",
       {"-a-n", "gallery.kln"},
       true,
       kUnknown + "-a-n\n" + QString(kMissing).replace("%h/missing.kln", "gallery.kln") + '\n',
       true},
      {"--allow alone", {"--allow"}, false, "Kelno: --allow needs the gallery or style file to allow.\n", false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    for (const char *lSub : {"/.config", "/.local/share", "/.cache", "/runtime", "/tmp"})
      QDir().mkpath(r.Home.Path() + QLatin1String(lSub));
    const auto lBefore = Entries(r.Home.Path(), {});
    r.Run(c.Arguments, c.WithWindows);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, c.Stderr);
    auto lAfter = Entries(r.Home.Path(), {});
    if (c.Logged) {
      const QString lData = r.DataFile("");
      for (const QString &lMade : {lData.chopped(1), QFileInfo(lData.chopped(1)).absolutePath(),
                                   r.DataFile("kelno.log"), r.DataFile("kelno.log.lock")})
        EXPECT_EQ(lAfter.erase(lMade), 1u) << lMade.toStdString();
    }
    EXPECT_EQ(lAfter, lBefore);
  }
}
