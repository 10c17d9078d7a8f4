#include "core/IniMemo.h"

#include "core/IniFiles64.h"

#include <QRegularExpression>

void WriteIniMemoSection(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aText)
{
  const QString lText = aText.isEmpty() ? QStringLiteral(" ") : aText;
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  const QStringList lLines = lText.split(kBreak);
  for (qsizetype i = 0; i < lLines.size(); ++i)
    aIniFile.WriteString(aSection, QString::number(i), lLines[i]);
}

bool ReadIniMemoSection(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aText)
{
  if (!aIniFile.SectionExists(aSection))
    return false;
  QStringList lLines;
  for (const QString &lEntry : aIniFile.ReadSectionValues(aSection)) {
    const qsizetype lEquals = lEntry.indexOf(QLatin1Char('='));
    lLines << (lEquals < 0 ? QString() : lEntry.mid(lEquals + 1));
  }
  aText = lLines.join(QStringLiteral("\r\n")).trimmed();
  return true;
}
