/*
 * Checks a batch of new names with the user, then renames the files together with their database
 * records. The checks end in one confirmation. The rename first sees that every file exists, then
 * renames directly where the target is free and moves the other rows to temporary names, and last
 * gives those their final names. The row list is updated after each successful move, because the
 * next move of that row starts from the name found there. An empty new name leaves its row alone
 * throughout.
 */
#include "explorer/RenameFiles.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/RecordsFollow.h"
#include "database/SQLiteQt.h"
#include "explorer/RenameNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Besides the characters Windows refuses in names, the semicolon and the percent sign are kept
// out.
const QString kForbiddenCharacters = QStringLiteral("\\/:;*%?\"<>|");

// Returns false so that a check can show its message and fail in one return statement.
bool Error(const QString &aMessage)
{
  KelnoDialog(aMessage, mtError, MsgDlgButtons({mbOK}));
  return false;
}

// Rows with an empty name keep their files' names, so they clash with none.
bool NamesUnique(const QStringList &aNewNames)
{
  QSet<QString> lSeen;
  for (const QString &n : aNewNames) {
    if (n.isEmpty())
      continue;
    if (lSeen.contains(n))
      return false;
    lSeen.insert(n);
  }
  return true;
}

// The pattern-page checks: an action, unique names, the extension kept.
TRenameCheck CheckPattern(const TRenameRows &aRows, bool aAnyAction, const QString &aPattern)
{
  if (!aAnyAction) {
    Error(QStringLiteral("No action selected. Select an action checkbox first."));
    return rcStop;
  }
  if (!NamesUnique(aRows.NewNames)) {
    if (KelnoDialog(QStringLiteral("Cannot rename files. Some of the new filenames are not unique. Adding a counter "
                                   "usually fixes this problem.\n\nDo you want to add a counter?"),
                    mtWarning, MsgDlgButtons({mbYes, mbNo}))
        != mrYes)
      return rcStop;
    // The rows still hold names built from the old pattern, so the check ends here without
    // renaming; the names have to be built anew from the changed setting.
    Settings.RenameFileName = AddCounterToPattern(aPattern);
    return rcPatternChanged;
  }
  // Only this ending is sure to keep each file's own extension. A pattern with some other dot,
  // such as "a.png", needs the user's consent below, and one without a dot is refused.
  if (aPattern.endsWith(QLatin1String(".<extension>"), Qt::CaseInsensitive))
    return rcProceed;
  if (!aPattern.contains(QLatin1Char('.'))) {
    Error(QStringLiteral("Cannot rename files. Filenames contain no file extension."));
    return rcStop;
  }
  return KelnoDialog(QStringLiteral("You are modifying the file extension. Are you sure you want to proceed?"),
                     mtWarning, MsgDlgButtons({mbOK, mbCancel}))
                 == mrOk
             ? rcProceed
             : rcStop;
}

// The current names of the rows that get a new one: a row left as it is
// keeps its name, so a new name equal to it is taken.
QSet<QString> NamesGoing(const TRenameRows &aRows)
{
  QSet<QString> lGoing;
  // A row given its own name again is in the set as well; otherwise its own file would be reported
  // as already existing. A missing entry in NewNames reads as empty.
  for (qsizetype i = 0; i < aRows.Names.size(); ++i)
    if (!aRows.NewNames.value(i).isEmpty())
      lGoing.insert(aRows.Names[i]);
  return lGoing;
}

bool NamesAllowed(const TRenameRows &aRows)
{
  const QSet<QString> lOld = NamesGoing(aRows);
  for (const QString &n : aRows.NewNames) {
    if (n.isEmpty())
      continue; // left as it is
    for (QChar c : n)
      if (kForbiddenCharacters.contains(c))
        return Error(QStringLiteral("Cannot rename files. A filename cannot contain the following characters: ")
                     + kForbiddenCharacters);
    // An existing file is no obstacle when its row is to be renamed too: with a.jpg to b.jpg and
    // b.jpg to c.jpg, b.jpg is allowed although it exists now.
    if (!lOld.contains(n) && QFileInfo::exists(aRows.FullName(n)))
      return Error(QStringLiteral("Cannot rename files. ") + aRows.FullName(n) + QStringLiteral(" already exists."));
  }
  return true;
}

// The first name[n].ext next to aFullName that is free and no row's new name.
QString TemporaryName(const TRenameRows &aRows, const QString &aFullName)
{
  const QString lExt = ExtractFileExt(aFullName);
  const QString lBase = aFullName.left(aFullName.size() - lExt.size());
  QString lCandidate;
  // For /p/a.jpg this tries /p/a[2].jpg, then /p/a[3].jpg and so on. Names wanted by other rows
  // are passed over even when free, or the temporary file would stand in the way of a later move.
  for (int i = 2; lCandidate.isEmpty() || aRows.NewNames.contains(QFileInfo(lCandidate).fileName())
                  || QFileInfo::exists(lCandidate);
       ++i)
    lCandidate = QStringLiteral("%1[%2]%3").arg(lBase).arg(i).arg(lExt);
  return lCandidate;
}

class TRenamePasses {
public:
  // Holds references to the rows and events, so both must outlive the object; the rows are changed
  // in place.
  TRenamePasses(TRenameRows &aRows, TDataModule1 *aDatabase, const TRenameEvents &aEvents)
      : fRows(aRows), fDatabase(aDatabase), fEvents(aEvents),
        fProgress(ShowDBProgress(QStringLiteral("Renaming files"), QString(), true, 1))
  {
  }

  bool Run()
  {
    // One missing file stops the whole batch here, before background loading is stopped or
    // anything is renamed.
    if (fProgress->Cancelled() || !AllExist())
      return false;
    if (fEvents.BeforeRename)
      fEvents.BeforeRename();
    std::unique_ptr<TSQLiteTransaction> lTransaction;
    if (fDatabase)
      lTransaction = std::make_unique<TSQLiteTransaction>(*fDatabase->SQLiteDatabase);
    // Committed on every way out too: the records must match the files renamed so far.
    struct TCommit {
      // Declared after lTransaction, lCommit is destroyed before it, while there is still a
      // transaction to commit.
      std::unique_ptr<TSQLiteTransaction> &Transaction;
      ~TCommit()
      {
        // An exception leaving a destructor would end the program, so the error goes to the log.
        try {
          if (Transaction)
            Transaction->Commit();
        } catch (const std::exception &e) {
          KelnoLogError(QString::fromUtf8(e.what()));
        }
      }
    } lCommit{lTransaction};
    const bool lDone = SecondPass();
    if (lDone)
      ThirdPass();
    // An exception from this commit reaches the caller, unlike one from the destructor above.
    if (lTransaction)
      lTransaction->Commit();
    fProgress->SetPosition(100);
    return lDone;
  }

private:
  bool AllExist() const
  {
    for (const QString &n : fRows.Names)
      if (!QFileInfo::exists(fRows.FullName(n))) {
        KelnoDialog(QStringLiteral("Cannot rename %1. The file does not exist.").arg(fRows.FullName(n)), mtError,
                    MsgDlgButtons({mbOK}));
        return false;
      }
    return true;
  }

  // Swapping a.jpg and b.jpg: row 0 finds b.jpg taken and goes aside to a[2].jpg, row 1 then finds
  // a.jpg free and moves there directly, and the third pass renames a[2].jpg to b.jpg.
  bool SecondPass()
  {
    // Taken before the loop, because Move changes fRows.Names and a name must still count as the
    // batch's own after its row has moved.
    const QSet<QString> lOld = NamesGoing(fRows);
    const int n = int(fRows.Names.size());
    for (int i = 0; i < n; ++i) {
      const QString &lName = fRows.Names[i], &lNewName = fRows.NewNames[i];
      if (lNewName.isEmpty() || lName == lNewName)
        continue;
      const QString lFrom = fRows.FullName(lName), lTo = fRows.FullName(lNewName);
      const bool lTaken = QFileInfo::exists(lTo);
      // The name belongs to a file outside the batch. OK skips this row only; Cancel leaves by an
      // exception, and lCommit still keeps the records of the files renamed so far.
      if (lTaken && !lOld.contains(lNewName)) {
        if (KelnoDialog(
                QStringLiteral("Unable to rename \"%1\". The new filename \"%2\" already exists. Proceed renaming?")
                    .arg(lFrom, lTo),
                mtError, MsgDlgButtons({mbOK, mbCancel}))
            != mrOk)
          KelnoException(QStringLiteral("Renaming cancelled."));
        continue;
      }
      // A change from a.jpg to A.jpg takes the detour even when the name looks free, since a file
      // system that ignores case sees one file as both source and target.
      if (lTaken || lName.compare(lNewName, Qt::CaseInsensitive) == 0) {
        MoveAside(i);
        continue;
      }
      fProgress->SetLabel(QStringLiteral("Renaming ") + lFrom);
      fProgress->SetPosition((i + 1) * 100 / n);
      if (fProgress->Cancelled())
        return false;
      Move(i, lNewName);
    }
    return true;
  }

  void ThirdPass()
  {
    // The rows that held these names have had their turn by now. Cancelling is not asked about
    // here, so a row set aside does not keep its temporary name on that account.
    for (int i : fAside) {
      fProgress->SetLabel(QStringLiteral("Renaming ") + fRows.FullName(fRows.Names[i]));
      Move(i, fRows.NewNames[i]);
    }
  }

  // Its new name belongs to another row still to go, or differs in letter case only.
  void MoveAside(int i)
  {
    const QString lTemporary = QFileInfo(TemporaryName(fRows, fRows.FullName(fRows.Names[i]))).fileName();
    // A failed move leaves the row under its old name and out of the third pass.
    if (!Move(i, lTemporary))
      return;
    if (fEvents.RowRenamed)
      fEvents.RowRenamed(i, lTemporary);
    fAside << i;
  }

  bool Move(int i, const QString &aNewName)
  {
    const QString lFrom = fRows.FullName(fRows.Names[i]), lTo = fRows.FullName(aNewName);
    // The rename on disk runs as a callback inside the record update, so that both belong to one
    // step. Names[i] changes only when this succeeds, as it is the source of the row's next move.
    if (!RenameWithRecords(fDatabase, lFrom, lTo, false, [&] { return CheckAndRenameFile(lFrom, lTo, true); }))
      return false;
    fRows.Names[i] = aNewName;
    return true;
  }

  TRenameRows &fRows;
  // Null when the files are renamed without records.
  TDataModule1 *fDatabase;
  const TRenameEvents &fEvents;
  std::unique_ptr<TDBProgress> fProgress;
  // Rows waiting under a temporary name, in the order they were moved.
  QList<int> fAside;
};

} // namespace

QString TRenameRows::FullName(const QString &aName) const
{
  return QDir(Folder).filePath(aName);
}

TRenameCheck CheckNewNames(const TRenameRows &aRows, bool aAdvanced, bool aAnyAction, const QString &aPattern)
{
  if (aAdvanced) {
    const TRenameCheck lCheck = CheckPattern(aRows, aAnyAction, aPattern);
    if (lCheck != rcProceed)
      return lCheck;
  }
  if (!NamesAllowed(aRows))
    return rcStop;
  // Rows left as they are, or given their own name again, are not renamed.
  qsizetype lRenamed = 0;
  // Each comparison adds 0 or 1: of three rows with an empty name, their own name and a different
  // one, the count is 1.
  for (qsizetype i = 0; i < aRows.Names.size(); ++i)
    lRenamed += !aRows.NewNames.value(i).isEmpty() && aRows.NewNames.value(i) != aRows.Names[i];
  return KelnoDialog(QStringLiteral("Are you sure you want to rename %1 %2?")
                         .arg(lRenamed)
                         .arg(lRenamed == 1 ? QStringLiteral("file") : QStringLiteral("files")),
                     mtConfirmation, MsgDlgButtons({mbYes, mbNo}))
                 == mrYes
             ? rcProceed
             : rcStop;
}

bool RenameFileRows(TRenameRows &aRows, TDataModule1 *aDatabase, const TRenameEvents &aEvents)
{
  if (aRows.Names.isEmpty())
    return false;
  // Once, not for every file: each would be refused alike.
  QString lCause;
  if (aDatabase && !DatabaseWritable(*aDatabase, &lCause))
    return Error(QStringLiteral("No file was renamed: the image database \"%1\" cannot be written (%2), so the "
                                "pictures' gallery data could not follow their new names.")
                     .arg(QString::fromStdString(aDatabase->SQLiteDatabase->FileName()), lCause));
  return TRenamePasses(aRows, aDatabase, aEvents).Run();
}
