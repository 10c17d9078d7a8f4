#include "RecordingProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

QString RecordingProgram(const TTempFolder &aFolder, const QString &aName, const QString &aRecord, bool aCountFirst)
{
  const QString lScript = aFolder.Write(
      aName, QStringLiteral("#!/bin/sh\n{ %1for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%2.part'\n"
                            "mv '%2.part' '%2'\n")
                 .arg(aCountFirst ? QStringLiteral("echo $#; ") : QString(), aRecord)
                 .toUtf8());
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return lScript;
}

QStringList WaitForRecordedLines(const QString &aRecord)
{
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(aRecord) && t.elapsed() < 10000)
    QThread::msleep(20);
  return QString::fromUtf8(TTempFolder::Read(aRecord)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
