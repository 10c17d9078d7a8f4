/*
 * Streams one address through libcurl into a save file and commits that file only after the last
 * check has passed. A single TTransfer on the stack is shared with curl's two callbacks, which
 * stop the transfer through their return value and leave the reason in its fields.
 * HttpDownloadToFile looks at those fields before curl's own result code, since a stopped callback
 * shows there only as a general failure.
 */
#include "platform/HttpDownload.h"

#include "platform/CurlEasy.h"
#include "platform/SaveFileCommit.h"

namespace {

struct TTransfer {
  explicit TTransfer(const THttpDownload &aDownload) : Download(aDownload), File(aDownload.FileName) {}
  const THttpDownload &Download;
  TSaveFile File;
  bool Cancelled = false;
  bool TooLarge = false;
  int64_t Written = 0;
  QString WriteError;
};

size_t WriteBody(char *aData, size_t aSize, size_t aCount, void *aTransfer)
{
  auto *t = static_cast<TTransfer *>(aTransfer);
  const qint64 lBytes = qint64(aSize * aCount);
  // A body without a length, or longer than it said, stops at the bound.
  if (t->Download.MaxBytes > 0 && t->Written + lBytes > t->Download.MaxBytes) {
    // With MaxBytes 1000 and 900 written, a piece of 100 still passes and one of 101 stops here.
    // Taking fewer bytes than offered makes curl fail the transfer.
    t->TooLarge = true;
    return 0;
  }
  t->Written += lBytes;
  if (t->File.write(aData, lBytes) != lBytes) {
    t->WriteError = t->File.errorString();
    return 0;
  }
  return size_t(lBytes);
}

int Progress(void *aTransfer, curl_off_t aTotal, curl_off_t aReceived, curl_off_t, curl_off_t)
{
  auto *t = static_cast<TTransfer *>(aTransfer);
  if (t->Download.Progress && !t->Download.Progress(int64_t(aReceived), int64_t(aTotal)))
    t->Cancelled = true;
  // Any value but 0 makes curl abort.
  return t->Cancelled ? 1 : 0;
}

} // namespace

EHttpTooLarge::EHttpTooLarge(int64_t aMaxBytes)
    : std::runtime_error(QStringLiteral("The download is larger than %1 bytes.").arg(aMaxBytes).toStdString())
{
}

void HttpDownloadToFile(const THttpDownload &aDownload)
{
  TTransfer t(aDownload);
  if (!t.File.open(QIODevice::WriteOnly))
    TCurlEasy::Fail(QStringLiteral("Cannot create file \"%1\": %2").arg(aDownload.FileName, t.File.errorString()));
  TCurlEasy c;
  const QByteArray lUrl = aDownload.URL.toUtf8();
  const QByteArray lAgent = aDownload.UserAgent.toUtf8();
  c.Set(CURLOPT_URL, lUrl.constData());
  c.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  c.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.Set(CURLOPT_FOLLOWLOCATION, 1L);
  c.Set(CURLOPT_MAXREDIRS, 10L);
  // Answers of 400 and above fail before their error page reaches the file; the status check below
  // catches the rest, such as a 304.
  c.Set(CURLOPT_FAILONERROR, 1L);
  if (!lAgent.isEmpty())
    c.Set(CURLOPT_USERAGENT, lAgent.constData());
  c.Set(CURLOPT_WRITEFUNCTION, &WriteBody);
  c.Set(CURLOPT_WRITEDATA, static_cast<void *>(&t));
  c.Set(CURLOPT_XFERINFOFUNCTION, &Progress);
  c.Set(CURLOPT_XFERINFODATA, static_cast<void *>(&t));
  // Curl calls the progress function only when this is off.
  c.Set(CURLOPT_NOPROGRESS, 0L);
  if (aDownload.MaxBytes > 0)
    c.Set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(aDownload.MaxBytes));
  const CURLcode lCode = c.Perform();
  if (t.Cancelled)
    throw EHttpCancelled();
  if (t.TooLarge || lCode == CURLE_FILESIZE_EXCEEDED)
    throw EHttpTooLarge(aDownload.MaxBytes);
  if (lCode != CURLE_OK)
    TCurlEasy::Fail(t.WriteError.isEmpty() ? c.ErrorText(lCode) : t.WriteError);
  long lStatus = 0;
  curl_easy_getinfo(c.Handle(), CURLINFO_RESPONSE_CODE, &lStatus);
  if (lStatus < 200 || lStatus > 299)
    TCurlEasy::Fail(QStringLiteral("The server answered with status %1.").arg(lStatus));
  if (!CommitSaveFile(t.File))
    TCurlEasy::Fail(QStringLiteral("Cannot write file \"%1\": %2").arg(aDownload.FileName, t.File.errorString()));
}
