#include "explorer/IEImageInfo.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/twdialogs.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"

#include <utility>

TIEImageInfo::TIEImageInfo(TIEImageInfoHost &aHost) : fHost(aHost)
{
  ImagePanelInfo.ID = 0;
}

void TIEImageInfo::SavePanelChanges()
{
  SaveTitleChanges();
  SaveFolderChanges();
}

bool TIEImageInfo::SaveChanges()
{
  SavePanelChanges();
  if (!fHost.SaveIPTC(true))
    return false;
  return fHost.SaveJpegComment(true);
}

bool TIEImageInfo::SettleChanges()
{
  if (!SaveChanges())
    return false;
  // What is left could not be saved (no picture selected, no field of
  // several marked): it must not be written later over what comes next.
  DropChanges();
  return true;
}

bool TIEImageInfo::DropChanges()
{
  return std::exchange(TitleModified, false) | std::exchange(FolderInfoModified, false);
}

bool TIEImageInfo::SaveTitleChanges()
{
  // The progress window and the question box run the event loop: a save
  // asked for meanwhile must not start a second one.
  if (!TitleModified || fSavingTitleChanges)
    return false;
  TFlagGuard lSaving(fSavingTitleChanges);
  const qsizetype n = fSelectedFileIDs.size();
  if (n == 0)
    return false; // the edit stays pending
  TImagePanel &p = ImagePanelInfo;
  if (n == 1)
    p.CheckedMultiTitle1 = p.CheckedMultiTitle2 = p.CheckedMultiLink = true;
  if (n > 1) {
    if (!p.CheckedMultiTitle1 && !p.CheckedMultiTitle2 && !p.CheckedMultiLink)
      return false;
    if (Settings.ImageExplorerWarnSavingMultipleTitles) {
      bool lDontAsk = false;
      const int lAnswer = CondMessageDlg(QStringLiteral("Save title changes to %1 selected files?").arg(n),
                                         mtConfirmation, MsgDlgButtons({mbYes, mbNo}), lDontAsk);
      if (lAnswer != mrYes) {
        DropMultiTitleEdit();
        return false;
      }
      if (lDontAsk)
        Settings.ImageExplorerWarnSavingMultipleTitles = false;
    }
  }
  return WriteTitles();
}

bool TIEImageInfo::WriteTitles()
{
  try {
    if (DataModIE)
      DataModIE->SaveTitles(fSelectedFileIDs, TImagePanel(ImagePanelInfo));
    fHost.RefreshInfoTexts();
  } catch (const std::exception &e) {
    TitleModified = false; // dropped: asking again would fail again
    KelnoDialog(QStringLiteral("Unable to save title changes.\n") + QString::fromUtf8(e.what()), mtError,
                MsgDlgButtons({mbOK}));
    throw;
  }
  TitleModified = false;
  return true;
}

// No to the question drops the edit of several pictures: the boxes and their
// marks go, and the panel shows again what the pictures share, so nothing
// is asked until the user edits a field or ticks a box anew.
void TIEImageInfo::DropMultiTitleEdit()
{
  TImagePanel &p = ImagePanelInfo;
  p.CheckedMultiTitle1 = p.CheckedMultiTitle2 = p.CheckedMultiLink = false;
  TitleModified = false;
  TFlagGuard lUpdating(UpdatingInfoPanels);
  fHost.TitlePanelResetMultiCheckboxes();
  if (DataModIE)
    DataModIE->GetMultiTitles(fSelectedFileIDs, p);
  fHost.SetImageInfoTitles(p.Title1, p.Title2, p.Link);
}

void TIEImageInfo::SaveFolderChanges()
{
  if (!FolderInfoModified)
    return;
  struct TClear {
    bool &Flag;
    ~TClear() { Flag = false; }
  } lClear{FolderInfoModified};
  const TFolderInfo &f = fHost.FolderInfo();
  if (f.ID > 0) {
    if (DataModIE)
      DataModIE->SaveFolderInfo(f);
    return;
  }
  TFolderInfo &c = fHost.CurrentFolderRecord();
  if (f.FullName != c.FullName)
    return; // the folder shown changed meanwhile
  c.ID = f.ID;
  c.Title = f.Title;
  c.DefaultImage = f.DefaultImage;
  c.StyleFullFileName = f.StyleFullFileName;
  c.Selected = f.Selected;
  c.ImageSort = f.ImageSort;
  c.FoldersSortType = f.FoldersSortType;
  c.FoldersSortReversed = f.FoldersSortReversed;
  if (DataModule1)
    DataModule1->SaveFolderInfo(f);
}

void TIEImageInfo::UpdateFolderPanel()
{
  SaveFolderChanges();
  // All of it, the custom sort position too: a save writes the whole record.
  TFolderInfo &f = fHost.FolderInfo();
  f = fHost.CurrentFolderRecord();
  f.ID = 0;
  TFlagGuard lUpdating(UpdatingInfoPanels);
  fHost.ShowFolderInfo();
}

void TIEImageInfo::ClearTitlePanel()
{
  SaveTitleChanges();
  TFlagGuard lClearing(ClearingTitlePanel);
  fHost.TitlePanelResetMultiCheckboxes();
  fHost.SetImageInfoCaption(QStringLiteral("Image Info"));
  fHost.SetImageInfoTitles(QString(), QString(), QString());
}

void TIEImageInfo::LoadTitleInfoFromMemDB()
{
  SaveTitleChanges();
  ClearTitlePanel();
  fSelectedFileIDs = fHost.GetSelectedImagesIDs();
  if (!fHost.TitlesShown())
    return;
  TImagePanel &p = ImagePanelInfo;
  p.CheckedMultiTitle1 = p.CheckedMultiTitle2 = p.CheckedMultiLink = false;
  QString lCaption;
  if (fSelectedFileIDs.isEmpty()) {
    p.ID = 0;
    p.Title1.clear();
    p.Title2.clear();
    p.Link.clear();
    p.MultiFile = false;
    fHost.TitlePanelShowMultiControls(false);
    fHost.EnableImageInfoPanel(false);
    return;
  }
  if (fSelectedFileIDs.size() == 1) {
    p.MultiFile = false;
    fHost.DBLocateFocusedItem();
    if (DataModIE) {
      // The focused item may be a folder beside the one selected picture.
      if (DataModIE->MemImageInfo.ID != fSelectedFileIDs.first())
        DataModIE->LoadMemImageInfo(fSelectedFileIDs.first(), false);
      const TMemImageInfo &r = DataModIE->MemImageInfo;
      p.ID = r.ID;
      p.Title1 = r.Title1;
      p.Title2 = r.Title2;
      p.Link = r.Link;
      lCaption = r.FileName;
    }
    fHost.TitlePanelShowMultiControls(false);
  } else {
    p.ID = -1;
    p.MultiFile = true;
    if (DataModIE)
      DataModIE->GetMultiTitles(fSelectedFileIDs, p);
    fHost.TitlePanelShowMultiControls(true);
    lCaption = QStringLiteral("%1 images").arg(fSelectedFileIDs.size());
  }
  {
    TFlagGuard lUpdating(UpdatingInfoPanels);
    fHost.SetImageInfoCaption(QStringLiteral("Image Info - ") + lCaption);
    fHost.SetImageInfoTitles(p.Title1, p.Title2, p.Link);
  }
  fHost.EnableImageInfoPanel(true);
}

void TIEImageInfo::UpdateImageInfo()
{
  ClearTitlePanel();
  fHost.RefreshEXIFWindow();
  LoadTitleInfoFromMemDB();
  fHost.UpdateMetadataEditors();
}

void TIEImageInfo::DisableGUI()
{
  ClearTitlePanel();
  fHost.ClearPreview();
  fHost.EnableImageInfoPanel(false);
  fHost.DisableMetadataWindows();
}
