/*
 * Keeps an ordered list of chosen metadata fields and derives a column name for each from its tag.
 * AddField builds the name with GetDBSafeFieldName and asks IndexOf whether that name and kind are
 * already there. The list owns its fields, so a pointer from Items() is good only until ClearAll
 * or the end of the list.
 */
#include "database/DBCustomFields.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"

#include <algorithm>

namespace {

// Indexed by TDBCustomExifFieldType, so the order must follow the enum's values.
const char *const kPrefixes[] = {"XE", "XM", "XI"};

} // namespace

QString GetDBSafeFieldName(const QString &aTagName, TDBCustomExifFieldType aFieldType)
{
  // Keeps a kind outside the enum from reading past the prefix table.
  const int lKind = std::clamp(int(aFieldType), 0, 2);
  QString lName = QLatin1String(kPrefixes[lKind]) + aTagName;
  // Only ASCII letters and digits: the name goes into SQL as an identifier.
  lName.removeIf(
      [](QChar c) { return !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')); });
  // The cut comes after the filter and counts the prefix, leaving 28 characters for the tag.
  // "Exposure Time" as dbftExif gives "XEExposureTime".
  return lName.left(30);
}

QString QuotedDBFieldName(const QString &aDBFieldName)
{
  // Nothing is escaped, so the name must not hold a quote itself; names from GetDBSafeFieldName
  // cannot.
  return QLatin1Char('"') + aDBFieldName + QLatin1Char('"');
}

void TCustomDBFieldList::AddField(const QString &aTagName, TDBCustomExifFieldType aFieldType)
{
  // A blank tag would otherwise become a column named by the bare prefix.
  if (aTagName.trimmed().isEmpty())
    return;
  const QString lName = GetDBSafeFieldName(aTagName, aFieldType);
  // Compares derived names, not tags: "Iso Speed" and "IsoSpeed" of one kind count as the same
  // field.
  if (IndexOf(lName, aFieldType) >= 0) {
    if (Settings.ShowExtensiveErrorMessages)
      KelnoLogWarning(QStringLiteral("Internal error: Duplicate field \"") + aTagName
                          + QStringLiteral("\" in TCustomDBFieldList.AddField."),
                      true);
    return;
  }
  auto lField = std::make_unique<TDBCustomField>();
  lField->DBFieldName = lName;
  lField->TagName = aTagName;
  lField->Caption = aTagName;
  lField->SortType = estString;
  lField->FieldType = aFieldType;
  fItems.push_back(std::move(lField));
}

int TCustomDBFieldList::IndexOf(const QString &aDBFieldName, TDBCustomExifFieldType aFieldType) const
{
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->FieldType == aFieldType && fItems[i]->DBFieldName == aDBFieldName)
      return int(i);
  return -1;
}

QString TCustomDBFieldList::ValueByDBFieldName(const QString &aDBFieldName) const
{
  // The name alone is enough, as its prefix already tells the kind. An unknown name and an empty
  // value both give an empty string.
  for (const auto &f : fItems)
    if (f->DBFieldName == aDBFieldName)
      return f->Value;
  return QString();
}

bool TCustomDBFieldList::HasKind(TDBCustomExifFieldType aFieldType) const
{
  return std::any_of(fItems.begin(), fItems.end(), [&](const auto &f) { return f->FieldType == aFieldType; });
}

QStringList TCustomDBFieldList::TagNames(std::initializer_list<TDBCustomExifFieldType> aKinds) const
{
  QStringList r;
  for (const auto &f : fItems)
    if (std::find(aKinds.begin(), aKinds.end(), f->FieldType) != aKinds.end())
      r << f->TagName;
  return r;
}
