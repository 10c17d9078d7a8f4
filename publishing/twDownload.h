#pragma once
// One http or https download into a file on a worker thread; its progress,
// completion and error reach the owner's events on the user-interface thread.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class TDownloadFile;

// The worker of one download; joined by its owner.
class TDownloadThread {
public:
  TDownloadThread(TDownloadFile *aOwner, const QString &aURL, const QString &aFileName, bool aReportProgress,
                  int64_t aMaxBytes);
  ~TDownloadThread();
  void Terminate() { fTerminated = true; }

private:
  void Execute();
  void Download();
  bool Progress(int64_t aReceived, int64_t aTotal);

  TDownloadFile *fDownloadFile;
  QString fURL, fFileName;
  bool fReportProgress;
  int64_t fMaxBytes;
  std::atomic<bool> fTerminated{false};
  int64_t fTickBegin = 0, fLastProgressTick = 0, fLastProgressBytes = 0, fBytesReceived = 0, fBytesTotal = 0;
  std::thread fThread;
};

class TDownloadFile : public QObject {
  Q_OBJECT
public:
  using TProgressEvent =
      std::function<void(TDownloadFile *aSender, int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal)>;
  using TCompletedEvent = std::function<void(TDownloadFile *aSender)>;
  using TErrorEvent = std::function<void(TDownloadFile *aSender, const QString &aErrorText)>;
  using TEndedEvent = std::function<void(TDownloadFile *aSender)>;

  TDownloadFile();
  // A running download is cancelled and waited for.
  ~TDownloadFile() override;

  // Raises "There is already a download running." while one runs. Nothing
  // waits for the download: OnDownloadEnded says when it is over.
  void Execute();
  bool Cancelled() const { return fCancelled; }
  void SetCancelled(bool aValue);
  bool Downloading() const { return fThreadActive; }

  QString URL;
  QString FileName;
  // The most bytes the file may have; 0 for no bound. A larger one stops
  // the download with TooLarge set, and no file is left.
  int64_t MaxBytes = 0;
  bool DownloadCompleted = false;
  bool TooLarge = false;
  QString ErrorText;
  TProgressEvent OnDownloadProgress;
  TCompletedEvent OnDownloadCompleted;
  TErrorEvent OnDownloadError;
  // After the completion or the error, once another download may start; the
  // owner may be freed in it.
  TEndedEvent OnDownloadEnded;

  // The address the worker fetches: protocol "http" or "https" (exactly),
  // the server, and the path ("/" when none). Raises the reasons as text.
  static QString CheckedAddress(const QString &aURL);

private:
  friend class TDownloadThread;
  void Progress(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal);
  void Completed(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal);
  void Error(const QString &aErrorText, bool aTooLarge);
  void ThreadEnded();

  bool fCancelled = false;
  bool fThreadActive = false;
  std::unique_ptr<TDownloadThread> fDownloadThread;
};

// The progress window's label of a running download.
QString DownloadProgressLabel(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal);
