#include "platform/SmtpClient.h"

#include "platform/CurlEasy.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace {

struct TReader {
  TReader(QIODevice &aData, const TSmtpTransfer &aTransfer) : Data(aData), Transfer(aTransfer) {}
  QIODevice &Data;
  const TSmtpTransfer &Transfer;
  QString ReadError;
  std::atomic<bool> Cancelled{false};
  std::atomic<int> Socket{-1};
  bool Stalled = false;
  curl_off_t LastSent = -1;
  QElapsedTimer SinceLastSent;
  QByteArray Reply;   // the lines of the reply coming in
  QByteArray Refusal; // the refusing reply to the last command before QUIT
  QByteArray RcptTo;  // the address of that command when it was a RCPT
};

size_t ReadMessage(char *aBuffer, size_t aSize, size_t aCount, void *aReader)
{
  auto *r = static_cast<TReader *>(aReader);
  const qint64 lCount = r->Data.read(aBuffer, qint64(aSize * aCount));
  if (lCount < 0) {
    r->ReadError = r->Data.errorString();
    return CURL_READFUNC_ABORT;
  }
  return size_t(lCount);
}

constexpr qsizetype kMaxSmtpReply = 2048;

bool IsRefusal(const QByteArray &aReply)
{
  return aReply.size() >= 3 && (aReply[0] == '4' || aReply[0] == '5') && std::isdigit(uchar(aReply[1]))
         && std::isdigit(uchar(aReply[2]));
}

// Shown in a message: no controls.
QByteArray Printable(QByteArray aText)
{
  for (char &c : aText)
    if (uchar(c) < 0x20 || c == 0x7f)
      c = ' ';
  return aText;
}

// A command going out: only which recipient a RCPT names is kept (an AUTH
// carries the password). The QUIT after a refusal keeps it.
void CommandSent(TReader &r, const QByteArray &aCommand)
{
  if (aCommand.toUpper().startsWith("QUIT"))
    return;
  r.Refusal.clear();
  r.RcptTo.clear();
  if (!aCommand.toUpper().startsWith("RCPT TO:"))
    return;
  const qsizetype lOpen = aCommand.indexOf('<'), lClose = aCommand.indexOf('>', lOpen + 1);
  if (lOpen >= 0 && lClose > lOpen)
    r.RcptTo = Printable(aCommand.mid(lOpen + 1, lClose - lOpen - 1));
}

// The server's own words: the library says only "Weird server reply" when
// the data is refused, and "RCPT failed: 550" without the recipient.
int KeepReplies(CURL *, curl_infotype aType, char *aData, size_t aSize, void *aReader)
{
  auto *r = static_cast<TReader *>(aReader);
  const QByteArray lLine = QByteArray(aData, qsizetype(std::min<size_t>(aSize, kMaxSmtpReply))).trimmed();
  if (aType == CURLINFO_HEADER_OUT)
    CommandSent(*r, lLine);
  if (aType != CURLINFO_HEADER_IN)
    return 0;
  if (r->Reply.size() < kMaxSmtpReply)
    r->Reply += (r->Reply.isEmpty() ? "" : " ") + Printable(lLine);
  // "250-..." goes on, "250 ..." ends the reply.
  if (lLine.size() < 4 || lLine[3] != '-') {
    if (IsRefusal(r->Reply))
      r->Refusal = r->Reply.left(kMaxSmtpReply);
    r->Reply.clear();
  }
  return 0;
}

curl_socket_t OpenSocket(void *aReader, curlsocktype, curl_sockaddr *aAddress)
{
  const int lSocket = ::socket(aAddress->family, aAddress->socktype | SOCK_CLOEXEC, aAddress->protocol);
  static_cast<TReader *>(aReader)->Socket = lSocket;
  return lSocket < 0 ? CURL_SOCKET_BAD : lSocket;
}

// While the server thinks over the data, the library calls no progress
// function: a cancel then shuts the connection down under it.
class TCancelWatch {
public:
  explicit TCancelWatch(TReader &aReader) : fReader(aReader)
  {
    if (fReader.Transfer.Cancel)
      fThread = std::thread([this] { Watch(); });
  }
  ~TCancelWatch()
  {
    {
      std::lock_guard lLock(fLock);
      fDone = true;
    }
    fWake.notify_all();
    if (fThread.joinable())
      fThread.join();
  }

private:
  void Watch()
  {
    std::unique_lock lLock(fLock);
    while (!fDone) {
      if (fReader.Transfer.Cancel->load()) {
        fReader.Cancelled = true;
        const int lSocket = fReader.Socket;
        if (lSocket >= 0)
          ::shutdown(lSocket, SHUT_RDWR);
        return;
      }
      fWake.wait_for(lLock, std::chrono::milliseconds(100));
    }
  }

  TReader &fReader;
  std::mutex fLock;
  std::condition_variable fWake;
  bool fDone = false;
  std::thread fThread;
};

// The library's own low-speed rule would also cover the wait for the final
// reply, in which nothing moves: here only sending that stands still counts.
int TransferProgress(void *aReader, curl_off_t, curl_off_t, curl_off_t aTotal, curl_off_t aSent)
{
  auto *r = static_cast<TReader *>(aReader);
  if (r->Transfer.Cancel && r->Transfer.Cancel->load()) {
    r->Cancelled = true;
    return 1;
  }
  if (aSent != r->LastSent) {
    r->LastSent = aSent;
    r->SinceLastSent.start();
  } else if (aSent > 0 && aSent < aTotal && r->SinceLastSent.hasExpired(qint64(r->Transfer.StallSeconds) * 1000)) {
    r->Stalled = true;
    return 1;
  }
  return 0;
}

} // namespace

TSmtpServer SmtpServerFromName(const QString &aServerName)
{
  TSmtpServer lServer;
  const QUrl lUrl(QStringLiteral("smtp://") + aServerName.trimmed());
  lServer.Host = lUrl.host();
  lServer.Port = lUrl.port(25);
  if (!lUrl.isValid() || lServer.Host.isEmpty() || !lUrl.path().isEmpty() || !lUrl.userInfo().isEmpty())
    TCurlEasy::Fail(QStringLiteral("Invalid SMTP server name \"%1\".").arg(aServerName));
  return lServer;
}

int SmtpReplySeconds(qint64 aBytes)
{
  // Two minutes, as for any reply, and a second for every megabyte on top.
  return 120 + int(std::min<qint64>(aBytes >> 20, 24 * 3600));
}

void SmtpSendMail(const TSmtpServer &aServer, const QString &aFrom, const QStringList &aRecipients, QIODevice &aMessage,
                  const TSmtpTransfer &aTransfer)
{
  QUrl lUrl;
  lUrl.setScheme(QStringLiteral("smtp"));
  lUrl.setHost(aServer.Host);
  lUrl.setPort(aServer.Port);
  if (!lUrl.isValid() || aServer.Host.isEmpty())
    TCurlEasy::Fail(QStringLiteral("Invalid SMTP server name \"%1\".").arg(aServer.Host));
  TCurlEasy c;
  const QByteArray lUrlText = lUrl.toEncoded();
  const QByteArray lFrom = '<' + aFrom.toUtf8() + '>';
  const QByteArray lUser = aServer.User.toUtf8();
  const QByteArray lPassword = aServer.Password.toUtf8();
  TCurlList lRecipients;
  for (const QString &a : aRecipients)
    lRecipients.Append('<' + a.toUtf8() + '>');
  c.Set(CURLOPT_URL, lUrlText.constData());
  c.Set(CURLOPT_PROTOCOLS_STR, "smtp");
  c.Set(CURLOPT_MAIL_FROM, lFrom.constData());
  c.Set(CURLOPT_MAIL_RCPT, lRecipients.List());
  c.Set(CURLOPT_USE_SSL, long(aServer.Authenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  if (aServer.Authenticate) {
    c.Set(CURLOPT_USERNAME, lUser.constData());
    c.Set(CURLOPT_PASSWORD, lPassword.constData());
  }
  const qint64 lSize = aMessage.size() - aMessage.pos();
  TReader lReader(aMessage, aTransfer);
  c.Set(CURLOPT_UPLOAD, 1L);
  c.Set(CURLOPT_INFILESIZE_LARGE, curl_off_t(lSize));
  c.Set(CURLOPT_READFUNCTION, &ReadMessage);
  c.Set(CURLOPT_READDATA, static_cast<void *>(&lReader));
  c.Set(CURLOPT_LOW_SPEED_LIMIT, 0L);
  c.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long(SmtpReplySeconds(lSize)));
  c.Set(CURLOPT_XFERINFOFUNCTION, &TransferProgress);
  c.Set(CURLOPT_XFERINFODATA, static_cast<void *>(&lReader));
  c.Set(CURLOPT_NOPROGRESS, 0L);
  c.Set(CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
  c.Set(CURLOPT_OPENSOCKETDATA, static_cast<void *>(&lReader));
  // The replies go to KeepReplies only, never to a log or the terminal.
  c.Set(CURLOPT_DEBUGFUNCTION, &KeepReplies);
  c.Set(CURLOPT_DEBUGDATA, static_cast<void *>(&lReader));
  c.Set(CURLOPT_VERBOSE, 1L);
  CURLcode lCode = CURLE_OK;
  {
    TCancelWatch lWatch(lReader);
    lCode = c.Perform();
  }
  if (lReader.Cancelled)
    throw ESmtpCancelled();
  if (lReader.Stalled)
    TCurlEasy::Fail(
        QStringLiteral("Sending the email failed: nothing could be sent for %1 seconds.").arg(aTransfer.StallSeconds));
  if (!lReader.ReadError.isEmpty())
    TCurlEasy::Fail(QStringLiteral("Sending the email failed: the message cannot be read: ") + lReader.ReadError);
  if (lCode != CURLE_OK && !lReader.RcptTo.isEmpty() && !lReader.Refusal.isEmpty())
    TCurlEasy::Fail(QStringLiteral("Sending the email failed. The server refused the recipient \"%1\": %2")
                        .arg(QString::fromUtf8(lReader.RcptTo), QString::fromUtf8(lReader.Refusal)));
  if (lCode != CURLE_OK && !lReader.Refusal.isEmpty())
    TCurlEasy::Fail(QStringLiteral("Sending the email failed. The server answered: ")
                    + QString::fromUtf8(lReader.Refusal));
  if (lCode != CURLE_OK)
    TCurlEasy::Fail(QStringLiteral("Sending the email failed: ") + c.ErrorText(lCode));
}
