/*
 * Lets the explorer handle its items in one way, whether the thumbnails or the details grid show
 * them. The base class builds its answers from Item and SelectedIndexes, which each view supplies
 * from its own widget. Items go by index, with -1 for none; in the grid the index is a row, and
 * the rows hidden by the filter lie after the shown ones and are not counted. The selection is not
 * copied here but read from and written to the widgets. Reading a file's item from the grid loads
 * the shared MemImageInfo, so a record needed later has to be loaded again.
 */
#include "explorer/FrmImageExplorerItemViews.h"

#include "core/Globals.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DataModIE.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSet>
#include <QTreeView>
#include <algorithm>
#include <numeric>

QList<TExplorerItem> TExplorerItemView::SelectedItems() const
{
  QList<TExplorerItem> r;
  for (int i : SelectedIndexes())
    r << Item(i);
  return r;
}

bool TExplorerItemView::AnyPictureSelected() const
{
  const QList<int> lSelected = SelectedIndexes();
  // Stops at the first picture, which in the grid saves loading a record for each further file.
  return std::any_of(lSelected.cbegin(), lSelected.cend(), [this](int i) { return Item(i).IsImage; });
}

// ---- the thumbnail view

QWidget *TThumbItemView::Widget() const
{
  return &fView;
}

int TThumbItemView::Count() const
{
  return fView.Items().Count();
}

TExplorerItem TThumbItemView::Item(int aIndex) const
{
  // The index is not checked here, so it has to be from 0 to Count() - 1.
  const TThumbItem *t = fView.Items()[aIndex];
  TExplorerItem r;
  r.ID = t->ID;
  r.IsFolder = t->IsFolder;
  // A folder counts as neither picture nor movie, whatever its thumbnail says.
  r.IsImage = !t->IsFolder && t->IsImage;
  r.IsMovie = !t->IsFolder && t->IsMovie;
  r.FullFileName = t->FullFileName();
  r.Name = t->Caption();
  r.Size = t->FileSize();
  return r;
}

bool TThumbItemView::IsSelected(int aIndex) const
{
  return fView.Items()[aIndex]->Selected();
}

int TThumbItemView::SelectedCount() const
{
  return fView.SelectedCount();
}

QList<int> TThumbItemView::SelectedIndexes() const
{
  QList<int> r;
  const TThumbItems &lItems = fView.Items();
  // Ends once all selected items are found: with items 3 and 7 selected out of 1000, it stops
  // after 7. The result is in rising order.
  for (int i = 0; i < lItems.Count() && r.size() < fView.SelectedCount(); ++i)
    if (lItems[i]->Selected())
      r << i;
  return r;
}

int TThumbItemView::FocusedIndex() const
{
  const TThumbItem *t = fView.FocusedItem();
  return t ? t->Index() : -1;
}

int TThumbItemView::IndexOfID(int32_t aID) const
{
  // A negative ID means no item and is not looked up.
  const TThumbItem *t = aID < 0 ? nullptr : fView.FindByID(aID);
  return t ? t->Index() : -1;
}

int TThumbItemView::IndexOfItem(int32_t aID, bool aIsFolder) const
{
  const TThumbItems &lItems = fView.Items();
  // The kind is compared as well, so a file and a folder with the same ID are kept apart.
  for (int i = 0; i < lItems.Count(); ++i)
    if (lItems[i]->ID == aID && lItems[i]->IsFolder == aIsFolder)
      return i;
  return -1;
}

void TThumbItemView::SelectOnly(int aIndex)
{
  if (aIndex < 0 || aIndex >= Count())
    return;
  fView.SelectThumbs(aIndex, Qt::NoModifier);
  fView.ScrollInView(aIndex, false, false);
}

void TThumbItemView::Select(const QList<int> &aIndexes, int aFocused)
{
  const TThumbItems &lItems = fView.Items();
  // As a set, the indexes may repeat or lie out of range without harm. Each item is set either
  // way, so the old selection goes.
  const QSet<int> lChosen(aIndexes.cbegin(), aIndexes.cend());
  for (int i = 0; i < lItems.Count(); ++i)
    lItems[i]->SetSelected(lChosen.contains(i));
  const bool lFocus = aFocused >= 0 && aFocused < Count();
  fView.SetFocusedItem(lFocus ? lItems[aFocused] : nullptr);
  if (lFocus)
    fView.ScrollInView(aFocused, false, false);
  fView.update();
}

void TThumbItemView::SelectAll()
{
  fView.SelectAll();
}

int TThumbItemView::RowLength() const
{
  // At least 1, so a caller can divide by it or step by it even when the view has no columns.
  return std::max(1, fView.ColCount());
}

bool TThumbItemView::Editing() const
{
  return fView.IsEditing();
}

void TThumbItemView::EditFocusedName()
{
  fView.EditCaption();
}

// The view deletes what is selected, so the selection is first replaced by the items with these
// IDs; what the user had selected is lost.
void TThumbItemView::Remove(const QList<int32_t> &aIDs)
{
  const QSet<int32_t> lGone(aIDs.cbegin(), aIDs.cend());
  const TThumbItems &lItems = fView.Items();
  for (int i = 0; i < lItems.Count(); ++i)
    lItems[i]->SetSelected(lGone.contains(lItems[i]->ID));
  fView.DeleteSelected();
}

void TThumbItemView::NameFile(int32_t aID, const QString &aFullFileName)
{
  const int i = IndexOfItem(aID, false);
  if (i < 0)
    return;
  TThumbItem *lItem = fView.Items()[i];
  lItem->SetFullFileName(aFullFileName);
  lItem->SetCaption(QFileInfo(aFullFileName).fileName());
}

// ---- the details grid

QWidget *TGridItemView::Widget() const
{
  return &fGrid;
}

// Counts the shown rows. With 10 rows of which 3 are hidden it gives 7, and the tests against
// Count() below then refuse rows 7 to 9.
int TGridItemView::Count() const
{
  return fModel.FirstHiddenRow();
}

TExplorerItem TGridItemView::Item(int aIndex) const
{
  const TGridData &d = fModel.Row(aIndex);
  TExplorerItem r;
  r.ID = d.ID;
  r.IsFolder = !d.IsFile;
  r.Name = d.FileName;
  r.FullFileName = fModel.FullFileName(aIndex);
  r.Size = d.Size;
  // The picture flags need the file's record; without it they keep their starting values. The
  // movie flag goes by the file name.
  if (d.IsFile && DataModIE && DataModIE->LoadMemImageInfo(d.ID, false)) {
    r.IsImage = DataModIE->MemImageInfo.IsImage;
    r.IsMovie = IsMovieImageFile(r.FullFileName);
  }
  return r;
}

bool TGridItemView::IsSelected(int aIndex) const
{
  return fGrid.selectionModel()->isRowSelected(aIndex, QModelIndex());
}

int TGridItemView::SelectedCount() const
{
  return int(SelectedIndexes().size());
}

QList<int> TGridItemView::SelectedIndexes() const
{
  QList<int> r;
  for (const QModelIndex &i : fGrid.selectionModel()->selectedRows())
    if (i.row() < Count())
      r << i.row();
  // The selection model gives the rows in no set order, while users of the list get them rising,
  // as from the thumbnails.
  std::sort(r.begin(), r.end());
  return r;
}

int TGridItemView::FocusedIndex() const
{
  const QModelIndex i = fGrid.currentIndex();
  return i.isValid() && i.row() < Count() ? i.row() : -1;
}

int TGridItemView::IndexOfID(int32_t aID) const
{
  const int r = fModel.RowOfID(aID);
  // A row in the hidden part counts as not found.
  return r < Count() ? r : -1;
}

int TGridItemView::IndexOfItem(int32_t aID, bool aIsFolder) const
{
  const int r = fModel.RowOfItem(aID, aIsFolder);
  return r < Count() ? r : -1;
}

void TGridItemView::SelectOnly(int aIndex)
{
  if (aIndex < 0 || aIndex >= fModel.rowCount())
    return;
  const QModelIndex i = fModel.index(aIndex, 0);
  // One call moves the focus and replaces the selection with the whole row.
  fGrid.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  fGrid.scrollTo(i);
}

// Rows the filter hides are never selected: the ones given are taken as
// they are, the others are let go.
void TGridItemView::Select(const QList<int> &aIndexes, int aFocused)
{
  QItemSelection lSelection;
  for (int r : aIndexes)
    if (r >= 0 && r < Count())
      lSelection.select(fModel.index(r, 0), fModel.index(r, 0));
  QItemSelectionModel *s = fGrid.selectionModel();
  if (aFocused >= 0 && aFocused < Count()) {
    // NoUpdate moves the focus and leaves the selection alone; the chosen rows are set as a whole
    // at the end, so the focused row need not be among them.
    s->setCurrentIndex(fModel.index(aFocused, 0), QItemSelectionModel::NoUpdate);
    fGrid.scrollTo(fModel.index(aFocused, 0));
  } else {
    s->clearCurrentIndex();
  }
  s->select(lSelection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TGridItemView::SelectAll()
{
  QList<int> lAll(Count());
  std::iota(lAll.begin(), lAll.end(), 0);
  // The focused row stays the focus if there is one, else the first row gets it. In an empty grid
  // row 0 fails the range test in Select, and no row is current.
  Select(lAll, HasFocused() ? FocusedIndex() : 0);
}

// A name editor is a child of the grid's viewport, shown while it edits.
bool TGridItemView::Editing() const
{
  const QList<QWidget *> lChildren = fGrid.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  return std::any_of(lChildren.cbegin(), lChildren.cend(), [](const QWidget *w) { return w->isVisible(); });
}

void TGridItemView::EditFocusedName()
{
  const QModelIndex i = fGrid.currentIndex();
  // The current cell can be in another column, so the editor is opened on the name cell of its
  // row.
  if (i.isValid())
    fGrid.edit(i.siblingAtColumn(gcName));
}

// The folder model has dropped the rows already: the grid takes its rows
// from it again.
void TGridItemView::NameFile(int32_t aID, const QString &)
{
  // The ID is enough for the model to find the row; the path passed in is not used.
  fModel.NameFileRow(aID);
}

void TGridItemView::Remove(const QList<int32_t> &)
{
  // The IDs are not needed, since the rows are built anew. Hiding is then set for each row, and
  // unlike FillGrid this selects none.
  fModel.Fill(DataModIE, Settings.ShowSubFolders);
  for (int r = 0; r < fModel.rowCount(); ++r)
    fGrid.setRowHidden(r, {}, fModel.RowHidden(r));
}
