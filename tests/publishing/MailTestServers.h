#pragma once
// Real servers on 127.0.0.1 for the mail, download and update tests
// (mail_servers.py): SMTP (aiosmtpd, optionally with STARTTLS), HTTP and
// HTTPS; a test authority and certificates; Python's email parser.

#include "common/TestUtil.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>

// Made once per test program: ca.pem, server.pem/.key (127.0.0.1, signed by
// the authority), self.pem/.key (self-signed).
const TTempFolder &TestCertificates();
QString TestCertificate(const QString &aName);

class TScriptServer {
public:
  // aMode: "smtp" or "http" with the script's options.
  TScriptServer(const QString &aMode, const QStringList &aArguments);
  ~TScriptServer();
  int Port() const { return fPort; }

private:
  QProcess fProcess;
  int fPort = 0;
};

// Python's reading of a message file (see mail_servers.py "parse").
QJsonObject ParseMailFile(const QString &aFileName);

// Trusts the test authority (as OpenSSL programs take SSL_CERT_FILE) while
// it lives.
class TTrustTestAuthority {
public:
  TTrustTestAuthority();
  ~TTrustTestAuthority();

private:
  QByteArray fPrevious;
  bool fHadPrevious;
};
