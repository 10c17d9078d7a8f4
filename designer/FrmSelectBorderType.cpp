/*
 * Asks for one effect type in a dialog. The constructor fills the combo box from
 * SelectBorderTypeRows() in table order, so ButtonOKClick can use the current index to find the
 * same row again and leave its EffectType in BorderType.
 */
#include "designer/FrmSelectBorderType.h"

#include "designer/EffectFrameRules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelectBorderType::TFormSelectBorderType(QWidget *aOwner) : QDialog(aOwner)
{
  setObjectName(QStringLiteral("FormSelectBorderType"));
  setWindowTitle(QStringLiteral("Select New Border Type"));
  auto *l = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  CBBorderType = new QComboBox(this);
  for (const TBorderTypeRow &r : SelectBorderTypeRows())
    CBBorderType->addItem(QString::fromUtf8(r.Caption));
  f->addRow(QStringLiteral("New border type:"), CBBorderType);
  l->addLayout(f);
  auto *lButtons = new QDialogButtonBox(this);
  ButtonOK = lButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ButtonOK->setDefault(true);
  l->addWidget(lButtons);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Cancel leaves this start value in place, so the caller has to look at the dialog's result to
  // know whether a type was chosen.
  BorderType = ietSolidBorder;
  CBBorderType->setCurrentText(QStringLiteral("Solid"));
}

void TFormSelectBorderType::ButtonOKClick()
{
  const int i = CBBorderType->currentIndex();
  const auto &lRows = SelectBorderTypeRows();
  // With no row selected the index is -1, which gives ietNone.
  BorderType = i >= 0 && i < int(lRows.size()) ? lRows[size_t(i)].EffectType : ietNone;
  accept();
}
