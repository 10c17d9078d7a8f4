#pragma once
// "Page Protection Options": the message the pages show when a visitor
// right-clicks while right-clicking is disabled. A window of its own beside
// the program's others, freed when closed.

#include "designer/OptionWindow.h"

class QLineEdit;

class TFormPageProtectionOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormPageProtectionOptions(QWidget *aOpener = nullptr);

  QLineEdit *EditRightClickText = nullptr;

protected:
  void FillControls() override;
};

// Nil while the window is closed.
extern TFormPageProtectionOptions *FormPageProtectionOptions;
// Creates the window when missing (no owner) and shows it.
TFormPageProtectionOptions *ShowFormPageProtectionOptions();
