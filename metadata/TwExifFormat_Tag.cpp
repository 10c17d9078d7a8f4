/*
 * Turns a raw EXIF or GPS directory entry into a name, a sortable value and display text.
 * ReadTiffTableData looks the tag number up in the dictionary of its directory and stores the name
 * and formatter in the entry. FormatEXIFTiffTag then decodes the bytes, calls that stored
 * formatter and builds generic text if none came back, so the lookup has to come first. The
 * remaining functions convert single kinds of values, such as apertures, exposures, dates and
 * comments.
 */
#include "metadata/TwExifFormat_Tag.h"

#include "core/twshared/TWStrings.h"
#include "metadata/ExifUtils.h"
#include "metadata/MetaFormat.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

QString UnknownTagName(uint32_t aTagNo)
{
  // Padding does not cut: a number above FFFF keeps its extra digits.
  return "Unknown (0x" + QString::number(aTagNo, 16).toUpper().rightJustified(4, '0') + ")";
}

namespace {

// A dictionary's rows by tag number (first row wins) and its names as shared
// strings, built once.
struct TTableIndex {
  TTableIndex(const TEXIFTableTag *aTable, int aCount)
  {
    for (int i = 0; i < aCount; ++i) {
      // Duplicate rows get a name too, so that an index into Names stays equal to the row number
      // in the table.
      Names.append(QString::fromLatin1(aTable[i].Desc));
      const uint32_t tag = uint32_t(aTable[i].TagNo);
      if (std::none_of(ByTag.begin(), ByTag.end(), [&](const auto &e) { return e.first == tag; }))
        ByTag.push_back({tag, i});
    }
    std::sort(ByTag.begin(), ByTag.end());
  }
  int Find(uint32_t aTagNo) const
  {
    // Row -1 sorts before every real row, so the search lands on the tag's own entry if there is
    // one.
    const auto at = std::lower_bound(ByTag.begin(), ByTag.end(), std::pair<uint32_t, int>(aTagNo, -1));
    return at != ByTag.end() && at->first == aTagNo ? at->second : -1;
  }
  std::vector<std::pair<uint32_t, int>> ByTag;
  QList<QString> Names;
};

const TTableIndex &IndexOf(TTiffType aType)
{
  // Both indexes are built together on the first call, whichever type is asked for.
  static const TTableIndex exif(ExifTagTable, ExifTagTableCount), gps(GPSTable, GPSTableCount);
  return aType == ttGPS ? gps : exif;
}

} // namespace

int LookupTagTableIndex(const TTIFFTag &aTag)
{
  // IndexOf answers any non-GPS type with the EXIF rows, so other directories are turned away
  // here.
  if (aTag.TiffType != ttEXIF && aTag.TiffType != ttGPS)
    return -1;
  return IndexOf(aTag.TiffType).Find(aTag.TagNo);
}

void ReadTiffTableData(TTIFFTag &aTag)
{
  const int i = LookupTagTableIndex(aTag);
  if (i < 0) {
    aTag.Name = UnknownTagName(aTag.TagNo);
    // A null formatter sends FormatEXIFTiffTag to its generic text.
    aTag.FormatFunction = nullptr;
    return;
  }
  aTag.Name = IndexOf(aTag.TiffType).Names[i];
  aTag.FormatFunction = (aTag.TiffType == ttGPS ? GPSTable : ExifTagTable)[i].FormatFunction;
}

// Splits the raw bytes into elements and joins the text of the first 20. With 2-byte elements, 50
// bytes are 25 values: 20 are shown, then " ...". A partial element at the end is dropped by the
// integer division.
static QString JoinValues(const TTIFFTag &aTag, const std::function<QString(TByteView)> &aOne)
{
  const int size = aTag.RawDataTypeSize();
  if (size == 0)
    return QString();
  const TByteView raw(aTag.RawData);
  const qsizetype count = raw.Size() / size;
  QStringList parts;
  for (qsizetype i = 0; i < count && i < 20; ++i)
    parts << aOne(raw.From(uint64_t(i) * size));
  QString text = parts.join(", ");
  if (count > 20)
    text += " ...";
  return text;
}

QString MultiIntegerTagToString(const TTIFFTag &aTag)
{
  return JoinValues(aTag, [&](TByteView v) {
    return QString::number(GetExifInteger(v, aTag.RawDataType, aTag.TiffHeader.MotorolaOrder));
  });
}

// Expects rationals: the denominator is read from the second four bytes of each element.
QString MultiFloatTagToString(const TTIFFTag &aTag)
{
  return JoinValues(aTag, [&](TByteView v) {
    // A zero denominator is no number: it shows as nothing rather than 0.
    if (v.U32(4, aTag.TiffHeader.MotorolaOrder).value_or(0) == 0)
      return QString();
    return FormatFloatGeneral(GetExifFloat(v, aTag), 15);
  });
}

QString AsciiValueText(const QByteArray &aRaw)
{
  const qsizetype zero = aRaw.indexOf('\0');
  return AnsiToString(TrimBytes(zero < 0 ? aRaw : aRaw.left(zero)));
}

// The typed fields hold the first element only; the generic text below goes back to the raw bytes
// for the rest.
void FormatEXIFTiffTag(TTIFFTag &aTag, TGPSData &aGPS)
{
  const TByteView first(aTag.RawData);
  const bool mm = aTag.TiffHeader.MotorolaOrder;
  switch (aTag.RawDataType) {
  case erdfUByte:
  case erdfUShort:
  case erdfULong:
  case erdfSByte:
  case erdfSShort:
  case erdfSLong:
    aTag.SortType = estInteger;
    aTag.ValueInteger = GetExifInteger(first, aTag.RawDataType, mm);
    break;
  case erdfString:
    aTag.SortType = estString;
    // The text ends at its first zero byte, as every reader of it shows it.
    aTag.ValueString = AsciiValueText(aTag.RawData);
    break;
  case erdfURational:
    aTag.SortType = estFloat;
    GetExifUnsignedRational(first, aTag, aTag.ValueUNumerator, aTag.ValueUDenominator);
    aTag.ValueFloat = aTag.ValueUDenominator ? double(aTag.ValueUNumerator) / aTag.ValueUDenominator : 0.0;
    break;
  case erdfSRational:
    aTag.SortType = estFloat;
    GetExifSignedRational(first, aTag, aTag.ValueSNumerator, aTag.ValueSDenominator);
    aTag.ValueFloat = aTag.ValueSDenominator > 0 ? double(aTag.ValueSNumerator) / aTag.ValueSDenominator : 0.0;
    break;
  case erdfSingle:
  case erdfDouble:
    aTag.SortType = estString;
    aTag.ValueInteger = -1;
    break;
  default: aTag.SortType = estString; break;
  }
  // Runs after the decoding so that a formatter finds the typed fields filled in.
  if (aTag.FormatFunction)
    aTag.FormatFunction(aTag, aGPS);
  const bool emptyIsValue = aTag.FormatFunction == ExifFormat_UserComment
                            || (aTag.FormatFunction == ExifFormat_Aperature && aTag.ValueUDenominator != 0);
  // SortType is read after the formatter ran, so a change made there selects the fallback. Raw
  // bytes are cut to 1024 before conversion, then to 50 characters.
  if (aTag.ValueString.isEmpty() && aTag.RawDataType != erdfString && !emptyIsValue) {
    if (aTag.SortType == estInteger)
      aTag.ValueString = MultiIntegerTagToString(aTag);
    else if (aTag.SortType == estFloat)
      aTag.ValueString = MultiFloatTagToString(aTag);
    else
      aTag.ValueString = RemoveControlCharacters(AnsiToString(TrimBytes(aTag.RawData).left(1024)), 50);
  }
}

// The f-number is the square root of 2 raised to the APEX value: 4 gives 4, 5 gives about 5.66.
double APEXToFNumber(double aAPEX)
{
  return aAPEX > 10000 ? 0.0 : std::pow(std::sqrt(2.0), aAPEX);
}

QString ApertureText(double aAPEX)
{
  // APEX 32 is F65536, far past any lens: larger values are flags or damage.
  constexpr double kMaxApertureAPEX = 32;
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(aAPEX >= 0 && aAPEX <= kMaxApertureAPEX))
    return QString();
  return "F" + FormatFloatPattern(APEXToFNumber(aAPEX), "0.##");
}

QString ExposureTimeText(double aSeconds, const QString &aPattern)
{
  // The small excess over 0.25 lets a quarter second with rounding error still read "1/4"; 0.008
  // gives "1/125". Zero and negative values go to the pattern, which also avoids dividing by zero.
  if (aSeconds > 0 && aSeconds <= 0.25001)
    return "1/" + QString::number(RoundHalfEven(1 / aSeconds));
  return FormatFloatPattern(aSeconds, aPattern);
}

bool TryEXIFDateTimeToDateTime(const QByteArray &aText, double &aDateTime)
{
  aDateTime = 0;
  // The length must match exactly: a 20-byte value that still has its closing zero is refused.
  if (aText.size() != 19)
    return false;
  int v[6];
  // Offset and length of each field. The separators between them are not checked, so
  // "2020-01-02T03:04:05" parses as well.
  static const int pos[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    v[i] = aText.mid(pos[i][0], pos[i][1]).toInt(&ok);
    if (!ok)
      return false;
  }
  // An all-zero date passes the number parsing and is refused here, since year 0 is not valid in
  // QDate.
  const QDate date(v[0], v[1], v[2]);
  if (!date.isValid() || !QTime::isValid(v[3], v[4], v[5]))
    return false;
  aDateTime = DateToDouble(date) + TimeToDouble(QTime(v[3], v[4], v[5]));
  return true;
}

// Bytes 00 41 are "A" in Motorola order, 41 00 in the other. An odd last byte is ignored.
static QString Utf16UpToZero(const QByteArray &aBytes, bool aMotorolaOrder)
{
  QString text;
  for (qsizetype i = 0; i + 1 < aBytes.size(); i += 2) {
    const uint8_t a = uint8_t(aBytes[i]), b = uint8_t(aBytes[i + 1]);
    const char16_t c = aMotorolaOrder ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    if (c == 0)
      break;
    text += QChar(c);
  }
  return text;
}

QString GetEXIFUserComment(const QByteArray &aRaw, bool aMotorolaOrder)
{
  if (aRaw.size() >= 9) {
    const QByteArray mark = aRaw.left(8);
    // The explicit length keeps the zero bytes of the mark in the comparison.
    if (mark == QByteArray("UNICODE\0", 8))
      return TrimBlanks(Utf16UpToZero(aRaw.mid(8), aMotorolaOrder));
    if (mark == QByteArray("ASCII\0\0\0", 8) || mark == QByteArray("JIS\0\0\0\0\0", 8) || mark == QByteArray(8, '\0'))
      return AnsiToString(TrimBytes(aRaw.mid(8)));
  }
  // With no known mark, the first eight bytes count as text.
  return AnsiToString(TrimBytes(aRaw));
}

QString WindowsCommentText(const QByteArray &aRaw)
{
  return Utf16UpToZero(aRaw, false);
}

// A limit of 0 or less means no limit. Each control character becomes one dot, so the length stays
// the same.
QString RemoveControlCharacters(const QString &aText, int aMaxLength)
{
  QString text = aMaxLength > 0 ? aText.left(aMaxLength) : aText;
  for (QChar &c : text)
    if (c.unicode() < 32)
      c = QLatin1Char('.');
  return text;
}
