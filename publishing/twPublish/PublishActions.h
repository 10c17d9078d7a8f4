#pragma once
// The FTP worker pool of a publish run: a queue of uploads and deletes
// worked off by a few workers, each with its own connection. Workers report
// to the user-interface thread through queued calls; a failed action goes
// back to the head of the queue and is retried after a pause.

#include "core/PublishLocation.h"
#include "core/WorkerThread.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

enum TPublishActionType : int32_t { paNone = 0, paUpload = 1, paDelete = 2 };
enum TPublishErrorType : int32_t { petNone = 0, petWarning = 1, petError = 2 };

struct TPublishAction {
  TPublishActionType ActionType = paNone;
  int32_t ErrorCount = 0; // failures so far (a warning does not count)
  int64_t ErrorTicks = 0; // monotonic ms of the last failure
  TPublishErrorType ErrorType = petNone;
  int32_t FileProgressUnits = 0;
  QString FullFileName;
  QString LastError;
  QString StatusText;
  int64_t VirtualNode = -1; // the row the action belongs to
  int64_t WorkCompleted = 0;
  int64_t WorkSize = 0;
  QString SentMD5; // of the bytes an upload sent
  void Clear() { *this = TPublishAction(); }
};

// What the pool tells its window; always called on the user-interface thread.
class TPublishActionsEvents {
public:
  virtual ~TPublishActionsEvents() = default;
  virtual void OnPublishActionStart(const TPublishAction &aAction) = 0;
  virtual void OnPublishActionCompleted(const TPublishAction &aAction) = 0;
  virtual void OnPublishingProgress(const TPublishAction &aAction) = 0;
  virtual void OnUpdatePublishStatus(const TPublishAction &aAction) = 0;
  virtual void OnPublishingCompleted(bool aErrorOccured, bool aCancelledByUser) = 0;
  virtual void SetProgressFromFTPUpdate() = 0;
  virtual void Log(const QString &aMessage) = 0;
  // A line of what a worker did to a file, or met doing it: logged as Log
  // does, and kept by an unattended run in its own log too.
  virtual void LogFileStep(const QString &aMessage) = 0;
  // A warning of the run, kept by an unattended run in its own log too.
  virtual void LogWarning(const QString &aMessage) = 0;
};

class TThreadPublish;

class TPublishActions : public QObject {
  Q_OBJECT
public:
  explicit TPublishActions(TPublishActionsEvents *aEvents, QObject *aParent = nullptr);
  // Cancels a running run and waits for its workers.
  ~TPublishActions() override;

  void Add(const QString &aFullFileName, int32_t aFileProgressUnits, int64_t aVirtualNode,
           TPublishActionType aActionType);
  void InsertPublishAction(const TPublishAction &aPublishAction);
  void Clear();
  void Delete(int aIndex);

  // Starts the workers; raises when host, user or password are missing.
  void Execute(const TFTPSettings &aFTPSettings, const QString &aLocalRootFolder, const QString &aRemoteRootFolder);
  void CancelPublishing(bool aCancelledByUser);

  int ActionsCount() const;
  int ConnectedCount() const;
  bool IsPublishing() const;
  bool LastActionFailed() const;
  // The run was stopped: by the user, or by an action out of retries.
  bool Cancelled() const;
  int ProgressUnits() const;
  int RetriesOnError() const { return fRetriesOnError; }
  int SendBufferSize() const { return fSendBufferSize; }
  QString LocalRootFolder() const { return fLocalRootFolder; }
  QString RemoteRootFolder() const { return fRemoteRootFolder; }
  // Seconds between a failure and its retry.
  int RetryTimeout() const { return fRetryTimeout; }
  void SetRetryTimeout(int aSeconds) { fRetryTimeout = aSeconds; }
  // What the run learns of its server; the publish resets it before its
  // first log goes up, so the log after the workers knows it too.
  TServerHabits &Habits() { return fHabits; }

signals:
  // After OnPublishingCompleted.
  void PublishingFinished();

private:
  friend class TThreadPublish;
  // Worker side, under fLock.
  bool GetNextAction(TPublishAction &aPublishAction);
  bool AllThreadsDone() const;
  void TerminateAllThreads();
  void OnThreadIdle();
  // Posts aCall to the user-interface thread.
  void Post(std::function<void()> aCall);
  // User-interface thread.
  void OnError(TPublishAction aPublishAction, bool aRetry);
  // Worker side: a failed action that may pass goes back to the head of the
  // queue at once, while its worker is still busy, so the pool never ends
  // before it is tried again; out of retries, it fails as OnError does.
  void RetryFromWorker(TPublishAction aPublishAction);
  // A file failed for good; the run goes on and ends failed.
  void OnFileFailed(const TPublishAction &aPublishAction);
  void OnThreadTerminate(TThreadPublish *aThread);
  void OnConnectionError(TThreadPublish *aThread, const QString &aMessage);
  void StartWorker();

  TPublishActionsEvents *fEvents;
  mutable std::recursive_mutex fLock;
  std::mutex fFolderLock; // making remote folders; held only for that
  // Rung by new or returned actions, workers ending and stops.
  TWorkerWakeUp fWake;
  std::deque<TPublishAction> fListPublishActions;
  std::vector<std::unique_ptr<TThreadPublish>> fThreadList;
  bool fCancelled = false;
  bool fCancelledByUser = false;
  bool fLastActionFailed = false;
  bool fFilesFailed = false;
  TServerHabits fHabits;
  int64_t fLastLogSaveTick = 0;
  TFTPSettings fFTPSettings;
  QString fLocalRootFolder;
  QString fRemoteRootFolder;
  int fRetriesOnError = 5;
  int fRetryTimeout = 5;
  int fSendBufferSize = 8192;
  int fStartThreadCount = 5;
};

// Monotonic milliseconds.
int64_t PublishTicks();
