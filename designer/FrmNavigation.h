#pragma once
// "Navigation Options": the navigation bars of the index pages and of the
// image pages (their items, labels, button pictures, links and social
// buttons), keyboard shortcuts, how disabled items look, and named presets
// of all of it.

#include "designer/OptionWindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TColorEditPair;
class TNavigationPart;
struct TNavigationItem;
enum TSocialService : int32_t;

class TFormNavigation : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormNavigation(QWidget *aOpener);

  // True shows the tab "Image pages", false "Index page".
  void SetShowImagePagesTab(bool aShowImagePagesTab);

  QComboBox *CBPresets = nullptr;
  QToolButton *ButtonSavePreset = nullptr;
  QToolButton *ButtonDeletePreset = nullptr;
  QTabWidget *PageControl = nullptr;
  TNavigationPart *IndexPage = nullptr;
  TNavigationPart *ImagePages = nullptr;
  QCheckBox *CBUseShortcutKeys = nullptr;
  QLineEdit *EditShortcuts[7] = {};
  QPushButton *ButtonEditFonts = nullptr;
  QRadioButton *RBDisabledButtonsHide = nullptr;
  QRadioButton *RBDisabledButtonsSpacer = nullptr;
  QRadioButton *RBDisabledTextHide = nullptr;
  QRadioButton *RBDisabledTextShow = nullptr;
  QLabel *LabelDisabledColor = nullptr;
  TColorEditPair *DisabledColor = nullptr;
  QLineEdit *EditSpacing = nullptr;

  // The name the save button asks for; false on Cancel. Tests replace it.
  std::function<bool(QString &aName)> AskPresetName;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
  QWidget *CreatePresetRow();
  QWidget *CreateAccessibilityTab();
  QWidget *CreateOptionsTab();
  void ConnectPart(TNavigationPart *aPart, TNavigationPart *aOther);
  void ItemChecked(TNavigationPart *aPart, const TNavigationItem &aItem, bool aChecked);
  void LanguageChosen(TNavigationPart *aOther, TSocialService aService, int aRow);
  void SetShortcutEnabling();
  void SetOptionsEnabling();
  // Presets
  void FillPresetList();
  void PresetChosen(const QString &aName);
  void SavePreset();
  void DeletePreset();

  QList<QWidget *> fShortcutLabels;
  Qt::KeyboardModifiers fSaveModifiers;
};

// Nil while the window is closed.
extern TFormNavigation *FormNavigation;
// Opens the window beside the designer on the index page's or the image
// pages' tab.
TFormNavigation *ShowFormNavigation(QWidget *aDesigner, bool aShowImagePagesTab);
