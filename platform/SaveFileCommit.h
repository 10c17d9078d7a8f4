#pragma once
// A file written beside its target and put in place whole once complete,
// which tells why it could not be written.
//
// Where the file system allows, the file has no name until it is complete
// (an unnamed temporary file, linked into place), so a process that dies
// while it writes leaves nothing behind. Elsewhere it is written under a
// hidden name of ours (platform/HiddenTemporary.h), which a later look at
// the folder removes once it is stale.
//
// Qt 6.4 loses the system's reason on a nearly full disk: a write that fits
// only in part comes back short with no error set, and the next one fails as
// "Unknown error". So the file is written unbuffered and the rest of a short
// write is tried at once, which makes the system say why (for instance "No
// space left on device"); that reason stays the file's error text, also after
// CommitSaveFile gave up.
//
// Putting it in place whole already keeps a cut file from ever standing under the
// final name. Waiting for the disk as well is for what cannot be made again:
// the user's own files, databases, settings. Output that the next run makes
// anew (a gallery's pages and pictures) skips that wait; the run flushes its
// target once at the end (SyncFileSystemOf).
//
// A file is replaced only where this account may write it (ReplaceRefusal):
// a rename into place would otherwise put a new file of ours where the user
// may not write, and the file system would never ask. The new file takes
// the mode of the one it replaces and, where the process may give it away
// (root), its owner and group.

#include "platform/SaveSync.h"

#include <QFile>
#include <functional>

class TSaveFile : public QFile {
public:
  explicit TSaveFile(const QString &aFileName, TSaveSync aSync = ssSync);
  // Without a successful CommitSaveFile the temporary file goes and the
  // target stays as it was.
  ~TSaveFile() override;
  TSaveFile(const TSaveFile &) = delete;
  TSaveFile &operator=(const TSaveFile &) = delete;
  // Write only, always unbuffered, whatever else aMode says.
  bool open(OpenMode aMode) override;

protected:
  qint64 writeData(const char *aData, qint64 aLength) override;

private:
  friend bool CommitSaveFile(TSaveFile &aFile);
  void Discard();
  bool PutInPlace(QString &aReason);
  QString fTarget;
  QString fTemporary; // the hidden name; empty for an unnamed file
  int fHold = -1;     // a second handle: keeps the file (and its lock) after close
  TSaveSync fSync;
  QString fReason; // of the first failed write
};

// Puts the file in place only when every byte was written (and, with
// ssSync, reached the disk); otherwise drops the temporary file and keeps
// the reason in errorString().
bool CommitSaveFile(TSaveFile &aFile);

// Why a file written under aFileName may not take the place of what is there;
// empty when it may. The question is the kernel's, as an open for writing
// meets it (the effective ids): root may write a file of mode 444, no other
// account may, nor write another account's file that has no write bit for
// it. A link is followed to the file it names. A file that does not exist
// yet may be made where its folder may be written, and in a folder with the
// sticky bit only the owner of the file or of the folder may replace a file.
// The reasons: kReadOnlyFileReason for this account's own file,
// kAnotherAccountsFileReason, kReadOnlyFolderReason; a path that fails
// otherwise (no such folder, a read-only file system) is left to the write,
// which tells the system's reason.
QString ReplaceRefusal(const QString &aFileName);
inline constexpr char kReadOnlyFileReason[] = "File is read-only";
inline constexpr char kAnotherAccountsFileReason[] = "File belongs to another account";
inline constexpr char kReadOnlyFolderReason[] = "Its folder is read-only";

// Why this account may not read the file aFileName, as the kernel judges an
// open for reading: kUnreadableFileReason for this account's own file,
// kAnotherAccountsUnreadableReason. Empty when it may, also where the path
// fails otherwise (no such file), which the read then tells.
QString ReadRefusal(const QString &aFileName);
inline constexpr char kUnreadableFileReason[] = "Its permissions do not let this account read it";
inline constexpr char kAnotherAccountsUnreadableReason[] =
    "File belongs to another account and may not be read by this one";

// Why this account may not rename, move or delete the entry aPath (not what
// a link names): its folder may not be written, or the folder has the
// sticky bit and the entry belongs to another account. Empty when neither
// holds, also where the path itself fails.
QString NameChangeRefusal(const QString &aPath);

// Puts aComplete, a whole file written beside aTarget by other means (a
// database's own copy), in place of aTarget as CommitSaveFile does: only
// where ReplaceRefusal allows, with the mode, owner and group of the file it
// replaces. False with aReason when nothing was replaced; aComplete then
// stays where it is, for the caller.
bool ReplaceFileWith(const QString &aTarget, const QString &aComplete, QString &aReason);

// On by default where the system offers unnamed files; off, every file goes
// through a hidden name (for the tests of that way).
void SetUnnamedSaveFiles(bool aAllowed);

// For tests: runs with the hidden name an unnamed file that replaces another
// takes for a moment, between taking it and the rename over the target.
void SetSaveStepHook(std::function<void(const QString &aStep)> aHook);

// Writes back everything of the file system that holds aPath (one call for a
// whole run's output). False when the system refused.
bool SyncFileSystemOf(const QString &aPath);
