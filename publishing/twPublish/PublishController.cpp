/*
 * Runs the steps behind a publish window: it finds the local files, compares them with the log
 * kept on the server, and sends or deletes the ticked ones. fTable holds the files with their
 * digests and fRows the rows shown; FillList rebuilds the rows from the table and SetGridFileType
 * then judges them. Publish relies on the folders and rows that FindAndCompare left behind, queues
 * the ticked rows and hands them to fPublishActions, whose On... calls bring results back to row,
 * table and fOutcome. Cancel is a flag, fCancelled, that is polled while window events are served.
 * ReturnToRest ends a step and forgets its password.
 */
#include "publishing/twPublish/PublishController.h"

#include "core/HeldFromElsewhere.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoIO.h"
#include "core/twshared/TwServedLoop.h"
#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/RemoteListing.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

struct TTypeText {
  TFilePublishType Type;
  const char *Text;
};
// The entries with an empty text are still needed: GetPublishTypeText finds them and returns an
// empty string, where a type without an entry raises.
const TTypeText kTypeTexts[] = {
    {fpsNone, ""},
    {fpsNotFound, "Not found"},
    {fpsUnchanged, "Unchanged"},
    {fpsModified, "Modified"},
    {fpsDeleteFromServer, "Delete from server"},
    {fpsUploading, ""},
    {fpsUploaded, "Uploaded"},
    {fpsDeleting, "Deleting from server"},
    {fpsDeleted, "Deleted from server"},
    {fpsError, "Error"},
    {fpsWarning, "Warning"},
    {fpsNew, "New"},
};

const TMsgDlgButtons kOK = MsgDlgButtons({mbOK});
const TMsgDlgButtons kYesNo = MsgDlgButtons({mbYes, mbNo});
const TMsgDlgButtons kOKCancel = MsgDlgButtons({mbOK, mbCancel});

// The work of the window (its parent) on this thread polls its Cancel here:
// the window alone takes input meanwhile, and other windows asked to close
// wait until the work ends.
void ProcessEvents(QObject *aWindow)
{
  ProcessEventsServing(aWindow);
}

} // namespace

// Searches the table from the top and compares the type itself, so the order of the entries need
// not follow the enum. A new type needs its own entry here.
QString GetPublishTypeText(TFilePublishType aType)
{
  for (const TTypeText &t : kTypeTexts)
    if (t.Type == aType)
      return QString::fromLatin1(t.Text);
  PublishException(QStringLiteral("Internal error: Unknown publish type in TFormPublish.GetPublishTypeText."));
}

// Hides a row only when it is unchanged and the view shows modified files. CheckPublish and
// QueueAndStart ask this too, so a row that is ticked but hidden is neither counted nor sent.
bool TNodeData::Visible() const
{
  return !(PublishType == fpsUnchanged && PublishViewType == pvtModified);
}

// Gives one unit per full 1000 bytes plus 10 for the file itself, so that empty files and
// deletions move the bar as well. A size of 25,500 gives 25 + 10 = 35; a negative size counts as 0
// and gives 10.
int32_t ProgressWeightOf(int64_t aSize)
{
  return int32_t(std::max<int64_t>(aSize, 0) / 1000 + 10);
}

TPublishController::TPublishController(QObject *aParent) : QObject(aParent), fPublishActions(this)
{
  // The hook is global and captures this controller, so it serves the controller constructed last.
  // The destructor has to clear it, or a later exception would call into a destroyed object.
  PublishExceptionLog = [this](const QString &aLine) { Log(aLine); };
}

TPublishController::~TPublishController()
{
  PublishExceptionLog = nullptr;
}

// --- log and progress -------------------------------------------------------

void TPublishController::Log(const QString &aMessage)
{
  QString lMessage = aMessage.trimmed();
  // A server reply of several lines becomes one line, so each entry keeps its own time stamp in
  // front.
  lMessage.replace(QLatin1String("\r\n"), QLatin1String(" "));
  const QString lLine = QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss:zzz"))
                        + QStringLiteral(": ") + lMessage;
  fLogLines << lLine;
  emit LogLine(lLine);
}

void TPublishController::LogNotice(const QString &aMessage)
{
  Log(aMessage);
  emit Notice(aMessage);
}

void TPublishController::LogFileStep(const QString &aMessage)
{
  Log(aMessage);
  emit FileStep(aMessage);
}

// Moves the bar and feeds the time estimate. With aTestCancel it serves the window first, and a
// Cancel pressed by then goes to CancelPublishing before the new position is shown.
// StepScanProgress raises on Cancel itself; here the caller has to look at fCancelled.
void TPublishController::SetProgress(int aPosition, bool aTestCancel)
{
  if (aTestCancel) {
    ProcessEvents(parent());
    if (fCancelled)
      CancelPublishing();
  }
  fProgress = aPosition;
  emit ProgressChanged(fProgress, fProgressText);
  // A position of zero or below drops the estimate and blanks its text. Above that, the text is
  // sent on only when Update reports true.
  if (aPosition <= 0) {
    fEstimate.Clear();
    emit EstimateChanged(QString());
  } else if (fEstimate.Update(aPosition, PublishTicks())) {
    emit EstimateChanged(fEstimate.Text());
  }
}

// Restarts the clock of the estimate without serving window events, so no Cancel can come in
// between the reset and the first real step.
void TPublishController::StartProgress()
{
  fProgress = 0;
  fEstimate.Start(PublishTicks());
  emit ProgressChanged(0, fProgressText);
  emit EstimateChanged(QString());
}

void TPublishController::SetProgressText(const QString &aText)
{
  fProgressText = aText;
  emit ProgressChanged(fProgress, fProgressText);
}

void TPublishController::SetState(TPublishState aState)
{
  fPublishState = aState;
  emit StateChanged(aState);
}

// Every step ends here: the password it was given is forgotten.
void TPublishController::ReturnToRest()
{
  fStepPassword.reset();
  SetState(psNone);
  fProgress = 0;
  // The signal sent from here also carries the zero position set just above, so the window gets
  // both in one go.
  SetProgressText(QString());
}

// --- connections ------------------------------------------------------------

QString TPublishController::GetPassword()
{
  // Within one step the user is asked at most once: later connections take the remembered password
  // until ReturnToRest drops it.
  if (fStepPassword)
    return *fStepPassword;
  QString lPassword = K8DecodeString(PublishFTPSettings.Password);
  // The question is put only when the stored password decodes to nothing, the run is not silent
  // and a handler is set. Otherwise the empty password goes on, and CheckFTPConnectionErrors
  // raises for it. Declining raises before anything is remembered.
  if (lPassword.isEmpty() && !PublishRunSilent && AskPassword && !AskPassword(lPassword))
    throw EPublishCancelException(QStringLiteral("Cancelled by user."));
  fStepPassword = lPassword;
  return lPassword;
}

// Works on a copy, so the plain passwords never reach PublishFTPSettings, which keeps the encoded
// ones. GetPassword may ask the user here, so this call can raise EPublishCancelException.
TFTPSettings TPublishController::ConnectionSettings()
{
  TFTPSettings lSettings = PublishFTPSettings;
  lSettings.Password = GetPassword();
  lSettings.ProxyPassword = K8DecodeString(PublishFTPSettings.ProxyPassword);
  return lSettings;
}

// The window's own connections log their status and keep it responsive; a
// pressed Cancel breaks the transfer.
void TPublishController::ConnectWindowClient(TFtpClient &aFTP)
{
  aFTP.OnStatus = [this](const QString &aStatus) {
    Log(QStringLiteral("FTP - ") + aStatus);
    ProcessEvents(parent());
  };
  // Called during a transfer, so a Cancel can take effect in the middle of a file. The handler
  // refers to aFTP itself and must not be copied to a client that lives longer.
  aFTP.OnWork = [this, &aFTP](bool, int64_t) {
    ProcessEvents(parent());
    if (fCancelled)
      aFTP.Abort();
  };
  SetFTPConnectionProperties(aFTP, ConnectionSettings());
}

// --- Find & Compare ---------------------------------------------------------

namespace {
// The locale is fixed, so the digits are grouped the same way on every system: 12345 gives
// "12,345".
QString CountText(int aCount)
{
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(aCount);
}
} // namespace

// Uploaded and deleted are named even when they are zero, the other two only when there is
// something to tell, for example "12 uploaded, 0 deleted, 2 leftovers removed, 1 failed".
QString TPublishController::DoneText() const
{
  QStringList lParts{CountText(fUploaded) + QStringLiteral(" uploaded"),
                     CountText(fDeleted) + QStringLiteral(" deleted")};
  if (fLeftoversRemoved > 0)
    lParts << LeftoversText();
  if (fOutcome.FailedCount() > 0)
    lParts << CountText(fOutcome.FailedCount()) + QStringLiteral(" failed");
  return lParts.join(QStringLiteral(", "));
}

QString TPublishController::LeftoversText() const
{
  if (fLeftoversRemoved == 0)
    return QString();
  return CountText(fLeftoversRemoved)
         + (fLeftoversRemoved == 1 ? QStringLiteral(" leftover removed") : QStringLiteral(" leftovers removed"));
}

// Lists the files first without a verdict, then reads the server and judges them. A cancel ends
// quietly with fFindCancelled set and no rows; any other failure also empties the rows but is
// raised again once the controller is at rest.
void TPublishController::FindAndCompare()
{
  fCancelled = false;
  fFindCancelled = false;
  fLeftoversRemoved = 0;
  StartProgress();
  Log(QStringLiteral("===== Finding local files ====="));
  SetProgressText(QStringLiteral("Finding files."));
  SetState(psFindAndComparing);
  SetProgress(10);
  try {
    FindLocalFiles();
    Log(QString::number(fTable.GetFileCount()) + QStringLiteral(" files found."));
    SetProgress(25);
    FillList();
    Log(QStringLiteral("===== Comparing local files with files on server ====="));
    if (fTable.GetFileCount() > 0) {
      SetProgress(30);
      ReadServerState();
      SetProgress(80);
      // The rows are built a second time because reading the server's log can change the table.
      // SetGridFileType must follow, since new rows only know whether the local file exists.
      FillList();
      SetProgress(90);
      SetGridFileType();
    }
    SetProgress(100);
  } catch (const EPublishCancelException &) {
    fFindCancelled = true;
    fRows.clear();
    emit RowsReset();
    Log(QStringLiteral("Action cancelled by user"));
  } catch (const std::exception &e) {
    Log(QStringLiteral("Find & Compare failed: ") + QString::fromUtf8(e.what()));
    fRows.clear();
    emit RowsReset();
    ReturnToRest();
    throw;
  }
  ReturnToRest();
}

void TPublishController::ClearFiles()
{
  fRows.clear();
  fTable.ClearFiles();
  emit RowsReset();
}

// Fills the table from one of two sources: a scan of the chosen folder, or the list that
// PublishGetFiles supplies for a gallery. Both set fLocalRootFolder, from which the relative and
// remote names are later derived.
void TPublishController::FindLocalFiles()
{
  // A folder a gallery file from elsewhere names is held: what it holds is
  // the user's. The gallery it made goes instead.
  fDeletionsHeld = false;
  const THeldItem *lHeld = PublishFilesType == ptFolder ? HeldPublishFolder(PublishLocalFolder) : nullptr;
  if (lHeld)
    LogWarning(HeldReason(*lHeld) + QStringLiteral(" The files of the gallery are published instead."));
  if (PublishFilesType == ptFolder && !lHeld) {
    ClearFiles();
    QString lFolder = PublishLocalFolder;
    // Trailing slashes go, so "/a/b//" becomes "/a/b". The size test keeps the root folder "/"
    // from turning into an empty name.
    while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
      lFolder.chop(1);
    if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir())
      PublishException(QStringLiteral("Cannot find files. Folder \"") + lFolder + QStringLiteral("\" does not exist."));
    fLocalRootFolder = lFolder;
    // One transaction spans the whole scan instead of one for each file. Commit is reached only
    // when the scan ends normally; a Cancel raised in StepScanProgress leaves before it.
    TSQLiteTransaction lTransaction(fTable.Database());
    fScanSteps = 0;
    ScanFolder(lFolder);
    lTransaction.Commit();
    return;
  }
  if (!PublishGetFiles)
    PublishException(QStringLiteral("Internal error: Unable to get user defined files. PublishGetFiles not assigned."));
  QStringList lFiles, lUnread;
  fScanSteps = 0;
  PublishGetFiles(fLocalRootFolder, lFiles, lUnread);
  // One unreadable source is enough to hold all deletions: SetGridFileType then leaves the delete
  // rows unticked, because a file may seem gone only since its source could not be read.
  fDeletionsHeld = !lUnread.isEmpty();
  for (const QString &lLine : lUnread)
    LogWarning(lLine
               + QStringLiteral(" No file is deleted from the server until it can be read or is gone from the "
                                "folder."));
  // The old table is cleared only after PublishGetFiles has returned, so it still stands when that
  // call raises.
  ClearFiles();
  TSQLiteTransaction lTransaction(fTable.Database());
  // A listed file that does not exist is added too, with size 0, and FillList then shows it as not
  // found.
  for (const QString &f : lFiles)
    fTable.AddPublishFile(f, QFileInfo(f).size(), QString(), false);
  lTransaction.Commit();
}

// Every entry is published, hidden ones (".htaccess") too; linked folders are
// not followed, and a link to a file is sent only when that file lies inside
// the folder: the user chose the folder, not what it points to.
void TPublishController::ScanFolder(const QString &aFolder)
{
  SetProgressText(QStringLiteral("Finding files in \"") + aFolder + QStringLiteral("/\""));
  // QDir::System also lists links whose target is gone, so these get a warning below instead of
  // being passed over. Sockets and pipes are listed as well but match no branch.
  const QFileInfoList lEntries =
      QDir(aFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &lEntry : lEntries) {
    StepScanProgress();
    // Links must be sorted out first, because isDir and isFile answer for the target: a linked
    // folder would otherwise be scanned like a real one and could lead outside or round in a
    // circle.
    if (lEntry.isSymLink()) {
      const bool lFolder = lEntry.isDir();
      if (lEntry.isFile() && LinkStaysInside(lEntry)) {
        fTable.AddPublishFile(lEntry.filePath(), lEntry.size(), QString(), false);
        continue;
      }
      // A linked folder is mentioned only when subfolders are wanted, as without them real
      // subfolders are left out silently too. A link to anything else that was not accepted is
      // reported in either case.
      if (!lFolder || PublishIncludeSubfolders)
        LogWarning(QStringLiteral("Left out \"%1\": a symbolic link %2.")
                       .arg(EscapeControlCharacters(GetLocalRelativeFileLocation(lEntry.filePath(), fLocalRootFolder)),
                            lFolder ? QStringLiteral("to a folder") : QStringLiteral("that leads out of the folder")));
      continue;
    }
    if (lEntry.isDir()) {
      if (PublishIncludeSubfolders)
        ScanFolder(lEntry.filePath());
    } else if (lEntry.isFile()) {
      fTable.AddPublishFile(lEntry.filePath(), lEntry.size(), QString(), false);
    }
  }
}

// Compares the paths with all links resolved, so a chain of links is judged by where it ends. The
// added slash matters: with the root "/site", the file "/site2/a.txt" must not pass. The root "/"
// is accepted by itself, since "//" would match no path. A target that does not exist resolves to
// an empty path and is refused.
bool TPublishController::LinkStaysInside(const QFileInfo &aLink) const
{
  const QString lRoot = QFileInfo(fLocalRootFolder).canonicalFilePath();
  const QString lTarget = aLink.canonicalFilePath();
  return !lRoot.isEmpty() && !lTarget.isEmpty()
         && (lRoot == QLatin1String("/") || lTarget.startsWith(lRoot + QLatin1Char('/')));
}

// The number of files is not known during a scan, so the bar runs from 1 to 98 and starts again at
// 1. It sets the position directly and leaves the time estimate alone. A Cancel raises here, which
// unwinds the nested ScanFolder calls at once.
void TPublishController::StepScanProgress()
{
  fScanSteps = fScanSteps >= 98 ? 1 : fScanSteps + 1;
  fProgress = fScanSteps;
  emit ProgressChanged(fProgress, fProgressText);
  ProcessEvents(parent());
  if (fCancelled)
    throw EPublishCancelException(QStringLiteral("Cancelled by user."));
}

void TPublishController::StepFindProgress(const QString &aPath)
{
  StepScanProgress();
  SetProgressText(QStringLiteral("Found: ") + aPath);
}

// Builds the rows from nothing, so earlier verdicts and ticks are lost. A file known to the table
// but absent from the disk starts as fpsNotFound; SetGridFileType may turn that into a deletion.
void TPublishController::FillList()
{
  fRows.clear();
  for (const TPublishFileRow &r : fTable.ListFiles()) {
    TNodeData d;
    d.FullFileName = r.FullFilename;
    d.GridFileName = GetLocalRelativeFileLocation(r.FullFilename, fLocalRootFolder);
    d.PublishType = QFileInfo(r.FullFilename).exists() ? fpsNone : fpsNotFound;
    d.Size = r.Size;
    d.ProgressWeight = ProgressWeightOf(r.Size);
    fRows.push_back(d);
  }
  emit RowsReset();
}

// Judges each row by its table entry, and the order of the tests counts. A deletion comes first,
// as its local file may be missing as well; a missing local file comes next, so the digests are
// compared only for files that can be sent. A row without a table entry keeps what it had.
void TPublishController::SetGridFileType()
{
  for (TNodeData &d : fRows) {
    const TPublishFileRow r = fTable.GetRow(d.FullFileName);
    if (!r.Found)
      continue;
    if (r.DeleteFromServer) {
      d.PublishType = fpsDeleteFromServer;
      d.Checked = PublishAutoCheckDeleteFiles && !fDeletionsHeld;
    } else if (!r.LocalExists) {
      // The type stays fpsNotFound as set by FillList, and the row is not offered for sending.
      d.Checked = false;
    } else if (r.RemoteMD5.isEmpty() || r.RemoteMD5 != r.LocalMD5) {
      // A file the log names without a digest may be there in an older
      // version (an upload cut short): that is a change, not a new file.
      const bool lNew = r.RemoteMD5.isEmpty() && fServerStateKnown && !fTable.LoggedFiles().contains(d.FullFileName);
      // New needs proof: no digest, a server state that was really read, and no mention in the
      // log. When the server was not read, for example because no host is set, the same file
      // counts as modified. It is ticked in both cases.
      d.PublishType = lNew ? fpsNew : fpsModified;
      d.Checked = true;
    } else {
      d.PublishType = fpsUnchanged;
      d.Checked = false;
    }
  }
  emit RowsReset();
}

void TPublishController::SetChecked(int aRow, bool aChecked)
{
  if (aRow >= 0 && aRow < int(fRows.size())) {
    fRows[size_t(aRow)].Checked = aChecked;
    emit RowChanged(aRow);
  }
}

// True when the user chose to edit the location; the step ends either way.
bool TPublishController::AskForMissing(const QString &aWhat)
{
  const QString lMessage = QStringLiteral("Cannot check if files are modified. ") + aWhat;
  // Nobody can answer in a silent run, so the missing setting becomes an exception that ends the
  // step.
  if (PublishRunSilent)
    PublishException(lMessage);
  // The question is chosen by the word "host" in aWhat, so the wording used in ReadServerState
  // matters here.
  const QString lQuestion = aWhat.contains(QLatin1String("host"))
                                ? QStringLiteral(" Do you want to specify an FTP server now?")
                                : QStringLiteral(" Do you want to specify a FTP user name now?");
  if (PublishDialog(lMessage + lQuestion, mtError, kYesNo) == mrYes && EditLocation)
    EditLocation();
  // Returned for both answers, so ReadServerState stops either way and fServerStateKnown stays
  // false.
  return true;
}

void TPublishController::ReadServerState()
{
  // What an earlier run learned is dropped first, so that a return or an exception below cannot
  // leave a stale answer for SetGridFileType and CheckPublish.
  fRemoteFolderExists = false;
  fServerStateKnown = false;
  fTable.ForgetLoggedFiles();
  if (PublishFTPSettings.Host.trimmed().isEmpty() && AskForMissing(QStringLiteral("No FTP host has been specified.")))
    return;
  if (PublishFTPSettings.User.trimmed().isEmpty() && AskForMissing(QStringLiteral("No FTP user name specified.")))
    return;
  SetProgressText(QStringLiteral("Checking for modified files."));
  TFtpClient lFTP;
  ConnectWindowClient(lFTP);
  SetProgress(30);
  CheckFTPConnectionErrors(lFTP.Settings.Host, lFTP.Settings.User, lFTP.Settings.Password);
  SetProgress(40);
  try {
    lFTP.Connect();
  } catch (const std::exception &e) {
    PublishException(
        QStringLiteral("Unable to connect to FTP host \"%1\". %2").arg(PublishFTPSettings.Host, ConnectFailureText(e)));
  }
  SetProgress(45);
  const QString lLogin = lFTP.CurrentDir();
  SetProgress(50);
  // The remote folder is worked out from the folder the login lands in, so the login must be done
  // first. Publish uses the resulting path later without asking the server again.
  fServerRootPath = GetServerRootPath(lLogin, PublishRemoteFolder);
  if (fServerRootPath != lLogin) {
    try {
      lFTP.ChangeDir(fServerRootPath);
    } catch (const EFtpError &e) {
      // Reply 550 means that the folder is not available, which is taken as an answer: nothing is
      // there yet. The state counts as known, so files can be new, while fRemoteFolderExists stays
      // false and CheckPublish offers to create the folder. Any other reply ends the step.
      if (e.ReplyCode() == 550) {
        fServerStateKnown = true;
        return;
      }
      PublishException(QStringLiteral("Unable to change remote directory to \"%1\". %2")
                           .arg(fServerRootPath, QString::fromUtf8(e.what())));
    }
  }
  fRemoteFolderExists = true;
  SetProgress(60);
  ProcessRemoteLogFile(lFTP);
  // What a failed publish left beside the log goes now, as a publish that
  // finds nothing to send does not tidy. Workers of a cancelled run may
  // still be ending: then the next publish tidies.
  if (!fPublishActions.IsPublishing())
    TidyRemoteFolders({fServerRootPath}, &lFTP);
  SetProgress(80);
  lFTP.Disconnect();
}

// --- Publish ----------------------------------------------------------------

// The checks before a run; false ends the step.
bool TPublishController::CheckPublish(int &aVisibleChecked)
{
  // Returns false so that a refusal can be told and returned in one statement.
  const auto lInform = [](const QString &aText) {
    PublishDialog(aText, mtInformation, kOK);
    return false;
  };
  PublishRemoteFolder = PublishRemoteFolder.trimmed();
  if (fTable.GetFileCount() <= 0)
    return lInform(QStringLiteral("Nothing to publish. There are no files found. Find files first."));
  const auto lTicked = [&](TFilePublishType aType) {
    return std::any_of(fRows.begin(), fRows.end(),
                       [&](const TNodeData &d) { return d.Checked && d.Visible() && d.PublishType == aType; });
  };
  aVisibleChecked =
      int(std::count_if(fRows.begin(), fRows.end(), [](const TNodeData &d) { return d.Checked && d.Visible(); }));
  if (aVisibleChecked == 0)
    return lInform(QStringLiteral("Nothing to publish. There are no checked files."));
  if (PublishFTPSettings.Host.trimmed().isEmpty())
    return lInform(QStringLiteral("Unable to publish files. No server specified."));
  if (PublishFTPSettings.User.trimmed().isEmpty())
    return lInform(QStringLiteral("Unable to publish files. No FTP user specified."));
  if (WarnBeforePublish && !PublishRunSilent) {
    bool lCheck = false;
    const int lAnswer =
        CondMessageDlg(QStringLiteral("Upload all files to FTP server? Any existing files will be overwritten."),
                       mtConfirmation, kOKCancel, lCheck, QStringLiteral("Don't ask again. Always upload."));
    if (lAnswer != mrOk)
      return false;
    WarnBeforePublish = !lCheck;
  }
  // SetGridFileType unticks missing files, so this asks only about those the user ticked again.
  if (lTicked(fpsNotFound)
      && PublishDialog(
             QStringLiteral("Some files could not be found. You have to create the files before you can publish "
                            "them. Proceed publishing?"),
             mtWarning, kYesNo)
             != mrYes)
    return false;
  if (WarnPublishDeleteFromServer && !PublishRunSilent && lTicked(fpsDeleteFromServer)) {
    bool lCheck = false;
    const int lAnswer =
        CondMessageDlg(QStringLiteral("Some files will be deleted from the server. Are you sure you want to proceed?"),
                       mtWarning, kYesNo, lCheck, QStringLiteral("Don't ask again. Always delete."));
    WarnPublishDeleteFromServer = !lCheck;
    if (lAnswer != mrYes)
      return false;
  }
  // Rests on what ReadServerState found. The tick for not asking again is stored only when the
  // user agreed to create the folder.
  if (!fRemoteFolderExists && WarnPublishRemoteFolderDoesNotExist) {
    bool lCheck = false;
    const int lAnswer = CondMessageDlg(
        QStringLiteral("The \"%1\" remote folder is not found on the server. Create it?").arg(fServerRootPath),
        mtConfirmation, kOKCancel, lCheck, QStringLiteral("Don't ask again."));
    if (lAnswer != mrOk) {
      Log(QString());
      Log(QStringLiteral("===== Publish aborted by user ====="));
      return false;
    }
    WarnPublishRemoteFolderDoesNotExist = !lCheck;
  }
  return true;
}

// Checks, queues and starts a run, but does not wait for it: the result arrives in
// OnPublishingCompleted, and WaitForPublishFinish can be used to wait.
void TPublishController::Publish()
{
  SetState(psPublish);
  fCancelled = false;
  fLastRunSucceeded = false;
  fUploaded = fDeleted = 0;
  // Empties the failures of the last run right away, so that DoneText does not show them when the
  // checks below refuse to start.
  fOutcome.Start({});
  fPublishActions.Habits().Reset();
  StartProgress();
  SetProgressText(QStringLiteral("Initializing publish..."));
  try {
    int lVisibleChecked = 0;
    if (CheckPublish(lVisibleChecked))
      QueueAndStart();
  } catch (const EPublishCancelException &) {
    // The password was not given: nothing went to the server.
    Log(QStringLiteral("===== Publishing cancelled by user! ====="));
    PublishDialog(QStringLiteral("Publishing cancelled by user."), mtWarning, kOK);
  } catch (...) {
    // Once workers are running, the step belongs to them and OnPublishingCompleted brings it to
    // rest. Resting here as well would show the window as idle during the transfers.
    if (!fPublishActions.IsPublishing())
      ReturnToRest();
    throw;
  }
  // Reached with nothing running when a check refused, the user declined the password or the log
  // could not be sent.
  if (!fPublishActions.IsPublishing() && fPublishState == psPublish)
    ReturnToRest();
}

void TPublishController::QueueAndStart()
{
  fCompletedProgressUnits = 0;
  fTotalProgressWeight = 0;
  // Comes before the queue and the table are touched, so that declining the password leaves both
  // as they were.
  const TFTPSettings lSettings = ConnectionSettings();
  CheckFTPConnectionErrors(lSettings.Host, lSettings.User, lSettings.Password);
  fPublishActions.Clear();
  QStringList lQueued;
  for (size_t i = 0; i < fRows.size(); ++i) {
    const TNodeData &d = fRows[i];
    if (!d.Checked || !d.Visible())
      continue;
    // The row number travels with the action and comes back as VirtualNode, which lets RowOf find
    // the row again.
    fPublishActions.Add(d.FullFileName, d.ProgressWeight, int64_t(i),
                        d.PublishType == fpsDeleteFromServer ? paDelete : paUpload);
    lQueued << d.FullFileName;
    fTotalProgressWeight += d.ProgressWeight;
    // Until its action completes, the log must not vouch for the old content.
    fTable.SetRemoteMD5sum(d.FullFileName, QString());
  }
  // The digests of the queued files are empty by now, and SetGridFileType reads an empty digest as
  // changed. A run that is killed therefore gets its files offered again at the next comparison.
  fOutcome.Start(lQueued);
  // A run killed half-way leaves this log on the server, not the old one.
  Log(QStringLiteral("===== Updating remote log file ====="));
  // What a cut publish left goes on the same connection: a login less.
  bool lTidied = false;
  fRunFolders.clear();
  for (const QString &f : lQueued)
    fRunFolders << GetRemoteFolder(f, fLocalRootFolder, fServerRootPath);
  // Files of one folder give the same remote folder, which needs tidying only once.
  fRunFolders.removeDuplicates();
  const auto lTidy = [&](TFtpClient &aFTP) {
    TidyRemoteFolders(fRunFolders, &aFTP);
    lTidied = true;
  };
  // The log has to be on the server before the first file. If it cannot be sent, the queue is
  // emptied and no file goes up. The callback runs only when a connection was made; lTidied tells
  // which, and otherwise the tidying below opens its own.
  if (!PutLogFile(false, lTidy)) {
    Log(QStringLiteral("===== Files upload failed! ====="));
    fPublishActions.Clear();
    return;
  }
  if (!lTidied)
    TidyRemoteFolders(fRunFolders, nullptr);
  // The waits above serve the window, so a Cancel may have come in before any worker was started.
  if (fCancelled) {
    fPublishActions.Clear();
    return;
  }
  Log(QStringLiteral("===== Start publishing files ====="));
  SetProgressText(QStringLiteral("Publishing files..."));
  SetProgress(1);
  fPublishActions.Execute(lSettings, fLocalRootFolder, fServerRootPath);
}

void TPublishController::WaitForPublishFinish()
{
  if (!fPublishActions.IsPublishing())
    return;
  const TServedLoop lServed(parent());
  QEventLoop lLoop;
  connect(&fPublishActions, &TPublishActions::PublishingFinished, &lLoop, &QEventLoop::quit);
  // Asked again after connecting the signal: if the run had ended before that, the signal would be
  // missed and the loop would not return.
  if (fPublishActions.IsPublishing())
    lLoop.exec();
}

// Only asks for the stop. fCancelled breaks the transfers of the window's own connections, the
// call to fPublishActions those of the workers, which may still be ending when this returns.
void TPublishController::CancelPublishing()
{
  SetProgressText(QStringLiteral("Cancelling. Please wait..."));
  fCancelled = true;
  fPublishActions.CancelPublishing(true);
  SetState(psNone);
}

// --- the pool's calls -------------------------------------------------------

TNodeData *TPublishController::RowOf(const TPublishAction &aAction)
{
  if (aAction.VirtualNode < 0 || aAction.VirtualNode >= int64_t(fRows.size()))
    return nullptr;
  TNodeData &d = fRows[size_t(aAction.VirtualNode)];
  // The rows may have been rebuilt or shortened since the action was queued, so the number alone
  // is not enough. On a mismatch the callers skip the row but still update the table and the
  // outcome.
  return d.FullFileName == aAction.FullFileName ? &d : nullptr;
}

void TPublishController::OnPublishActionStart(const TPublishAction &aAction)
{
  if (TNodeData *d = RowOf(aAction)) {
    d->Progress100 = 0;
    d->UploadedBytes = 0;
    d->StatusText = aAction.StatusText;
    d->PublishType = aAction.ActionType == paDelete ? fpsDeleting : fpsUploading;
    emit RowChanged(int(aAction.VirtualNode));
  }
  // Stands outside the row test, so the digest is emptied even when the row is gone.
  if (fTable.FileInDB(aAction.FullFileName))
    fTable.SetRemoteMD5sum(aAction.FullFileName, QString());
}

void TPublishController::OnPublishingProgress(const TPublishAction &aAction)
{
  if (TNodeData *d = RowOf(aAction)) {
    d->StatusText = aAction.StatusText;
    // The test for a size above zero also guards the division below. With 512 of 2048 bytes sent
    // the row shows 25; deletions and empty files stay at 0 until they complete.
    const bool lSized = aAction.ActionType == paUpload && aAction.WorkSize > 0;
    d->Progress100 = lSized ? int32_t(aAction.WorkCompleted * 100 / aAction.WorkSize) : 0;
    d->UploadedBytes = lSized ? aAction.WorkCompleted : 0;
    emit RowChanged(int(aAction.VirtualNode));
  }
}

void TPublishController::OnUpdatePublishStatus(const TPublishAction &aAction)
{
  if (aAction.ErrorType == petError && !aAction.LastError.isEmpty())
    fOutcome.Failed(aAction.FullFileName, aAction.ActionType, aAction.LastError);
  else if (aAction.ErrorType == petWarning && !fPublishActions.Cancelled())
    // A retry cut off by the run's stop keeps the file's own failure.
    fOutcome.Warned(aAction.FullFileName);
  // The row follows the latest state on its own, whether or not fOutcome took note of it above.
  if (TNodeData *d = RowOf(aAction)) {
    if (aAction.ErrorType == petWarning)
      d->PublishType = fpsWarning;
    else if (aAction.ErrorType == petError)
      d->PublishType = fpsError;
    d->StatusText = QString(aAction.StatusText).replace(QLatin1String("\r\n"), QLatin1String(" "));
    emit RowChanged(int(aAction.VirtualNode));
  }
}

// Settles one finished action: fOutcome and the counter first, then the table, then the row. The
// table gets the digest of what was sent, so a file changed later is found modified again.
void TPublishController::OnPublishActionCompleted(const TPublishAction &aAction)
{
  fOutcome.Completed(aAction.FullFileName);
  ++(aAction.ActionType == paDelete ? fDeleted : fUploaded);
  if (aAction.ActionType == paDelete)
    fTable.MarkAsDeletedInMemTable(aAction.FullFileName);
  else if (fTable.FileInDB(aAction.FullFileName))
    fTable.SetRemoteMD5sum(aAction.FullFileName, aAction.SentMD5);
  if (TNodeData *d = RowOf(aAction)) {
    d->PublishType = aAction.ActionType == paDelete ? fpsDeleted : fpsUploaded;
    d->StatusText = aAction.StatusText;
    // Unticked, so that publishing again without a new comparison does not send the file twice.
    d->Checked = false;
    fCompletedProgressUnits += d->ProgressWeight;
    emit RowChanged(int(aAction.VirtualNode));
  }
  SetProgressFromFTPUpdate();
}

// The files fill the bar up to 95; the rest is for the closing log upload. With a total weight of
// 200 and 100 units done, 100 * 95 / 200 gives 47. The multiplication is done in 64 bits, as large
// weights times 95 could overflow 32.
void TPublishController::SetProgressFromFTPUpdate()
{
  if (fTotalProgressWeight > 0)
    SetProgress(int(int64_t(fPublishActions.ProgressUnits() + fCompletedProgressUnits) * 95 / fTotalProgressWeight));
}

// Ends a run in a fixed order: the log goes to the server, leftovers are tidied, the result is
// told, and the controller comes to rest.
void TPublishController::OnPublishingCompleted(bool aErrorOccured, bool aCancelledByUser)
{
  SetProgress(95);
  Log(QStringLiteral("===== Updating remote log file ====="));
  // A log that cannot go in place fails the run: the server's log would
  // not vouch for what went up. It is told with the files' failures.
  // A failed run removes what it left on the server before it ends, and
  // names what the server would not let it remove: a worker stopped by the
  // failure of another leaves the copy it had sent. One stopped by the user
  // ends at once; the next publish removes its copies.
  const bool lTidy = aErrorOccured && !aCancelledByUser;
  bool lTidied = false;
  const bool lLogPlaced = PutLogFile(true, [&](TFtpClient &aFTP) {
    if (lTidy)
      TidyRemoteFolders(fRunFolders, &aFTP);
    lTidied = true;
  });
  // The log unchanged, nothing connected; one that failed says the server
  // cannot be reached or refuses: the next publish tidies.
  if (lTidy && lLogPlaced && !lTidied)
    TidyRemoteFolders(fRunFolders, nullptr);
  // Called after a failed run as well, but not after one the user cancelled.
  if (PublishAfterPublish && !aCancelledByUser)
    PublishAfterPublish();
  // Cancel is tested first, so errors in a cancelled run do not turn it into a failed one.
  if (aCancelledByUser) {
    Log(QStringLiteral("===== Publishing cancelled by user! ====="));
    PublishDialog(QStringLiteral("Publishing cancelled by user."), mtWarning, kOK);
  } else if (aErrorOccured || !lLogPlaced) {
    Log(QStringLiteral("===== Files upload failed! ====="));
    QStringList lFailures = fOutcome.Texts(fLocalRootFolder);
    for (const QString &f : lFailures)
      LogError(f);
    if (!lLogPlaced) {
      emit Notice(QStringLiteral("Error: ") + fLogFailure); // logged already
      lFailures << fLogFailure;
    }
    // An unattended run has just logged them, one a line.
    QString lMessage = QStringLiteral("Publishing files failed.");
    if (!PublishRunSilent && !lFailures.isEmpty())
      lMessage += QStringLiteral("\r\n\r\n") + lFailures.join(QStringLiteral("\r\n"));
    PublishDialog(lMessage, mtError, kOK);
  } else {
    Log(QStringLiteral("===== Files uploaded successfully ====="));
    // The only place where this is set; Publish clears it at the start, so a refused, cancelled or
    // failed run reads as false.
    fLastRunSucceeded = true;
  }
  SetProgress(100);
  // Rest comes before the signal, so whoever waits for PublishingFinished finds the state cleared
  // and can begin the next step.
  ReturnToRest();
  emit PublishingFinished();
}

// --- marking and removing ---------------------------------------------------

void TPublishController::MarkServerFilesUpToDate()
{
  if (fTable.GetFileCount() <= 0) {
    PublishDialog(QStringLiteral("Can not mark server files up-to-date. No files found. Find files first."),
                  mtInformation, kOK);
    return;
  }
  if (PublishDialog(QStringLiteral("Mark server files as up-to-date? Select \"Yes\" if you want to tell Kelno that the "
                                   "server files are up-to-date. This can be handy if you updated the server files "
                                   "yourself outside Kelno."),
                    mtConfirmation, kYesNo)
      != mrYes)
    return;
  fCancelled = false;
  StartProgress();
  Log(QStringLiteral("===== Marking Server Files Up-to-date ====="));
  SetProgressText(QStringLiteral("Finding local files."));
  SetProgress(10);
  try {
    // Searches the disk again, so that what gets marked are the files as they are now and not
    // those of an earlier search.
    FindLocalFiles();
    fTable.MarkAllUpToDate();
    SetProgress(40);
    // Busy from here: the upload's waits serve this window.
    SetState(psFindAndComparing);
    // The answer is not needed at this point: the rows are refreshed either way, and EndLogUpload
    // passes on fLogResult.
    PutLogFile(false);
    SetProgress(50);
    FillList();
    SetProgress(70);
    SetGridFileType();
    SetProgress(90);
  } catch (...) {
    ReturnToRest();
    throw;
  }
  EndLogUpload();
}

// Comes to rest before the signal, so a listener can start another step from it. When
// MarkServerFilesUpToDate raises, this is not reached and no signal is sent.
void TPublishController::EndLogUpload()
{
  ReturnToRest();
  emit LogUploadEnded(fLogResult);
}

void TPublishController::RemoveDeleteTasks(const std::vector<int> &aRows)
{
  // Takes only rows that exist and are delete tasks, so a mixed selection may be passed in; the
  // question is skipped when none remain.
  std::vector<int> lRows;
  for (int r : aRows)
    if (r >= 0 && r < int(fRows.size()) && fRows[size_t(r)].PublishType == fpsDeleteFromServer)
      lRows.push_back(r);
  if (lRows.empty())
    return;
  if (PublishDialog(QStringLiteral("Remove selected delete tasks? Select \"Yes\" if you want Kelno to no longer try to "
                                   "delete the selected files from the server."),
                    mtWarning, kYesNo)
      != mrYes)
    return;
  // Erasing a row shifts those behind it, so the rows go from the highest number down. Repeated
  // numbers must go too, or the second would erase the row that moved up: 2, 5, 5 becomes 5, 2.
  std::sort(lRows.rbegin(), lRows.rend());
  lRows.erase(std::unique(lRows.begin(), lRows.end()), lRows.end());
  // A row disappears only when the table gave up its entry, which keeps the two in step.
  for (int r : lRows)
    if (fTable.DeleteFile(fRows[size_t(r)].FullFileName))
      fRows.erase(fRows.begin() + r);
  emit RowsReset();
  fCancelled = false;
  StartProgress();
  SetState(psFindAndComparing);
  // The next comparison reads the server's log again, so the removal has to reach that log to
  // last.
  PutLogFile(false);
  EndLogUpload();
}
