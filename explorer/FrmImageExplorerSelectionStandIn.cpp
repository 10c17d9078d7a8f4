// Stand-ins for the selection operations on the thumbnail view, until the
// selection work lands with its own.

#include "explorer/FrmImageExplorer.h"

#include "imaging/twImageViewer/twThumbView.h"

#include <QFileInfo>

// Reads file names and selected IDs straight from the items of ThumbView, in their index order,
// and selects the thumbnail that has a given full file name.
void TFormImageExplorer::GetFileList(QStringList &aList, bool aFullFileNames, bool aSelectedOnly, bool aIncludeFolders)
{
  aList.clear();
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i) {
    const TThumbItem *lItem = lItems[i];
    if ((aSelectedOnly && !lItem->Selected()) || (lItem->IsFolder && !aIncludeFolders))
      continue;
    aList << (aFullFileNames ? lItem->FullFileName() : lItem->Caption());
  }
}

QList<int32_t> TFormImageExplorer::GetSelectedImagesIDs() const
{
  QList<int32_t> lIDs;
  const TThumbItems &lItems = ThumbView->Items();
  // Only folders are dropped here; RotateImages() and LossJPEGTransformSelected() check IsImage
  // themselves.
  for (int i = 0; i < lItems.Count(); ++i)
    if (lItems[i]->Selected() && !lItems[i]->IsFolder)
      lIDs << lItems[i]->ID;
  return lIDs;
}

bool TFormImageExplorer::SelectImage(const QString &aFullFileName)
{
  // A name without a thumbnail leaves the selection untouched and returns false.
  TThumbItem *lItem = ThumbView->FindItem(aFullFileName, -1);
  if (!lItem)
    return false;
  ThumbView->SelectThumbs(lItem->Index(), Qt::NoModifier);
  return true;
}
