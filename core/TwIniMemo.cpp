/*
 * Stores a text as numbered lines of an INI section and joins them again; line breaks come back as
 * CR LF, whatever they were.
 */
#include "core/TwIniMemo.h"
#include "core/IniFiles64.h"

#include <QRegularExpression>

void SaveIniMemo(TMemIniFile64 &aIniFile, const QString &aSection, const QString &aMemo)
{
  // CR LF comes first in the pattern, or it would count as two breaks.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  const QStringList lLines = (aMemo.isEmpty() ? QStringLiteral(" ") : aMemo).split(kBreak);
  for (qsizetype i = 0; i < lLines.size(); ++i)
    aIniFile.WriteString(aSection, QString::number(i), lLines[i]);
}

void LoadIniMemo(const TMemIniFile64 &aIniFile, const QString &aSection, QString &aMemo)
{
  if (!aIniFile.SectionExists(aSection))
    return;
  QStringList lLines;
  // Only the first "=" separates, so later ones stay in the text.
  for (const QString &l : aIniFile.ReadSectionValues(aSection))
    lLines << l.mid(l.indexOf(QLatin1Char('=')) + 1);
  const QString lText = lLines.join(QStringLiteral("\r\n"));
  qsizetype b = 0, e = lText.size();
  while (b < e && lText[b].unicode() <= 0x20)
    ++b;
  while (e > b && lText[e - 1].unicode() <= 0x20)
    --e;
  aMemo = lText.mid(b, e - b);
}
