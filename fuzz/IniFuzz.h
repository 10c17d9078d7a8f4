#pragma once
// One input through the INI engine of gallery, style and preset files: read
// the bytes as a file is read, write them as a file is written, read that
// again. What was read must come back: same sections, keys and values, in
// the same order. Shared by the libFuzzer target and the corpus replay.

#include "core/IniFiles64.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Every section with its "key=value" lines, in order.
inline QStringList IniFuzzContent(const TMemIniFile64 &aIni)
{
  QStringList lContent;
  for (const QString &lSection : aIni.ReadSections()) {
    lContent << QStringLiteral("[") + lSection + QStringLiteral("]");
    lContent << aIni.ReadSectionValues(lSection);
  }
  return lContent;
}

inline TMemIniFile64 IniFuzzRead(const QByteArray &aBytes, TTextEncoding aEncoding = teNone)
{
  TMemIniFile64 lIni;
  TTextEncoding lDetected = aEncoding;
  const QString lText = DecodeText(aBytes, aEncoding, &lDetected);
  lIni.SetEncoding(aEncoding == teNone ? lDetected : aEncoding);
  lIni.SetText(lText);
  return lIni;
}

// Throws std::logic_error naming the first difference when the round trip
// changes what was read.
inline void FuzzIniInput(const uint8_t *aData, size_t aSize)
{
  const TMemIniFile64 lFirst = IniFuzzRead(QByteArray(reinterpret_cast<const char *>(aData), qsizetype(aSize)));
  // Read back in the encoding it was written in: a Windows-1252 text whose
  // bytes happen to be valid UTF-8 is read as UTF-8 by the file format's own
  // rule, which no writer can change.
  const TMemIniFile64 lSecond = IniFuzzRead(lFirst.FileContent(), lFirst.Encoding());
  const QStringList lBefore = IniFuzzContent(lFirst);
  const QStringList lAfter = IniFuzzContent(lSecond);
  if (lBefore == lAfter)
    return;
  qsizetype i = 0;
  while (i < lBefore.size() && i < lAfter.size() && lBefore[i] == lAfter[i])
    ++i;
  throw std::logic_error("the INI round trip changed line " + std::to_string(i) + ": \""
                         + lBefore.value(i).toStdString() + "\" became \"" + lAfter.value(i).toStdString() + "\"");
}
