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

// A text whose line breaks and blanks matter (a run command, where a
// backslash joins lines as in a shell). Without a line break it is the
// key's value, as always. With one, the key is left empty and the text goes
// into the section named after the key, one line a key ("0", "1", ...),
// split at each line feed; each line is quoted so its blanks stay, with
// "%" written "%25" and a carriage return "%0D". A file without that section
// reads as before.
void WriteIniText(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey, const QString &aText);
// The key's value, or aDefault when it is missing; the section's lines when
// the key is there but empty.
QString ReadIniText(const TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey,
                    const QString &aDefault);
// Whether the section named after aKey is there but not read by
// ReadIniText: the key is missing, or holds a value of its own.
bool IniTextSectionUnread(const TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey);
