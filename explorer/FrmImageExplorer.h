#pragma once
// The explorer window: the program's main window. Creating it sets up the
// program-wide state (paths, options, the thumbnail cache); destroying it
// saves and frees it. It browses one folder at a time (FrmImageExplorerRefresh.cpp),
// with a folder tree and history (FrmImageExplorerFolders.cpp), a status
// bar (FrmImageExplorerStatus.cpp), view commands and keys
// (FrmImageExplorerView.cpp), placement and full-screen mode
// (FrmImageExplorerPlacement.cpp) and its controls (FrmImageExplorerLayout.cpp).
// What it does to files and folders: FrmImageExplorerFileOps.cpp (delete,
// rename, new folder), FrmImageExplorerRotate.cpp (turns, lossless JPEG),
// FrmImageExplorerOpen.cpp (open, edit, properties, thumbnails, entry points),
// with their commands in FrmImageExplorerFileCommands.cpp.

#include "core/ExplorerServices.h"
#include "core/ImagingDefs.h"
#include "core/ProgramOptions.h"
#include "core/UserDefs.h"
#include "database/DataModIE.h"
#include "explorer/ExplorerDropRules.h"
#include "explorer/ExplorerSelectionRules.h"
#include "explorer/FolderRenames.h"
#include "explorer/FrmImageExplorerItemViews.h"
#include "explorer/IEImageInfo.h"
#include "explorer/ViewerCore.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDrag;
class QFrame;
class QFileSystemModel;
class QKeyEvent;
class QWheelEvent;
class QLabel;
class QLineEdit;
class QLocalServer;
class QMimeData;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QTimer;
class QFileSystemWatcher;
class QToolBar;
class QToolButton;
class QPushButton;
class TtwImage;
class TTitlePopupMenu;
class QTreeView;
class TFormKelnoMain;
class TKelnoUpdater;
class TThumbItem;
class TThumbItems;
class TThumbnailCache;
class TTwThumbView;
class TGridModel;
class TFrameBookmarks;
struct TStatusCounts;
enum TLosslessJpegTransform : int32_t;

// Private window messages, posted to run once the current event is handled.
inline constexpr int WM_APP = 0x8000;
inline constexpr int WM_OPEN_SELECTED_FILES = WM_APP + 51;
inline constexpr int WM_SHOW_VIEWER = WM_APP + 52;
inline constexpr int WM_FORM_SHOWN = WM_APP + 56;
inline constexpr int WM_FORM_ACTIVATED = WM_APP + 57;
inline constexpr int WM_FOLDER_MOVED = WM_APP + 61;
inline constexpr int WM_FOLDER_COPIED = WM_APP + 62;
inline constexpr int WM_PERFORM_COMMANDLINE_ACTIONS = WM_APP + 100;
inline constexpr int WM_SHOW_DESIGNER = WM_APP + 101;

// The name of the single-instance server.
inline constexpr char kKelnoInstanceName[] = "TarnwickKelno";
// Where the toolbar and dock layout is stored.
inline constexpr char kExplorerToolbarsKey[] = "Toolbars\\Explorer";

enum TRefreshType : int32_t { rtAll = 0, rtGUIOnly = 1 };

class TFormImageExplorer : public QMainWindow, public TFormImageExplorerIntf, public TIEImageInfoHost {
  Q_OBJECT
public:
  explicit TFormImageExplorer(QWidget *aParent = nullptr);
  ~TFormImageExplorer() override;

  // Delivers a private message through the event loop.
  void PostAppMessage(int aMessage);
  // False for work without a user interface: the application leaves it hidden.
  bool ShowAtStart() const { return fShowAtStart; }

  // ---- what other parts call
  TFolderInfo CurrentFolder() const override { return fCurrentFolder; }
  bool IsVisible() const override { return isVisible(); }
  void ChangeImageFolder(const QString &aFolder, bool aForceRefresh) override;
  void RefreshView() override;
  void KillAllProcesses() override;
  void ExitKelnoFromCommandLine() override;
  // Writes the options and window places now (they are also written soon
  // after a folder is shown or a window closes, not only at the end).
  void SaveOptionsNow();
  // Shows the gallery designer, creating it when missing.
  void ShowWebPageCreatorWindow();
  void CloseKelno();

  // ---- folder display
  void SetGUI(const QString &aFolder, TRefreshType aRefreshType);
  void SetGUIKeepSelection(const QString &aFolder, TRefreshType aRefreshType);
  // Before the user leaves the folder shown or reads it again: the pending
  // edits saved or dropped as the user answers; false on Cancel, when the
  // folder controls show the folder shown again.
  bool LeaveEdits();
  // Web-page rendering gives up and the thumbnail loading stops; nothing waits.
  void FreeAndWaitForThreads(int aTimeOutTicks);
  // The thumbnails a stopped load left out are loaded, unless a refresh or
  // a modal window is running (the explorer's activation tries again).
  void ResumeThumbnailLoading();
  void MoveOneFolderUp();
  void ChangeImageViewType(TImageViewType aViewType, TThumbviewDisplayStyle aDisplayStyle);
  void SetShowSubFolders(bool aShow);
  void SetThumbnailSize(int aSize);
  void SetNewLabelVisible(bool aVisible);
  void SetNewLabelDays(int32_t aDays);
  void UpdateStatusbar();
  void ClearStatusbar(const QString &aMessage);
  void DelayedPanelsAndWindowsUpdate();
  void DelayedLoadPreviewImage(bool aForceLoad);
  bool IsFullScreen() const { return fIsFullScreen; }
  void SetFullScreen(bool aOn);
  QStringList FolderHistory() const;
  TThumbnailCache *ThumbnailCache() const { return fThumbnailCache.get(); }

  // ---- the details grid (FrmImageExplorerGrid.cpp)
  TGridModel *GridModel = nullptr;
  QMenu *MenuGridColumns = nullptr;
  QAction *ActionSelectEXIFColumns = nullptr;
  QAction *ActionSelectIPTCColumns = nullptr;
  QAction *ActionAutoSizeAllColumns = nullptr;
  // The rows in the model's sorted order, sorting first when aSort.
  void FillGrid(bool aSort = true);
  bool GridColumnVisible(int aColumnIndex) const;
  void InvertColumnVisibility(QAction *aAction, int aColumnIndex);
  void CreateCustomGridColumns();
  void UpdateEXIF_IPTC_GridColumns(const QStringList &aNewEXIFFields, TDBCustomExifFieldType aFieldType);
  int GetFileIndexFromNode(int aRow) const;
  bool JPEGCommentRequired() const override;
  bool IPTCUsed() const;
  void AutoSizeColumn(int aColumn);
  // "Select EXIF Columns ..." and "Select IPTC Columns ...".
  void SelectMetadataColumns(TDBCustomExifFieldType aKind);
  // Asks for the columns of a kind (the field pickers unless a test
  // replaces it); true after OK, aFields then holding the choice.
  std::function<bool(QStringList &aFields, const QString &aFileName, TDBCustomExifFieldType aKind)> AskMetadataColumns;
  // The grid's columns as the stored layout names them.
  std::vector<TGridColumn> GridLayout() const;

  // ---- thumbnail info texts (FrmImageExplorerInfoTexts.cpp)
  QAction *ActionShowInfoText = nullptr;
  QAction *ActionEditInfoText = nullptr;
  QMenu *MenuSelectInfoText = nullptr;
  void SetShowThumbnailInfoText(bool aShow);
  void SelectInfoText(int aIndex);
  void EditInfoTexts();
  // Shows the info-text editor modally; tests replace it.
  std::function<void()> RunInfoTextEditor;

  // ---- focus, selection and moves (FrmImageExplorerSelection.cpp), of the
  // view shown: every command asks ItemView(), never a view directly
  TExplorerItemView &ItemView() const;
  int32_t GetFocusedIDFromGUI() const;
  QString GetFocusedFileName() const;
  bool FolderFocused() const;
  bool ImageFocused() const;
  bool ItemSelected() const;
  bool AnyFilesSelected() const;
  int GetItemsCount() const;
  int GetSelectedCount() const;
  // The focused item becomes the folder model's current record.
  void DBLocateFocusedItem() override;
  void GetFileList(QStringList &aList, bool aFullFileNames, bool aSelectedOnly, bool aIncludeFolders) override;
  void GetCheckedFileList(QStringList &aList, bool aFullFileNames) override;
  // The selected pictures, in display order.
  QList<int32_t> GetSelectedImagesIDs() const override;
  int GetLastUnselectedID() const override;
  void SelectGridItemByID(int32_t aID);
  bool SelectImage(const QString &aFullFileName) override;
  bool SelectedBOF() const;
  bool SelectedEOF() const;
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SelectUp();
  void SelectDown();
  // True when a picture was reached; it is then the model's current record.
  bool SelectFirstImage();
  bool SelectLastImage();
  bool SelectNextImage() override;
  bool SelectPreviousImage() override;
  // The selected picture's full name; empty when a folder or nothing is.
  QString SelectedImageFileName() const override;

  // ---- check marks (FrmImageExplorerCheckMarks.cpp): stored in the folder
  // model and the image database together
  void CheckSelectedImages(TCheckType aCheckType);
  void SetCheckedItem(int32_t aID, bool aIsImage, bool aDoCheck);
  void SetFolderChecked(const QString &aFolder, bool aSelected) override;
  QAction *ActionMark = nullptr;
  QAction *ActionUnmark = nullptr;
  QAction *ActionInvert = nullptr;
  QAction *ActionSelectAll = nullptr;

  // ---- sorting and the filter (FrmImageExplorerSort.cpp)
  void SortImages(TImagesSortType aSortType, const QString &aSortFieldName);
  void SortSubFolders(TFoldersSortType aFoldersSortType);
  void SetReversedSorting(bool aReversed);
  void SetFoldersReversedSorting(bool aReversed);
  // A click on a column header of the details grid, by column index.
  void GridHeaderClicked(int aColumn);
  void RefreshSortOrder();
  void SetSortGUI();
  void FilterFiles();
  QMenu *MenuSortImages = nullptr;
  QMenu *MenuSortFolders = nullptr;
  QToolButton *ButtonSortImages = nullptr;
  QToolButton *ButtonSortReversed = nullptr;

  // ---- information panels and preview (FrmImageExplorerPanels.cpp,
  // FrmImageExplorerPreview.cpp); the controller decides what they show
  std::unique_ptr<TIEImageInfo> ImageInfo;
  TFolderInfo fFolderInfo; // the folder panel's record
  void UpdatePanelsAndWindows();
  // The pictures the panels show become the selection again, as they were
  // before a move the user cancelled; false when they are no longer shown.
  bool SelectPanelsPictures();
  int fModelReads = 0;      // the folder model's reads of the folder shown
  int fPanelsModelRead = 0; // the read the panels were filled from
  void EnableImageActions();
  void EnableImageInfoPanel(bool aEnable) override;
  void EnableFolderInfoPanel(bool aEnabled);
  void SetImageInfoTitles(const QString &aTitle1, const QString &aTitle2, const QString &aLink) override;
  void SetFolderTitle(const QString &aTitle);
  void LoadPreviewImage();
  void ToggleSideBarFolders();
  void ToggleSideBarBookmarks();
  void ViewSideBarFolders();
  void SetImageInfoPanelVisible(bool aVisible);
  void SetFolderInfoPanelVisible(bool aVisible);
  // TIEImageInfoHost
  bool TitlesShown() const override;
  void SetImageInfoCaption(const QString &aCaption) override;
  void TitlePanelShowMultiControls(bool aVisible) override;
  void TitlePanelResetMultiCheckboxes() override;
  void RefreshInfoTexts() override;
  TFolderInfo &FolderInfo() override { return fFolderInfo; }
  TFolderInfo &CurrentFolderRecord() override { return fCurrentFolder; }
  void ShowFolderInfo() override;
  void ClearPreview() override;
  bool SaveImageInfoChanges() override;
  QLabel *LabelImageInfo = nullptr;
  QPlainTextEdit *MemoTitle1 = nullptr;
  QPlainTextEdit *MemoTitle2 = nullptr;
  QPlainTextEdit *MemoLink = nullptr;
  QCheckBox *CBMultiTitle1 = nullptr;
  QCheckBox *CBMultiTitle2 = nullptr;
  QCheckBox *CBMultiTitleLink = nullptr;
  QPushButton *ButtonGo = nullptr;
  QLabel *LabelFolderInfo = nullptr;
  QPlainTextEdit *MemoFolderTitle = nullptr;
  QLineEdit *EditFolderDefaultImage = nullptr;
  QLineEdit *EditFolderCustomStyle = nullptr;
  QCheckBox *CBFolderSelected = nullptr;
  QToolButton *BoxSortImages = nullptr;
  QToolButton *BoxSortFolders = nullptr;
  QToolButton *ButtonFolderSortImagesReversed = nullptr;
  QToolButton *ButtonFolderSortFoldersReversed = nullptr;
  TtwImage *twImagePreview = nullptr;
  QMenu *PopupPreview = nullptr;
  QAction *ActionViewFolders = nullptr;
  QAction *ActionViewBookmarks = nullptr;
  QAction *ActionViewPreview = nullptr;
  // Asks for a file in the folder panel's browse dialogs; tests replace it.
  std::function<QString(const QString &aCaption, const QString &aFolder, const QString &aFilter)> AskPanelFile;

  // ---- folder bookmarks (FrmImageExplorerBookmarks.cpp)
  TFrameBookmarks *FrameBookmarks = nullptr;
  void FillBookmarksTree() override;
  void CreateNewBookmark(bool aIsCategory, const QString &aFolder);

  // ---- state the refresh guards run on
  bool SettingGUI = false;
  bool TerminateShow = false;

  // ---- controls
  TTwThumbView *ThumbView = nullptr;
  QTreeView *Grid = nullptr;
  QTreeView *FolderTree = nullptr;
  QFileSystemModel *FolderTreeModel = nullptr;
  QComboBox *CBFolderHistory = nullptr;
  QLineEdit *EditSearch = nullptr;
  QSlider *TrackBarThumbSize = nullptr;
  QDockWidget *DockFolders = nullptr;
  QDockWidget *DockBookmarks = nullptr;
  QDockWidget *DockPreview = nullptr;
  QWidget *PanelImageInfo = nullptr;
  QWidget *PanelFolderInfo = nullptr;
  QPlainTextEdit *MemoDebug = nullptr;
  QToolBar *ToolbarGeneral = nullptr;
  QToolBar *ToolbarFolder = nullptr;
  QToolBar *ToolbarFullScreen = nullptr;
  // Every command the customizer offers for the toolbars.
  QList<QAction *> ToolbarCommands() const;
  QMenu *MenuDebug = nullptr;
  QMenu *MenuSidebar = nullptr;
  QMenu *MenuNewIfYounger = nullptr;
  QMenu *MenuLayout = nullptr;
  QMenu *MenuNewImages = nullptr;
  QMenu *MenuThumbnailSize = nullptr;
  // Status bar items: file count, name, file information, picture information, status.
  enum TStatusItem : int32_t { siCount = 0, siName = 1, siFileInfo = 2, siImageInfo = 3, siStatus = 4 };
  QLabel *StatusItems[5] = {};

  // ---- commands
  QAction *ActionViewThumbs = nullptr;
  QAction *ActionViewThumbsImagesOnly = nullptr;
  QAction *ActionViewGrid = nullptr;
  QAction *ActionViewSubFolders = nullptr;
  QAction *ActionNewLabelVisible = nullptr;
  QAction *ActionNewLabelCustom = nullptr;
  QAction *ActionFullScreen = nullptr;
  QAction *ActionRefresh = nullptr;
  QAction *ActionFolderUp = nullptr;
  QAction *ActionWebPages = nullptr;
  QAction *ActionViewImageInfoPanel = nullptr;
  QAction *ActionViewFolderInfoPanel = nullptr;

  // ---- file and folder operations
  void DeleteSelectedFiles(bool aNoUndo);
  void DeleteSelectedFolder(bool aNoUndo);
  void CreateNewFolder(const QString &aBaseFolder);
  bool Rename(int32_t aID, const QString &aFromName, const QString &aToName);
  void RotateSelectedImages(int32_t aDeltaRotation, bool aResetRotation);
  void RotateImages(const QList<int32_t> &aImageIDs, int32_t aDeltaRotation, bool aUpdateThumbView,
                    bool aResetRotation);
  bool SaveEXIFOrientationTag(int32_t aImageID);
  void LossJPEGTransformSelected(TLosslessJpegTransform aJPEGTransform);
  void ExecDefaultAction();
  void OpenSelectedFiles();
  void EditSelectedFiles();
  void ShowSelectedProperties();
  void RefreshSelectedThumbnails();
  void SetFocusedAsDefaultFolderImage();
  void SelectFocusedMoviePosterFrame();
  // Entry points for the viewer and the crop window.
  void RotateImage(int32_t aID, int32_t aDeltaRotation, bool aResetRotation);
  void DeleteImageByName(const QString &aFileName);
  void SetUserDefinedCropIcon(int32_t aID, TCropType aCropType, const TRect &aCropRect);
  // The viewer and the crop window (FrmImageExplorerViewer.cpp).
  void ShowViewer();
  void ShowDefineCrop();
  void ViewerFollowFocus();
  // The viewer shows the picture aID, or names it and has it come.
  void ViewerFollow(int32_t aID);
  // The viewer names a picture no longer shown here (deleted, or left out
  // by a filter): it follows the focus, or closes when no picture shown has it.
  void ViewerLeaveHidden();
  // The preview timer's step: the viewer loads the picture it names.
  void ViewerLoadFocused();
  void CloseViewer();
  // The viewer's editor changed a title of the picture aID: the image
  // panel's memo of that field takes the text when it differs.
  void ViewerTitleEdited(int32_t aID, TEditType aEditType, const QString &aText);
  QAction *ActionViewer = nullptr;
  QAction *ActionDefineCrop = nullptr;
  // The metadata windows (FrmImageExplorerMetadata.cpp).
  void ShowEXIFInfo();
  void RefreshEXIFInfo();
  void EditIPTCInfo();
  void EditJpegComment();
  void SaveWindowVisibilities();
  bool SaveIPTC(bool aAllowCancel) override;
  bool SaveJpegComment(bool aAllowCancel) override;
  void RefreshEXIFWindow() override;
  void UpdateMetadataEditors() override;
  void DisableMetadataWindows() override;
  // An IPTC or comment window would leave an edit for other pictures than aFiles.
  bool MetadataEditsLeft(const QStringList &aFiles) const;
  // The user cancelled leaving the metadata windows' edits, and the pictures
  // they are of cannot be selected again: the windows keep them meanwhile.
  bool fKeepMetadataEdits = false;
  QAction *ActionEXIFInfo = nullptr;
  QAction *ActionIPTCInfo = nullptr;
  QAction *ActionJpegComment = nullptr;
  // Asks for the image editor when none is set: the options dialog on its
  // first page unless a test replaces it.
  std::function<QString()> AskImageEditor;
  QAction *ActionRotateRight = nullptr;
  QAction *ActionRotateLeft = nullptr;
  QAction *ActionRotate180 = nullptr;
  QAction *ActionRotateReset = nullptr;
  QAction *ActionDelete = nullptr;
  QAction *ActionRename = nullptr;
  QAction *ActionNewFolder = nullptr;
  QAction *ActionOpen = nullptr;
  QAction *ActionEdit = nullptr;
  QAction *ActionProperties = nullptr;
  QAction *ActionMoviePosterFrame = nullptr;
  QAction *ActionDefaultFolderImage = nullptr;
  QAction *ActionRefreshThumbnail = nullptr;
  QMenu *MenuLossless = nullptr;
  QMenu *PopupItems = nullptr;
  QMenu *PopupFolders = nullptr;

  // ---- drag and drop, the clipboard (FrmImageExplorerDragDrop.cpp)
  QAction *ActionCut = nullptr;
  QAction *ActionCopy = nullptr;
  QAction *ActionPaste = nullptr;
  void ActionCopyCutExecute(bool aCut);
  void ActionPasteExecute();
  bool CanPaste() const;
  // The effect a drag of aData over the thumbnail view or the grid takes at
  // aPoint (the view's coordinates).
  TDropEffect FileViewDropEffect(const QMimeData &aData, const QPoint &aPoint, Qt::KeyboardModifiers aKeys,
                                 bool aGrid) const;
  // A drop onto the thumbnail view or the grid; (0, 0) is a paste.
  void FileViewDrop(const QMimeData &aData, TDropEffect aEffect, const QPoint &aPoint, bool aGrid);
  void DroppedPictureArrived(const QString &aFolder, const QString &aFile, bool aArrived);
  // Files dropped onto a folder-tree node.
  void FolderTreeDrop(const QStringList &aNames, const QString &aDropFolder, TDropEffect aEffect);
  // The full names marked cut by the last Cut.
  bool IsCutMarked(const QString &aFullName) const { return fCutMarks.contains(aFullName); }
  // Starts the download of a dropped picture's address into a file, and
  // calls aArrived once it is over; tests replace it.
  std::function<void(const QString &aURL, const QString &aFile, std::function<void(bool aArrived)> aArrived)>
      DownloadDroppedFile;

  // Counted for the debug lines and the tests: when the last load run started
  // and how long the last refresh took to show its first screen.
  int ThumbLoadRuns() const { return fThumbLoadRuns; }

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;
  void changeEvent(QEvent *aEvent) override;
  void moveEvent(QMoveEvent *aEvent) override;
  void resizeEvent(QResizeEvent *aEvent) override;
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
  void customEvent(QEvent *aEvent) override;

private:
  // life cycle (FrmImageExplorer.cpp)
  void FormCreate();
  void FormDestroy();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void AppMessage(int aMessage);
  void WMFormShown();
  void WMPerformCommandLineActions();
  void PerformDesignerCommandLineActions();
  void CreateInstanceServer();
  void InstanceConnection();
  void OpenThumbnailCache();
  void SetCaption();
  void SaveOptionsSoon();
  QTimer *fSaveOptionsTimer = nullptr;
  // controls (FrmImageExplorerLayout.cpp)
  void CreateControls();
  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateDocks();
  void CreateStatusBar();
  void CreateCentralArea();
  void SetThumbViewColors();
  void LoadToolbarLayout();
  void SaveToolbarLayout();
  // placement (FrmImageExplorerPlacement.cpp)
  void RestoreWindowPlace();
  void StoreWindowPlace();
  void SetSidePanelWidth();
  void FitWindowToInfoPanels();
  void ShowToolbars(bool aShow);
  void FullScreenMouseMove(const QPoint &aPos);
  // refresh (FrmImageExplorerRefresh.cpp)
  void ClearDisplay();
  void TellFolderGone(const QString &aGone, const QString &aShown, bool aEditLost);
  void ShowThumbs();
  void ThumbViewFindFiles(TThumbItems &aItems);
  void ThumbViewImageLoading(TThumbItem *aItem, bool &aDoLoad);
  void ThumbViewImageLoaded(TThumbItem *aItem);
  void ThumbViewBeforeLoadImages();
  void SaveLookedUpSizes();
  void ThumbViewAfterLoadImages();
  void ThumbCacheStep(const char *aVerb, const char *aWhere, const std::function<void()> &aStep);
  void SelectItemByID(int32_t aID);
  void SelectItemByFileName(const QString &aFileName);
  int32_t FocusedItemID() const;
  void DebugLine(const QString &aLine);
  // folders (FrmImageExplorerFolders.cpp)
  void CreateFolderTree();
  void BrowseFolderTree(const QString &aFolder);
  void FolderTreeSelectionChanged();
  void FolderTreeRefresh();
  void AddFolderToHistory(const QString &aFolder);
  void FolderHistoryChosen(const QString &aText);
  void FolderHistoryTyped(const QString &aText);
  // status bar (FrmImageExplorerStatus.cpp)
  void ShowFocusedItemInfo(TThumbItem *aItem);
  void ArrangeStatusItems();
  // Between the status items: after the count, the name, the file information.
  QFrame *fStatusSeparators[3] = {};
  void UpdateGridStatusbar();
  void ShowStatusCounts(const TStatusCounts &aCounts);
  // the details grid (FrmImageExplorerGrid.cpp)
  void CreateGrid();
  void CreateGridCommands(QMenu *aView);
  bool GridShown() const;
  // Counts and sizes of what is shown (FrmImageExplorerStatus.cpp).
  void ForEachShownFile(const std::function<void(int64_t aSize, bool aChecked)> &aFile) const;
  int64_t ShownFileSize() const;
  int CheckedItemsCount() const;
  void ReorderGrid();
  void KeepShownSelection(const QList<TExplorerItem> &aSelected, const TExplorerItem &aFocused);
  void LoadGridLayout();
  void SaveGridLayout();
  bool GridWheel(QWheelEvent *aEvent);
  // The thumbnail view or the grid has the focus, and no name is edited.
  bool FileViewHasFocus() const;
  QList<int> GridSelectedRows() const;
  QMenu *fPopupGridHeader = nullptr;
  QPoint fHeaderMenuPos;
  QList<QAction *> fGridColumnActions;
  bool fGridLayoutLoaded = false;
  // thumbnail info texts (FrmImageExplorerInfoTexts.cpp)
  void CreateInfoTextCommands(QMenu *aView);
  void FillInfoTextMenu();
  void InfoTextsChanged();
  void ThumbViewGetInfoText(TThumbItem *aItem, QString &aText);
  // view commands and keys (FrmImageExplorerView.cpp)
  void SelectNewItem();
  struct TDelayedStep {
    QTimer *Timer = nullptr;
    qint64 Due = 0;
    std::function<void()> Run;
  };
  void RequestDelayedStep(TDelayedStep &aStep, int aDelayMs);
  void DelayedStepTick(TDelayedStep &aStep);
  // A save of the panels or of a metadata window is asking or writing.
  bool MetadataSaveRunning() const;
  // A command over the selected pictures runs, its progress window serving
  // events: the delayed steps wait for its end.
  bool fBulkCommandRunning = false;
  bool ThumbViewWheel(QWheelEvent *aEvent);
  bool WindowKey(QKeyEvent *aEvent);
  bool ThumbViewKey(QKeyEvent *aEvent);
  void SwitchDebugMode() override;
  // file and folder operations (FrmImageExplorerFileOps.cpp and beside it)
  void CreateFileCommands();
  void CreateViewerCommands(QMenu *aImageMenu);
  void CreateMetadataCommands(QMenu *aImageMenu);
  void CreateImageInfoLinks();
  void ReopenMetadataWindows();
  QStringList SelectedImageFiles();
  void EnableFileCommands();
  bool FileOpsKey(QKeyEvent *aEvent);
  void ThumbViewCaptionEdited(TThumbItem *aItem, QString &aText);
  bool FolderTreeRename(const QString &aOldPath, const QString &aNewPath);
  // Names edited in place are answered before the view shows another folder
  // or the window closes: open editors commit, and their renames run now.
  void FinishNameEdits();
  bool fFinishingNameEdits = false;
  void ShowFolderPopup(const QPoint &aPos);
  bool PopupFolderInFileManager();
  void SelectAfterDelete(int aRememberedIndex);
  // Those of aItems whose files are gone leave the view and the folder
  // model; the selection goes to what stands at aRemembered then. False
  // when none is gone.
  bool DropGoneItems(const QList<TExplorerItem> &aItems, int aRemembered);
  // F2 and "Rename": the name editor, or at once why the name cannot change.
  void EditFocusedName();
  void EditFolderTreeName(const QModelIndex &aNode);
  // Says why aPath may not be renamed; true when it may.
  bool NameMayChange(const QString &aPath);
  // selection (FrmImageExplorerSelection.cpp)
  bool StepToImage(void (TFormImageExplorer::*aStep)(), bool (TFormImageExplorer::*aAtEnd)() const);
  void StepFocus(int aStep);
  void MoveKeySelectsFocused(const QKeyEvent *aEvent);
  std::unique_ptr<TThumbItemView> fThumbItems;
  std::unique_ptr<TGridItemView> fGridItems;
  // panels (FrmImageExplorerPanels.cpp) and preview (FrmImageExplorerPreview.cpp)
  void CreateInfoPanels();
  QWidget *CreateImageInfoPanel();
  QWidget *CreateFolderInfoPanel();
  void TitleEdited(QPlainTextEdit *aMemo);
  void MultiBoxClicked(QCheckBox *aBox);
  void PassTitleToViewer(QPlainTextEdit *aMemo);
  void FolderPanelEdited();
  void FolderSelectedClicked(bool aChecked);
  void BrowseDefaultImage();
  void BrowseCustomStyle();
  void ArrangeInfoPanels();
  void LimitInfoPanelArea();
  void ScrollPanelIntoView(QWidget *aPanel);
  void PlaceFolderPanelBelowImagePanel();
  void SetStorageHints();
  void CreatePreview();
  void CreatePreviewPopup();
  // the remaining menus, toolbars and hints (FrmImageExplorerCommands.cpp)
  void CreateCommands();
  void CreateToolsMenu();
  void CreateDatabaseMenu();
  void CreateHelpMenu();
  void CreateDebugMenu();
  void CreateBookmarksPanel();
  // e-mail of pictures and the update check (FrmImageExplorerMailUpdate.cpp)
  void CreateEmailCommand(QMenu *aTools);
  void ShowEmailImages();
  void CreateUpdateCommand(QMenu *aHelp);
  void CheckForUpdatesAtStart();
  void CancelUpdate();
  QAction *ActionEmailImages = nullptr;
  std::shared_ptr<TKelnoUpdater> fKelnoUpdater;
  void CustomizeToolbars();
  static QString ToolbarButtonsValue(const QToolBar &aToolbar);
  // The toolbars' own buttons for shared commands and the drop-downs.
  QAction *fToolbarWebPages = nullptr;
  QAction *fToolbarEmail = nullptr;
  QAction *fToolbarLayout = nullptr;
  QAction *fToolbarRotate = nullptr;
  void CreateThumbnailSizeMenu();
  // The customizer's extra "Rename" button.
  QAction *fActionRenameButton = nullptr;
  void EnablePopupItems();
  void SwitchSideBar(QDockWidget *aDock, QDockWidget *aOther);
  TTitlePopupMenu *fTitlePopupMenu = nullptr;
  // check marks (FrmImageExplorerCheckMarks.cpp)
  void CreateCheckMarkControls();
  void ThumbViewCheckedChange(TThumbItem *aItem);
  // Runs aStore in one transaction on the image database and one on the
  // folder model; on a failure both roll back, the view shows the stored
  // marks again and the user is told. Nested calls join the outer one.
  bool StoreCheckMarks(const std::function<void()> &aStore);
  void SaveItemChecked(int32_t aID, bool aIsImage, bool aChecked);
  void ShowStoredCheckMarks();
  void PassCheckMarksToGallery();
  void CheckSelectedGridRows(TCheckType aCheckType);
  // sorting (FrmImageExplorerSort.cpp)
  void CreateSortControls();
  void ImageSortCommand(TImagesSortType aSortType, const QString &aFieldName);
  void SaveSortInfo();
  void UpdateSortedIDs();

  // drag and drop, the clipboard (FrmImageExplorerDragDrop.cpp)
  void CreateDragDrop();
  bool DragDropEvent(QObject *aWatched, QEvent *aEvent);
  void StartFileDrag(QWidget *aSource, const QStringList &aNames);
  void SetDragCursors(bool aScrolling);
  void DragScroll(QWidget *aView, const QPoint &aPoint);
  void StopDragScroll();
  void SetCutMarks(const QStringList &aNames);
  QPoint fDragPoint{-1, -1};
  QTimer *fDragScrollTimer = nullptr;
  QPointer<QWidget> fDragScrollView;
  QPointer<QDrag> fActiveDrag;
  QSet<QString> fCutMarks;

  TFolderInfo fCurrentFolder;
  std::unique_ptr<TThumbnailCache> fThumbnailCache;
  std::unique_ptr<QLocalServer> fInstanceServer;
  QString fImageExplorerCaption;
  QString fSearchFilter;
  QString fNewDir;
  QString fLoadedPreviewFile;
  int64_t fTotalFileSize = 0;
  bool fFormShown = false;
  // The window had no place of its own when first shown.
  bool fFirstPlacement = false;
  bool fShowAtStart = true;
  bool fIsFullScreen = false;
  Qt::WindowStates fStateBeforeFullScreen;
  QRect fNormalGeometry; // of the normal window, before full screen
  bool fCheckingImages = false;
  bool fCheckMarkBatch = false;
  bool fColHeaderClicked = false;
  bool fSortingImages = false;
  QList<QAction *> fImageSortActions, fFolderSortActions;
  QAction *fActionSortForward = nullptr, *fActionSortReversed = nullptr;
  QAction *fActionFoldersForward = nullptr, *fActionFoldersReversed = nullptr;
  bool fCacheUpdateOpen = false;
  // Sizes the cache look-ups of a load run found, for the model in one go
  // once the first screen is painted (or before the model is read or built
  // again).
  std::vector<TDataModIE::TPictureSize> fLookedUpSizes;
  bool fFullScreenToolbarsHidden = false;
  QPoint fMousePos{-1, -1};
  TDelayedStep fPanelUpdate;
  TDelayedStep fPreviewUpdate;
  QTimer *fHideTimer = nullptr;
  QElapsedTimer fClock;
  qint64 fTickSetGUIStart = 0;
  qint64 fTickLoadImagesStart = 0;
  int fThumbLoadRuns = 0;
  QString fPopupFolder; // the folder pop-up menu's node

  // ---- files renamed outside in the folder shown (FrmImageExplorerWatch.cpp)
  void WatchFolderShown();
  void FolderShownChanged();
  void FollowRenamesOutside();
  void TakeFolderMoves(const TFolderMoves &aMoves);
  // Pictures whose file another's took the place of, by the picture that took it (-1: none).
  void DropGonePictures(const QHash<int32_t, int32_t> &aTakerOf);
  QFileSystemWatcher *fFolderWatcher = nullptr;
  TFolderRenames fFolderRenames;
  bool fRenamesDue = false;
};
