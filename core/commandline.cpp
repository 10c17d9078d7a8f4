#include "core/commandline.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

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

// A word that begins as an option does: it is never taken as a folder, so
// that "-target -p" cannot write the gallery into "./-p". A folder whose name
// begins so is named "./-p".
bool IsOptionArgument(const QString &aArgument)
{
  return aArgument.startsWith(QLatin1Char('-'));
}

// A word as the error shows it: an empty or blank one in quotes.
QString ShownArgument(const QString &aArgument)
{
  if (aArgument.isEmpty() || aArgument.trimmed() != aArgument)
    return QLatin1Char('"') + aArgument + QLatin1Char('"');
  return aArgument;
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
const QString kTwice = QStringLiteral("The %1 option is given more than once; give it one folder.");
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

// "-source FOLDER": the folder, or the error that takes its place. Left
// out, the pictures of the file's own folder would be taken.
void ParseSourceFolder(const QStringList &aArguments, qsizetype &i)
{
  const bool lIsLast = i == aArguments.size() - 1;
  const QString lValue = lIsLast ? QString() : aArguments[i + 1];
  if (!lIsLast && !IsOptionArgument(lValue) && QFileInfo(lValue).isDir()) {
    CommandLineSourceFolder = lValue;
    CommandLineOptions |= CommandLineBit(coSourceFolder);
    ++i;
    return;
  }
  // An unattended run refuses to start on it: the gallery file's own folder
  // would be the wrong pictures. A folder given is named.
  CommandLineSourceFolder.clear();
  if (lIsLast || IsOptionArgument(lValue)) {
    LogError(kNoSourceFolder);
    return;
  }
  ++i; // the missing folder is this option's value, not an option of its own
  if (lValue.trimmed().isEmpty()) {
    LogError(kNoSourceFolder);
    return;
  }
  LogError(kNoSourceFolder.chopped(1) + QStringLiteral(": the folder \"%1\" does not exist.").arg(lValue));
  CommandLineMissingSourceFolder = lValue;
}

// "-target FOLDER": the folder need not exist yet.
void ParseTargetFolder(const QStringList &aArguments, qsizetype &i)
{
  const qsizetype lCount = aArguments.size();
  const bool lIsLast = i == lCount - 1;
  const QString lValue = lIsLast ? QString() : aArguments[i + 1];
  CommandLineTargetFolder.clear();
  if (lIsLast || IsOptionArgument(lValue)) {
    LogError(kNoTargetFolder);
    return;
  }
  ++i;
  // "-target g.kln": the folder is missing, and the gallery file was taken
  // for it. Nothing runs: the file's own target is not the one the script
  // meant.
  const bool lFileTaken = i == lCount - 1 && IsGalleryOrStyleFile(lValue) && !QFileInfo(lValue).isDir();
  if (lFileTaken || lValue.trimmed().isEmpty()) {
    LogError(kNoTargetFolder);
    return;
  }
  CommandLineTargetFolder = lValue;
  CommandLineOptions |= CommandLineBit(coTargetFolder);
}

// The last word, when it is no option: the file or folder to open.
void ParseLastArgument(const QString &aArgument)
{
  if (IsGalleryOrStyleFile(aArgument))
    CommandLineGalleryFileName = aArgument;
  else if (QFileInfo(aArgument).isDir())
    // Remembered as the last folder shown, so it must mean the same from
    // wherever the next start is made.
    CommandLineFolder = QDir::cleanPath(QDir::current().absoluteFilePath(aArgument));
  else if (IsOptionArgument(aArgument))
    LogError(QStringLiteral("Unknown command line option ") + aArgument);
}

// The options that create something; "-p" and "-m" work on what they create.
constexpr TCommandLineOptions kCreateOptions =
    CommandLineBit(coThumbnails) | CommandLineBit(coImages) | CommandLineBit(coHTML);

// What the line as a whole cannot do, found before anything starts: each
// is an error, so that nothing runs and nothing is written but the log.
void CheckWholeLine(bool aUnattended, bool aWithDisplay)
{
  // Work asked for without windows, and no file to do it with: said once,
  // where no other error already took the file's place.
  if (HasOption(CommandLineOptions, coNoGUI) && (CommandLineOptions & kWorkOptions) != 0
      && CommandLineGalleryFileName.isEmpty() && !CommandLineHadErrors)
    LogError(kNoSettingsFile);
  if (!CommandLineGalleryFileName.isEmpty())
    if (const QString lProblem = CommandLineFileProblem(); !lProblem.isEmpty())
      LogError(lProblem);
  if (aUnattended && (CommandLineOptions & kCreateOptions) == 0)
    LogError(WorkWithoutTasks(CommandLineOptions));
  // The log opens in a program of the desktop, which cron and ssh have not.
  if (HasOption(CommandLineOptions, coShowLog) && HasOption(CommandLineOptions, coNoGUI) && !aWithDisplay)
    LogError(QStringLiteral("-l opens the log when the work is done, which needs a display; there is none. The log "
                            "is \"%1\".")
                 .arg(LogFileName()));
}

} // namespace

void ParseCommandLineArguments(const QStringList &aArguments, bool aWithDisplay)
{
  SetCommandLineProcessing(false);
  CommandLineOptions = 0;
  CommandLineHadErrors = false;
  CommandLineGalleryFileName.clear();
  CommandLineMissingSourceFolder.clear();
  bool lSourceGiven = false, lTargetGiven = false;
  const qsizetype lCount = aArguments.size();
  for (qsizetype i = 0; i < lCount; ++i) {
    const QString &lArgument = aArguments[i];
    if (const TOptionArgument *lOption = FindOption(lArgument)) {
      CommandLineOptions |= lOption->Options;
    } else if (SameOption(lArgument, "-source") || SameOption(lArgument, "-target")) {
      // A script that names two folders means one of them; which is not for
      // Kelno to guess.
      const bool lSource = SameOption(lArgument, "-source");
      bool &lGiven = lSource ? lSourceGiven : lTargetGiven;
      if (lGiven)
        LogError(kTwice.arg(lSource ? QStringLiteral("-source") : QStringLiteral("-target")));
      lGiven = true;
      if (lSource)
        ParseSourceFolder(aArguments, i);
      else
        ParseTargetFolder(aArguments, i);
    } else if (i == lCount - 1) {
      ParseLastArgument(lArgument);
    } else {
      LogError(QStringLiteral("Unknown command line option ") + ShownArgument(lArgument));
    }
  }
  // Without a user interface the program always closes.
  if (HasOption(CommandLineOptions, coNoClose) && HasOption(CommandLineOptions, coNoGUI))
    CommandLineOptions &= TCommandLineOptions(~CommandLineBit(coNoClose));
  // Switched on last: its log lines go to standard error too, which the
  // parse's errors have reached already.
  const bool lUnattended = (CommandLineOptions & kUnattendedOptions) != 0 && !CommandLineGalleryFileName.isEmpty();
  CheckWholeLine(lUnattended, aWithDisplay);
  SetCommandLineProcessing(lUnattended);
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
                          "the work runs unattended. -p, -m and -n do nothing alone: with a gallery file but without\n"
                          "-a, -t, -i or -h the line is refused. A line with an error (an unknown word, -source or\n"
                          "-target without a folder or given twice, a gallery file that is not there) runs nothing,\n"
                          "opens no window and exits 1; the log and standard error say why. A word that begins with\n"
                          "\"-\" is never a folder: name such a folder \"./-name\". A folder opens in the Image\n"
                          "Explorer.\n"
                          "A gallery or style file that this account has not saved or allowed as it now is (one\n"
                          "from elsewhere, or one changed in an editor) gets none of its run commands, the files it\n"
                          "names, its target folder or its unusual names until it is allowed: in the designer, or\n"
                          "with --allow FILE where there is no display.\n");
  return lText;
}

bool RefuseFaultyCommandLine()
{
  if (!CommandLineHadErrors)
    return false;
  WriteMessageToLogFile(QStringLiteral("Nothing was done: the command line has errors."), true);
  return true;
}

QString CommandLineFileProblem()
{
  if (CommandLineProcessing && CommandLineGalleryFileName.isEmpty())
    return kNoSettingsFile;
  const QFileInfo lFile(CommandLineGalleryFileName);
  if (lFile.isDir())
    return QStringLiteral("\"%1\" specified on the command line is a folder, not a gallery or style file.")
        .arg(CommandLineGalleryFileName);
  if (!lFile.isFile())
    return QStringLiteral("Filename \"%1\" specified on the command line does not exist.")
        .arg(CommandLineGalleryFileName);
  return QString();
}

QString WorkWithoutTasks(TCommandLineOptions aOptions)
{
  const struct {
    TCommandLineOption Option;
    const char *Does;
  } kNeedTasks[] = {{coPublish, "-p publishes"}, {coMultiFolder, "-m processes folders"}};
  QStringList lAsked;
  for (const auto &n : kNeedTasks)
    if (HasOption(aOptions, n.Option))
      lAsked << QLatin1String(n.Does);
  if (!lAsked.isEmpty())
    return QStringLiteral("Nothing was created or published: ") + lAsked.join(QStringLiteral(" and "))
           + QStringLiteral(" only together with -a, -t, -i or -h.");
  if (HasOption(aOptions, coNoGUI) && (aOptions & kCreateOptions) == 0)
    return QStringLiteral("Nothing was created: -n works on the gallery file only together with -a, -t, -i or -h.");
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
