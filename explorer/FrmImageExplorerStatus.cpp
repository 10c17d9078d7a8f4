// The status bar: counts, then the focused item's name, file and picture
// information; each separator only after an item with text.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModIE.h"
#include "database/SQLiteQt.h"
#include "explorer/ExplorerRules.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <algorithm>

// ---- the items shown: a filter hides files, never folders

void TFormImageExplorer::ForEachShownFile(const std::function<void(int64_t aSize, bool aChecked)> &aFile) const
{
  if (!DataModIE)
    return;
  const bool lFiltered = !fSearchFilter.trimmed().isEmpty();
  for (TSQLiteQuery q = DataModIE->SQLiteDatabase->Query("SELECT ID, Size, Selected FROM Files;"); !q.Eof(); q.Next())
    if (!lFiltered || DataModIE->FileInFilter(int32_t(q.FieldAsInt(0))))
      aFile(q.FieldAsInt(1), q.FieldAsInt(2) == 1);
}

int64_t TFormImageExplorer::ShownFileSize() const
{
  int64_t r = 0;
  ForEachShownFile([&r](int64_t aSize, bool) { r += aSize; });
  return r;
}

int TFormImageExplorer::CheckedItemsCount() const
{
  if (!DataModIE)
    return 0;
  int r = Settings.ShowSubFolders ? DataModIE->FoldersCheckedCount : 0;
  if (fSearchFilter.trimmed().isEmpty())
    return r + DataModIE->ImagesCheckedCount;
  ForEachShownFile([&r](int64_t, bool aChecked) { r += aChecked ? 1 : 0; });
  return r;
}

void TFormImageExplorer::ClearStatusbar(const QString &aMessage)
{
  StatusItems[siCount]->setText(aMessage.isEmpty() ? QStringLiteral("No Items") : aMessage);
  for (int i = siName; i <= siImageInfo; ++i) {
    StatusItems[i]->clear();
    StatusItems[i]->setVisible(false);
  }
  ArrangeStatusItems();
}

// The counts read whole, and take no more room than they need: a label's
// size hint never falls below its minimum width, so that goes first.
void TFormImageExplorer::ShowStatusCounts(const TStatusCounts &aCounts)
{
  QLabel *lItem = StatusItems[siCount];
  lItem->setText(StatusCountText(aCounts));
  lItem->setMinimumWidth(0);
  lItem->setMinimumWidth(lItem->sizeHint().width());
}

void TFormImageExplorer::UpdateStatusbar()
{
  EnableFileCommands();
  if (GridShown()) {
    if (GetItemsCount() == 0)
      ClearStatusbar(QStringLiteral("No Items"));
    else
      UpdateGridStatusbar();
    return;
  }
  const TThumbItems &lItems = ThumbView->Items();
  if (lItems.Count() == 0) {
    ClearStatusbar(QStringLiteral("No Items"));
    return;
  }
  TStatusCounts c;
  c.Items = lItems.Count();
  c.TotalSize = fTotalFileSize;
  c.Selected = ThumbView->SelectedCount();
  c.SelectedSize = ThumbView->SelectedFileSize();
  c.ShowSelectedSize = Settings.ImageViewType == ivtThumbs;
  c.Checked = CheckedItemsCount();
  ShowStatusCounts(c);
  ShowFocusedItemInfo(ThumbView->FocusedItem());
}

// The grid's items: the rows the filter leaves; no selected size.
void TFormImageExplorer::UpdateGridStatusbar()
{
  TStatusCounts c;
  c.Items = GetItemsCount();
  c.TotalSize = fTotalFileSize;
  c.Selected = GetSelectedCount();
  c.ShowSelectedSize = false;
  c.Checked = CheckedItemsCount();
  ShowStatusCounts(c);
  const int lRow = fGridItems->FocusedIndex();
  if (lRow < 0 || !DataModIE) {
    ShowFocusedItemInfo(nullptr);
    return;
  }
  // A stand-in item carrying what the status bar shows of the row.
  TThumbItem lItem(nullptr);
  const TGridData &r = GridModel->Row(lRow);
  lItem.ID = r.ID;
  lItem.IsFolder = !r.IsFile;
  lItem.SetFullFileName(GridModel->FullFileName(lRow));
  if (r.IsFile) {
    const TMemImageInfo &m = DataModIE->MemImageInfo;
    lItem.IsImage = m.IsImage;
    lItem.SetFileSize(m.Size);
    lItem.SetImageWidth(m.Width);
    lItem.SetImageHeight(m.Height);
  }
  ShowFocusedItemInfo(&lItem);
}

void TFormImageExplorer::ShowFocusedItemInfo(TThumbItem *aItem)
{
  QString lName, lFileInfo, lImageInfo;
  if (aItem) {
    const QFileInfo lInfo(aItem->FullFileName());
    const QString lDate = QLocale().toString(lInfo.lastModified(), QLocale::ShortFormat);
    lName = lInfo.fileName();
    // The focused item becomes the model's current record; the debug text
    // shows that record's keys.
    if (aItem->IsFolder) {
      if (DataModIE)
        DataModIE->LoadMemFolderInfo(aItem->ID, true);
      if (DebugMode && DataModIE) {
        const TMemFolderInfo &f = DataModIE->MemFolderInfo;
        lName += QStringLiteral(" (ID:%1; ").arg(f.ID) + QStringLiteral(" SortID:%1)").arg(f.SortID);
      }
      lFileInfo = lDate;
    } else {
      if (DataModIE)
        DataModIE->LoadMemImageInfo(aItem->ID, true);
      if (DebugMode && DataModIE) {
        const TMemImageInfo &f = DataModIE->MemImageInfo;
        lName += QStringLiteral(" (ID: %1; ").arg(f.ID) + QStringLiteral(" RowID: %1; ").arg(f.RowID)
                 + QStringLiteral(" SortID: %1)").arg(f.SortID);
      }
      // Read-only: the file or its folder cannot be written.
      if (lInfo.exists() && (!lInfo.isWritable() || !QFileInfo(lInfo.absolutePath()).isWritable()))
        lName += QStringLiteral(" (read-only)");
      lFileInfo = FormatFileSize(aItem->FileSize()) + QStringLiteral(", ") + lDate;
      if (aItem->IsImage) {
        QSize lSize(aItem->ImageWidth(), aItem->ImageHeight());
        if (lSize.width() <= 0 || lSize.height() <= 0)
          lSize = QImageReader(aItem->FullFileName()).size();
        if (lSize.width() > 0 && lSize.height() > 0) {
          lImageInfo = QStringLiteral("%1 x %2").arg(lSize.width()).arg(lSize.height());
          const QString lMegaPixels = PixelsToMegaPixelString(int64_t(lSize.width()) * lSize.height(), false);
          if (!lMegaPixels.isEmpty())
            lImageInfo += QStringLiteral(" (") + lMegaPixels + QLatin1Char(')');
        }
      }
    }
  }
  const QString lTexts[] = {lName, lFileInfo, lImageInfo};
  for (int i = 0; i < 3; ++i)
    StatusItems[siName + i]->setText(lTexts[i]);
  ArrangeStatusItems();
}

// The counts read whole, and so does each detail of the focused item, or it
// gives way whole when the bar is too narrow: the picture's size first, then
// the file's. The name takes the rest and ends in "…" when it must.
void TFormImageExplorer::ArrangeStatusItems()
{
  QStatusBar *lBar = statusBar();
  constexpr int kGap = 6; // between two items of the bar
  const QSet<const QWidget *> lShared{StatusItems[siName],  StatusItems[siFileInfo], StatusItems[siImageInfo],
                                      fStatusSeparators[0], fStatusSeparators[1],    fStatusSeparators[2]};
  int lRoom = lBar->contentsRect().width() - StatusItems[siName]->minimumWidth() - kGap;
  for (const QWidget *w : lBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden() && !lShared.contains(w))
      lRoom -= std::clamp(w->sizeHint().width(), w->minimumWidth(), w->maximumWidth()) + kGap;
  StatusItems[siName]->setVisible(!StatusItems[siName]->text().isEmpty());
  for (const int i : {siFileInfo, siImageInfo}) {
    QLabel *lItem = StatusItems[i];
    const int lNeeds = lItem->sizeHint().width() + fStatusSeparators[i - 1]->sizeHint().width() + 2 * kGap;
    const bool lShown = !lItem->text().isEmpty() && lNeeds <= lRoom;
    lItem->setVisible(lShown);
    // A detail that gives way takes the ones after it along.
    lRoom = lShown ? lRoom - lNeeds : -1;
  }
  for (int i = siName; i <= siImageInfo; ++i)
    fStatusSeparators[i - 1]->setVisible(!StatusItems[i - 1]->isHidden() && !StatusItems[i - 1]->text().isEmpty()
                                         && !StatusItems[i]->isHidden());
}
