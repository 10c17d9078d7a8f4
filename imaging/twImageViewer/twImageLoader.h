#pragma once
// The thumbnail grid's background picture loader: a first-in first-out
// queue (movies one at a time, a waiting movie first, pictures costly to
// decode after the others and on half the workers at most) worked off by one
// worker per processor. Workers take actions under the list lock and post
// their results to the user-interface thread, a few ahead of it at most;
// nothing of a stopped pool reaches the viewer. Stopping never waits:
// stopped workers finish their current picture and end; JoinAllThreads
// waits for them (at the latest when the application quits).

#include "core/WorkerThread.h"
#include "imaging/Bitmap32.h"
#include "imaging/twImageViewer/twLoadActions.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class TtwImageViewerBase;
class TThreadLoad;
struct TImageLoaderCore;

class TImageLoader : public QObject {
public:
  // The load step of one action on a worker; replaceable for tests.
  using TLoadBody = std::function<void(TThreadLoad &aThread)>;

  explicit TImageLoader(TtwImageViewerBase &aViewer);
  // Stops the workers without waiting; none reports any more.
  ~TImageLoader() override;
  TImageLoader(const TImageLoader &) = delete;
  TImageLoader &operator=(const TImageLoader &) = delete;

  void Add(int32_t aID, bool aIsFolder, const QString &aFilename, int32_t aWidth, int32_t aHeight, int32_t aRotation,
           TLoadActionType aLoadType, const QString &aCacheFile = QString(), bool aFirst = false);
  void ClearLoadActions();
  int QueuedCount() const;
  // Starts min(queued, processors) workers, at least one; an empty queue
  // reports LoadingCompleted at once.
  void Execute();
  // A worker is loading something.
  bool Active() const;
  // The viewer's ThumbnailFit changed: thumbnails from now on are scaled to
  // the new one.
  void FitChanged();
  // Stops every worker and reports LoadingCompleted.
  void TerminateAllThreads();

  // Workers of the running pool, and how many the last Execute made.
  int LiveThreadCount() const;
  int CreatedThreadCount() const { return fCreatedThreads; }
  int ThreadCount() const { return fThreadCount; }
  // The processor count Execute uses (tests change it).
  int ProcessorCount;
  void SetLoadBody(TLoadBody aBody);

  // Joins the workers that have ended; never waits.
  static void ReapEndedThreads();
  // Stops the workers of every loader and waits for them to end. It runs no
  // events, so a window may call it as it is destroyed: what the workers ask
  // of this thread meanwhile is refused. Runs by itself when the application
  // quits.
  static void JoinAllThreads();

private:
  friend class TThreadLoad;
  friend struct TImageLoaderCore;
  void OnFinishedActions(uint64_t aGeneration);
  void Deliver(uint64_t aGeneration, const std::function<void(TtwImageViewerBase &)> &aReport);

  TtwImageViewerBase &ftwImageViewer;
  std::shared_ptr<TImageLoaderCore> fCore;
  // Bumped by every start and stop: reports of an older pool are dropped.
  uint64_t fGeneration = 0;
  int fThreadCount = 0;
  int fCreatedThreads = 0;
};

// One worker. It holds the loader's shared state, so a loader that is gone
// leaves it nothing to call.
class TThreadLoad {
public:
  TThreadLoad(std::shared_ptr<TImageLoaderCore> aCore, int32_t aThreadID, uint64_t aGeneration);
  ~TThreadLoad();
  TThreadLoad(const TThreadLoad &) = delete;
  TThreadLoad &operator=(const TThreadLoad &) = delete;

  void Start();
  bool Terminated() const;

  const int32_t ID;
  // The current action; ltWaiting while idle.
  TLoadAction LoadAction;
  // The picture being loaded; emptied after each delivery.
  TBitmap32 fBitmap32;

  // The standard load step: the cached thumbnail, else folder picture, web
  // page or picture file, cut to thumbnail size; failures give the file's
  // icon and LastError.
  void LoadImage();

private:
  friend class TImageLoader;
  friend struct TImageLoaderCore;
  void Execute();
  void Loop();
  void Sync_GetNextLoadItem();
  // Reads the size when the owner did not know it; false when the picture
  // proves costly while the costly lanes are taken, and waits in the queue.
  bool Sync_Measured();
  void Sync_ActionCompleted();
  // Posts the result: as a thumbnail, or as a full picture.
  void Sync_OnImageLoaded(bool aThumbnail);
  void Sync_Exception();
  void OnThreadDone();
  void FileIcon();
  bool LoadCachedThumbnail();

  std::shared_ptr<TImageLoaderCore> fCore;
  const uint64_t fGeneration;
  // Set under the core's lock; read by the decode between rows.
  std::atomic<bool> fTerminated{false};
  bool fDone = false;    // under the registry's lock
  TWorkerThread fThread; // last: joined first
};
