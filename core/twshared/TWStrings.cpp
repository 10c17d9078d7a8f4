/*
 * Plain text helpers that keep no state: replacing, trimming, joining, and turning line breaks
 * into blanks or HTML tags. The functions take their text by constant reference and return a new
 * string, so a caller's text stays as it was. Replace_NewLines_With_br sends its text twice
 * through ReplaceBreaks, and the second pass relies on what the first one left behind.
 */
#include "core/twshared/TWStrings.h"

QString ReplaceStrings(const QString &aString, const QString &aFrom, const QString &aTo)
{
  // QString::replace finds an empty search text at every position and would put aTo between all
  // characters.
  if (aFrom.isEmpty())
    return aString;
  QString lResult = aString;
  lResult.replace(aFrom, aTo, Qt::CaseInsensitive);
  return lResult;
}

QString Replace_NewLines_With_Space(const QString &aString)
{
  QString lResult = aString;
  lResult.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return lResult;
}

bool HoldsLineBreak(const QString &aString)
{
  return aString.contains(QLatin1Char('\r')) || aString.contains(QLatin1Char('\n'));
}

QString LineBreaksAsBlanks(const QString &aString)
{
  if (!HoldsLineBreak(aString))
    return aString;
  // Each character is replaced singly, so CR LF gives two blanks and the length and all positions
  // stay the same.
  return QString(aString).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

namespace {

// One pass: each break found by aBreakAt (returning its length, 0 for none)
// becomes aTag unless the character before it is '>'.
template <typename BreakAt> QString ReplaceBreaks(const QString &aText, const QString &aTag, BreakAt aBreakAt)
{
  QString lOut;
  lOut.reserve(aText.size() + aText.size() / 8);
  const qsizetype n = aText.size();
  qsizetype i = 0;
  qsizetype lSegmentStart = 0; // where the text after the previous break begins
  while (i < n) {
    const qsizetype lLen = aBreakAt(aText, i);
    if (lLen == 0) {
      lOut.append(aText[i]);
      ++i;
      continue;
    }
    // The first comparison keeps a break at position 0 from reading aText[-1]. In ">\n\n" the
    // first break is kept and the second, which follows a break, becomes a tag.
    const bool lAfterTag = i > lSegmentStart && aText[i - 1] == QLatin1Char('>');
    lSegmentStart = i + lLen;
    if (lAfterTag)
      lOut.append(aText.mid(i, lLen));
    else
      lOut.append(aTag);
    i += lLen;
  }
  return lOut;
}

} // namespace

QString Replace_NewLines_With_br(const QString &aString, bool aXHTMLCompliant)
{
  const QString lTag = aXHTMLCompliant ? QStringLiteral("<br />") : QStringLiteral("<br>");
  // First the line feeds (with the carriage return before them), then the
  // carriage returns left over.
  QString lResult = ReplaceBreaks(aString, lTag, [](const QString &s, qsizetype i) -> qsizetype {
    // The pair counts as one break of length 2 and gives one tag. A pair kept after '>' also
    // survives the second pass, as its CR still follows the '>'.
    if (s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
      return 2;
    return s[i] == QLatin1Char('\n') ? 1 : 0;
  });
  return ReplaceBreaks(lResult, lTag,
                       [](const QString &s, qsizetype i) -> qsizetype { return s[i] == QLatin1Char('\r') ? 1 : 0; });
}

QString RemoveMultipleEmtpyLines(const QString &aString)
{
  static const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
  QString lOut;
  lOut.reserve(aString.size());
  const qsizetype n = aString.size();
  qsizetype i = 0;
  while (i < n) {
    lOut.append(aString[i]);
    ++i;
    if (QStringView(aString).sliced(i).startsWith(kTwoBreaks)) {
      lOut.append(kTwoBreaks);
      i += 4;
      // Further CR and LF characters are dropped, paired or not: "a", three CR LF pairs and "b"
      // come out with two pairs.
      while (i < n && (aString[i] == QLatin1Char('\r') || aString[i] == QLatin1Char('\n')))
        ++i;
    }
  }
  return lOut;
}

QString StringArrayToText(const QStringList &aArray)
{
  return aArray.join(QStringLiteral(", "));
}

QByteArray MemoryToString(const void *aPointer, qsizetype aLength)
{
  // A negative length would make QByteArray look for a terminating zero instead.
  if (aPointer == nullptr || aLength <= 0)
    return QByteArray();
  return QByteArray(static_cast<const char *>(aPointer), aLength);
}

QString TrimBlanks(const QString &aString)
{
  qsizetype b = 0, e = aString.size();
  while (b < e && aString[b].unicode() <= 0x20)
    ++b;
  // Stopping at b makes a text of nothing but blanks come out empty.
  while (e > b && aString[e - 1].unicode() <= 0x20)
    --e;
  return aString.mid(b, e - b);
}
