/*
 * Turns a picture's EXIF tags into flat lists of name and value rows parted by header rows, and
 * formats and searches such rows.
 */
#include "explorer/ExifRows.h"

#include "metadata/TwExif.h"

bool ExifTagUnknown(const QString &aName, const QString &aValue)
{
  return aName.trimmed().isEmpty() || aName.contains(QLatin1String("unknown"), Qt::CaseInsensitive)
         || aValue.contains(QLatin1String("unknown"), Qt::CaseInsensitive);
}

QList<TExifRow> ExifAllRows(const TExifInfo &aInfo, bool aHideUnknown)
{
  // The general list starts with its header, so the result is not empty even without tags. Maker
  // tags gather apart and keep their order.
  QList<TExifRow> lGeneral{{QStringLiteral("General Information"), QString(), true}}, lMaker;
  for (const TEXIFTag &t : aInfo.Tags) {
    if (aHideUnknown && ExifTagUnknown(t.Name, t.ValueString))
      continue;
    (t.IsMakerTag ? lMaker : lGeneral).append({t.Name, t.ValueString, false});
  }
  // The vendor header comes with maker tags, even when all are hidden.
  const bool lHasMakerTags =
      std::any_of(aInfo.Tags.begin(), aInfo.Tags.end(), [](const TEXIFTag &t) { return t.IsMakerTag; });
  // Appended after the loop, so this header lands between the general rows and the maker's.
  if (lHasMakerTags)
    lGeneral.append({QStringLiteral("Vendor Information"), QString(), true});
  return lGeneral + lMaker;
}

QList<TExifRow> ExifSummaryRows(const TExifInfo &aInfo, const QStringList &aFields)
{
  if (aFields.isEmpty())
    return {{kNoExifInfo, QString(), false}};
  QList<TExifRow> lRows{{QStringLiteral("Summary"), QString(), true}};
  for (const QString &f : aFields)
    lRows.append({f, aInfo.GetStringValue(f), false});
  return lRows;
}

QString ExifRowText(const TExifRow &aRow)
{
  return aRow.Value.isEmpty() ? aRow.Name : aRow.Name + QStringLiteral(": ") + aRow.Value;
}

int FindExifRow(const QList<TExifRow> &aRows, const QString &aName)
{
  // Every string starts with the empty one, so row 0 would match without this check.
  if (aName.isEmpty())
    return -1;
  // The comparison is case-sensitive, and header rows can match too.
  for (int i = 0; i < aRows.size(); ++i)
    if (aRows[i].Name.startsWith(aName))
      return i;
  return -1;
}
