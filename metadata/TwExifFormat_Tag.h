#pragma once
// Names an EXIF or GPS directory entry from its dictionary and turns its value
// into display text.

#include "metadata/TwExif.h"

struct TEXIFTableTag {
  int32_t TagNo;
  const char *Desc;
  TExifFormatFunction FormatFunction;
};

// The dictionaries, in table order.
extern const TEXIFTableTag ExifTagTable[];
extern const int ExifTagTableCount;
extern const TEXIFTableTag GPSTable[];
extern const int GPSTableCount;
// Whether a GPS coordinate or time entry holds its three parts as RATIONAL or
// SRATIONAL values rather than text.
bool IsGPSCoordinateValue(const TTIFFTag &aTag);

int LookupTagTableIndex(const TTIFFTag &aTag);
void ReadTiffTableData(TTIFFTag &aTag);
void FormatEXIFTiffTag(TTIFFTag &aTag, TGPSData &aGPS);
QString MultiIntegerTagToString(const TTIFFTag &aTag);
QString MultiFloatTagToString(const TTIFFTag &aTag);
// "Unknown (0x010F)".
QString UnknownTagName(uint32_t aTagNo);

// An ASCII value: up to its first zero byte, trimmed.
QString AsciiValueText(const QByteArray &aRaw);
double APEXToFNumber(double aAPEX);
// "F" and the f-number of an APEX aperture value; empty outside the range
// lenses have, so a flag value never becomes a number of a hundred digits.
QString ApertureText(double aAPEX);
// An exposure of aSeconds: "1/N" up to a quarter second, longer ones as
// decimals with aPattern (0.8 s is no "1/1").
QString ExposureTimeText(double aSeconds, const QString &aPattern);
// The formatters whose empty text is the value: a comment with only blanks,
// an aperture no lens has (its number would read like an f-number).
void ExifFormat_UserComment(TTIFFTag &aTag, TGPSData &aGPS);
void ExifFormat_Aperature(TTIFFTag &aTag, TGPSData &aGPS);
// A date text "yyyy:mm:dd hh:nn:ss"; false (no date) also when a field is no
// number, so a camera's blank date does not end the parse.
bool TryEXIFDateTimeToDateTime(const QByteArray &aText, double &aDateTime);
// aMotorolaOrder is the byte order of a "UNICODE" comment.
QString GetEXIFUserComment(const QByteArray &aRaw, bool aMotorolaOrder);
QString RemoveControlCharacters(const QString &aText, int aMaxLength);
