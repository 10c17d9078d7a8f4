// The explorer's side of the viewer and the crop window: opening them,
// telling the viewer where the focus went, and the title texts the viewer's
// editor writes (held for the focused picture until saved).

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "database/DataModIE.h"
#include "explorer/FrmDefineThumbnail.h"
#include "explorer/FrmFullScreen.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>

void TFormImageExplorer::CreateViewerCommands(QMenu *aImageMenu)
{
  ActionViewFullScreenImage = new QAction(QStringLiteral("View Full Screen"), this);
  ActionDefineCrop = new QAction(QStringLiteral("Define Crop..."), this);
  connect(ActionViewFullScreenImage, &QAction::triggered, this, [this] { PostAppMessage(WM_SHOW_VIEWER); });
  connect(ActionDefineCrop, &QAction::triggered, this, [this] { RunGuarded([this] { ShowDefineCrop(); }); });
  aImageMenu->insertActions(aImageMenu->actions().value(0), {ActionViewFullScreenImage, ActionDefineCrop});
}

void TFormImageExplorer::ShowViewer()
{
  const TThumbItem *lItem = ThumbView->FocusedItem();
  if (!lItem || lItem->IsFolder || !QFileInfo(lItem->FullFileName()).isFile())
    return;
  if (!FormFullScreen)
    new TFormFullScreen(this);
  FormFullScreen->show();
  FormFullScreen->raise();
  FormFullScreen->activateWindow();
  FormFullScreen->LoadSelectedFullImage(lItem->ID);
}

void TFormImageExplorer::ViewerFollowFocus()
{
  const TThumbItem *lItem = ThumbView->FocusedItem();
  if (!FormFullScreen || !lItem || lItem->IsFolder)
    return;
  if (FormFullScreen->isActiveWindow())
    FormFullScreen->LoadSelectedFullImage(lItem->ID);
  else
    FormFullScreen->AnnounceLoadImage(lItem->Caption(), lItem->Index() + 1, ThumbView->Items().Count());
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

// ---- titles

void TFormImageExplorer::SetPanelTitle(TEditType aEditType, const QString &aText)
{
  const int32_t lID = GetFocusedIDFromGUI();
  if (lID != fPendingTitles.ID) {
    SaveTitleChanges();
    if (!DataModIE || !DataModIE->LoadMemImageInfo(lID, false))
      return;
    fPendingTitles = TImagePanel();
    fPendingTitles.ID = lID;
    fPendingTitles.Title1 = DataModIE->MemImageInfo.Title1;
    fPendingTitles.Title2 = DataModIE->MemImageInfo.Title2;
    fPendingTitles.Link = DataModIE->MemImageInfo.Link;
  }
  QString TImagePanel::*const kFields[] = {&TImagePanel::Title1, &TImagePanel::Title2, &TImagePanel::Link};
  fPendingTitles.*kFields[std::clamp(int(aEditType), 0, 2)] = aText;
  fPendingTitlesModified = true;
}

void TFormImageExplorer::SaveTitleChanges()
{
  if (!std::exchange(fPendingTitlesModified, false) || !DataModIE)
    return;
  const TImagePanel lPanel = std::exchange(fPendingTitles, TImagePanel());
  DataModIE->SaveTitles({lPanel.ID}, lPanel);
}
