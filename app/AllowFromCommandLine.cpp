/*
 * Handles the --allow option: finds it among the arguments, collects the other arguments as file
 * names and allows those files one after another. AsksToAllow and AllowNamesAFile look at nothing
 * but the arguments, so they can be called before an application object exists. AllowNamedFiles
 * does the work: it loads the user's options, hands each name to AllowOne and turns the number of
 * successes into the exit code.
 */
#include "app/AllowFromCommandLine.h"

#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/ProgramOptions.h"
#include "core/ShownText.h"
#include "core/twshared/twdialogs.h"

#include <QStringList>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Case is ignored, so "--Allow" counts as the option too and is not taken for a file name.
bool IsAllowOption(const char *aArgument)
{
  return strcasecmp(aArgument, "--allow") == 0;
}

void Print(std::FILE *aStream, const QString &aText)
{
  std::fputs(aText.toLocal8Bit().constData(), aStream);
}

// What the designer's question would show, then whether it is allowed.
bool AllowOne(const QString &aFileName)
{
  try {
    // Runs before anything is printed: when it throws, the handler below prints this file's only
    // lines.
    const TFileFromElsewhere lFile = AllowKelnoFile(aFileName);
    const QString lNamed =
        QStringLiteral("The %1 \"%2\"").arg(SettingsFileKindName(lFile.Kind), ShownText(lFile.FileName));
    if (lFile.Items.empty())
      Print(stdout, lNamed + QStringLiteral(" asks for nothing that Kelno holds back.\n"));
    else
      Print(stdout, lNamed + QStringLiteral(" asks for:\n"));
    for (const THeldItem &i : lFile.Items)
      Print(stdout, QStringLiteral("  ") + ShownText(HeldItemText(i)) + QLatin1Char('\n'));
    Print(stdout, QStringLiteral("Allowed: Kelno takes this version of \"%1\" with all it asks for on this account.\n")
                      .arg(ShownText(lFile.FileName)));
    return true;
  } catch (const std::exception &e) {
    Print(stderr, QStringLiteral("Kelno: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    Print(stdout, QStringLiteral("Not allowed: \"%1\".\n").arg(ShownText(aFileName)));
    return false;
  }
}

// The files as the designer reads them: with the user's options (whether
// gallery files keep run commands, where the shipped pictures lie).
void LoadOptions()
{
  InitializeGlobals();
  LoadGUIOptions();
  LoadImageExplorerOptions();
  LoadImageDBOptions();
  LoadEnvironmentOptions();
}

// Every argument but "--allow" names a file to allow: none is passed over
// unsaid.
QStringList FilesToAllow(int argc, char **argv)
{
  QStringList lFiles;
  for (int i = 1; i < argc; ++i)
    if (!IsAllowOption(argv[i]))
      lFiles << QString::fromLocal8Bit(argv[i]);
  return lFiles;
}

} // namespace

bool AsksToAllow(int argc, char **argv)
{
  for (int i = 1; i < argc; ++i)
    if (IsAllowOption(argv[i]))
      return true;
  return false;
}

bool AllowNamesAFile(int argc, char **argv)
{
  if (!FilesToAllow(argc, argv).isEmpty())
    return true;
  Print(stderr, QStringLiteral("Kelno: --allow needs the gallery or style file to allow.\n"));
  return false;
}

int AllowNamedFiles(int argc, char **argv)
{
  // With no names the last line would compare 0 with 0 and report success, so that case ends here.
  if (!AllowNamesAFile(argc, argv))
    return 1;
  const QStringList lFiles = FilesToAllow(argc, argv);
  // No window can ask anything here.
  TScopedDialogService lNoWindows(&CommandLineDialogService());
  LoadOptions();
  qsizetype lAllowed = 0;
  // A refused file does not stop the rest. With three files and one refused this prints "2 of 3
  // files allowed." and returns 1.
  for (const QString &f : lFiles)
    if (AllowOne(f))
      ++lAllowed;
  // Closes what InitializeGlobals opened in LoadOptions.
  FinalizeGlobals();
  if (lFiles.size() > 1)
    Print(stdout, QStringLiteral("%1 of %2 files allowed.\n").arg(lAllowed).arg(lFiles.size()));
  return lAllowed == lFiles.size() ? 0 : 1;
}
