#include "core/IniMemo.h"

#include "core/IniFiles64.h"
#include "core/twshared/TWStrings.h"

#include <QRegularExpression>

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
