#pragma once
// "Advanced Files Options": how a gallery's generated files are named, the
// folder each kind of output goes to, and the user files copied along with
// the pages. Every change runs the naming check it touches at once, so a
// conflict is reported while the user types; the typed value stays.

#include "designer/FileLocationsRules.h"
#include "designer/OptionWindow.h"

#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormFilesAdvanced : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormFilesAdvanced(QWidget *aOpener);

  QTabWidget *PageControl = nullptr;
  // "File Names": the edits in the order of FileNameRows().
  std::vector<QLineEdit *> FileNameEdits;
  QComboBox *CBIndexFileExtension = nullptr;
  QComboBox *CBImagePageFileExtension = nullptr;
  QRadioButton *RBImagePageUserDefined = nullptr;
  QRadioButton *RBImagePageImageFileName = nullptr;
  QLabel *LabelImagePageFileName = nullptr;
  QLineEdit *EditImagePageFileName = nullptr;
  // "Folders": per row of FolderRows() its buttons (by TFileLocationType,
  // nullptr where the group has none) and its edit.
  struct TFolderControls {
    QRadioButton *Buttons[3] = {nullptr, nullptr, nullptr};
    QLineEdit *Edit = nullptr;
  };
  std::vector<TFolderControls> Folders;
  QRadioButton *RBStyleSheets[4] = {nullptr, nullptr, nullptr, nullptr}; // by TStyleSheetsLocationType
  QLineEdit *EditStyleSheetsLocation = nullptr;
  // "User Files"
  QListWidget *ListIndexPageFiles = nullptr;
  QListWidget *ListImagePagesFiles = nullptr;

  // The help context of the tab shown.
  int32_t CurrentHelpContext() const;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;

private:
  bool fSized = false;
  QWidget *CreateFileNamesTab();
  QWidget *CreateFoldersTab();
  QWidget *CreateUserFilesTab();
  QWidget *CreateFolderGroup(QWidget *aParent, const TFolderRow &aRow, TFolderControls &aControls);
  QWidget *CreateStyleSheetGroup(QWidget *aParent);
  QWidget *CreateUserFilesGroup(QWidget *aParent, const QString &aCaption, QString TKelnoSettings::*aSetting,
                                QListWidget *&aList);
  void FolderTypeClick(const TFolderRow &aRow, TFileLocationType aType);
  void StyleSheetTypeClick(TStyleSheetsLocationType aType);
  void AddUserFiles(QListWidget *aList, QString TKelnoSettings::*aSetting);
  void RemoveUserFiles(QListWidget *aList, QString TKelnoSettings::*aSetting);
  // Stores a text and runs its naming check; a conflict is shown once per
  // change, never while its box is still up.
  void StoreChecked(QString TKelnoSettings::*aSetting, const QString &aText, TNamingCheck aCheck);
  void SetEnabling();

  bool fChecking = false;
};

// Nil while the window is closed.
extern TFormFilesAdvanced *FormFilesAdvanced;
