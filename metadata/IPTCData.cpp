/*
 * Reads IPTC datasets from a JPEG into editable lists and writes them back. Loading splits the
 * block into Section2, whose texts can be edited, and other records, which are carried along as
 * raw bytes. Saving chooses one character set for the whole block, rebuilds it with CreateIIMBlock
 * and puts it among the Photoshop resources of the JPEG. Each loaded dataset keeps its original
 * bytes beside its text, so untouched values can be written back unchanged.
 */
#include "metadata/IPTCData.h"

#include "core/twshared/TwDateTime.h"
#include "core/twshared/twTextCodec.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCSegment.h"
#include "metadata/MetaFileWrite.h"

#include <algorithm>

namespace {

// A text fits IIM's standard 15-bit length field.
constexpr qsizetype kMaxText = 32767;

bool FitsWindows1252(const QString &aText)
{
  // A character missing from the code page does not survive the round trip, so the comparison
  // fails.
  return DecodeWindows1252(EncodeWindows1252(aText)) == aText;
}

// How many characters of aText fit kMaxText bytes in the block's character
// set; a character is never cut in two.
qsizetype StorableLength(const QString &aText, bool aUtf8)
{
  if (!aUtf8)
    return std::min(aText.size(), kMaxText); // one byte a character
  qsizetype lBytes = 0;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const char16_t c = aText[i].unicode();
    const bool lPair = QChar::isHighSurrogate(c) && i + 1 < aText.size() && aText[i + 1].isLowSurrogate();
    // UTF-8 sizes: "A" takes 1 byte, "é" 2, "€" 3 and a surrogate pair 4. After 32766 ASCII
    // letters an "é" would make 32768 bytes, so the result is 32766.
    const qsizetype n = lPair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (lBytes + n > kMaxText)
      return i;
    lBytes += n;
    // Steps over the low half of the pair, which has been counted already.
    i += lPair ? 1 : 0;
  }
  return aText.size();
}

} // namespace

void TIPTCData::LoadFromIIM(const QByteArray &aBlock)
{
  Clear();
  const QList<TIIMDataset> datasets = ReadIIMDatasets(TByteView(aBlock), true);
  // fStoredUtf8 keeps what the loaded block declared, so DataSetValue can tell whether saving
  // changes the character set.
  UTF8Encoded = fStoredUtf8 = IIMDeclaresUtf8(datasets);
  for (const TIIMDataset &r : datasets) {
    // The character set and the record version are written anew.
    if ((r.Record == 1 && r.Number == 90) || (r.Record == 2 && r.Number == 0))
      continue;
    // Outside record 2 the text stays empty, as those datasets are written back from Raw.
    const TIPTCDataSet d{r.Record, r.Number, r.Record == 2 ? IIMText(r.Value) : QString(), r.Value, true};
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

QByteArray TIPTCData::DataSetValue(const TIPTCDataSet &aDataSet, bool aUtf8) const
{
  // Stored bytes stay while their text is untouched, unless the block changes
  // its character set and they would read as other letters in the new one.
  if (aDataSet.Stored && aDataSet.Text == IIMText(aDataSet.Raw)) {
    // A stored "é" in Windows-1252 is the single byte E9, which is not valid UTF-8, so a block
    // turning to UTF-8 encodes it anew as C3 A9. Plain ASCII reads the same in both and keeps its
    // bytes.
    const bool readsSame = aUtf8 ? IsValidUtf8(aDataSet.Raw) : DecodeWindows1252(aDataSet.Raw) == aDataSet.Text;
    if (aUtf8 == fStoredUtf8 || readsSame || IsBinaryIIMDataSet(aDataSet.Record, aDataSet.Number))
      return aDataSet.Raw;
  }
  const QString text = aDataSet.Text.left(StorableLength(aDataSet.Text, aUtf8));
  return aUtf8 ? text.toUtf8() : EncodeWindows1252(text);
}

bool TIPTCData::WritesUtf8() const
{
  // One text is enough to switch the whole block: "Łódź" does not fit Windows-1252. Binary
  // datasets have no say, since their bytes are not text.
  return UTF8Encoded || !std::all_of(Section2.begin(), Section2.end(), [](const TIPTCDataSet &d) {
           return IsBinaryIIMDataSet(d.Record, d.Number) || FitsWindows1252(d.Text);
         });
}

QString TIPTCData::StorableText(const QString &aText) const
{
  return aText.left(StorableLength(aText, WritesUtf8()));
}

QByteArray TIPTCData::CreateIIMBlock() const
{
  const bool utf8 = WritesUtf8();
  QByteArray record2;
  for (const TIPTCDataSet &d : Section2) {
    // An empty dataset the file holds stays; an empty new one is none.
    if (d.Number == 0 || (d.Text.isEmpty() && !d.Stored))
      continue;
    record2 += IIMDataset(2, d.Number, DataSetValue(d, utf8));
  }
  // Keeps the records in ascending order around record 2.
  QByteArray before, after;
  for (const TIPTCDataSet &d : fOtherRecords)
    (d.Record < 2 ? before : after) += IIMDataset(d.Record, d.Number, d.Raw);
  if (record2.isEmpty() && before.isEmpty() && after.isEmpty())
    return QByteArray();
  // The declaration belongs to record 1 and so must precede record 2; without record 2 there is no
  // text to declare.
  if (utf8 && !record2.isEmpty())
    before += IIMUtf8Declaration();
  // The explicit length is needed because the value starts with a zero byte, which would otherwise
  // end the string.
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
  // FF D8 is the marker every JPEG starts with.
  if (!original.startsWith("\xFF\xD8"))
    throw EExifError(("Unable to save IPTC data. File \"" + aFileName + "\" is not a Jpeg file.").toStdString());
  QByteArray edited = original;
  SaveToJpegData(edited);
  // An edit that changes no byte leaves the file and its modified time alone.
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
  // Empty text removes every entry of the number, other text replaces just the first. Raw is left
  // as it was; DataSetValue notices that it no longer matches and encodes the new text.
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
  // The first position is taken before the removal and stays valid, since no entry ahead of it has
  // this number. With numbers 5, 25, 40, 25, new entries for 25 go in from index 1, between 5 and
  // 40.
  const int at = Find(aNumber);
  QList<TIPTCDataSet> old;
  for (const TIPTCDataSet &d : Section2)
    if (d.Number == aNumber)
      old.append(d);
  Remove(aNumber);
  qsizetype insert = at < 0 ? Section2.size() : at;
  for (const QString &e : aEntries) {
    const auto same = std::find_if(old.begin(), old.end(), [&](const TIPTCDataSet &d) { return d.Text == e; });
    if (same == old.end()) {
      Section2.insert(insert++, TIPTCDataSet{2, uint8_t(aNumber), e, QByteArray(), false});
    } else {
      Section2.insert(insert++, *same);
      // Each old entry is reused once, with its stored bytes: for "a", "a" against one old "a",
      // the second becomes a new dataset.
      old.erase(same);
    }
  }
}

void TIPTCData::Add(int aNumber, const QString &aText)
{
  Section2.append(TIPTCDataSet{2, uint8_t(aNumber), aText, QByteArray(), false});
}

void TIPTCData::Remove(int aNumber)
{
  Section2.removeIf([aNumber](const TIPTCDataSet &d) { return d.Number == aNumber; });
}

void TIPTCData::SetDateTimeCreated(double aValue, bool aAheadOfUTC, int aHours, int aMinutes)
{
  const QDateTime when = DoubleToDateTime(aValue);
  SetString(55, when.date().toString("yyyyMMdd"));
  // Hours and minutes are given without sign, which comes from aAheadOfUTC: 14:30:05 with 5 and 30
  // ahead gives "143005+0530".
  SetString(60, when.time().toString("HHmmss") + (aAheadOfUTC ? "+" : "-")
                    + QString("%1%2").arg(aHours, 2, 10, QChar('0')).arg(aMinutes, 2, 10, QChar('0')));
}
