/*
 * Copies, moves or deletes a list of files and folders, with the questions and error boxes that go
 * with it. FileOperation splits the NUL-separated names and hands them to Transfer or Delete,
 * which settle what is to be done, ask where the options leave room for a question, and leave the
 * work on disk to the platform calls. Errors are gathered as text and shown together in one box
 * once the work is over. A standard exception on the way comes out as a single runtime_error that
 * carries the names, the operation and the flags.
 */
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/TwWindowHooks.h"
#include "core/twshared/twdialogs.h"
#include "platform/FileTransfer.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The members of TFileOperationOption are bit numbers, not masks: fooNoAllowUndo is 3 and is
// tested as 1 << 3 = 8. Options of 5 therefore mean fooNoConfirmation (1) and fooSilent (4).
bool Has(TFileOperationOptions aOptions, TFileOperationOption o)
{
  return (aOptions & FileOperationOption(o)) != 0;
}

bool Confirmed(const QStringList &aNames, bool aToTrash)
{
  const QString lWhat = aNames.size() == 1 ? QLatin1Char('"') + aNames.first() + QLatin1Char('"')
                                           : QStringLiteral("these %1 items").arg(aNames.size());
  const QString lMsg = aToTrash ? QStringLiteral("Are you sure you want to move %1 to the trash?").arg(lWhat)
                                : QStringLiteral("Are you sure you want to permanently delete %1?").arg(lWhat);
  return MessageDlg(lMsg, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes;
}

// Lists at most ten messages: of 12 errors, ten are shown and the last line reads "... (2 more)".
// Callers may pass an empty list, which opens no box.
void ShowErrors(const QStringList &aErrors)
{
  if (aErrors.isEmpty())
    return;
  const int kShown = 10;
  QString lMsg = aErrors.mid(0, kShown).join(QLatin1Char('\n'));
  if (aErrors.size() > kShown)
    lMsg += QStringLiteral("\n... (%1 more)").arg(aErrors.size() - kShown);
  MessageDlg(lMsg, mtError, MsgDlgButtons({mbOK}));
}

// Why aName cannot leave its folder, as far as is known before anything is
// asked: it is gone, or this account may not change the folder that holds
// it (the kernel's answer for this account: root passes), or a sticky folder
// keeps another account's file. In the words every other writer uses. Empty
// when it may.
QString DeleteRefusal(const QString &aName, bool aToTrash)
{
  struct stat lStatus = {};
  // lstat looks at the name itself, so a symbolic link that leads nowhere still counts as
  // existing. Failures other than a missing name are left for NameChangeRefusal to explain.
  if (::lstat(QFile::encodeName(aName).constData(), &lStatus) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return aName + QStringLiteral(": does not exist");
  const QString lReason = NameChangeRefusal(aName);
  if (lReason.isEmpty())
    return QString();
  // Both texts are put in at one pass, so a "%2" inside a file name is not taken for a
  // placeholder.
  return (aToTrash ? QStringLiteral("Unable to move \"%1\" to the trash. %2.")
                   : QStringLiteral("Unable to delete \"%1\". %2."))
      .arg(aName, lReason);
}

// The result speaks for the whole list: one refused or failed name makes it false, even though the
// other names have been deleted by then.
bool Delete(const QStringList &aNames, TFileOperationOptions aOptions)
{
  const bool lToTrash = !Has(aOptions, fooNoAllowUndo);
  // What cannot go is said at once; only the rest is asked about.
  QStringList lRefused, lNames;
  for (const QString &n : aNames) {
    const QString lWhy = DeleteRefusal(n, lToTrash);
    if (lWhy.isEmpty())
      lNames << n;
    else
      lRefused << lWhy;
  }
  ShowErrors(lRefused);
  // When every name was refused there is nothing left to ask about, so the question is skipped. A
  // No leaves all files in place.
  if (lNames.isEmpty() || (!Has(aOptions, fooNoConfirmation) && !Confirmed(lNames, lToTrash)))
    return false;
  QStringList lErrors;
  for (const QString &n : lNames) {
    QString lError;
    // A failure is noted and the loop goes on, so one stubborn file does not keep the others.
    if (!(lToTrash ? MoveToTrash(n, &lError) : DeletePermanently(n, &lError)))
      lErrors << lError;
  }
  ShowErrors(lErrors);
  return lRefused.isEmpty() && lErrors.isEmpty();
}

// The overwrite question, with its "to all" answers remembered.
class TOverwriteQuestion {
public:
  explicit TOverwriteQuestion(bool aAsk) : fAll(aAsk ? -1 : oaOverwrite) {}
  TOverwriteAnswer operator()(const QString &, const QString &aTarget)
  {
    if (fAll >= 0)
      return TOverwriteAnswer(fAll);
    const int r =
        MessageDlg(QStringLiteral("The file \"%1\" already exists.\n\nDo you want to replace it?").arg(aTarget),
                   mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbYesToAll, mbNoToAll, mbCancel}));
    switch (r) {
    case mrYes: return oaOverwrite;
    case mrNo: return oaSkip;
    case mrYesToAll: fAll = oaOverwrite; return oaOverwrite;
    case mrNoToAll: fAll = oaSkip; return oaSkip;
    // Cancel, like any result other than the four above, ends as oaCancel.
    default: return oaCancel;
    }
  }

private:
  // -1 while each file is still asked about, otherwise the TOverwriteAnswer given for all further
  // files without a box. The >= 0 test relies on oaOverwrite and oaSkip not being negative.
  int fAll;
};

bool Transfer(const QStringList &aFrom, const QStringList &aTo, bool aMove, TFileOperationOptions aOptions)
{
  std::vector<TTransferItem> lItems;
  if (Has(aOptions, fooMultiDestFile)) {
    // Sources and targets are matched by position, so lists of different length are turned down
    // before any folder is made.
    if (aTo.size() != aFrom.size())
      return false;
    for (qsizetype i = 0; i < aFrom.size(); ++i) {
      QDir().mkpath(QFileInfo(aTo[i]).absolutePath());
      lItems.push_back({aFrom[i], aTo[i]});
    }
  } else {
    if (aTo.size() != 1 || !QDir().mkpath(aTo.first()))
      return false;
    // Each source keeps its last name part under the one target folder: "/a/x.txt" sent to "/b"
    // becomes "/b/x.txt".
    for (const QString &f : aFrom)
      lItems.push_back({f, QDir(aTo.first()).filePath(QFileInfo(f).fileName())});
  }

  TTransferCallbacks lCallbacks;
  // Made anew for each call, so a "to all" answer holds for this transfer only. With
  // fooNoConfirmation it starts out as oaOverwrite, which replaces existing targets unasked.
  lCallbacks.AskOverwrite = TOverwriteQuestion(!Has(aOptions, fooNoConfirmation));
  const auto &lProgress = TwWindowHooks().FileOperationProgress;
  // The hook is empty when nothing has installed a progress window, and it is called on the
  // user-interface thread only. Otherwise the transfer runs without progress.
  if (!Has(aOptions, fooSilent) && lProgress && TWaitCursor::OnUserInterfaceThread())
    lCallbacks.Progress = lProgress(aMove);
  const TTransferOutcome lOutcome = TransferFiles(lItems, aMove, lCallbacks);
  lCallbacks.Progress = nullptr; // closes the progress window before any error box
  ShowErrors(lOutcome.Errors);
  return lOutcome.Complete();
}

} // namespace

bool FileOperation(const QString &aFrom, const QString &aTo, TFileOperation aFileOperation,
                   TFileOperationOptions aOptions)
{
  TWaitCursor lCursor;
  try {
    // Empty parts are dropped, so a list closed by an extra NUL, as in "a", NUL, "b", NUL, NUL,
    // gives just two names.
    const QStringList lFrom = aFrom.split(QChar(0), Qt::SkipEmptyParts);
    if (lFrom.isEmpty())
      return false;
    switch (aFileOperation) {
    case foCopy:
    case foMove: return Transfer(lFrom, aTo.split(QChar(0), Qt::SkipEmptyParts), aFileOperation == foMove, aOptions);
    case foDelete: return Delete(lFrom, aOptions);
    default: return false;
    }
  } catch (const std::exception &e) {
    // Copies, because replace() changes the string in place. The NUL separators must go, as the
    // text read through what() would end at the first one.
    QString lFrom = aFrom, lTo = aTo;
    const QStringList lLines = {QStringLiteral("Internal error: FileOperation() failed."),
                                QStringLiteral("From: ") + lFrom.replace(QChar(0), QLatin1Char('0')),
                                QStringLiteral("To: ") + lTo.replace(QChar(0), QLatin1Char('0')),
                                QStringLiteral("FileOperation: ") + QString::number(int(aFileOperation)),
                                QStringLiteral("Flags: ") + QString::number(aOptions),
                                QString::fromUtf8(e.what())};
    throw std::runtime_error(lLines.join(QStringLiteral("\r\n")).toStdString());
  }
}
