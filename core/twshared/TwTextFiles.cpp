/*
 * Saves text through a file object that is committed only once all bytes are written, and writes
 * and reads Internet shortcut files. Failures differ by direction: saving throws a
 * std::runtime_error with the reason, while reading gives an empty string for a file that cannot
 * be opened or holds no address.
 */
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/twTextCodec.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

void SaveTextToFile(const QString &aFileName, const QString &aText, bool aIsUTF8)
{
  const QString lFolder = QFileInfo(aFileName).absolutePath();
  TSaveFile lFile(aFileName);
  const QByteArray lBytes = EncodeText(aText, teUTF8, aIsUTF8);
  // The chain stops at the first failure, so the commit is reached only after a complete write; a
  // short write counts as a failure too.
  if (!QDir().mkpath(lFolder) || !lFile.open(QIODevice::WriteOnly) || lFile.write(lBytes) != lBytes.size()
      || !CommitSaveFile(lFile)) {
    const QString lReason = lFile.errorString().isEmpty() ? QStringLiteral("cannot create the folder %1").arg(lFolder)
                                                          : lFile.errorString();
    throw std::runtime_error(
        (QStringLiteral("Unable to save text file \"") + aFileName + QStringLiteral("\"\r\n\r\n") + lReason + '.')
            .toStdString());
  }
  SetFileNameCase(aFileName);
}

void SaveURLAsFile(const QString &aFileName, const QString &aURL)
{
  SaveTextToFile(aFileName, QStringLiteral("[InternetShortcut]\r\nURL=") + aURL, true);
}

namespace {

// The value of aKey in aSection of INI text; names compare without case, as
// the writers of these files expect.
QString IniValue(const QStringList &aLines, const QString &aSection, const QString &aKey)
{
  bool lInSection = false;
  for (const QString &lRaw : aLines) {
    const QString lLine = lRaw.trimmed();
    if (lLine.startsWith(QLatin1Char('[')) && lLine.endsWith(QLatin1Char(']'))) {
      // Judged anew at each header, so keys count only up to the next section, and a section that
      // appears twice is searched both times.
      lInSection = lLine.mid(1, lLine.size() - 2).trimmed().compare(aSection, Qt::CaseInsensitive) == 0;
      continue;
    }
    // Only the first equals sign splits the line: "URL=page?a=b" gives "page?a=b". A line that
    // starts with the sign has no key and is passed over.
    const qsizetype lEquals = lLine.indexOf(QLatin1Char('='));
    if (lInSection && lEquals > 0 && lLine.left(lEquals).trimmed().compare(aKey, Qt::CaseInsensitive) == 0)
      return lLine.mid(lEquals + 1).trimmed();
  }
  return QString();
}

} // namespace

QString ExtractURLFromURLFile(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return QString();
  const QStringList lLines = DecodeText(lFile.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  const QString lURL = IniValue(lLines, QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
  // An empty URL value counts as missing.
  return lURL.isEmpty() ? IniValue(lLines, QStringLiteral("DEFAULT"), QStringLiteral("BASEURL")) : lURL;
}
