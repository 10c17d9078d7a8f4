#include "explorer/FrmImageExplorer.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/ProgramOptions.h"
#include "core/commandline.h"
#include "designer/FrmMain.h"
#include "core/twshared/TwUtils.h"
#include "core/UserDefs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstdio>

namespace {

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
  CreateMenus();
  if (HasOption(CommandLineOptions, coNoGUI))
    setVisible(false);
  PostAppMessage(WM_PERFORM_COMMANDLINE_ACTIONS);
}

void TFormImageExplorer::FormDestroy()
{
  // The designer goes first: it may still refer to the explorer.
  delete FormKelnoMainWindow();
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

void TFormImageExplorer::CreateMenus()
{
  QMenu *lFile = menuBar()->addMenu(QStringLiteral("&File"));
  lFile->addAction(QStringLiteral("Zed Ired Ozizize..."), this,
                   [this] { RunGuarded([this] { ShowWebPageCreatorWindow(); }); });
}

void TFormImageExplorer::closeEvent(QCloseEvent *aEvent)
{
  // The designer asks about its unsaved gallery first; Cancel keeps both open.
  TFormKelnoMain *lDesigner = FormKelnoMainWindow();
  Settings.FormWebPageCreatorVisible = lDesigner && lDesigner->isVisible();
  if (Settings.FormWebPageCreatorVisible) {
    if (!lDesigner->close()) {
      aEvent->ignore();
      return;
    }
  }
  QMainWindow::closeEvent(aEvent);
}

void TFormImageExplorer::ShowWebPageCreatorWindow()
{
  ShowFormKelnoMain(true)->activateWindow();
}

void TFormImageExplorer::ExitKelnoFromCommandLine()
{
  if (TFormKelnoMain *lDesigner = FormKelnoMainWindow(); lDesigner && !lDesigner->close())
    return;
  // The exit code below is the last word, not the closing of the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  close();
  QCoreApplication::exit(CommandLineRunTerminated() ? kExitCodeTerminated : 0);
}

void TFormImageExplorer::WMPerformCommandLineActions()
{
  const bool lNoGUI = HasOption(CommandLineOptions, coNoGUI);
  if (!CommandLineProcessing) {
    // A settings file named alone opens in the designer.
    if (!CommandLineGalleryFileName.isEmpty() && CommandLineFileProblem().isEmpty() && !lNoGUI) {
      RunGuarded([this] { PerformDesignerCommandLineActions(); });
      return;
    }
    // Without a user interface there is nothing to wait for.
    if (lNoGUI) {
      WriteMessageToLogFile(QStringLiteral("No gallery file named on the command line; nothing to do."), true);
      // A script that mistyped an option must not see success.
      QCoreApplication::exit(CommandLineHadErrors ? 1 : 0);
    }
    return;
  }
  const QString lProblem = CommandLineFileProblem();
  if (!lProblem.isEmpty() && !lNoGUI) {
    // The explorer simply stays open for the user.
    KelnoLogError(lProblem);
    SetCommandLineProcessing(false);
    return;
  }
  try {
    if (!lProblem.isEmpty())
      KelnoException(lProblem);
    PerformDesignerCommandLineActions();
  } catch (const EKelnoException &) {
    // Logged; an unattended run is ending.
  } catch (const std::exception &e) {
    EndCommandLineRun(QString::fromUtf8(e.what()));
  } catch (...) {
    EndCommandLineRun(QStringLiteral("Unknown exception"));
  }
}

void TFormImageExplorer::PerformDesignerCommandLineActions()
{
  ShowFormKelnoMain(!HasOption(CommandLineOptions, coNoGUI))->PerformCommandlineActions();
}
