#include "core/commandline.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TCommandLineOptions CommandLineOptions = 0;
QString CommandLineGalleryFileName;
QString CommandLineFolder;
QString CommandLineSourceFolder;
QString CommandLineMissingSourceFolder;
QString CommandLineTargetFolder;
bool CommandLineHadErrors = false;

namespace {

struct TOptionArgument {
  const char *Short;
  const char *Long;
  TCommandLineOptions Options;
  const char *Help;
};

// In the order they are tested.
const TOptionArgument kOptions[] = {
    {"-a", "--all", CommandLineBit(coThumbnails) | CommandLineBit(coImages) | CommandLineBit(coHTML),
     "create the gallery's thumbnails, images and pages"},
    {"-d", "--dontclose", CommandLineBit(coNoClose), "keep Kelno open when the work is done"},
    {"-i", "--images", CommandLineBit(coImages), "create the gallery's images"},
    {"-h", "--html", CommandLineBit(coHTML), "create the gallery's pages"},
    {"-l", "--log", CommandLineBit(coShowLog), "show the log when the work is done"},
    {"-m", "--multifolder", CommandLineBit(coMultiFolder),
     "create the galleries of several folders with -a, -t, -i or -h"},
    {"-n", "--nogui", CommandLineBit(coNoGUI), "work without windows, then close"},
    {"-p", "--publish", CommandLineBit(coPublish), "publish the gallery that -a, -t, -i or -h creates"},
    {"-t", "--thumbnails", CommandLineBit(coThumbnails), "create the gallery's thumbnails"},
};

// The options with a value, and those that answer and end the program.
const struct {
  const char *Syntax;
  const char *Help;
} kOtherOptions[] = {
    {"-source FOLDER", "take the pictures from FOLDER"},
    {"-target FOLDER", "write the gallery to FOLDER"},
    {"--allow FILE", "allow the gallery or style file FILE (and each other file named) as the designer's "
                     "\"Allow\" does: print what it asks for, take it from now on, and exit"},
    {"--help", "show these options and exit"},
    {"--version", "show the version and exit"},
};

// Options that make the run unattended when a gallery file is named.
constexpr TCommandLineOptions kUnattendedOptions = CommandLineBit(coThumbnails) | CommandLineBit(coImages)
                                                   | CommandLineBit(coMultiFolder) | CommandLineBit(coHTML)
                                                   | CommandLineBit(coPublish) | CommandLineBit(coNoGUI);
static_assert(kUnattendedOptions == 0x21F);

bool SameOption(const QString &aArgument, const char *aOption)
{
  return aArgument.compare(QLatin1String(aOption), Qt::CaseInsensitive) == 0;
}

const TOptionArgument *FindOption(const QString &aArgument)
{
  for (const TOptionArgument &o : kOptions)
    if (SameOption(aArgument, o.Short) || SameOption(aArgument, o.Long))
      return &o;
  return nullptr;
}

// An argument that names an option: it is not taken as a value.
bool IsOptionArgument(const QString &aArgument)
{
  return FindOption(aArgument) || SameOption(aArgument, "-source") || SameOption(aArgument, "-target");
}

bool HasExtension(const QString &aFileName, const char *aExtension)
{
  return aFileName.endsWith(QLatin1String(aExtension), Qt::CaseInsensitive);
}

bool IsGalleryOrStyleFile(const QString &aFileName)
{
  return HasExtension(aFileName, ".kln") || HasExtension(aFileName, ".kls");
}

const QString kNoSourceFolder = QStringLiteral("No valid source folder specified for -source command line option.");
const QString kNoTargetFolder = QStringLiteral("No target folder specified for -target command line option.");
const QString kNoSettingsFile = QStringLiteral("No settings filename specified on command line.");

// The log keeps it; whoever typed the line, or the script that holds it,
// reads it where they are.
void LogError(const QString &aMessage)
{
  CommandLineHadErrors = true;
  const QString lLine = QStringLiteral("Error: ") + aMessage;
  WriteMessageToLogFile(lLine, true);
  TellOnStandardError(lLine);
}

// The options that ask for work; "-n" alone asks for none.
constexpr TCommandLineOptions kWorkOptions = kUnattendedOptions & TCommandLineOptions(~CommandLineBit(coNoGUI));

} // namespace

void ParseCommandLineArguments(const QStringList &aArguments)
{
  SetCommandLineProcessing(false);
  CommandLineOptions = 0;
  CommandLineHadErrors = false;
  CommandLineGalleryFileName.clear();
  CommandLineMissingSourceFolder.clear();
  const qsizetype lCount = aArguments.size();
  for (qsizetype i = 0; i < lCount; ++i) {
    const QString &lArgument = aArguments[i];
    const bool lIsLast = i == lCount - 1;
    if (const TOptionArgument *lOption = FindOption(lArgument)) {
      CommandLineOptions |= lOption->Options;
    } else if (SameOption(lArgument, "-source")) {
      // Left out, the pictures of the file's own folder would be taken.
      if (lIsLast) {
        LogError(kNoSourceFolder);
        continue;
      }
      CommandLineSourceFolder = aArguments[i + 1];
      if (QFileInfo(CommandLineSourceFolder).isDir()) {
        CommandLineOptions |= CommandLineBit(coSourceFolder);
        ++i;
      } else {
        // An unattended run refuses to start on it: the gallery file's own
        // folder would be the wrong pictures. A folder given is named.
        if (IsOptionArgument(aArguments[i + 1]))
          LogError(kNoSourceFolder);
        else
          LogError(kNoSourceFolder.chopped(1)
                   + QStringLiteral(": the folder \"%1\" does not exist.").arg(aArguments[i + 1]));
        CommandLineMissingSourceFolder = CommandLineSourceFolder;
        CommandLineSourceFolder.clear();
        // The missing folder is this option's value, not an option of its own.
        if (!IsOptionArgument(aArguments[i + 1]))
          ++i;
      }
    } else if (SameOption(lArgument, "-target")) {
      // "-target g.kln": the folder is missing, and the gallery file would
      // be taken for it. Nothing runs: the file's own target is not the one
      // the script meant.
      if (lIsLast
          || (i + 1 == lCount - 1 && IsGalleryOrStyleFile(aArguments[i + 1])
              && !QFileInfo(aArguments[i + 1]).isDir())) {
        LogError(kNoTargetFolder);
        CommandLineTargetFolder.clear();
        ++i;
        continue;
      }
      CommandLineTargetFolder = aArguments[i + 1];
      if (!CommandLineTargetFolder.trimmed().isEmpty()) {
        CommandLineOptions |= CommandLineBit(coTargetFolder);
        ++i;
      } else {
        LogError(kNoTargetFolder);
        CommandLineTargetFolder.clear();
      }
    } else if (lIsLast) {
      if (IsGalleryOrStyleFile(lArgument))
        CommandLineGalleryFileName = lArgument;
      else if (QFileInfo(lArgument).isDir())
        // Remembered as the last folder shown, so it must mean the same from
        // wherever the next start is made.
        CommandLineFolder = QDir::cleanPath(QDir::current().absoluteFilePath(lArgument));
    } else {
      LogError(QStringLiteral("Unknown command line option ") + lArgument);
    }
  }
  // Without a user interface the program always closes.
  if (HasOption(CommandLineOptions, coNoClose) && HasOption(CommandLineOptions, coNoGUI))
    CommandLineOptions &= TCommandLineOptions(~CommandLineBit(coNoClose));
  // Work asked for without windows, and no file to do it with: said once,
  // where no other error already took the file's place.
  if (HasOption(CommandLineOptions, coNoGUI) && (CommandLineOptions & kWorkOptions) != 0
      && CommandLineGalleryFileName.isEmpty() && !CommandLineHadErrors)
    LogError(kNoSettingsFile);
  SetCommandLineProcessing((CommandLineOptions & kUnattendedOptions) != 0 && !CommandLineGalleryFileName.isEmpty());
}

QString CommandLineUsage()
{
  const auto lLine = [](const QString &aSyntax, const char *aHelp) {
    return QStringLiteral("  %1 %2\n").arg(aSyntax, -20).arg(QLatin1String(aHelp));
  };
  QString lText = QStringLiteral("Usage: Kelno [OPTION]... [GALLERY.kln | STYLE.kls | FOLDER]\n");
  for (const TOptionArgument &o : kOptions)
    lText += lLine(QLatin1String(o.Short) + QStringLiteral(", ") + QLatin1String(o.Long), o.Help);
  for (const auto &o : kOtherOptions)
    lText += lLine(QLatin1String(o.Syntax), o.Help);
  lText += QStringLiteral("A gallery or style file opens in the gallery designer; with -a, -t, -i, -h, -m, -p or -n\n"
                          "the work runs unattended. -p and -m do nothing alone: without -a, -t, -i or -h the run\n"
                          "fails, as an unattended run whose -source folder does not exist does. A folder opens in\n"
                          "the Image Explorer.\n"
                          "A gallery or style file that this account has not saved or allowed as it now is (one\n"
                          "from elsewhere, or one changed in an editor) gets none of its run commands, the files it\n"
                          "names, its target folder or its unusual names until it is allowed: in the designer, or\n"
                          "with --allow FILE where there is no display.\n");
  return lText;
}

void ParseCommandLineArguments()
{
  ParseCommandLineArguments(QCoreApplication::arguments().mid(1));
}

bool RefuseFaultyCommandLine()
{
  if (!CommandLineHadErrors || (CommandLineOptions & kUnattendedOptions) == 0)
    return false;
  WriteMessageToLogFile(QStringLiteral("Nothing was done: the command line has errors."), true);
  return true;
}

QString CommandLineFileProblem()
{
  if (CommandLineProcessing && CommandLineGalleryFileName.isEmpty())
    return kNoSettingsFile;
  if (!QFileInfo(CommandLineGalleryFileName).isFile())
    return QStringLiteral("Filename \"%1\" specified on the command line does not exist.")
        .arg(CommandLineGalleryFileName);
  return QString();
}

namespace {

// The file opens for the user to work on: which pictures it shows is said.
void TellSourceFolderInstead()
{
  const QString lOwn = GalleryFileService().SourceFolder().trimmed();
  if (!lOwn.isEmpty() && QFileInfo(lOwn).isDir())
    WriteMessageToLogFile(QStringLiteral("Warning: The gallery file's source folder \"%1\" is used instead of \"%2\".")
                              .arg(lOwn, CommandLineMissingSourceFolder),
                          true);
}

} // namespace

bool OpenCommandLineFile()
{
  const QString lMessage = CommandLineFileProblem();
  if (!lMessage.isEmpty())
    KelnoException(lMessage);
  // Unattended, the gallery file's own folder would be published in place
  // of the one the script named.
  if (CommandLineProcessing && !CommandLineMissingSourceFolder.isEmpty())
    KelnoException(QStringLiteral("The gallery was not created: the source folder \"%1\" given after -source does "
                                  "not exist.")
                       .arg(CommandLineMissingSourceFolder));

  const QString lFileName = CommandLineGalleryFileName;
  bool lLoaded = false;
  if (HasExtension(lFileName, ".kln")) {
    GalleryFileService().OpenKelnoFile(lFileName, false, false);
    lLoaded = true;
  } else if (HasExtension(lFileName, ".kls")) {
    SetUnnamedGallery();
    ResetAllGallerySettings();
    GalleryFileService().OpenKelnoFile(lFileName, true, false);
    GalleryFileService().SaveNewGalleryBaseline();
    lLoaded = true;
  }
  CommandLineGalleryFileName.clear();
  if (HasOption(CommandLineOptions, coSourceFolder) && QFileInfo(CommandLineSourceFolder).isDir())
    GalleryFileService().SetSourceFolder(CommandLineSourceFolder);
  else if (lLoaded && !CommandLineMissingSourceFolder.isEmpty())
    TellSourceFolderInstead();
  if (HasOption(CommandLineOptions, coTargetFolder)) {
    // From where Kelno was started, as a shell user means it.
    const QString lTarget = QDir::cleanPath(QDir::current().absoluteFilePath(CommandLineTargetFolder));
    Settings.TargetFolderType = tftOther;
    Settings.TargetFolder = lTarget;
    ReleaseHeldTarget(); // the user's own
    // A batch writes below its own target; the window that would choose it
    // is not there in an unattended run.
    if (HasOption(CommandLineOptions, coMultiFolder)) {
      Settings.MFTargetFolderType = tftOther;
      Settings.MFTargetFolder = lTarget;
      ReleaseHeldTarget(hkTargetTree);
    }
  }
  return lLoaded;
}
