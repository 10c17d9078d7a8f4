/*
 * Finds the image editor's executable from its option and builds the text of the properties box
 * from what the file system, the MIME database and the picture's header tell.
 */
#include "explorer/ExplorerFileRules.h"

#include "core/twshared/TwUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>

QString ImageEditorProgram(const QString &aSetting)
{
  const QString lSetting = aSetting.trimmed();
  if (lSetting.isEmpty())
    return QString();
  // Without a slash the setting is a bare name for the search path; with one it is a path, and a
  // relative one counts from the current directory.
  if (!lSetting.contains(QLatin1Char('/')))
    return QStandardPaths::findExecutable(lSetting);
  const QFileInfo lInfo(lSetting);
  return lInfo.isFile() && lInfo.isExecutable() ? lInfo.absoluteFilePath() : QString();
}

QString FilePropertiesText(const QString &aFullFileName)
{
  const QFileInfo lInfo(aFullFileName);
  const QLocale lLocale;
  QStringList lLines;
  lLines << QStringLiteral("Type: ") + QMimeDatabase().mimeTypeForFile(lInfo).comment();
  lLines << QStringLiteral("Name: ") + lInfo.fileName();
  lLines << QStringLiteral("Location: ") + QDir::toNativeSeparators(lInfo.absolutePath());
  if (!lInfo.isDir())
    lLines << QStringLiteral("Size: %1 (%2 bytes)").arg(FormatFileSize(lInfo.size()), lLocale.toString(lInfo.size()));
  lLines << QStringLiteral("Modified: ") + lLocale.toString(lInfo.lastModified(), QLocale::LongFormat);
  // Renaming or deleting a file needs write access to its folder, so a writable file in a
  // read-only folder shows as "read-only".
  const bool lWritable = lInfo.isWritable() && QFileInfo(lInfo.absolutePath()).isWritable();
  lLines << QStringLiteral("Access: ") + (lWritable ? QStringLiteral("read and write") : QStringLiteral("read-only"));
  if (!lInfo.isDir()) {
    // Asks the reader for the size without decoding the picture; files it cannot read give an
    // invalid size and no line.
    const QSize lSize = QImageReader(aFullFileName).size();
    if (lSize.isValid() && !lSize.isEmpty())
      lLines << QStringLiteral("Picture size: %1 x %2").arg(lSize.width()).arg(lSize.height());
  }
  return lLines.join(QLatin1Char('\n'));
}
