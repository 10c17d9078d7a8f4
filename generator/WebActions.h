#pragma once
// The worker pool of a gallery run: a first-in first-out queue of actions
// (one thumbnail, subcategory thumbnail or resized image each), the workers
// that take them, pause, cancel and the error question. Everything that
// touches the queue, the worker list, the counters and the reports runs on
// the user-interface thread; workers reach it through blocking calls.

#include "core/ImageInfo.h"
#include "core/UserDefs.h"
#include "core/WorkerThread.h"
#include "imaging/Bitmap32.h"

#include <QMultiHash>
#include <QSet>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TCategoryInfo;
class TSyncCalls;
class TThreadAction;
class TThumbNailRun;

// One queued unit of work, always a private copy.
class TWebAction {
public:
  TWebAction();
  ~TWebAction();
  TWebAction(const TWebAction &) = delete;
  TWebAction &operator=(const TWebAction &) = delete;
  // ActionType, LastError and the record the type uses.
  void Assign(const TWebAction &aSource);
  void Clear();
  // The record of a picture or subcategory action; nullptr for other types.
  TBaseImageInfo *ImageInfo() const;

  TWebActionType ActionType = watNoAction;
  std::unique_ptr<TCategoryInfo> CategoryInfo;
  std::unique_ptr<TKelnoImageInfo> KelnoImageInfo;
  QString LastError;
  TWebActionErrorType ErrorType = aaetNone;
};

// What the pool reports, on the user-interface thread.
class TWebActionsEvents {
public:
  virtual ~TWebActionsEvents() = default;
  virtual void OnActionThreadCreated(int32_t aThreadID) {}
  virtual void OnActionStart(int32_t aThreadID, const TWebAction &aAction) {}
  virtual void OnActionCompleted(int32_t aThreadID, const TWebAction &aAction) {}
  virtual void OnActionThreadDone(int32_t aThreadID) {}
  // The queue is done or the run cancelled; every worker has ended.
  virtual void OnActionsCompleted() {}
  // Copies a picture's original file into the gallery (before its image).
  virtual void CopyOriginalImage(TThreadAction &aThread) {}
};

class TWebActions {
public:
  using TArray = std::array<int32_t, 9>;
  // The work of one action on a worker; raises on failure.
  using TActionBody = std::function<void(TThreadAction &aThread)>;

  explicit TWebActions(TWebActionsEvents &aEvents);
  // Cancels and waits for the workers, serving their calls meanwhile.
  ~TWebActions();
  TWebActions(const TWebActions &) = delete;
  TWebActions &operator=(const TWebActions &) = delete;

  // A copy of the picture (a TKelnoImageInfo) or subcategory record.
  void Add(const TBaseImageInfo &aImageInfo, TWebActionType aActionType);
  void Delete(int aIndex);
  void Clear();
  int QueuedCount() const;
  // Starts the workers; with an empty queue reports completion at once.
  void Execute();
  void GetNextAction(TWebAction &aAction);
  void CancelActions(bool aCancelledByUser);
  void TerminateAllThreads();
  void SetThreadsSuspended(bool aValue);
  bool ThreadsSuspended() const { return fThreadsSuspended; }
  bool AllThreadsDone();
  void LockGUI() { fGUILock.lock(); }
  void UnLockGUI() { fGUILock.unlock(); }
  void LockList() { fListLock.lock(); }
  void UnLockList() { fListLock.unlock(); }

  bool Cancelled() const { return fCancelled; }
  bool CancelledByUser() const { return fCancelledByUser; }
  int ThreadCount() const { return fThreadCount; }
  int LiveThreadCount() const { return int(fListThreads.size()); }
  // Workers made in the last run (IDs 1 to n).
  int CreatedThreadCount() const { return fCreatedThreads; }
  // The pictures (full file names) whose thumbnail or image failed since
  // the queue was last cleared.
  const QSet<QString> &FailedPictures() const { return fFailedPictures; }

  TArray ActionsCount{}, ActionsDone{};
  int32_t TotalCount = 0, TotalDoneCount = 0;

  // The run whose settings the build steps read; set before Execute.
  TThumbNailRun *ThumbNailRun = nullptr;
  // Replaces the build steps (tests).
  void SetActionBody(TActionBody aBody) { fActionBody = std::move(aBody); }
  // The logical processor count used by ThreadCountAuto (tests change it).
  int ProcessorCount;

  TSyncCalls &Sync() { return *fSync; }
  TWebActionsEvents &Events() { return fEvents; }

private:
  friend class TThreadAction;
  void CreateThreadPool(int aCount);
  void OnThreadIdle();
  void OnThreadDone(TThreadAction &aThread);
  void OnActionStart(TThreadAction &aThread);
  void OnActionCompleted(TThreadAction &aThread);
  void OnException(TThreadAction &aThread);
  void AfterCall();
  void JoinEnded();
  void DefaultActionBody(TThreadAction &aThread);
  int QueuedStepOf(const QString &aFullFileName) const;
  void ShareQueuedSteps(const TWebAction &aAction);

  TWebActionsEvents &fEvents;
  std::unique_ptr<TSyncCalls> fSync;
  std::recursive_mutex fListLock, fGUILock;
  std::vector<std::unique_ptr<TWebAction>> fListActions;
  // The queued thumbnail and image actions by picture.
  QMultiHash<QString, const TWebAction *> fPictureSteps;
  QSet<QString> fFailedPictures;
  std::vector<std::unique_ptr<TThreadAction>> fListThreads;
  std::vector<std::unique_ptr<TThreadAction>> fEnded;
  TActionBody fActionBody;
  int fThreadCount = 0;
  int fCreatedThreads = 0;
  std::atomic<bool> fCancelled{false}, fCancelledByUser{false};
  // Rung by new actions, stops and resumes.
  TWorkerWakeUp fWake;
  bool fDestroying = false;
  bool fThreadsSuspended = false;
  bool fCreatingPool = false;
  bool fFinishPending = false;
};

// One worker.
class TThreadAction {
public:
  TThreadAction(TWebActions &aOwner, int32_t aThreadID);
  ~TThreadAction();
  void Start();
  void Terminate();
  bool Terminated() const { return fTerminated; }

  const int32_t ID;
  std::atomic<bool> Paused{false};
  // The worker's copy of its current action.
  TWebAction KelnoAction;
  TWebActions &Owner() { return fOwner; }

  // Raises aWhat's message again on the worker, for the work steps.
  void LoadImage(TBaseImageInfo &aImageInfo, bool aIsThumbnail, TBitmap32 &aBitmap);
  void Create_Thumbnail();
  void Create_Thumbnail_Category();
  void Modify_Image();

private:
  friend class TWebActions;
  void Execute();
  void Loop();
  TThumbNailRun &Run();
  void OnTerminating();
  void WaitIfPaused();
  void DoWork();
  bool Sync(const std::function<void()> &aCall);
  void Create_Thumbnail_Of(TBaseImageInfo &aImageInfo);

  TWebActions &fOwner;
  std::atomic<bool> fTerminated{false};
  QString fLastError;
  bool fProceedImageCreation = false;
  TWorkerThread fThread; // last: joined first
};
