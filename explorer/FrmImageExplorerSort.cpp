// Sorting and filtering: the sort commands and their menus, the status
// bar's sort controls, clicks on the details grid's column headers, the
// re-sort of the items shown, and the file filter.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/ExplorerSortCommands.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace {

// "Forward" and "Reversed" at the end of a sort menu.
std::pair<QAction *, QAction *> AddDirections(QMenu *aMenu, QObject *aOwner, const std::function<void(bool)> &aSet)
{
  aMenu->addSeparator();
  // The group is exclusive: checking one direction unchecks the other, so SetSortGUI() has to
  // check only the one in force.
  auto *lGroup = new QActionGroup(aOwner);
  QAction *lActions[2] = {};
  for (bool lReversed : {false, true}) {
    QAction *a = aMenu->addAction(lReversed ? QStringLiteral("Reversed") : QStringLiteral("Forward"));
    a->setCheckable(true);
    lGroup->addAction(a);
    // triggered comes from the user's choice and not from setChecked(), so SetSortGUI() can move
    // the check mark without starting a sort. aSet is copied because the connection outlives this
    // call.
    QObject::connect(a, &QAction::triggered, aOwner, [aSet, lReversed] { RunGuarded([&] { aSet(lReversed); }); });
    // The bool is the index: Forward lands at 0 and Reversed at 1, the order of the returned pair.
    lActions[lReversed] = a;
  }
  return {lActions[0], lActions[1]};
}

} // namespace

// ---- controls

void TFormImageExplorer::CreateSortControls()
{
  MenuSortImages = new QMenu(QStringLiteral("Sort Images"), this);
  auto *lImages = new QActionGroup(this);
  for (const TImageSortCommand &c : ImageSortCommands()) {
    QAction *a = MenuSortImages->addAction(QLatin1String(c.Caption));
    a->setCheckable(true);
    lImages->addAction(a);
    // Type and field are copied for the connection below, which runs long after this loop has
    // ended.
    const TImagesSortType lType = c.SortType;
    const QString lField = QLatin1String(c.FieldName);
    connect(a, &QAction::triggered, this,
            [this, lType, lField] { RunGuarded([&] { ImageSortCommand(lType, lField); }); });
    // Kept in the order of ImageSortCommands(), because SetSortGUI() finds the action of a command
    // by its index. The folder actions below follow the same rule.
    fImageSortActions << a;
  }
  std::tie(fActionSortForward, fActionSortReversed) =
      AddDirections(MenuSortImages, this, [this](bool aReversed) { SetReversedSorting(aReversed); });

  MenuSortFolders = new QMenu(QStringLiteral("Sort Folders"), this);
  auto *lFolders = new QActionGroup(this);
  for (const TFolderSortCommand &c : FolderSortCommands()) {
    QAction *a = MenuSortFolders->addAction(QLatin1String(c.Caption));
    a->setCheckable(true);
    lFolders->addAction(a);
    const TFoldersSortType lType = c.SortType;
    connect(a, &QAction::triggered, this, [this, lType] { RunGuarded([&] { SortSubFolders(lType); }); });
    fFolderSortActions << a;
  }
  std::tie(fActionFoldersForward, fActionFoldersReversed) =
      AddDirections(MenuSortFolders, this, [this](bool aReversed) { SetFoldersReversedSorting(aReversed); });

  // In the View menu after "Folders".
  QMenu *lView = nullptr;
  for (QAction *a : menuBar()->actions())
    if (a->menu() && a->menu()->actions().contains(ActionViewSubFolders))
      lView = a->menu();
  if (lView) {
    const QList<QAction *> lItems = lView->actions();
    // When the "Folders" action is the last of its menu, value() gives null, and inserting before
    // null appends. Both menus go before the same action, so Sort Images ends up above Sort
    // Folders.
    QAction *lAfter = lItems.value(lItems.indexOf(ActionViewSubFolders) + 1);
    lView->insertMenu(lAfter, MenuSortImages);
    lView->insertMenu(lAfter, MenuSortFolders);
  }

  // The status bar's sort menu and direction button, before the size track bar.
  ButtonSortImages = new QToolButton(this);
  ButtonSortImages->setObjectName(QStringLiteral("ButtonSortImages"));
  ButtonSortImages->setMenu(MenuSortImages);
  ButtonSortImages->setPopupMode(QToolButton::InstantPopup);
  ButtonSortImages->setAutoRaise(true);
  ButtonSortReversed = new QToolButton(this);
  ButtonSortReversed->setObjectName(QStringLiteral("ButtonSortReversed"));
  ButtonSortReversed->setToolTip(QStringLiteral("Sort images reversed"));
  ButtonSortReversed->setAutoRaise(true);
  connect(ButtonSortReversed, &QToolButton::clicked, this, [this] {
    RunGuarded([this] {
      // Clicks are ignored while the controls are being set or a re-sort is running.
      if (!SettingGUI && !fSortingImages)
        SetReversedSorting(!fCurrentFolder.ImageSort.Reversed);
    });
  });
  // Between the status text and the thumbnail size.
  statusBar()->removeWidget(TrackBarThumbSize);
  // Permanent widgets stand in the order they are added, so the track bar was taken out above to
  // come after the two buttons. removeWidget() hides it, hence the show() for each.
  for (QWidget *w : {static_cast<QWidget *>(ButtonSortImages), static_cast<QWidget *>(ButtonSortReversed),
                     static_cast<QWidget *>(TrackBarThumbSize)}) {
    statusBar()->addPermanentWidget(w);
    w->show();
  }

  // A click on a header sorts by its column; the header takes clicks only when told.
  Grid->header()->setSectionsClickable(true);
  connect(Grid->header(), &QHeaderView::sectionClicked, this,
          [this](int aColumn) { RunGuarded([&] { GridHeaderClicked(aColumn); }); });
  EditSearch->setToolTip(QStringLiteral("Filter files. Hit return to filter. (Ctrl+K)"));
  SetSortGUI();
}

// ---- sort commands

void TFormImageExplorer::ImageSortCommand(TImagesSortType aSortType, const QString &aFieldName)
{
  QString lField = aFieldName;
  const bool lExif = aSortType == istEXIF, lIPTC = aSortType == istIPTC;
  if (lExif || lIPTC) {
    // When the folder is already sorted by this kind of field, the choice starts from the field in
    // use.
    if (fCurrentFolder.ImageSort.SortType == aSortType)
      lField = fCurrentFolder.ImageSort.FieldName;
    if (!(lExif ? SelectExifField(lField) : SelectIPTCField(lField))) {
      SetSortGUI(); // the menu's check mark goes back
      return;
    }
  }
  SortImages(aSortType, lField);
}

void TFormImageExplorer::SaveSortInfo()
{
  if (DataModule1)
    DataModule1->SaveSortInfo(fCurrentFolder);
}

void TFormImageExplorer::SortImages(TImagesSortType aSortType, const QString &aSortFieldName)
{
  TWaitCursor lWait;
  // Edits still open in the info panel are saved before the order changes, so that they can count
  // in the new order.
  ImageInfo->SaveChanges();
  TImageSortInfo &s = fCurrentFolder.ImageSort;
  // Must come before the type and field are overwritten: the new direction is worked out from the
  // old sort, the one asked for and whether a header was clicked.
  s.Reversed = ImageSortReversedAfter(s, aSortType, aSortFieldName, fColHeaderClicked);
  s.SortType = aSortType;
  // Sort types without a field pass an empty name, and the folder keeps the field name it had.
  if (!aSortFieldName.isEmpty())
    s.FieldName = aSortFieldName;
  SaveSortInfo();
  RefreshSortOrder();
}

void TFormImageExplorer::SortSubFolders(TFoldersSortType aFoldersSortType)
{
  TWaitCursor lWait;
  // Choosing a folder sort always starts forward; only SetFoldersReversedSorting() turns it round
  // afterwards.
  fCurrentFolder.FoldersSortReversed = false;
  fCurrentFolder.FoldersSortType = aFoldersSortType;
  SaveSortInfo();
  RefreshSortOrder();
}

void TFormImageExplorer::SetReversedSorting(bool aReversed)
{
  fCurrentFolder.ImageSort.Reversed = aReversed;
  SaveSortInfo();
  RefreshSortOrder();
}

void TFormImageExplorer::SetFoldersReversedSorting(bool aReversed)
{
  fCurrentFolder.FoldersSortReversed = aReversed;
  SaveSortInfo();
  RefreshSortOrder();
}

void TFormImageExplorer::GridHeaderClicked(int aColumn)
{
  const TCustomDBFieldList lNone;
  const THeaderSort h = HeaderClickSort(aColumn, DataModIE ? DataModIE->CustomDBFields : lNone);
  if (!h.Sortable)
    return;
  // SortImages() reads the flag for the direction, and RefreshSortOrder() clears it at its end. It
  // is therefore already false when SortSubFolders() does its own re-sort below.
  fColHeaderClicked = true; // ends with the re-sort
  SortImages(h.ImageSort, h.FieldName);
  if (h.SortFolders)
    SortSubFolders(h.FolderSort);
}

// ---- the order shown

// Files in the filtered order; folders are always all shown, so their order
// covers all of them.
void TFormImageExplorer::UpdateSortedIDs()
{
  if (!DataModIE)
    return;
  // Must run before anything asks for FileSortIndex() or FolderSortIndex(), which give the places
  // in the lists made here.
  DataModIE->UpdateSortedFileIDs(fCurrentFolder, fSearchFilter);
  DataModIE->UpdateSortedFolderIDs(fCurrentFolder.FoldersSortType, fCurrentFolder.FoldersSortReversed, QString());
}

void TFormImageExplorer::RefreshSortOrder()
{
  // Set for the whole run, so that the direction button does not start another re-sort in the
  // middle of this one.
  TFlagGuard lSorting(fSortingImages);
  // A destructor clears the header click, so it ends also when the re-sort throws and can't affect
  // the next sort command.
  struct TEndHeaderClick {
    bool &Clicked;
    ~TEndHeaderClick() { Clicked = false; }
  } lEnd{fColHeaderClicked};
  QElapsedTimer lClock;
  lClock.start();
  SetSortGUI();
  UpdateSortedIDs();
  // restart() returns the time so far and starts again: the first figure covers SetSortGUI() and
  // UpdateSortedIDs(), the last one only the reordering of the view, whatever its label says.
  if (DebugMode)
    DebugLine(QStringLiteral("Query: %1").arg(lClock.restart()));
  if (GridShown())
    ReorderGrid();
  else if (DataModIE && ThumbView->Items().Count() > 1) {
    const TDataModIE &m = *DataModIE;
    // The key carries IsFolder beside the index because folders and files take their indexes from
    // separate lists, so the index alone would not tell them apart.
    const auto lOrder = [&m](const TThumbItem &i) {
      return TItemOrder{i.IsFolder, i.IsFolder ? m.FolderSortIndex(i.ID) : m.FileSortIndex(i.ID)};
    };
    ThumbView->SortItems(
        [&](const TThumbItem &a, const TThumbItem &b) { return ItemComesBefore(lOrder(a), lOrder(b)); });
  }
  if (DebugMode)
    DebugLine(QStringLiteral("SetSortGUI: %1").arg(lClock.elapsed()));
}

void TFormImageExplorer::SetSortGUI()
{
  if (!MenuSortImages)
    return; // the controls are not made yet
  // Tells handlers that the changes below come from the program; the direction button, for one,
  // then ignores a click.
  TFlagGuard lSetting(SettingGUI);
  const TImageSortInfo &s = fCurrentFolder.ImageSort;
  const QString lLabel = ImageSortLabel(s);
  if (lLabel.isEmpty())
    InternalError(QStringLiteral("Unknown sort type in SetSortGUI()"));
  const std::span<const TImageSortCommand> lCommands = ImageSortCommands();
  for (size_t i = 0; i < lCommands.size(); ++i) {
    const TImageSortCommand &c = lCommands[i];
    QAction *a = fImageSortActions[qsizetype(i)];
    // The EXIF or IPTC entry in use shows the label of the current sort; the one not in use gets
    // its plain caption back.
    if (c.SortType == istEXIF || c.SortType == istIPTC)
      a->setText(c.SortType == s.SortType ? lLabel : QLatin1String(c.Caption));
    if (c.SortType == s.SortType)
      a->setChecked(true);
  }
  ButtonSortImages->setText(QStringLiteral("Sort ") + lLabel);
  // These controls may not exist yet; the one pointer is tested for the whole group.
  if (BoxSortImages) {
    BoxSortImages->setText(lLabel);
    BoxSortFolders->setText(QLatin1String(FindFolderSortCommand(fCurrentFolder.FoldersSortType)
                                              ? FindFolderSortCommand(fCurrentFolder.FoldersSortType)->Caption
                                              : ""));
    ButtonFolderSortImagesReversed->setIcon(SortDirectionIcon(s.Reversed));
    ButtonFolderSortFoldersReversed->setIcon(SortDirectionIcon(fCurrentFolder.FoldersSortReversed));
  }
  (s.Reversed ? fActionSortReversed : fActionSortForward)->setChecked(true);
  ButtonSortReversed->setIcon(SortDirectionIcon(s.Reversed));
  ButtonSortReversed->setText(s.Reversed ? QStringLiteral("Z-A") : QStringLiteral("A-Z"));
  const TCustomDBFieldList lNone;
  const int lColumn = SortGridColumn(s, DataModIE ? DataModIE->CustomDBFields : lNone);
  // A sort that no grid column shows gives a negative column, and the indicator is hidden. Setting
  // it is no header click, so no sort starts.
  Grid->header()->setSortIndicatorShown(lColumn >= 0);
  Grid->header()->setSortIndicator(lColumn, s.Reversed ? Qt::DescendingOrder : Qt::AscendingOrder);

  const TFolderSortCommand *f = FindFolderSortCommand(fCurrentFolder.FoldersSortType);
  if (!f)
    InternalError(QStringLiteral("Unknown CurrentFolder.FoldersSortType in SetSortGUI()"));
  // The distance from the first command is the index of the action: the third command gives 2.
  // This holds only while f points into FolderSortCommands() and the actions were added in that
  // order.
  fFolderSortActions[qsizetype(f - FolderSortCommands().data())]->setChecked(true);
  (fCurrentFolder.FoldersSortReversed ? fActionFoldersReversed : fActionFoldersForward)->setChecked(true);
}

// ---- filter

// What the filter hides is let go; what stays shown stays selected. The
// panels and the preview follow at once, the viewer through the folder
// model's notice: an edit typed now goes to a picture the user sees.
void TFormImageExplorer::FilterFiles()
{
  TWaitCursor lWait;
  // Saved before the filter changes, while the edited picture is still the one selected.
  ImageInfo->SaveChanges();
  // Taken as items and not as indexes, since the filter moves items to other places;
  // KeepShownSelection() looks them up again by ID and kind.
  const QList<TExplorerItem> lSelected = ItemView().SelectedItems();
  const TExplorerItem lFocused = ItemView().Focused();
  fSearchFilter = EditSearch->text();
  UpdateSortedIDs();
  {
    // The flag ends with this block, so the panels and windows are updated with it released.
    TFlagGuard lSetting(SettingGUI);
    if (GridShown())
      ReorderGrid();
    else
      ShowThumbs();
    KeepShownSelection(lSelected, lFocused);
  }
  UpdatePanelsAndWindows();
}

// As when a view is filled, the first item is selected when nothing of the
// selection is left.
void TFormImageExplorer::KeepShownSelection(const QList<TExplorerItem> &aSelected, const TExplorerItem &aFocused)
{
  TExplorerItemView &v = ItemView();
  QList<int> lShown;
  // An item that the filter hides has no index (below 0) and drops out of the selection.
  for (const TExplorerItem &i : aSelected)
    if (const int n = v.IndexOfItem(i.ID, i.IsFolder); n >= 0)
      lShown << n;
  // The items come in the old display order, which need not be the new one: places found as 3, 0
  // are passed on as 0, 3.
  std::sort(lShown.begin(), lShown.end());
  const int lFocused = v.IndexOfItem(aFocused.ID, aFocused.IsFolder);
  // With nothing left of the selection, the focused item is selected if it is still shown, else
  // the first.
  if (lShown.isEmpty() && v.Count() > 0)
    lShown << std::max(lFocused, 0);
  // A hidden focus moves to the first selected item; in an empty view the list is empty and the
  // focus is -1.
  v.Select(lShown, lFocused >= 0 ? lFocused : lShown.value(0, -1));
}
