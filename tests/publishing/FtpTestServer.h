#pragma once
// A real FTP server on 127.0.0.1 (pyftpdlib) for one test, on a free port,
// serving a temporary folder.

#include "common/TestUtil.h"

#include <QProcess>
#include <QStringList>

class TFtpTestServer {
public:
  // aExtra: further options of ftp_server.py. aRoot: the folder served; a
  // temporary one when empty.
  explicit TFtpTestServer(const QStringList &aExtra = {}, const QString &aRoot = QString());
  ~TFtpTestServer();
  int Port() const { return fPort; }
  QString Root() const { return fRoot; }
  QString CommandLog() const { return fLog.File(QStringLiteral("commands.txt")); }
  QStringList Commands() const;
  // Starts a server process from ftp_server.py; returns its port.
  static int Start(QProcess &aProcess, const QStringList &aArguments);

private:
  TTempFolder fFolder;
  TTempFolder fLog;
  QString fRoot;
  QProcess fProcess;
  int fPort = 0;
};

// Starts a python3 server script that prints "PORT <n>" first; returns n.
int StartTestServer(QProcess &aProcess, const QString &aScript, const QStringList &aArguments);

// Points the publish location at the server: user "ann", password "secret".
void UseTestServer(int aPort, const QString &aLocalFolder, const QString &aRemoteFolder);

#include <ostream>
// Readable QString values in failure messages.
inline void PrintTo(const QString &aText, std::ostream *aStream)
{
  *aStream << '"' << aText.toStdString() << '"';
}
