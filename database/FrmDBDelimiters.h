#pragma once
// The delimiter controls both wizards show: "Comma", "Tab" or "Other" with
// its text, the "Text delimiter:" and the escape box.

#include "database/DBTextFormat.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TDBDelimiterControls : public QWidget {
  Q_OBJECT
public:
  TDBDelimiterControls(QWidget *aParent, const QString &aEscapeCaption);
  TDelimitedTextFormat Format() const;

  QRadioButton *RadioComma = nullptr;
  QRadioButton *RadioTab = nullptr;
  QRadioButton *RadioOther = nullptr;
  QLineEdit *EditOther = nullptr;
  QLineEdit *EditTextDelimiter = nullptr;
  QCheckBox *CheckBoxEscape = nullptr;
};
