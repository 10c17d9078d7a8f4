#pragma once
// "Font and Style Options": the nine text styles of the gallery's pages,
// one at a time: font, size and unit, weight, style, colours, decoration
// and free style-sheet code. Every change is stored in the style at once.

#include "designer/OptionWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TColorEditPair;
struct TCSSStyle;

class TFormFont : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormFont(QWidget *aOpener);

  QLabel *PanelItem = nullptr;
  QListWidget *ListItems = nullptr;
  QComboBox *CBFont = nullptr;
  QComboBox *CBSize = nullptr;
  QComboBox *CBSizeUnit = nullptr;
  QComboBox *CBWeight = nullptr;
  QComboBox *CBStyle = nullptr;
  TColorEditPair *Color = nullptr;
  QComboBox *CBDecoration = nullptr;
  TColorEditPair *BackgroundColor = nullptr;
  QPlainTextEdit *MemoCustom = nullptr;

protected:
  void FillControls() override;

private:
  QWidget *CreateStyleGroup();
  QComboBox *StyleCombo(QWidget *aParent, const QStringList &aItems, bool aEditable);
  // The record of the selected row.
  TCSSStyle &SelectedStyle() const;
  void SaveFontStyle();
  void SetUnitEnabled();
};

// Nil while the window is closed.
extern TFormFont *FormFont;
