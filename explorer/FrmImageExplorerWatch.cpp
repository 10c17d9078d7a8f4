// Files another program renamed in the folder shown: the view, the folder
// model, the image database's records and an open viewer take the new
// name, as after a rename in the explorer. Nothing else done outside is
// followed here (F5 reads the folder again).

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <climits>
#include <utility>

void TFormImageExplorer::WatchFolderShown()
{
  if (!fFolderWatcher) {
    fFolderWatcher = new QFileSystemWatcher(this);
    connect(fFolderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FolderShownChanged(); });
  }
  if (const QStringList lWatched = fFolderWatcher->directories(); !lWatched.isEmpty())
    fFolderWatcher->removePaths(lWatched);
  fFolderRenames.Read(fCurrentFolder.FullName);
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
  // A refresh under way: looked at again once it is done.
  if (SettingGUI) {
    FolderShownChanged();
    return;
  }
  bool lFollowed = false;
  TExplorerItemView &v = ItemView();
  for (const auto &[lFrom, lTo] : fFolderRenames.Renamed()) {
    TExplorerItem lItem;
    for (int i = 0; i < v.Count() && lItem.ID < 0; ++i)
      if (TExplorerItem e = v.Item(i); !e.IsFolder && e.FullFileName == lFrom)
        lItem = std::move(e);
    // Not shown, or renamed here already; or a new file that took the inode
    // of one deleted, which a rename would not have changed.
    if (lItem.ID < 0 || QFileInfo(lTo).size() != lItem.Size)
      continue;
    const int32_t lID = lItem.ID;
    // The gallery data goes with the picture, as after a rename here.
    if (DataModule1)
      RunGuarded([&] { DataModule1->MoveFileRecord(lFrom, lTo, INT_MAX, false); });
    if (DataModIE)
      DataModIE->RenameFile(lID, lTo);
    v.NameFile(lID, lTo);
    lFollowed = true;
  }
  if (lFollowed) {
    UpdateStatusbar();
    DelayedPanelsAndWindowsUpdate();
  }
}
