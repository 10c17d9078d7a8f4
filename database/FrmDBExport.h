#pragma once
// "Export Database Data": the three-step wizard that writes the chosen
// columns of the chosen "Files" or "Folders" rows to a delimited text file.

#include "database/FrmDBWizard.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDBCheckList;
class TDBDelimiterControls;

class TFormDBExport : public TFormDBWizard {
  Q_OBJECT
public:
  explicit TFormDBExport(QWidget *aOwner);

  QRadioButton *RadioAllData = nullptr;
  QRadioButton *RadioFolderData = nullptr;
  QLineEdit *EditFolder = nullptr;
  QPushButton *ButtonFolder = nullptr;
  QCheckBox *CheckBoxSubfolders = nullptr;
  TDBCheckList *ListFields = nullptr;

protected:
  void LeaveStep(int aStep) override;
  void Finish() override;

private:
  void EnableGUI();

  bool fFieldsShowTable = false;
  TDBDataTable fGridShowsImagesData = ddtImages;
};
