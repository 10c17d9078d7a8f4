// The FTP client against real servers: transfers in both data modes, reply
// codes of failures, and the login dialogue of each proxy type.

#include "FtpTestServer.h"

#include "platform/Digest.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(FtpClient, TransfersInBothDataModesAndReportsReplyCodes)
{
  TFtpTestServer lServer;
  for (const bool lPassive : {true, false}) {
    TFtpClient c;
    c.Settings.Host = QStringLiteral("127.0.0.1");
    c.Settings.Port = lServer.Port();
    c.Settings.User = QStringLiteral("ann");
    c.Settings.Password = QStringLiteral("secret");
    c.Settings.Passive = lPassive;
    QStringList lStatus;
    c.OnStatus = [&](const QString &s) { lStatus << s; };
    c.Connect();
    EXPECT_EQ(c.CurrentDir(), QStringLiteral("/"));
    QByteArray lData(100000, 'x');
    lData[5] = '\0';
    lData[70000] = '\r';
    const QString lName = lPassive ? QStringLiteral("p \"q\".bin") : QStringLiteral("a.bin");
    EXPECT_EQ(c.PutData(lData, lName), Md5HexOfData(lData));
    EXPECT_EQ(TTempFolder::Read(lServer.Root() + QLatin1Char('/') + lName), lData);
    EXPECT_EQ(c.Get(lName), lData);
    const QString lDir = lPassive ? QStringLiteral("sub \"dir\"") : QStringLiteral("active");
    c.MakeDir(lDir);
    c.ChangeDir(lDir);
    EXPECT_EQ(c.CurrentDir(), QLatin1Char('/') + lDir);
    try {
      c.Get(QStringLiteral("missing"));
      FAIL() << "a missing file was read";
    } catch (const EFtpError &e) {
      EXPECT_EQ(e.ReplyCode(), 550);
    }
    EXPECT_THROW(c.ChangeDir(QStringLiteral("x\r\nDELE a.bin")), EFtpError);
    c.Disconnect();
    EXPECT_FALSE(lStatus.join(QLatin1Char(' ')).contains(QLatin1String("secret")));
  }
  TFtpClient lWrong;
  lWrong.Settings.Host = QStringLiteral("127.0.0.1");
  lWrong.Settings.Port = lServer.Port();
  lWrong.Settings.User = QStringLiteral("ann");
  lWrong.Settings.Password = QStringLiteral("wrong");
  try {
    lWrong.Connect();
    FAIL() << "a wrong password logged in";
  } catch (const EFtpError &e) {
    EXPECT_EQ(e.ReplyCode(), 530);
  }
  EXPECT_FALSE(lWrong.Connected());
}

// A reply that never ends, fast or a line at a time, ends the connection at
// the reply's size limit or deadline with an error naming the server and
// what the reply answered; a transfer that crawls, either way, ends at the
// low-speed limit, or at the time-out when each wait is longer, naming the
// server and the file; a server that hangs up is named too, and so is
// whatever else cuts a transfer short, with the file. A reply that broke a
// transfer off leaves the dialogue in step; anything else ends the
// connection. The same client then works with a sound server.
TEST(FtpClient, EndlessRepliesEndTheConnectionAtTheirBounds)
{
  using TStep = std::function<void(TFtpClient &)>;
  const TStep lPwd = [](TFtpClient &c) { c.CurrentDir(); };
  const TStep lGetLog = [](TFtpClient &c) { c.Get(QStringLiteral("kelno_files.zxml")); };
  const TStep lPutBig = [](TFtpClient &c) { c.PutData(QByteArray(16 << 20, 'x'), QStringLiteral("big.bin")); };
  const struct {
    const char *Mode;
    TStep Step;
    int TimeoutMs; // a crawl passes each wait's time-out
    const char *Error;
    int ReplyCode = 0;
    bool InStep = false;
  } kCases[] = {
      {"endless-pwd", lPwd, 1500, "sent a reply to PWD longer than 256 KB."},
      {"endless-greeting", lPwd, 1500, "sent a greeting longer than 256 KB."},
      {"slow-greeting", lPwd, 1500, "sent no complete greeting within 1.5 seconds."},
      {"crawling-data", lGetLog, 5000, "sent less than 1 KB of \"kelno_files.zxml\" in 2 seconds."},
      {"crawling-data", lPutBig, 5000, "took less than 1 KB of \"big.bin\" in 2 seconds."},
      {"crawling-data", lGetLog, 500, "did not respond within 0.5 seconds while transferring \"kelno_files.zxml\"."},
      {"crawling-data", lPutBig, 500, "did not respond within 0.5 seconds while transferring \"big.bin\"."},
      {"closing-pwd", lPwd, 1500, "closed the connection.", 421},
      {"closing-data", lGetLog, 1500, "closed the connection while transferring \"kelno_files.zxml\".", 421},
      {"aborting-download", lGetLog, 1500,
       "replied \"426 Connection closed; transfer aborted.\" while transferring \"kelno_files.zxml\".", 426, true},
      {"resetting-download", lGetLog, 1500,
       "broke the connection (Connection reset by peer) while transferring \"kelno_files.zxml\"."},
      {"aborting-upload", lPutBig, 1500,
       "replied \"426 Connection closed; transfer aborted.\" while transferring \"big.bin\".", 426, true},
  };
  TFtpTestServer lSound;
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Error);
    TFtpTestServer lHostile({QStringLiteral("--hostile"), QString::fromLatin1(k.Mode)});
    TFtpClient c;
    c.Settings.Host = QStringLiteral("127.0.0.1");
    c.Settings.Port = lHostile.Port();
    c.Settings.User = QStringLiteral("ann");
    c.Settings.Password = QStringLiteral("secret");
    c.Settings.TimeoutMs = k.TimeoutMs;
    c.Settings.LowSpeed.Seconds = 2;
    try {
      c.Connect();
      k.Step(c);
      ADD_FAILURE() << "the reply was taken";
    } catch (const EFtpError &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("The server 127.0.0.1:%1 %2").arg(lHostile.Port()).arg(QLatin1String(k.Error)));
      EXPECT_EQ(e.ReplyCode(), k.ReplyCode);
    }
    EXPECT_EQ(c.Connected(), k.InStep);
    if (c.Connected()) {
      EXPECT_EQ(c.CurrentDir(), QStringLiteral("/"));
      c.Disconnect();
    }
    c.Settings.Port = lSound.Port();
    c.Connect();
    EXPECT_EQ(c.CurrentDir(), QStringLiteral("/"));
    c.Disconnect();
  }
}

// Commands sent together are answered in order, and the data connection
// asked for with them serves the next transfer. A server that drops what
// comes ahead of its turn fails a file going in place with EFtpOutOfStep,
// and the file then goes in place one command at a time.
TEST(FtpClient, BatchesCommandsAndFallsBackToOneAtATime)
{
  const auto lConnect = [](TFtpClient &c, int aPort) {
    c.Settings.Host = QStringLiteral("127.0.0.1");
    c.Settings.Port = aPort;
    c.Settings.User = QStringLiteral("ann");
    c.Settings.Password = QStringLiteral("secret");
    c.Settings.TimeoutMs = 1000;
    c.Connect();
  };
  TFtpTestServer lSound;
  TFtpClient c;
  lConnect(c, lSound.Port());
  c.PutData("old", QStringLiteral("a.tmp"));
  const std::vector<TFtpReply> r = c.Batch({QStringLiteral("RNFR a.tmp"), QStringLiteral("RNTO a.bin")}, true);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Code, 350);
  EXPECT_EQ(r[1].Code, 250);
  c.PutData("new", QStringLiteral("b.bin"));
  EXPECT_EQ(TTempFolder::Read(lSound.Root() + QStringLiteral("/a.bin")), QByteArray("old"));
  const QStringList lCommands = lSound.Commands();
  EXPECT_EQ(lCommands.mid(lCommands.size() - 4), (QStringList{"RNFR a.tmp", "RNTO a.bin", "PASV", "STOR b.bin"}));
  c.Disconnect();

  TFtpTestServer lDropping({QStringLiteral("--hostile"), QStringLiteral("dropping-typeahead")});
  TServerHabits lHabits;
  const auto lSend = [&](const QString &aTemporary) { return c.PutData("x", aTemporary); };
  lConnect(c, lDropping.Port());
  EXPECT_THROW(UploadInPlace(c, QStringLiteral("c.bin"), lSend, lHabits), EFtpOutOfStep);
  EXPECT_TRUE(lHabits.LockStep);
  lConnect(c, lDropping.Port());
  EXPECT_NO_THROW(UploadInPlace(c, QStringLiteral("c.bin"), lSend, lHabits));
}

TEST(FtpClient, LogsInThroughEachProxyType)
{
  struct TCase {
    TProxyType Type;
    QString ProxyUser;
    bool WantAccount;
    QStringList Lines;
  };
  const QString lUserPass = QStringLiteral("PASS secret");
  const std::vector<TCase> lCases = {
      {ptSite, "fw", false, {"USER fw", "PASS fwpass", "SITE www.example.org", "USER ann", lUserPass}},
      {ptOpen, "fw", false, {"USER fw", "PASS fwpass", "OPEN www.example.org", "USER ann", lUserPass}},
      {ptSite, "", false, {"SITE www.example.org", "USER ann", lUserPass}},
      {ptUser_Host, "fw", false, {"USER ann@www.example.org", lUserPass}},
      {ptUser_FireID_Host, "fw", false, {"USER ann@fw@www.example.org", "PASS secret@fwpass"}},
      {ptUser_Host_FireID, "fw", true, {"USER ann@www.example.org fw", lUserPass, "ACCT fwpass"}},
  };
  for (const TCase &t : lCases) {
    TFtpTestServer lProxy(t.WantAccount ? QStringList{"--proxy", "--want-acct"} : QStringList{"--proxy"});
    TFTPSettings s;
    s.Host = QStringLiteral("www.example.org");
    s.User = QStringLiteral("ann");
    s.Password = QStringLiteral("secret");
    s.UseProxy = true;
    s.ProxyType = t.Type;
    s.ProxyHost = QStringLiteral("127.0.0.1");
    s.ProxyPort = lProxy.Port();
    s.ProxyUser = t.ProxyUser;
    s.ProxyPassword = QStringLiteral("fwpass");
    TFtpClient c;
    SetFTPConnectionProperties(c, s);
    QStringList lStatus;
    c.OnStatus = [&](const QString &aStatus) { lStatus << aStatus; };
    c.Connect();
    c.Disconnect();
    const QStringList lExpected = t.Lines + QStringList{"TYPE I"};
    EXPECT_EQ(lProxy.Commands().mid(0, lExpected.size()), lExpected) << int(t.Type);
    const QString lShown = lStatus.join(QLatin1Char('\n'));
    EXPECT_FALSE(lShown.contains(QLatin1String("secret")) || lShown.contains(QLatin1String("fwpass")))
        << lShown.toStdString();
  }
}

} // namespace
