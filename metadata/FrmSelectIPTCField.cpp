/*
 * Picks a single IPTC name from an alphabetical list that is refilled at each showing. The base
 * class handles the buttons and calls TakeHighlighted on confirming.
 */
#include "metadata/FrmSelectIPTCField.h"

#include "metadata/KelnoIPTC.h"

#include <QListWidget>

TFormSelectIPTCField::TFormSelectIPTCField(QWidget *aParent)
    : TFormSelectFieldBase(QStringLiteral("Select IPTC Field"), aParent)
{
  setObjectName(QStringLiteral("FormSelectIPTCField"));
  resize(300, 420);
}

void TFormSelectIPTCField::showEvent(QShowEvent *aEvent)
{
  FillList();
  TFormSelectFieldBase::showEvent(aEvent);
}

void TFormSelectIPTCField::FillList()
{
  QStringList lNames;
  GetIPTCFieldNames(lNames);
  SortFieldNames(lNames);
  ListBoxFields->clear();
  ListBoxFields->addItems(lNames);
  // The first entry is highlighted whatever name was passed in; on an empty list this selects
  // nothing.
  ListBoxFields->setCurrentRow(0);
}

void TFormSelectIPTCField::TakeHighlighted()
{
  const QString lName = HighlightedField();
  // With nothing highlighted the incoming name survives, whereas the EXIF picker would empty it.
  if (!lName.isEmpty())
    IPTCFieldName = lName;
}

bool SelectIPTCField(QString &aIPTCFieldName)
{
  return RunFieldPicker(aIPTCFieldName, &TFormSelectIPTCField::IPTCFieldName);
}
