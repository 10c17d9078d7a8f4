#include "platform/SmtpClient.h"

#include "platform/CurlEasy.h"

#include <QUrl>
#include <cstring>

namespace {

struct TReader {
  const QByteArray &Data;
  qsizetype Position = 0;
};

size_t ReadMessage(char *aBuffer, size_t aSize, size_t aCount, void *aReader)
{
  auto *r = static_cast<TReader *>(aReader);
  const size_t lCount = std::min(aSize * aCount, size_t(r->Data.size() - r->Position));
  std::memcpy(aBuffer, r->Data.constData() + r->Position, lCount);
  r->Position += qsizetype(lCount);
  return lCount;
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

void SmtpSendMail(const TSmtpServer &aServer, const QString &aFrom, const QStringList &aRecipients,
                  const QByteArray &aMessage)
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
  TReader lReader{aMessage};
  c.Set(CURLOPT_UPLOAD, 1L);
  c.Set(CURLOPT_INFILESIZE_LARGE, curl_off_t(aMessage.size()));
  c.Set(CURLOPT_READFUNCTION, &ReadMessage);
  c.Set(CURLOPT_READDATA, static_cast<void *>(&lReader));
  const CURLcode lCode = c.Perform();
  if (lCode != CURLE_OK)
    TCurlEasy::Fail(QStringLiteral("Sending the email failed: ") + c.ErrorText(lCode));
}
