/*
 * Connects the EXIF name source to the two-list dialog. The base class loads the choices, fills
 * the lists and stores the choices on hiding; a change of source or order in between refills both
 * lists around the current selection.
 */
#include "metadata/FrmSelectEXIFFields.h"

#include "core/UserDefs.h"
#include "metadata/FrmExifFieldSource.h"

#include <QVBoxLayout>

TFormSelectEXIFFields::TFormSelectEXIFFields(QWidget *aParent)
    : TFormSelectFieldsBase(QStringLiteral("Select EXIF Fields"), QSize(400, 400), QSize(560, 480),
                            &FormSettings.FormSelectExifFieldsWidth, &FormSettings.FormSelectExifFieldsHeight,
                            QStringLiteral("EXIFFIeldNames may not be nil. Assign it before showing the window"),
                            aParent)
{
  setObjectName(QStringLiteral("FormSelectEXIFFields"));
  FieldSource = new TExifFieldSource(false, this);
  TopLayout()->addWidget(FieldSource);
  connect(FieldSource, &TExifFieldSource::Changed, this, &TFormSelectEXIFFields::SourceChanged);
}

void TFormSelectEXIFFields::LoadChoices()
{
  // Must run before the lists are filled, since FillLists reads the order from FieldSource.
  FieldSource->SetSortByName(FormSettings.FormSelectExifSortByName);
  FieldSource->SetFileName(EXIFFileFullname);
}

void TFormSelectEXIFFields::StoreChoices()
{
  FormSettings.FormSelectExifSortByName = FieldSource->SortByName();
}

void TFormSelectEXIFFields::FillLists(const QStringList &aSelected)
{
  const bool lSorted = FieldSource->SortByName();
  // "Available" follows the chosen order, but "Selected" is sorted only if dragging is off;
  // otherwise sorting would undo the user's own arrangement.
  SetLists(aSelected, lSorted && !AllowDragToOrder, FieldSource->FieldNames(), lSorted);
}

void TFormSelectEXIFFields::SourceChanged()
{
  // A new source keeps what the user has selected so far.
  if (!fSettingGUI)
    FillLists(SelectedFields());
}
