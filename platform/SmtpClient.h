#pragma once
// Handing one finished message to an SMTP server.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Sends aMessage (header and body, lines ending in CR LF) from aFrom to
// every address of aRecipients: blind copies go in the envelope only.
// Failures raise std::runtime_error with the server's or the network's reason.
void SmtpSendMail(const TSmtpServer &aServer, const QString &aFrom, const QStringList &aRecipients,
                  const QByteArray &aMessage);
