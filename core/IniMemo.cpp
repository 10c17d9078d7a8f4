/*
 * Keeps texts of several lines in a TMemIniFile64, where a value is a single line once saved, by
 * spreading them over numbered keys of a section. The memo pair settles on CR LF breaks and trims
 * the outer blanks, while the text pair quotes each line of a broken text to keep them. For the
 * text pair an empty key value is the signal that the lines are in the section named after the
 * key.
 */
#include "core/IniMemo.h"

#include "core/IniFiles64.h"
#include "core/twshared/TWStrings.h"

#include <QRegularExpression>

// Overwrites the keys 0, 1 and so on but removes none, so a longer memo already in the section
// would keep its tail.
void SaveIniMemo(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aMemo)
{
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  const QStringList lLines = (aMemo.isEmpty() ? QStringLiteral(" ") : aMemo).split(kBreak);
  for (qsizetype i = 0; i < lLines.size(); ++i)
    aIniFile.WriteString(aSection, QString::number(i), lLines[i]);
}

bool LoadIniMemo(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aMemo)
{
  if (!aIniFile.SectionExists(aSection))
    return false;
  aMemo = TrimBlanks(aIniFile.ReadSectionTexts(aSection).join(QStringLiteral("\r\n")));
  return true;
}

namespace {

QString QuotedLine(QString aLine)
{
  // The percent sign goes first; the other way round, the "%0D" made from a carriage return would
  // turn into "%250D".
  aLine.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('\r'), QStringLiteral("%0D"));
  return QLatin1Char('"') + aLine + QLatin1Char('"');
}

QString UnquotedLine(const QString &aStored)
{
  QString lLine = aStored;
  if (lLine.size() >= 2 && lLine.startsWith(QLatin1Char('"')) && lLine.endsWith(QLatin1Char('"')))
    lLine = lLine.mid(1, lLine.size() - 2);
  QString lText;
  lText.reserve(lLine.size());
  // One pass from left to right, so a decoded percent sign is not read again: "%250D" becomes the
  // text "%0D", not a carriage return.
  for (qsizetype i = 0; i < lLine.size(); ++i) {
    const QStringView lRest = QStringView(lLine).sliced(i);
    if (lRest.startsWith(QLatin1String("%25"))) {
      lText += QLatin1Char('%');
      i += 2;
    } else if (lRest.startsWith(QLatin1String("%0D"))) {
      lText += QLatin1Char('\r');
      i += 2;
    } else {
      lText += lLine[i];
    }
  }
  return lText;
}

} // namespace

void WriteIniText(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey, const QString &aText)
{
  // Lines written before for this key would come back with an empty value.
  aIniFile.EraseSection(aKey);
  if (!HoldsLineBreak(aText)) {
    aIniFile.WriteString(aSection, aKey, aText);
    return;
  }
  aIniFile.WriteString(aSection, aKey, QString());
  const QStringList lLines = aText.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lLines.size(); ++i)
    aIniFile.WriteString(aKey, QString::number(i), QuotedLine(lLines[i]));
}

bool IniTextSectionUnread(const TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey)
{
  // For an existing section this is the exact opposite of the test in ReadIniText; change both
  // together.
  return aIniFile.SectionExists(aKey)
         && (!aIniFile.ValueExists(aSection, aKey) || !aIniFile.ReadString(aSection, aKey, QString()).isEmpty());
}

QString ReadIniText(const TMemIniFile64 &aIniFile, const QString &aSection, const QString &aKey,
                    const QString &aDefault)
{
  const QString lValue = aIniFile.ReadString(aSection, aKey, aDefault);
  if (!lValue.isEmpty() || !aIniFile.ValueExists(aSection, aKey) || !aIniFile.SectionExists(aKey))
    return lValue;
  QStringList lLines;
  for (const QString &lStored : aIniFile.ReadSectionTexts(aKey))
    lLines << UnquotedLine(lStored);
  return lLines.join(QLatin1Char('\n'));
}
