#pragma once
// "Zed Ired Ozizize Options": the program preferences that are no part of a
// gallery file. The controls hold copies: OK stores them all and saves the
// preferences, Cancel stores nothing, except the default browser, which is
// taken at every change.

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

class TFormEnvironmentOptions : public QDialog {
  Q_OBJECT
public:
  explicit TFormEnvironmentOptions(QWidget *aOwner);

  // The page to show first; set before showing, cleared when closed.
  QWidget *ShowTab = nullptr;

  QTabWidget *PageControl = nullptr;
  QWidget *TabGeneral = nullptr;
  QWidget *TabHTML = nullptr;
  QWidget *TabFileLocations = nullptr;
  QWidget *TabConfirmations = nullptr;
  QWidget *TabBrowsers = nullptr;
  QWidget *TabOther = nullptr;

  QRadioButton *RBLoadDefaultStyle = nullptr;
  QRadioButton *RBOpenLastUsedFile = nullptr;
  QComboBox *CBDefaultGalleryStyle = nullptr;
  QCheckBox *CBThreadCountAuto = nullptr;
  QLabel *LabelThreadCount = nullptr;
  QSpinBox *SEThreadCount = nullptr;
  QCheckBox *CBAllowHTMLCode = nullptr;
  QComboBox *CBEncoding = nullptr;
  QComboBox *CBDocType = nullptr;
  QCheckBox *CBXHTMLCompliant = nullptr;
  QPushButton *ButtonReset = nullptr;
  QLineEdit *EditButtonsFolder = nullptr;
  QLineEdit *EditBackgroundsFolder = nullptr;
  QLineEdit *EditBannersFolder = nullptr;
  std::array<QLineEdit *, 4> EditBrowserNames{};
  std::array<QLineEdit *, 4> EditBrowserFiles{};
  QComboBox *CBDefaultBrowser = nullptr;
  QRadioButton *RBEditorDefault = nullptr;
  QRadioButton *RBEditorOther = nullptr;
  QLineEdit *EditHTMLEditor = nullptr;
  QPushButton *ButtonHTMLEditor = nullptr;
  QCheckBox *CBPlaySounds = nullptr;
  QLabel *LabelSound = nullptr;
  QLineEdit *EditSound = nullptr;
  QPushButton *ButtonSound = nullptr;
  QSpinBox *SETolerance = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // Copies every preference into its control.
  void SetGUI();
  // What "&OK" does; false when a warning kept the dialog open.
  bool ButtonOKClick();
  void ButtonResetClick();
  // Refills the default browser's entries from the name edits.
  void FillDefaultBrowserCaptions();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void done(int aResult) override;

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateHTMLTab();
  QWidget *CreateFileLocationsTab();
  QWidget *CreateConfirmationsTab();
  QWidget *CreateBrowsersTab();
  QWidget *CreateOtherTab();
  QWidget *AddTab(QWidget *aPage, const QString &aCaption, int aHelpContext);
  // The check boxes of the table's rows for aPage, in a column.
  void AddChecks(QWidget *aPage, QVBoxLayout *aLayout);
  QWidget *FolderRow(const QString &aCaption, QLineEdit *&aEdit);
  QWidget *FileRow(QLineEdit *&aEdit, QPushButton **aButton, const std::function<void()> &aBrowse);
  void EnableGUI();
  void StoreSettings();
  void ButtonHelpClick();

  bool fSettingGUI = false;
  // The plain check boxes, one per row of the table.
  std::vector<QCheckBox *> fChecks;
};

// Creates the dialog owned by aOwner, shows it modally on the page aShowTab
// names (the first page when null), frees it. True on OK.
bool ShowEnvironmentOptions(QWidget *aOwner, QWidget *TFormEnvironmentOptions::*aShowTab = nullptr);
