/*
 * Supplies the two-list dialog with the IPTC names; moving, dragging and storing are left to the
 * base class.
 */
#include "metadata/FrmSelectIPTCFields.h"

#include "core/UserDefs.h"
#include "metadata/KelnoIPTC.h"

TFormSelectIPTCFields::TFormSelectIPTCFields(QWidget *aParent)
    : TFormSelectFieldsBase(QStringLiteral("Select IPTC Fields"), QSize(400, 300), QSize(500, 380),
                            &FormSettings.FormSelectIPTCFieldsWidth, &FormSettings.FormSelectIPTCFieldsHeight,
                            QStringLiteral("FieldNames may not be nil. Assign it before showing the window"), aParent)
{
  setObjectName(QStringLiteral("FormSelectIPTCFields"));
}

void TFormSelectIPTCFields::FillLists(const QStringList &aSelected)
{
  QStringList lNames;
  GetIPTCFieldNames(lNames);
  QStringList lSelected;
  // Names unknown to IPTC are left out, so OK drops them from the caller's list. Those kept retain
  // the caller's spelling.
  for (const QString &lName : aSelected)
    if (lNames.contains(lName, Qt::CaseInsensitive))
      lSelected.append(lName);
  // "Available" is sorted in any case, "Selected" only when it cannot be ordered by dragging.
  SetLists(lSelected, !AllowDragToOrder, lNames, true);
}
