#include "publishing/DownloadFile.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/FrmProgress.h"

#include <QApplication>
#include <QPushButton>

void RunDownloadInProgressWindow(TDownloadFile &aDownload, TFormProgress &aProgress)
{
  aProgress.SetLabelCaption(QStringLiteral("Initializing..."));
  aProgress.SetPosition(0);
  aProgress.show();
  // Cancel stops the transfer at once, not only at the next progress event.
  QObject::connect(aProgress.ButtonCancel, &QPushButton::clicked, &aProgress,
                   [&aDownload] { aDownload.SetCancelled(true); });
  aDownload.OnDownloadProgress = [&aProgress](TDownloadFile *aSender, int64_t aReceived, int64_t aPerSecond,
                                              int64_t aTotal) {
    if (aProgress.Canceled())
      aSender->SetCancelled(true);
    aProgress.SetLabelCaption(DownloadProgressLabel(aReceived, aPerSecond, aTotal));
    if (aTotal > 0)
      aProgress.SetPosition(int(aReceived * 100 / aTotal));
  };
  aDownload.Execute(true);
  aDownload.OnDownloadProgress = nullptr;
}

bool TFileDownloader::Download(const QString &aURL, const QString &aFile)
{
  Completed = false;
  TFormProgress lProgress(QApplication::activeWindow(), true);
  lProgress.setWindowTitle(QStringLiteral("Downloading ") + aFile);
  fDownloadFile.URL = aURL;
  fDownloadFile.FileName = aFile;
  fDownloadFile.MaxBytes = MaxBytes;
  RunDownloadInProgressWindow(fDownloadFile, lProgress);
  Completed = fDownloadFile.DownloadCompleted;
  Error = fDownloadFile.TooLarge
              ? QStringLiteral("It is larger than %1 MB, the limit for downloaded pictures, so it was not kept.")
                    .arg(MaxBytes >> 20)
              : fDownloadFile.ErrorText;
  if (!Completed && !fDownloadFile.Cancelled())
    KelnoDialog(QStringLiteral("Unable to download file \"%1\".\r\n%2").arg(aFile, Error), mtError,
                MsgDlgButtons({mbOK}));
  return Completed;
}

void TFileDownloader::Cancel()
{
  if (fDownloadFile.Downloading())
    fDownloadFile.SetCancelled(true);
}

bool DownloadFileProgress(const QString &aURL, const QString &aFile)
{
  TFileDownloader lDownloader;
  lDownloader.MaxBytes = int64_t(Settings.PictureDownloadMaxMB) << 20;
  return lDownloader.Download(aURL, aFile);
}
