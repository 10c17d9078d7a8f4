#pragma once
// The multi-folder window "Multi-folder Processing": the root folder, where
// the galleries go, the folder tree with check boxes, picture counts,
// targets, styles and each folder's result, and the batch's log. The tree
// and the batch are its TMultiFolders; the window shows them. At most one
// exists; it frees itself when closed.

#include "generator/MultiFolders.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFormProgress;

class TFormMultiFolders : public QMainWindow, public TMultiFoldersView {
public:
  explicit TFormMultiFolders(QWidget *aOwner = nullptr);
  ~TFormMultiFolders() override;

  TMultiFolders &Folders() { return fFolders; }
  // The settings of the gallery now loaded into the panel; a tree found
  // with other settings is emptied.
  void SetGUI();
  // Find Folders; the batch over all folders or the rows selected in the tree.
  void FindImages();
  TBatchResult ProcessFolders(TActionTypeSet aTasks, bool aSelectedOnly);
  std::vector<int> SelectedRows() const;

  // ---- TMultiFoldersView
  void TreeChanged() override;
  void NodeChanged(int aIndex) override;
  void NodeReached(int aIndex) override;
  void LogLineAdded(const QString &aLine) override;
  void LogCleared() override;
  void StatusTextChanged() override;
  bool FindingFolder(int aPosition, const QString &aName) override;
  void FindingEnded() override;
  void BatchRunning(bool aRunning) override;
  void AddToFormCaption(const QString &aText) override;
  bool RunGallery(TActionTypeSet aTasks) override;

  QLineEdit *EditRootFolder = nullptr;
  QPushButton *ButtonRootFolder = nullptr;
  QComboBox *CBTargetFolderType = nullptr;
  QLabel *LabelTargetFolder = nullptr;
  QLineEdit *EditTargetFolder = nullptr;
  QPushButton *ButtonTargetFolder = nullptr;
  QTreeWidget *TreeFolders = nullptr;
  QWidget *PanelLog = nullptr;
  QPlainTextEdit *MemoLog = nullptr;
  QAction *ActionFindFolders = nullptr;
  QAction *ActionShowResults = nullptr;
  QAction *ActionMark = nullptr;
  QAction *ActionUnmark = nullptr;
  QAction *ActionSelectAll = nullptr;
  // All, Thumbnails, Images, HTML; then the same for the selected folders only.
  QAction *ActionCreate[4] = {};
  QAction *ActionCreateSelected[4] = {};

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;

private:
  QWidget *CreateSettingsPanel();
  void CreateActions();
  void CreateMenus();
  void SetTargetPanel();
  void TreeItemChanged(QTreeWidgetItem *aItem);
  void ShowResults();
  void ShowTreeMenu(const QPoint &aAt);

  TMultiFolders fFolders;
  // The multi-folder settings the tree was found with.
  QString fTreeSettings;
  QString fOriginalCaption;
  bool fSettingGUI = false;
  std::vector<QTreeWidgetItem *> fItems;
  std::unique_ptr<TFormProgress> fFindProgress;
  QLabel *fStatus[2] = {nullptr, nullptr};
};

// The window when it exists.
TFormMultiFolders *FormMultiFoldersWindow();
// A gallery run or a multi-folder batch (or its folder search) holds the
// windows it runs under: true then, after bringing its window to the front.
// The designer, the explorer and the batch window refuse to close meanwhile.
bool RefuseCloseWhileGalleryWorkRuns();
// Made when missing (owned by aOwner), filled, and shown unless aShow is false.
TFormMultiFolders *ShowFormMultiFolders(QWidget *aOwner, bool aShow);
// The command line's batch: the window (hidden without a user interface)
// finds the folders and processes them, and closes afterwards unless "-d"
// keeps it.
TBatchResult PerformMultiFolderCommandLine(QWidget *aOwner, TActionTypeSet aTasks);
