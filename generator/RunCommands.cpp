#include "generator/RunCommands.h"

#include "core/KelnoErrors.h"
#include "generator/HTMLIndex.h"
#include "generator/ShellCodeTags.h"
#include "generator/TitleTags.h"
#include "platform/ProcessRunner.h"

#include <QProcess>
#include <algorithm>

TGalleryCommand GalleryCommand(const QString &aCommandLine)
{
  TGalleryCommand lCommand;
  const QStringList lParts = QProcess::splitCommand(aCommandLine);
  const std::vector<qsizetype> lCode = ShellCodeArguments(lParts);
  for (qsizetype i = 0; i < lParts.size(); ++i)
    lCommand.Arguments << (std::find(lCode.begin(), lCode.end(), i) != lCode.end()
                               ? PlaceTagsInShellCode(lParts[i], lCommand.Environment)
                               : Replace_SourceFolder_Tags(lParts[i]));
  return lCommand;
}

int RunGalleryCommand(const QString &aCommandLine)
{
  TGalleryCommand lCommand = GalleryCommand(aCommandLine);
  if (lCommand.Arguments.isEmpty())
    KelnoException(QStringLiteral("The command line is empty."));
  const QString lProgram = lCommand.Arguments.takeFirst();
  const int lExitCode = RunProgramAndWait(lProgram, lCommand.Arguments, lCommand.Environment);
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
