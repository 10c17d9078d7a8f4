#include "explorer/FrmImageExplorer.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/ProgramOptions.h"
#include "core/commandline.h"
#include "core/twshared/TwUtils.h"
#include "core/UserDefs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstdio>

namespace {

// The tasks the command line asks for, as the log names them.
struct TCommandLineTask {
  TCommandLineOption Option;
  const char *Text;
};
constexpr TCommandLineTask kTasks[] = {
    {coThumbnails, "thumbnails"}, {coImages, "images"},
    {coHTML, "HTML pages"},       {coMultiFolder, "multi-folder processing"},
    {coPublish, "publishing"},
};

QString RequestedTasks()
{
  QStringList lTasks;
  for (const TCommandLineTask &t : kTasks)
    if (HasOption(CommandLineOptions, t.Option))
      lTasks << QLatin1String(t.Text);
  return lTasks.isEmpty() ? QStringLiteral("none") : lTasks.join(QStringLiteral(", "));
}

// A socket in the user's own runtime folder, so other users' instances never meet it.
QString InstanceServerName()
{
  const QString lRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return lRuntime.isEmpty() ? QLatin1String(kKelnoInstanceName)
                            : lRuntime + QLatin1Char('/') + QLatin1String(kKelnoInstanceName);
}

bool InstanceRunning(const QString &aName)
{
  QLocalSocket lSocket;
  lSocket.connectToServer(aName);
  return lSocket.waitForConnected(200);
}

// Any other failure of the unattended run ends it the same way: logged, then the exit.
void EndCommandLineRun(const QString &aMessage)
{
  try {
    KelnoException(aMessage);
  } catch (const EKelnoException &) {
  }
}

void SaveOptionsSafely()
{
  const struct {
    const char *Name;
    void (*Save)();
  } kSaves[] = {
      {"GUI", SaveGUIOptions}, {"Image Explorer", SaveImageExplorerOptions}, {"environment", SaveEnvironmentOptions}};
  for (const auto &s : kSaves) {
    try {
      s.Save();
    } catch (const std::exception &e) {
      std::fprintf(stderr, "Kelno: the %s options could not be saved: %s\n", s.Name, e.what());
    }
  }
}

} // namespace

TFormImageExplorer::TFormImageExplorer(QWidget *aParent) : QMainWindow(aParent)
{
  setObjectName(QStringLiteral("FormImageExplorer"));
  setWindowTitle(QStringLiteral("Kelno Image Zed Ired Ozizize"));
  FormCreate();
}

TFormImageExplorer::~TFormImageExplorer()
{
  FormDestroy();
}

void TFormImageExplorer::FormCreate()
{
  InitializeGlobals();
  LoadGUIOptions();
  LoadImageExplorerOptions();
  LoadImageDBOptions();
  LoadEnvironmentOptions();
  CreateInstanceServer();
  CreateImageLists();
  FormImageExplorer = this;
  RestoreWindowPlace();
  if (HasOption(CommandLineOptions, coNoGUI))
    setVisible(false);
  PostAppMessage(WM_PERFORM_COMMANDLINE_ACTIONS);
}

void TFormImageExplorer::FormDestroy()
{
  if (FormImageExplorer == this)
    FormImageExplorer = nullptr;
  fInstanceServer.reset();
  StoreWindowPlace();
  SaveOptionsSafely();
  FreeImageLists();
  FinalizeGlobals();
}

// The window's place from the remembered window places, kept on screen.
void TFormImageExplorer::RestoreWindowPlace()
{
  const TFormSettings &f = FormSettings;
  setGeometry(f.ImageExplorerLeft, f.ImageExplorerTop, f.ImageExplorerWidth, f.ImageExplorerHeight);
  SetValidFormPosition(this);
  if (f.ImageExplorerMaximized)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormImageExplorer::StoreWindowPlace()
{
  TFormSettings &f = FormSettings;
  f.ImageExplorerMaximized = isMaximized();
  const QRect lNormal = normalGeometry().isValid() ? normalGeometry() : geometry();
  f.ImageExplorerLeft = lNormal.left();
  f.ImageExplorerTop = lNormal.top();
  f.ImageExplorerWidth = lNormal.width();
  f.ImageExplorerHeight = lNormal.height();
}

void TFormImageExplorer::CreateInstanceServer()
{
  const QString lName = InstanceServerName();
  fInstanceServer = std::make_unique<QLocalServer>();
  fInstanceServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (fInstanceServer->listen(lName))
    return;
  // Another instance holds it; a socket left by a crash is taken over.
  if (!InstanceRunning(lName) && QLocalServer::removeServer(lName) && fInstanceServer->listen(lName))
    return;
  fInstanceServer.reset();
}

void TFormImageExplorer::PostAppMessage(int aMessage)
{
  QMetaObject::invokeMethod(
      this, [this, aMessage] { AppMessage(aMessage); }, Qt::QueuedConnection);
}

void TFormImageExplorer::AppMessage(int aMessage)
{
  switch (aMessage) {
  case WM_PERFORM_COMMANDLINE_ACTIONS: WMPerformCommandLineActions(); break;
  default: break;
  }
}

void TFormImageExplorer::WMPerformCommandLineActions()
{
  if (!CommandLineProcessing) {
    // Without a user interface there is nothing to wait for.
    if (HasOption(CommandLineOptions, coNoGUI)) {
      WriteMessageToLogFile(QStringLiteral("No gallery file named on the command line; nothing to do."), true);
      // A script that mistyped an option must not see success.
      QCoreApplication::exit(CommandLineHadErrors ? 1 : 0);
    }
    return;
  }
  try {
    const QString lFileName = CommandLineGalleryFileName;
    OpenCommandLineFile();
    // The gallery run is not part of this build yet: say what it would do and end as a failure.
    WriteMessageToLogFile(QStringLiteral("Would run: %1 for \"%2\" (source folder \"%3\", target folder \"%4\")")
                              .arg(RequestedTasks(), QFileInfo(lFileName).absoluteFilePath(),
                                   GalleryFileService().SourceFolder(), Settings.TargetFolder));
    KelnoException(QStringLiteral("Creating galleries is not available in this build yet; nothing was created."));
  } catch (const EKelnoException &) {
    // Logged, and the program is ending.
  } catch (const std::exception &e) {
    EndCommandLineRun(QString::fromUtf8(e.what()));
  } catch (...) {
    EndCommandLineRun(QStringLiteral("Unknown exception"));
  }
}
