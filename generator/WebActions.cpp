/*
 * Runs queued thumbnail and image steps on a pool of worker threads. Add fills the queue, Execute
 * starts the workers, and each worker loops: take a step, announce it, do the work, report it,
 * wait while paused, take the next. Queue changes, events and questions go through Sync, which
 * hands a call to the thread that owns the pool, while decoding of ordinary pictures stays on the
 * worker. fListLock guards the queue and the thread list, and fWake wakes waiting workers when
 * either changes. A worker that ends is only set aside in OnThreadDone; AfterCall joins it later
 * and then announces completion.
 */
#include "generator/WebActions.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "generator/Categories.h"
#include "generator/SyncCalls.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImgUtils.h"

#include <QThread>
#include <algorithm>
#include <chrono>

namespace {

// The picture of a thumbnail or image action; nullptr for other types.
const TKelnoImageInfo *PictureOf(const TWebAction &aAction)
{
  return aAction.ActionType == watCreateThumbnails || aAction.ActionType == watModifyImages
             ? aAction.KelnoImageInfo.get()
             : nullptr;
}

} // namespace

// ---- TWebAction

TWebAction::TWebAction()
    : CategoryInfo(std::make_unique<TCategoryInfo>()), KelnoImageInfo(std::make_unique<TKelnoImageInfo>())
{
}

TWebAction::~TWebAction() = default;

// Copies only the info that belongs to the source's type; the other info object keeps its former
// content, so readers must go by ActionType, as ImageInfo() does.
void TWebAction::Assign(const TWebAction &aSource)
{
  ActionType = aSource.ActionType;
  LastError = aSource.LastError;
  if (ActionType == watCreateThumbnails || ActionType == watModifyImages)
    KelnoImageInfo->Assign(*aSource.KelnoImageInfo);
  else if (ActionType == watCreateCategoryThumbnails)
    CategoryInfo->Assign(*aSource.CategoryInfo);
}

// The two info objects stay allocated and are only emptied. watNoAction is what marks a worker as
// idle for AllThreadsDone and ends the taking of steps in Loop.
void TWebAction::Clear()
{
  CategoryInfo->Clear();
  KelnoImageInfo->Clear();
  ActionType = watNoAction;
  LastError.clear();
}

// The pointer stays owned by the action and shows the content of its present step; it is null for
// watNoAction, so callers have to test it.
TBaseImageInfo *TWebAction::ImageInfo() const
{
  switch (ActionType) {
  case watCreateThumbnails:
  case watModifyImages: return KelnoImageInfo.get();
  case watCreateCategoryThumbnails: return CategoryInfo.get();
  default: return nullptr;
  }
}

// ---- TWebActions

TWebActions::TWebActions(TWebActionsEvents &aEvents)
    : ProcessorCount(QThread::idealThreadCount()), fEvents(aEvents), fSync(std::make_unique<TSyncCalls>())
{
  fSync->AfterCall = [this] { AfterCall(); };
}

TWebActions::~TWebActions()
{
  // Set before the workers are told to stop, so that a call they already wait for is skipped by
  // Sync instead of raising events on a window that is going away.
  fDestroying = true;
  {
    std::lock_guard<std::recursive_mutex> lGuard(fListLock);
    fCancelled = true;
    for (auto &t : fListThreads) {
      t->Terminate();
      t->Paused = false;
    }
  }
  fWake.Notify();
  // Workers may wait for a call of ours: the pool's own calls are drained
  // (they do nothing now, Sync), other calls onto this thread are refused.
  // No events run: the window that owns the pool is being destroyed.
  while (!fListThreads.empty()) {
    // Draining runs the workers' OnThreadDone calls, which take them out of fListThreads; without
    // it this loop would not end.
    fSync->Drain();
    std::vector<std::thread::id> lRunning;
    // The ids are gathered anew each round, because the drain above may have removed workers.
    for (const auto &t : fListThreads)
      lRunning.push_back(t->fThread.Id());
    RefuseUserInterfaceCalls(lRunning);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  JoinEnded();
  Clear();
}

// The info's class decides which object is filled, but aActionType decides which one is read
// later. The two picture types therefore need a TKelnoImageInfo, else PictureOf and Assign would
// work on an empty picture.
void TWebActions::Add(const TBaseImageInfo &aImageInfo, TWebActionType aActionType)
{
  auto lAction = std::make_unique<TWebAction>();
  if (dynamic_cast<const TKelnoImageInfo *>(&aImageInfo))
    lAction->KelnoImageInfo->Assign(aImageInfo);
  else
    lAction->CategoryInfo->Assign(aImageInfo);
  lAction->ActionType = aActionType;
  if (aActionType >= 0 && size_t(aActionType) < ActionsCount.size())
    ++ActionsCount[size_t(aActionType)];
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  // The index by file name holds plain pointers to actions owned by fListActions. Moving the
  // unique_ptr into the list below leaves the pointer valid.
  if (const TKelnoImageInfo *lPicture = PictureOf(*lAction))
    fPictureSteps.insert(lPicture->FullFileName, lAction.get());
  fListActions.push_back(std::move(lAction));
  fWake.Notify();
}

void TWebActions::Delete(int aIndex)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  if (aIndex < 0 || size_t(aIndex) >= fListActions.size())
    InternalError(QStringLiteral("Action index out of range in TWebActions.Delete()"));
  const auto lAction = fListActions.begin() + aIndex;
  // The index entry goes before the action itself, else QueuedStepOf and ShareQueuedSteps would
  // follow a pointer to a deleted action.
  if (const TKelnoImageInfo *lPicture = PictureOf(**lAction))
    fPictureSteps.remove(lPicture->FullFileName, lAction->get());
  fListActions.erase(lAction);
}

void TWebActions::Clear()
{
  {
    std::lock_guard<std::recursive_mutex> lGuard(fListLock);
    // Going from the end spares shifting the rest of the queue. Delete takes fListLock again,
    // which works because the mutex is recursive.
    for (int i = int(fListActions.size()) - 1; i >= 0; --i)
      Delete(i);
  }
  ActionsCount.fill(0);
  ActionsDone.fill(0);
  TotalCount = 0;
  TotalDoneCount = 0;
  fFailedPictures.clear();
}

// Counts waiting steps only; a step a worker has taken is no longer in the queue.
int TWebActions::QueuedCount() const
{
  return int(fListActions.size());
}

void TWebActions::Execute()
{
  std::unique_lock<std::recursive_mutex> lGuard(fListLock);
  JoinEnded();
  fCreatedThreads = 0;
  if (fListActions.empty()) {
    // The completion handler runs without the queue lock, as it does after a normal run.
    lGuard.unlock();
    fEvents.OnActionsCompleted();
    return;
  }
  fCancelled = false;
  fCancelledByUser = false;
  // Taken before the first worker starts, since the queue shrinks from then on.
  TotalCount = int32_t(fListActions.size());
  fThreadCount = Settings.ThreadCountAuto ? ProcessorCount : Settings.ThreadCount;
  // No more workers than steps: 3 steps with 8 threads allowed give 3 workers. A thread setting of
  // 0 still gives one, by the lower bound in CreateThreadPool.
  CreateThreadPool(std::min(int(fListActions.size()), fThreadCount));
}

void TWebActions::CreateThreadPool(int aCount)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  // While this is set, OnThreadDone does not take an empty thread list for the end of the run, as
  // more workers may still be created.
  fCreatingPool = true;
  const int n = std::max(aCount, 1);
  for (int i = 1; i <= n && !fCancelled; ++i) {
    fListThreads.push_back(std::make_unique<TThreadAction>(*this, i));
    fListThreads.back()->Start();
    ++fCreatedThreads;
    fEvents.OnActionThreadCreated(i);
  }
  fCreatingPool = false;
}

// A worker stays with the picture it has just built while further steps of
// it are queued, so the picture is decoded once for all of them; else the
// queue is first in, first out.
void TWebActions::GetNextAction(TWebAction &aAction)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  // aAction is input and output: on entry it still holds the step just finished. lLast points into
  // it, so it must not be used after the Clear or Assign below.
  const TKelnoImageInfo *lLast = PictureOf(aAction);
  int lIndex = lLast ? QueuedStepOf(lLast->FullFileName) : -1;
  // No further step of the last picture is queued, so its shared source can be given up before
  // another picture is begun.
  if (lLast && lIndex < 0 && ThumbNailRun)
    EndSharedSource(*ThumbNailRun, *lLast);
  if (fListActions.empty()) {
    aAction.Clear();
    return;
  }
  // With B's thumbnail at index 0 and A's image at index 1, a worker that has just made A's
  // thumbnail gets index 1 and this is false: A was shared when its first step was taken. B stays
  // at the front for another worker.
  const bool lFirstStep = lIndex < 0;
  lIndex = std::max(lIndex, 0);
  aAction.Assign(*fListActions[size_t(lIndex)]);
  Delete(lIndex);
  if (lFirstStep)
    ShareQueuedSteps(aAction);
}

// Gives the lowest queue index among the picture's steps, or -1 when none waits: steps at 5 and 2
// give 2. The search in the queue succeeds because Add and Delete keep the index and the list in
// step.
int TWebActions::QueuedStepOf(const QString &aFullFileName) const
{
  int lFirst = -1;
  for (const TWebAction *lStep : fPictureSteps.values(aFullFileName)) {
    const auto lFound =
        std::find_if(fListActions.begin(), fListActions.end(), [lStep](const auto &a) { return a.get() == lStep; });
    const int lIndex = int(lFound - fListActions.begin());
    if (lFirst < 0 || lIndex < lFirst)
      lFirst = lIndex;
  }
  return lFirst;
}

// Must run after the taken step has left the queue: the index then names only the steps still to
// come. When there are none, nothing is shared, as one step alone gains nothing from it.
void TWebActions::ShareQueuedSteps(const TWebAction &aAction)
{
  const TKelnoImageInfo *lPicture = PictureOf(aAction);
  if (!lPicture || !ThumbNailRun || !fPictureSteps.contains(lPicture->FullFileName))
    return;
  ShareSource(*ThumbNailRun, *lPicture, aAction.ActionType == watCreateThumbnails);
  for (const TWebAction *lStep : fPictureSteps.values(lPicture->FullFileName))
    ShareSource(*ThumbNailRun, *lStep->KelnoImageInfo, lStep->ActionType == watCreateThumbnails);
}

void TWebActions::CancelActions(bool aCancelledByUser)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  // Set before the workers are terminated, because OnTerminating reads it to mark an interrupted
  // step. The steps still queued stay there until Clear.
  fCancelled = true;
  if (aCancelledByUser)
    fCancelledByUser = true;
  TerminateAllThreads();
}

void TWebActions::TerminateAllThreads()
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  for (auto t = fListThreads.rbegin(); t != fListThreads.rend(); ++t)
    if (!(*t)->Terminated())
      (*t)->Terminate();
}

// A worker looks at Paused only between steps, so one in the middle of a picture finishes it
// first. The notification lets resumed workers test the flag again.
void TWebActions::SetThreadsSuspended(bool aValue)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  fThreadsSuspended = aValue;
  for (auto &t : fListThreads)
    if (!t->Terminated())
      t->Paused = aValue;
  fWake.Notify();
}

bool TWebActions::AllThreadsDone()
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  for (auto &t : fListThreads)
    if (t->KelnoAction.ActionType != watNoAction)
      return false;
  return true;
}

// One idle worker does not end the pool: while another is still busy, new steps may be added, and
// Add wakes the waiting ones. Only when none holds a step are they told to end.
void TWebActions::OnThreadIdle()
{
  if (AllThreadsDone())
    TerminateAllThreads();
}

void TWebActions::OnActionStart(TThreadAction &aThread)
{
  if (!fCancelled && !fDestroying)
    fEvents.OnActionStart(aThread.ID, aThread.KelnoAction);
}

// A step that failed counts as done too when the user chose to go on, since DoWork handles the
// failure and returns normally.
void TWebActions::OnActionCompleted(TThreadAction &aThread)
{
  if (fCancelled || fDestroying)
    return;
  ++TotalDoneCount;
  const TWebActionType lType = aThread.KelnoAction.ActionType;
  if (lType >= 0 && size_t(lType) < ActionsDone.size())
    ++ActionsDone[size_t(lType)];
  fEvents.OnActionCompleted(aThread.ID, aThread.KelnoAction);
}

void TWebActions::OnThreadDone(TThreadAction &aThread)
{
  std::lock_guard<std::recursive_mutex> lGuard(fListLock);
  if (!fDestroying)
    fEvents.OnActionThreadDone(aThread.ID);
  auto lFound =
      std::find_if(fListThreads.begin(), fListThreads.end(), [&aThread](const auto &t) { return t.get() == &aThread; });
  if (lFound == fListThreads.end())
    InternalError(QStringLiteral("Thread not found in list in TWebActions.OnThreadDone()"));
  // The worker is still inside this very call, so it can be neither joined nor destroyed here; it
  // is moved to fEnded before its list entry is erased.
  fEnded.push_back(std::move(*lFound));
  fListThreads.erase(lFound);
  // The others may have been waiting for this one to be done.
  fWake.Notify();
  // Completion runs once the last worker's call has returned and no lock is held.
  if (fListThreads.empty() && !fCreatingPool)
    fFinishPending = true;
}

void TWebActions::AfterCall()
{
  if (!fFinishPending)
    return;
  // Cleared before the event, whose handler may start a new run.
  fFinishPending = false;
  JoinEnded();
  if (!fDestroying)
    RunGuarded([this] { fEvents.OnActionsCompleted(); });
}

// Must not run inside a worker's own call: the join would wait for a thread that waits for this
// call to return. Clearing the list then destroys the workers.
void TWebActions::JoinEnded()
{
  for (auto &t : fEnded)
    t->fThread.Join();
  fEnded.clear();
}

void TWebActions::OnException(TThreadAction &aThread)
{
  const TWebAction &a = aThread.KelnoAction;
  QString lMessage = aThread.fLastError;
  const TBaseImageInfo *lInfo = a.ImageInfo();
  const char *lWhat = a.ActionType == watCreateThumbnails           ? "Unable to create thumbnail  for "
                      : a.ActionType == watCreateCategoryThumbnails ? "Unable to create category thumbnail  for "
                      : a.ActionType == watModifyImages             ? "Unable to modify image  for "
                                                                    : nullptr;
  if (lWhat && lInfo)
    lMessage = QLatin1String(lWhat) + QLatin1Char('"') + lInfo->FullFileName + QStringLiteral("\". ") + lMessage;
  if (lInfo && (a.ActionType == watCreateThumbnails || a.ActionType == watModifyImages)) {
    // A picture is named once, with the reason of its first failure; what
    // else of it failed (its image after its thumbnail, on a full disk) the
    // log keeps as it is, and nobody is asked again.
    const bool lTold = fFailedPictures.contains(lInfo->FullFileName);
    fFailedPictures.insert(lInfo->FullFileName);
    if (lTold) {
      WriteMessageToLogFile(lMessage);
      return;
    }
  }
  // A run being cancelled asks nothing more.
  if (fCancelled) {
    KelnoLogError(lMessage);
    return;
  }
  // The other workers pause after their present step while the question is open, so they do not
  // build on before the answer.
  SetThreadsSuspended(true);
  const bool lProceed = KelnoExceptionProceed(lMessage, QStringLiteral("Proceed creating the gallery?"));
  SetThreadsSuspended(false);
  if (!lProceed)
    CancelActions(true);
}

void TWebActions::DefaultActionBody(TThreadAction &aThread)
{
  switch (aThread.KelnoAction.ActionType) {
  case watCreateThumbnails: aThread.Create_Thumbnail(); break;
  case watCreateCategoryThumbnails: aThread.Create_Thumbnail_Category(); break;
  case watModifyImages: aThread.Modify_Image(); break;
  default: break;
  }
}

// ---- TThreadAction

TThreadAction::TThreadAction(TWebActions &aOwner, int32_t aThreadID) : ID(aThreadID), fOwner(aOwner) {}

TThreadAction::~TThreadAction() = default;

void TThreadAction::Start()
{
  fThread.Start([this] { Execute(); });
}

// Only a request: the worker sees the flag at its next check and ends by itself. The notification
// reaches one that is paused or waiting for a step.
void TThreadAction::Terminate()
{
  fTerminated = true;
  fOwner.fWake.Notify();
}

TThumbNailRun &TThreadAction::Run()
{
  if (!fOwner.ThumbNailRun)
    throw std::logic_error("Internal error: a picture action runs without its build run.");
  return *fOwner.ThumbNailRun;
}

// Returns false once the worker is to end, tested after the call, so a cancellation made by the
// call itself is noticed at once.
bool TThreadAction::Sync(const std::function<void()> &aCall)
{
  // A pool being destroyed runs none of its steps: no question, no web page,
  // no copy of an original starts under a window that is going away.
  bool lSkipped = false;
  fOwner.fSync->Call([&] {
    if (fOwner.fDestroying)
      lSkipped = true;
    else
      aCall();
  });
  // Thrown here, on the worker, and not inside the call, so it unwinds the worker's step and not
  // the thread that runs the calls.
  if (lSkipped)
    throw EWorkStopped();
  return !fTerminated;
}

void TThreadAction::Execute()
{
  // A cancelled run gives up the picture being decoded.
  const TWorkStopScope lStop(fTerminated);
  try {
    Loop();
  } catch (...) {
    if (fTerminated) {
      OnTerminating();
    } else {
      fLastError = WorkerErrorText(std::current_exception());
      try {
        Sync([this] { fOwner.OnException(*this); });
      } catch (...) {
      }
    }
  }
  try {
    // Goes to fSync directly because Sync skips its calls while the pool is being destroyed; the
    // worker would then stay in fListThreads and the destructor would wait forever.
    fOwner.fSync->Call([this] { fOwner.OnThreadDone(*this); });
  } catch (...) {
  }
}

void TThreadAction::Loop()
{
  Sync([this] { fOwner.GetNextAction(KelnoAction); });
  while (!fTerminated) {
    if (!Sync([this] { fOwner.OnActionStart(*this); }))
      break;
    DoWork();
    if (fTerminated)
      break;
    if (!Sync([this] { fOwner.OnActionCompleted(*this); }))
      break;
    WaitIfPaused();
    if (fTerminated)
      break;
    // The first function tries to take a step. The second reports this worker idle and returns
    // false when that ended the pool.
    const bool lTaken = fOwner.fWake.NextAction(
        [this] {
          Sync([this] { fOwner.GetNextAction(KelnoAction); });
          return KelnoAction.ActionType != watNoAction;
        },
        [this] { return Sync([this] { fOwner.OnThreadIdle(); }); });
    if (!lTaken)
      break;
  }
  OnTerminating();
}

void TThreadAction::OnTerminating()
{
  if (fOwner.fCancelled && KelnoAction.ErrorType == aaetNone) {
    KelnoAction.ErrorType = aaetWarning;
    KelnoAction.LastError = QStringLiteral("Action failed");
  }
}

void TThreadAction::WaitIfPaused()
{
  fOwner.fWake.WaitWhile([this] { return Paused && !fTerminated; });
}

void TThreadAction::DoWork()
{
  try {
    if (fOwner.fActionBody)
      fOwner.fActionBody(*this);
    else
      fOwner.DefaultActionBody(*this);
    return;
  } catch (const EWorkStopped &) {
    return; // the run is being cancelled: no failure of this picture
  } catch (const ERefusedBefore &) {
    return; // the picture's failure is told and counted once
  } catch (...) {
    fLastError = ExceptionText(std::current_exception());
  }
  // Asked after the catch block, with the failure already kept as text. If the user stops the run
  // here, Loop sees fTerminated next and leaves.
  Sync([this] { fOwner.OnException(*this); });
}

// ---- work steps

void TThreadAction::LoadImage(TBaseImageInfo &aImageInfo, bool aIsThumbnail, TBitmap32 &aBitmap)
{
  const TThumbNailRun &lRun = Run();
  if (aImageInfo.UseFileIcon() || !IsHTMLImageFile(aImageInfo.FullFileName)) {
    // The cast below needs a TKelnoImageInfo, so aIsThumbnail may be false only for pictures, as
    // in Modify_Image; categories come here with true.
    if (aIsThumbnail)
      LoadThumbnailSource(lRun, aImageInfo, aBitmap);
    else
      LoadImageSource(lRun, static_cast<TKelnoImageInfo &>(aImageInfo), aBitmap);
    return;
  }
  // Web pages render on the user-interface thread only.
  fLastError.clear();
  // The error is carried across threads as text and thrown again on the worker, so that DoWork
  // reports it like any other failure of the step.
  Sync([&] {
    try {
      LoadHTMLImage32(aBitmap, aImageInfo.FullFileName, aImageInfo.Rotation);
    } catch (...) {
      fLastError = ExceptionText(std::current_exception());
    }
  });
  if (!fLastError.isEmpty())
    throw std::runtime_error(fLastError.toStdString());
}

void TThreadAction::Create_Thumbnail_Of(TBaseImageInfo &aImageInfo)
{
  {
    // Held while the call is waited for, so only one worker at a time prepares a picture; the lock
    // is released before the slow decoding.
    std::lock_guard<std::recursive_mutex> lGuard(fOwner.fGUILock);
    Sync([&] { fProceedImageCreation = Create_ThumbNailBefore(Run(), aImageInfo); });
  }
  if (!fProceedImageCreation)
    return;
  TBitmap32 lBitmap;
  LoadImage(aImageInfo, true, lBitmap);
  Create_ThumbNail_ThreadSafe(Run(), aImageInfo, lBitmap);
}

void TThreadAction::Create_Thumbnail()
{
  Create_Thumbnail_Of(*KelnoAction.KelnoImageInfo);
}

void TThreadAction::Create_Thumbnail_Category()
{
  Create_Thumbnail_Of(*KelnoAction.CategoryInfo);
}

void TThreadAction::Modify_Image()
{
  TKelnoImageInfo &lPicture = *KelnoAction.KelnoImageInfo;
  bool lDoModify = false;
  {
    std::lock_guard<std::recursive_mutex> lGuard(fOwner.fGUILock);
    Sync([&] {
      if (lPicture.DoCopyOriginalImage())
        fOwner.fEvents.CopyOriginalImage(*this);
      lDoModify = DoModifyImages();
      // Modify_Image_Before is called only when images are to be modified, and after the original
      // has been copied.
      fProceedImageCreation = lDoModify && Modify_Image_Before(Run(), lPicture);
    });
  }
  if (lDoModify && fProceedImageCreation) {
    TBitmap32 lBitmap;
    LoadImage(lPicture, false, lBitmap);
    Modify_Image_ThreadSafe(Run(), lPicture, lBitmap);
  }
  // Runs even when nothing was modified, so an original that was merely copied gets its name's
  // case set too.
  SetFileNameCase(lPicture.NewImageFullFileName);
}
