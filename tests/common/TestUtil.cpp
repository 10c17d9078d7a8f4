/*
 * Gives tests real surroundings to work in: scratch folders, files with a chosen age, the remains
 * of an interrupted save, an almost full disk and scripted answers to dialogs. Set-up that should
 * work anywhere throws std::runtime_error when it fails, which ends the test at once. What depends
 * on the machine is reported instead: KeepsTemporaryMarks() returns false, and TFullDisk stores a
 * reason. TFullDisk mounts over a TTempFolder it owns, so the mount has to go before that folder
 * does.
 */
#include "common/TestUtil.h"

#include "platform/HiddenTemporary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

bool WaitUntil(const std::function<bool()> &aDone, int aTimeoutMs)
{
  QElapsedTimer lTimer;
  lTimer.start();
  while (!aDone() && lTimer.elapsed() < aTimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  // Asked once more because the last round of events may have met the condition just as the time
  // ran out. aDone therefore runs again even after it has returned true, and must bear that.
  return aDone();
}

TTempFolder::TTempFolder() : fDir(QDir::tempPath() + QStringLiteral("/kelno-XXXXXX"))
{
  if (!fDir.isValid())
    throw std::runtime_error("cannot create a temporary folder");
}

QString TTempFolder::Write(const QString &aName, const QByteArray &aContent) const
{
  const QString lName = File(aName);
  // Lets aName contain subfolders: "a/b.txt" creates "a" first.
  QDir().mkpath(QFileInfo(lName).absolutePath());
  QFile lFile(lName);
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(aContent) != aContent.size())
    throw std::runtime_error("cannot write a test file");
  return lName;
}

bool AgeFile(const QString &aFile, int aSeconds)
{
  struct timespec lTimes[2];
  ::clock_gettime(CLOCK_REALTIME, &lTimes[0]);
  lTimes[0].tv_sec -= aSeconds;
  // Access and modification time get the same value.
  lTimes[1] = lTimes[0];
  return ::utimensat(AT_FDCWD, QFile::encodeName(aFile).constData(), lTimes, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList WriteLookAlikeFiles(const QString &aFolder)
{
  QStringList lFiles;
  for (const char *lName :
       {".kelno-backup", ".notes.kelno-backup", ".site.kelno-config", ".IMG_0001.jpg.kelno-edited", ".kelno-Photos"}) {
    const QString lFile = aFolder + QLatin1Char('/') + QLatin1String(lName);
    QFile lOut(lFile);
    if (!lOut.open(QIODevice::WriteOnly) || lOut.write("mine") != 4)
      throw std::runtime_error("cannot write a test file");
    // Closed before ageing: QFile buffers the text, and a flush after AgeFile() would set the
    // modification time back to now.
    lOut.close();
    if (!AgeFile(lFile, 3600))
      throw std::runtime_error("cannot age a test file");
    lFiles << lFile;
  }
  return lFiles;
}

QString WriteKilledSaveLeftover(const QString &aTarget)
{
  const THiddenTemporary lHidden = CreateHiddenTemporary(aTarget);
  if (lHidden.Fd < 0 || ::write(lHidden.Fd, "cut", 3) != 3)
    throw std::runtime_error("cannot write a temporary file");
  ::close(lHidden.Fd);
  if (!AgeFile(lHidden.Name))
    throw std::runtime_error("cannot age a test file");
  return lHidden.Name;
}

bool KeepsTemporaryMarks(const QString &aFolder)
{
  const THiddenTemporary lProbe = CreateHiddenTemporary(aFolder + QStringLiteral("/probe"));
  if (lProbe.Fd < 0)
    return false;
  // The result is kept until the probe is closed and removed, so the folder is left as it was
  // whether or not the mark held.
  const bool lKept = MarkTemporary(lProbe.Fd);
  ::close(lProbe.Fd);
  ::unlink(QFile::encodeName(lProbe.Name).constData());
  return lKept;
}

QByteArray TTempFolder::Read(const QString &aFileName)
{
  QFile lFile(aFileName);
  // An unreadable file gives the same empty result as an empty one.
  if (!lFile.open(QIODevice::ReadOnly))
    return QByteArray();
  return lFile.readAll();
}

TFullDisk::TFullDisk(int aKilobytes, qint64 aFreeBytes)
{
  const QByteArray lPath = QFile::encodeName(fDir.Path());
  const QByteArray lOptions = "size=" + QByteArray::number(aKilobytes) + "k,mode=0700";
  if (mount("tmpfs", lPath.constData(), "tmpfs", MS_NOSUID | MS_NODEV, lOptions.constData()) != 0) {
    fReason = QStringLiteral("cannot mount a small tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  // Set before the filling starts, so the destructor unmounts even when the filler cannot be
  // opened. In that case Mounted() is true and Reason() is not empty.
  fMounted = true;
  QFile lFiller(fDir.File(QStringLiteral(".filler")));
  if (!lFiller.open(QIODevice::WriteOnly)) {
    fReason = lFiller.errorString();
    return;
  }
  const QByteArray lBlock(1024, 'f');
  // Each block is flushed, since bytes still in QFile's buffer take no space yet, and QStorageInfo
  // is built anew because it caches its figures. With the defaults the loop ends once 6144 bytes
  // or fewer are free, or when a write fails.
  while (QStorageInfo(fDir.Path()).bytesAvailable() > aFreeBytes && lFiller.write(lBlock) == lBlock.size()
         && lFiller.flush()) {
  }
}

TFullDisk::~TFullDisk()
{
  // Runs before fDir is destroyed, so the folder is removed as a plain directory. MNT_DETACH lets
  // the unmount succeed while files there are still open.
  if (fMounted)
    umount2(QFile::encodeName(fDir.Path()).constData(), MNT_DETACH);
}

int TScriptedDialogService::Show(TDialogRequest &aRequest)
{
  // Recorded before the script is consulted, so an unexpected question is in Asked too, with the
  // CheckState it came with.
  Asked.push_back(aRequest);
  if (fAnswers.empty())
    throw std::runtime_error("unexpected question: " + aRequest.Msg.toStdString());
  const TAnswer lAnswer = fAnswers.front();
  fAnswers.pop_front();
  aRequest.CheckState = lAnswer.CheckState;
  return lAnswer.Result;
}

QSet<QString> FilesUnder(const QString &aRoot)
{
  QSet<QString> lFiles;
  // Without QDir::Hidden, files whose names begin with a dot are left out.
  QDirIterator it(aRoot, QDir::Files, QDirIterator::Subdirectories);
  // The 1 is for the slash: below "/tmp/x", "/tmp/x/a/b.jpg" becomes "a/b.jpg". An aRoot ending in
  // a slash would lose the first letter of each name.
  while (it.hasNext())
    lFiles << it.next().mid(aRoot.size() + 1);
  return lFiles;
}
