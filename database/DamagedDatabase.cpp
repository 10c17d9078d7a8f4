#include "database/DamagedDatabase.h"

#include "core/KelnoErrors.h"
#include "platform/FileTransfer.h"

#include <QFileInfo>

QString MoveDamagedDatabaseAside(const QString &aFile, const QString &aWhat)
{
  QString lError;
  const QString lTarget = MoveAside(aFile, QStringLiteral("damaged"), &lError);
  if (lTarget.isEmpty())
    KelnoException(QStringLiteral("The damaged %1 \"%2\" could not be moved aside: %3").arg(aWhat, aFile, lError));
  // A journal left beside it belongs to the damaged file, not to the new one.
  for (const char *lSuffix : {"-journal", "-wal", "-shm"})
    if (QFileInfo::exists(aFile + QLatin1String(lSuffix)))
      RenameNoReplace(aFile + QLatin1String(lSuffix), lTarget + QLatin1String(lSuffix));
  return lTarget;
}
