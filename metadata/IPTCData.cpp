#include "metadata/IPTCData.h"

#include "core/twshared/TwDateTime.h"
#include "core/twshared/twTextCodec.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"
#include "metadata/MetaFileWrite.h"

#include <algorithm>

namespace {

// IIM's standard length field holds 15 bits.
constexpr qsizetype kMaxValue = 32767;

bool FitsWindows1252(const QString &aText)
{
  return DecodeWindows1252(EncodeWindows1252(aText)) == aText;
}

} // namespace

void TIPTCData::LoadFromIIM(const QByteArray &aBlock)
{
  Clear();
  const QList<TIIMDataset> datasets = ReadIIMDatasets(TByteView(aBlock), true);
  UTF8Encoded = IIMDeclaresUtf8(datasets);
  for (const TIIMDataset &r : datasets) {
    // The character set and the record version are written anew.
    if ((r.Record == 1 && r.Number == 90) || (r.Record == 2 && r.Number == 0))
      continue;
    TIPTCDataSet d{r.Record, r.Number, QString(), QByteArray()};
    // Undeclared text is read as EXIF text is: phones write UTF-8 without
    // saying so.
    if (r.Record == 2)
      d.Text = UTF8Encoded ? QString::fromUtf8(r.Value) : AnsiToString(r.Value);
    else
      d.Raw = r.Value;
    (r.Record == 2 ? Section2 : fOtherRecords).append(d);
  }
}

void TIPTCData::LoadFromJpegData(const QByteArray &aJpeg)
{
  LoadFromIIM(FindIPTCResourceData(JpegPhotoshopResources(aJpeg)));
}

void TIPTCData::LoadFromGraphic(const QString &aFileName)
{
  LoadFromJpegData(ReadWholeFile(aFileName));
}

QByteArray TIPTCData::CreateIIMBlock() const
{
  const bool utf8 = UTF8Encoded || !std::all_of(Section2.begin(), Section2.end(), [](const TIPTCDataSet &d) {
                      return FitsWindows1252(d.Text);
                    });
  QByteArray record2;
  for (const TIPTCDataSet &d : Section2) {
    if (d.Number == 0 || d.Text.isEmpty())
      continue;
    record2 += IIMDataset(2, d.Number, (utf8 ? d.Text.toUtf8() : EncodeWindows1252(d.Text)).left(kMaxValue));
  }
  QByteArray before, after;
  for (const TIPTCDataSet &d : fOtherRecords)
    (d.Record < 2 ? before : after) += IIMDataset(d.Record, d.Number, d.Raw.left(kMaxValue));
  if (record2.isEmpty() && before.isEmpty() && after.isEmpty())
    return QByteArray();
  if (utf8 && !record2.isEmpty())
    before += IIMUtf8Declaration();
  if (!record2.isEmpty())
    record2 = IIMDataset(2, 0, QByteArray("\x00\x04", 2)) + record2;
  return before + record2 + after;
}

void TIPTCData::SaveToJpegData(QByteArray &aJpeg) const
{
  const QByteArray resources = ReplaceIPTCResource(JpegPhotoshopResources(aJpeg), CreateIIMBlock());
  PutJpegAPP13Segment(aJpeg, resources.isEmpty() ? QByteArray() : JpegAPP13Segment(resources));
}

void TIPTCData::SaveToGraphic(const QString &aFileName, bool aUpdateFileModifiedTime) const
{
  const QByteArray original = ReadWholeFile(aFileName);
  if (!original.startsWith("\xFF\xD8"))
    throw EExifError(("Unable to save IPTC data. File \"" + aFileName + "\" is not a Jpeg file.").toStdString());
  QByteArray edited = original;
  SaveToJpegData(edited);
  if (edited != original)
    SaveFileSafely(aFileName, edited, aUpdateFileModifiedTime);
}

int TIPTCData::Find(int aNumber, int aFrom) const
{
  for (int i = std::max(aFrom, 0); i < Section2.size(); ++i)
    if (Section2[i].Number == aNumber)
      return i;
  return -1;
}

QString TIPTCData::GetString(int aNumber) const
{
  const int i = Find(aNumber);
  return i < 0 ? QString() : Section2[i].Text;
}

void TIPTCData::SetString(int aNumber, const QString &aText)
{
  const int i = Find(aNumber);
  if (aText.isEmpty())
    Remove(aNumber);
  else if (i < 0)
    Add(aNumber, aText);
  else
    Section2[i].Text = aText;
}

QStringList TIPTCData::GetRepeatable(int aNumber) const
{
  QStringList list;
  for (const TIPTCDataSet &d : Section2)
    if (d.Number == aNumber)
      list.append(d.Text);
  return list;
}

void TIPTCData::SetRepeatable(int aNumber, const QStringList &aEntries)
{
  const int at = Find(aNumber);
  Remove(aNumber);
  qsizetype insert = at < 0 ? Section2.size() : at;
  for (const QString &e : aEntries)
    Section2.insert(insert++, TIPTCDataSet{2, uint8_t(aNumber), e, QByteArray()});
}

void TIPTCData::Add(int aNumber, const QString &aText)
{
  Section2.append(TIPTCDataSet{2, uint8_t(aNumber), aText, QByteArray()});
}

void TIPTCData::Remove(int aNumber)
{
  Section2.removeIf([aNumber](const TIPTCDataSet &d) { return d.Number == aNumber; });
}

void TIPTCData::SetDateTimeCreated(double aValue, bool aAheadOfUTC, int aHours, int aMinutes)
{
  const QDateTime when = DoubleToDateTime(aValue);
  SetString(55, when.date().toString("yyyyMMdd"));
  SetString(60, when.time().toString("HHmmss") + (aAheadOfUTC ? "+" : "-")
                    + QString("%1%2").arg(aHours, 2, 10, QChar('0')).arg(aMinutes, 2, 10, QChar('0')));
}
