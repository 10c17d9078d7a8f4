#include "core/commandline.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <QCoreApplication>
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
};

// In the order they are tested.
const TOptionArgument kOptions[] = {
  {"-a", "--all", CommandLineBit(coThumbnails) | CommandLineBit(coImages) | CommandLineBit(coHTML)},
  {"-d", "--dontclose", CommandLineBit(coNoClose)},
  {"-i", "--images", CommandLineBit(coImages)},
  {"-h", "--html", CommandLineBit(coHTML)},
  {"-l", "--log", CommandLineBit(coShowLog)},
  {"-m", "--multifolder", CommandLineBit(coMultiFolder)},
  {"-n", "--nogui", CommandLineBit(coNoGUI)},
  {"-p", "--publish", CommandLineBit(coPublish)},
  {"-t", "--thumbnails", CommandLineBit(coThumbnails)},
};

// Options that make the run unattended when a gallery file is named.
constexpr TCommandLineOptions kUnattendedOptions = CommandLineBit(coThumbnails) | CommandLineBit(coImages) |
                                                   CommandLineBit(coMultiFolder) | CommandLineBit(coHTML) |
                                                   CommandLineBit(coPublish) | CommandLineBit(coNoGUI);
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

bool HasExtension(const QString &aFileName, const char *aExtension)
{
  return aFileName.endsWith(QLatin1String(aExtension), Qt::CaseInsensitive);
}

bool IsGalleryOrStyleFile(const QString &aFileName)
{
  return HasExtension(aFileName, ".kln") || HasExtension(aFileName, ".kls");
}

void LogError(const QString &aMessage)
{
  CommandLineHadErrors = true;
  WriteMessageToLogFile(QStringLiteral("Error: ") + aMessage, true);
}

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
      if (lIsLast)
        continue;
      CommandLineSourceFolder = aArguments[i + 1];
      if (QFileInfo(CommandLineSourceFolder).isDir()) {
        CommandLineOptions |= CommandLineBit(coSourceFolder);
        ++i;
      } else {
        LogError(QStringLiteral("No valid source folder specified for -source command line option."));
        CommandLineMissingSourceFolder = CommandLineSourceFolder;
        CommandLineSourceFolder.clear();
      }
    } else if (SameOption(lArgument, "-target")) {
      if (lIsLast)
        continue;
      CommandLineTargetFolder = aArguments[i + 1];
      if (!CommandLineTargetFolder.trimmed().isEmpty()) {
        CommandLineOptions |= CommandLineBit(coTargetFolder);
        ++i;
      } else {
        LogError(QStringLiteral("No target folder specified for -target command line option."));
        CommandLineTargetFolder.clear();
      }
    } else if (lIsLast) {
      if (IsGalleryOrStyleFile(lArgument))
        CommandLineGalleryFileName = lArgument;
      else if (QFileInfo(lArgument).isDir())
        CommandLineFolder = lArgument;
    } else {
      LogError(QStringLiteral("Unknown command line option ") + lArgument);
    }
  }
  // Without a user interface the program always closes.
  if (HasOption(CommandLineOptions, coNoClose) && HasOption(CommandLineOptions, coNoGUI))
    CommandLineOptions &= TCommandLineOptions(~CommandLineBit(coNoClose));
  SetCommandLineProcessing((CommandLineOptions & kUnattendedOptions) != 0 && !CommandLineGalleryFileName.isEmpty());
}

void ParseCommandLineArguments()
{
  ParseCommandLineArguments(QCoreApplication::arguments().mid(1));
}

QString CommandLineFileProblem()
{
  if (CommandLineProcessing && CommandLineGalleryFileName.isEmpty())
    return QStringLiteral("No settings filename specified on command line.");
  if (!QFileInfo(CommandLineGalleryFileName).isFile())
    return QStringLiteral("Filename \"%1\" specified on the command line does not exist.")
        .arg(CommandLineGalleryFileName);
  return QString();
}

bool OpenCommandLineFile()
{
  const QString lMessage = CommandLineFileProblem();
  if (!lMessage.isEmpty())
    KelnoException(lMessage);

  const QString lFileName = CommandLineGalleryFileName;
  bool lLoaded = false;
  if (HasExtension(lFileName, ".kln")) {
    GalleryFileService().OpenKelnoFile(lFileName, false, false);
    lLoaded = true;
  } else if (HasExtension(lFileName, ".kls")) {
    SetUnnamedGallery();
    ResetAllGallerySettings();
    GalleryFileService().OpenKelnoFile(lFileName, true, false);
    GalleryFileService().SaveKelnoFile(NewKelnoFile, false, true);
    lLoaded = true;
  }
  CommandLineGalleryFileName.clear();
  if (HasOption(CommandLineOptions, coSourceFolder) && QFileInfo(CommandLineSourceFolder).isDir())
    GalleryFileService().SetSourceFolder(CommandLineSourceFolder);
  if (HasOption(CommandLineOptions, coTargetFolder)) {
    Settings.TargetFolderType = tftOther;
    Settings.TargetFolder = CommandLineTargetFolder;
  }
  return lLoaded;
}
