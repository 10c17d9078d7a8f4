#pragma once
// The program's IPTC edits: saving into a file, field lookups, the fingerprint
// that tells an edit, the intersection of several pictures' IPTC, and the
// IPTC template files. All operate on record 2 of a TIPTCData.

#include "metadata/IPTCData.h"
#include "metadata/TwIPTC.h"

// UTF-8 as the setting IPTCSaveAsUTF8 says; the file's time is kept unless
// IPTCUpdateFileModifiedTime. Throws EExifError; the file is then unchanged.
void SaveIPTCData(TIPTCData &aIPTCData, const QString &aFileName);
// Date and time created, with the machine's standard offset from UTC.
void SaveIPTCDateTimeCreate(TIPTCData &aIPTCData, double aValue);

// The dataset number of a field name (any case), or -1.
int FindIPTCTagID(const QString &aTagName);
// The field name of a dataset number, or empty.
QString FindIPTCTagName(int aTagID);

// Equal for equal record-2 data, different after any edit.
QString GetUniqueCCR_IPTC_ID(const TIPTCData &aIPTCData);
// Keeps in aSource the non-empty datasets aIntersect holds with the same
// number and text; repeated datasets compare as sets. True when any remain.
bool CCR_IntersectionWith(TIPTCData &aSource, const TIPTCData &aIntersect);

// Applies a template; the options come from the caller.
void LoadIPTCDataFromXML(TIPTCData &aIPTCData, const QString &aXML, TIPTCLoadOptions aOptions);
// The template text (CR LF line ends, tab indents).
QString SaveIPTCDataToXML(const TIPTCData &aIPTCData, TIPTCLoadOptions aOptions);
