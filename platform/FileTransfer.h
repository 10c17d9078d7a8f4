#pragma once
// Copying, moving, deleting and renaming files and folders on the local file
// system. Nothing here asks the user: questions go to the caller's callbacks.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// Moves a file or folder to the desktop's trash (undo possible).
bool MoveToTrash(const QString &aPath, QString *aError = nullptr);

// Deletes a file, link or folder with everything below it; links are removed,
// never followed. A missing path counts as deleted.
bool DeletePermanently(const QString &aPath, QString *aError = nullptr);

// Renames without ever replacing an existing entry. Fails with EEXIST when
// aTo exists, EXDEV across file systems.
bool RenameNoReplace(const QString &aFrom, const QString &aTo, QString *aError = nullptr, int *aErrno = nullptr);

// Moves a file kept for the user out of the way, never replacing anything:
// to "<aFile>.<aTag>-<yyyyMMdd-hhmmss>", with "-2", "-3", ... when that is
// taken. The new name, or empty (and aError) when it could not be moved.
QString MoveAside(const QString &aFile, const QString &aTag, QString *aError = nullptr);

// True when both names exist and are the same file (device and inode).
bool IsSameFile(const QString &aPath1, const QString &aPath2);

// Renames a file or folder whose new name differs only in letter case. On
// file systems that ignore case both names are one entry; a temporary name
// in between makes the change, and nothing else is ever replaced.
bool RenameCaseOnly(const QString &aFrom, const QString &aTo, QString *aError = nullptr);

enum TOverwriteAnswer : int32_t { oaOverwrite = 0, oaSkip = 1, oaCancel = 2 };

struct TTransferItem {
  QString Source;
  QString Target; // the full name the source gets
};

struct TTransferCallbacks {
  // Bytes done of the whole job, the file at work; false cancels.
  std::function<bool(int64_t aDone, int64_t aTotal, const QString &aCurrent)> Progress;
  // Asked for every file whose target exists. Without it existing files are skipped.
  std::function<TOverwriteAnswer(const QString &aSource, const QString &aTarget)> AskOverwrite;
};

struct TTransferOutcome {
  bool Cancelled = false;
  int Skipped = 0;
  QStringList Errors;
  bool Complete() const { return !Cancelled && Skipped == 0 && Errors.isEmpty(); }
};

// Copies (or moves) each source, a file or a whole folder, to its target.
// Folders merge into existing folders. A file is written under a temporary
// name and renamed into place, so a replaced target is never half written. A
// move renames where it can; across file systems it copies and deletes each
// source only after its copy is complete. Cancelling keeps what is done.
TTransferOutcome TransferFiles(const std::vector<TTransferItem> &aItems, bool aMove,
                               const TTransferCallbacks &aCallbacks = {});
