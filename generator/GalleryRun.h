#pragma once
// The conductor of one gallery run, apart from any window: the task rows and
// their weights, the total and the remaining time, the three phases (before:
// checks, run-before command and collecting; threads: the worker pool;
// after: pages, run-after command, results), cancel and the list of warnings
// and errors. The progress window shows it; unattended runs and tests drive
// it without a window.

#include "core/GeneratorServices.h"
#include "core/UserDefs.h"
#include "generator/HTMLPagePass.h"
#include "generator/WebActions.h"
#include "generator/pictures/ThumbNail.h"

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TThumbNailRun;
struct TGalleryCommand;

inline constexpr TActionTypeSet TaskSetAll = 0x68;

enum TActionState : int32_t { tsNone = 0, tsExecuting = 1, tsCompleted = 2, tsFailed = 3, tsCancelled = 4 };

struct TKelnoTaskNodeData {
  QString StatusText;
  QString TaskText;
  int32_t DoneCount = 0, TotalCount = 0;
  TWebActionType ActionType = watNoAction;
  TActionState ActionState = tsNone;
  int32_t Progress100 = 0;
  int32_t ProgressWeight = 0;
  int32_t CopyProgress100 = 0;
};

// A task type's share in the total and its colour (ARGB).
int32_t TaskWeight(TWebActionType aType);
uint32_t TaskColor(TWebActionType aType);

// What a window shows of a run; all members do nothing by default.
class TGalleryRunView {
public:
  virtual ~TGalleryRunView() = default;
  virtual void RowsChanged() {}
  virtual void RowChanged(int aRow) {}
  virtual void TotalChanged() {}
  virtual void StatusChanged() {}
  virtual void LogLineAdded(const QString &aLine) {}
  virtual void LogCleared() {}
  virtual void ButtonChanged() {}
  virtual void ProgressPanelShown() {}
  virtual void ThreadBarAdded(int32_t aThreadID, uint32_t aColor) {}
  virtual void ThreadBarChanged(int32_t aThreadID, bool aEnabled, uint32_t aColor, int aPercent, const QString &aText)
  {
  }
  virtual void ThreadBarRemoved(int32_t aThreadID) {}
  virtual void ThreadBarsCleared() {}
  virtual bool IsVisibleView() const { return false; }
  virtual void CloseView() {}
};

class TGalleryRun : public TFormActionProgressIntf, public TWebActionsEvents {
public:
  // With aInstall the run is FormActionProgress while it lives (runs without
  // a window); a window installs itself instead.
  explicit TGalleryRun(TGalleryRunView *aView = nullptr, bool aInstall = false);
  ~TGalleryRun() override;
  TGalleryRun(const TGalleryRun &) = delete;
  TGalleryRun &operator=(const TGalleryRun &) = delete;

  // ---- TFormActionProgressIntf
  void AddErrorToLog(const QString &aMessage) override;
  void AddWarningToLog(const QString &aMessage) override;
  void AddLeftOutToLog(const QString &aReason) override;
  void AddMissingToLog(const QString &aMessage) override;
  void CancelActions() override;
  bool UpdateProgressCheckStopped(TWebActionType aActionType, const QString &aLabelText, int aValue,
                                  bool aUpdateTotal = true) override;
  void PerformActions(bool aMultiThreadActions) override;
  bool Running() const override { return fRunning; }
  bool Cancelled() const override { return fCancelled; }
  bool ExceptionRaised() const override { return fExceptionRaised; }

  // The tasks of this run (bits of TWebActionType), set before it starts;
  // the run adds the run-before and run-after bits when those commands are set.
  TActionTypeSet TaskSet = TaskSetAll;
  bool InTaskSet(TWebActionType aType) const { return (TaskSet & ActionBit(aType)) != 0; }
  // The templates, template facts and page code of this run.
  THTMLPagePass PagePass;
  // Where this run writes its thumbnails, images and originals.
  TRunFolders RunFolders;

  void AddToLog(const QString &aText);
  // "Error: " lines of this run.
  int ErrorCount() const { return fErrorCount; }
  // What this run left out of a file from elsewhere, each told once.
  int LeftOutCount() const { return int(fLeftOut.size()); }
  // The log's last word on a run that went to its end: success, how many
  // warnings said that the gallery lacks what its settings name, or how many
  // errors it met, how many pictures were made and how many failed; and how
  // many items of a file from elsewhere it left out.
  QString ClosingLine() const;
  QString ClosingLineSoFar() const override { return fMaking ? ClosingLine() : QString(); }
  // Pictures of this run that were not made or could not be read.
  int FailedPictureCount() const;
  void UpdateCopyProgress(const QString &aLabel, int aValue, TThreadAction &aThread);
  // Esc, Cancel or closing while running: asks "Cancel tasks?".
  void ShowCancelDialog();

  // ---- state the window shows
  const std::vector<TKelnoTaskNodeData> &Rows() const { return fRows; }
  int RowOf(TWebActionType aType) const; // -1 when the run has no such row
  QString TotalText;
  int32_t TotalPosition = 0;
  TWebActionType TotalType = watNoAction;
  QString StatusText[2];
  QStringList LogLines;
  bool CancelButtonIsClose = false;
  // Non-zero once the run is cancelled (the copy of originals reads it).
  std::atomic<int32_t> CancelCopy{0};
  TWebActions &WebActions() { return *fWebActions; }

  // The millisecond clock (tests replace it).
  std::function<uint32_t()> TickCount;
  void UpdateTotal(TWebActionType aActionType);
  void UpdateETA(int aPercent);
  // The remaining time is judged from the work done since now: the workers
  // go at another pace than the collecting before them.
  void RebaseETA();
  void StartProgress();
  void FillGrid();
  void SetActionState(int aRow, TActionState aState);

  // ---- reports of the pool
  void OnActionThreadCreated(int32_t aThreadID) override;
  void OnActionStart(int32_t aThreadID, const TWebAction &aAction) override;
  void OnActionCompleted(int32_t aThreadID, const TWebAction &aAction) override;
  void OnActionThreadDone(int32_t aThreadID) override;
  void OnActionsCompleted() override;
  void CopyOriginalImage(TThreadAction &aThread) override;

private:
  void InitializeTasks();
  void PerformTasksBefore();
  void PerformTasksThreads();
  void PerformTasksLinear();
  void PerformTasksAfter();
  // Names the subfolder galleries that the pages link to and no run made yet.
  void WarnOfMissingSubcategoryGalleries();
  void StartActions();
  bool RunCommand(TWebActionType aRunType, const QString &aCommand);
  // aCommand as it runs and as the log shows it; false when it does not run,
  // a command left out as written told in an error.
  bool CommandToRun(const QString &aCommand, TGalleryCommand &aRun, QString &aShown);
  void TellUnreadCommandSections();
  bool RunStep(TWebActionType aType, const QString &aLog, const QString &aDebug, const std::function<void()> &aStep);
  void ReportRunException(std::exception_ptr aError);
  void AfterCancelled();
  // A warning or an error of the run itself: shown in the window and kept in
  // the log, where an unattended user finds it.
  void LogWarning(const QString &aMessage);
  void LogError(const QString &aMessage);
  void AfterActionsStopped(const QString &aDoneText);
  void CloseIfNoErrors();
  void SetTotalText(const QString &aText);
  // Adds a line to the window's list; during a multi-folder batch aToBatch
  // passes it on to the batch's log.
  void AddLine(const QString &aText, const std::function<void()> &aToBatch);
  void ProcessMessages();
  // The window that shows the run, when it is one (a QObject); else null.
  QObject *ServedWindow() const;
  void StartDebugTimer();
  void StopDebugTimer(const QString &aMessage);

  TGalleryRunView *fView;
  TGalleryRunView fNoView;
  bool fInstalled = false;
  std::unique_ptr<TWebActions> fWebActions;
  std::unique_ptr<TThumbNailRun> fThumbNailRun;
  std::vector<TKelnoTaskNodeData> fRows;
  int fCurrentRow = -1;
  int fErrorCount = 0;
  int fMissingCount = 0; // warnings that the gallery lacks what its settings name
  QSet<QString> fLeftOut;
  int fPictureCount = 0; // selected for the run, before unmade ones were left out
  // Pictures that could not be read: the gallery shows their file icon,
  // which is no picture made of them.
  QSet<QString> fUnreadPictures;
  bool fRunning = false, fCancelled = false, fExceptionRaised = false;
  bool fMaking = false; // past the checks: pictures and pages are being made
  bool fCancelReported = false;
  bool fDoCreateThumbnails = false;
  QString fGalleryRunBefore, fGalleryRunAfter;
  uint32_t fStartTick = 0, fLastETAUpdateTick = 0, fDebugTicks = 0;
  uint32_t fETABaseTick = 0;
  int fETABasePercent = 0;
};

// What a closing line adds to its verdict: "; N warning(s)" (the warnings
// that the gallery lacks what its settings name, KelnoLogMissing) and "; N
// item(s) left out until the file is allowed", each when there are any.
QString ClosingCounts(int aWarnings, qsizetype aLeftOut);

// Runs the current run window's phases and waits, serving the workers, until
// the whole run (pages included) has ended. A second call while one waits is
// refused (returns false at once). Meanwhile only the run's window takes
// input, and other windows asked to close close after the wait.
bool PerformKelnoActionsWaitCompleted();
