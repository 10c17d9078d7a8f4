/*
 * Picks a single EXIF name from the source chosen above the list. The list is filled at showing
 * and again on each change of source, and the base class calls TakeHighlighted on OK or a double
 * click.
 */
#include "metadata/FrmSelectExifField.h"

#include "metadata/FrmExifFieldSource.h"

#include <QListWidget>
#include <QVBoxLayout>

TFormSelectExifField::TFormSelectExifField(QWidget *aParent)
    : TFormSelectFieldBase(QStringLiteral("Select EXIF Field"), aParent)
{
  setObjectName(QStringLiteral("FormSelectExifField"));
  FieldSource = new TExifFieldSource(true, this);
  TopLayout()->addWidget(FieldSource);
  connect(FieldSource, &TExifFieldSource::Changed, this, &TFormSelectExifField::FillList);
  resize(420, 460);
}

void TFormSelectExifField::showEvent(QShowEvent *aEvent)
{
  FillList();
  TFormSelectFieldBase::showEvent(aEvent);
}

void TFormSelectExifField::FillList()
{
  const QStringList lNames = FieldSource->FieldNames();
  ListBoxFields->clear();
  ListBoxFields->addItems(lNames);
  if (lNames.isEmpty())
    return;
  // Row 0 stands if the name is not found. ExifFieldName changes only on confirming, so a refill
  // returns to that name and not to the row last clicked.
  qsizetype lRow = 0;
  for (qsizetype i = 0; i < lNames.size(); ++i)
    if (lNames[i].compare(ExifFieldName, Qt::CaseInsensitive) == 0) {
      lRow = i;
      break;
    }
  ListBoxFields->setCurrentRow(int(lRow));
}

void TFormSelectExifField::TakeHighlighted()
{
  ExifFieldName = HighlightedField();
}

bool SelectExifField(QString &aExifFieldName)
{
  return RunFieldPicker(aExifFieldName, &TFormSelectExifField::ExifFieldName);
}
