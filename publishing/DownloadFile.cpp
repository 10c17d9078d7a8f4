/*
 * Runs a download behind a progress window and hands the outcome to a callback.
 * DownloadFileProgress creates a downloader owned by the context; Download wires the transfer's
 * events before starting it, and Ended takes the window down, records the result, reports a
 * failure and calls back. The transfer is a member of the downloader, so it goes when the
 * downloader or its owner does.
 */
#include "publishing/DownloadFile.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/FrmProgress.h"

#include <QApplication>
#include <utility>

void StartDownloadInProgressWindow(TDownloadFile &aDownload, TFormProgress &aProgress)
{
  aProgress.SetState(QStringLiteral("Initializing..."), 0);
  aProgress.show();
  // Cancel stops the transfer at once, not only at the next progress event.
  QObject::connect(&aProgress, &TFormProgress::CancelRequested, &aProgress,
                   [&aDownload] { aDownload.SetCancelled(true); });
  const QPointer<TFormProgress> lProgress(&aProgress);
  // 512 of 2048 bytes puts the bar at 25; without a known total it stays where it is, which also
  // avoids dividing by zero.
  aDownload.OnDownloadProgress = [lProgress](TDownloadFile *, int64_t aReceived, int64_t aPerSecond, int64_t aTotal) {
    if (lProgress)
      lProgress->SetState(DownloadProgressLabel(aReceived, aPerSecond, aTotal),
                          aTotal > 0 ? int(aReceived * 100 / aTotal) : lProgress->Position());
  };
  aDownload.Execute();
}

TFileDownloader::TFileDownloader(QObject *aOwner) : QObject(aOwner) {}

TFileDownloader::~TFileDownloader()
{
  // Its owner, the active window, may have taken it already.
  delete fProgress.data();
}

void TFileDownloader::Download(const QString &aURL, const QString &aFile, TDoneEvent aDone)
{
  Completed = false;
  fDone = std::move(aDone);
  fProgress = new TFormProgress(QApplication::activeWindow(), true);
  fProgress->setWindowTitle(QStringLiteral("Downloading ") + aFile);
  fDownloadFile.URL = aURL;
  fDownloadFile.FileName = aFile;
  fDownloadFile.MaxBytes = MaxBytes;
  fDownloadFile.OnDownloadEnded = [this, aFile](TDownloadFile *) { Ended(aFile); };
  StartDownloadInProgressWindow(fDownloadFile, *fProgress);
}

void TFileDownloader::Ended(const QString &aFile)
{
  fDownloadFile.OnDownloadProgress = nullptr;
  delete fProgress.data();
  Completed = fDownloadFile.DownloadCompleted;
  Error = fDownloadFile.TooLarge
              ? QStringLiteral("It is larger than %1 MB, the limit for downloaded pictures, so it was not kept.")
                    .arg(MaxBytes >> 20)
              : fDownloadFile.ErrorText;
  // The box below may run events in which the owner, and this object with it, is destroyed, so no
  // member is touched after it until lSelf has been tested.
  const QPointer<TFileDownloader> lSelf(this);
  if (!Completed && !fDownloadFile.Cancelled())
    KelnoDialog(QStringLiteral("Unable to download file \"%1\".\r\n%2").arg(aFile, Error), mtError,
                MsgDlgButtons({mbOK}));
  // fDone is emptied before the call, so the callback can free this object or start another
  // Download without destroying the function being run.
  if (lSelf && fDone)
    std::exchange(fDone, nullptr)(Completed);
}

void TFileDownloader::Cancel()
{
  if (fDownloadFile.Downloading())
    fDownloadFile.SetCancelled(true);
}

void DownloadFileProgress(const QString &aURL, const QString &aFile, QObject *aContext,
                          std::function<void(bool aCompleted)> aDone)
{
  auto *lDownloader = new TFileDownloader(aContext);
  // Widened before the shift: 50 MB gives 52428800, while 2048 MB would overflow 32 bits.
  lDownloader->MaxBytes = int64_t(Settings.PictureDownloadMaxMB) << 20;
  lDownloader->Download(aURL, aFile, [lDownloader, aDone = std::move(aDone)](bool aCompleted) {
    // Ended is still running at this point, so the object is freed later, from the event loop.
    lDownloader->deleteLater();
    if (aDone)
      aDone(aCompleted);
  });
}
