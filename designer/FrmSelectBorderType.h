#pragma once
// The small modal window that picks the kind of a new effect of a nested
// chain.

#include "imaging/ImagingTypes.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class TFormSelectBorderType : public QDialog {
  Q_OBJECT
public:
  explicit TFormSelectBorderType(QWidget *aOwner);

  // Stores the kind chosen (ietNone when none is) and closes with OK.
  void ButtonOKClick();

  TImageEffectType BorderType = ietSolidBorder;
  QComboBox *CBBorderType = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;
};
