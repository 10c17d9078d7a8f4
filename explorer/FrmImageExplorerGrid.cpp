// The details grid: its rows over the folder model, the column commands,
// the chosen EXIF and IPTC columns, the stored column layout, and the
// grid's keys and wheel.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/ListInfoText.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwRenameSelection.h"
#include "database/DataModIE.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/FrmSelectEXIFFields.h"
#include "metadata/FrmSelectIPTCFields.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// The dialog works on the caller's list through a pointer, so aFields counts only when the answer
// is true; after a cancel the caller has to ignore it. The file name goes to the EXIF dialog
// alone.
bool AskColumns(QWidget *aParent, QStringList &aFields, const QString &aFileName, TDBCustomExifFieldType aKind)
{
  if (aKind == dbftIPTC) {
    TFormSelectIPTCFields lForm(aParent);
    lForm.FieldNames = &aFields;
    lForm.AllowDragToOrder = false;
    return lForm.exec() == QDialog::Accepted;
  }
  TFormSelectEXIFFields lForm(aParent);
  lForm.EXIFFieldNames = &aFields;
  lForm.EXIFFileFullname = aFileName;
  lForm.AllowDragToOrder = false;
  return lForm.exec() == QDialog::Accepted;
}

// A name editor starts with the name selected, not its extension. The view
// selects the whole text once the editor is set up, so this comes after.
class TGridNameDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setEditorData(QWidget *aEditor, const QModelIndex &aIndex) const override
  {
    QStyledItemDelegate::setEditorData(aEditor, aIndex);
    auto *lEdit = qobject_cast<QLineEdit *>(aEditor);
    const auto *lModel = qobject_cast<const TGridModel *>(aIndex.model());
    // An editor that is no line edit, or an index of another model, keeps the selection the view
    // gives it.
    if (!lEdit || !lModel)
      return;
    const int lLength = RenameSelectionLength(lEdit->text(), !lModel->Row(aIndex.row()).IsFile);
    // The editor is the timer's context object: if it closes before the event loop comes round,
    // the call is dropped and the pointer is not used.
    QTimer::singleShot(0, lEdit, [lEdit, lLength] { lEdit->setSelection(0, lLength); });
  }
};

} // namespace

void TFormImageExplorer::CreateGrid()
{
  GridModel = new TGridModel(this);
  GridModel->FileIcon = DesktopIcon({"image-x-generic", "text-x-generic"});
  GridModel->FolderIcon = DesktopIcon({"folder"});
  // The new name stays in the old folder: "/a/b.jpg" renamed to "c.jpg" gives "/a/c.jpg". The
  // result starts as false, so a Rename that ends in an exception is not reported as done.
  GridModel->OnRename = [this](const TGridData &aRow, const QString &aFullName, const QString &aName) {
    bool lRenamed = false;
    RunGuarded([&] { lRenamed = Rename(aRow.ID, aFullName, QDir(QFileInfo(aFullName).path()).filePath(aName)); });
    return lRenamed;
  };
  GridModel->OnChecked = [this](const TGridData &aRow, bool aChecked) {
    // Marks that the program sets itself come through here too; the two flags keep them from being
    // stored again or spread over the selection.
    if (SettingGUI || fCheckingImages)
      return;
    RunGuarded([&] {
      StoreCheckMarks([&] {
        SetCheckedItem(aRow.ID, aRow.IsFile, aChecked);
        // A mark changed on a selected row goes to the whole selection; on a row outside the
        // selection it changes that row alone.
        if (GridSelectedRows().contains(GridModel->RowOfID(aRow.ID)))
          CheckSelectedImages(aChecked ? ctCheck : ctUncheck);
      });
      UpdateStatusbar();
    });
  };
  // The model comes before the header and selection code below: the header has no sections to size
  // without it, and setModel makes the selection model that the connections use.
  Grid->setModel(GridModel);
  fGridItems = std::make_unique<TGridItemView>(*Grid, *GridModel);
  fThumbItems = std::make_unique<TThumbItemView>(*ThumbView);
  Grid->setItemDelegate(new TGridNameDelegate(Grid));
  Grid->setRootIsDecorated(false);
  Grid->setUniformRowHeights(true);
  Grid->setAllColumnsShowFocus(true);
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Wheel and mouse events arrive at the viewport, key events at the grid itself, so the filter
  // sits on both.
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  QHeaderView *lHeader = Grid->header();
  lHeader->setSectionsMovable(true);
  lHeader->setStretchLastSection(false);
  lHeader->setContextMenuPolicy(Qt::CustomContextMenu);
  lHeader->setMaximumSectionSize(kGridMaxColumnWidth);
  const std::span<const TGridColumnDef> lColumns = GridFixedColumns();
  for (size_t c = 0; c < lColumns.size(); ++c) {
    lHeader->resizeSection(int(c), lColumns[c].Width);
    lHeader->setSectionHidden(int(c), !lColumns[c].ShownAtFirst);
  }
  // Both signals are needed: the current row can move without a change of selection, and Ctrl with
  // a click can change the selection alone. A plain click may raise both. SettingGUI holds them
  // back while the program sets the rows.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!SettingGUI)
      RunGuarded([this] { SelectNewItem(); });
  });
  connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!SettingGUI)
      RunGuarded([this] { SelectNewItem(); });
  });
  connect(Grid, &QTreeView::doubleClicked, this, [this] { RunGuarded([this] { ExecDefaultAction(); }); });
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPos) {
    if (!fGridItems->Editing() && PopupItems)
      PopupItems->popup(Grid->viewport()->mapToGlobal(aPos));
  });
  connect(lHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPos) {
    // The menu opens without waiting, so the place of the click is kept for "Auto Size Column",
    // which finds its column from it.
    fHeaderMenuPos = aPos;
    fPopupGridHeader->popup(Grid->header()->mapToGlobal(aPos));
  });
}

// Runs after CreateGrid, as the check marks are read from the header. The column actions are
// shared by the View menu and the header's popup, so one check mark serves both.
void TFormImageExplorer::CreateGridCommands(QMenu *aView)
{
  MenuGridColumns = aView->addMenu(QStringLiteral("Grid Columns"));
  fPopupGridHeader = new QMenu(this);
  for (const TGridColumnCommand &c : GridColumnCommands()) {
    QAction *a = new QAction(QLatin1String(c.Caption), this);
    a->setCheckable(true);
    a->setChecked(!Grid->header()->isSectionHidden(c.Column));
    const int lColumn = c.Column;
    // Uses triggered, not toggled: setChecked does not raise it, so code that brings a check mark
    // up to date does not switch the column again.
    connect(a, &QAction::triggered, this,
            [this, a, lColumn] { RunGuarded([&] { InvertColumnVisibility(a, lColumn); }); });
    MenuGridColumns->addAction(a);
    fPopupGridHeader->addAction(a);
    // The list keeps the order of GridColumnCommands; LoadGridLayout finds an action's column by
    // its place in the list.
    fGridColumnActions << a;
  }
  ActionSelectEXIFColumns =
      AddCommand(this, QStringLiteral("Select EXIF Columns ..."), {}, [this] { SelectMetadataColumns(dbftExif); });
  ActionSelectIPTCColumns =
      AddCommand(this, QStringLiteral("Select IPTC Columns ..."), {}, [this] { SelectMetadataColumns(dbftIPTC); });
  ActionAutoSizeAllColumns = AddCommand(this, QStringLiteral("Auto Size All Columns"), {}, [this] {
    for (int c = 0; c < GridModel->columnCount(); ++c)
      AutoSizeColumn(c);
  });
  for (QMenu *m : {MenuGridColumns, fPopupGridHeader}) {
    m->addSeparator();
    m->addActions({ActionSelectEXIFColumns, ActionSelectIPTCColumns, ActionAutoSizeAllColumns});
  }
  fPopupGridHeader->addAction(AddCommand(this, QStringLiteral("Auto Size Column"), {}, [this] {
    // The last section is not stretched, so a click can land right of the columns; logicalIndexAt
    // then gives -1 and nothing is sized.
    const int lColumn = Grid->header()->logicalIndexAt(fHeaderMenuPos);
    if (lColumn >= 0)
      AutoSizeColumn(lColumn);
  }));
}

bool TFormImageExplorer::GridShown() const
{
  return Settings.ImageViewType == ivtGrid;
}

void TFormImageExplorer::FillGrid(bool aSort)
{
  // Cleared first, so the total is zero and not that of the last folder when there is no data
  // module.
  fTotalFileSize = 0;
  if (!DataModIE) {
    GridModel->Clear();
    return;
  }
  if (aSort)
    UpdateSortedIDs();
  GridModel->Fill(DataModIE, Settings.ShowSubFolders);
  // The rows left out by the filter lie at the end: with 10 rows and the first hidden one at 7,
  // rows 7 to 9 are hidden here.
  for (int r = GridModel->FirstHiddenRow(); r < GridModel->rowCount(); ++r)
    Grid->setRowHidden(r, {}, true);
  fTotalFileSize = ShownFileSize();
  if (GridModel->rowCount() > 0) {
    // The first row is selected under SettingGUI, so filling the grid does not start SelectNewItem
    // through the selection signals.
    TFlagGuard lSetting(SettingGUI);
    fGridItems->SelectOnly(0);
  }
}

// The rows follow the model's order; hidden rows stay the ones the filter
// left out, and none of them stays selected.
void TFormImageExplorer::ReorderGrid()
{
  GridModel->Reorder();
  // Each row is set either way, since a row hidden before may be shown in the new order.
  for (int r = 0; r < GridModel->rowCount(); ++r)
    Grid->setRowHidden(r, {}, GridModel->RowHidden(r));
  fTotalFileSize = ShownFileSize();
  const QModelIndexList lSelected = Grid->selectionModel()->selectedRows();
  // SelectedIndexes leaves out hidden rows and FocusedIndex gives -1 for one, so selecting their
  // results again lets the hidden rows go. With no hidden row selected, the selection is not
  // touched and raises no signal.
  if (std::any_of(lSelected.cbegin(), lSelected.cend(),
                  [this](const QModelIndex &i) { return GridModel->RowHidden(i.row()); }))
    fGridItems->Select(fGridItems->SelectedIndexes(), fGridItems->FocusedIndex());
}

int TFormImageExplorer::GetFileIndexFromNode(int aRow) const
{
  return GridModel->GetFileIndexFromNode(aRow);
}

bool TFormImageExplorer::GridColumnVisible(int aColumnIndex) const
{
  return !Grid->header()->isSectionHidden(aColumnIndex);
}

void TFormImageExplorer::InvertColumnVisibility(QAction *aAction, int aColumnIndex)
{
  // The header decides, not the check mark, which a click has already turned; the action is then
  // set to match and may be null.
  const bool lShow = !GridColumnVisible(aColumnIndex);
  Grid->header()->setSectionHidden(aColumnIndex, !lShow);
  if (aAction)
    aAction->setChecked(lShow);
  // The folder model reads the comments only when asked to.
  if (lShow && aColumnIndex == gcJPEGComment)
    SetGUIKeepSelection(fCurrentFolder.FullName, rtAll);
}

void TFormImageExplorer::AutoSizeColumn(int aColumn)
{
  Grid->resizeColumnToContents(aColumn);
  // The fitted width is read back and capped, so one long text cannot make a column wider than the
  // limit.
  Grid->header()->resizeSection(aColumn, std::min(Grid->header()->sectionSize(aColumn), kGridMaxColumnWidth));
}

void TFormImageExplorer::CreateCustomGridColumns()
{
  // Once the form is shown, columns change through UpdateEXIF_IPTC_GridColumns instead.
  if (fFormShown)
    return;
  if (!DataModIE)
    InternalError(QStringLiteral("DatamodIE = nil in CreateCustomGridColumns."));
  // The count from before tells the new columns from the old: with 12 before and 15 after, columns
  // 12 to 14 get the first width.
  const int lFirst = GridModel->columnCount();
  GridModel->CreateCustomGridColumns(DataModIE->CustomDBFields);
  for (int c = lFirst; c < GridModel->columnCount(); ++c)
    Grid->header()->resizeSection(c, kGridMetadataWidth);
}

void TFormImageExplorer::SelectMetadataColumns(TDBCustomExifFieldType aKind)
{
  if (!DataModIE)
    return;
  QStringList lFields;
  if (aKind == dbftIPTC)
    DataModIE->GetIPTCFieldNames(lFields);
  else
    DataModIE->GetEXIFFieldNames(lFields);
  // MemImageInfo is one shared record, and other calls load other items into it, so the focused
  // item is located right before its file name is read.
  DBLocateFocusedItem();
  const QString lFile = DataModIE->MemImageInfo.FullFilename;
  // A handler in AskMetadataColumns takes the place of the dialogs and answers in the same way:
  // the list changed in place, and true to accept it.
  const bool lOK =
      AskMetadataColumns ? AskMetadataColumns(lFields, lFile, aKind) : AskColumns(this, lFields, lFile, aKind);
  if (!lOK)
    return;
  UpdateEXIF_IPTC_GridColumns(lFields, aKind);
  // The folder is read again so that the new columns get their values; the selection is kept.
  SetGUIKeepSelection(fCurrentFolder.FullName, rtAll);
}

// Needs a data module, which SelectMetadataColumns has checked. The steps keep their order:
// dropped columns leave the grid and the threads end before the tables are made anew, and the
// columns are linked last, to the fields of the new tables.
void TFormImageExplorer::UpdateEXIF_IPTC_GridColumns(const QStringList &aNewEXIFFields,
                                                     TDBCustomExifFieldType aFieldType)
{
  WriteColumnListFile(ColumnListFileName(aFieldType), aNewEXIFFields);
  GridModel->RemoveColumnsNotIn(aFieldType, aNewEXIFFields);
  FreeAndWaitForThreads(0);
  DataModIE->RecreateMemTables();
  // LinkColumns gives the columns to be sized; the others keep the width the user gave them.
  for (int c : GridModel->LinkColumns(DataModIE->CustomDBFields))
    Grid->header()->resizeSection(c, kGridMetadataWidth);
}

// ---- the stored layout

std::vector<TGridColumn> TFormImageExplorer::GridLayout() const
{
  std::vector<TGridColumn> r;
  const QHeaderView *h = Grid->header();
  for (int c = 0; c < GridModel->columnCount(); ++c) {
    TGridColumn g;
    g.Caption = GridModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    g.Index = c;
    // Index is the column's fixed number in the model and Position its place on screen; they
    // differ once the user has moved a column.
    g.Position = h->visualIndex(c);
    g.Width = h->sectionSize(c);
    // Fixed columns have their own least width in the table; all from gcFirstMetadata on share
    // one.
    g.MinWidth = c < gcFirstMetadata ? GridFixedColumns()[size_t(c)].MinWidth : kGridMetadataMinWidth;
    g.MaxWidth = kGridMaxColumnWidth;
    g.Visible = !h->isSectionHidden(c);
    r.push_back(g);
  }
  return r;
}

void TFormImageExplorer::LoadGridLayout()
{
  fGridLayoutLoaded = true;
  // The present layout goes in as the starting point, and LoadGridColumns works on it in place.
  std::vector<TGridColumn> lColumns = GridLayout();
  LoadGridColumns(lColumns);
  QHeaderView *h = Grid->header();
  std::vector<TGridColumn> lByPosition = lColumns;
  std::stable_sort(lByPosition.begin(), lByPosition.end(),
                   [](const TGridColumn &a, const TGridColumn &b) { return a.Position < b.Position; });
  // Placing from left to right keeps the columns already placed where they are, as later ones come
  // from their right. To turn A B C into C A B, C moves from 2 to 0, and A and B then stand at 1
  // and 2 already.
  for (const TGridColumn &c : lByPosition)
    h->moveSection(h->visualIndex(c.Index), c.Position);
  // Width and visibility go by the model's column number, so the moves above do not affect them.
  for (const TGridColumn &c : lColumns) {
    h->resizeSection(c.Index, c.Width);
    h->setSectionHidden(c.Index, !c.Visible);
  }
  for (QAction *a : fGridColumnActions)
    a->setChecked(GridColumnVisible(GridColumnCommands()[size_t(fGridColumnActions.indexOf(a))].Column));
}

void TFormImageExplorer::SaveGridLayout()
{
  // Before a layout has been loaded the grid has its first widths, and saving those would replace
  // the stored layout.
  if (fGridLayoutLoaded)
    SaveGridColumns(GridLayout());
}

// ---- keys and wheel

bool TFormImageExplorer::GridWheel(QWheelEvent *aEvent)
{
  // Some platforms turn the wheel sideways while Shift is held, so the x delta is taken when y is
  // zero.
  const int lDelta = aEvent->angleDelta().y() ? aEvent->angleDelta().y() : aEvent->angleDelta().x();
  // Shift must be the sole modifier: Ctrl with Shift is left to others, as false means not
  // handled.
  if (aEvent->modifiers() != Qt::ShiftModifier || lDelta == 0)
    return false;
  // Each event moves by one item, whatever its size: deltas of -120 and -15 both go to the next
  // one.
  if (lDelta < 0)
    SelectNext();
  else
    SelectPrevious();
  return true;
}

bool TFormImageExplorer::FileViewHasFocus() const
{
  // A caption editor in the thumbnail view needs the keys for itself. The grid needs no such test,
  // as its name editor takes the focus from it.
  return ThumbView->hasFocus() ? !ThumbView->IsEditing() : Grid->hasFocus();
}

// Gathers what can call for the JPEG comments: the grid column, the sort order and the template of
// the info texts.
bool TFormImageExplorer::JPEGCommentRequired() const
{
  TJPEGCommentNeed n;
  n.GridShown = GridShown();
  n.CommentColumnShown = GridColumnVisible(gcJPEGComment);
  n.SortType = fCurrentFolder.ImageSort.SortType;
  // Info texts belong to the thumbnails, so the setting does not count while the grid is shown.
  n.InfoTextsShown = Settings.ShowThumbnailInfoText && !GridShown();
  n.InfoTemplate = ImageExplorerInfoTexts ? ImageExplorerInfoTexts->GetSelectedText() : QString();
  return JPEGCommentNeeded(n);
}

bool TFormImageExplorer::IPTCUsed() const
{
  return DataModIE && DataModIE->IPTCUsed();
}

// ---- rows, focus and selection

QList<int> TFormImageExplorer::GridSelectedRows() const
{
  return fGridItems->SelectedIndexes();
}
