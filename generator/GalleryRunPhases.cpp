// The phases of a gallery run and the pool's reports.

#include "generator/GalleryRun.h"

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFileRows.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/LeftoverTemporaries.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwServedLoop.h"
#include "core/twshared/TwUtils.h"
#include "generator/Categories.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLSubcategories.h"
#include "generator/PreRunChecks.h"
#include "generator/RunCommands.h"
#include "generator/TakenFiles.h"
#include "generator/TitleTags.h"
#include "generator/pictures/ThumbNail.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <QTimer>
#include <new>
#include <set>

namespace {

int SelectedCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

int CategoryCount()
{
  return Categories ? Categories->Count() : 0;
}

QString SourceFolder()
{
  return Images ? Images->SourceFolder() : QString();
}

// A picture whose thumbnail or image could not be made would be a broken
// link: the pages leave it out, as they leave out a file that cannot be read.
void LeaveOutUnmadePictures(const QSet<QString> &aUnmade)
{
  for (int i = 0; i < SelectedCount();) {
    const QString lFile = SelectedImages->Items(i)->FullFileName;
    if (!aUnmade.contains(lFile)) {
      ++i;
      continue;
    }
    SelectedImages->Delete(i, false);
    // Its failure was an error with its reason: this is no news to repeat.
    WriteMessageToLogFile(
        QStringLiteral("The picture \"%1\" could not be made and is left out of the pages.").arg(lFile));
  }
}

QString ErrorText(std::exception_ptr aError)
{
  try {
    std::rethrow_exception(aError);
  } catch (const std::bad_alloc &) {
    return QStringLiteral("Out of memory or resources. Try to close other applications to free up memory and "
                          "resources.");
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

// What saves cut off by a crash left in the folders the run writes to; a
// folder publish would upload them.
void RemoveStaleTemporariesOfRun(const TRunFolders &aFolders)
{
  if (GetTargetFolderName().isEmpty())
    return;
  std::set<QString> lFolders;
  for (const QString &f :
       {GetTargetFolderName(), aFolders.Thumbnail_Folder, aFolders.Images_Folder, aFolders.NewOrigImages_Folder,
        aFolders.Path_Movies, GetImagePagesLocalPath(), GetKelnoImagesFolderName()})
    if (!f.isEmpty())
      lFolders.insert(QDir::cleanPath(f));
  for (const QString &f : lFolders)
    RemoveLeftoverTemporaries(f);
}

} // namespace

// ---- the phases

void TGalleryRun::PerformActions(bool aMultiThreadActions)
{
  // One run at a time: a second start while one runs is refused.
  if (aMultiThreadActions && fRunning)
    return;
  try {
    if (aMultiThreadActions) {
      PerformTasksBefore();
      if (!fCancelled)
        PerformTasksThreads();
    } else {
      PerformTasksLinear();
    }
    if (fCancelled)
      AfterCancelled();
  } catch (...) {
    ReportRunException(std::current_exception());
  }
}

void TGalleryRun::ReportRunException(std::exception_ptr aError)
{
  fRunning = false;
  fExceptionRaised = true;
  fThumbNailRun.reset();
  AfterActionsStopped(QStringLiteral("Error"));
  const QString lMessage = ErrorText(aError);
  AddErrorToLog(lMessage);
  KelnoDialog(lMessage, mtError, MsgDlgButtons({mbOK}));
  SetActionState(fCurrentRow, tsFailed);
}

void TGalleryRun::InitializeTasks()
{
  fCancelled = false;
  fExceptionRaised = false;
  fCancelReported = false;
  fDoCreateThumbnails = false;
  CancelCopy = 0;
  StartProgress();
  LogLines.clear();
  fErrorCount = 0;
  fMissingCount = 0;
  fLeftOut.clear();
  fPictureCount = 0;
  fMaking = false;
  fUnreadPictures.clear();
  fView->LogCleared();
  // Worked out for every run: a command removed since the last run leaves no row.
  StartTakingFiles();
  // A command that cannot run as written is told of once and gets no row.
  const auto lSetBit = [this](TWebActionType aType, const QString &aCommand, QString &aShown) {
    TGalleryCommand lCommand;
    if (CommandToRun(aCommand, lCommand, aShown))
      TaskSet |= ActionBit(aType);
    else
      TaskSet &= ~ActionBit(aType);
  };
  TellUnreadCommandSections();
  lSetBit(watRunBefore, Settings.RunBefore, fGalleryRunBefore);
  lSetBit(watRunAfter, Settings.RunAfter, fGalleryRunAfter);
  FillGrid();
  InitializeFolderNames(RunFolders);
  CheckGUIErrors(RunFolders);
  if (InTaskSet(watCreateHTML))
    Check_General_CreateHTML_Errors();
}

// Runs one step of the before phase on its row; false when cancelled.
bool TGalleryRun::RunStep(TWebActionType aType, const QString &aLog, const QString &aDebug,
                          const std::function<void()> &aStep)
{
  SetActionState(RowOf(aType), tsExecuting);
  WriteMessageToLogFile(aLog);
  StartDebugTimer();
  aStep();
  StopDebugTimer(aDebug);
  SetActionState(RowOf(aType), fCancelled ? tsCancelled : tsCompleted);
  return !fCancelled;
}

void TGalleryRun::PerformTasksBefore()
{
  fRunning = true;
  InitializeTasks();
  if (InTaskSet(watRunBefore)) {
    const int lRow = RowOf(watRunBefore);
    SetActionState(lRow, tsExecuting);
    const bool lDone = RunCommand(watRunBefore, Settings.RunBefore);
    SetActionState(lRow, fCancelled ? tsCancelled : lDone ? tsCompleted : tsFailed);
    if (fCancelled)
      return;
  }
  const QString lSource = SourceFolder();
  TRefusedPictures lRefused;
  WriteMessageToLogFile(QStringLiteral("Creating gallery for ") + lSource);
  if (!RunStep(watGetImageInfo, QStringLiteral("Collecting image information"), QStringLiteral("Collecting image info"),
               [this, &lSource, &lRefused] { lRefused = FindImagesAndLoadImagesInfo(RunFolders, lSource); }))
    return;
  RemoveStaleTemporariesOfRun(RunFolders);
  const bool lSub = Settings.SubcategoriesGenerate;
  if (lSub
      && !RunStep(watGetCategoryInfo, QStringLiteral("Collecting category information"),
                  QStringLiteral("Collecting subcategory info"), [this] { GetCategoriesInfo(RunFolders); }))
    return;
  if (MultiFolderProcessing || SelectedCount() > 0 || (lSub && CategoryCount() > 0))
    return;
  // Checked pictures there were: why they could not be used is the run's end.
  if (lRefused.Count > 0)
    KelnoException(QStringLiteral("None of the %1 checked picture(s) can be used: ").arg(lRefused.Count)
                   + lRefused.FirstReason);
  KelnoException(lSub ? QStringLiteral("No (checked) images or subcategories in source folder. Select a folder that "
                                       "contains images or subcategories.")
                      : QStringLiteral("No (checked) images in source folder. Select a folder that contains images."));
}

void TGalleryRun::PerformTasksThreads()
{
  SetTotalText(QStringLiteral("Creating thumbnails and images..."));
  fMaking = true;
  const int lSelected = SelectedCount();
  fPictureCount = lSelected;
  for (int i = 0; i < lSelected; ++i)
    if (const TKelnoImageInfo *p = SelectedImages->Items(i); p->UseFileIcon())
      fUnreadPictures.insert(p->FullFileName);
  if (InTaskSet(watModifyImages)) {
    if (lSelected > 0)
      Modify_Images_Initialize(RunFolders);
    SetActionState(RowOf(watModifyImages), tsExecuting);
    WriteMessageToLogFile(QStringLiteral("Modifying images"));
  }
  const bool lSub = Settings.SubcategoriesGenerate;
  if (InTaskSet(watCreateThumbnails)) {
    if (lSelected > 0 || (lSub && CategoryCount() > 0))
      fDoCreateThumbnails = Create_Thumbnails_Initialize(RunFolders, PagePass);
    if (fDoCreateThumbnails) {
      SetActionState(RowOf(watCreateThumbnails), tsExecuting);
      WriteMessageToLogFile(QStringLiteral("Creating thumbnails"));
      if (lSub) {
        SetActionState(RowOf(watCreateCategoryThumbnails), tsExecuting);
        WriteMessageToLogFile(QStringLiteral("Creating subfolder thumbnails"));
      }
    }
  }
  // The workers read this snapshot, never the settings the user edits.
  fThumbNailRun.reset();
  fThumbNailRun = std::make_unique<TThumbNailRun>();
  // A thumbnail blends into its own table cell.
  fThumbNailRun->ThumbnailBackground = [lRun = fThumbNailRun.get()](int32_t aSelectedIndex) {
    return GetThumbnailBGColor(aSelectedIndex, lRun->S());
  };
  fThumbNailRun->ImageBackground = GetImageBGColor(fThumbNailRun->S());
  fWebActions->ThumbNailRun = fThumbNailRun.get();
  StartDebugTimer();
  RebaseETA();
  StartActions();
}

void TGalleryRun::StartActions()
{
  TWebActions &a = *fWebActions;
  a.Clear();
  // What the queued actions write, for the overwrite question.
  QStringList lTargets;
  const auto Add = [&](const TBaseImageInfo &aInfo, TWebActionType aType) {
    a.Add(aInfo, aType);
    if (aType == watModifyImages)
      lTargets << static_cast<const TKelnoImageInfo &>(aInfo).NewImageFullFileName;
    else
      lTargets << aInfo.ThumbnailFullFileName;
  };
  const int lSelected = SelectedCount();
  if (fDoCreateThumbnails && InTaskSet(watCreateThumbnails)) {
    if (Settings.SubcategoriesGenerate)
      for (int i = 0; i < CategoryCount(); ++i)
        Add(*Categories->Items(i), watCreateCategoryThumbnails);
    const TIndexTemplateThumbnailTags lTags = IndexTemplateThumbnailTags(PagePass);
    if (lTags.ThumbnailTableTag)
      for (int i = 0; i < lSelected; ++i)
        Add(*SelectedImages->Items(i), watCreateThumbnails);
    const std::vector<TThumbnailTag> lSizes =
        lTags.SizedThumbnailTags ? PagePass.ThumbnailTags : std::vector<TThumbnailTag>();
    for (int i = 0; !lSizes.empty() && i < lSelected; ++i) {
      const TThumbnailTag &t = lSizes[size_t(i) % lSizes.size()];
      TKelnoImageInfo &p = *SelectedImages->Items(i);
      if (t.Width <= 0 && t.Height <= 0) {
        if (!lTags.ThumbnailTableTag)
          Add(p, watCreateThumbnails);
        continue;
      }
      TKelnoImageInfo lCopy;
      lCopy.Assign(p);
      if (t.Width > 0)
        lCopy.TNMaxWidth = t.Width;
      if (t.Height > 0)
        lCopy.TNMaxHeight = t.Height;
      lCopy.Calc_Thumbnail_WidthAndHeight();
      lCopy.ImageList = nullptr; // the sized name is not one of the list's own
      lCopy.SetThumbnailFileName(Get_Tag_Thumbnail_FileName(p.ThumbnailFileName(), t.Width, t.Height));
      lCopy.ImageList = p.ImageList;
      lCopy.ThumbnailFullFileName =
          PathInsideFolder(RunFolders.Thumbnail_Folder, {QString(), lCopy.ThumbnailFileName(), QString()},
                           {SettingValue("ThumbFilePrefix", Settings.ThumbFilePrefix),
                            SettingValue("ThumbFileSuffix", Settings.ThumbFileSuffix)});
      Add(lCopy, watCreateThumbnails);
    }
  }
  if (InTaskSet(watModifyImages))
    for (int i = 0; i < lSelected; ++i)
      Add(*SelectedImages->Items(i), watModifyImages);
  fView->ThreadBarsCleared();
  // Asked before any worker builds; a Cancel ends the run before it starts.
  AskOverwriteBeforeRun(*fThumbNailRun, lTargets);
  if (fCancelled)
    a.Clear();
  a.Execute();
}

void TGalleryRun::PerformTasksLinear()
{
  if (!InTaskSet(watCreateHTML))
    return;
  const int lRow = RowOf(watCreateHTML);
  SetActionState(lRow, tsExecuting);
  LeaveOutUnmadePictures(fWebActions->FailedPictures());
  GetNewImagesInfo();
  WriteMessageToLogFile(QStringLiteral("Creating HTML pages"));
  StartDebugTimer();
  CreateHTML(PagePass);
  StopDebugTimer(QStringLiteral("Creating HTML pages"));
  if (!fCancelled)
    WarnOfMissingSubcategoryGalleries();
  SetActionState(lRow, fCancelled ? tsCancelled : tsCompleted);
}

void TGalleryRun::WarnOfMissingSubcategoryGalleries()
{
  // The subcategory table links to the subfolders' own galleries, which only
  // a multi-folder run makes.
  if (MultiFolderProcessing || !Settings.SubcategoriesGenerate || !Settings.IndexCreatePages || CategoryCount() == 0)
    return;
  const QStringList lMissing = MissingSubcategoryGalleries(PagePass);
  if (lMissing.isEmpty())
    return;
  LogWarning(QStringLiteral("The pages link to the galleries of %1 subfolder(s) that do not exist yet: \"%2\". A "
                            "subfolder's gallery is made by Multi-folder Processing.")
                 .arg(lMissing.size())
                 .arg(lMissing.join(QStringLiteral("\", \""))));
}

void TGalleryRun::PerformTasksAfter()
{
  struct TFinally {
    TGalleryRun &Run;
    ~TFinally()
    {
      Run.fRunning = false;
      Run.CloseIfNoErrors();
    }
  } lFinally{*this};
  SetTotalText(QString());
  if (!fWebActions->CancelledByUser())
    PerformActions(false);
  // Pages and pictures were renamed into place without waiting for the disk;
  // one flush of the target covers the whole run.
  const QString lTarget = GetTargetFolderName();
  if (QFileInfo(lTarget).isDir() && !SyncFileSystemOf(lTarget))
    KelnoLogWarning(QStringLiteral("The gallery in \"%1\" could not be written back to the disk.").arg(lTarget));
  // A cancelled or failed run reports no success and runs nothing more.
  if (fWebActions->CancelledByUser() || fExceptionRaised || fCancelled)
    return;
  if (InTaskSet(watRunAfter)) {
    const int lRow = RowOf(watRunAfter);
    SetActionState(lRow, tsExecuting);
    try {
      SetActionState(lRow, RunCommand(watRunAfter, Settings.RunAfter) ? tsCompleted : tsFailed);
    } catch (...) {
      return ReportRunException(std::current_exception());
    }
  }
  if (Settings.AutoShowResults && InTaskSet(watCreateHTML) && !CommandLineProcessing && !MultiFolderProcessing)
    ShowWithDefaultBrowser(GetDefaultGalleryFullFileName());
  const QString lClosing = ClosingLine();
  WriteMessageToLogFile(lClosing);
  fMaking = false; // said
  if (!MultiFolderProcessing)
    PlaySoundNotification();
  // The end of a run with errors says so where the run shows its state.
  AfterActionsStopped(fErrorCount > 0 || FailedPictureCount() > 0 ? lClosing : QStringLiteral("Ready"));
  if (FormKelnoMain)
    FormKelnoMain->OnActionsCompleted();
}

// The command a file holds in a section it does not take is left out, as a
// command that cannot run as written is: an error of the run, not silence.
void TGalleryRun::TellUnreadCommandSections()
{
  for (const TUnreadCommandSection &u : UnreadCommandSections()) {
    if (u.Row->GetText(Settings) != u.Taken) // set anew since the file was read
      continue;
    const QString lKey = QLatin1String(u.Row->Key);
    LogError(QStringLiteral("The run command in the gallery file's [%1] section is left out: ").arg(lKey)
             + (u.KeyMissing ? QStringLiteral("the section is read only where \"%1=\" stands empty in [%2], and "
                                              "the file has no \"%1\" key there.")
                                   .arg(lKey, QLatin1String(u.Row->Section))
                             : QStringLiteral("\"%1\" in [%2] holds a command of its own, which runs in its place.")
                                   .arg(lKey, QLatin1String(u.Row->Section))));
  }
}

bool TGalleryRun::CommandToRun(const QString &aCommand, TGalleryCommand &aRun, QString &aShown)
{
  aRun = GalleryCommand(aCommand);
  aShown = CommandForLog(aRun.Arguments);
  if (aCommand.trimmed().isEmpty() || !MayRunCommand(aCommand))
    return false;
  // The user's own step not taken is a failure of the run.
  if (!aRun.LeftOut.isEmpty()) {
    LogError(aRun.LeftOut);
    return false;
  }
  return true;
}

bool TGalleryRun::RunCommand(TWebActionType aRunType, const QString &aCommand)
{
  // Made again: the counts the after-command may name are known now.
  TGalleryCommand lCommand;
  QString lDisplay;
  if (!CommandToRun(aCommand, lCommand, lDisplay))
    return false;
  if (UpdateProgressCheckStopped(aRunType, lDisplay, 50))
    return false;
  WriteMessageToLogFile(QStringLiteral("Running: ") + lDisplay);
  QString lFailure;
  {
    // The wait for the command takes no input at all; what asks a window to
    // close meanwhile waits for the command too.
    const TServedLoop lServed(ServedWindow());
    lFailure = RunGalleryCommand(lCommand);
  }
  if (lFailure.isEmpty())
    return true;
  // One line: the log keeps each message on a line of its own.
  const QString lMessage = QStringLiteral("Run command \"%1\" failed: %2.").arg(lDisplay, lFailure);
  // After the gallery is made there is nothing left to proceed with or to
  // cancel: the failure is an error of this step alone.
  if (aRunType == watRunAfter) {
    LogError(lMessage);
    return false;
  }
  if (!KelnoExceptionProceed(lMessage, QStringLiteral("Proceed creating the gallery?")))
    KelnoException(QStringLiteral("Gallery Creation Canceled."));
  return false;
}

void TGalleryRun::AfterCancelled()
{
  fRunning = false;
  if (fCancelReported)
    return;
  fCancelReported = true;
  LogWarning(QStringLiteral("Cancelled by user."));
  AfterActionsStopped(QStringLiteral("Cancelled by user"));
}

void TGalleryRun::AfterActionsStopped(const QString &aDoneText)
{
  SetTotalText(aDoneText);
  StatusText[0] = QStringLiteral("Duration: ") + TicksToStr(TickCount() - fStartTick, true);
  StatusText[1] =
      QStringLiteral("Finished at ") + QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
  fView->StatusChanged();
  CancelButtonIsClose = true;
  fView->ButtonChanged();
}

void TGalleryRun::CloseIfNoErrors()
{
  const bool lRepeat = FormKelnoMain && FormKelnoMain->RepeatMode();
  if (CommandLineProcessing || MultiFolderProcessing || lRepeat
      || (fView->IsVisibleView() && Settings.CloseProgressWindowIfNoWarnings && LogLines.isEmpty()))
    fView->CloseView();
}

// ---- reports of the pool

void TGalleryRun::OnActionThreadCreated(int32_t aThreadID)
{
  fView->ThreadBarAdded(aThreadID, 0xFF99FF99);
}

void TGalleryRun::OnActionStart(int32_t aThreadID, const TWebAction &aAction)
{
  QString lText = QStringLiteral("Thread %1: ").arg(aThreadID);
  const auto Quoted = [](const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
  switch (aAction.ActionType) {
  case watCreateThumbnails:
    lText += QStringLiteral("Creating thumbnail #%1 ").arg(aAction.KelnoImageInfo->SelectedIndex + 1)
             + Quoted(aAction.KelnoImageInfo->ThumbnailFileName());
    break;
  case watCreateCategoryThumbnails: {
    const int lIndex = Categories ? Categories->IndexOf(aAction.CategoryInfo->Folder) : -1;
    lText += QStringLiteral("Creating category thumbnail #%1 ").arg(lIndex + 1)
             + Quoted(aAction.CategoryInfo->ThumbnailFileName());
    break;
  }
  case watModifyImages:
    lText += QStringLiteral("Modifying image #%1 ").arg(aAction.KelnoImageInfo->SelectedIndex + 1)
             + Quoted(aAction.KelnoImageInfo->NewImageFileName());
    break;
  default: break;
  }
  fView->ThreadBarChanged(aThreadID, true, TaskColor(aAction.ActionType), 0, lText);
  ProcessMessages();
}

void TGalleryRun::OnActionCompleted(int32_t aThreadID, const TWebAction &aAction)
{
  const TWebActionType lType = aAction.ActionType;
  const int lRow = RowOf(lType);
  if (lRow >= 0 && lType >= 0 && size_t(lType) < fWebActions->ActionsCount.size()) {
    TKelnoTaskNodeData &r = fRows[size_t(lRow)];
    r.TotalCount = fWebActions->ActionsCount[size_t(lType)];
    r.DoneCount = fWebActions->ActionsDone[size_t(lType)];
    r.Progress100 = r.TotalCount > 0 ? int32_t((200LL * r.DoneCount + r.TotalCount) / (2LL * r.TotalCount)) : 0;
    r.StatusText.clear();
    r.CopyProgress100 = 0;
    fView->RowChanged(lRow);
  }
  fView->ThreadBarChanged(aThreadID, false, TaskColor(lType), 0, QStringLiteral("Thread %1: Idle").arg(aThreadID));
  ProcessMessages();
  if (fCancelled)
    CancelActions();
  UpdateTotal(lType);
}

void TGalleryRun::OnActionThreadDone(int32_t aThreadID)
{
  fView->ThreadBarRemoved(aThreadID);
}

void TGalleryRun::OnActionsCompleted()
{
  StopDebugTimer(QStringLiteral("Thread Actions"));
  fThumbNailRun.reset();
  fWebActions->ThumbNailRun = nullptr;
  const bool lByUser = fWebActions->CancelledByUser();
  const TActionState lState = lByUser ? tsCancelled : tsCompleted;
  if (InTaskSet(watModifyImages))
    SetActionState(RowOf(watModifyImages), lState);
  if (InTaskSet(watCreateThumbnails)) {
    SetActionState(RowOf(watCreateThumbnails), lState);
    if (Settings.SubcategoriesGenerate)
      SetActionState(RowOf(watCreateCategoryThumbnails), lState);
  }
  // No to a worker's error question cancels the run as a whole.
  if (lByUser)
    fCancelled = true;
  if (fCancelled)
    AfterCancelled();
  else
    PerformTasksAfter();
}

void TGalleryRun::CopyOriginalImage(TThreadAction &aThread)
{
  ::CopyOriginalImage(RunFolders, *fThumbNailRun, *aThread.KelnoAction.KelnoImageInfo,
                      [this, &aThread](int64_t aDone, int64_t aTotal) {
                        int lPercent = 0;
                        const QString lLabel = CopyProgressLabel(aDone, aTotal, lPercent);
                        UpdateCopyProgress(lLabel, lPercent, aThread);
                        return !fCancelled;
                      });
}

// ---- waiting for a run without a window

bool PerformKelnoActionsWaitCompleted()
{
  static bool sWaiting = false;
  TFormActionProgressIntf *lRun = FormActionProgress.load();
  if (sWaiting || !lRun)
    return false;
  sWaiting = true;
  struct TReset {
    ~TReset() { sWaiting = false; }
  } lReset;
  lRun->PerformActions(true);
  // The loop serves the workers' calls; the whole run, pages included, ends
  // in it. It serves the run's window alone.
  const TServedLoop lServed(dynamic_cast<QObject *>(lRun));
  QEventLoop lLoop;
  QTimer lPoll;
  QObject::connect(&lPoll, &QTimer::timeout, &lLoop, [&lLoop] {
    TFormActionProgressIntf *r = FormActionProgress.load();
    if (!r || !r->Running())
      lLoop.quit();
  });
  lPoll.start(100);
  TFormActionProgressIntf *r = FormActionProgress.load();
  if (r && r->Running())
    lLoop.exec();
  return true;
}
