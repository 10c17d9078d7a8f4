// Editing and writing operations of TIPTC.

#include "metadata/TwIPTC.h"

#include "core/twshared/TwDateTime.h"
#include "core/twshared/twTextCodec.h"
#include "core/twshared/twdialogs.h"
#include "metadata/IPTCSegment.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Counts UTF-16 units when SetTag shortens a text, but bytes when Create_IPTC_Segment limits the
// encoded value.
constexpr int kMaxTagLength = 60000;
constexpr qsizetype kMaxSegment = 65000;
// The explicit length 7 is needed because the literal holds zero bytes, at the first of which a
// plain C string would end.
const QByteArray kRecordVersion("\x1C\x02\x00\x00\x02\x00\x02", 7);

QStringList Lines(const QString &aText)
{
  // "\r\n" stands first in the pattern so that a CR LF pair counts as one break. Blank lines are
  // kept as empty entries, and an empty text gives one empty entry, not an empty list.
  return aText.split(QRegularExpression("\r\n|\n|\r"));
}

TIPTCTag MultiTag(const char *aName, int aTagNo)
{
  TIPTCTag tag;
  tag.FieldName = aName;
  tag.TagNo = aTagNo;
  return tag;
}

bool IsName(const QString &aName, const char *aField)
{
  return aName.compare(aField, Qt::CaseInsensitive) == 0;
}

bool FitsWindows1252(const QString &aText)
{
  // Tests by a round trip: a character the code page lacks does not come back the same, so the
  // texts differ.
  return DecodeWindows1252(EncodeWindows1252(aText)) == aText;
}

void CheckMultiTag(const TIPTCTag &aTag)
{
  if (aTag.FieldName.isEmpty() || aTag.TagNo <= 0)
    throw EExifError("Unable to set multi entries list. Unknown tag name or id");
}

} // namespace

void TIPTC::SetTag(const QString &aTagName, const QString &aTagValue)
{
  QString value = aTagValue;
  if (value.size() > kMaxTagLength) {
    MessageDlg("IPTC " + aTagName + " tag is too long. Tag will be reduced to " + QString::number(kMaxTagLength)
                   + " characters.",
               mtWarning, MsgDlgButtons({mbOK}));
    value.truncate(kMaxTagLength);
  }
  // The two repeatable fields are added to, not replaced: setting "Keywords" leaves the present
  // keywords in place. SetKeywords and SetCategories are the calls that replace the list.
  if (IsName(aTagName, "Keywords"))
    return AddToMultiEntriesList(MultiTag("Keywords", 25), value);
  if (IsName(aTagName, "SupplementalCategory"))
    return AddToMultiEntriesList(MultiTag("SupplementalCategory", 20), value);
  TIPTCTag tag;
  const int i = IndexOf(aTagName);
  if (i >= 0) {
    // Starts from a copy of the present tag, so its number and other fields carry over; a new tag
    // takes its number from the table.
    tag = Tags[i];
  } else {
    tag.FieldName = aTagName;
    tag.TagNo = FindTagNoByName(aTagName);
    if (tag.TagNo < 0)
      throw EExifError(("Unable to set IPTC tag. Tag " + aTagName + " not found.").toStdString());
  }
  tag.RecordNr = 2;
  tag.Data = value;
  // Filed anew so the shown value follows the data.
  AddToTags(tag);
  // Relies on AddToTags having appended the new tag: it is taken off the end and put over the old
  // one at i, so the tag keeps its position and no second copy remains.
  if (i >= 0)
    Tags[i] = Tags.takeLast();
}

// Makes the entries of one field match the lines of the text while leaving entries that are
// already there untouched. With "a" and "b" present and the text "B", "c", the entry "b" stays in
// its old spelling, "a" is deleted and "c" is added.
void TIPTC::SetMultiEntriesList(const TIPTCTag &aTag, const QString &aMultiString)
{
  CheckMultiTag(aTag);
  QStringList lines = Lines(aMultiString);
  // Runs backwards because DeleteTag shifts the entries behind i, which have been dealt with by
  // then.
  for (int i = Tags.size() - 1; i >= 0; --i) {
    if (Tags[i].FieldName != aTag.FieldName)
      continue;
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.compare(Tags[i].Data, Qt::CaseInsensitive) == 0; });
    // A matched line is used up, so it is not added again below and a second equal entry needs a
    // second equal line to stay.
    if (at != lines.end())
      lines.erase(at);
    else
      DeleteTag(i);
  }
  for (const QString &line : lines) {
    TIPTCTag tag = aTag;
    tag.Data = line;
    AddToTags(tag);
  }
}

void TIPTC::AddToMultiEntriesList(const TIPTCTag &aTag, const QString &aMultiString)
{
  // A blank text returns before the tag is checked, so it raises no error even for an incomplete
  // aTag.
  if (aMultiString.trimmed().isEmpty())
    return;
  CheckMultiTag(aTag);
  for (const QString &line : Lines(aMultiString)) {
    // Looks up the trimmed line because Data holds trimmed values. Tags is searched anew for each
    // line, so entries added earlier in this loop are taken into account.
    if (IndexOf(aTag.FieldName, line.trimmed()) >= 0)
      continue;
    TIPTCTag tag = aTag;
    tag.Data = line;
    AddToTags(tag);
  }
}

void TIPTC::RemoveMultiEntriesTag(const QString &aTagName)
{
  // Compares the field name exactly, unlike SetTag, which accepts its two list names in any case.
  Tags.removeIf([&](const TIPTCTag &t) { return t.FieldName == aTagName; });
}

void TIPTC::DeleteTag(int aIndex)
{
  if (aIndex >= 0 && aIndex < Tags.size())
    Tags.removeAt(aIndex);
}

void TIPTC::SetKeywords(const QString &aValue)
{
  SetMultiEntriesList(MultiTag("Keywords", 25), aValue);
}
void TIPTC::SetCategories(const QString &aValue)
{
  SetMultiEntriesList(MultiTag("SupplementalCategory", 20), aValue);
}
void TIPTC::AddKeyWords(const QString &aValue)
{
  AddToMultiEntriesList(MultiTag("Keywords", 25), aValue);
}
void TIPTC::AddCategories(const QString &aValue)
{
  AddToMultiEntriesList(MultiTag("SupplementalCategory", 20), aValue);
}

void TIPTC::IntersectionWith(const TIPTC &aIPTC, bool aRemoveEmptyTags)
{
  Tags.removeIf([&](const TIPTCTag &t) {
    // A tag stays when aIPTC has one with the same name and data. Without aRemoveEmptyTags an
    // empty tag can stay too, provided aIPTC holds it empty as well.
    return (aRemoveEmptyTags && t.Data.isEmpty()) || aIPTC.IndexOf(t.FieldName, t.Data) < 0;
  });
}

QString TIPTC::GetUniqueID() const
{
  QString id;
  // Follows the order of Tags, so the same tags sorted differently give another string. Blank tags
  // add nothing.
  for (const TIPTCTag &t : Tags)
    if (!t.Data.trimmed().isEmpty())
      id += t.FieldName.trimmed() + t.Data.trimmed();
  return id;
}

QByteArray TIPTC::Create_IPTC_Segment()
{
  // Reorders the object's own Tags, so indexes taken before this call may no longer fit.
  SortTags();
  // Decided once for the whole block, since the declaration in front covers all of its texts: a
  // single value outside Windows-1252 turns every value to UTF-8.
  const bool utf8 =
      fUtf8 || !std::all_of(Tags.begin(), Tags.end(), [](const TIPTCTag &t) { return FitsWindows1252(t.Data); });
  QByteArray block;
  for (const TIPTCTag &t : Tags) {
    // Other records (the envelope's character set) are not this model's.
    if (t.RecordNr != 2 || t.Data.isEmpty() || t.TagNo < 0 || t.TagNo > 255)
      continue;
    // The limit is applied again here because encoding can lengthen a text: 40000 characters of
    // two UTF-8 bytes each make 80000 bytes.
    const QByteArray value = (utf8 ? t.Data.toUtf8() : EncodeWindows1252(t.Data)).left(kMaxTagLength);
    block += IIMDataset(t.RecordNr, uint8_t(t.TagNo), value);
  }
  if (!block.isEmpty() && !block.startsWith(kRecordVersion))
    block = kRecordVersion + block;
  // A record version with no other dataset behind it counts as nothing to write.
  if (block.isEmpty() || block == kRecordVersion)
    return QByteArray();
  return utf8 ? IIMUtf8Declaration() + block : block;
}

QByteArray TIPTC::Create_IPTC_8BIM_Segment(const QByteArray &aIPTCSegment)
{
  // Odd sizes are counted with one padding byte: 64999 counts as 65000 and passes, 65001 counts as
  // 65002 and is refused.
  if (aIPTCSegment.size() + aIPTCSegment.size() % 2 > kMaxSegment)
    throw EExifError("Unable to create IPTC segment. Segment is larger than 65000 bytes.");
  return IPTC8BIMResource(aIPTCSegment);
}

// Accepts at most 64986 bytes, as 14 more are counted in. A block that just passes the check in
// Create_IPTC_8BIM_Segment can therefore still be refused here, as can one with large resources
// around it.
QByteArray TIPTC::Add_JPEG_IPTC_Header(const QByteArray &a8BIMData)
{
  // This writer makes one segment.
  if (a8BIMData.size() + 14 > kMaxSegment)
    throw EExifError("Cannot add JPEG IPTC header. Section is larger than 65000 bytes.");
  return JpegAPP13Segment(a8BIMData);
}

QByteArray TIPTC::Create_JPEG_IPTC_Segment()
{
  QByteArray resource = Create_IPTC_8BIM_Segment(Create_IPTC_Segment());
  if (resource.isEmpty() && f8BIM_BeforeIPTC_Data.isEmpty() && f8BIM_AfterIPTC_Data.isEmpty())
    return QByteArray();
  // With neighbouring resources to keep but no datasets, a minimal IPTC resource is put between
  // them. Its last eight bytes are kRecordVersion and a zero.
  if (resource.isEmpty())
    resource = QByteArray("8BIM\x04\x04\0\0\0\0\0\x08\x1C\x02\0\0\x02\0\x02\0", 20);
  return Add_JPEG_IPTC_Header(f8BIM_BeforeIPTC_Data + resource + f8BIM_AfterIPTC_Data);
}

QString TIPTC::DateToIPTCString(double aValue)
{
  // Zero or less means no date. The resulting empty tag is left out by Create_IPTC_Segment.
  return aValue > 0 ? DoubleToDateTime(aValue).date().toString("yyyyMMdd") : QString();
}

QString TIPTC::TimeToIPTCString(double aValue)
{
  // The bound is in days, about 0.09 seconds, so a bare midnight without a date gives an empty
  // string, while midnight on a real date is written as "000000" with its zone.
  if (aValue <= 1e-6)
    return QString();
  const double offset = aValue - LocalToUTCNoDaylight(aValue);
  // The offset is a fraction of a day and inexact, so it is rounded to whole minutes: 5.5 hours is
  // 0.22917, times 1440 gives 330, written as "0530".
  const int zone = int(std::lround(std::fabs(offset) * 1440));
  return DoubleToDateTime(aValue).time().toString("HHmmss") + (offset > 0 ? "+" : "-")
         + QString("%1%2").arg(zone / 60, 2, 10, QChar('0')).arg(zone % 60, 2, 10, QChar('0'));
}

void TIPTC::LoadFromFile(const QString &aFileName, TIPTCLoadOptions aOptions)
{
  QFile file(aFileName);
  // A file that cannot be opened is passed on as an empty text, so the options still take effect
  // and no error is raised.
  LoadFromXML(file.open(QIODevice::ReadOnly) ? DecodeText(file.readAll()) : QString(), aOptions);
}

void TIPTC::LoadFromXML(const QString &, TIPTCLoadOptions aOptions)
{
  // Clearing makes the two removals below needless. With no option set, keywords and supplemental
  // categories go and the other tags stay.
  if (HasLoadOption(aOptions, IloClearCurrent)) {
    Clear();
    return;
  }
  if (!HasLoadOption(aOptions, IloAddKeywords))
    RemoveMultiEntriesTag("Keywords");
  if (!HasLoadOption(aOptions, IloAddSupCategories))
    RemoveMultiEntriesTag("SupplementalCategory");
}

void TIPTC::LoadOptionsFromFile(const QString &aFileName, TIPTCLoadOptions &aOptions)
{
  aOptions = 0;
  LoadOptionsFromXML(QString(), aOptions);
}
