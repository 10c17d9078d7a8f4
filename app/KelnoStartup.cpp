/*
 * Takes the program from its arguments to its exit code. RunKelno first settles what needs no
 * application object: information options, a faulty command line, a missing display. It then
 * starts the modules, builds the application in an inner block, and either allows files or calls
 * RunApplication, which creates the windows and serves events. Shutdown mirrors this: windows and
 * data modules go first, then the application, then the modules.
 */
#include "app/KelnoStartup.h"

#include "app/AllowFromCommandLine.h"
#include "app/KelnoHooks.h"
#include "app/KelnoModules.h"
#include "core/CoreWindowsUI.h"
#include "core/FrmSplash.h"
#include "core/Globals.h"
#include "core/KelnoApplication.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/TwFileVersion.h"
#include "core/commandline.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/FrmSelectMovieFrame.h"
#include "imaging/ImgUtils.h"
#include "platform/RuntimeFolder.h"
#include "platform/X11Desktop.h"

#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr char kApplicationTitle[] = "Kelno Image Zed Ired Ozizize";

// Reads the raw arguments, because ChooseOffscreenPlatform needs the answer before the command
// line is parsed.
bool AsksForNoGUI(int argc, char **argv)
{
  for (int i = 1; i < argc; ++i)
    if (strcasecmp(argv[i], "-n") == 0 || strcasecmp(argv[i], "--nogui") == 0)
      return true;
  return false;
}

// "--help" and "--version" answer on standard output and end the program
// before it needs a display; the exit code, or nothing for an ordinary start.
std::optional<int> AnswerInfoOption(int argc, char **argv)
{
  // The first match wins: "--version --help" prints only the version. Other arguments are skipped
  // unchecked.
  for (int i = 1; i < argc; ++i) {
    QString lText;
    if (strcasecmp(argv[i], "--help") == 0)
      lText = CommandLineUsage();
    else if (strcasecmp(argv[i], "--version") == 0)
      lText = QStringLiteral("Kelno %1\n")
                  .arg(FileVersionToString(ParseFileVersion(QStringLiteral(KELNO_APP_VERSION)), true));
    else
      continue;
    std::fputs(lText.toLocal8Bit().constData(), stdout);
    // Output is buffered, so a full disk or closed pipe may show only at the flush; it then gives
    // exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}

// Needs a living application object, since the font database and theme icons depend on it.
void InitializeApplication(QApplication &aApp)
{
  aApp.setOrganizationName(QStringLiteral("Tarnwick"));
  aApp.setApplicationName(QStringLiteral("Kelno"));
  aApp.setApplicationVersion(QStringLiteral(KELNO_APP_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("kelno"));
  QApplication::setWindowIcon(KelnoWindowIcon());
  // Qt silently substitutes a font it cannot find, so the default font is replaced only when this
  // one is installed.
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
    QApplication::setFont(QFont(QStringLiteral("Tahoma")));
  aApp.setApplicationDisplayName(QLatin1String(kApplicationTitle));
}

// The windows and modules the application owns, destroyed in reverse order.
struct TApplicationObjects {
  std::unique_ptr<TFormImageExplorer> FormImageExplorer;
  std::unique_ptr<TDataModule1> DataModule1;
  std::unique_ptr<TDataModIE> DataModIE;

  // Members would be destroyed in this same order anyway; the destructor is there to fit
  // RemoveHooks in while the explorer, whose pointer a hook keeps, still exists. After a failed
  // start some members are still null, and resetting those does nothing.
  ~TApplicationObjects()
  {
    DataModIE.reset();
    DataModule1.reset();
    RemoveHooks();
    FormImageExplorer.reset();
  }
};

// A failure while the first windows are created ends the program.
int ReportStartFailure(std::exception_ptr aError, bool aWithGUI)
{
  // Rethrown only to sort the error by type; each handler reports to standard error.
  try {
    std::rethrow_exception(aError);
  } catch (const EKelnoException &e) {
    std::fprintf(stderr, "Kelno: %s\n", e.what()); // already logged
  } catch (const std::exception &e) {
    WriteMessageToLogFile(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), true);
    std::fprintf(stderr, "Kelno: %s\n", e.what());
  } catch (...) {
    WriteMessageToLogFile(QStringLiteral("Error: Unknown exception"), true);
    std::fputs("Kelno: unknown exception\n", stderr);
  }
  // The user gets the error as well, but only with a user interface and outside command-line
  // processing.
  if (aWithGUI && !CommandLineProcessing)
    RunGuarded([&] { std::rethrow_exception(aError); });
  return kExitCodeTerminated;
}

int RunApplication(QApplication &aApp)
{
  const bool lWithGUI = !HasOption(CommandLineOptions, coNoGUI);
  // Without a user interface nobody can answer a question (a damaged or
  // read-only database at start): each one answers itself and is logged.
  std::optional<TScopedDialogService> lNoWindows;
  if (!lWithGUI)
    lNoWindows.emplace(&CommandLineDialogService());
  std::unique_ptr<TFormSplash> lSplash;
  if (lWithGUI) {
    // Paired with restoreOverrideCursor below, which is also reached after a failure because the
    // exception is caught and kept.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lSplash = std::make_unique<TFormSplash>();
    lSplash->show();
    lSplash->repaint();
    // Lets the splash appear while clicks and keys wait, as no window exists yet to take them.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

  // Declared after lNoWindows and so destroyed before it: questions asked during clean-up still
  // answer themselves.
  TApplicationObjects lObjects;
  std::exception_ptr lError;
  try {
    // The hooks need the explorer's pointer, and the data modules come after so that the hooks are
    // in place while they are built.
    lObjects.FormImageExplorer = std::make_unique<TFormImageExplorer>();
    InstallHooks(lObjects.FormImageExplorer.get());
    lObjects.DataModule1 = std::make_unique<TDataModule1>();
    lObjects.DataModIE = std::make_unique<TDataModIE>();
    lObjects.DataModIE->ImageSizeReader = GetImageSize;
  } catch (...) {
    // Kept for later, so that the splash and the wait cursor are gone before any message appears.
    lError = std::current_exception();
  }
  if (lWithGUI) {
    QApplication::restoreOverrideCursor();
    lSplash.reset();
  }
  if (lError)
    return ReportStartFailure(lError, lWithGUI);

  // The event loop starts even when the explorer chooses to stay hidden.
  if (lWithGUI && lObjects.FormImageExplorer->ShowAtStart())
    lObjects.FormImageExplorer->show();
  return aApp.exec();
}

} // namespace

QIcon KelnoWindowIcon()
{
  QIcon lShipped;
  const QDir lSizes(KelnoShippedDataPath() + QStringLiteral("../icons/hicolor"));
  // Each folder is one icon size, for example 48x48/apps/kelno.png. If the base folder does not
  // exist the list is empty and the fallback stays a null icon.
  for (const QString &lSize : lSizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString lFile = lSizes.filePath(lSize + QStringLiteral("/apps/kelno.png"));
    if (QFileInfo::exists(lFile))
      lShipped.addFile(lFile);
  }
  return QIcon::fromTheme(QStringLiteral("kelno"), lShipped);
}

void ChooseOffscreenPlatform(int argc, char **argv)
{
  // With a display that answers, -n and --allow keep the normal platform.
  if ((AsksForNoGUI(argc, argv) || AsksToAllow(argc, argv)) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
      && !DisplayReachable())
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunKelno(int &argc, char **argv)
{
  if (const std::optional<int> lExitCode = AnswerInfoOption(argc, argv))
    return *lExitCode;
  const bool lAllow = AsksToAllow(argc, argv);
  if (lAllow && !AllowNamesAFile(argc, argv))
    return 1;
  if (!lAllow) {
    // Before anything else: a line that cannot run as written runs nothing,
    // opens no window and writes nothing but the log that says why.
    QStringList lArguments;
    for (int i = 1; i < argc; ++i)
      lArguments << QString::fromLocal8Bit(argv[i]);
    // Asked once for both uses below. A run with -n passes the later display test because
    // ChooseOffscreenPlatform has already set QT_QPA_PLATFORM.
    const bool lDisplay = DisplayReachable();
    ParseCommandLineArguments(lArguments, lDisplay);
    if (RefuseFaultyCommandLine())
      return 1;
    // Without a display Qt ends the process before any clean-up could run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !lDisplay) {
      std::fputs("Kelno: no display to show its windows on; use -n for a run without a user interface.\n", stderr);
      return 1;
    }
  }
  // The returns above come before this call, so they leave no module to finalise.
  InitializeModules();
  int lExitCode = 0;
  // Declared outside the block, so it outlives the application and FinalizeModules.
  const TMadeRuntimeFolder lRuntimeFolder;
  {
    // The browser engine that renders web pages as pictures shares OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PreferFFmpegMediaBackend();
    // Built only now because Qt wants the context-sharing attribute set before the application
    // object exists.
    TKelnoApplication lApp(argc, argv);
    if (!lAllow)
      InstallCoreWindows();
    InitializeApplication(lApp);
    lExitCode = lAllow ? AllowNamedFiles(argc, argv) : RunApplication(lApp);
  }
  // Runs after the block has destroyed the application and its windows, so window places are saved
  // once no window can change them.
  FinalizeModules();
  return lExitCode;
}
