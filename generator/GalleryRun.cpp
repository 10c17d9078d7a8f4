/*
 * Keeps the state of a gallery run and shows it: task rows, log lines and their counters, the
 * weighted total, the remaining time and cancelling. Progress goes into a row through
 * UpdateProgressCheckStopped or SetActionState, from there into UpdateTotal and on to UpdateETA,
 * and the view is told after the members have changed. Log text goes through AddLine, which also
 * feeds the batch's log. StartProgress and FillGrid come first in a run, since reports find their
 * row by task type and the remaining time counts from the start tick. Progress reports also serve
 * window events, so they are where a cancel gets noticed.
 */
#include "generator/GalleryRun.h"

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/MultiFolderServices.h"
#include "core/twshared/TwServedLoop.h"
#include "core/twshared/TwUtils.h"
#include "generator/pictures/ThumbNail.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

namespace {

struct TTaskKind {
  TWebActionType Type;
  int32_t Weight;
  uint32_t Color; // ARGB
};

// Weights count only relative to the rows a run has: with thumbnails (4) and images (10) alone,
// the images would make up 10/14 of the total.
const TTaskKind kTaskKinds[] = {
    {watGetImageInfo, 1, 0xFFFFFF99},     {watGetCategoryInfo, 1, 0xFFFFFF99},
    {watCreateThumbnails, 4, 0xFF99FF99}, {watCreateCategoryThumbnails, 2, 0xFF99CCFF},
    {watModifyImages, 10, 0xFFFF9999},    {watCreateHTML, 3, 0xFFCC99FF},
    {watRunBefore, 1, 0xFFFFFF99},        {watRunAfter, 1, 0xFFFFFF99},
};

// Null for a type the table lacks; TaskWeight then gives 0, which keeps such a row out of the
// total.
const TTaskKind *KindOf(TWebActionType aType)
{
  for (const TTaskKind &k : kTaskKinds)
    if (k.Type == aType)
      return &k;
  return nullptr;
}

uint32_t ElapsedMs()
{
  // Started by the first call and shared by all runs, so only differences between two ticks mean
  // anything.
  static QElapsedTimer lTimer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return uint32_t(lTimer.elapsed());
}

QString TimeText(const QTime &aTime)
{
  return QLocale::system().toString(aTime, QLocale::ShortFormat);
}

} // namespace

int32_t TaskWeight(TWebActionType aType)
{
  const TTaskKind *k = KindOf(aType);
  return k ? k->Weight : 0;
}

uint32_t TaskColor(TWebActionType aType)
{
  const TTaskKind *k = KindOf(aType);
  return k ? k->Color : 0xFF99FF99;
}

// ---- life

TGalleryRun::TGalleryRun(TGalleryRunView *aView, bool aInstall)
    : TickCount(ElapsedMs), fView(aView ? aView : &fNoView), fInstalled(aInstall)
{
  fWebActions = std::make_unique<TWebActions>(*this);
  if (fInstalled)
    FormActionProgress = this;
}

TGalleryRun::~TGalleryRun()
{
  // Workers end before anything they report to.
  fWebActions.reset();
  // Goes after the pool, which holds a plain pointer to it.
  fThumbNailRun.reset();
  if (fInstalled) {
    TFormActionProgressIntf *lThis = this;
    // Clears the global only if it still names this run; one installed since then stays. The
    // exchange overwrites its first argument on failure, hence the local copy of this.
    FormActionProgress.compare_exchange_strong(lThis, nullptr);
  }
}

int TGalleryRun::RowOf(TWebActionType aType) const
{
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].ActionType == aType)
      return int(i);
  return -1;
}

// ---- reporting

void TGalleryRun::AddToLog(const QString &aText)
{
  AddLine(aText, [&aText] { FormMultiFolders->AddToLog(aText); });
}

// The batch gets its text without the time, by a call the caller chooses. aToBatch runs before
// this returns and only while FormMultiFolders is set, so the callers' lambdas may capture by
// reference and use that pointer unchecked.
void TGalleryRun::AddLine(const QString &aText, const std::function<void()> &aToBatch)
{
  if (aText.isEmpty())
    return;
  const QString lLine = TimeText(QTime::currentTime()) + QLatin1Char(' ') + aText;
  LogLines.append(lLine);
  fView->LogLineAdded(lLine);
  if (MultiFolderProcessing && FormMultiFolders)
    aToBatch();
}

void TGalleryRun::AddErrorToLog(const QString &aMessage)
{
  ++fErrorCount;
  AddToLog(QStringLiteral("Error: ") + aMessage);
}

void TGalleryRun::AddLeftOutToLog(const QString &aReason)
{
  // A set, so a reason given twice counts once in the closing line.
  fLeftOut.insert(aReason);
  AddLine(QStringLiteral("Warning: ") + aReason, [&aReason] { FormMultiFolders->AddLeftOutToLog(aReason); });
}

void TGalleryRun::AddMissingToLog(const QString &aMessage)
{
  ++fMissingCount;
  AddLine(QStringLiteral("Warning: ") + aMessage, [&aMessage] { FormMultiFolders->AddMissingToLog(aMessage); });
}

int TGalleryRun::FailedPictureCount() const
{
  // The union counts a picture once even if it was both unreadable and failed in the pool.
  return int((fWebActions->FailedPictures() + fUnreadPictures).size());
}

QString ClosingCounts(int aWarnings, qsizetype aLeftOut)
{
  QString lCounts;
  if (aWarnings > 0)
    lCounts += QStringLiteral("; %1 warning(s)").arg(aWarnings);
  if (aLeftOut > 0)
    lCounts += QStringLiteral("; %1 item(s) left out until the file is allowed").arg(aLeftOut);
  return lCounts;
}

QString TGalleryRun::ClosingLine() const
{
  const int lFailed = FailedPictureCount();
  // Any error or failed picture rules out the success wording. With 10 pictures, 1 error and 2
  // failures the line reads "1 error(s): 8 picture(s) made, 2 failed". Without errors, a warning
  // or left-out item merely drops the word "successfully".
  if (fErrorCount == 0 && lFailed == 0) {
    const QString lAlso = ClosingCounts(fMissingCount, fLeftOut.size());
    return lAlso.isEmpty() ? QStringLiteral("Creating gallery completed successfully")
                           : QStringLiteral("Creating gallery completed") + lAlso;
  }
  // The warnings of a run with errors mostly tell what the errors cost.
  return QStringLiteral("Creating gallery completed with %1 error(s): %2 picture(s) made, %3 failed")
             .arg(fErrorCount)
             .arg(std::max(fPictureCount - lFailed, 0))
             .arg(lFailed)
         + ClosingCounts(0, fLeftOut.size());
}

// Raises no counter, so unlike AddMissingToLog it leaves the closing line as it is.
void TGalleryRun::AddWarningToLog(const QString &aMessage)
{
  AddToLog(QStringLiteral("Warning: ") + aMessage);
}

void TGalleryRun::LogWarning(const QString &aMessage)
{
  WriteMessageToLogFile(QStringLiteral("Warning: ") + aMessage);
  AddWarningToLog(aMessage);
}

void TGalleryRun::LogError(const QString &aMessage)
{
  WriteMessageToLogFile(QStringLiteral("Error: ") + aMessage);
  AddErrorToLog(aMessage);
}

QObject *TGalleryRun::ServedWindow() const
{
  // A cross-cast: it succeeds only when the view's actual class also derives from QObject, and
  // gives null for fNoView.
  return dynamic_cast<QObject *>(fView);
}

void TGalleryRun::ProcessMessages()
{
  // The run's own window (its Cancel, Escape) is all that takes input here:
  // a key elsewhere could change the lists and folders the run works on.
  ProcessEventsServing(ServedWindow());
}

void TGalleryRun::SetTotalText(const QString &aText)
{
  TotalText = aText;
  fView->TotalChanged();
}

bool TGalleryRun::UpdateProgressCheckStopped(TWebActionType aActionType, const QString &aLabelText, int aValue,
                                             bool aUpdateTotal)
{
  // A task without a row still updates the total's text.
  const int lRow = RowOf(aActionType);
  if (lRow >= 0) {
    TKelnoTaskNodeData &r = fRows[size_t(lRow)];
    r.Progress100 = aValue;
    r.StatusText = aLabelText;
    r.CopyProgress100 = 0;
    fView->RowChanged(lRow);
  }
  TotalText = aLabelText;
  if (aUpdateTotal)
    UpdateTotal(aActionType);
  else
    fView->TotalChanged();
  // A Cancel served in here sets fCancelled, so the check has to follow it.
  ProcessMessages();
  if (fCancelled)
    CancelActions();
  return fCancelled;
}

// Only asks for the stop; the run counts as running until AfterCancelled. Reports that come in
// after a cancel call this again, so it must stay repeatable.
void TGalleryRun::CancelActions()
{
  fCancelled = true;
  CancelCopy = 1;
  SetTotalText(QStringLiteral("Cancelling. Please wait..."));
  fWebActions->CancelActions(true);
}

// Called from the progress callback of CopyOriginalImage, which returns !fCancelled right
// afterwards; a cancel served here therefore ends the copy.
void TGalleryRun::UpdateCopyProgress(const QString &aLabel, int aValue, TThreadAction &aThread)
{
  const QString lName = QFileInfo(aThread.KelnoAction.KelnoImageInfo->FullFileName).fileName();
  fView->ThreadBarChanged(aThread.ID, true, TaskColor(watModifyImages), aValue,
                          QStringLiteral("Thread %1: Copying: ").arg(aThread.ID) + lName + QStringLiteral(" (") + aLabel
                              + QLatin1Char(')'));
  ProcessMessages();
  if (fCancelled)
    CancelActions();
}

void TGalleryRun::ShowCancelDialog()
{
  if (fCancelled)
    return;
  // The workers pause while the question is open and resume on either answer, before CancelActions
  // tells them to stop. Repeat mode ends as soon as the question is asked, even if the answer is
  // No.
  fWebActions->SetThreadsSuspended(true);
  if (FormKelnoMain)
    FormKelnoMain->SetRepeatMode(false);
  const int lAnswer = KelnoDialog(QStringLiteral("Cancel tasks?"), mtConfirmation, MsgDlgButtons({mbYes, mbNo}));
  fWebActions->SetThreadsSuspended(false);
  if (lAnswer == mrYes)
    CancelActions();
}

// ---- rows, total and remaining time

void TGalleryRun::StartProgress()
{
  CancelButtonIsClose = false;
  fView->ButtonChanged();
  TotalPosition = 0;
  TotalType = watNoAction;
  SetTotalText(QStringLiteral("Initializing..."));
  StatusText[0].clear();
  StatusText[1].clear();
  fView->StatusChanged();
  fStartTick = fLastETAUpdateTick = fETABaseTick = TickCount();
  fETABasePercent = 0;
  fView->ProgressPanelShown();
}

// Needs the final TaskSet, including the run-before and run-after bits that InitializeTasks works
// out. Row indexes from an earlier fill no longer hold afterwards.
void TGalleryRun::FillGrid()
{
  fRows.clear();
  // No row yet: an exception raised now marks none as failed, because SetActionState ignores -1.
  fCurrentRow = -1;
  auto lAdd = [this](TWebActionType aType, const QString &aText) {
    TKelnoTaskNodeData r;
    r.ActionType = aType;
    r.TaskText = aText;
    r.ProgressWeight = TaskWeight(aType);
    fRows.push_back(r);
  };
  const bool lSub = Settings.SubcategoriesGenerate;
  if (InTaskSet(watRunBefore))
    lAdd(watRunBefore, QStringLiteral("Running: ") + fGalleryRunBefore);
  lAdd(watGetImageInfo, QStringLiteral("Collect image information"));
  if (lSub)
    lAdd(watGetCategoryInfo, QStringLiteral("Collect category information"));
  if (InTaskSet(watCreateThumbnails))
    lAdd(watCreateThumbnails, QStringLiteral("Create thumbnails"));
  if (lSub && InTaskSet(watCreateThumbnails))
    lAdd(watCreateCategoryThumbnails, QStringLiteral("Create category thumbnails"));
  if (InTaskSet(watModifyImages))
    lAdd(watModifyImages, QStringLiteral("Modify images"));
  if (InTaskSet(watCreateHTML))
    lAdd(watCreateHTML, QStringLiteral("Create HTML pages"));
  if (InTaskSet(watRunAfter))
    lAdd(watRunAfter, QStringLiteral("Running: ") + fGalleryRunAfter);
  fView->RowsChanged();
}

void TGalleryRun::SetActionState(int aRow, TActionState aState)
{
  // Lets callers pass RowOf's -1 straight in for a task that has no row.
  if (aRow < 0 || size_t(aRow) >= fRows.size())
    return;
  // Remembered so that ReportRunException can mark the row that was last worked on as failed.
  fCurrentRow = aRow;
  TKelnoTaskNodeData &r = fRows[size_t(aRow)];
  r.ActionState = aState;
  if (aState == tsNone || aState == tsCompleted)
    r.StatusText.clear();
  // Failed and cancelled rows keep the progress they had, so a run command that fails at 50 stays
  // at 50.
  if (aState == tsCompleted)
    r.Progress100 = 100;
  fView->RowChanged(aRow);
  if (aState == tsCompleted)
    UpdateTotal(r.ActionType);
}

// The weighted mean of the rows, rounded down. Weights 1, 4, 10 and 3 at 100, 50, 0 and 0 percent
// give 300 / 18, so 16.
void TGalleryRun::UpdateTotal(TWebActionType aActionType)
{
  int64_t lSum = 0, lWeights = 0;
  for (const TKelnoTaskNodeData &r : fRows) {
    lSum += int64_t(r.Progress100) * r.ProgressWeight;
    lWeights += r.ProgressWeight;
  }
  TotalPosition = lWeights > 0 ? int32_t(lSum / lWeights) : 0;
  TotalType = aActionType;
  fView->TotalChanged();
  UpdateETA(TotalPosition);
}

void TGalleryRun::UpdateETA(int aPercent)
{
  const uint32_t lNow = TickCount();
  auto lClear = [this] {
    StatusText[0].clear();
    fView->StatusChanged();
  };
  if (aPercent <= 0) {
    fLastETAUpdateTick = lNow;
    return lClear();
  }
  // Too early to tell: the first moments and the first few percent say
  // little about the rest.
  constexpr int kMinPercentDone = 5;
  const int lDone = aPercent - fETABasePercent;
  // Progress counts from the last RebaseETA: with a base of 20 percent, nothing is shown before
  // 25.
  if (int64_t(lNow - fStartTick) <= 500 || aPercent > 100 || lDone < kMinPercentDone)
    return lClear();
  // Unsigned subtraction keeps the difference right when the 32-bit clock wraps between the two
  // ticks.
  const int64_t lElapsed = int64_t(lNow - fETABaseTick);
  // Elapsed time per percent done, times the percent left, rounded to nearest. From 20 to 50
  // percent in 30000 ms gives 30000 * 50 / 30 = 50000 ms.
  int64_t lRemaining = (lElapsed * (100 - aPercent) + lDone / 2) / lDone;
  if (lRemaining > int64_t(UINT32_MAX))
    return lClear();
  const int64_t lSinceUpdate = int64_t(lNow - fLastETAUpdateTick);
  // The text changes less often the longer the rest takes, so the estimate does not flicker: at
  // 50000 ms left, more than 3 seconds must pass between updates.
  const int64_t lInterval = lRemaining > 30000 ? 3000 : lRemaining > 5000 ? 2000 : 1000;
  if (lSinceUpdate <= lInterval)
    return;
  lRemaining = std::max<int64_t>(lRemaining, 1000);
  StatusText[0] = QStringLiteral("Time remaining: ") + TicksToStr(uint32_t(lRemaining), true);
  // A clock time appears only when more than a minute is left; QTime wraps past midnight.
  StatusText[1] = lRemaining > 60000
                      ? QStringLiteral("ETA: ") + TimeText(QTime::currentTime().addMSecs(int(lRemaining)))
                      : QString();
  fLastETAUpdateTick = lNow;
  fView->StatusChanged();
}

void TGalleryRun::RebaseETA()
{
  // PerformTasksThreads calls this just before the pool starts, so time spent collecting does not
  // skew the workers' pace.
  fETABaseTick = TickCount();
  fETABasePercent = TotalPosition;
}

void TGalleryRun::StartDebugTimer()
{
  // There is one start tick per run object, so timed steps cannot nest: a second start discards
  // the first.
  fDebugTicks = TickCount();
}

void TGalleryRun::StopDebugTimer(const QString &aMessage)
{
  if (DebugMode)
    AddToLog(aMessage + QStringLiteral(": %1 msecs").arg(TickCount() - fDebugTicks));
}
