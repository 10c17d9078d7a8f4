#pragma once
// "Online Printing Service Options": which photo-printing service the
// gallery's order-print links lead to, and how the link looks. A window of
// its own beside the program's others, freed when closed.

#include "designer/OptionWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormOnlinePrintService : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormOnlinePrintService(QWidget *aOpener = nullptr);

  QComboBox *CBPrintService = nullptr;
  QLineEdit *EditLinkText = nullptr;
  QLineEdit *EditLinkButton = nullptr;
  QPushButton *ButtonLinkButton = nullptr;
  QComboBox *CBTarget = nullptr;

protected:
  void FillControls() override;
};

// Nil while the window is closed.
extern TFormOnlinePrintService *FormOnlinePrintService;
// Creates the window when missing (no owner) and shows it.
TFormOnlinePrintService *ShowFormOnlinePrintService();
