#include "publishing/twPublish/PublishActions.h"

#include "core/KelnoErrors.h"
#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/RemoteListing.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <unistd.h>

int64_t PublishTicks()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {
constexpr int kCountdownMs = 200;
constexpr int kProgressEveryMs = 100;
} // namespace

// One worker: its own connection, its own copy of the settings and of the
// action at work. Everything it tells the window is posted.
class TThreadPublish {
public:
  TThreadPublish(TPublishActions &aOwner, const TFTPSettings &aSettings) : fOwner(aOwner), fFTPSettings(aSettings) {}

  void Start()
  {
    fThread.Start([this] { Execute(); });
  }
  void Join() { fThread.Join(); }
  void Terminate()
  {
    fTerminated = true;
    fIdFTP.Abort();
    fOwner.fWake.Notify();
  }
  bool Terminated() const { return fTerminated; }
  bool Connected() const { return fConnected; }
  bool Busy() const { return fBusy; } // under the pool's lock
  int ProgressUnits() const { return fProgressUnits; }

private:
  void Execute();
  bool ConnectIfNeeded();
  void TakeNextAction();
  void Work();
  // True when the file now waits to be put in place with the next one.
  bool Upload(const QString &aRemoteFolder, const QString &aFileName);
  bool UploadFailingAlone(const QString &aRemoteFolder, const QString &aFileName);
  void Delete(const QString &aRemoteFolder, const QString &aFileName);
  bool StillOnServer();
  void FailAlone(TPublishAction aAction, const QString &aError);
  void Complete(TPublishAction aAction);
  // What became of the file that waited.
  void Placed(TPublishAction aAction, const TPlacing &aPlacing);
  // Puts the file that waits in place: before the connection leaves its
  // folder, waits or rests.
  void SettleWaiting();
  // Sent again by another try: its copy on the server is unknown.
  void SendWaitingAgain();
  bool WaitForRetry();
  void ReportTerminating();
  void ReportCancelled(TPublishAction aAction);
  void ReportProgress(bool aForce);
  // What the worker does to a file and meets doing it is a file step; the
  // client's status lines are not.
  void Log(const QString &aText, bool aFileStep = true);
  QString TryText() const;
  void PostAction(void (TPublishActionsEvents::*aCall)(const TPublishAction &));
  void PostAction(void (TPublishActionsEvents::*aCall)(const TPublishAction &), const TPublishAction &aAction);

  TPublishActions &fOwner;
  TFTPSettings fFTPSettings;
  TFtpClient fIdFTP;
  TUploadsInPlace fPlacer{fIdFTP, fOwner.fHabits};
  std::optional<TPublishAction> fWaitingAction; // sent, to be put in place with the next file
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fConnected{false};
  std::atomic<int> fProgressUnits{0};
  bool fBusy = false;
  QString fCurrentFolder;
  TPublishAction PublishAction;
  int64_t fLastProgressPost = 0;
  QString fId;
  TWorkerThread fThread; // last: joined first
};

void TThreadPublish::Log(const QString &aText, bool aFileStep)
{
  const QString lLine = QStringLiteral("Thread #") + fId + QStringLiteral(": ") + aText;
  fOwner.Post([o = &fOwner, lLine, aFileStep] {
    if (!o->fEvents)
      return;
    if (aFileStep)
      o->fEvents->LogFileStep(lLine);
    else
      o->fEvents->Log(lLine);
  });
}

void TThreadPublish::PostAction(void (TPublishActionsEvents::*aCall)(const TPublishAction &))
{
  PostAction(aCall, PublishAction);
}

void TThreadPublish::PostAction(void (TPublishActionsEvents::*aCall)(const TPublishAction &),
                                const TPublishAction &aAction)
{
  fOwner.Post([o = &fOwner, aCall, a = aAction] {
    if (o->fEvents)
      (o->fEvents->*aCall)(a);
  });
}

QString TThreadPublish::TryText() const
{
  if (PublishAction.ErrorCount == 0)
    return QString();
  return QStringLiteral("Retry #%1 of %2").arg(PublishAction.ErrorCount).arg(fOwner.fRetriesOnError);
}

bool TThreadPublish::ConnectIfNeeded()
{
  if (fIdFTP.Connected())
    return true;
  fConnected = false;
  fCurrentFolder.clear();
  SendWaitingAgain();
  try {
    SetFTPConnectionProperties(fIdFTP, fFTPSettings);
    fIdFTP.Connect();
    fIdFTP.SetSendBufferSize(fOwner.fSendBufferSize);
    fConnected = true;
    return true;
  } catch (const std::exception &e) {
    if (fTerminated)
      return false;
    const QString lMessage = QString::fromUtf8(e.what()).trimmed();
    fOwner.Post([o = &fOwner, t = this, lMessage] { o->OnConnectionError(t, lMessage); });
    // The action it held goes back for the others.
    if (PublishAction.ActionType != paNone) {
      fOwner.InsertPublishAction(PublishAction);
      std::lock_guard lLock(fOwner.fLock);
      PublishAction.Clear();
      fBusy = false;
    }
    fTerminated = true;
    return false;
  }
}

void TThreadPublish::TakeNextAction()
{
  std::lock_guard lLock(fOwner.fLock);
  fBusy = fOwner.GetNextAction(PublishAction);
}

void TThreadPublish::ReportTerminating()
{
  {
    std::lock_guard lLock(fOwner.fLock);
    if (!fOwner.fCancelled)
      return;
  }
  // Sent but not put in place: the real name is as it was.
  if (fWaitingAction)
    ReportCancelled(*std::exchange(fWaitingAction, std::nullopt));
  fPlacer.Forget();
  if (PublishAction.ActionType != paNone)
    ReportCancelled(PublishAction);
}

void TThreadPublish::ReportCancelled(TPublishAction aAction)
{
  if (aAction.ErrorType == petNone) {
    aAction.ErrorType = petWarning;
    aAction.LastError = QStringLiteral("Transfer cancelled");
  }
  fOwner.Post([o = &fOwner, a = std::move(aAction)] { o->OnError(a, false); });
}

void TThreadPublish::ReportProgress(bool aForce)
{
  const int64_t lNow = PublishTicks();
  if (!aForce && lNow - fLastProgressPost < kProgressEveryMs)
    return;
  fLastProgressPost = lNow;
  PostAction(&TPublishActionsEvents::OnPublishingProgress);
  fOwner.Post([o = &fOwner] {
    if (o->fEvents)
      o->fEvents->SetProgressFromFTPUpdate();
  });
}

// False when the worker was told to end during the pause.
bool TThreadPublish::WaitForRetry()
{
  const int64_t lDue = PublishAction.ErrorTicks + int64_t(fOwner.fRetryTimeout) * 1000;
  for (int64_t lNow = PublishTicks(); lNow < lDue; lNow = PublishTicks()) {
    if (fTerminated)
      return false;
    const int64_t lSeconds = (lDue - lNow) / 1000 + 1;
    PublishAction.StatusText =
        PublishAction.LastError + QStringLiteral(" (%1 in %2 seconds)").arg(TryText()).arg(lSeconds);
    PostAction(&TPublishActionsEvents::OnUpdatePublishStatus);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(kCountdownMs, lDue - lNow)));
  }
  PublishAction.ErrorType = petNone;
  PublishAction.LastError.clear();
  PublishAction.StatusText =
      QStringLiteral("Retry No. %1 of %2").arg(PublishAction.ErrorCount).arg(fOwner.fRetriesOnError);
  return !fTerminated;
}

bool TThreadPublish::Upload(const QString &aRemoteFolder, const QString &aFileName)
{
  if (!QFileInfo(PublishAction.FullFileName).isFile()) {
    PublishAction.StatusText = QStringLiteral("File not found");
    PublishAction.ErrorType = petWarning;
    PublishAction.WorkCompleted = 0;
    PublishAction.WorkSize = 0;
    PostAction(&TPublishActionsEvents::OnUpdatePublishStatus);
    return false;
  }
  Log(QStringLiteral("Uploading \"%1\" to \"%2/%3\"").arg(PublishAction.FullFileName, aRemoteFolder, aFileName));
  if (aRemoteFolder != fCurrentFolder) {
    SettleWaiting();
    Log(QStringLiteral("Changing remote folder to \"%1\"").arg(aRemoteFolder));
    ForceSelectServerFolder(fIdFTP, aRemoteFolder, fCurrentFolder, &fOwner.fFolderLock,
                            [this] { return Terminated(); });
  }
  if (fTerminated)
    return false;
  // The file before goes in place, and this one's size and the next file's
  // data connection are asked for, in one write.
  std::optional<TPublishAction> lBefore = std::exchange(fWaitingAction, std::nullopt);
  std::optional<TPlacing> lPlaced;
  try {
    lPlaced = fPlacer.Send(
        aFileName,
        [&](const QString &aTemporary) { return fIdFTP.Put(PublishAction.FullFileName, aTemporary, aFileName); },
        fOwner.ActionsCount() > 0);
  } catch (const EFtpError &e) {
    fWaitingAction = std::move(lBefore);
    // Refused with the connection whole: the file before still goes in place.
    if (e.ReplyCode() != 0 && fPlacer.Waiting()) {
      const std::exception_ptr lRefusal = std::current_exception();
      SettleWaiting();
      std::rethrow_exception(lRefusal);
    }
    throw;
  } catch (...) {
    fWaitingAction = std::move(lBefore);
    throw;
  }
  fWaitingAction = PublishAction;
  if (lPlaced && lBefore)
    Placed(*lBefore, *lPlaced);
  return true;
}

void TThreadPublish::Placed(TPublishAction aAction, const TPlacing &aPlacing)
{
  if (!aPlacing.Failure) {
    aAction.SentMD5 = aPlacing.MD5;
    return Complete(std::move(aAction));
  }
  try {
    std::rethrow_exception(aPlacing.Failure);
  } catch (const EFtpNotInPlace &e) {
    const QString lError = QString::fromUtf8(e.what()).trimmed();
    Log(QStringLiteral("Error: ") + lError);
    FailAlone(std::move(aAction), lError);
  } catch (const std::exception &e) {
    // A reply that may pass: the file goes again, on this connection or another.
    aAction.ErrorType = petError;
    aAction.LastError = QStringLiteral("Error: ") + QString::fromUtf8(e.what()).trimmed();
    Log(aAction.LastError);
    fOwner.RetryFromWorker(std::move(aAction));
  }
}

void TThreadPublish::SettleWaiting()
{
  if (!fWaitingAction)
    return;
  const std::optional<TPlacing> lPlaced = fPlacer.Settle();
  const TPublishAction lAction = *std::exchange(fWaitingAction, std::nullopt);
  if (lPlaced)
    Placed(lAction, *lPlaced);
}

void TThreadPublish::SendWaitingAgain()
{
  fPlacer.Forget();
  if (fWaitingAction)
    fOwner.InsertPublishAction(*std::exchange(fWaitingAction, std::nullopt));
}

void TThreadPublish::Complete(TPublishAction aAction)
{
  // Counted as done from here; a transfer under way counts again from its next step.
  fProgressUnits = 0;
  aAction.WorkCompleted = 0;
  aAction.WorkSize = 0;
  aAction.StatusText.clear();
  PostAction(&TPublishActionsEvents::OnPublishActionCompleted, aAction);
  std::lock_guard lLock(fOwner.fLock);
  fOwner.fLastActionFailed = false;
}

// A file the server will not put in place fails alone: the rest go on, on
// the same connection. A server out of step takes the file again at once,
// one command at a time, and the one that waited goes again too.
bool TThreadPublish::UploadFailingAlone(const QString &aRemoteFolder, const QString &aFileName)
{
  try {
    try {
      return Upload(aRemoteFolder, aFileName);
    } catch (const EFtpOutOfStep &e) {
      Log(QStringLiteral("Sending one command at a time from now on: ") + QString::fromUtf8(e.what()).trimmed());
      SendWaitingAgain();
      return ConnectIfNeeded() && Upload(aRemoteFolder, aFileName);
    }
  } catch (const EFtpNotInPlace &e) {
    const QString lError = QString::fromUtf8(e.what()).trimmed();
    Log(QStringLiteral("Error: ") + lError);
    FailAlone(PublishAction, lError);
    return false;
  }
}

// Trying again would meet the same refusal: the file fails, the others go on,
// and the run ends failed.
void TThreadPublish::FailAlone(TPublishAction aAction, const QString &aError)
{
  aAction.ErrorType = petError;
  aAction.LastError = QStringLiteral("Error: ") + aError;
  aAction.StatusText = aAction.LastError;
  if (aAction.FullFileName == PublishAction.FullFileName)
    PublishAction.ErrorType = petError; // the action at work: not completed
  fOwner.Post([o = &fOwner, a = std::move(aAction)] { o->OnFileFailed(a); });
}

// Whether the server lists the file of the action; a listing that fails
// leaves it listed. The connection's folder is unknown afterwards.
bool TThreadPublish::StillOnServer()
{
  const QString lName = GetLocalRelativeFileLocation(PublishAction.FullFileName, fOwner.fLocalRootFolder);
  fCurrentFolder.clear();
  return ShownOnServer(fIdFTP, fOwner.fRemoteRootFolder, {lName}).contains(lName);
}

void TThreadPublish::Delete(const QString &aRemoteFolder, const QString &aFileName)
{
  const QString lName = aRemoteFolder + QLatin1Char('/') + aFileName;
  Log(QStringLiteral("Deleting \"%1\" from server").arg(lName));
  try {
    if (aRemoteFolder != fCurrentFolder) {
      fIdFTP.ChangeDir(aRemoteFolder);
      fCurrentFolder = aRemoteFolder;
    }
    fIdFTP.Delete(aFileName);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0) // no reply: the connection failed
      throw;
    const QString lReply = QString::fromUtf8(e.what()).trimmed();
    Log(QStringLiteral("Error: Unable to delete \"%1\" from server. FTP error# %2: %3")
            .arg(lName, QString::number(e.ReplyCode()), lReply));
    if (e.ReplyCode() / 100 == 4) // may pass: tried again
      throw;
    // A file gone already and one the server will not delete get the same
    // reply: its listing tells them apart. A refused file stays in the
    // remote log, so the next publish tries again.
    if (StillOnServer())
      return FailAlone(PublishAction, lReply);
    Log(QStringLiteral("Ignoring last error for \"%1\". The server no longer lists the file.").arg(lName));
  }
}

void TThreadPublish::Work()
{
  // Nothing waits while the worker pauses or works elsewhere in the folders.
  if (PublishAction.ErrorCount > 0 || PublishAction.ActionType == paDelete)
    SettleWaiting();
  if (PublishAction.ErrorCount > 0 && !WaitForRetry())
    return ReportTerminating();
  if (fTerminated)
    return ReportTerminating();
  PostAction(&TPublishActionsEvents::OnPublishActionStart);
  const QString lTry = TryText().isEmpty() ? QString() : TryText() + QStringLiteral(": ");
  PublishAction.StatusText = lTry + QStringLiteral("Connecting...");
  if (!ConnectIfNeeded())
    return ReportTerminating();
  PublishAction.StatusText = lTry;
  const QString lFileName = QFileInfo(PublishAction.FullFileName).fileName();
  const QString lRemoteFolder =
      GetRemoteFolder(PublishAction.FullFileName, fOwner.fLocalRootFolder, fOwner.fRemoteRootFolder);
  bool lWaits = false;
  if (PublishAction.ActionType == paDelete)
    Delete(lRemoteFolder, lFileName);
  else
    lWaits = UploadFailingAlone(lRemoteFolder, lFileName);
  if (fTerminated)
    return ReportTerminating();
  if (PublishAction.ErrorType == petNone && !lWaits)
    Complete(PublishAction);
}

void TThreadPublish::Execute()
{
  fId = QString::number(gettid());
  fPlacer.OnWarning = [this](const QString &aWarning) {
    fOwner.Post([o = &fOwner, aWarning] {
      if (o->fEvents)
        o->fEvents->LogWarning(aWarning);
    });
  };
  fIdFTP.OnStatus = [this](const QString &aStatus) { Log(QStringLiteral("FTP - ") + aStatus, false); };
  fIdFTP.OnWorkBegin = [this](bool, int64_t aSize) {
    fProgressUnits = 0;
    PublishAction.WorkSize = aSize;
  };
  fIdFTP.OnWork = [this](bool, int64_t aDone) {
    if (fTerminated)
      fIdFTP.Abort();
    PublishAction.WorkCompleted = aDone;
    if (PublishAction.WorkSize > 0)
      fProgressUnits = int(int64_t(PublishAction.FileProgressUnits) * aDone / PublishAction.WorkSize);
    // The last bytes go out long before the server confirms them: the row
    // must not wait at an early percent until then.
    ReportProgress(PublishAction.WorkSize > 0 && aDone >= PublishAction.WorkSize);
  };
  fIdFTP.OnWorkEnd = [this](bool) {
    PublishAction.WorkCompleted = PublishAction.WorkSize;
    fProgressUnits = PublishAction.FileProgressUnits;
    ReportProgress(true);
  };
  try {
    if (ConnectIfNeeded() && !fTerminated) {
      TakeNextAction();
      while (!fTerminated) {
        Work();
        if (fTerminated)
          break;
        bool lMore = false;
        {
          std::lock_guard lLock(fOwner.fLock);
          lMore = fOwner.GetNextAction(PublishAction);
        }
        if (lMore)
          continue;
        // Busy until the file that waits is in place.
        SettleWaiting();
        if (fTerminated)
          break;
        {
          std::lock_guard lLock(fOwner.fLock);
          PublishAction.Clear();
          fBusy = false;
        }
        const bool lTaken = fOwner.fWake.NextAction(
            [this] {
              TakeNextAction();
              return fBusy || fTerminated;
            },
            [this] {
              fOwner.OnThreadIdle();
              return !fTerminated;
            });
        if (!lTaken)
          break;
      }
    }
  } catch (...) {
    if (fTerminated) {
      ReportTerminating();
    } else {
      const QString lMessage = WorkerErrorText(std::current_exception());
      Log(lMessage);
      // The action at work failed; one that waited goes again. Between
      // actions, the one that waited failed.
      if (PublishAction.ActionType == paNone && fWaitingAction)
        PublishAction = *std::exchange(fWaitingAction, std::nullopt);
      SendWaitingAgain();
      PublishAction.LastError = lMessage;
      PublishAction.ErrorType = petError;
      if (PublishAction.ActionType != paNone)
        fOwner.Post([o = &fOwner, a = PublishAction] { o->OnError(a, true); });
    }
  }
  // Stopped between two files: the one sent last never took its name.
  if (fWaitingAction && fOwner.Cancelled())
    ReportCancelled(*std::exchange(fWaitingAction, std::nullopt));
  fIdFTP.Disconnect();
  fConnected = false;
  fOwner.Post([o = &fOwner, t = this] { o->OnThreadTerminate(t); });
}

// ---------------------------------------------------------------------------

TPublishActions::TPublishActions(TPublishActionsEvents *aEvents, QObject *aParent) : QObject(aParent), fEvents(aEvents)
{
}

TPublishActions::~TPublishActions()
{
  fEvents = nullptr;
  CancelPublishing(false);
  // The workers' last calls are queued here; serve them until all are gone.
  while (IsPublishing()) {
    QCoreApplication::sendPostedEvents(this);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  QCoreApplication::removePostedEvents(this);
}

void TPublishActions::Post(std::function<void()> aCall)
{
  // Nothing a worker reports may throw into the event loop.
  QMetaObject::invokeMethod(
      this, [lCall = std::move(aCall)] { RunGuarded(lCall); }, Qt::QueuedConnection);
}

void TPublishActions::Add(const QString &aFullFileName, int32_t aFileProgressUnits, int64_t aVirtualNode,
                          TPublishActionType aActionType)
{
  TPublishAction a;
  a.FullFileName = aFullFileName;
  a.FileProgressUnits = aFileProgressUnits;
  a.VirtualNode = aVirtualNode;
  a.ActionType = aActionType;
  std::lock_guard lLock(fLock);
  fListPublishActions.push_back(a);
  fWake.Notify();
}

void TPublishActions::InsertPublishAction(const TPublishAction &aPublishAction)
{
  std::lock_guard lLock(fLock);
  fListPublishActions.push_front(aPublishAction);
  fWake.Notify();
}

void TPublishActions::Clear()
{
  std::lock_guard lLock(fLock);
  fListPublishActions.clear();
}

void TPublishActions::Delete(int aIndex)
{
  std::lock_guard lLock(fLock);
  if (aIndex >= 0 && aIndex < int(fListPublishActions.size()))
    fListPublishActions.erase(fListPublishActions.begin() + aIndex);
}

int TPublishActions::ActionsCount() const
{
  std::lock_guard lLock(fLock);
  return int(fListPublishActions.size());
}

int TPublishActions::ConnectedCount() const
{
  std::lock_guard lLock(fLock);
  int n = 0;
  for (const auto &t : fThreadList)
    n += t->Connected() ? 1 : 0;
  return n;
}

bool TPublishActions::IsPublishing() const
{
  std::lock_guard lLock(fLock);
  return !fThreadList.empty();
}

bool TPublishActions::Cancelled() const
{
  std::lock_guard lLock(fLock);
  return fCancelled;
}

bool TPublishActions::LastActionFailed() const
{
  std::lock_guard lLock(fLock);
  return fLastActionFailed;
}

int TPublishActions::ProgressUnits() const
{
  std::lock_guard lLock(fLock);
  int n = 0;
  for (const auto &t : fThreadList)
    n += t->ProgressUnits();
  return n;
}

bool TPublishActions::GetNextAction(TPublishAction &aPublishAction)
{
  std::lock_guard lLock(fLock);
  if (fListPublishActions.empty() || fCancelled) {
    aPublishAction.Clear();
    return false;
  }
  aPublishAction = fListPublishActions.front();
  fListPublishActions.pop_front();
  return true;
}

bool TPublishActions::AllThreadsDone() const
{
  std::lock_guard lLock(fLock);
  for (const auto &t : fThreadList)
    if (t->Busy())
      return false;
  return true;
}

void TPublishActions::TerminateAllThreads()
{
  std::lock_guard lLock(fLock);
  for (const auto &t : fThreadList)
    if (!t->Terminated())
      t->Terminate();
}

void TPublishActions::OnThreadIdle()
{
  std::lock_guard lLock(fLock);
  if (fListPublishActions.empty() && AllThreadsDone())
    TerminateAllThreads();
}

void TPublishActions::StartWorker()
{
  auto lWorker = std::make_unique<TThreadPublish>(*this, fFTPSettings);
  TThreadPublish *lRaw = lWorker.get();
  {
    std::lock_guard lLock(fLock);
    fThreadList.push_back(std::move(lWorker));
  }
  lRaw->Start();
}

void TPublishActions::Execute(const TFTPSettings &aFTPSettings, const QString &aLocalRootFolder,
                              const QString &aRemoteRootFolder)
{
  if (ActionsCount() == 0)
    return;
  CheckFTPConnectionErrors(aFTPSettings.Host, aFTPSettings.User, aFTPSettings.Password);
  if (aLocalRootFolder.isEmpty())
    PublishException(QStringLiteral("Internal publish error: LocalRootFolder is empty GetLocalRelativeFileLocation."));
  std::lock_guard lLock(fLock);
  fLastActionFailed = fFilesFailed = fCancelled = fCancelledByUser = false;
  fStartThreadCount = qMax(1, aFTPSettings.ConnectionsCount);
  fRetriesOnError = aFTPSettings.RetriesOnError;
  fFTPSettings = aFTPSettings;
  fLocalRootFolder = aLocalRootFolder;
  fRemoteRootFolder = aRemoteRootFolder;
  fLastLogSaveTick = PublishTicks();
  const int lCount = qMin(fStartThreadCount, int(fListPublishActions.size()));
  for (int i = 0; i < lCount; ++i)
    StartWorker();
}

void TPublishActions::CancelPublishing(bool aCancelledByUser)
{
  std::lock_guard lLock(fLock);
  fCancelled = true;
  if (aCancelledByUser)
    fCancelledByUser = true;
  for (auto it = fThreadList.rbegin(); it != fThreadList.rend(); ++it)
    (*it)->Terminate();
}

void TPublishActions::RetryFromWorker(TPublishAction aPublishAction)
{
  std::lock_guard lLock(fLock);
  if (!fCancelled && fRetriesOnError > aPublishAction.ErrorCount) {
    TPublishAction lRetry = aPublishAction;
    lRetry.ErrorTicks = PublishTicks();
    ++lRetry.ErrorCount;
    lRetry.StatusText = lRetry.LastError;
    fListPublishActions.push_front(lRetry);
    fWake.Notify();
    Post([this, lRetry] {
      if (fEvents)
        fEvents->OnUpdatePublishStatus(lRetry);
    });
    return;
  }
  Post([this, aPublishAction] { OnError(aPublishAction, false); });
}

void TPublishActions::OnError(TPublishAction aPublishAction, bool aRetry)
{
  aPublishAction.ErrorTicks = PublishTicks();
  if (aPublishAction.ErrorType != petWarning)
    ++aPublishAction.ErrorCount;
  aPublishAction.StatusText = aPublishAction.LastError;
  if (fEvents)
    fEvents->OnUpdatePublishStatus(aPublishAction);
  std::unique_lock lLock(fLock);
  if (fCancelled)
    return;
  if (aRetry && fRetriesOnError >= aPublishAction.ErrorCount) {
    fLastActionFailed = false;
    fListPublishActions.push_front(aPublishAction);
    fWake.Notify();
    StartWorker();
    return;
  }
  fLastActionFailed = true;
  lLock.unlock();
  CancelPublishing(false);
  if (fEvents)
    fEvents->Log(QStringLiteral("Publishing failed. Retry limit (%1) has been exceeded.").arg(fRetriesOnError));
}

void TPublishActions::OnFileFailed(const TPublishAction &aPublishAction)
{
  {
    std::lock_guard lLock(fLock);
    fFilesFailed = true;
  }
  if (fEvents)
    fEvents->OnUpdatePublishStatus(aPublishAction);
}

void TPublishActions::OnConnectionError(TThreadPublish *aThread, const QString &aMessage)
{
  {
    std::lock_guard lLock(fLock);
    if (fCancelled || fThreadList.empty() || fThreadList.front().get() != aThread)
      return;
  }
  if (ConnectedCount() > 0)
    return;
  const QString lText = QStringLiteral("Unable to connect to FTP host \"%1\". %2").arg(fFTPSettings.Host, aMessage);
  if (fEvents)
    fEvents->Log(lText);
  MessageDlg(lText, mtError, MsgDlgButtons({mbOK}));
}

void TPublishActions::OnThreadTerminate(TThreadPublish *aThread)
{
  std::unique_ptr<TThreadPublish> lDone;
  bool lFinished = false;
  {
    std::lock_guard lLock(fLock);
    auto it = std::find_if(fThreadList.begin(), fThreadList.end(), [&](const auto &t) { return t.get() == aThread; });
    if (it == fThreadList.end())
      throw std::logic_error("Internal exception: Thread not found in list in TPublishActions.ThreadDone()");
    lDone = std::move(*it);
    fThreadList.erase(it);
    // The others may have been waiting for this one to be done.
    fWake.Notify();
    if (fThreadList.empty()) {
      lFinished = true;
      // Work left with nobody to do it: the workers could not connect.
      if (!fCancelled && !fListPublishActions.empty())
        fLastActionFailed = true;
    }
  }
  lDone->Join();
  lDone.reset();
  if (!lFinished)
    return;
  const bool lFailed = fLastActionFailed || fFilesFailed, lByUser = fCancelledByUser;
  if (fEvents)
    RunGuarded([&] { fEvents->OnPublishingCompleted(lFailed, lByUser); });
  emit PublishingFinished();
}
