// Sorting of the gallery's image list by the keys its records carry.

#include "core/ImageInfoList.h"
#include "core/ImageServices.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"

#include <QCollator>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Keys of a picture that has no value for the metadata field sort first.
constexpr int32_t kMissingInteger = -2147483647;
constexpr double kMissingFloat = -MaxDouble;
constexpr double kMissingDateTime = 0;

} // namespace

void SetMissingSortKeys(TBaseImageInfo &aItem)
{
  aItem.SortString.clear();
  aItem.SortInteger = kMissingInteger;
  aItem.SortFloat = kMissingFloat;
  aItem.SortDateTime = kMissingDateTime;
}

namespace {

template <class T> int Compare(T a, T b)
{
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A NaN key counts as the missing value, so the order stays a total one.
int CompareDouble(double a, double b, double aMissing)
{
  return Compare(std::isnan(a) ? aMissing : a, std::isnan(b) ? aMissing : b);
}

// Date-times to the millisecond.
int CompareDateTime(double a, double b, double aMissing)
{
  const auto lMs = [aMissing](double v) { return std::llround((std::isnan(v) ? aMissing : v) * 86400000.0); };
  return Compare(lMs(a), lMs(b));
}

// Character codes with only A to Z folded.
int CompareByCode(const QString &a, const QString &b)
{
  const auto lFold = [](QChar c) {
    const char16_t u = c.unicode();
    return char16_t(u >= u'A' && u <= u'Z' ? u + 32 : u);
  };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i)
    if (const int c = Compare(lFold(a[i]), lFold(b[i])))
      return c;
  return Compare(a.size(), b.size());
}

using TCompare = std::function<int(const TKelnoImageInfo &, const TKelnoImageInfo &)>;

struct TSortContext {
  QCollator Collator;
  TExifSortType ExifSortType = estString;
  TSortContext() { Collator.setCaseSensitivity(Qt::CaseInsensitive); }
  int Text(const QString &a, const QString &b) const { return Collator.compare(a, b); }
  int Name(const TKelnoImageInfo &a, const TKelnoImageInfo &b) const { return Text(a.FileName, b.FileName); }
  // Non-empty before empty; two non-empty ones as text.
  int SortTitle(const QString &a, const QString &b) const
  {
    if (a.isEmpty() != b.isEmpty())
      return a.isEmpty() ? 1 : -1;
    return Text(a, b);
  }
};

// The comparison of a sort type, tie-break included; empty for an unknown type.
TCompare ComparisonFor(TImagesSortType aSortType, const TSortContext &x)
{
  const auto lThen = [&x](int c, const TKelnoImageInfo &a, const TKelnoImageInfo &b) {
    return c != 0 ? c : x.Name(a, b);
  };
  using I = const TKelnoImageInfo &;
  switch (aSortType) {
  case istCustom: // ByCustom
    return [=](I a, I b) { return lThen(Compare(a.SortInteger, b.SortInteger), a, b); };
  case istName: // ByName
    return [&x](I a, I b) { return x.Name(a, b); };
  case istSize: // BySize
    return [=](I a, I b) { return lThen(Compare(a.OrigFileSize, b.OrigFileSize), a, b); };
  case istDate: // ByDate
    return [=](I a, I b) { return lThen(CompareDateTime(a.FileModified, b.FileModified, 0), a, b); };
  case istType: // ByType
    return [&x](I a, I b) {
      const int c = x.Text(ExtractFileExt(a.FileName), ExtractFileExt(b.FileName));
      return c != 0 ? c : x.Text(a.FileName, b.FileName);
    };
  case istTitle1: // ByTitle1
    return [=, &x](I a, I b) { return lThen(x.SortTitle(a.Title1, b.Title1), a, b); };
  case istTitle2: // ByTitle2
    return [=, &x](I a, I b) { return lThen(x.SortTitle(a.Title2, b.Title2), a, b); };
  case istSelected: // BySelected
    return [=](I a, I b) { return lThen(Compare(!a.Selected(), !b.Selected()), a, b); };
  case istLink: // ByLink
    return [=, &x](I a, I b) { return lThen(x.SortTitle(a.Link, b.Link), a, b); };
  case istHeight: // ByHeight
    return [=](I a, I b) { return lThen(Compare(a.OrigHeight, b.OrigHeight), a, b); };
  case istWidth: // ByWidth
    return [=](I a, I b) { return lThen(Compare(a.OrigWidth, b.OrigWidth), a, b); };
  case istPixels: // ByPixels
    return [=](I a, I b) { return lThen(Compare(a.OrigPixels(), b.OrigPixels()), a, b); };
  case istEXIF:
  case istIPTC: // ByExifOrIptc, no tie-break
    switch (x.ExifSortType) {
    case estString: return [](I a, I b) { return CompareByCode(a.SortString, b.SortString); };
    case estInteger: return [](I a, I b) { return Compare(a.SortInteger, b.SortInteger); };
    case estFloat: return [](I a, I b) { return CompareDouble(a.SortFloat, b.SortFloat, kMissingFloat); };
    case estDateTime: return [](I a, I b) { return CompareDateTime(a.SortDateTime, b.SortDateTime, kMissingDateTime); };
    default: InternalError(QStringLiteral("Unknown sort type in ByExifOrIptc()"));
    }
  case istJPEGComment: // ByJPEGComment
    return [=](I a, I b) { return lThen(CompareByCode(a.SortString, b.SortString), a, b); };
  case istImageAge: // ByImageAge
    return [=](I a, I b) { return lThen(CompareDouble(a.ImageAge, b.ImageAge, 0), a, b); };
  case istWeDoNotUseThisOne:
  default: return {};
  }
}

} // namespace

void TImageInfoList::Sort()
{
  if (Count() < 2)
    return;
  TSortContext lContext;
  lContext.ExifSortType = ExifSortType;
  const TCompare lCompare = ComparisonFor(SourceFolderInfo.ImageSort.SortType, lContext);
  if (!lCompare)
    InternalError(QStringLiteral("Unknown sort type in TImageInfoList.Sort"));
  const int lSign = SourceFolderInfo.ImageSort.Reversed ? -1 : 1;
  // Every key is checked above, so the comparison cannot throw half way.
  std::stable_sort(fItems.begin(), fItems.end(), [&](const TBaseImageInfo *a, const TBaseImageInfo *b) {
    return lSign * lCompare(static_cast<const TKelnoImageInfo &>(*a), static_cast<const TKelnoImageInfo &>(*b)) < 0;
  });
}
