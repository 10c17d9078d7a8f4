#include "platform/HttpDownload.h"

#include "platform/CurlEasy.h"

#include <QSaveFile>

namespace {

struct TTransfer {
  explicit TTransfer(const THttpDownload &aDownload) : Download(aDownload), File(aDownload.FileName) {}
  const THttpDownload &Download;
  QSaveFile File;
  bool Cancelled = false;
  QString WriteError;
};

size_t WriteBody(char *aData, size_t aSize, size_t aCount, void *aTransfer)
{
  auto *t = static_cast<TTransfer *>(aTransfer);
  const qint64 lBytes = qint64(aSize * aCount);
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
  return t->Cancelled ? 1 : 0;
}

} // namespace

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
  c.Set(CURLOPT_FAILONERROR, 1L);
  if (!lAgent.isEmpty())
    c.Set(CURLOPT_USERAGENT, lAgent.constData());
  c.Set(CURLOPT_WRITEFUNCTION, &WriteBody);
  c.Set(CURLOPT_WRITEDATA, static_cast<void *>(&t));
  c.Set(CURLOPT_XFERINFOFUNCTION, &Progress);
  c.Set(CURLOPT_XFERINFODATA, static_cast<void *>(&t));
  c.Set(CURLOPT_NOPROGRESS, 0L);
  const CURLcode lCode = c.Perform();
  if (t.Cancelled)
    throw EHttpCancelled();
  if (lCode != CURLE_OK)
    TCurlEasy::Fail(t.WriteError.isEmpty() ? c.ErrorText(lCode) : t.WriteError);
  long lStatus = 0;
  curl_easy_getinfo(c.Handle(), CURLINFO_RESPONSE_CODE, &lStatus);
  if (lStatus < 200 || lStatus > 299)
    TCurlEasy::Fail(QStringLiteral("The server answered with status %1.").arg(lStatus));
  if (!t.File.commit())
    TCurlEasy::Fail(QStringLiteral("Cannot write file \"%1\": %2").arg(aDownload.FileName, t.File.errorString()));
}
