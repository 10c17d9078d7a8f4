// Files another program renamed in the folder shown: each picture follows
// its file (explorer/FolderRenames.h), through swaps and renames onto a
// name that was taken, with its item, its gallery data, an open viewer and
// the windows that edit it; what is being typed for it stays as it is. A
// picture whose file another picture's took the place of leaves. Nothing
// else done outside is followed here (F5 reads the folder again).

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwServedLoop.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/RecordsFollow.h"
#include "database/SQLiteQt.h"
#include "database/ThumbnailCache.h"
#include "explorer/FrmDefineThumbnail.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmJpegComment.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <utility>

namespace {

// The pictures of the folder model, with the names it has now.
std::vector<TFolderPicture> ModelPictures()
{
  std::vector<TFolderPicture> r;
  if (!DataModIE)
    return r;
  for (TSQLiteQuery q = DataModIE->SQLiteDatabase->Query("SELECT ID, FullFilename, Size FROM Files;"); !q.Eof();
       q.Next())
    r.push_back({int32_t(q.FieldAsInt(0)), FieldText(q, 1), q.FieldAsInt(2)});
  return r;
}

} // namespace

void TFormImageExplorer::WatchFolderShown()
{
  if (!fFolderWatcher) {
    fFolderWatcher = new QFileSystemWatcher(this);
    connect(fFolderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FolderShownChanged(); });
  }
  if (const QStringList lWatched = fFolderWatcher->directories(); !lWatched.isEmpty())
    fFolderWatcher->removePaths(lWatched);
  fFolderRenames.Read(fCurrentFolder.FullName, ModelPictures());
  if (QFileInfo(fCurrentFolder.FullName).isDir())
    fFolderWatcher->addPath(fCurrentFolder.FullName);
}

// Many changes in a row (a gallery written into the folder) are read once.
void TFormImageExplorer::FolderShownChanged()
{
  if (std::exchange(fRenamesDue, true))
    return;
  QTimer::singleShot(100, this, [this] {
    fRenamesDue = false;
    RunGuarded([this] { FollowRenamesOutside(); });
  });
}

void TFormImageExplorer::FollowRenamesOutside()
{
  // A refresh, or a command of Kelno's own that renames and reads the folder
  // anew once done (it waits in a window of its own): looked at afterwards.
  if (SettingGUI || QApplication::activeModalWidget() || TServedLoop::Active()) {
    FolderShownChanged();
    return;
  }
  if (!DataModIE)
    return;
  const TFolderMoves lMoves = fFolderRenames.Follow(ModelPictures());
  if (!lMoves.Empty())
    TakeFolderMoves(lMoves);
}

void TFormImageExplorer::TakeFolderMoves(const TFolderMoves &aMoves)
{
  QHash<int32_t, QString> lOldNames;
  for (const TFolderPicture &p : ModelPictures())
    lOldNames.insert(p.ID, p.FullFileName);
  std::vector<std::pair<QString, QString>> lRenamed;
  QHash<QString, QString> lNewNames; // empty for a file gone
  QHash<QString, int32_t> lTakers;   // by the new name
  for (const auto &[lID, lTo] : aMoves.Renamed) {
    lRenamed.emplace_back(lOldNames.value(lID), lTo);
    lNewNames.insert(lOldNames.value(lID), lTo);
    lTakers.insert(lTo, lID);
  }
  QStringList lGone;
  QHash<int32_t, int32_t> lTakerOf;
  for (const int32_t lID : aMoves.Gone) {
    lGone << lOldNames.value(lID);
    lNewNames.insert(lOldNames.value(lID), QString());
    lTakerOf.insert(lID, lTakers.value(lOldNames.value(lID), -1));
  }
  // The records first: when the database refuses, the pictures keep their
  // names here too, and the next look at the folder starts from the same
  // files again.
  if (!FollowOutsideRenames(DataModule1, lRenamed, lGone))
    return;
  fFolderRenames.Taken();
  ThumbCacheStep("update", "TakeFolderMoves", [&] { fThumbnailCache->ClearFiles(lNewNames.keys() + lTakers.keys()); });
  // Windows that edit a picture by its name save to its new one, and
  // nothing to a file that is gone.
  if (FormIPTC)
    FormIPTC->FilesRenamed(lNewNames);
  if (FormJpegComment)
    FormJpegComment->FilesRenamed(lNewNames);
  if (FormDefineThumbnail)
    FormDefineThumbnail->FilesRenamed(lNewNames);
  // The viewer reads each name anew, with the turn of the picture it has now.
  if (FormFullScreen)
    FormFullScreen->Core().Cache().Forget(lNewNames.keys() + lTakers.keys());

  TExplorerItemView &v = ItemView();
  const TExplorerItem lFocused = v.Focused();
  for (const auto &[lID, lTo] : aMoves.Renamed) {
    DataModIE->RenameFile(lID, lTo);
    v.NameFile(lID, lTo);
  }
  if (!lTakerOf.isEmpty())
    DropGonePictures(lTakerOf);
  // The panels keep what is typed in them, and where: only the name changes.
  const QList<int32_t> &lPanel = ImageInfo->SelectedFileIDs();
  for (const auto &[lID, lTo] : aMoves.Renamed)
    if (lPanel.size() == 1 && lPanel.first() == lID)
      SetImageInfoCaption(QStringLiteral("Image Info - ") + QFileInfo(lTo).fileName());
  if (lNewNames.contains(lFocused.FullFileName)) {
    RefreshEXIFWindow();
    DelayedLoadPreviewImage(true);
  }
  UpdateStatusbar();
}

// Their items leave; the selection stays, and where a gone picture was
// selected or focused, the picture whose file took its name is.
void TFormImageExplorer::DropGonePictures(const QHash<int32_t, int32_t> &aTakerOf)
{
  TExplorerItemView &v = ItemView();
  const QList<TExplorerItem> lSelected = v.SelectedItems();
  const TExplorerItem lFocused = v.Focused();
  const QList<int32_t> lGone = aTakerOf.keys();
  // What was typed for a gone picture has no file to go to.
  bool lPanelGone = false;
  for (const int32_t lID : ImageInfo->SelectedFileIDs())
    lPanelGone = lPanelGone || aTakerOf.contains(lID);
  if (lPanelGone)
    ImageInfo->DropChanges();
  DataModIE->DeleteItems(lGone);
  DataModIE->UpdateSortedFileIDs(fCurrentFolder, fSearchFilter);
  DataModIE->UpdateSortedFolderIDs(fCurrentFolder.FoldersSortType, fCurrentFolder.FoldersSortReversed, fSearchFilter);
  const auto lIndex = [&](const TExplorerItem &i) {
    return v.IndexOfItem(i.IsFolder ? i.ID : aTakerOf.value(i.ID, i.ID), i.IsFolder);
  };
  {
    TFlagGuard lSetting(SettingGUI);
    v.Remove(lGone);
    QList<int> lIndexes;
    for (const TExplorerItem &i : lSelected)
      if (const int n = lIndex(i); n >= 0 && !lIndexes.contains(n))
        lIndexes << n;
    v.Select(lIndexes, lFocused.ID >= 0 ? lIndex(lFocused) : -1);
  }
  fTotalFileSize = GridShown() ? ShownFileSize() : ThumbView->TotalFileSize();
  if (lPanelGone)
    DelayedPanelsAndWindowsUpdate();
}
