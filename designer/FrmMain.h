#pragma once
// The gallery designer "Zed Ired Ozizize": the window in which the user sets
// up the gallery of one source folder, opens and saves gallery and style
// files, creates the gallery and previews it. Every control edits its
// gallery setting directly; the gallery counts as changed only when its
// saved form differs from its file. It exists at most once (FormKelnoMain)
// and is freed when closed.

#include "core/DesignerServices.h"
#include "core/UserDefs.h"
#include "designer/TitleRules.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct TKelnoSettings;
class QToolButton;
class TBrowsers;
class TFormPublish;

class TFormKelnoMain : public QMainWindow, public TFormKelnoMainIntf {
  Q_OBJECT
public:
  explicit TFormKelnoMain(QWidget *aOwner = nullptr);
  ~TFormKelnoMain() override;

  // ---- what other parts call
  bool IsVisible() const override { return isVisible(); }
  void AddToFormCaption(const QString &aText) override;
  void SetGUI() override;
  void UpdateStatusBar() override;
  void MRUAdd(const QString &aFileName) override;
  void SaveMRUSettings() override;
  void ShowResults(const QString &aIndexFileName, int aBrowserIndex) override;
  void OnActionsCompleted() override;
  bool RepeatMode() const override { return DebugDoGenerateRepeat; }
  void SetRepeatMode(bool aOn) override;
  void SetIndexPageAdvGUI() override;

  // True when the gallery may be left: saved, unchanged, or No; false on Cancel.
  bool SaveChanges();
  // The explorer's folder changed: follow it when the options say so.
  void SetSourceFolder(const QString &aFolder);
  void ShowSourceFolderInImageExplorer(bool aForceShow);
  void SetIESourceButtonGUI(bool aForceHide);
  void SetImageEffectsLabels();
  static void SetTitleCombobox(QComboBox *ATitleCombobox, const QString &aTitleFormat);
  void SetImageQuicklistTitleCombobox();
  // The titles window changed aTitle: its control here follows, quietly.
  void ShowTitleSetting(TSelectedTitle aTitle);
  void EnableDEBUGGUI();

  // Runs aTasks (bits of TWebActionType) for the gallery; true when the
  // gallery was made (false: refused, cancelled or failed).
  bool PerformActions(TActionTypeSet aTasks);
  // The work of the command line: the file named on it opens at once, its
  // tasks run from the main loop once the windows opened show.
  void PerformCommandlineActions();

  QString CaptionAddText;
  bool DebugDoGenerateRepeat = false;
  // The user's browsers in the "Show" menu; made on the first show.
  TBrowsers *Browsers = nullptr;

  // ---- controls other windows and the tests read or write
  QTabWidget *PageControl = nullptr;
  QLineEdit *EditSourceFolder = nullptr;
  QPushButton *ButtonIESourceFolder = nullptr;
  QPushButton *ButtonSourceFolder = nullptr;
  QComboBox *CBTargetFolderType = nullptr;
  QLabel *LabelTargetSubFolder = nullptr;
  QLineEdit *EditTargetSubFolder = nullptr;
  QLineEdit *EditTargetFolder = nullptr;
  QPushButton *ButtonTargetFolder = nullptr;
  QRadioButton *RBAskMe = nullptr;
  QRadioButton *RBOverwriteAll = nullptr;
  QRadioButton *RBNewAndModifiedOnly = nullptr;
  QCheckBox *CBAddSubcategories = nullptr;
  QLabel *LabelThumbWidth = nullptr;
  QLabel *LabelThumbHeight = nullptr;
  QSpinBox *SEThumbWidth = nullptr;
  QSpinBox *SEThumbHeight = nullptr;
  QCheckBox *CBLockAspectRatio = nullptr;
  QCheckBox *CBCropToFit = nullptr;
  QPushButton *ButtonCropOptions = nullptr;
  QLabel *LabelThumbnailEffects = nullptr;
  QCheckBox *CBResizeImages = nullptr;
  QLabel *LabelImageWidth = nullptr;
  QLabel *LabelImageHeight = nullptr;
  QSpinBox *SEImageWidth = nullptr;
  QSpinBox *SEImageHeight = nullptr;
  QLabel *LabelImageEffects = nullptr;
  QSpinBox *SEColumns = nullptr;
  QLabel *LabelRows = nullptr;
  QSpinBox *SERows = nullptr;
  QSpinBox *SECellPadding = nullptr;
  QCheckBox *CBSinglePage = nullptr;
  QComboBox *CBGalleryStyle = nullptr;
  QPushButton *ButtonGalleryStyleOptions = nullptr;
  QCheckBox *CBIndexNavTop = nullptr;
  QCheckBox *CBIndexNavBottom = nullptr;
  QCheckBox *CBImageNavTop = nullptr;
  QCheckBox *CBImageNavBottom = nullptr;
  QCheckBox *CBAddSlideShow = nullptr;
  QPushButton *ButtonSlideShowOptions = nullptr;
  QPlainTextEdit *MemoGalleryTitle = nullptr;
  QComboBox *CBThumbnailTitle = nullptr;
  QComboBox *CBImageTitle = nullptr;
  QComboBox *CBImageTitleLocation = nullptr;
  QComboBox *CBImageQuickListTitle = nullptr;
  QMenu *MenuRecentFiles = nullptr;
  QMenu *MenuDebug = nullptr;
  QMenu *MenuShow = nullptr;

  // ---- commands (actions of the menus, the toolbar and the keys)
  QAction *ActionCreateAll = nullptr;
  QAction *ActionCreateThumbnails = nullptr;
  QAction *ActionCreateImages = nullptr;
  QAction *ActionCreateHTML = nullptr;
  QAction *ActionShowResults = nullptr;
  QAction *ActionRefresh = nullptr;
  QAction *ActionNew = nullptr;
  QAction *ActionOpen = nullptr;
  QAction *ActionSave = nullptr;
  QAction *ActionSaveAs = nullptr;
  QAction *ActionOpenStyle = nullptr;
  QAction *ActionSaveStyle = nullptr;
  QAction *ActionClose = nullptr;
  QAction *ActionQuit = nullptr;
  QAction *ActionViewImageExplorer = nullptr;
  QAction *ActionBrowseTargetFolder = nullptr;
  QAction *ActionEmptyTargetFolder = nullptr;
  QAction *ActionAutoCreateRepeat = nullptr;
  QAction *ActionRunOptions = nullptr;
  QAction *ActionPublishFiles = nullptr;
  QAction *ActionFilesAdvanced = nullptr;
  QAction *ActionThumbnailOptions = nullptr;
  QAction *ActionImageOptions = nullptr;
  QAction *ActionEditFontAndStyleOptions = nullptr;
  QAction *ActionHTMLDesignOptions = nullptr;
  QAction *ActionTitlesOptions = nullptr;
  QAction *ActionEditTemplates = nullptr;
  QAction *ActionEnvironmentOptions = nullptr;
  QAction *ActionEditBrowserList = nullptr;
  QAction *ActionSwitchDebugMode = nullptr;
  QAction *ActionMultiFolderProcessing = nullptr;
  QAction *ActionIndexPageOptions = nullptr;
  QAction *ActionImagePagesOptions = nullptr;
  QAction *ActionNavigationOptions = nullptr;

  // Gallery files by name (the dialogs' part done): what "Open...", a recent
  // file and "Open Style..." do once a file is chosen.
  void OpenGalleryFile(const QString &aFileName);
  void OpenStyleFile(const QString &aFileName);
  void SaveStyleFile(const QString &aFileName);
  void OpenRecentFile(const QString &aFileName);
  void EmptyTargetFolder();
  void Refresh();
  const QStringList &RecentFiles() const { return fRecentFiles; }
  // The commands the toolbar customizer offers, as the toolbar shows them.
  QList<QAction *> ToolbarCommands() const;
  // The gallery title's context menu (the caller frees it).
  QMenu *CreateGalleryTitleMenu(const QPoint &aAt);

  // Marks the title ("[*]") while closing would ask "Save changes?"; looked
  // at once the current input event is done.
  void ScheduleModifiedCheck();

protected:
  bool eventFilter(QObject *aObject, QEvent *aEvent) override;
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;

private:
  // construction (FrmMainTabs.cpp, FrmMainCommands.cpp)
  QWidget *CreateFilesTab();
  QWidget *CreateThumbnailsTab();
  QWidget *CreateImagesTab();
  QWidget *CreateIndexPageTab();
  QWidget *CreateImagePagesTab();
  QWidget *CreateTitlesTab();
  struct TNavigationBox {
    QCheckBox **Box;
    bool TKelnoSettings::*Setting;
  };
  void AddPageRows(QGridLayout *aGrid, int aRow, const TNavigationBox &aTop, const TNavigationBox &aBottom);
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void FillRecentFilesMenu();
  void CreateBrowsers();
  // life cycle
  void FormShow();
  bool FormCloseQuery();
  // settings into controls
  void SetFileLocationsGUI();
  void UpdateTargetFolder();
  void SetThumbnailSizeGUI();
  void SetGalleryStyleGUI();
  void SetResizeImagesGUI();
  void SetSinglePageGUI();
  void CheckOverwriteButton();
  // change handlers
  void EditSourceFolderChange();
  void ButtonIESourceFolderClick();
  void ButtonSourceFolderClick();
  void CBTargetFolderTypeChange();
  void ButtonTargetFolderClick();
  void RBOverwriteClick();
  void CBGalleryStyleChange();
  void CBTitleChange(QComboBox *aCombo, QString &aTitleFormat);
  void CBImageQuickListTitleChange();
  // commands
  void CreateGallery(TActionTypeSet aTasks);
  void ActionNewExecute();
  void ActionOpenExecute();
  void ActionSaveExecute();
  void ActionSaveAsExecute();
  void ActionOpenStyleExecute();
  void ActionSaveStyleExecute();
  void ActionShowResultsExecute();
  void ActionBrowseTargetFolderExecute();
  void UpdateToolsMenu();
  // publishing (FrmMainPublish.cpp)
  TFormPublish *CreateFormPublish();
  void ActionPublishFilesExecute();
  // False (after saying why) while files are published; else empties the
  // publish window's list.
  bool PublishAllowsRun();
  // Before an unattended publish: KelnoException naming the gallery file
  // when its saved publish location lacks the server or the user.
  void RequireSavedPublishLocation();
  // False while files are published: the publish window is asked to close.
  bool PublishAllowsClose();
  void SetPublishGUI();
  // preferences, templates, help, about, toolbar layout (FrmMainOptions.cpp)
  void CreateOptionCommands();
  void AddTabHelpButtons();
  void ShowAbout();
  void LoadToolbarLayout();
  void SaveToolbarLayout();
  void SwitchDebugMode();
  // command line (FrmMainCommandLine.cpp)
  void PerformCommandlineWork();
  void PerformCommandlineTasks();
  void PerformCommandlineMultiFolder(TActionTypeSet aTasks);
  void PerformCommandlinePublish();
  void PerformCommandlineAfterActions();
  // Runs a command so no exception leaves it.
  void Guarded(const std::function<void()> &aBody);

  // Sets a flag for its life and puts the old value back.
  class TFlagGuard {
  public:
    explicit TFlagGuard(bool &aFlag) : fFlag(aFlag), fOld(aFlag) { fFlag = true; }
    ~TFlagGuard() { fFlag = fOld; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;

  private:
    bool &fFlag;
    bool fOld;
  };
  // Sets fSettingGUI for its life.
  class TSettingGUIGuard : public TFlagGuard {
  public:
    explicit TSettingGUIGuard(TFormKelnoMain &aForm) : TFlagGuard(aForm.fSettingGUI) {}
  };

  bool fSettingGUI = false;
  // A gallery file is being opened: the folder the explorer shows meanwhile
  // (its first one, while a question about the file waits) is not the
  // gallery's source folder.
  bool fOpeningFile = false;
  bool fFirstShow = true;
  bool fModifiedCheckPending = false;
  bool fRunCompleted = false;
  int fRunErrors = 0;
  QString fOriginalCaption;
  QStringList fRecentFiles;
  int fDEBUGRepeatCount = 0;
  QLabel *fStatus[2] = {nullptr, nullptr};
  // The toolbar's Show button (Show Results with the browsers' menu).
  QAction *fShowButton = nullptr;
};

// The designer, created when missing, shown unless aShow is false. It has no
// owner window; whoever ends the program frees it when it still exists.
TFormKelnoMain *ShowFormKelnoMain(bool aShow);
// The designer when it exists.
TFormKelnoMain *FormKelnoMainWindow();
