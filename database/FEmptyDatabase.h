#pragma once
// "Empty database": removes all per-picture data, all per-folder data and/or
// all folder bookmarks after a confirmation.

#include <QDialog>

class QCheckBox;
class QPushButton;

class TFormEmptyDatabase : public QDialog {
  Q_OBJECT
public:
  explicit TFormEmptyDatabase(QWidget *aOwner);

  QCheckBox *CheckBoxImages = nullptr;
  QCheckBox *CheckBoxFolders = nullptr;
  QCheckBox *CheckBoxBookmarks = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

private:
  void ButtonOKClick();
};
