#pragma once
// The frame of the three-step export and import wizards: pages shown one at
// a time, "< Back", "Next >" (reading "Finish" on the last step), "&Cancel"
// and "&Help". Step 1 chooses the table.

#include "database/DBTableColumns.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TDBDelimiterControls;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

class TFormDBWizard : public QDialog {
  Q_OBJECT
public:
  TFormDBWizard(QWidget *aOwner, const QString &aCaption, int32_t aHelpContext);

  QStackedWidget *PageControl = nullptr;
  QPushButton *ButtonBack = nullptr;
  QPushButton *ButtonNext = nullptr;
  QRadioButton *RadioImagesData = nullptr;
  QRadioButton *RadioFoldersData = nullptr;
  // The file step's controls.
  QLineEdit *EditFileName = nullptr;
  TDBDelimiterControls *Delimiters = nullptr;

  int Step() const;
  // "Next >" or "Finish", as the user presses it.
  void NextClick();
  TDBDataTable Table() const;

protected:
  // A page with its title; the caller fills the returned layout.
  QVBoxLayout *AddPage(const QString &aTitle);
  // Step 1's table choice, added to the first page's layout.
  void AddTableChoice(QVBoxLayout *aPage);
  // A page with the file name, its "Browse..." button (returned) and the delimiters.
  QPushButton *AddFilePage(const QString &aTitle, const QString &aEscapeCaption);
  // Checks and prepares leaving step aStep (0-based) forward; raises to stay.
  virtual void LeaveStep(int aStep) = 0;
  // The last step's work; raises to stay open.
  virtual void Finish() = 0;

private:
  void ShowStep(int aStep);
};
