#pragma once
// Multi-line texts in INI files: a section of their own with one key per
// line, "0", "1", "2" ...

#include <QString>

class TMemIniFile64;

// Writes each line of aMemo (split at CR LF, CR or LF) into a new or empty
// section; an empty text is the single line " ", since values lose their
// outer blanks when read back.
void SaveIniMemo(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aMemo);
// Every line of the section in file order, whatever its key (the text after
// its first "=", the whole line when it has none), joined with CR LF and
// trimmed as a whole. A missing section leaves aMemo alone and gives false.
bool LoadIniMemo(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aMemo);
