/*
 * Drives one Python script in several modes: making certificates, serving until the owning object
 * is destroyed, and parsing a mail file into JSON. Servers report their port through
 * StartTestServer, as the FTP ones do.
 */
#include "MailTestServers.h"

#include "FtpTestServer.h"

#include <QJsonDocument>
#include <stdexcept>

namespace {
const QString kScript = QStringLiteral(KELNO_MAIL_SERVERS_SCRIPT);
} // namespace

const TTempFolder &TestCertificates()
{
  // The first call runs the script and later calls share the folder. If it throws, the static
  // stays unset and the next call tries again.
  static const TTempFolder lFolder = [] {
    TTempFolder f;
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {kScript, QStringLiteral("certs"), QStringLiteral("--out"), f.Path()})
        != 0)
      throw std::runtime_error("cannot make the test certificates");
    return f;
  }();
  return lFolder;
}

QString TestCertificate(const QString &aName)
{
  return TestCertificates().File(aName);
}

TScriptServer::TScriptServer(const QString &aMode, const QStringList &aArguments)
{
  fPort = StartTestServer(fProcess, kScript, QStringList{aMode} + aArguments);
}

TScriptServer::~TScriptServer()
{
  fProcess.kill();
  fProcess.waitForFinished(5000);
}

QJsonObject ParseMailFile(const QString &aFileName)
{
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {kScript, QStringLiteral("parse"), aFileName});
  p.waitForFinished(20000);
  // Output that is not a JSON object yields an empty one.
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TTrustTestAuthority::TTrustTestAuthority()
    : fPrevious(qgetenv("SSL_CERT_FILE")), fHadPrevious(qEnvironmentVariableIsSet("SSL_CERT_FILE"))
{
  qputenv("SSL_CERT_FILE", TestCertificate(QStringLiteral("ca.pem")).toLocal8Bit());
}

TTrustTestAuthority::~TTrustTestAuthority()
{
  // qgetenv returns an empty value for an unset variable too, so the flag decides between
  // restoring and removing.
  if (fHadPrevious)
    qputenv("SSL_CERT_FILE", fPrevious);
  else
    qunsetenv("SSL_CERT_FILE");
}
