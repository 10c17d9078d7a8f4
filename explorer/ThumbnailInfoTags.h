#pragma once
// The text of a thumbnail's info line: a template with its tags replaced
// from the folder model's current picture record and its metadata columns.
// One scan from left to right: a value is never searched for tags again, so
// a title or an EXIF text reading like a tag shows as it is.

#include <QString>

class TCustomDBFieldList;
struct TMemImageInfo;

// Every tag: the file's own ("<filename>", "<ImageWidth>", ...), then
// "<exif field=...>" and "<iptc field=...>" from the columns "XE"/"XI" +
// field. A tag without a usable field, or a malformed one, becomes empty.
QString ReplaceThumbnailInfoTags(int aFileIndex, const TMemImageInfo &aRecord, const TCustomDBFieldList &aColumns,
                                 const QString &aTemplate);
// Only the EXIF, or only the IPTC, tags.
QString ReplaceEXIFTags(const QString &aText, const TCustomDBFieldList &aColumns);
QString ReplaceIPTCTags(const QString &aText, const TCustomDBFieldList &aColumns);
