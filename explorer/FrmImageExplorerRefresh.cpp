// The central refresh: every folder change, view change and reload goes
// through SetGUI, guarded by SettingGUI and TerminateShow.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/LeftoverTemporaries.h"
#include "core/commandline.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/ThumbnailCache.h"
#include "designer/FrmMain.h"
#include "explorer/ExplorerFolderEntries.h"
#include "explorer/ExplorerRules.h"
#include "explorer/GridModel.h"
#include "imaging/html_image.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// Puts SettingGUI back and ends the hourglass however the refresh ends.
class TRefreshGuard {
public:
  explicit TRefreshGuard(bool &aSettingGUI) : fSettingGUI(aSettingGUI) { fSettingGUI = true; }
  ~TRefreshGuard() { fSettingGUI = false; }

private:
  bool &fSettingGUI;
  TWaitCursor fCursor;
};

} // namespace

void TFormImageExplorer::SetGUI(const QString &aFolder, TRefreshType aRefreshType)
{
  if (SettingGUI)
    return;
  // A rename typed before this refresh is renamed in the folder it was typed in.
  FinishNameEdits();
  TerminateShow = false;
  TRefreshGuard lGuard(SettingGUI);
  const qint64 lStart = fClock.elapsed();
  fTickSetGUIStart = lStart;
  // The folder shown was deleted or moved by another program: what was typed
  // for it or its pictures has nowhere to go.
  const QString lGone =
      !fCurrentFolder.FullName.isEmpty() && SameFolder(aFolder, fCurrentFolder.FullName) && !QFileInfo(aFolder).isDir()
          ? fCurrentFolder.FullName
          : QString();
  const bool lEditLost = !lGone.isEmpty() && ImageInfo->DropChanges();
  // The panels' edits go with the folder model's IDs. The metadata windows'
  // are of files: asked about where the user leaves them (RefreshView,
  // ChangeImageFolder), else by the panels' update once the pictures shown
  // are known, where an edit of pictures still selected stays as it is.
  ImageInfo->SavePanelChanges();
  QPointer<QWidget> lFocused = QApplication::focusWidget();

  const bool lGrid = Settings.ImageViewType == ivtGrid;
  Grid->setVisible(lGrid);
  ActionViewGrid->setChecked(lGrid);
  ThumbView->setVisible(!lGrid);
  if (Settings.ThumbViewDisplayStyle != dsClassic && Settings.ThumbViewDisplayStyle != dsImageOnly && !lGrid)
    InternalError(QStringLiteral("Unknown display style in TFormImageExplorer.SetGUI."));
  ThumbView->SetDisplayStyle(Settings.ThumbViewDisplayStyle);
  ThumbView->SetShowInfoText(Settings.ShowThumbnailInfoText);
  if (!lGrid) {
    ActionViewThumbs->setChecked(Settings.ThumbViewDisplayStyle == dsClassic);
    ActionViewThumbsImagesOnly->setChecked(Settings.ThumbViewDisplayStyle == dsImageOnly);
  }
  PlaceFolderPanelBelowImagePanel();
  PanelImageInfo->setVisible(Settings.ImageInfoPanelVisible);
  PanelFolderInfo->setVisible(Settings.FolderInfoPanelVisible);
  ActionViewImageInfoPanel->setChecked(Settings.ImageInfoPanelVisible);
  ActionViewFolderInfoPanel->setChecked(Settings.FolderInfoPanelVisible);

  CloseViewer();
  FreeAndWaitForThreads(0);
  SaveLookedUpSizes(); // into the rows they belong to, before a rebuild
  ClearDisplay();

  const QString lFolder = WithoutTrailingDelimiter(ExistingFolderOrFallback(aFolder));
  if (fCurrentFolder.FullName != lFolder)
    fCurrentFolder.FullName = lFolder;
  if (DataModule1)
    DataModule1->LoadFolderDBInfo(fCurrentFolder);

  if (!lGone.isEmpty())
    TellFolderGone(lGone, lFolder, lEditLost);
  SetCaption();
  if (CBFolderHistory->currentText() != lFolder)
    CBFolderHistory->setEditText(lFolder);
  BrowseFolderTree(lFolder);
  // A stand-in for a folder that is gone is no source folder for a gallery,
  // and the gallery of a command-line run keeps the folder it was given.
  if (TFormKelnoMain *lDesigner = FormKelnoMainWindow();
      lDesigner && SameFolder(lFolder, aFolder) && !CommandLineProcessing)
    lDesigner->SetSourceFolder(lFolder);

  if (aRefreshType == rtAll) {
    // What a save cut off by a crash left beside the pictures.
    RemoveLeftoverTemporaries(fCurrentFolder.FullName);
    if (DataModIE)
      DataModIE->FindFilesAndFolders(fCurrentFolder);
    ++fModelReads; // the IDs are numbered anew
    WatchFolderShown();
  }
  if (!lGrid)
    ShowThumbs();
  // A stored sort the controls cannot show is reported; the folder still shows.
  const bool lSorted = RunGuarded([this] { RefreshSortOrder(); });
  // The grid takes its rows in the order just read: a large folder is sorted once.
  if (lGrid)
    FillGrid(!lSorted);
  UpdateStatusbar();
  DelayedPanelsAndWindowsUpdate();

  if (TerminateShow)
    return;
  Settings.LastImageExplorerFolder = fCurrentFolder.FullName;
  if (fFormShown && isVisible())
    SaveOptionsSoon();
  AddFolderToHistory(fCurrentFolder.FullName);
  if (lFocused && QApplication::focusWidget() != lFocused && lFocused->isEnabled() && lFocused->isVisible())
    lFocused->setFocus();
  if (DebugMode)
    DebugLine(QStringLiteral("SetGUI 1: %1").arg(fClock.elapsed() - lStart));
}

// Once the refresh is over: a box shown from inside it would let the event
// loop into a refresh that is half done.
void TFormImageExplorer::TellFolderGone(const QString &aGone, const QString &aShown, bool aEditLost)
{
  QString lText = QStringLiteral("The folder \"%1\" no longer exists: it was deleted or moved outside Kelno. "
                                 "Kelno shows \"%2\" instead.")
                      .arg(aGone, aShown);
  if (aEditLost)
    lText += QStringLiteral("\n\nThe changes typed in the image or folder panel for it could not be saved.");
  QMetaObject::invokeMethod(
      this, [lText] { RunGuarded([&] { KelnoDialog(lText, mtWarning, MsgDlgButtons({mbOK})); }); },
      Qt::QueuedConnection);
}

void TFormImageExplorer::ClearDisplay()
{
  ClearStatusbar(QStringLiteral("No items"));
  // The old folder's thumbnails must not stand while the new one is read;
  // an empty view is drawn anyway when the event loop next runs.
  const bool lShowedItems = ThumbView->Items().Count() > 0;
  ThumbView->Clear();
  GridModel->Clear();
  if (lShowedItems)
    ThumbView->repaint();
  EnableFolderInfoPanel(false);
  ClearPreview();
  // A folder change ends any filter.
  EditSearch->clear();
  fSearchFilter.clear();
  fTotalFileSize = 0;
}

void TFormImageExplorer::SetGUIKeepSelection(const QString &aFolder, TRefreshType aRefreshType)
{
  const int32_t lID = FocusedItemID();
  SetGUI(aFolder, aRefreshType);
  SelectItemByID(lID);
}

void TFormImageExplorer::ChangeImageFolder(const QString &aFolder, bool aForceRefresh)
{
  if (!aForceRefresh && (!QFileInfo(aFolder).isDir() || SameFolder(aFolder, fCurrentFolder.FullName)))
    return;
  if (!fFormShown) {
    // Nobody sees the view yet (or ever, in an unattended run): the first
    // showing shows the folder.
    if (QFileInfo(aFolder).isDir())
      fCurrentFolder.FullName = WithoutTrailingDelimiter(aFolder);
    return;
  }
  // A folder the user chose: the edits are asked about once, here, and
  // Cancel stays in the folder shown with them. A folder Kelno must show
  // (the one shown is gone, renamed, moved) is no way the user could stay.
  if (!aForceRefresh && !LeaveEdits())
    return;
  FreeAndWaitForThreads(0);
  TerminateShow = true;
  SetGUI(aFolder, rtAll);
}

void TFormImageExplorer::RefreshView()
{
  if (SettingGUI || !LeaveEdits())
    return;
  const QString lFileName = GetFocusedFileName();
  FreeAndWaitForThreads(0);
  FolderTreeRefresh();
  SetGUI(fCurrentFolder.FullName, rtAll);
  SelectItemByFileName(lFileName);
}

bool TFormImageExplorer::LeaveEdits()
{
  // Of a folder that is gone nothing can be kept: SetGUI says so.
  if (!QFileInfo(fCurrentFolder.FullName).isDir() || ImageInfo->SaveChanges())
    return true;
  // The folder tree or the history box may have moved on to the folder
  // asked for: they show the folder shown again, once the event that moved
  // them is done.
  QMetaObject::invokeMethod(
      this,
      [this] {
        RunGuarded([this] {
          if (SettingGUI)
            return;
          BrowseFolderTree(fCurrentFolder.FullName);
          if (CBFolderHistory->currentText() != fCurrentFolder.FullName)
            CBFolderHistory->setEditText(fCurrentFolder.FullName);
        });
      },
      Qt::QueuedConnection);
  return false;
}

void TFormImageExplorer::FreeAndWaitForThreads(int /*aTimeOutTicks*/)
{
  HTMLImage_CancelLoading = true;
  if (!ThumbView->ImageLoader().Active())
    return;
  ThumbView->Abort();
  // Who stops the loading mostly shows the folder again; when nobody does,
  // the thumbnails still missing load once the present work is done.
  QMetaObject::invokeMethod(
      this, [this] { ResumeThumbnailLoading(); }, Qt::QueuedConnection);
}

void TFormImageExplorer::ResumeThumbnailLoading()
{
  if (SettingGUI || !fFormShown || !ThumbView->isVisible() || QApplication::activeModalWidget())
    return;
  HTMLImage_CancelLoading = false;
  ThumbView->ResumeLoading();
}

void TFormImageExplorer::KillAllProcesses()
{
  // A running refresh is below this call on the stack: it gives up once it
  // is back and reads the flag; running events here could not hasten that.
  if (SettingGUI)
    TerminateShow = true;
  FreeAndWaitForThreads(0);
}

void TFormImageExplorer::MoveOneFolderUp()
{
  ChangeImageFolder(ParentFolder(fCurrentFolder.FullName), false);
}

// ---- the thumbnail view's items and its load run

void TFormImageExplorer::ShowThumbs()
{
  if (!QFileInfo(fCurrentFolder.FullName).isDir())
    return;
  HTMLImage_CancelLoading = false;
  ThumbView->RefreshView();
  if (ThumbView->Items().Count() == 0)
    ThumbViewAfterLoadImages();
  fTotalFileSize = ThumbView->TotalFileSize();
  if (!ThumbView->Selected() && ThumbView->Items().Count() > 0)
    ThumbView->SelectThumbs(0, Qt::NoModifier);
}

void TFormImageExplorer::ThumbViewFindFiles(TThumbItems &aItems)
{
  // The run starts here: the cache lookups of the items below belong to it.
  SaveLookedUpSizes(); // the model's rows are read below
  ++fThumbLoadRuns;
  fTickLoadImagesStart = fClock.elapsed();
  ThumbCacheStep("open", "ThumbViewBeforeLoadImages", [this] {
    if (DataModule1)
      DataModule1->ClearThumbnailCache_Pending_HTMLImage();
    fThumbnailCache->BeginUpdate();
    fCacheUpdateOpen = true;
  });
  fCheckingImages = true;
  int32_t lImageIndex = 0;
  const std::vector<TExplorerEntry> lEntries =
      DataModIE ? ExplorerFolderEntries(*DataModIE, fCurrentFolder, Settings.ShowSubFolders, fSearchFilter)
                : std::vector<TExplorerEntry>();
  for (const TExplorerEntry &e : lEntries) {
    TThumbItem *lItem = ThumbView->CreateThumbItem();
    lItem->ID = e.ID;
    lItem->IsFolder = e.IsFolder;
    lItem->IsImage = e.IsImage;
    lItem->IsMovie = !e.IsFolder && IsMovieImageFile(e.FullFileName);
    lItem->ImageIndex = e.IsFolder ? -1 : ++lImageIndex;
    lItem->SetFullFileName(e.FullFileName);
    lItem->SetCut(IsCutMarked(e.FullFileName));
    lItem->SetCaption(e.Caption);
    lItem->SetModified(e.Modified);
    lItem->SetAge(e.Age);
    lItem->SetFileSize(e.Size);
    lItem->SetChecked(e.Selected);
    lItem->SetRotation(e.Rotation);
    lItem->SetImageWidth(e.Width);
    lItem->SetImageHeight(e.Height);
    lItem->ShowBorder = !e.IsFolder;
    if (!e.IsFolder) {
      lItem->SetCropRect(e.TNCrop);
      lItem->SetCropRect2(e.ImageCrop);
    }
    aItems.Add(lItem);
  }
  fCheckingImages = false;
}

void TFormImageExplorer::ThumbViewImageLoading(TThumbItem *aItem, bool &aDoLoad)
{
  if (!aItem || aItem->IsFolder || IsHTMLImageFile(aItem->FullFileName()))
    return;
  ThumbCacheStep("open", "ThumbViewImageLoading", [&] {
    fThumbnailCache->LoadThumbnailFromCache(*aItem);
    // A miss's size comes with its thumbnail (ThumbViewImageLoaded).
    if (aItem->ImageWidth() > 0 && aItem->ImageHeight() > 0)
      fLookedUpSizes.push_back({aItem->ID, aItem->ImageWidth(), aItem->ImageHeight()});
    aDoLoad = aItem->Bitmap().Empty();
  });
}

namespace {
const QEvent::Type kSaveLookedUpSizes = QEvent::Type(QEvent::registerEventType());
} // namespace

void TFormImageExplorer::ThumbViewBeforeLoadImages()
{
  // Posted behind the view's update request: the first screen is painted
  // before the model learns the sizes.
  if (!fLookedUpSizes.empty())
    QCoreApplication::postEvent(this, new QEvent(kSaveLookedUpSizes), Qt::LowEventPriority);
}

void TFormImageExplorer::customEvent(QEvent *aEvent)
{
  if (aEvent->type() == kSaveLookedUpSizes)
    SaveLookedUpSizes();
  else
    QMainWindow::customEvent(aEvent);
}

void TFormImageExplorer::SaveLookedUpSizes()
{
  std::vector<TDataModIE::TPictureSize> lSizes;
  lSizes.swap(fLookedUpSizes);
  if (!DataModIE || lSizes.empty())
    return;
  ThumbCacheStep("open", "ThumbViewImageLoading", [&] { DataModIE->SaveWidthHeights(lSizes); });
  // Texts drawn before the model knew the sizes read "0x0".
  if (ThumbView->ShowInfoText())
    ThumbView->RefreshInfoText();
}

void TFormImageExplorer::ThumbViewImageLoaded(TThumbItem *aItem)
{
  if (!aItem || aItem->IsFolder || aItem->Bitmap().Empty())
    return;
  if (DataModIE)
    DataModIE->SaveWidthHeight(aItem->ID, aItem->ImageWidth(), aItem->ImageHeight());
  if (Settings.CacheThumbnails && !IsHTMLImageFile(aItem->FullFileName()))
    ThumbCacheStep("open", "ThumbViewImageLoaded", [&] { fThumbnailCache->SaveThumbnailToCache(*aItem); });
}

void TFormImageExplorer::ThumbViewAfterLoadImages()
{
  if (!fCacheUpdateOpen || !fThumbnailCache)
    return;
  fCacheUpdateOpen = false;
  ThumbCacheStep("close", "ThumbViewAfterLoadImages", [this] { fThumbnailCache->EndUpdate(); });
  if (!DebugMode)
    return;
  const qint64 lNow = fClock.elapsed();
  DebugLine(QStringLiteral("SetGUI 2: %1").arg(lNow - fTickSetGUIStart));
  DebugLine(QStringLiteral("Image load time: %1").arg(lNow - fTickLoadImagesStart));
  const QStorageInfo lDisk(Settings.KelnoLocalAppDataPath);
  DebugLine(QStringLiteral("Cache size: %1 | %2 images | Reduceticks: 0 | Disk free: %3")
                .arg(FormatFileSize(fThumbnailCache->CacheSize()))
                .arg(fThumbnailCache->RecordCount())
                .arg(FormatFileSize(lDisk.bytesAvailable())));
}

// The cache is a help, not a need: its errors never stop the view.
void TFormImageExplorer::ThumbCacheStep(const char *aVerb, const char *aWhere, const std::function<void()> &aStep)
{
  if (!fThumbnailCache)
    return; // the window is being destroyed
  try {
    aStep();
  } catch (const std::exception &e) {
    if (Settings.ShowExtensiveErrorMessages)
      KelnoDialog(QStringLiteral("Unable to %1 images database (FrmImageExplorer: %2)\n%3")
                      .arg(QLatin1String(aVerb), QLatin1String(aWhere), QString::fromUtf8(e.what())),
                  mtError, MsgDlgButtons({mbOK}));
  }
}

// ---- selection kept over a refresh

int32_t TFormImageExplorer::FocusedItemID() const
{
  return ItemView().Focused().ID;
}

void TFormImageExplorer::SelectItemByID(int32_t aID)
{
  if (aID >= 0)
    ItemView().SelectOnly(ItemView().IndexOfID(aID));
}

void TFormImageExplorer::SelectItemByFileName(const QString &aFileName)
{
  if (!aFileName.isEmpty())
    SelectImage(aFileName);
}

void TFormImageExplorer::DebugLine(const QString &aLine)
{
  MemoDebug->appendPlainText(aLine);
}
