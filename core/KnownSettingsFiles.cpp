/*
 * Keeps a text file of SHA-256 digests, by which a content seen before is recognised. Both the
 * lookup and the adding go through ReadStore, which reads the file anew at each call and sorts its
 * condition into a TStoreState; a lookup takes any trouble as "not known", while adding throws or
 * moves the file aside. Adding holds the lock file from the read to the commit, and rewrites the
 * store whole. Two sets shared by the whole process, guarded by gLock, hold the stores already
 * complained of and the digests that trimming must spare.
 */
#include "core/KnownSettingsFiles.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "platform/Digest.h"
#include "platform/FileLock.h"
#include "platform/FileTransfer.h"
#include "platform/SaveFileCommit.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace {

// ParseStore compares this with the first line that is not blank. With another text here, the
// stores already written would count as ssNotAStore and be moved aside.
const QByteArray kFirstLine = "Kelno known settings files 1";

// ssMissing and ssRead both let Remember write at once; ssNotAStore and ssTooLarge make it move
// the file aside first, and ssUnopened makes it give up.
enum TStoreState { ssMissing, ssRead, ssUnopened, ssNotAStore, ssTooLarge };

struct TStore {
  TStoreState State = ssMissing;
  QStringList Digests; // oldest first, in lower case
  QString Reason;      // why it could not be opened
};

// Not recursive: a function that takes it must not be called by one that holds it. It guards the
// two sets only, not the store file, which has the lock file.
std::mutex gLock;

// Under gLock: the stores whose trouble the log has told.
QSet<QString> &Told()
{
  static QSet<QString> sTold;
  return sTold;
}

// Under gLock: the digests this process remembered, which no store drops.
QSet<QString> &RememberedHere()
{
  static QSet<QString> sRemembered;
  return sRemembered;
}

// Says in the log, once a process, what is wrong with the store.
void TellOnce(const QString &aStoreFile, const QString &aMessage)
{
  {
    std::lock_guard<std::mutex> lLock(gLock);
    if (Told().contains(aStoreFile))
      return;
    // Entered before the lock is released, so of two threads that meet the same trouble one logs
    // it. The path alone is the key: a second, different trouble with the same store is not told.
    Told().insert(aStoreFile);
  }
  KelnoLogWarning(aMessage, true);
}

QString Unknowing()
{
  return QStringLiteral("every gallery, style and navigation file counts as one from elsewhere");
}

// What becomes of a store that is not read.
QString WhatBecomesOfIt(const QString &aStoreFile)
{
  const QString lRefusal = ReplaceRefusal(aStoreFile);
  return lRefusal.isEmpty() ? QStringLiteral("The next file remembered moves it aside.")
                            : QStringLiteral("It is left as it is: %1.").arg(lRefusal);
}

// Why the store could not be opened, in words the user can act on.
QString OpenRefusal(const QString &aStoreFile, const QFile &aFile)
{
  // Asked first, so that a folder in the store's place is named as such.
  if (QFileInfo(aStoreFile).isDir())
    return QStringLiteral("It is a folder");
  const QString lRefusal = ReadRefusal(aStoreFile);
  return lRefusal.isEmpty() ? aFile.errorString() : lRefusal;
}

// 64 hexadecimal digits are the 32 bytes of a SHA-256 digest.
bool IsDigest(QByteArrayView aLine)
{
  return aLine.size() == 64 && std::all_of(aLine.begin(), aLine.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// The digests of a store's text; false when its first line is not ours.
bool ParseStore(QByteArrayView aText, QStringList &aDigests, int &aOtherLines)
{
  if (aText.startsWith("\xEF\xBB\xBF"))
    aText = aText.sliced(3);
  bool lFirst = true;
  aOtherLines = 0;
  while (!aText.isEmpty()) {
    const qsizetype lEnd = aText.indexOf('\n');
    // Trimming also takes off the CR of a CR LF ending. A last line without a line feed is read
    // like the others.
    const QByteArrayView lLine = (lEnd < 0 ? aText : aText.first(lEnd)).trimmed();
    aText = lEnd < 0 ? QByteArrayView() : aText.sliced(lEnd + 1);
    if (lLine.isEmpty())
      continue;
    // Blank lines in front of the first line are skipped. A text with no line but blank ones never
    // gets here and passes as a store without digests.
    if (lFirst) {
      if (lLine != kFirstLine)
        return false;
      lFirst = false;
    } else if (IsDigest(lLine)) {
      // One case throughout, so that contains and removeAll, which compare exactly, find a digest
      // typed in capitals.
      aDigests << QString::fromLatin1(lLine).toLower();
    } else {
      ++aOtherLines;
    }
  }
  return true;
}

TStore ReadStore(const QString &aStoreFile)
{
  TStore lStore;
  QFile lFile(aStoreFile);
  if (!lFile.exists())
    return lStore;
  if (!lFile.open(QIODevice::ReadOnly)) {
    lStore.State = ssUnopened;
    lStore.Reason = OpenRefusal(aStoreFile, lFile);
    TellOnce(aStoreFile, QStringLiteral("The store of known settings files \"%1\" cannot be read: %2. Until it can "
                                        "be, %3, and none is remembered.")
                             .arg(aStoreFile, lStore.Reason, Unknowing()));
    return lStore;
  }
  // One byte more than allowed is asked for, which tells a file of exactly 8388608 bytes, still
  // accepted, from a larger one without reading the rest.
  const QByteArray lText = lFile.read(kMaxKnownStoreSize + 1);
  int lOtherLines = 0;
  if (lText.size() > kMaxKnownStoreSize) {
    lStore.State = ssTooLarge;
    TellOnce(aStoreFile, QStringLiteral("The store of known settings files \"%1\" is larger than %2 bytes and is "
                                        "not read: %3. %4")
                             .arg(aStoreFile)
                             .arg(kMaxKnownStoreSize)
                             .arg(Unknowing(), WhatBecomesOfIt(aStoreFile)));
  } else if (!ParseStore(lText, lStore.Digests, lOtherLines)) {
    lStore.State = ssNotAStore;
    TellOnce(aStoreFile, QStringLiteral("The file \"%1\" is no store of known settings files (its first line is "
                                        "not Kelno's): %2. %3")
                             .arg(aStoreFile, Unknowing(), WhatBecomesOfIt(aStoreFile)));
  } else {
    lStore.State = ssRead;
    if (lOtherLines > 0)
      TellOnce(aStoreFile, QStringLiteral("The store of known settings files \"%1\" has %2 lines that are no "
                                          "digest; they are left out.")
                               .arg(aStoreFile)
                               .arg(lOtherLines));
  }
  return lStore;
}

// The newest kMaxKnownFiles, and every digest this process remembered.
void Trim(QStringList &aDigests)
{
  qsizetype lExcess = aDigests.size() - kMaxKnownFiles;
  if (lExcess <= 0)
    return;
  std::lock_guard<std::mutex> lLock(gLock);
  QStringList lKept;
  lKept.reserve(aDigests.size() - lExcess);
  // Walks from the oldest and drops until the excess is used up. With 100002 digests the excess is
  // 2, and the first two not remembered by this process go. When too few can go, the list stays
  // above the limit.
  for (QString &d : aDigests)
    if (lExcess > 0 && !RememberedHere().contains(d))
      --lExcess;
    else
      lKept << std::move(d);
  aDigests = std::move(lKept);
}

[[noreturn]] void Fail(const QString &aMessage)
{
  throw std::runtime_error(aMessage.toStdString());
}

} // namespace

TKnownSettingsFiles::TKnownSettingsFiles(const QString &aStoreFile) : fStoreFile(aStoreFile) {}

bool TKnownSettingsFiles::Knows(const QByteArray &aContent) const
{
  // A store that is missing, unopened, too large or not ours yields no digests, so the answer is
  // then false.
  return ReadStore(fStoreFile).Digests.contains(Sha256HexOfData(aContent));
}

void TKnownSettingsFiles::Remember(const QByteArray &aContent) const
{
  const QString lDigest = Sha256HexOfData(aContent);
  // Whatever it holds, a store this account may not write is neither moved
  // aside nor replaced, and gets no lock file beside it.
  const QString lRefusal = ReplaceRefusal(fStoreFile);
  // Declared ahead of the file written below, so it is destroyed after it and the lock outlasts
  // the commit. It stays empty when writing is refused.
  std::optional<TFileLock> lStoreLock;
  if (lRefusal.isEmpty()) {
    // The lock file stands in the store's folder, which may not exist before the first digest is
    // remembered.
    QDir().mkpath(QFileInfo(fStoreFile).absolutePath());
    // From the read to the rename: a digest another copy of Kelno remembers
    // meanwhile is in the store this one writes.
    lStoreLock.emplace(LockFileBeside(fStoreFile));
  }
  TStore lStore = ReadStore(fStoreFile);
  // Told ahead of the write refusal. Going on would replace digests that could not be read with a
  // store holding just the new one.
  if (lStore.State == ssUnopened)
    Fail(QStringLiteral("The store of known settings files \"%1\" cannot be read: %2. It is left as it is.")
             .arg(fStoreFile, lStore.Reason));
  if (!lRefusal.isEmpty())
    Fail(QStringLiteral("Cannot write the file \"%1\": %2").arg(fStoreFile, lRefusal));
  // The commit below would replace this file, so it has to be out of the way first; if it cannot
  // be moved, nothing is written.
  if (lStore.State == ssNotAStore || lStore.State == ssTooLarge) {
    QString lError;
    const QString lAside = MoveAside(fStoreFile, QStringLiteral("unread"), &lError);
    if (lAside.isEmpty())
      Fail(QStringLiteral("The unreadable store of known settings files \"%1\" could not be moved aside: %2")
               .arg(fStoreFile, lError));
    KelnoLogWarning(QStringLiteral("The unreadable store of known settings files \"%1\" was moved aside to \"%2\"; "
                                   "a new store is begun.")
                        .arg(fStoreFile, lAside),
                    true);
  }
  {
    // The block ends before Trim, which takes gLock itself and would otherwise wait for its own
    // thread.
    std::lock_guard<std::mutex> lLock(gLock);
    RememberedHere().insert(lDigest);
  }
  // Removing before appending moves a known digest to the newest place, the last to be trimmed,
  // and clears duplicates of it.
  lStore.Digests.removeAll(lDigest);
  lStore.Digests << lDigest;
  Trim(lStore.Digests);
  QByteArray lText = kFirstLine + '\n';
  // 65 is the 64 digits of a digest and its line feed.
  lText.reserve(lText.size() + lStore.Digests.size() * 65);
  for (const QString &d : lStore.Digests)
    lText += d.toLatin1() + '\n';
  TSaveFile lFile(fStoreFile);
  // The order counts: the permissions are narrowed before any digest is written, and the commit is
  // reached only when every byte was taken, so a failed write leaves the old store standing.
  if (!lFile.open(QIODevice::WriteOnly) || !lFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
      || lFile.write(lText) != lText.size() || !CommitSaveFile(lFile))
    Fail(QStringLiteral("Cannot write the file \"%1\": %2").arg(fStoreFile, lFile.errorString()));
}

QString KnownSettingsFilesStore()
{
  const QString lFolder = Settings.KelnoAppDataPath.isEmpty() ? KelnoUserDataPath() : Settings.KelnoAppDataPath;
  // Joined without a separator, so either folder path has to end in one.
  return lFolder + QStringLiteral("known_settings_files");
}

TKnownSettingsFiles KnownSettingsFiles()
{
  return TKnownSettingsFiles(KnownSettingsFilesStore());
}
