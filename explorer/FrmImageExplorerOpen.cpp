// Opening, editing and showing the properties of files, the default action,
// refreshing thumbnails, the folder's default picture, the movie poster
// frame, and the entry points of the viewer and the crop window.

#include "explorer/FrmImageExplorer.h"

#include "core/DesktopHandOff.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/ThumbnailCache.h"
#include "explorer/ExplorerFileRules.h"
#include "imaging/FrmSelectMovieFrame.h"
#include "imaging/html_image.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/FileManager.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>

// ---- default action, open, edit, properties

namespace {

// What the box calls the items of one kind, and what should have answered.
struct TItemWords {
  bool Folder;
  const char *One;
  const char *Several;
  const char *Program;
};
constexpr TItemWords kItemWords[] = {{false, "the file", "the files", "program for this kind of file"},
                                     {true, "the folder", "the folders", "file manager"}};

// A folder goes to the file manager, a file to the program for its kind:
// one box names the items that nothing took, the files, then the folders.
QString ExplorerItemsNotOpened(const QStringList &aPaths)
{
  QStringList lTexts;
  for (const TItemWords &w : kItemWords) {
    QStringList lItems;
    for (const QString &p : aPaths)
      if (QFileInfo(p).isDir() == w.Folder)
        lItems << p;
    if (!lItems.isEmpty())
      lTexts << NothingAnsweredMessage(lItems, QLatin1String(lItems.size() == 1 ? w.One : w.Several),
                                       QLatin1String(w.Program));
  }
  return lTexts.join(QStringLiteral("\n\n"));
}

} // namespace

void TFormImageExplorer::ExecDefaultAction()
{
  const TExplorerItem lFocused = ItemView().Focused();
  if (lFocused.ID < 0)
    return;
  if (lFocused.IsFolder) {
    if (DataModIE)
      DataModIE->LoadMemFolderInfo(lFocused.ID, false);
    ChangeImageFolder(lFocused.FullFileName, false);
    return;
  }
  switch (Settings.ImageDefaultAction) {
  case daExternalEditor: EditSelectedFiles(); break;
  case daViewFullScreen: PostAppMessage(WM_SHOW_VIEWER); break;
  case daWindowsOpen:
  default: PostAppMessage(WM_OPEN_SELECTED_FILES); break;
  }
}

void TFormImageExplorer::OpenSelectedFiles()
{
  QStringList lNames;
  GetSelectedFileList(lNames, true, true);
  OpenEachOrReport(lNames, ExplorerItemsNotOpened);
}

void TFormImageExplorer::EditSelectedFiles()
{
  QString lEditor = ImageEditorProgram(Settings.DefaultImageEditor);
  if (lEditor.isEmpty()
      && KelnoDialog(QStringLiteral("Cannot edit image. No valid editor specified. Do you want to select the default "
                                    "image editor now?"),
                     mtWarning, MsgDlgButtons({mbYes, mbNo}))
             == mrYes
      && AskImageEditor) {
    const QString lChosen = AskImageEditor();
    if (!lChosen.isEmpty())
      Settings.DefaultImageEditor = lChosen;
    lEditor = ImageEditorProgram(Settings.DefaultImageEditor);
  }
  if (lEditor.isEmpty())
    return;
  QStringList lNames;
  GetSelectedFileList(lNames, true, false);
  // The file is one argument of its own: no shell reads it.
  for (const QString &n : lNames)
    if (QFileInfo(n).isFile())
      StartProgramDetached(lEditor, {n});
}

void TFormImageExplorer::ShowSelectedProperties()
{
  QStringList lNames;
  GetSelectedFileList(lNames, true, true);
  bool lFileManager = true;
  for (const QString &n : lNames) {
    if (!QFileInfo::exists(n))
      continue;
    // Without a file manager that answers, every item gets the small box.
    lFileManager = lFileManager && ShowItemPropertiesInFileManager(n);
    if (lFileManager)
      continue;
    TDialogRequest lBox;
    lBox.Msg = FilePropertiesText(n);
    lBox.DlgType = mtInformation;
    lBox.Buttons = MsgDlgButtons({mbOK});
    lBox.Caption = QFileInfo(n).fileName() + QStringLiteral(" Properties");
    DialogService().Show(lBox);
  }
}

bool TFormImageExplorer::PopupFolderInFileManager()
{
  if (!QFileInfo(fPopupFolder).isDir())
    return false;
  OpenEachOrReport({fPopupFolder}, ExplorerItemsNotOpened);
  return true;
}

// ---- thumbnails, default picture, poster frame

void TFormImageExplorer::RefreshSelectedThumbnails()
{
  TWaitCursor lWait;
  QStringList lNames;
  GetSelectedFileList(lNames, true, true);
  if (!lNames.isEmpty()) {
    ThumbCacheStep("update", "RefreshSelectedThumbnails", [&] { fThumbnailCache->ClearFiles(lNames); });
    HTMLImage_EmptyCache(lNames);
  }
  KillAllProcesses();
  SetGUIKeepSelection(fCurrentFolder.FullName, rtGUIOnly);
}

void TFormImageExplorer::SetFocusedAsDefaultFolderImage()
{
  const TExplorerItem lFocused = ItemView().Focused();
  if (lFocused.ID < 0 || lFocused.IsFolder)
    return;
  const QString lFile = lFocused.FullFileName;
  if (!QFileInfo(lFile).isFile() || lFile == fCurrentFolder.DefaultImage)
    return;
  // The folder panel comes later; the choice is stored at once.
  fCurrentFolder.DefaultImage = lFile;
  if (DataModule1)
    DataModule1->SaveFolderInfo(fCurrentFolder);
}

void TFormImageExplorer::SelectFocusedMoviePosterFrame()
{
  const TExplorerItem lFocused = ItemView().Focused();
  if (!lFocused.IsMovie)
    return;
  if (DataModIE)
    DataModIE->LoadMemImageInfo(lFocused.ID, false);
  const QString lFile = lFocused.FullFileName;
  double lSeconds = -1;
  if (!SelectMoviePosterFrame(lFile, lSeconds))
    return;
  if (DataModule1)
    DataModule1->SaveMoviePosterFrameTime(lFile, lSeconds);
  RefreshSelectedThumbnails();
}

// ---- entry points

void TFormImageExplorer::DeleteImageByName(const QString &aFileName)
{
  if (SelectImage(aFileName))
    DeleteSelectedFiles(false);
}

void TFormImageExplorer::SetUserDefinedCropIcon(int32_t aID, TCropType aCropType, const TRect &aCropRect)
{
  if (DataModIE)
    DataModIE->SaveCrop(aID, aCropType, aCropRect);
  TThumbItem *lItem = ThumbView->Selected();
  if (!lItem || lItem->ID != aID)
    lItem = ThumbView->FindByID(aID);
  if (!lItem)
    return;
  if (aCropType == ctThumbnail || aCropType == ctAll)
    lItem->SetCropRect(aCropRect);
  if (aCropType == ctImage || aCropType == ctAll)
    lItem->SetCropRect2(aCropRect);
}
