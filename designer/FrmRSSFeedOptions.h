#pragma once
// "RSS Feed Options": the feed's file name and the web address the gallery
// will live at, and the way to the feed's titles. A window of its own
// beside the program's others, freed when closed.

#include "designer/OptionWindow.h"

class QLineEdit;
class QPushButton;

class TFormRSSFeedOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormRSSFeedOptions(QWidget *aOpener = nullptr);

  QLineEdit *EditRSSFileName = nullptr;
  QLineEdit *EditWebsiteLocation = nullptr;
  QPushButton *ButtonEditFeedTitles = nullptr;

protected:
  void FillControls() override;

private:
  void EditFeedTitles();
};

// Nil while the window is closed.
extern TFormRSSFeedOptions *FormRSSFeedOptions;
// Creates the window when missing (no owner) and shows it.
TFormRSSFeedOptions *ShowFormRSSFeedOptions();
