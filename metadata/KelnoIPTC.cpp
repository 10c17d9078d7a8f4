/*
 * Builds one QString-based copy of IPTCTagTable and lends it out by reference; the field-name list
 * is read from that same copy.
 */
#include "metadata/KelnoIPTC.h"

#include "metadata/TwIPTC.h"

const QList<TKelnoIPTCTableTag> &KelnoIPTCTagTable()
{
  // Filled once, on the first call; callers arriving meanwhile on other threads wait for it.
  static const QList<TKelnoIPTCTableTag> table = [] {
    QList<TKelnoIPTCTableTag> rows;
    for (int i = 0; i < IPTCTagTableCount; ++i) {
      const TIPTCTableTag &t = IPTCTagTable[i];
      rows.append(
          {t.RecordNr, t.TagNo, t.Order, QString::fromLatin1(t.FieldName), QString::fromLatin1(t.Description), t.Size});
    }
    return rows;
  }();
  return table;
}

void GetIPTCFieldNames(QStringList &aList)
{
  aList.clear();
  for (const TKelnoIPTCTableTag &t : KelnoIPTCTagTable())
    aList.append(t.FieldName);
}
