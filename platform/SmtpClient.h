#pragma once
// Handing one finished message to an SMTP server.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <stdexcept>

class QIODevice;

struct TSmtpServer {
  QString Host;
  int Port = 25;
  // With authentication the connection must turn to TLS (STARTTLS) first, so
  // the password never travels in the clear; without, TLS is used when offered.
  bool Authenticate = false;
  QString User;
  QString Password;
};

// "host" or "host:port" (IPv6 in brackets) as the user types a server name.
TSmtpServer SmtpServerFromName(const QString &aServerName);

// How a message travels: a flag that stops it from any thread, and how long
// the sending may stand still before it counts as failed.
struct TSmtpTransfer {
  const std::atomic<bool> *Cancel = nullptr;
  int StallSeconds = 60;
};

// Raised when the Cancel flag stopped the transfer.
class ESmtpCancelled : public std::runtime_error {
public:
  ESmtpCancelled() : std::runtime_error("Sending the email was cancelled.") {}
};

// How long the server may take to answer the data of a message of aBytes:
// it may check the whole message before it says it has taken it.
int SmtpReplySeconds(qint64 aBytes);

// Sends aMessage (header and body, lines ending in CR LF), read piece by
// piece, from aFrom to every address of aRecipients: blind copies go in the
// envelope only. It counts as sent only when the server answered the data
// as taken. Failures raise std::runtime_error with the server's or the
// network's reason.
void SmtpSendMail(const TSmtpServer &aServer, const QString &aFrom, const QStringList &aRecipients, QIODevice &aMessage,
                  const TSmtpTransfer &aTransfer = {});
