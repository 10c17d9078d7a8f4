#pragma once
// "Rename Files": renames many files of the folder shown at once, by a
// prefix and a counter or by a pattern of tags, with a preview of every new
// name, presets for the pattern page, and the checks before renaming.

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class TFormImageExplorerIntf;

class TFormRenameFiles : public QDialog {
  Q_OBJECT
public:
  TFormRenameFiles(QWidget *aOwner, TFormImageExplorerIntf &aExplorer);

  // Set once the user confirmed a rename: the explorer reads its folder again.
  bool FilesRenamed() const { return fFilesRenamed; }
  // Stops the explorer's background loading before the first rename.
  std::function<void()> StopThreads;

  QTabWidget *PageControl = nullptr;
  QRadioButton *RadioSimpleAll = nullptr, *RadioSimpleSelected = nullptr;
  QLineEdit *EditSimpleFilename = nullptr;
  QRadioButton *RadioSelect[3] = {}; // by TSelectFiles
  QCheckBox *CheckBoxRenameFiles = nullptr;
  QPushButton *ButtonInsertTag = nullptr;
  QLabel *LabelFileName = nullptr;
  QLineEdit *EditFileName = nullptr;
  QCheckBox *CheckBoxStringEdit = nullptr;
  QLabel *LabelStringEdit[3] = {};
  QLineEdit *EditStringDelete = nullptr, *EditStringReplace = nullptr, *EditStringReplaceWith = nullptr;
  QCheckBox *CheckBoxSetCase = nullptr;
  QRadioButton *RadioLowerCase = nullptr, *RadioTitleCase = nullptr;
  QCheckBox *CheckBoxWebSafe = nullptr;
  QTreeWidget *ListReport = nullptr;
  QLabel *StatusBar = nullptr;
  QPushButton *ButtonOK = nullptr;

  // The files listed, the preview built again.
  void ListFiles();
  void Preview();
  // The "&OK" button: checks, asks, renames. True when the window may close.
  bool OKClick();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  QWidget *CreateSimplePage();
  QWidget *CreateAdvancedPage();
  void SetControlsFromSettings();
  void StoreSettings();
  void SetEnabledStates();
  void Changed();
  void FitPageHeight();
  bool Advanced() const;
  QStringList NewNames() const;
  void InsertTagMenu();
  void LoadPreset();
  void SavePreset();
  void DeletePreset();

  TFormImageExplorerIntf &fExplorer;
  QStringList fFullFileNames;
  bool fSettingGUI = false;
  bool fFilesRenamed = false;
};

class TFormImageExplorer;
// The explorer's "Rename Files..." command: pending edits saved, the window
// run, the folder read again when files were renamed.
void ShowRenameFilesWindow(TFormImageExplorer &aExplorer);
