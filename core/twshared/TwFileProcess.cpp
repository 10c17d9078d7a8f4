#include "core/twshared/TwFileUtils.h"
#include "platform/ProcessRunner.h"

#include <QProcess>

int WinExecAndWait32V2(const QString &FileName, int Visibility)
{
  (void)Visibility;
  // A longer line is refused rather than cut: a cut line runs something else.
  if (FileName.size() > MaxCommandLineLength)
    return -1;
  QStringList lArguments = QProcess::splitCommand(FileName);
  if (lArguments.isEmpty())
    return -1;
  const QString lProgram = lArguments.takeFirst();
  return RunProgramAndWait(lProgram, lArguments);
}
