#pragma once
// Find & Compare and Publish against a real FTP server on 127.0.0.1.

#include "FtpTestServer.h"

#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Answers every question as an unattended run does and keeps what was asked.
class TRecordingDialogs : public TDialogService {
public:
  int Show(TDialogRequest &aRequest) override
  {
    Asked << aRequest.Msg;
    return TUnattendedDialogService::Answer(aRequest.Buttons);
  }
  QStringList Asked;
};

// Relative name -> bytes of every file below aRoot but the log.
inline std::map<QString, QByteArray> Tree(const QString &aRoot)
{
  std::map<QString, QByteArray> lTree;
  QDirIterator it(aRoot, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString lFile = it.next();
    const QString lName = lFile.mid(aRoot.size() + 1);
    if (!lName.startsWith(QLatin1String("kelno_files.zxml")) && !lName.startsWith(QLatin1Char('.'))
        && !lName.contains(QLatin1String("/.")))
      lTree[lName] = TTempFolder::Read(lFile);
  }
  return lTree;
}

// A local folder published to a test server; every question is answered
// as an unattended run answers it, and kept.
class PublishFlow : public ::testing::Test {
protected:
  void Start(const QStringList &aServerOptions = {}, const QString &aRemote = QStringLiteral("/www/site"))
  {
    fServer = std::make_unique<TFtpTestServer>(aServerOptions);
    UseTestServer(fServer->Port(), fLocal.Path(), aRemote);
    fRemote = fServer->Root() + aRemote;
  }
  std::map<QString, TFilePublishType> Types(const TPublishController &c)
  {
    std::map<QString, TFilePublishType> lTypes;
    for (const TNodeData &d : c.Rows())
      lTypes[d.GridFileName] = d.PublishType;
    return lTypes;
  }
  bool PublishAndWait(TPublishController &c)
  {
    c.Publish();
    c.WaitForPublishFinish();
    return c.LastRunSucceeded();
  }
  int Count(const QString &aCommand) { return int(fServer->Commands().count(aCommand)); }
  // Brings the server of the location up to date with its folder.
  void PublishEverything()
  {
    TPublishController c;
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  }

  TTempFolder fLocal;
  std::unique_ptr<TFtpTestServer> fServer;
  QString fRemote;
  TRecordingDialogs fDialogs;
  TScopedDialogService fScope{&fDialogs};
};
