#pragma once
// Multi-line texts in INI files: a section of their own, one key per line
// ("0", "1", "2" ...); an empty text is the one line " ".

#include <QString>

class TMemIniFile64;

// Writes into a new or empty section; keys already there are not removed.
void SaveIniMemo(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aMemo);
// Every line of the section in file order, whatever its key, joined with
// CR LF and trimmed at both ends. A missing section leaves aMemo unchanged.
void LoadIniMemo(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aMemo);
