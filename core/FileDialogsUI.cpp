#include "core/FileDialogsUI.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

void FitFileDialog(QFileDialog &aDialog)
{
  // Its details' columns have fixed widths, which cut sizes and dates
  // ("12....KiB"): they take the width of what they show once a folder is
  // read, and stay the user's to resize.
  auto *lDetails = aDialog.findChild<QTreeView *>(QStringLiteral("treeView"));
  auto *lModel = aDialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
  if (lDetails && lModel)
    QObject::connect(lModel, &QFileSystemModel::directoryLoaded, lDetails, [lDetails] {
      for (int c = 0; c < lDetails->header()->count(); ++c)
        lDetails->resizeColumnToContents(c);
    });
  // Room for the four columns beside the side bar.
  aDialog.resize(std::max(aDialog.width(), 820), std::max(aDialog.height(), 480));
}

QString AskExistingFolder(QWidget *aParent, const QString &aTitle, const QString &aStart)
{
  QFileDialog lDialog(aParent, aTitle, aStart);
  lDialog.setFileMode(QFileDialog::Directory);
  lDialog.setOption(QFileDialog::ShowDirsOnly);
  FitFileDialog(lDialog);
  return lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty() ? lDialog.selectedFiles().first()
                                                                                   : QString();
}
