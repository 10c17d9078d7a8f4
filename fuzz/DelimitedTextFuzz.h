#pragma once
// One input through the delimited-text reader of the database import: the
// first byte picks the field delimiter, the text delimiter and the escape
// option, the rest is the file. Every line is split; the fields then go
// through the export's encoding and must split back into the same trimmed
// values. Shared by the libFuzzer target and the corpus replay.

#include "core/twshared/twTextCodec.h"
#include "database/DBTextFormat.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

inline TDelimitedTextFormat DelimitedFuzzFormat(uint8_t aChoice)
{
  static const char *const kFields[] = {",", "\t", ";", "||"};
  static const char *const kTexts[] = {"\"", "'", "", "\""};
  TDelimitedTextFormat f;
  f.FieldDelimiter = QString::fromLatin1(kFields[aChoice & 3]);
  f.TextDelimiter = QString::fromLatin1(kTexts[(aChoice >> 2) & 3]);
  f.Escaped = (aChoice >> 4) & 1;
  return f;
}

// Throws std::logic_error when a written line does not read back.
inline void FuzzDelimitedTextInput(const uint8_t *aData, size_t aSize)
{
  if (aSize == 0)
    return;
  TDelimitedTextFormat lFormat = DelimitedFuzzFormat(aData[0]);
  const QString lText = DecodeText(QByteArray(reinterpret_cast<const char *>(aData + 1), qsizetype(aSize - 1)));
  TDelimitedLineReader lReader(lText, lFormat);
  QString lLine;
  // What the export writes reads back only with the fields enclosed.
  TDelimitedTextFormat lWrite = lFormat;
  if (lWrite.TextDelimiter.isEmpty())
    lWrite.TextDelimiter = QStringLiteral("\"");
  while (lReader.NextLine(lLine)) {
    QStringList lFields = SplitLine(lLine, lFormat);
    for (QString &f : lFields)
      f = TrimControl(f);
    TDelimitedLineReader lBack(EncodeLine(lFields, lWrite) + QStringLiteral("\r\n"), lWrite);
    QString lWritten;
    lBack.NextLine(lWritten);
    const QStringList lRead = lFields.isEmpty() ? QStringList() : SplitLine(lWritten, lWrite);
    if (lRead != lFields)
      throw std::logic_error("the line \"" + lLine.toStdString() + "\" was written as \"" + lWritten.toStdString()
                             + "\" and read back differently");
  }
}
