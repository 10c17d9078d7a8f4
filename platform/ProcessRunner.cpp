#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

int RunProgramAndWait(const QString &aProgram, const QStringList &aArguments, const QStringList &aEnvironment)
{
  if (aProgram.isEmpty())
    return -1;
  QProcess lProcess;
  if (!aEnvironment.isEmpty()) {
    QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
    for (const QString &e : aEnvironment) {
      const qsizetype lEquals = e.indexOf(QLatin1Char('='));
      if (lEquals > 0)
        lEnvironment.insert(e.left(lEquals), e.mid(lEquals + 1));
    }
    lProcess.setProcessEnvironment(lEnvironment);
  }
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

namespace {

// Starts aProgram as our child, in a session of its own, with its input from
// /dev/null and its output to ours. A QProcess would not do: it kills its
// program when it goes, and it goes with the application, so quitting would
// take the user's browser or half-written mail with it. 0 when it could not
// be started.
pid_t SpawnProgram(const QString &aProgram, const QStringList &aArguments)
{
  const QByteArray lProgram = QFile::encodeName(aProgram);
  std::vector<QByteArray> lArguments{lProgram};
  for (const QString &a : aArguments)
    lArguments.push_back(a.toLocal8Bit());
  std::vector<char *> lArgv;
  for (QByteArray &a : lArguments)
    lArgv.push_back(a.data());
  lArgv.push_back(nullptr);

  posix_spawn_file_actions_t lActions;
  posix_spawnattr_t lAttributes;
  posix_spawn_file_actions_init(&lActions);
  posix_spawnattr_init(&lAttributes);
  posix_spawn_file_actions_addopen(&lActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t lNone, lAll;
  sigemptyset(&lNone);
  sigfillset(&lAll);
  posix_spawnattr_setsigmask(&lAttributes, &lNone);
  posix_spawnattr_setsigdefault(&lAttributes, &lAll);
  posix_spawnattr_setflags(&lAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t lPid = 0;
  if (posix_spawnp(&lPid, lProgram.constData(), &lActions, &lAttributes, lArgv.data(), environ) != 0)
    lPid = 0;
  posix_spawnattr_destroy(&lAttributes);
  posix_spawn_file_actions_destroy(&lActions);
  return lPid;
}

// Hears of aPid's end through a process descriptor, reaps it and tells
// aEnded whether it failed. Watching stops when the application starts
// quitting: what still runs then is the user's, and is left running. Where
// no end can be heard of, aEnded hears at once of none that failed.
void WatchProgram(pid_t aPid, const std::function<void(bool aFailed)> &aEnded)
{
  QCoreApplication *lApp = QCoreApplication::instance();
  const int lDescriptor = int(syscall(SYS_pidfd_open, aPid, 0));
  if (!lApp || lDescriptor < 0) {
    if (lDescriptor >= 0)
      close(lDescriptor);
    if (aEnded)
      aEnded(false);
    return;
  }
  auto *lNotifier = new QSocketNotifier(qintptr(lDescriptor), QSocketNotifier::Read, lApp);
  const auto lStop = [lNotifier, lDescriptor] {
    lNotifier->setEnabled(false);
    lNotifier->deleteLater();
    close(lDescriptor);
  };
  QObject::connect(lApp, &QCoreApplication::aboutToQuit, lNotifier, lStop);
  QObject::connect(lNotifier, &QSocketNotifier::activated, lNotifier, [aPid, aEnded, lStop] {
    lStop();
    int lStatus = 0;
    pid_t lReaped;
    do
      lReaped = waitpid(aPid, &lStatus, WNOHANG);
    while (lReaped < 0 && errno == EINTR);
    // Reaped elsewhere (children ignored), nothing is known of how it ended.
    const bool lFailed = lReaped == aPid && !(WIFEXITED(lStatus) && WEXITSTATUS(lStatus) == 0);
    if (aEnded && !QCoreApplication::closingDown())
      aEnded(lFailed);
  });
}

} // namespace

std::function<void(bool aFailed)> WhenFailed(const std::function<void()> &aFailed)
{
  if (!aFailed)
    return {};
  return [aFailed](bool aEndFailed) {
    if (aEndFailed)
      aFailed();
  };
}

bool StartProgramWatched(const QString &aProgram, const QStringList &aArguments, const std::function<void()> &aFailed)
{
  return StartProgramWatchedToEnd(aProgram, aArguments, WhenFailed(aFailed));
}

bool StartProgramWatchedToEnd(const QString &aProgram, const QStringList &aArguments,
                              const std::function<void(bool aFailed)> &aEnded)
{
  if (aProgram.isEmpty())
    return false;
  const pid_t lPid = SpawnProgram(aProgram, aArguments);
  if (lPid <= 0)
    return false;
  WatchProgram(lPid, aEnded);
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
