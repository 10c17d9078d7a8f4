#include "database/DamagedDatabase.h"

#include "core/KelnoErrors.h"
#include "platform/FileTransfer.h"

#include <QDateTime>
#include <QFileInfo>

QString MoveDamagedDatabaseAside(const QString &aFile, const QString &aWhat)
{
  const QString lStem =
      aFile + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString lTarget = lStem;
  for (int i = 2; QFileInfo::exists(lTarget); ++i)
    lTarget = lStem + QStringLiteral("-%1").arg(i);
  QString lError;
  if (!RenameNoReplace(aFile, lTarget, &lError))
    KelnoException(QStringLiteral("The damaged %1 \"%2\" could not be moved aside: %3").arg(aWhat, aFile, lError));
  // A journal left beside it belongs to the damaged file, not to the new one.
  for (const char *lSuffix : {"-journal", "-wal", "-shm"})
    if (QFileInfo::exists(aFile + QLatin1String(lSuffix)))
      RenameNoReplace(aFile + QLatin1String(lSuffix), lTarget + QLatin1String(lSuffix));
  return lTarget;
}
