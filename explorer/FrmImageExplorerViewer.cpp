// The explorer's side of the viewer and the crop window: opening them,
// telling the viewer where the focus went, and the titles its editor shares
// with the image panel.

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwDesktopIcons.h"
#include "database/DataModIE.h"
#include "explorer/FrmDefineThumbnail.h"
#include "explorer/FrmFullScreen.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>

void TFormImageExplorer::CreateViewerCommands(QMenu *aImageMenu)
{
  ActionViewer = AddCommand(this, QStringLiteral("Viewer"), Qt::Key_F12, [this] { PostAppMessage(WM_SHOW_VIEWER); });
  ActionViewer->setIcon(DesktopIcon({"image-x-generic", "video-display"}));
  ActionDefineCrop = AddCommand(this, QStringLiteral("Define Crop..."), Qt::Key_F7, [this] { ShowDefineCrop(); });
  ActionDefineCrop->setToolTip(QStringLiteral("Define crop area"));
  // Its button, offered by the toolbar customizer, reads "Crop".
  ActionDefineCrop->setIconText(QStringLiteral("Crop"));
  ActionDefineCrop->setIcon(DesktopIcon({"transform-crop", "image-crop", "edit-cut"}));
  aImageMenu->addAction(ActionDefineCrop);
}

void TFormImageExplorer::ShowViewer()
{
  const TExplorerItem lItem = ItemView().Focused();
  if (lItem.ID < 0 || lItem.IsFolder || !QFileInfo(lItem.FullFileName).isFile())
    return;
  if (!FormFullScreen)
    new TFormFullScreen(this);
  FormFullScreen->show();
  FormFullScreen->raise();
  FormFullScreen->activateWindow();
  FormFullScreen->LoadSelectedFullImage(lItem.ID);
}

void TFormImageExplorer::ViewerFollowFocus()
{
  const TExplorerItem lItem = ItemView().Focused();
  if (lItem.ID >= 0 && !lItem.IsFolder)
    ViewerFollow(lItem.ID);
}

// The active viewer shows the picture at once; another one names it at
// once, and the preview timer has it load (ViewerLoadFocused).
void TFormImageExplorer::ViewerFollow(int32_t aID)
{
  if (!FormFullScreen)
    return;
  if (FormFullScreen->isActiveWindow()) {
    FormFullScreen->LoadSelectedFullImage(aID);
  } else {
    FormFullScreen->AnnounceLoadImage(aID);
    DelayedLoadPreviewImage(false);
  }
}

// Whatever the selection, the picture the viewer names comes: the focused
// one, or with the focus off the pictures the one named last.
void TFormImageExplorer::ViewerLoadFocused()
{
  if (!FormFullScreen)
    return;
  const TExplorerItem lItem = ItemView().Focused();
  const bool lPicture = lItem.ID >= 0 && !lItem.IsFolder;
  FormFullScreen->LoadSelectedFullImage(lPicture ? lItem.ID : FormFullScreen->Core().ImageInfo.IDFiles);
}

// As when the viewer deletes the last picture: no command of its own may
// reach a picture the explorer no longer shows.
void TFormImageExplorer::ViewerLeaveHidden()
{
  const TExplorerItem lItem = ItemView().Focused();
  if (lItem.ID >= 0 && !lItem.IsFolder && DataModIE && DataModIE->FileInFilter(lItem.ID))
    ViewerFollow(lItem.ID);
  else
    CloseViewer();
}

void TFormImageExplorer::CloseViewer()
{
  if (FormFullScreen)
    FormFullScreen->close();
}

void TFormImageExplorer::ShowDefineCrop()
{
  if (!QFileInfo(GetFocusedFileName()).isFile())
    return;
  if (!FormDefineThumbnail)
    new TFormDefineThumbnail(this);
  FormDefineThumbnail->show();
  FormDefineThumbnail->raise();
  FormDefineThumbnail->activateWindow();
  FormDefineThumbnail->LoadImageExplorerSelectedFullImage();
}

// ---- titles: the image panel's memos hold the text; the viewer's editor
// shows one of them for the picture it shows.

void TFormImageExplorer::ViewerTitleEdited(int32_t aID, TEditType aEditType, const QString &aText)
{
  // The panel's refresh after a move runs later, and a hidden panel is not
  // filled: until an edit is pending here the panel is loaded afresh, so the
  // edit neither lands on the picture before nor saves stale fields with it.
  const TImagePanel &p = ImageInfo->ImagePanelInfo;
  if (!ImageInfo->TitleModified || ImageInfo->SelectedFileIDs() != QList<int32_t>{aID} || p.ID != aID || p.MultiFile)
    ImageInfo->LoadTitleInfoFromMemDB();
  if (ImageInfo->ImagePanelInfo.ID != aID)
    return;
  QPlainTextEdit *const kMemos[] = {MemoTitle1, MemoTitle2, MemoLink};
  QPlainTextEdit *lMemo = kMemos[std::clamp(int(aEditType), 0, 2)];
  if (lMemo->toPlainText() != aText)
    lMemo->setPlainText(aText);
}

void TFormImageExplorer::PassTitleToViewer(QPlainTextEdit *aMemo)
{
  if (!FormFullScreen || FormFullScreen->Core().ImageInfo.IDFiles != ImageInfo->ImagePanelInfo.ID)
    return;
  const TEditType lType = aMemo == MemoTitle1 ? etTitle1 : aMemo == MemoTitle2 ? etTitle2 : etLink;
  FormFullScreen->SetTitle(lType, aMemo->toPlainText());
}
