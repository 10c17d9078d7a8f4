#pragma once
// "Advanced Title Options": every title of the gallery in one tree, the
// selected one in an editor, the tags that fit it in a list, and the
// placement of the image title. The designer shows some of the same titles;
// each side shows the other's changes without writing them back.

#include "designer/OptionWindow.h"
#include "designer/TitleRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TFormTitles : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormTitles(QWidget *aOpener);

  TSelectedTitle SelectedTitle() const { return fSelectedTitle; }
  TTagType TagType() const { return fTagType; }
  // Refills the tag table and list when the kind changes.
  void SetTagType(TTagType aTagType);
  // Makes a title the edited one, as a click on its node does.
  void SelectTitle(TSelectedTitle aTitle);
  void SelectFeedTitle() { SelectTitle(stRSSFeedTitle); }
  // The designer changed aTitle's setting: shown when it is edited here.
  void ShowTitleSetting(TSelectedTitle aTitle);
  // Inserts the selected tag at the caret of the title's editor.
  void InsertTag();

  QTreeWidget *TreeTitles = nullptr;
  QLabel *PanelTitle = nullptr;
  QLabel *LabelTypeTitle = nullptr;
  QPlainTextEdit *MemoTitle = nullptr;
  QLineEdit *EditTitle = nullptr;
  QGroupBox *GroupTitleOptions = nullptr;
  QComboBox *ComboTitleLocation = nullptr;
  QStackedWidget *PageControlOptions = nullptr;
  QCheckBox *CBHideTNTableTitle = nullptr;
  QLabel *LabelTextAlign = nullptr;
  QComboBox *ComboTextAlign = nullptr;
  QLabel *LabelVAlign = nullptr;
  QComboBox *ComboVAlign = nullptr;
  QLabel *LabelImageAlign = nullptr;
  QComboBox *ComboImageAlign = nullptr;
  QListWidget *ListTags = nullptr;
  QPushButton *ButtonInsertTag = nullptr;
  QPushButton *ButtonFonts = nullptr;

protected:
  void FillControls() override;

private:
  QWidget *CreateEditorSide();
  QWidget *CreateOptionsPages();
  void FillTree();
  void TreeClick(QTreeWidgetItem *aItem);
  void SetTagsGUI();
  void FillTagList();
  void SetTitleOptionsEnabled();
  void MemoTitleChange();
  void EditTitleChange();
  void ComboTitleLocationChange();
  void ComboAlignChange(QComboBox *aCombo);
  // The editor that receives tags; nullptr while a group is selected.
  QWidget *TargetComponent() const;

  TSelectedTitle fSelectedTitle = stNone;
  TTagType fTagType = ttNone;
};

// Nil while the window is closed.
extern TFormTitles *FormTitles;
