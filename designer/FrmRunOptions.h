#pragma once
// "Run Options": the commands a gallery run starts before and after it
// builds the gallery, whether they run minimised, and whether they belong to
// the gallery file or to the program's preferences.

#include "designer/OptionWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
struct TKelnoSettings;

class TFormRunOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormRunOptions(QWidget *aOpener);
  ~TFormRunOptions() override;

  QLineEdit *EditRunBefore = nullptr;
  QLineEdit *EditRunAfter = nullptr;
  QPushButton *ButtonInsertTagBefore = nullptr;
  QPushButton *ButtonInsertTagAfter = nullptr;
  QCheckBox *CBSaveRunOptionsInGalleryFile = nullptr;
  QCheckBox *CBRunMinimized = nullptr;

protected:
  void FillControls() override;

private:
  QWidget *CreateCommandGroup(const QString &aCaption, QString TKelnoSettings::*aSetting, QLineEdit *&aEdit,
                              QPushButton *&aInsertTag);
  void BrowseCommand(QLineEdit *aEdit);
};

// Nil while the window is closed.
extern TFormRunOptions *FormRunOptions;
