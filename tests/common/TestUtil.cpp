#include "common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TTempFolder::TTempFolder() : fDir(QDir::tempPath() + QStringLiteral("/kelno-XXXXXX"))
{
  if (!fDir.isValid())
    throw std::runtime_error("cannot create a temporary folder");
}

QString TTempFolder::Write(const QString &aName, const QByteArray &aContent) const
{
  const QString lName = File(aName);
  QDir().mkpath(QFileInfo(lName).absolutePath());
  QFile lFile(lName);
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(aContent) != aContent.size())
    throw std::runtime_error("cannot write a test file");
  return lName;
}

QByteArray TTempFolder::Read(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return QByteArray();
  return lFile.readAll();
}

int TScriptedDialogService::Show(TDialogRequest &aRequest)
{
  Asked.push_back(aRequest);
  if (fAnswers.empty())
    throw std::runtime_error("unexpected question: " + aRequest.Msg.toStdString());
  const TAnswer lAnswer = fAnswers.front();
  fAnswers.pop_front();
  aRequest.CheckState = lAnswer.CheckState;
  return lAnswer.Result;
}
