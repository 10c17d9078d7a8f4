#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

int RunProgramAndWait(const QString &aProgram, const QStringList &aArguments)
{
  if (aProgram.isEmpty())
    return -1;
  QProcess lProcess;
  lProcess.setProcessChannelMode(QProcess::ForwardedChannels);
  lProcess.setStandardInputFile(QProcess::nullDevice());
  lProcess.start(aProgram, aArguments, QIODevice::ReadOnly);
  if (!lProcess.waitForStarted(-1))
    return -1;
  QCoreApplication *lApp = QCoreApplication::instance();
  const bool lPump = lApp && QThread::currentThread() == lApp->thread();
  while (!lProcess.waitForFinished(lPump ? 50 : -1)) {
    if (lProcess.state() == QProcess::NotRunning)
      break;
    if (lPump)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  if (lProcess.exitStatus() != QProcess::NormalExit)
    return -1;
  return lProcess.exitCode();
}

bool StartProgramDetached(const QString &aProgram, const QStringList &aArguments)
{
  if (aProgram.isEmpty())
    return false;
  QProcess lProcess;
  lProcess.setProgram(aProgram);
  lProcess.setArguments(aArguments);
  lProcess.setStandardInputFile(QProcess::nullDevice());
  return lProcess.startDetached();
}

bool StartProgramWatched(const QString &aProgram, const QStringList &aArguments, const std::function<void()> &aFailed)
{
  if (aProgram.isEmpty())
    return false;
  auto *lProcess = new QProcess(QCoreApplication::instance());
  lProcess->setProcessChannelMode(QProcess::ForwardedChannels);
  lProcess->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(lProcess, &QProcess::finished, lProcess,
                   [lProcess, aFailed](int aExitCode, QProcess::ExitStatus aStatus) {
                     lProcess->deleteLater();
                     if ((aStatus != QProcess::NormalExit || aExitCode != 0) && aFailed)
                       aFailed();
                   });
  lProcess->start(aProgram, aArguments, QIODevice::ReadOnly);
  if (!lProcess->waitForStarted(-1)) {
    delete lProcess;
    return false;
  }
  return true;
}

int RunProgramForOutput(const QString &aProgram, const QStringList &aArguments, QByteArray &aOutput)
{
  aOutput.clear();
  if (aProgram.isEmpty())
    return -1;
  QProcess lProcess;
  lProcess.setProcessChannelMode(QProcess::SeparateChannels);
  lProcess.setStandardInputFile(QProcess::nullDevice());
  lProcess.start(aProgram, aArguments, QIODevice::ReadOnly);
  if (!lProcess.waitForStarted(-1) || !lProcess.waitForFinished(-1) || lProcess.exitStatus() != QProcess::NormalExit)
    return -1;
  aOutput = lProcess.readAllStandardOutput();
  return lProcess.exitCode();
}
