#pragma once
// The IPTC field table as the windows use it, and the list of field names.

#include <QList>
#include <QString>
#include <QStringList>

struct TKelnoIPTCTableTag {
  uint8_t RecordNr;
  int32_t TagNo;
  int32_t Order;
  QString FieldName;
  QString Description;
  int32_t Size;
};

// The same rows, in the same order, as IPTCTagTable.
const QList<TKelnoIPTCTableTag> &KelnoIPTCTagTable();
// Empties the list and adds the field names in table order.
void GetIPTCFieldNames(QStringList &aList);
