#pragma once
// "Popup Options": the popup gallery style, in which a thumbnail opens its
// image page or picture in a browser window of its own: that window's size,
// position and decorations, and how it is closed.

#include "designer/OptionWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPopupStyleOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormPopupStyleOptions(QWidget *aOpener);

  QComboBox *CBSizeType = nullptr;
  QLabel *LabelWidth = nullptr;
  QLineEdit *EditWidth = nullptr;
  QLabel *LabelHeight = nullptr;
  QLineEdit *EditHeight = nullptr;
  QComboBox *CBPosition = nullptr;
  QCheckBox *CBAddCloseLink = nullptr;
  QLabel *LabelCloseText = nullptr;
  QLineEdit *EditCloseText = nullptr;
  QLabel *LabelCloseButton = nullptr;
  QLineEdit *EditCloseButton = nullptr;
  QPushButton *ButtonCloseButton = nullptr;
  QCheckBox *CBImageCloses = nullptr;
  QCheckBox *CBResizable = nullptr;
  QCheckBox *CBShowStatus = nullptr;
  QCheckBox *CBShowToolbar = nullptr;
  QCheckBox *CBSingleWindow = nullptr;

protected:
  void FillControls() override;

private:
  QWidget *CreateSizeGroup();
  QWidget *CreateCloseGroup();
  QWidget *CreateOptionsGroup();
  void SetEnabling();
  void SizeTypeChange();
};

// Nil while the window is closed.
extern TFormPopupStyleOptions *FormPopupStyleOptions;
