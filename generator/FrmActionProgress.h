#pragma once
// The window of one gallery run: one row per task with its state, progress
// and info, the total bar with the current step, a bar per worker, the list
// of warnings and errors, the remaining time and the duration. The run
// itself is its TGalleryRun; the window shows it and forwards the user's
// cancel.

#include "core/GeneratorServices.h"
#include "generator/GalleryRun.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TThreadsProgressPanel;
class TtwProgressBar;

class TFormActionProgress : public QDialog, public TFormActionProgressIntf, public TGalleryRunView {
  Q_OBJECT
public:
  // Becomes FormActionProgress until destroyed.
  explicit TFormActionProgress(QWidget *aOwner = nullptr);
  ~TFormActionProgress() override;

  TGalleryRun &Run() { return *fRun; }
  // Start the run once the window is on screen.
  bool PerformActionsAfterShow = false;

  // ---- TFormActionProgressIntf, forwarded to the run
  void AddErrorToLog(const QString &aMessage) override { fRun->AddErrorToLog(aMessage); }
  void AddWarningToLog(const QString &aMessage) override { fRun->AddWarningToLog(aMessage); }
  void AddLeftOutToLog(const QString &aReason) override { fRun->AddLeftOutToLog(aReason); }
  void AddMissingToLog(const QString &aMessage) override { fRun->AddMissingToLog(aMessage); }
  void CancelActions() override { fRun->CancelActions(); }
  bool UpdateProgressCheckStopped(TWebActionType aActionType, const QString &aLabelText, int aValue,
                                  bool aUpdateTotal) override
  {
    return fRun->UpdateProgressCheckStopped(aActionType, aLabelText, aValue, aUpdateTotal);
  }
  void PerformActions(bool aMultiThreadActions) override { fRun->PerformActions(aMultiThreadActions); }
  bool Running() const override { return fRun->Running(); }
  bool Cancelled() const override { return fRun->Cancelled(); }
  bool ExceptionRaised() const override { return fRun->ExceptionRaised(); }
  QString ClosingLineSoFar() const override { return fRun->ClosingLineSoFar(); }

  // ---- TGalleryRunView
  void RowsChanged() override;
  void RowChanged(int aRow) override;
  void TotalChanged() override;
  void StatusChanged() override;
  void LogLineAdded(const QString &aLine) override;
  void LogCleared() override;
  void ButtonChanged() override;
  void ProgressPanelShown() override;
  void ThreadBarAdded(int32_t aThreadID, uint32_t aColor) override;
  void ThreadBarChanged(int32_t aThreadID, bool aEnabled, uint32_t aColor, int aPercent, const QString &aText) override;
  void ThreadBarRemoved(int32_t aThreadID) override;
  void ThreadBarsCleared() override;
  bool IsVisibleView() const override { return isVisible(); }
  void CloseView() override;

protected:
  void showEvent(QShowEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;
  void reject() override;

private:
  void WMStartActions();
  void ButtonCancelClick();
  void FitProgressPanel();

  std::unique_ptr<TGalleryRun> fRun;
  bool fFirstShow = true;
  QWidget *fProgressPanel = nullptr;
  TtwProgressBar *fTotalBar = nullptr;
  QPushButton *fButtonCancel = nullptr;
  TThreadsProgressPanel *fThreadsPanel = nullptr;
  QTreeWidget *fTaskList = nullptr;
  QPlainTextEdit *fMemo = nullptr;
  QCheckBox *fAutoClose = nullptr;
  QLabel *fStatus[2] = {nullptr, nullptr};
};
