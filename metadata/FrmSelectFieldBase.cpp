/*
 * Provides the frame of a single-name picker and the sorting the dialogs share. OK and a double
 * click both reach Confirm, which lets the derived picker store its name before the dialog closes.
 */
#include "metadata/FrmSelectFieldBase.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

void SortFieldNames(QStringList &aNames)
{
  // The stable sort leaves names that differ only in case in their incoming order.
  std::stable_sort(aNames.begin(), aNames.end(),
                   [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

TFormSelectFieldBase::TFormSelectFieldBase(const QString &aCaption, QWidget *aParent) : QDialog(aParent)
{
  setWindowTitle(aCaption);
  setSizeGripEnabled(true);
  ListBoxFields = new QListWidget(this);
  auto *lButtons = new QDialogButtonBox(this);
  ButtonOK = lButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ButtonOK->setDefault(true);
  fTopLayout = new QVBoxLayout;
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addLayout(fTopLayout);
  lLayout->addWidget(ListBoxFields, 1);
  lLayout->addWidget(lButtons);
  connect(ButtonOK, &QPushButton::clicked, this, &TFormSelectFieldBase::Confirm);
  connect(ListBoxFields, &QListWidget::itemDoubleClicked, this, &TFormSelectFieldBase::Confirm);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormSelectFieldBase::HighlightedField() const
{
  const QListWidgetItem *lItem = ListBoxFields->currentItem();
  // Current and selected are separate states in Qt: a Ctrl-click can deselect the current entry,
  // which then counts as no choice.
  return lItem && lItem->isSelected() ? lItem->text() : QString();
}

void TFormSelectFieldBase::Confirm()
{
  // The name has to be stored before accept, because RunFieldPicker reads it as soon as exec
  // returns.
  TakeHighlighted();
  accept();
}
