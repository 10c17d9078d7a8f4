/*
 * Runs Xvfb and, on request, openbox as child processes, and blocks until each has reported on its
 * standard output that it is ready, so tests can use the display right after construction. A
 * program that is not installed sets fMissing; any other failed start leaves both fMissing and
 * fDisplay empty. The window manager and the tools all get their display through Environment(),
 * which is useful only once fDisplay is known.
 */
#include "common/XServer.h"

#include <QStandardPaths>

TXServer::TXServer(const QString &aScreen, bool aWindowManager)
{
  const QString lXvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString lOpenbox = aWindowManager ? QStandardPaths::findExecutable(QStringLiteral("openbox")) : QString();
  // Both programs are looked up before either starts, so a missing openbox leaves no server
  // running.
  if (lXvfb.isEmpty() || (aWindowManager && lOpenbox.isEmpty())) {
    fMissing = lXvfb.isEmpty() ? QStringLiteral("Xvfb is not installed") : QStringLiteral("openbox is not installed");
    return;
  }
  // The server picks a free display itself and names it once it listens.
  fServer.start(lXvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), aScreen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!fServer.waitForStarted(10000))
    return;
  QByteArray lNumber;
  // The number may arrive in pieces, and only the line end shows that it is complete: "9" could be
  // the start of "99\n", which becomes ":99".
  while (!lNumber.contains('\n') && fServer.waitForReadyRead(30000))
    lNumber += fServer.readAllStandardOutput();
  lNumber = lNumber.trimmed();
  if (lNumber.isEmpty())
    return;
  fDisplay = QLatin1Char(':') + QString::fromLatin1(lNumber);
  if (!aWindowManager)
    return;
  // Openbox runs its start-up command once it manages the screen.
  fWindowManager.setProcessEnvironment(Environment());
  fWindowManager.start(lOpenbox,
                       {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("echo managing")});
  QByteArray lOutput;
  while (!lOutput.contains("managing") && fWindowManager.waitForReadyRead(30000))
    lOutput += fWindowManager.readAllStandardOutput();
  // Without its window manager the server counts as not started, though Xvfb itself runs on until
  // the destructor.
  if (!lOutput.contains("managing"))
    fDisplay.clear();
}

TXServer::~TXServer()
{
  // The window manager goes first, as it is a client of the server. Each gets ten seconds to end
  // by itself before it is killed.
  for (QProcess *p : {&fWindowManager, &fServer})
    if (p->state() != QProcess::NotRunning) {
      p->terminate();
      if (!p->waitForFinished(10000))
        p->kill();
      p->waitForFinished(5000);
    }
}

QProcessEnvironment TXServer::Environment() const
{
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  // Keeps programs that speak both protocols from opening on the user's Wayland session.
  lEnv.remove(QStringLiteral("WAYLAND_DISPLAY"));
  lEnv.insert(QStringLiteral("DISPLAY"), fDisplay);
  lEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return lEnv;
}

std::optional<QString> TXServer::Tool(const QString &aProgram, const QStringList &aArguments, int aTimeout) const
{
  QProcess lTool;
  lTool.setProcessEnvironment(Environment());
  lTool.start(aProgram, aArguments);
  // Also false when the program could not be started, so that too ends in an empty result.
  if (!lTool.waitForFinished(aTimeout)) {
    lTool.kill();
    lTool.waitForFinished(5000);
    return std::nullopt;
  }
  if (lTool.exitStatus() != QProcess::NormalExit || lTool.exitCode() != 0)
    return std::nullopt;
  return QString::fromLocal8Bit(lTool.readAllStandardOutput());
}
