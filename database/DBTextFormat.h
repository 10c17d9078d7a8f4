#pragma once
// Delimited text as the database export writes it and the import reads it:
// field encoding, escapes, the line reader and the line splitter.

#include <QString>
#include <QStringList>

struct TDelimitedTextFormat {
  QString FieldDelimiter = QStringLiteral(","); // any length
  QString TextDelimiter = QStringLiteral("\""); // its first character, or none
  bool Escaped = false;                         // "Escape text" / "Text is escaped"
};

// Removes the characters of code 32 or less at both ends (or the start only).
QString TrimControl(const QString &aText);
QString TrimControlLeft(const QString &aText);

// BEL, BS, TAB, LF, VT, FF, CR as "\a" ... "\r"; the double quote and the
// backslash behind a backslash; other codes below 32 as "\xhh".
QString EscapeText(const QString &aText);
// The inverse; an unknown escape stays as it is.
QString UnescapeText(const QString &aText);

// Trimmed, escaped when set, enclosed in the text delimiter (doubled inside).
QString EncodeField(const QString &aValue, const TDelimitedTextFormat &aFormat);
// The fields encoded and joined with the field delimiter (no line break).
QString EncodeLine(const QStringList &aValues, const TDelimitedTextFormat &aFormat);

// The fields of one line.
QStringList SplitLine(const QString &aLine, const TDelimitedTextFormat &aFormat);

// Hands out the lines of a text: leading characters of code 32 or less are
// skipped before each (so blank lines vanish), a line ends at CR or LF, and a
// last line without a break counts too. A line break inside an enclosed
// field belongs to the field, so every value the export writes reads back.
class TDelimitedLineReader {
public:
  TDelimitedLineReader(const QString &aText, const TDelimitedTextFormat &aFormat) : fText(aText), fFormat(aFormat) {}
  // False at the end of the text.
  bool NextLine(QString &aLine);
  // Characters consumed so far and in all.
  qsizetype Position() const { return fPos; }
  qsizetype Size() const { return fText.size(); }

private:
  QString fText;
  TDelimitedTextFormat fFormat;
  qsizetype fPos = 0;
};
