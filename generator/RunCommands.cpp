#include "generator/RunCommands.h"

#include "core/KelnoErrors.h"
#include "generator/HTMLIndex.h"
#include "generator/TitleTags.h"
#include "platform/ProcessRunner.h"

#include <QProcess>

QStringList GalleryCommandArguments(const QString &aCommandLine)
{
  QStringList lParts = QProcess::splitCommand(aCommandLine);
  for (QString &p : lParts)
    p = Replace_SourceFolder_Tags(p);
  return lParts;
}

int RunGalleryCommand(const QString &aCommandLine)
{
  QStringList lParts = GalleryCommandArguments(aCommandLine);
  if (lParts.isEmpty())
    KelnoException(QStringLiteral("The command line is empty."));
  const QString lProgram = lParts.takeFirst();
  const int lExitCode = RunProgramAndWait(lProgram, lParts);
  if (lExitCode == -1)
    KelnoException(QStringLiteral("Unable to run \"") + lProgram
                   + QStringLiteral("\": the program cannot be started or did not end normally."));
  return lExitCode;
}

QString QuotedCommandArgument(const QString &aArgument)
{
  QString lText = aArgument;
  lText.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
  return QLatin1Char('"') + lText + QLatin1Char('"');
}
