// The sort keys that come from the pictures' metadata and from the image
// database, loaded before the gallery's image list is sorted.

#include "generator/pictures/ImageInfoSortKeys.h"

#include "core/ImageInfoList.h"
#include "core/ImageServices.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <algorithm>

namespace {

// Gathers the list's record pointers up front, so the loaders below can use a range loop; writing
// through them changes the list's own records.
QList<TBaseImageInfo *> Records(const TImageInfoList &aList)
{
  QList<TBaseImageInfo *> lItems;
  for (int i = 0; i < aList.Count(); ++i)
    lItems.append(aList.BaseItem(i));
  return lItems;
}

} // namespace

void LoadCustomSortingData(TImageInfoList &aList)
{
  TImageServicesIntf &lServices = ImageServices();
  for (TBaseImageInfo *lItem : Records(aList)) {
    // Set before the lookup, so a picture without a stored index doesn't keep the key of an
    // earlier sort.
    lItem->SortInteger = NoSortInteger;
    int32_t lIndex = 0;
    if (lServices.GetCustomSortIndex(aList.FullNameOf(*lItem), lIndex))
      lItem->SortInteger = lIndex;
  }
}

void LoadExifSortingData(TImageInfoList &aList)
{
  if (aList.Count() == 0)
    return;
  const QString lFieldName = aList.SourceFolderInfo.ImageSort.FieldName;
  const int32_t lTagNo = FindExifTagNo(lFieldName);
  // Stays in force when no picture yields the tag.
  aList.ExifSortType = estString;
  bool lFound = false;
  for (TBaseImageInfo *lItem : Records(aList)) {
    const QString lFullName = aList.FullNameOf(*lItem);
    TEXIFTag lTag;
    // A tag number of -1 skips the general read; the maker tags are then searched by name, as they
    // are after a failed general read.
    bool lRead = lTagNo != -1 && ReadEXIFGeneralTagFromFile(lFullName, lTagNo, lTag);
    if (!lRead)
      lRead = ReadEXIFMakerTagFromFile(lFullName, lFieldName, lTag);
    if (!lRead) {
      SetMissingSortKeys(*lItem);
      continue;
    }
    // The first tag found fixes the type for the whole list, since one sort compares one kind of
    // key; later pictures fill that field whatever their own tag's type.
    if (!lFound) {
      aList.ExifSortType = lTag.SortType;
      lFound = true;
    }
    switch (aList.ExifSortType) {
    case estString: lItem->SortString = lTag.ValueString; break;
    // Limits the 64-bit value instead of letting it wrap: 3000000000 becomes 2147483647, not
    // -1294967296, which would sort first.
    case estInteger: lItem->SortInteger = int32_t(std::clamp<int64_t>(lTag.ValueInteger, INT32_MIN, INT32_MAX)); break;
    case estFloat: lItem->SortFloat = lTag.ValueFloat; break;
    case estDateTime: lItem->SortDateTime = lTag.ValueDateTime; break;
    default: break;
    }
  }
}

void LoadIPTCSortingData(TImageInfoList &aList)
{
  if (aList.Count() == 0)
    return;
  aList.ExifSortType = estString;
  const QString lFieldName = aList.SourceFolderInfo.ImageSort.FieldName;
  const bool lKnown = TIPTC::FindTagNoByName(lFieldName) >= 0;
  for (TBaseImageInfo *lItem : Records(aList)) {
    // Done ahead of the checks, so an unknown field, an unsupported file or a failed read leaves
    // the missing keys in place.
    SetMissingSortKeys(*lItem);
    const QString lFullName = aList.FullNameOf(*lItem);
    if (!lKnown || !FileSupportsIPTC(lFullName))
      continue;
    TIPTCTag lTag;
    if (ReadIPTCTagFromFile(lFullName, lFieldName, lTag))
      lItem->SortString = lTag.Data;
  }
}

void LoadJPEGCommentSortingData(TImageInfoList &aList)
{
  if (aList.Count() == 0)
    return;
  aList.ExifSortType = estString;
  for (TBaseImageInfo *lItem : Records(aList)) {
    // Caught per picture, so one unreadable file gets an empty key and the rest still load.
    try {
      lItem->SortString = TExifInfo::LoadJpegComment(aList.FullNameOf(*lItem));
    } catch (const std::exception &) {
      lItem->SortString.clear();
    }
  }
}
