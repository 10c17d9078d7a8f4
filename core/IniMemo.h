#pragma once
// Multi-line texts in INI files: a section of their own with one key per
// line, "0", "1", "2" ...

#include <QString>

class TMemIniFile64;

// Writes each line of aText (split at CR LF, CR or LF); an empty text is the
// single line " ", since values lose their outer blanks when read back.
void WriteIniMemoSection(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aText);
// The section's values in file order joined with CR LF and trimmed as a
// whole; aText is left alone (and false returned) when the section is missing.
bool ReadIniMemoSection(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aText);
