/*
 * Downloads one file at a time on a worker thread and reports to the owner's thread. Execute
 * starts a TDownloadThread, which posts its progress, then completion or an error, and last of all
 * its end. The posted calls run in that order on the owner's thread, so the handlers there need no
 * locks. Stopping is cooperative: a flag is set, and the worker sees it at its next progress call.
 */
#include "publishing/twDownload.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"
#include "platform/HttpDownload.h"

#include <QDateTime>

namespace {

constexpr int64_t kProgressInterval = 501; // ms: about two progress events a second
const char kAgent[] = "Tarnwick URL Downloader";

int64_t Tick()
{
  return QDateTime::currentMSecsSinceEpoch();
}

int64_t PerSecond(int64_t aBytes, int64_t aMilliseconds)
{
  // 300000 bytes in 600 ms give 500000 a second. No elapsed time gives 0 instead of a division by
  // zero.
  return aMilliseconds > 0 ? aBytes * 1000 / aMilliseconds : 0;
}

} // namespace

// ---- the worker

TDownloadThread::TDownloadThread(TDownloadFile *aOwner, const QString &aURL, const QString &aFileName,
                                 bool aReportProgress, int64_t aMaxBytes)
    : fDownloadFile(aOwner), fURL(aURL), fFileName(aFileName), fReportProgress(aReportProgress), fMaxBytes(aMaxBytes)
{
  // Started in the body, when the fields Execute reads have been set.
  fThread = std::thread([this] { Execute(); });
}

TDownloadThread::~TDownloadThread()
{
  // The flag must be set before the join, or the wait would last for the whole transfer.
  fTerminated = true;
  if (fThread.joinable())
    fThread.join();
}

void TDownloadThread::Execute()
{
  // The posted calls capture the owner and not this worker, which may be replaced before they run.
  // The owner is also their context object, so Qt drops them once it is destroyed.
  TDownloadFile *lOwner = fDownloadFile;
  const auto lReport = [lOwner](const std::exception &e, bool aTooLarge) {
    const QString lError = QString::fromUtf8(e.what());
    QMetaObject::invokeMethod(
        lOwner, [lOwner, lError, aTooLarge] { lOwner->Error(lError, aTooLarge); }, Qt::QueuedConnection);
  };
  try {
    Download();
  } catch (const EHttpTooLarge &e) {
    lReport(e, true);
  } catch (const std::exception &e) {
    lReport(e, false);
  }
  // Posted after success and failure alike, and after the other reports, so DownloadCompleted and
  // ErrorText are settled when ThreadEnded runs.
  QMetaObject::invokeMethod(
      lOwner, [lOwner] { lOwner->ThreadEnded(); }, Qt::QueuedConnection);
}

void TDownloadThread::Download()
{
  fTickBegin = fLastProgressTick = Tick();
  fLastProgressBytes = 0;
  if (fURL.isEmpty())
    throw std::runtime_error("No URL specified");
  if (fFileName.isEmpty())
    throw std::runtime_error("No file name specified");
  THttpDownload lDownload;
  lDownload.URL = TDownloadFile::CheckedAddress(fURL);
  lDownload.FileName = fFileName;
  lDownload.UserAgent = QString::fromLatin1(kAgent);
  lDownload.Progress = [this](int64_t aReceived, int64_t aTotal) { return Progress(aReceived, aTotal); };
  lDownload.MaxBytes = fMaxBytes;
  HttpDownloadToFile(lDownload);
  TDownloadFile *lOwner = fDownloadFile;
  const int64_t lReceived = fBytesReceived, lTotal = fBytesTotal;
  const int64_t lPerSecond = PerSecond(lTotal, Tick() - fTickBegin);
  QMetaObject::invokeMethod(
      lOwner, [lOwner, lReceived, lPerSecond, lTotal] { lOwner->Completed(lReceived, lPerSecond, lTotal); },
      Qt::QueuedConnection);
}

bool TDownloadThread::Progress(int64_t aReceived, int64_t aTotal)
{
  // Stored even when nothing is reported, because Download reads the last counts for its final
  // report.
  fBytesReceived = aReceived;
  fBytesTotal = aTotal;
  if (fTerminated)
    return false;
  const int64_t lNow = Tick();
  if (!fReportProgress || lNow - fLastProgressTick < kProgressInterval)
    return true;
  // The speed covers only the time since the previous report, while the final report in Download
  // gives the average of the whole run.
  const int64_t lPerSecond = PerSecond(aReceived - fLastProgressBytes, lNow - fLastProgressTick);
  fLastProgressTick = lNow;
  fLastProgressBytes = aReceived;
  TDownloadFile *lOwner = fDownloadFile;
  QMetaObject::invokeMethod(
      lOwner, [lOwner, aReceived, lPerSecond, aTotal] { lOwner->Progress(aReceived, lPerSecond, aTotal); },
      Qt::QueuedConnection);
  return true;
}

// ---- the owner

TDownloadFile::TDownloadFile() = default;

TDownloadFile::~TDownloadFile()
{
  fDownloadThread.reset(); // asks the worker to end and waits for it
}

// Accepts http and https in lower case only, and gives an address that has just a server the path
// "/". It throws for anything else, which Execute of the worker turns into an error report.
QString TDownloadFile::CheckedAddress(const QString &aURL)
{
  const qsizetype lSeparator = aURL.indexOf(QLatin1String("://"));
  if (lSeparator < 0)
    throw std::runtime_error("URL bevat geen protocol.");
  const QString lProtocol = aURL.left(lSeparator);
  if (lProtocol != QLatin1String("http") && lProtocol != QLatin1String("https"))
    throw std::runtime_error(("Onbekend protocol: " + lProtocol).toStdString());
  const QString lRest = aURL.mid(lSeparator + 3);
  const qsizetype lSlash = lRest.indexOf(QLatin1Char('/'));
  const QString lServer = lSlash < 0 ? lRest : lRest.left(lSlash);
  const QString lPath = lSlash < 0 ? QStringLiteral("/") : lRest.mid(lSlash);
  return lProtocol + QLatin1String("://") + lServer + lPath;
}

void TDownloadFile::Execute()
{
  if (fThreadActive)
    throw EKelnoException(QStringLiteral("There is already a download running."));
  // The previous worker has already posted its end, so joining it here takes hardly any time. The
  // results are cleared after that, for the new run.
  fDownloadThread.reset();
  fCancelled = false;
  DownloadCompleted = false;
  TooLarge = false;
  ErrorText.clear();
  fThreadActive = true;
  // Whether progress is wanted is settled now: a handler set later gets only the final report from
  // Completed.
  fDownloadThread = std::make_unique<TDownloadThread>(this, URL, FileName, bool(OnDownloadProgress), MaxBytes);
}

void TDownloadFile::SetCancelled(bool aValue)
{
  fCancelled = aValue;
  if (aValue && fDownloadThread)
    fDownloadThread->Terminate();
}

void TDownloadFile::Progress(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal)
{
  if (OnDownloadProgress)
    OnDownloadProgress(this, aBytesReceived, aBytesPerSecond, aBytesTotal);
}

void TDownloadFile::Completed(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal)
{
  // Set before the handlers run, so that they already see the download as complete. The progress
  // call after it is not held back by the interval, so even a very short download reports once.
  DownloadCompleted = true;
  Progress(aBytesReceived, aBytesPerSecond, aBytesTotal);
  if (OnDownloadCompleted)
    OnDownloadCompleted(this);
}

void TDownloadFile::Error(const QString &aErrorText, bool aTooLarge)
{
  ErrorText = aErrorText;
  TooLarge = aTooLarge;
  if (OnDownloadError)
    OnDownloadError(this, aErrorText);
}

void TDownloadFile::ThreadEnded()
{
  // Cleared before the handler is called, so that the handler may start the next download with
  // Execute. The local copy keeps the running handler alive if it replaces OnDownloadEnded, and no
  // member is touched after the call.
  fThreadActive = false;
  const TEndedEvent lEnded = OnDownloadEnded; // may free this
  if (lEnded)
    lEnded(this);
}

QString DownloadProgressLabel(int64_t aBytesReceived, int64_t aBytesPerSecond, int64_t aBytesTotal)
{
  // The speed is cut to whole units: 1536000 bytes a second read as 1500 KB/sec, and anything
  // under 1024 reads as 0.
  return QStringLiteral(" Received: ") + FormatFileSize(aBytesReceived) + QStringLiteral(" of ")
         + FormatFileSize(aBytesTotal) + QStringLiteral("  (") + QString::number(aBytesPerSecond / 1024)
         + QStringLiteral(" KB/sec)");
}
