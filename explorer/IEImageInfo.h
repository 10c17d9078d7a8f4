#pragma once
// The explorer's information controller: what the image panel (Title 1,
// Title 2, Link of one or several selected pictures) and the folder panel
// show, and the one place where their pending edits are written. Every move
// away from the current picture, selection or folder calls SaveChanges
// first. The window's controls stay with the window, behind
// TIEImageInfoHost.

#include "core/ExplorerServices.h"
#include "core/UserDefs.h"

#include <QList>
#include <QString>

// What the controller needs of the explorer window.
class TIEImageInfoHost {
public:
  virtual ~TIEImageInfoHost() = default;
  // The folder-model IDs of the selected pictures, folders never included.
  virtual QList<int32_t> GetSelectedImagesIDs() const = 0;
  // The focused item becomes the folder model's current record.
  virtual void DBLocateFocusedItem() = 0;
  // The image panel is shown, or a viewer window that edits titles exists.
  virtual bool TitlesShown() const = 0;
  // Fills the three edits without running their change handlers.
  virtual void SetImageInfoTitles(const QString &aTitle1, const QString &aTitle2, const QString &aLink) = 0;
  virtual void SetImageInfoCaption(const QString &aCaption) = 0;
  virtual void TitlePanelShowMultiControls(bool aVisible) = 0;
  virtual void TitlePanelResetMultiCheckboxes() = 0;
  virtual void EnableImageInfoPanel(bool aEnable) = 0;
  // The info texts under the thumbnails (or the grid) show saved titles.
  virtual void RefreshInfoTexts() = 0;
  // The window's folder record (the folder panel's) and the folder shown.
  virtual TFolderInfo &FolderInfo() = 0;
  virtual TFolderInfo &CurrentFolderRecord() = 0;
  // Fills and enables the folder panel from FolderInfo().
  virtual void ShowFolderInfo() = 0;
  virtual void ClearPreview() = 0;
  // The metadata windows' pending edits; true when there is none or it was
  // saved or dropped, false on Cancel.
  virtual bool SaveIPTC(bool aAllowCancel) { return true; }
  virtual bool SaveJpegComment(bool aAllowCancel) { return true; }
  // An open EXIF window shows the folder model's current file.
  virtual void RefreshEXIFWindow() {}
  // Open IPTC and comment windows take the selected files.
  virtual void UpdateMetadataEditors() {}
  // Open metadata windows show that nothing is selected.
  virtual void DisableMetadataWindows() {}
};

class TIEImageInfo {
public:
  explicit TIEImageInfo(TIEImageInfoHost &aHost);

  // False only when the user cancelled a metadata save.
  bool SaveChanges();
  // The panels' edits alone: the metadata windows keep theirs.
  void SavePanelChanges();
  // SaveChanges, then drops what stays pending, before something replaces
  // the data the edits were made on (a restored image database). False, with
  // the edits kept, when the user cancelled.
  bool SettleChanges();
  // Forgets the panels' pending edits unsaved; true when there was one.
  bool DropChanges();
  // True only when something was saved.
  bool SaveTitleChanges();
  void SaveFolderChanges();
  bool SaveIPTC(bool aAllowCancel) { return fHost.SaveIPTC(aAllowCancel); }
  void LoadTitleInfoFromMemDB();
  void UpdateImageInfo();
  void UpdateFolderPanel();
  void DisableGUI();
  void ClearTitlePanel();
  const QList<int32_t> &SelectedFileIDs() const { return fSelectedFileIDs; }
  bool SavingTitles() const { return fSavingTitleChanges; }

  bool ClearingTitlePanel = false;
  bool FolderInfoModified = false;
  TImagePanel ImagePanelInfo;
  bool TitleModified = false;
  bool UpdatingInfoPanels = false;

private:
  bool WriteTitles();
  void DropMultiTitleEdit();

  TIEImageInfoHost &fHost;
  bool fSavingTitleChanges = false;
  QList<int32_t> fSelectedFileIDs;
};
