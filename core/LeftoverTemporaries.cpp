/*
 * Clears a folder of stale temporaries through RemoveStaleTemporaries and logs a line with the
 * path for each name it returns.
 */
#include "core/LeftoverTemporaries.h"

#include "core/KelnoIO.h"
#include "platform/HiddenTemporary.h"

#include <QDir>

void RemoveLeftoverTemporaries(const QString &aFolder)
{
  for (const QString &lName : RemoveStaleTemporaries(aFolder))
    WriteMessageToLogFile(
        QStringLiteral("Removed \"%1\", left behind by a save that was cut off.").arg(QDir(aFolder).filePath(lName)),
        true);
}
