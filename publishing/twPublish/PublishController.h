#pragma once
// The flow of the publish window without its widgets: Find & Compare,
// Publish with its checks, the pool's callbacks on the file rows, marking
// the server up to date and removing delete tasks. The window shows the
// rows, the log and the progress this object keeps.

#include "publishing/twPublish/PublishActions.h"
#include "publishing/twPublish/PublishFileLog.h"
#include "publishing/twPublish/PublishRunOutcome.h"
#include "publishing/twPublish/PublishTimeEstimate.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QFileInfo;
class TFtpClient;

enum TPublishState : int32_t { psNone = 0, psFindAndComparing = 1, psPublish = 2 };

enum TFilePublishType : int32_t {
  fpsNone = 0,
  fpsNotFound = 1,
  fpsUnchanged = 2,
  fpsModified = 3,
  fpsDeleteFromServer = 4,
  fpsUploading = 5,
  fpsUploaded = 6,
  fpsDeleting = 7,
  fpsDeleted = 8,
  fpsError = 9,
  fpsWarning = 10,
  // Not on the server as far as its log says: no digest there.
  fpsNew = 11
};

// The "Type" column's text; raises on an unknown value.
QString GetPublishTypeText(TFilePublishType aType);

// One row of the file list.
struct TNodeData {
  QString StatusText;
  QString FullFileName;
  QString GridFileName;
  bool Checked = true;
  int32_t Progress100 = 0;
  TFilePublishType PublishType = fpsNone;
  int64_t Size = 0;
  int32_t ProgressWeight = 10;
  int64_t UploadedBytes = 0;
  // Unchanged rows are hidden in the "Modified Files Only" view.
  bool Visible() const;
};

// A row's weight in the run's progress: size div 1000 + 10.
int32_t ProgressWeightOf(int64_t aSize);

class TPublishController : public QObject, public TPublishActionsEvents {
  Q_OBJECT
public:
  explicit TPublishController(QObject *aParent = nullptr);
  ~TPublishController() override;

  // Hooks of the application and of the window.
  std::function<void()> PublishAfterPublish;
  // The files of a gallery made. aUnread gets a line for each picture of
  // its source that could not be read: while there is one, the files on
  // the server the gallery lost are not deleted, as they may be its files.
  std::function<void(QString &aLocalRootFolder, QStringList &aFiles, QStringList &aUnread)> PublishGetFiles;
  // Asks for a password not stored; false when the user cancelled.
  std::function<bool(QString &aPassword)> AskPassword;
  // Opens the publish location dialog.
  std::function<void()> EditLocation;

  void FindAndCompare();
  // Returns once the pool runs; the end comes through OnPublishingCompleted.
  void Publish();
  // Serves the workers' calls until the run is over.
  void WaitForPublishFinish();
  bool IsPublishing() const { return fPublishState != psNone; }
  void ClearFiles();
  void CancelPublishing();
  void MarkServerFilesUpToDate();
  void RemoveDeleteTasks(const std::vector<int> &aRows);

  // The stored password, unscrambled, else asked (never in a silent run):
  // once a step, whose every connection it serves. Cancel raises
  // EPublishCancelException.
  QString GetPassword();
  // Builds and uploads the log when it changed; false when that failed.
  // aThen runs on the same connection once the log is in place.
  // A reply of 4xx is tried again after the pool's pause, up to its retries.
  bool PutLogFile(bool aSilentException, const std::function<void(TFtpClient &)> &aThen = {});
  void SetGridFileType();
  // One step of a file search the application makes: the bar moves, the
  // path is shown, and a pressed Cancel raises EPublishCancelException.
  void StepFindProgress(const QString &aPath);

  const std::vector<TNodeData> &Rows() const { return fRows; }
  void SetChecked(int aRow, bool aChecked);
  const QStringList &LogLines() const { return fLogLines; }
  TPublishFilesTable &Table() { return fTable; }
  TPublishActions &Actions() { return fPublishActions; }
  TPublishState State() const { return fPublishState; }
  QString LocalRootFolder() const { return fLocalRootFolder; }
  QString ServerRootPath() const { return fServerRootPath; }
  bool RemoteFolderExists() const { return fRemoteFolderExists; }
  QString RemoteLogFileMD5() const { return fRemoteLogFileMD5SUM; }
  int Progress() const { return fProgress; }
  QString ProgressText() const { return fProgressText; }
  // The last run ended with every action done.
  bool LastRunSucceeded() const { return fLastRunSucceeded; }
  // What the files of the last Find & Compare and publish came to, for the
  // closing line: "1,069 uploaded, 31 deleted, 4 leftovers removed" (and
  // "2 failed").
  QString DoneText() const;
  // "4 leftovers removed", empty when none were.
  QString LeftoversText() const;
  // The last Find & Compare was cancelled.
  bool FindCancelled() const { return fFindCancelled; }

  // TPublishActionsEvents
  void OnPublishActionStart(const TPublishAction &aAction) override;
  void OnPublishActionCompleted(const TPublishAction &aAction) override;
  void OnPublishingProgress(const TPublishAction &aAction) override;
  void OnUpdatePublishStatus(const TPublishAction &aAction) override;
  void OnPublishingCompleted(bool aErrorOccured, bool aCancelledByUser) override;
  void SetProgressFromFTPUpdate() override;
  void Log(const QString &aMessage) override;
  void LogFileStep(const QString &aMessage) override;
  // Lines of the log that an unattended run keeps in its own log too, after
  // "Warning: " or "Error: ".
  void LogWarning(const QString &aMessage) override { LogNotice(QStringLiteral("Warning: ") + aMessage); }
  void LogError(const QString &aMessage) { LogNotice(QStringLiteral("Error: ") + aMessage); }

signals:
  void RowChanged(int aRow);
  void RowsReset();
  void LogLine(const QString &aLine);
  // Each LogNotice message.
  void Notice(const QString &aMessage);
  // Each LogFileStep message.
  void FileStep(const QString &aMessage);
  // How the log upload of marking or removing ended, once it has.
  void LogUploadEnded(const QString &aResult);
  void ProgressChanged(int aPosition, const QString &aText);
  // The "Time remaining" label; empty clears it.
  void EstimateChanged(const QString &aText);
  void StateChanged(int aState);
  void PublishingFinished();

private:
  void LogNotice(const QString &aMessage);
  void FindLocalFiles();
  void ScanFolder(const QString &aFolder);
  // The file a symbolic link names lies inside the published folder.
  bool LinkStaysInside(const QFileInfo &aLink) const;
  void StepScanProgress();
  void FillList();
  void ReadServerState();
  bool AskForMissing(const QString &aWhat);
  void ProcessRemoteLogFile(TFtpClient &aFTP);
  // Of the files only the server's log names, those the server shows.
  QSet<QString> ShownOnServer(TFtpClient &aFTP, const QStringList &aFiles);
  // The run's copy of the location with plain passwords.
  TFTPSettings ConnectionSettings();
  void ConnectWindowClient(TFtpClient &aFTP);
  bool CheckPublish(int &aVisibleChecked);
  void QueueAndStart();
  // Removes what a publish cut short left under temporary names in the
  // remote folders aFolders; on aFTP when given, else on a connection of
  // its own.
  void TidyRemoteFolders(const QStringList &aFolders, TFtpClient *aFTP);
  // The pool's pause before a retry, serving the window; a cancel ends it.
  void PauseBeforeRetry();
  // Marking and removing end: the panel goes, and how the log upload went
  // is told.
  void EndLogUpload();
  void SetState(TPublishState aState);
  void SetProgress(int aPosition, bool aTestCancel = false);
  void SetProgressText(const QString &aText);
  void StartProgress();
  void ReturnToRest();
  TNodeData *RowOf(const TPublishAction &aAction);

  TPublishFilesTable fTable;
  TPublishActions fPublishActions;
  std::vector<TNodeData> fRows;
  QStringList fLogLines;
  TPublishState fPublishState = psNone;
  bool fCancelled = false;
  bool fRemoteFolderExists = false;
  // The server's state is known whole (no remote folder, no log, or a log
  // read to its end): a file its log does not name is not on the server.
  bool fServerStateKnown = false;
  bool fDeletionsHeld = false; // a picture of the gallery's source could not be read
  bool fLastRunSucceeded = false;
  bool fFindCancelled = false;
  // Files uploaded and deleted by the last publish, leftovers removed since
  // the last Find & Compare began.
  int fUploaded = 0, fDeleted = 0, fLeftoversRemoved = 0;
  QStringList fRunFolders; // the remote folders the run's files go to
  QString fLocalRootFolder;
  QString fServerRootPath;
  QString fRemoteLogFileMD5SUM;
  QString fLogFailure;                  // why the last log did not go up
  QString fLogResult;                   // how the last log upload ended
  std::optional<QString> fStepPassword; // the answer of the step under way
  int fCompletedProgressUnits = 0;
  int fTotalProgressWeight = 0;
  int fProgress = 0;
  int fScanSteps = 0;
  QString fProgressText;
  TPublishTimeEstimate fEstimate;
  TPublishRunOutcome fOutcome;
};
