#pragma once
// A download shown in a progress window with Cancel.

#include "publishing/twDownload.h"

#include <QString>

class QWidget;
class TFormProgress;

// Runs aDownload to its end, waiting, with aProgress showing its state and
// passing a pressed Cancel on.
void RunDownloadInProgressWindow(TDownloadFile &aDownload, TFormProgress &aProgress);

class TFileDownloader {
public:
  // True when the file arrived; a failure is shown (not after a cancel).
  bool Download(const QString &aURL, const QString &aFile);
  void Cancel();

  QString Error;
  bool Completed = false;

private:
  TDownloadFile fDownloadFile;
};

// Downloads aURL into aFile with a progress window; true when completed.
bool DownloadFileProgress(const QString &aURL, const QString &aFile);
