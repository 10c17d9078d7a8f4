/*
 * Reads the IPTC tags out of a JPEG's Photoshop segment and answers questions about them by field
 * name. The segment is walked resource by resource; the IPTC resource is split into datasets, and
 * the bytes around it are kept unparsed. Each dataset passes through AddToTags, which takes name
 * and order from IPTCTagTable and lets FormatTag derive typed values and display text. The text
 * encoding must be settled before the first tag is added, since tag sizes depend on it. Lookups
 * scan the tag list from the front, and the date and time helpers work in days.
 */
#include "metadata/TwIPTC.h"

#include "core/twshared/twTextCodec.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExif.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>

namespace {

// One resource at aPosition; when no "8BIM" is there, the next one further on
// is taken and aPosition moves to it. False when none is left or its data
// run past the end.
bool Read_8BIM_Header(TByteView aData, uint64_t &aPosition, T8BIMSegment &aSegment)
{
  aSegment = T8BIMSegment();
  if (!aData.StartsWith(aPosition, "8BIM", 4)) {
    // SegmentSize leaves out the pad byte that follows data of odd length, so the next header can
    // lie one byte further on. This search bridges that gap.
    const int64_t next = aData.IndexOf("8BIM", 4, aPosition);
    if (next < 0)
      return false;
    aPosition = uint64_t(next);
  }
  // Sizes above 65535 occur where the resources continue over several
  // segments; a size the data cannot hold counts by its low 16 bits.
  const auto size32 = aData.U32(aPosition + 8, true);
  const auto size16 = aData.U16(aPosition + 10, true);
  // Size bytes 00 02 00 10 mean 131088; when the data are shorter than that, the low half gives
  // 16.
  const std::optional<uint32_t> size = size32 && aData.Contains(aPosition + 12, *size32) ? size32
                                       : size16 ? std::optional<uint32_t>(*size16)
                                                : std::nullopt;
  if (!size || !aData.Contains(aPosition + 12, *size))
    return false;
  aSegment.Marker = aData.Bytes(aPosition, 4);
  aSegment.TypeID = aData.Bytes(aPosition + 4, 2);
  aSegment.SegmentOffset = int32_t(aPosition);
  aSegment.DataSize = int32_t(*size);
  aSegment.Data = aData.Bytes(aPosition + 12, *size);
  aSegment.SegmentSize = int32_t(*size + 12);
  return true;
}

// These fields may occur many times and are reported as one joined text. The test ignores case but
// GetMultiEntryString does not, so callers pass it the table's spelling.
bool IsMultiEntryName(const QString &aName)
{
  return aName.compare("Keywords", Qt::CaseInsensitive) == 0
         || aName.compare("SupplementalCategory", Qt::CaseInsensitive) == 0;
}

} // namespace

void TIPTC::Clear()
{
  Tags.clear();
  f8BIM_BeforeIPTC_Data.clear();
  f8BIM_AfterIPTC_Data.clear();
  fUtf8 = false;
}

void TIPTC::Parse_JPEG_IPTC_Data(TByteView aData)
{
  Clear();
  // Two length bytes, the 13 characters and a closing zero byte put the first resource at 16.
  if (!aData.StartsWith(2, "Photoshop 3.0", 13))
    return;
  uint64_t position = 16;
  for (int tries = 0; tries < 20; ++tries) {
    T8BIMSegment segment;
    if (!Read_8BIM_Header(aData, position, segment))
      break; // nothing further can be read
    position += uint64_t(segment.SegmentSize);
    if (segment.TypeID == QByteArray("\x04\x04", 2)) {
      // The position starts at 16 and only grows, so the subtraction cannot wrap. The IPTC
      // resource's own header lands in neither of the two kept parts.
      f8BIM_BeforeIPTC_Data = aData.Bytes(16, uint64_t(segment.SegmentOffset) - 16);
      f8BIM_AfterIPTC_Data = QByteArray(aData.From(position).Data(), qsizetype(aData.From(position).Size()));
      Parse_IPTC_Segment(TByteView(segment.Data));
      return;
    }
  }
  // No IPTC resource was found within the tries, so everything after the signature is kept as the
  // part behind it.
  const TByteView rest = aData.From(16);
  f8BIM_AfterIPTC_Data = QByteArray(rest.Data(), qsizetype(rest.Size()));
}

void TIPTC::Parse_IPTC_Segment(TByteView aData)
{
  Tags.clear();
  // The two bytes are always the length here.
  const QList<TIIMDataset> raw = ReadIIMDatasets(aData, false);
  // Must come before the loop, because AddToTags measures each tag in this encoding.
  fUtf8 = IIMDeclaresUtf8(raw);
  for (const TIIMDataset &r : raw) {
    TIPTCTag tag;
    tag.RecordNr = r.Record;
    tag.TagNo = r.Number;
    const QByteArray value = TrimBytes(r.Value);
    tag.Data = IIMText(value);
    // The record version is a binary number, not text.
    if (r.Record == 2 && r.Number == 0 && r.Value.size() == 2)
      tag.Data = QString::number(*TByteView(r.Value).U16(0, true));
    AddToTags(tag);
  }
}

void TIPTC::AddToTags(TIPTCTag aTag)
{
  aTag.FieldName = aTag.FieldName.trimmed();
  aTag.Data = aTag.Data.trimmed();
  aTag.Order = 999;
  // Size counts encoded bytes, not characters: "é" takes two in UTF-8 and one in Windows-1252.
  aTag.Size = int32_t(fUtf8 ? aTag.Data.toUtf8().size() : EncodeWindows1252(aTag.Data).size());
  aTag.DataType = estString;
  aTag.ValueString = aTag.Data;
  aTag.ValueDateTime = aTag.ValueFloat = 0;
  aTag.ValueInteger = 0;
  // A negative number marks a tag known by name only. If the name is not in the table either, the
  // tag is still appended, with order 999 and its plain text.
  if (aTag.TagNo < 0 && !aTag.FieldName.isEmpty())
    aTag.TagNo = FindTagNoByName(aTag.FieldName);
  const int row = aTag.TagNo >= 0 ? FindTagTableIndex(aTag.RecordNr, aTag.TagNo) : -1;
  if (row >= 0) {
    aTag.FieldName = QString::fromLatin1(IPTCTagTable[row].FieldName);
    aTag.Order = IPTCTagTable[row].Order;
    FormatTag(aTag);
  }
  Tags.append(aTag);
}

void TIPTC::FormatTag(TIPTCTag &aTag)
{
  if (aTag.RecordNr != 2)
    return;
  try {
    switch (aTag.TagNo) {
    case 10:
      aTag.DataType = estInteger;
      aTag.ValueInteger = aTag.Data.toInt();
      if (aTag.ValueInteger == 1)
        aTag.ValueString = "1 High";
      else if (aTag.ValueInteger == 5)
        aTag.ValueString = "5 Normal";
      else if (aTag.ValueInteger == 8)
        aTag.ValueString = "8 Low";
      break;
    case 30:
    case 55:
      aTag.DataType = estDateTime;
      aTag.ValueDateTime = IPTCDateToDateTime(aTag.Data);
      aTag.ValueString = FormatDateValue(aTag.ValueDateTime);
      break;
    case 35:
    case 60:
      aTag.DataType = estDateTime;
      aTag.ValueDateTime = IPTCTimeToDateTime(aTag.Data);
      aTag.ValueString = FormatTimeValue(aTag.ValueDateTime);
      break;
    case 75:
      if (aTag.Data == "a")
        aTag.ValueString = "Morning";
      else if (aTag.Data == "p")
        aTag.ValueString = "Evening";
      else if (aTag.Data == "b")
        aTag.ValueString = "Both";
      break;
    default: break;
    }
  } catch (const EExifError &) {
    aTag.ValueString.clear();
  }
}

int TIPTC::FindTagNoByName(const QString &aTagName)
{
  for (int i = 0; i < IPTCTagTableCount; ++i)
    if (aTagName == QLatin1String(IPTCTagTable[i].FieldName))
      return IPTCTagTable[i].TagNo;
  return -1;
}

int TIPTC::FindTagTableIndex(int aRecordNr, int aTagNo)
{
  for (int i = 0; i < IPTCTagTableCount; ++i)
    if (IPTCTagTable[i].RecordNr == aRecordNr && IPTCTagTable[i].TagNo == aTagNo)
      return i;
  return -1;
}

int TIPTC::IndexOf(const QString &aTagName) const
{
  for (int i = 0; i < Tags.size(); ++i)
    if (Tags[i].FieldName == aTagName)
      return i;
  return -1;
}

int TIPTC::IndexOf(const QString &aTagName, const QString &aTagData) const
{
  for (int i = 0; i < Tags.size(); ++i)
    if (Tags[i].FieldName == aTagName && Tags[i].Data == aTagData)
      return i;
  return -1;
}

// Ignores case, unlike IndexOf, and returns the stored data rather than the display text: "1", not
// "1 High".
QString TIPTC::TagDataByName(const QString &aTagName) const
{
  for (const TIPTCTag &t : Tags)
    if (t.FieldName.compare(aTagName, Qt::CaseInsensitive) == 0)
      return t.Data.trimmed();
  return QString();
}

QString TIPTC::GetMultiEntryString(const QString &aFieldName, const QString &aDelimiter) const
{
  QStringList list;
  for (const TIPTCTag &t : Tags) {
    if (t.FieldName != aFieldName)
      continue;
    // Keeps the list sorted and free of repeats regardless of case. "sea", "Alps", "Sea" give
    // "Alps" and "sea": the first spelling stays.
    const auto at = std::lower_bound(list.begin(), list.end(), t.Data, [](const QString &a, const QString &b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (at == list.end() || at->compare(t.Data, Qt::CaseInsensitive) != 0)
      list.insert(at, t.Data);
  }
  return list.join(aDelimiter);
}

QString TIPTC::ValueStringByTagName(const QString &aTagName) const
{
  if (IsMultiEntryName(aTagName)) {
    const bool keywords = aTagName.compare("Keywords", Qt::CaseInsensitive) == 0;
    return GetMultiEntryString(keywords ? "Keywords" : "SupplementalCategory", ", ");
  }
  const int i = IndexOf(aTagName);
  return i < 0 ? QString() : Tags[i].ValueString.trimmed();
}

bool TIPTC::TagByName(const QString &aTagName, TIPTCTag &aIPTCTag) const
{
  if (IsMultiEntryName(aTagName)) {
    const bool keywords = aTagName.compare("Keywords", Qt::CaseInsensitive) == 0;
    aIPTCTag.DataType = estString;
    aIPTCTag.ValueString = GetMultiEntryString(keywords ? "Keywords" : "SupplementalCategory", ", ");
    // True even when no such entry exists; just the type and the display text are set, the other
    // fields keep the caller's values.
    return true;
  }
  const int i = IndexOf(aTagName);
  if (i < 0)
    return false;
  aIPTCTag = Tags[i];
  return true;
}

void TIPTC::SortTags()
{
  // A stable sort keeps tags of equal order, such as several keywords, in their stored sequence.
  std::stable_sort(Tags.begin(), Tags.end(), [](const TIPTCTag &a, const TIPTCTag &b) { return a.Order < b.Order; });
}

// Expects eight digits, year first. A wrong length or non-digits give -1 and an impossible date
// gives 0; day 00 counts as the first, so "20240200" is 1 February 2024.
double IPTCDateToDateTime(const QString &aText)
{
  if (aText.size() != 8)
    return -1;
  bool okY, okM, okD;
  const int y = aText.mid(0, 4).toInt(&okY), m = aText.mid(4, 2).toInt(&okM);
  int d = aText.mid(6, 2).toInt(&okD);
  if (!okY || !okM || !okD)
    return -1;
  if (d == 0)
    d = 1;
  const QDate date(y, m, d);
  return date.isValid() ? DateToDouble(date) : 0.0;
}

static int StrictInt(const QString &aText)
{
  bool ok = false;
  const int v = aText.toInt(&ok);
  if (!ok)
    throw EExifError(("'" + aText + "' is not a valid integer value").toStdString());
  return v;
}

// Returns a fraction of a day. Under six characters or an impossible time gives 0, while
// non-digits throw EExifError, which callers must expect.
double IPTCTimeToDateTime(const QString &aText)
{
  if (aText.size() < 6)
    return 0;
  const int h = StrictInt(aText.mid(0, 2)), m = StrictInt(aText.mid(2, 2)), s = StrictInt(aText.mid(4, 2));
  if (!QTime::isValid(h, m, s))
    return 0;
  double value = TimeToDouble(QTime(h, m, s));
  if (aText.size() <= 10)
    return value;
  // "143000+0200" has a zone of 120/1440 day; subtracting it gives 12:30 UTC, which is then moved
  // to local standard time. The sum is not wrapped, so it can leave the range 0 to 1.
  const double zone = (StrictInt(aText.mid(7, 2)) * 60 + StrictInt(aText.mid(9, 2))) / 1440.0;
  value += aText[6] == '+' ? -zone : zone;
  return UTCToLocalNoDaylight(value);
}

// The zone's offset without daylight saving, in days and positive east of Greenwich: one hour is
// 3600/86400.
static double StandardBiasDays()
{
  const QTimeZone zone = QTimeZone::systemTimeZone();
  return zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 86400.0;
}

double UTCToLocalNoDaylight(double aValue)
{
  return aValue + StandardBiasDays();
}
double LocalToUTCNoDaylight(double aValue)
{
  return aValue - StandardBiasDays();
}

bool FileSupportsIPTC(const QString &aFullFileName)
{
  const QString ext = QFileInfo(aFullFileName).suffix().toLower();
  return ext == "jpg" || ext == "jpeg";
}
