// The folder tree of the "Folders" panel and the folder history box.

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "explorer/ExplorerRules.h"
#include "explorer/FolderTreeModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace {

// The model still gathers every file of a folder it lists; the stock provider
// looks up a MIME type per file for icons nobody sees, on the user-interface
// thread, which costs more than showing a large folder. The tree shows only
// folders, so one folder icon serves all.
class TFolderIconProvider : public QFileIconProvider {
public:
  TFolderIconProvider()
      : fFolder(QIcon::fromTheme(QStringLiteral("folder"), QFileIconProvider::icon(QAbstractFileIconProvider::Folder)))
  {
  }
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo &aInfo) const override { return aInfo.isDir() ? fFolder : QIcon(); }
  QString type(const QFileInfo &aInfo) const override
  {
    return aInfo.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
  }

private:
  QIcon fFolder;
};

// The model's gatherer thread may still ask while the model dies, so the
// provider lives as long as the program.
QFileIconProvider *FolderIconProvider()
{
  static TFolderIconProvider *const lProvider = new TFolderIconProvider;
  return lProvider;
}

} // namespace

void TFormImageExplorer::CreateFolderTree()
{
  auto *lModel = new TFolderTreeModel(this);
  lModel->OnRename = [this](const QString &aOld, const QString &aNew) { return FolderTreeRename(aOld, aNew); };
  FolderTreeModel = lModel;
  FolderTreeModel->setIconProvider(FolderIconProvider()); // before it lists anything
  FolderTreeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  FolderTreeModel->setReadOnly(true);
  FolderTreeModel->setRootPath(QStringLiteral("/"));
  FolderTree = new QTreeView(this);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setModel(FolderTreeModel);
  for (int c = 1; c < FolderTreeModel->columnCount(); ++c)
    FolderTree->hideColumn(c);
  FolderTree->header()->hide();
  FolderTree->setUniformRowHeights(true);
  FolderTree->setExpandsOnDoubleClick(true);
  // Folders fill in the background: the row shown moves as they come.
  // Folders fill and sort in the background: the row shown moves as the
  // folders above it come in, so it is scrolled to once they are sorted.
  connect(FolderTreeModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &aLoaded) {
    const QString lCurrent = FolderTreeModel->filePath(FolderTree->currentIndex());
    if (lCurrent.isEmpty() || !IsPathInside(lCurrent, aLoaded))
      return;
    QTimer::singleShot(50, FolderTree, [this] { FolderTree->scrollTo(FolderTree->currentIndex()); });
  });
  connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { RunGuarded([this] { FolderTreeSelectionChanged(); }); });
}

void TFormImageExplorer::BrowseFolderTree(const QString &aFolder)
{
  const QModelIndex lCurrent = FolderTree->currentIndex();
  if (lCurrent.isValid() && FolderTreeModel->filePath(lCurrent) == aFolder)
    return;
  const QModelIndex lIndex = FolderTreeModel->index(aFolder);
  if (!lIndex.isValid())
    return;
  for (QModelIndex p = lIndex.parent(); p.isValid(); p = p.parent())
    FolderTree->expand(p);
  FolderTree->setCurrentIndex(lIndex);
  FolderTree->scrollTo(lIndex);
  FolderTree->setAnimated(fFormShown);
}

void TFormImageExplorer::FolderTreeSelectionChanged()
{
  if (!fFormShown || SettingGUI)
    return;
  // The model dropped the node under the tree's current one as it caught up
  // with the disk: no folder the user chose. A folder shown that is still
  // there (its rename followed at once, also one answered on the way out)
  // stays, and the tree comes back to it once the rows are gone. One that is
  // gone is refreshed, which finds where to go and says so; not while a
  // window of ours is modal, as during our own delete or move, whose end
  // shows the folder it leads to.
  if (static_cast<TFolderTreeModel *>(FolderTreeModel)->RemovingRows()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          RunGuarded([this] {
            if (QFileInfo(fCurrentFolder.FullName).isDir())
              BrowseFolderTree(fCurrentFolder.FullName);
            else if (!QApplication::activeModalWidget())
              ChangeImageFolder(fCurrentFolder.FullName, true);
          });
        },
        Qt::QueuedConnection);
    return;
  }
  const QString lPath = FolderTreeModel->filePath(FolderTree->currentIndex());
  if (!lPath.isEmpty() && !SameFolder(lPath, fCurrentFolder.FullName))
    ChangeImageFolder(lPath, false);
}

// The model watches the folders it shows; a move elsewhere needs a fresh look.
void TFormImageExplorer::FolderTreeRefresh()
{
  const QString lRoot = FolderTreeModel->rootPath();
  FolderTreeModel->setRootPath(QString());
  FolderTreeModel->setRootPath(lRoot);
}

QStringList TFormImageExplorer::FolderHistory() const
{
  QStringList lList;
  for (int i = 0; i < CBFolderHistory->count(); ++i)
    lList << CBFolderHistory->itemText(i);
  return lList;
}

void TFormImageExplorer::AddFolderToHistory(const QString &aFolder)
{
  QStringList lHistory = FolderHistory();
  if (!AddToFolderHistory(lHistory, aFolder))
    return;
  const QString lText = CBFolderHistory->currentText();
  const QSignalBlocker lBlock(CBFolderHistory);
  CBFolderHistory->clear();
  CBFolderHistory->addItems(lHistory);
  CBFolderHistory->setCurrentIndex(-1);
  CBFolderHistory->setEditText(lText);
}

void TFormImageExplorer::FolderHistoryChosen(const QString &aText)
{
  const QString lFolder = WithoutTrailingDelimiter(aText.trimmed());
  if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir())
    return;
  // A change of folder stops the loading itself; the folder shown keeps it.
  ChangeImageFolder(lFolder, false);
}

void TFormImageExplorer::FolderHistoryTyped(const QString &aText)
{
  const QString lFolder = TypedFolderPath(aText, fCurrentFolder.FullName);
  if (lFolder.isEmpty())
    return;
  if (!QFileInfo(lFolder).isDir()) {
    KelnoDialog(QStringLiteral("The folder \"%1\" does not exist.").arg(lFolder), mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  FolderHistoryChosen(lFolder);
}
