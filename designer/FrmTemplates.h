#pragma once
// "HTML Templates": whether the gallery's pages come from the program's own
// design, from two page templates of the user's choice, or from a template
// set; and the management of the sets (new, rename, delete, open the folder).

#include "designer/OptionWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QCheckBox;

class TFormTemplates : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormTemplates(QWidget *aOpener);

  QRadioButton *RBSimple = nullptr;
  QRadioButton *RBAdvanced = nullptr;
  QRadioButton *RBNone = nullptr;
  QStackedWidget *PageControl = nullptr;
  QWidget *TabSimple = nullptr;
  QWidget *TabAdvanced = nullptr;
  // Index page [0] and image page [1].
  std::array<QCheckBox *, 2> CBUseTemplate{};
  std::array<QLabel *, 2> LabelTemplate{};
  std::array<QLineEdit *, 2> EditTemplate{};
  std::array<QPushButton *, 2> ButtonBrowse{};
  std::array<QPushButton *, 2> ButtonCreate{};
  std::array<QPushButton *, 2> ButtonEdit{};
  QListWidget *ListTemplateSets = nullptr;
  QPushButton *ButtonSetEdit = nullptr;
  QPushButton *ButtonSetDelete = nullptr;
  QPushButton *ButtonSetNew = nullptr;
  QPushButton *ButtonSetRename = nullptr;
  // Shown while no listed set is chosen: the pages then come from the defaults.
  QLabel *LabelNoSetChosen = nullptr;

  void ButtonNewClick();
  void ButtonDeleteClick();
  void ButtonRenameClick();
  void ButtonEditSetClick();
  // "Create..." of a page: writes the program's template to a chosen file.
  void ButtonCreateClick(int aPage);

protected:
  void FillControls() override;

private:
  QWidget *CreateSimplePage();
  QWidget *CreateAdvancedPage();
  void KindClicked(TKelnoTemplatesType aType);
  bool ConfirmTemplateUse();
  void LoadTemplates();
  void EnableSimpleTemplatesGUI();
  void EnableAdvancedButtons();
  void ShowNoSetChosen();
  void EnableTemplatesGUI();
  void BrowseTemplate(int aPage);
  // The name the user types into an input box; empty on Cancel.
  QString AskName(const QString &aTitle, const QString &aPrompt);

  bool fUseTemplateQuestionAsked = false;
};

// Nil while the window is closed.
extern TFormTemplates *FormTemplates;

// Opens an HTML file in the editor the preferences name. A missing editor
// is reported and the preferences are shown (owned by aOwner) on their
// browsers page before whatever editor is set then is started.
void EditHTMLFile(const QString &aFullFileName, QWidget *aOwner);
