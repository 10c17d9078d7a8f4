#pragma once
// A download shown in a progress window with Cancel. Nothing waits for it:
// its end comes back as a call on the window that asked for it.

#include "publishing/twDownload.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class TFormProgress;

// Shows aDownload in aProgress and starts it: the label and bar follow its
// progress, and Cancel (a click, Escape, the window's close) stops it.
void StartDownloadInProgressWindow(TDownloadFile &aDownload, TFormProgress &aProgress);

class TFileDownloader : public QObject {
public:
  // Called once the download is over (after the box that names a failure,
  // none after a cancel); the downloader may be freed in it.
  using TDoneEvent = std::function<void(bool aCompleted)>;

  explicit TFileDownloader(QObject *aOwner = nullptr);
  ~TFileDownloader() override;

  void Download(const QString &aURL, const QString &aFile, TDoneEvent aDone);
  void Cancel();
  bool Downloading() const { return fDownloadFile.Downloading(); }

  // The most bytes the file may have; 0 for no bound.
  int64_t MaxBytes = 0;
  QString Error;
  bool Completed = false;

private:
  void Ended(const QString &aFile);

  TDownloadFile fDownloadFile;
  QPointer<TFormProgress> fProgress;
  TDoneEvent fDone;
};

// Downloads the picture at aURL into aFile with a progress window, at most
// the option PictureDownloadMaxMB; aDone(completed) runs on aContext when it
// is over, and never once aContext is gone (which stops the download).
void DownloadFileProgress(const QString &aURL, const QString &aFile, QObject *aContext,
                          std::function<void(bool aCompleted)> aDone);
