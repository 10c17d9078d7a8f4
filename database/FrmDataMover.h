#pragma once
// "Data Mover": copies one kind of title value into another for a set of
// files, with a preview of each file's current and new value.

#include "database/DataMover.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTreeWidget;

class TFormDataMover : public QDialog {
  Q_OBJECT
public:
  explicit TFormDataMover(QWidget *aOwner);

  // Set once a move started: the explorer refreshes its view.
  bool DataMoved = false;

  QRadioButton *RadioFiles[4] = {}; // in TDataMoveFileSet order
  QComboBox *ComboFrom = nullptr;
  QComboBox *ComboTo = nullptr;
  QCheckBox *CheckBoxOnlyNotEmpty = nullptr;
  QTreeWidget *ListReport = nullptr;

  void FillList();
  // True when the window may close.
  bool MoveData();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  TDataMoveFileSet FileSet() const;
  void ReadTypes();

  TKelnoDataMoveType fFromType = amtNone;
  TKelnoDataMoveType fToType = amtNone;
  QStringList fFullFileNames;
  bool fSettingGUI = false;
};
