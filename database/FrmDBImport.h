#pragma once
// "Import Into Database": the three-step wizard that reads a delimited text
// file into a preview grid, lets the user name a table column for each file
// column and pick the rows, and imports them in one transaction.

#include "database/DBImport.h"
#include "database/FrmDBWizard.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class TDBDelimiterControls;

class TFormDBImport : public TFormDBWizard {
  Q_OBJECT
public:
  explicit TFormDBImport(QWidget *aOwner);

  // Row 0 holds the column choosers, the file's lines follow.
  QTableWidget *Grid = nullptr;
  QSpinBox *SpinStartFromRow = nullptr;

  // The chooser above a grid column.
  QComboBox *ColumnChooser(int aColumn) const;
  void ImportDataIntoGrid();

protected:
  void LeaveStep(int aStep) override;
  void Finish() override;

private:
  void StartFromRowChange(int aValue);
  void UpdateGridColors();

  QStringList fTableFieldNames;
  TDBImportData fDataArray;
  int fStartFromRow = 1;
  bool fLoading = false;
};
