// A command line that asks for unattended work and cannot run as written
// runs nothing: not the gallery file's own folders in place of a mistyped
// one, not a run without its file. It exits non-zero and says each error on
// standard error, as the log does.

#include "KelnoRun.h"

#include <QDir>
#include <QFileInfo>

TEST(KelnoCommandLine, ACommandLineWithAnErrorRunsNothingAndSaysWhy)
{
  const QString kUnknown = QStringLiteral("Kelno: Error: Unknown command line option ");
  const QString kNoSource =
      QStringLiteral("Kelno: Error: No valid source folder specified for -source command line option.");
  const QString kNoTarget = QStringLiteral("Kelno: Error: No target folder specified for -target command line option.");
  const QString kNoFile = QStringLiteral("Kelno: Error: No settings filename specified on command line.");
  // "%h": the home folder; "%g": the gallery file, whose own source is
  // "%h/own" and whose own target is "%h/web"; "%p": "%h/photos".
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
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun r;
    const QString lHome = r.Home.Path();
    for (const char *lFolder : {"own", "photos"}) {
      QDir().mkpath(r.Home.File(QLatin1String(lFolder)));
      MakePhoto(r.Home.File(QLatin1String(lFolder) + QStringLiteral("/harbour.jpg")), 64, 48);
    }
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
          .replace(QStringLiteral("%h"), lHome);
    };
    // Kelno's own data and options aside (the log says what happened).
    const QStringList lOwn = {r.Home.File(QStringLiteral(".local")), r.Home.File(QStringLiteral(".config"))};
    const auto lBefore = Snapshot(lHome, lOwn);
    QStringList lArguments;
    for (const QString &a : c.Arguments)
      lArguments << lExpand(a);
    r.Run(lArguments, c.WithWindows);

    EXPECT_EQ(r.ExitCode, 1);
    QStringList lExpected;
    for (const QString &l : c.Stderr)
      lExpected << lExpand(l);
    EXPECT_EQ(r.Stderr, lExpected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const QStringList lLog = r.LogLines();
    EXPECT_TRUE(lLog.last().endsWith(QStringLiteral(" Nothing was done: the command line has errors.")))
        << lLog.join(QLatin1Char('\n')).toStdString();
    // Nothing made, nothing changed: no gallery, no database.
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("web"))));
    const auto lAfter = Snapshot(lHome, lOwn);
    for (const auto &[lPath, lStamp] : lAfter)
      EXPECT_EQ(lBefore.count(lPath) ? lBefore.at(lPath) : QString(), lStamp) << lPath.toStdString();
    EXPECT_EQ(lAfter.size(), lBefore.size());
    EXPECT_FALSE(QFileInfo::exists(r.DataFile("kelno.sqlite")));
  }
}
