/*
 * Lets the user pick how a delimited text file is split and turns the choice into a
 * TDelimitedTextFormat. The widgets hold the whole state: Format() reads them anew at each call,
 * so call it when the file is about to be read or written.
 */
#include "database/FrmDBDelimiters.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TDBDelimiterControls::TDBDelimiterControls(QWidget *aParent, const QString &aEscapeCaption) : QWidget(aParent)
{
  auto *lLayout = new QHBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  auto *lField = new QGroupBox(QStringLiteral("Field delimiter"), this);
  auto *lFieldLayout = new QVBoxLayout(lField);
  RadioComma = new QRadioButton(QStringLiteral("Comma"), lField);
  RadioTab = new QRadioButton(QStringLiteral("Tab"), lField);
  RadioOther = new QRadioButton(QStringLiteral("Other"), lField);
  EditOther = new QLineEdit(lField);
  RadioComma->setChecked(true);
  // Set by hand to match the ticked Comma, as the toggled connection below reacts to changes and
  // not to the starting state.
  EditOther->setEnabled(false);
  auto *lOtherRow = new QHBoxLayout;
  lOtherRow->addWidget(RadioOther);
  lOtherRow->addWidget(EditOther);
  lFieldLayout->addWidget(RadioComma);
  lFieldLayout->addWidget(RadioTab);
  lFieldLayout->addLayout(lOtherRow);
  lLayout->addWidget(lField);

  auto *lOptions = new QGroupBox(QStringLiteral("Options"), this);
  auto *lOptionsLayout = new QFormLayout(lOptions);
  EditTextDelimiter = new QLineEdit(QStringLiteral("\""), lOptions);
  EditTextDelimiter->setMaxLength(1);
  EditTextDelimiter->setMaximumWidth(40);
  CheckBoxEscape = new QCheckBox(aEscapeCaption, lOptions);
  lOptionsLayout->addRow(QStringLiteral("Text delimiter:"), EditTextDelimiter);
  lOptionsLayout->addRow(CheckBoxEscape);
  lLayout->addWidget(lOptions);
  connect(RadioOther, &QRadioButton::toggled, EditOther, &QLineEdit::setEnabled);
}

TDelimitedTextFormat TDBDelimiterControls::Format() const
{
  // Comma has no branch: it rests on the FieldDelimiter that TDelimitedTextFormat starts with.
  // Other passes its text on whole, so that delimiter can be several characters long.
  TDelimitedTextFormat f;
  if (RadioTab->isChecked())
    f.FieldDelimiter = QStringLiteral("\t");
  else if (RadioOther->isChecked())
    f.FieldDelimiter = EditOther->text();
  // An emptied box gives an empty text delimiter.
  f.TextDelimiter = EditTextDelimiter->text().left(1);
  f.Escaped = CheckBoxEscape->isChecked();
  return f;
}
