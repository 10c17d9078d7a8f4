#pragma once
// "Slideshow Options": the slide show image pages can run: the delay per
// picture, what follows the last one, whether it starts running, its
// Start/Stop button and the texts the pages show in the status bar.

#include "designer/OptionWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct TKelnoSettings;

class TFormSlideShow : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormSlideShow(QWidget *aOpener);

  QTabWidget *PageControl = nullptr;
  QRadioButton *RBRunning = nullptr;
  QRadioButton *RBStopped = nullptr;
  QSpinBox *SEDelay = nullptr;
  QComboBox *CBAtEnd = nullptr;
  QCheckBox *CBAddStartStop = nullptr;
  QCheckBox *CBShowStatus = nullptr;
  QLineEdit *EditStatusMessage = nullptr;
  QLineEdit *EditStatusSeconds = nullptr;
  QLineEdit *EditStatusSecond = nullptr;
  QLineEdit *EditStatusStopped = nullptr;
  QLineEdit *EditStatusStarted = nullptr;
  QLineEdit *EditStatusStartStop = nullptr;

protected:
  void FillControls() override;

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateStatusTab();
  QLineEdit *TextEdit(QWidget *aParent, QString TKelnoSettings::*aSetting);

  bool fFormShown = false;
};

// Nil while the window is closed.
extern TFormSlideShow *FormSlideShow;
