#pragma once
// IPTC-IIM datasets of one picture, with the Photoshop image resources around
// the IPTC resource of a JPEG APP13 segment; reading side.

#include "metadata/TwExifDefs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>

struct TIPTCTag {
  QString Data; // value, trimmed
  TExifSortType DataType = estString;
  QString Description;
  QString FieldName;
  int32_t Order = 999;
  uint8_t RecordNr = 2;
  int32_t Size = 0; // bytes of the trimmed value
  int32_t TagNo = -1;
  double ValueDateTime = 0;
  double ValueFloat = 0;
  int32_t ValueInteger = 0;
  QString ValueString;
};

struct T8BIMSegment {
  QByteArray Data;
  int32_t DataSize = 0;
  QByteArray Marker;
  QByteArray TypeID;
  int32_t SegmentOffset = 0;
  int32_t SegmentSize = 0;
};

struct TIPTCTableTag {
  uint8_t RecordNr;
  int32_t TagNo;
  int32_t Order;
  const char *FieldName;
  const char *Description;
  int32_t Size;
};

extern const TIPTCTableTag IPTCTagTable[];
extern const int IPTCTagTableCount;

enum TIPTCLoadOption : int32_t { IloClearCurrent = 0, IloAddKeywords = 1, IloAddSupCategories = 2 };
// A set of TIPTCLoadOption: member n is bit n.
using TIPTCLoadOptions = uint32_t;
constexpr TIPTCLoadOptions IPTCLoadOptions(std::initializer_list<TIPTCLoadOption> aOptions)
{
  TIPTCLoadOptions set = 0;
  for (TIPTCLoadOption o : aOptions)
    set |= TIPTCLoadOptions(1) << o;
  return set;
}
constexpr bool HasLoadOption(TIPTCLoadOptions aSet, TIPTCLoadOption aOption)
{
  return (aSet >> aOption) & 1u;
}

// "yyyymmdd": -1 when not 8 characters or a field is no number, 0 when no
// valid date; day 0 counts as 1.
double IPTCDateToDateTime(const QString &aText);
// "hhmmss" with an optional zone "+hhmm"; throws EExifError for a field that
// is no number.
double IPTCTimeToDateTime(const QString &aText);
double UTCToLocalNoDaylight(double aValue);
double LocalToUTCNoDaylight(double aValue);
bool FileSupportsIPTC(const QString &aFullFileName);

class TIPTC {
public:
  // APP13 content from its two length bytes on.
  void Parse_JPEG_IPTC_Data(TByteView aData);
  // A bare block of IIM datasets.
  void Parse_IPTC_Segment(TByteView aData);
  void Clear();
  void Assign(const TIPTC &aSource) { *this = aSource; }
  void AddToTags(TIPTCTag aTag);

  bool TagByName(const QString &aTagName, TIPTCTag &aIPTCTag) const;
  QString ValueStringByTagName(const QString &aTagName) const;
  QString TagDataByName(const QString &aTagName) const;
  QString GetMultiEntryString(const QString &aFieldName, const QString &aDelimiter) const;
  int IndexOf(const QString &aTagName) const;
  int IndexOf(const QString &aTagName, const QString &aTagData) const;
  void SortTags();
  int GetTagCount() const { return int(Tags.size()); }
  int TagCount() const { return GetTagCount(); }
  static int FindTagNoByName(const QString &aTagName);
  static int FindTagTableIndex(int aRecordNr, int aTagNo);

  double GetDateCreated() const { return IPTCDateToDateTime(TagDataByName("DateCreated")); }
  double GetReleaseDate() const { return IPTCDateToDateTime(TagDataByName("ReleaseDate")); }
  double GetTimeCreated() const { return IPTCTimeToDateTime(TagDataByName("TimeCreated")); }
  double GetReleaseTime() const { return IPTCTimeToDateTime(TagDataByName("ReleaseTime")); }
  int GetUrgency() const { return TagDataByName("Urgency").toInt(); }
  int UrgencyID() const { return GetUrgency(); }
  QString GetKeywords() const { return GetMultiEntryString("Keywords", "\r\n"); }
  QString GetCategories() const { return GetMultiEntryString("SupplementalCategory", "\r\n"); }

  // Editing. SetTag throws EExifError for a name the table lacks.
  void SetTag(const QString &aTagName, const QString &aTagValue);
  void SetMultiEntriesList(const TIPTCTag &aTag, const QString &aMultiString);
  void AddToMultiEntriesList(const TIPTCTag &aTag, const QString &aMultiString);
  void RemoveMultiEntriesTag(const QString &aTagName);
  void DeleteTag(int aIndex);
  void SetKeywords(const QString &aValue);
  void SetCategories(const QString &aValue);
  void AddKeyWords(const QString &aValue);
  void AddCategories(const QString &aValue);
  void SetDateCreated(double aValue) { SetTag("DateCreated", DateToIPTCString(aValue)); }
  void SetReleaseDate(double aValue) { SetTag("ReleaseDate", DateToIPTCString(aValue)); }
  void SetTimeCreated(double aValue) { SetTag("TimeCreated", TimeToIPTCString(aValue)); }
  void SetReleaseTime(double aValue) { SetTag("ReleaseTime", TimeToIPTCString(aValue)); }
  void IntersectionWith(const TIPTC &aIPTC, bool aRemoveEmptyTags);
  QString GetUniqueID() const;
  // The record-2 datasets as IIM bytes, the record version in front; UTF-8
  // (declared by dataset 1:90) when read so or when a text needs it.
  QByteArray Create_IPTC_Segment();
  static QByteArray Create_IPTC_8BIM_Segment(const QByteArray &aIPTCSegment);
  // The complete APP13 segment with the resources around the IPTC resource;
  // empty when there is nothing to write.
  QByteArray Create_JPEG_IPTC_Segment();
  static QByteArray Add_JPEG_IPTC_Header(const QByteArray &a8BIMData);
  static QString DateToIPTCString(double aValue);
  static QString TimeToIPTCString(double aValue);
  // Templates are read by the IPTC data layer; these only apply the options.
  void LoadFromFile(const QString &aFileName, TIPTCLoadOptions aOptions);
  void LoadFromXML(const QString &aXML, TIPTCLoadOptions aOptions);
  static void LoadOptionsFromFile(const QString &aFileName, TIPTCLoadOptions &aOptions);
  static void LoadOptionsFromXML(const QString &aXML, TIPTCLoadOptions &aOptions) {}

  QByteArray f8BIM_BeforeIPTC_Data;
  QByteArray f8BIM_AfterIPTC_Data;
  QList<TIPTCTag> Tags;

private:
  void FormatTag(TIPTCTag &aTag);
  bool fUtf8 = false; // dataset 1:90 names UTF-8
};
