#include "explorer/FrmImageExplorer.h"

#include "core/FormOptions.h"
#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/ProgramOptions.h"
#include "core/StickForm.h"
#include "core/commandline.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/ThumbnailCache.h"
#include "designer/FrmMain.h"
#include "explorer/ExplorerRules.h"
#include "generator/FrmMultiFolders.h"
#include "imaging/html_image.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

namespace {

constexpr int32_t kImageExplorerHelp = 8000;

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

// Saving goes on past a failed step: the others still hold the user's choices.
void RunSteps(const char *aWhat, std::initializer_list<std::pair<const char *, std::function<void()>>> aSteps)
{
  for (const auto &s : aSteps) {
    try {
      s.second();
    } catch (const std::exception &e) {
      std::fprintf(stderr, "Kelno: %s: %s failed: %s\n", aWhat, s.first, e.what());
    }
  }
}

} // namespace

TFormImageExplorer::TFormImageExplorer(QWidget *aParent) : QMainWindow(aParent)
{
  setObjectName(QStringLiteral("FormImageExplorer"));
  SetHelpContext(this, kImageExplorerHelp);
  FormCreate();
}

TFormImageExplorer::~TFormImageExplorer()
{
  FormDestroy();
}

// ---- creation and destruction

void TFormImageExplorer::FormCreate()
{
  fClock.start();
  InitializeGlobals();
  LoadGUIOptions();
  LoadImageExplorerOptions();
  LoadImageDBOptions();
  LoadEnvironmentOptions();
  ResetToolbarsIfBuildOlderThan(2143);
  OpenThumbnailCache();
  CreateInstanceServer();
  CreateImageLists();
  CreateControls();
  FormImageExplorer = this;
  SetStickFormWindow(swFormImageExplorer, this);
  InstallStickForm(this);
  SetCaption();
  RestoreWindowPlace();
  // The window stays hidden for work without a user interface.
  fShowAtStart = !HasOption(CommandLineOptions, coNoGUI)
                 && !(CommandLineProcessing && QFileInfo(CommandLineGalleryFileName).isDir());
  PostAppMessage(WM_PERFORM_COMMANDLINE_ACTIONS);
}

void TFormImageExplorer::OpenThumbnailCache()
{
  fThumbnailCache = std::make_unique<TThumbnailCache>(Settings.ThumbnailCacheDBFilename, Settings.ThumbnailCacheFolder,
                                                      Settings.MaxCacheSizeMB);
  if (ThumbnailCacheNeedsReset(Settings.KelnoSettingsVersion))
    fThumbnailCache->ClearAllAndRecreateDB();
}

void TFormImageExplorer::FormDestroy()
{
  QApplication::instance()->removeEventFilter(this);
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // Losing the focus while the children go, the folder box would report its
  // text as chosen and show a folder in a window half destroyed.
  if (CBFolderHistory)
    CBFolderHistory->blockSignals(true);
  // The side panels hide as the window goes and would report it to a window
  // that is no more.
  for (QDockWidget *d : {DockFolders, DockBookmarks, DockPreview})
    if (d)
      disconnect(d, nullptr, this, nullptr);
  // The designer goes first: it may still refer to the explorer.
  delete FormKelnoMainWindow();
  if (FormImageExplorer == this)
    FormImageExplorer = nullptr;
  fInstanceServer.reset();
  // A window never shown gives back the place it took, unless it had none.
  if (isVisible() || (!fFormShown && FormPlaceKnown(&FormSettings.ImageExplorerLeft, &FormSettings.ImageExplorerTop)))
    StoreWindowPlace();
  if (ThumbView) {
    // Close did not wait for the loader; its workers end before the view they
    // report to and the globals they read. The join runs no events: nothing
    // queued may reach the window half destroyed (a resumed loading, a
    // folder the tree's model drops).
    ThumbView->CancelEdit();
    ThumbView->Abort();
    TImageLoader::JoinAllThreads();
  }
  RunSteps("closing", {{"GUI options", SaveGUIOptions},
                       {"environment options", SaveEnvironmentOptions},
                       {"toolbar layout", [this] { SaveToolbarLayout(); }},
                       {"grid columns", [this] { SaveGridLayout(); }},
                       {"explorer options", SaveImageExplorerOptions},
                       {"thumbnail cache", [this] { fThumbnailCache.reset(); }},
                       {"image lists", FreeImageLists},
                       {"web-page snapshots", [] { HTMLImage_EmptyCache(); }}});
  FinalizeGlobals();
}

// The options on disk follow the session, not only its end: a crash loses
// at most what changed since the last folder shown, panel or toolbar
// changed, window closed or switch to another window.
void TFormImageExplorer::SaveOptionsSoon()
{
  if (!fSaveOptionsTimer) {
    fSaveOptionsTimer = new QTimer(this);
    fSaveOptionsTimer->setSingleShot(true);
    fSaveOptionsTimer->setInterval(300);
    connect(fSaveOptionsTimer, &QTimer::timeout, this, [this] { SaveOptionsNow(); });
  }
  fSaveOptionsTimer->start();
}

void TFormImageExplorer::SaveOptionsNow()
{
  RunSteps("saving", {{"GUI options", SaveGUIOptions},
                      {"environment options", SaveEnvironmentOptions},
                      {"toolbar layout", [this] { SaveToolbarLayout(); }},
                      {"grid columns", [this] { SaveGridLayout(); }},
                      {"explorer options", SaveImageExplorerOptions},
                      {"window places", SaveFormOptions}});
}

void TFormImageExplorer::SetCaption()
{
  fImageExplorerCaption = ExplorerCaption(Settings.KelnoVersion, Settings.VersionIsBeta, QString());
  setWindowTitle(ExplorerCaption(Settings.KelnoVersion, Settings.VersionIsBeta, fCurrentFolder.FullName));
}

// ---- private messages

void TFormImageExplorer::PostAppMessage(int aMessage)
{
  QMetaObject::invokeMethod(
      this, [this, aMessage] { RunGuarded([this, aMessage] { AppMessage(aMessage); }); }, Qt::QueuedConnection);
}

void TFormImageExplorer::AppMessage(int aMessage)
{
  switch (aMessage) {
  case WM_FORM_SHOWN: WMFormShown(); break;
  case WM_FORM_ACTIVATED:
    // An edit to be asked about is asked about where it is left (another
    // picture, the window closed), with Cancel; coming back here is none.
    if (!Settings.IPTCConfirmSaving)
      ImageInfo->SaveIPTC(false);
    ResumeThumbnailLoading();
    break;
  case WM_FOLDER_MOVED:
    FolderTreeRefresh();
    if (!fNewDir.isEmpty())
      ChangeImageFolder(std::exchange(fNewDir, QString()), true);
    break;
  case WM_FOLDER_COPIED: FolderTreeRefresh(); break;
  case WM_OPEN_SELECTED_FILES: OpenSelectedFiles(); break;
  case WM_SHOW_VIEWER: ShowViewer(); break;
  case WM_PERFORM_COMMANDLINE_ACTIONS: WMPerformCommandLineActions(); break;
  case WM_SHOW_DESIGNER: ShowWebPageCreatorWindow(); break;
  default: break;
  }
}

void TFormImageExplorer::WMFormShown()
{
  ReopenMetadataWindows();
  if (Settings.RememberVisibleWindows && Settings.FormWebPageCreatorVisible)
    ShowWebPageCreatorWindow();
  // The command-line folder stays the stand-in for a folder shown that is
  // deleted later, as long as it exists itself.
  QString lFolder = fCurrentFolder.FullName;
  if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir())
    lFolder = StartFolder();
  ChangeImageFolder(lFolder, true);
  if (fFirstPlacement)
    QMetaObject::invokeMethod(
        this, [this] { FitWindowToInfoPanels(); }, Qt::QueuedConnection);
  // The caption follows the check's beta flag.
  CheckForUpdatesAtStart();
  SetCaption();
}

// ---- single instance

void TFormImageExplorer::CreateInstanceServer()
{
  const QString lName = InstanceServerName();
  fInstanceServer = std::make_unique<QLocalServer>();
  fInstanceServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(fInstanceServer.get(), &QLocalServer::newConnection, this, [this] { InstanceConnection(); });
  if (fInstanceServer->listen(lName))
    return;
  // Another instance holds it; a socket left by a crash is taken over.
  if (!InstanceRunning(lName) && QLocalServer::removeServer(lName) && fInstanceServer->listen(lName))
    return;
  fInstanceServer.reset();
}

// Another program asks by writing the message number as a line; only
// "show the designer" is taken.
void TFormImageExplorer::InstanceConnection()
{
  while (QLocalSocket *lSocket = fInstanceServer->nextPendingConnection()) {
    connect(lSocket, &QLocalSocket::disconnected, lSocket, &QObject::deleteLater);
    connect(lSocket, &QLocalSocket::readyRead, this, [this, lSocket] {
      while (lSocket->canReadLine()) {
        const QByteArray lLine = lSocket->readLine(16).trimmed();
        if (lLine.toInt() == WM_SHOW_DESIGNER)
          PostAppMessage(WM_SHOW_DESIGNER);
      }
      if (lSocket->bytesAvailable() > 64)
        lSocket->abort();
    });
  }
}

// ---- showing, activation, closing

void TFormImageExplorer::showEvent(QShowEvent *aEvent)
{
  QMainWindow::showEvent(aEvent);
  if (fFormShown)
    return;
  struct TSetShown {
    bool &Flag;
    ~TSetShown() { Flag = true; }
  } lSetShown{fFormShown};
  RunGuarded([this] { FormShow(); });
}

void TFormImageExplorer::FormShow()
{
  fFirstPlacement = !FormPlaceKnown(&FormSettings.ImageExplorerLeft, &FormSettings.ImageExplorerTop);
  RestoreWindowPlace();
  LoadToolbarLayout();
  if (DataModIE) {
    CreateCustomGridColumns();
    LoadGridLayout();
  }
  ToolbarFullScreen->setVisible(fIsFullScreen);
  SetSidePanelWidth();
  // Browsing to the start folder waits for the first refresh, so the tree
  // and the view show the same folder.
  PostAppMessage(WM_FORM_SHOWN);
}

void TFormImageExplorer::changeEvent(QEvent *aEvent)
{
  QMainWindow::changeEvent(aEvent);
  if (aEvent->type() == QEvent::ActivationChange && isActiveWindow() && fFormShown)
    PostAppMessage(WM_FORM_ACTIVATED);
  if (aEvent->type() == QEvent::ActivationChange && !isActiveWindow() && fFormShown)
    SaveOptionsSoon();
  if (aEvent->type() == QEvent::WindowStateChange && fFormShown)
    StoreWindowPlace();
  if (aEvent->type() == QEvent::PaletteChange && ThumbView)
    SetThumbViewColors();
}

void TFormImageExplorer::hideEvent(QHideEvent *aEvent)
{
  if (fFormShown)
    StoreWindowPlace();
  QMainWindow::hideEvent(aEvent);
}

void TFormImageExplorer::closeEvent(QCloseEvent *aEvent)
{
  bool lMayClose = false;
  RunGuarded([&] { lMayClose = FormCloseQuery(); });
  if (!lMayClose) {
    aEvent->ignore();
    return;
  }
  RunGuarded([this] { FormClose(); });
  QMainWindow::closeEvent(aEvent);
}

bool TFormImageExplorer::FormCloseQuery()
{
  // Ending the program would pull the windows from under a running gallery
  // run or multi-folder batch.
  if (RefuseCloseWhileGalleryWorkRuns())
    return false;
  FinishNameEdits();
  if (!ImageInfo->SaveChanges())
    return false;
  SaveWindowVisibilities();
  CancelUpdate();
  // A hidden designer is either closed already (its freeing is pending) or
  // serves command-line work, where nothing is asked.
  TFormKelnoMain *lDesigner = FormKelnoMainWindow();
  Settings.FormWebPageCreatorVisible = lDesigner && lDesigner->isVisible();
  // The designer asks about its unsaved gallery; Cancel keeps both open.
  return !Settings.FormWebPageCreatorVisible || lDesigner->close();
}

void TFormImageExplorer::FormClose()
{
  TWaitCursor lWait;
  // A refresh running below this close (in a question it asked) reads the
  // flag once it is back, and gives up.
  if (SettingGUI)
    TerminateShow = true;
  FreeAndWaitForThreads(0);
}

// ---- designer and command line

void TFormImageExplorer::ShowWebPageCreatorWindow()
{
  TFormKelnoMain *lDesigner = FormKelnoMainWindow();
  if (!lDesigner) {
    // The explorer frees it (FormDestroy); as a window of its own it is not
    // kept above the explorer. It comes up behind without taking the focus.
    lDesigner = ShowFormKelnoMain(false);
    lDesigner->setAttribute(Qt::WA_ShowWithoutActivating);
    lDesigner->show();
    lDesigner->lower();
    lDesigner->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (!fCurrentFolder.FullName.isEmpty())
      lDesigner->SetSourceFolder(fCurrentFolder.FullName);
  }
  lDesigner->show();
  lDesigner->raise();
  lDesigner->activateWindow();
}

void TFormImageExplorer::CloseKelno()
{
  close();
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
      // A script that mistyped an option must not see success, in the last
      // line as in the exit code.
      WriteMessageToLogFile(CommandLineHadErrors
                                ? QStringLiteral("Nothing was done: the command line has errors.")
                                : QStringLiteral("No gallery file named on the command line; nothing to do."),
                            true);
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
  // Owned by the application: the explorer may close first at the end of the run.
  ShowFormKelnoMain(!HasOption(CommandLineOptions, coNoGUI))->PerformCommandlineActions();
}
