#pragma once
// "Publish Files": brings a publish location up to date with a set of local
// files. Find & Compare lists the files with their state, Publish Now
// uploads the ticked ones and deletes the ticked server files. The flow is
// its TPublishController; the window shows the rows, the log and the
// progress. It knows nothing of galleries: the application gives it its
// files and hooks. It exists at most once (FormPublish) and frees itself
// when closed.

#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishRowCounts.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class TFormPublishLog;
class TPublishFilesModel;
class TPublishFilesProxy;

class TFormPublish : public QMainWindow {
  Q_OBJECT
public:
  // Becomes FormPublish until destroyed.
  explicit TFormPublish(QWidget *aOwner = nullptr);
  ~TFormPublish() override;

  // ---- what the application calls
  void FindAndCompare();
  // Returns once the workers run; the end comes later.
  void Publish();
  // Serves the workers' calls until the run is over.
  void WaitForPublishFinish();
  bool IsPublishing() const;
  void SetGUI();
  void ClearFiles();
  void CancelPublishing();
  // The last publish run ended with every file done.
  bool LastRunSucceeded() const;

  // ---- hooks of the application
  // The start folder for browsing and the fixed folder.
  std::function<QString()> PublishGetBrowseInitRootFolder;
  // Lets the window snap to others while it moves.
  std::function<void(QWidget *aWindow)> PublishStickForm;
  TPublishController &Controller() { return *fController; }

  // ---- controls the tests read or drive
  QComboBox *CBPublishType = nullptr;
  QCheckBox *CBIncludeSubfolders = nullptr;
  QLabel *LabelFolder = nullptr;
  QLineEdit *EditFolder = nullptr;
  QPushButton *ButtonBrowse = nullptr;
  QLineEdit *EditLocation = nullptr;
  QPushButton *ButtonEditLocation = nullptr;
  QGroupBox *GroupWhat = nullptr;
  QGroupBox *GroupWhere = nullptr;
  QTreeView *FileList = nullptr;
  TPublishFilesModel *Files = nullptr;
  TPublishFilesProxy *FilesView = nullptr;
  QWidget *ProgressPanel = nullptr;
  QLabel *LabelTimeRemaining = nullptr;
  QLabel *LabelProgress = nullptr;
  QProgressBar *ProgressBar = nullptr;
  QPushButton *ButtonCancel = nullptr;
  QLabel *StatusFiles = nullptr;
  QLabel *StatusChecked = nullptr;
  TFormPublishLog *FormPublishLog = nullptr;

  QAction *ActionFindAndCompare = nullptr;
  QAction *ActionPublishNow = nullptr;
  QAction *ActionShowWebsite = nullptr;
  QAction *ActionMarkCheckbox = nullptr;
  QAction *ActionUnmarkCheckbox = nullptr;
  QAction *ActionRemoveDeleteTasks = nullptr;
  QAction *ActionMarkUpToDate = nullptr;
  QAction *ActionSelectAll = nullptr;
  QAction *ActionViewAll = nullptr;
  QAction *ActionViewModified = nullptr;
  QAction *ActionViewLog = nullptr;
  QAction *ActionPublishLocation = nullptr;
  QAction *ActionPublishOptions = nullptr;
  QAction *ActionPublishHelp = nullptr;
  QAction *ActionClose = nullptr;

  // The commands by name (the menus' and the tests' way in).
  void ShowWebsite();
  void EditPublishLocation();
  void EditPublishOptions();
  void SetViewType(TPublishViewType aViewType);
  // Ticks or unticks the selected rows.
  void CheckSelected(bool aChecked);
  // Sorts by a header as a click on it does.
  void HeaderClicked(int aColumn);
  void UpdateStatusBar();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;

private:
  void CreateActions();
  void CreateMenus();
  QWidget *CreateTopPanel();
  QWidget *CreateProgressPanel();
  void CreateFileList();
  void ConnectController();
  void EnableActions();
  void UpdateEditActions();
  void ShowProgress(int aPosition, const QString &aText);
  void OnCheckToggled(int aRow, bool aChecked);
  void OnPublishingFinished();
  void OnRowsReset();
  void OnRowChanged(int aRow);
  // Sorts by the chosen column again, as rows do not move while they change.
  void Resort();
  void CBPublishTypeChange();
  void EditFolderChange();
  void ButtonBrowseClick();
  std::vector<int> SelectedRows() const;
  // Runs a command so no exception leaves it.
  void Guarded(const std::function<void()> &aBody);

  TPublishController *fController = nullptr;
  QActionGroup *fViewGroup = nullptr;
  bool fFirstShow = true;
  bool fSettingGUI = false;
  // Closed while cancelled workers still end: freed once they have.
  bool fCloseWhenDone = false;
  int fSortColumn = -1;
  Qt::SortOrder fSortOrder = Qt::AscendingOrder;
  TPublishRowCounts fCounts;
};

// The publish window while it exists.
extern TFormPublish *FormPublish;
