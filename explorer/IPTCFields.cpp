/*
 * Converts between the IPTC datasets of a picture and the plain texts an editing window works
 * with. A fixed table names the fields, and lists of values and of ticks are matched to it by
 * position alone. Reading and writing one field branch on its kind; the plural forms walk the
 * table and call them. The two file functions build on this: one narrows the data of several
 * pictures down to what they share, the other loads a picture, overwrites the ticked fields and
 * saves it.
 */
#include "explorer/IPTCFields.h"

#include "core/twshared/TwDateTime.h"
#include "explorer/MetadataFiles.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"

#include <QDateTime>

namespace {

constexpr int32_t kDateCreated = 55;
constexpr int32_t kTimeCreated = 60;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The result is a day number; callers treat zero or less as no usable date.
double ReadDate(const TIPTCData &aData, int32_t aDataSet)
{
  return IPTCDateToDateTime(aData.GetString(aDataSet));
}

QString ReadDateTimeCreated(const TIPTCData &aData)
{
  const double lDate = ReadDate(aData, kDateCreated);
  // Without a date the time is dropped too: a time dataset alone shows as empty.
  if (lDate <= 0)
    return QString();
  double lTime = 0;
  try {
    lTime = IPTCTimeToDateTime(aData.GetString(kTimeCreated));
  } catch (const std::exception &) {
    // A damaged time leaves the date.
  }
  return DoubleToDateTime(lDate + lTime).toString(kDateTimeFormat);
}

// Lines, an empty text none; trailing empty lines are no entries.
QStringList Entries(const QString &aText)
{
  // Line ends are unified before the split, or "a\r\nb" would give the entry "a\r". Empty lines
  // between entries stay: "a\n\nb\n" becomes "a", "", "b".
  QString lText = aText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lEntries = lText.split(QLatin1Char('\n'));
  while (!lEntries.isEmpty() && lEntries.last().isEmpty())
    lEntries.removeLast();
  return lEntries;
}

} // namespace

const QList<TIPTCField> &IPTCFields()
{
  // The row order is a contract: saved values and ticks carry no field name, so moving or
  // inserting a row shifts what they mean. The creation time, dataset 60, has no row of its own
  // because the row for 55 reads and writes both.
  static const QList<TIPTCField> kFields = {
      {"MemoCaption", "Caption:", 120, ifkText, ifpDescription, true},
      {"MemoHeadline", "Headline:", 105, ifkText, ifpDescription, true},
      {"MemoInstructions", "Special instructions:", 40, ifkText, ifpDescription, true},
      {"EditObjectName", "Object name:", 5, ifkText, ifpDescription, false},
      {"EditByline", "Byline:", 80, ifkRepeatable, ifpDescription, false},
      {"EditBylineTitle", "Byline title:", 85, ifkRepeatable, ifpDescription, false},
      {"EditCaptionWriter", "Caption writer:", 122, ifkRepeatable, ifpDescription, false},
      {"EditCredit", "Credit:", 110, ifkText, ifpDescription, false},
      {"EditCopyright", "Copyright:", 116, ifkText, ifpDescription, false},
      {"EditSource", "Source:", 115, ifkText, ifpDescription, false},
      {"EditOriginatingProgram", "Orig. program:", 65, ifkText, ifpDescription, false},
      {"EditEditStatus", "Edit status:", 7, ifkText, ifpDescription, false},
      {"EditFixtureIdentifier", "Fixture identifier:", 22, ifkText, ifpSurroundings, false},
      {"EditCategory", "Category:", 15, ifkText, ifpSurroundings, false},
      {"EditCity", "City:", 90, ifkText, ifpSurroundings, false},
      {"EditProvinceState", "State/Province:", 95, ifkText, ifpSurroundings, false},
      {"EditCountryName", "Country:", 101, ifkText, ifpSurroundings, false},
      {"EditTransReference", "Transmission ref:", 103, ifkText, ifpSurroundings, false},
      {"ComboObjectCycle", "Object cycle:", 75, ifkChoice, ifpDescription, false},
      {"ComboUrgency", "Urgency:", 10, ifkChoice, ifpDescription, false},
      {"cxDateEditDateCreated", "Created:", kDateCreated, ifkDateTimeCreated, ifpSurroundings, false},
      {"cxDateEditReleaseDate", "Release:", 30, ifkDate, ifpSurroundings, false},
      {"MemoSupCategories", "Supplemental categories", 20, ifkRepeatable, ifpSurroundings, true},
      {"MemoKeywords", "Keywords", 25, ifkRepeatable, ifpSurroundings, true},
  };
  return kFields;
}

const QList<TIPTCChoice> &IPTCFieldChoices(int32_t aDataSet)
{
  // Static, because the function returns references that must outlive the call.
  static const QList<TIPTCChoice> kObjectCycle = {{"", ""}, {"Morning", "a"}, {"Evening", "p"}, {"Both", "b"}};
  static const QList<TIPTCChoice> kUrgency = {{"", ""},          {"1 High", "1"}, {"2", "2"}, {"3", "3"},    {"4", "4"},
                                              {"5 Normal", "5"}, {"6", "6"},      {"7", "7"}, {"8 Low", "8"}};
  static const QList<TIPTCChoice> kNone;
  // These numbers must match the rows of kind ifkChoice in the table. A choice row without a list
  // here would read as empty whatever the picture holds.
  return aDataSet == 75 ? kObjectCycle : aDataSet == 10 ? kUrgency : kNone;
}

QString ReadIPTCField(const TIPTCData &aData, const TIPTCField &aField)
{
  switch (aField.Kind) {
  case ifkRepeatable: return aData.GetRepeatable(aField.DataSet).join(QLatin1Char('\n'));
  case ifkChoice: {
    // Padding is ignored: a stored "a " matches the item "a" and is returned as "a".
    const QString lValue = aData.GetString(aField.DataSet).trimmed();
    for (const TIPTCChoice &c : IPTCFieldChoices(aField.DataSet))
      if (lValue == QLatin1String(c.Value))
        return lValue;
    return QString(); // a value the list does not offer shows as none
  }
  case ifkDateTimeCreated: return ReadDateTimeCreated(aData);
  case ifkDate: {
    const double lDate = ReadDate(aData, aField.DataSet);
    return lDate > 0 ? DoubleToDateTime(lDate).date().toString(kDateFormat) : QString();
  }
  default: return aData.GetString(aField.DataSet);
  }
}

void WriteIPTCField(TIPTCData &aData, const TIPTCField &aField, const QString &aValue)
{
  switch (aField.Kind) {
  case ifkRepeatable: aData.SetRepeatable(aField.DataSet, Entries(aValue)); break;
  case ifkDateTimeCreated: {
    // An empty text does not parse either, so clearing the field removes the date and the time
    // together.
    const QDateTime lWhen = QDateTime::fromString(aValue, kDateTimeFormat);
    if (!lWhen.isValid()) {
      aData.Remove(kDateCreated);
      aData.Remove(kTimeCreated);
    } else if (aData.Find(kTimeCreated) < 0 && lWhen.time() == QTime(0, 0)) {
      // A picture with only a date keeps having only a date, unless a time is set.
      aData.SetString(kDateCreated, lWhen.date().toString(QStringLiteral("yyyyMMdd")));
    } else {
      // Reached when the new time is not midnight, or when a time is already stored, in which case
      // midnight counts as a real time.
      SaveIPTCDateTimeCreate(aData, DateTimeToDouble(lWhen));
    }
    break;
  }
  case ifkDate: {
    const QDate lDate = QDate::fromString(aValue, kDateFormat);
    // "2024-05-01" is stored as "20240501"; an empty or unreadable text is passed on as an empty
    // string.
    aData.SetString(aField.DataSet, lDate.isValid() ? lDate.toString(QStringLiteral("yyyyMMdd")) : QString());
    break;
  }
  // Choices are written here as well, without a check against their list.
  default: aData.SetString(aField.DataSet, aValue); break;
  }
}

TIPTCFieldValues ReadIPTCFields(const TIPTCData &aData)
{
  TIPTCFieldValues lValues;
  for (const TIPTCField &f : IPTCFields())
    lValues.append(ReadIPTCField(aData, f));
  return lValues;
}

void WriteIPTCFields(TIPTCData &aData, const TIPTCFieldValues &aValues, const QList<bool> *aTicked)
{
  const QList<TIPTCField> &lFields = IPTCFields();
  // A values list shorter than the table leaves the remaining fields untouched. A tick list that
  // is too short counts as unticked there, since QList::value gives false past its end.
  for (int i = 0; i < lFields.size() && i < aValues.size(); ++i)
    if (!aTicked || aTicked->value(i))
      WriteIPTCField(aData, lFields[i], aValues[i]);
}

TIPTCData LoadIPTCIntersection(const QStringList &aFiles)
{
  TIPTCData lData;
  if (aFiles.isEmpty())
    return lData;
  lData.LoadFromGraphic(aFiles.first());
  for (int i = 1; i < aFiles.size(); ++i) {
    TIPTCData lOther;
    lOther.LoadFromGraphic(aFiles[i]);
    // A false result ends the comparison, and the files after this one are not opened.
    if (!CCR_IntersectionWith(lData, lOther))
      break;
  }
  return lData;
}

void SaveTickedIPTCFields(TDBProgress &aProgress, const QStringList &aFiles, const TIPTCFieldValues &aValues,
                          const QList<bool> &aTicked)
{
  // The lambda holds references to the caller's lists, so it must run before this function
  // returns. Loading each file afresh lets unticked fields keep that picture's own values.
  WriteFilesWithProgress(aProgress, aFiles, [&](const QString &aFile) {
    TIPTCData lData;
    lData.LoadFromGraphic(aFile);
    WriteIPTCFields(lData, aValues, &aTicked);
    SaveIPTCData(lData, aFile);
  });
}
