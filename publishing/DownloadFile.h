#pragma once
// A download shown in a progress window with Cancel.

#include "publishing/twDownload.h"

#include <QString>
#include <cstdint>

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

  // The most bytes the file may have; 0 for no bound.
  int64_t MaxBytes = 0;
  QString Error;
  bool Completed = false;

private:
  TDownloadFile fDownloadFile;
};

// Downloads the picture at aURL into aFile with a progress window, at most
// the option PictureDownloadMaxMB; true when completed.
bool DownloadFileProgress(const QString &aURL, const QString &aFile);
