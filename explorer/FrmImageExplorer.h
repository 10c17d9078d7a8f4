#pragma once
// The explorer window: the program's main window. Creating it sets up the
// program-wide state (paths, options); destroying it saves and frees it.

#include "core/ExplorerServices.h"

#include <QMainWindow>
#include <memory>

class QLocalServer;

// Private window messages, posted to run once the current event is handled.
inline constexpr int WM_APP = 0x8000;
inline constexpr int WM_PERFORM_COMMANDLINE_ACTIONS = WM_APP + 100;

class TFormImageExplorer : public QMainWindow, public TFormImageExplorerIntf {
  Q_OBJECT
public:
  explicit TFormImageExplorer(QWidget *aParent = nullptr);
  ~TFormImageExplorer() override;

  // Delivers a private message through the event loop.
  void PostAppMessage(int aMessage);

  bool IsVisible() const override { return isVisible(); }
  void ExitKelnoFromCommandLine() override;
  // Shows the gallery designer, creating it when missing.
  void ShowWebPageCreatorWindow();

protected:
  void closeEvent(QCloseEvent *aEvent) override;

private:
  void FormCreate();
  void FormDestroy();
  void AppMessage(int aMessage);
  void WMPerformCommandLineActions();
  void PerformDesignerCommandLineActions();
  void CreateMenus();
  void CreateInstanceServer();
  void RestoreWindowPlace();
  void StoreWindowPlace();

  std::unique_ptr<QLocalServer> fInstanceServer;
};

// The name of the single-instance server.
inline constexpr char kKelnoInstanceName[] = "TarnwickKelno";
