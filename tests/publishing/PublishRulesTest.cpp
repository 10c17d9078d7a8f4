// Path rules, progress weights and the connection test.

#include "FtpTestServer.h"

#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/PublishTimeEstimate.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Pure functions are checked here with literal paths and sizes, so this test needs no server, no
// files on disk and no controller.
TEST(PublishRules, PathsAndWeights)
{
  struct TRemote {
    const char *File, *LocalRoot, *ServerRoot, *Folder;
  };
  // The file's folder below the local root is appended to the server root: "/g/a/b/x.jpg" under
  // "/g" leaves "/a/b", giving "/www/a/b". A slash ending either root must not be doubled or lost.
  // In the last row the backslash belongs to the folder's name, as Linux allows, and must not
  // become a separator.
  for (const TRemote &t : std::vector<TRemote>{{"/g/x.jpg", "/g", "/www", "/www"},
                                               {"/g/a/b/x.jpg", "/g", "/www/", "/www/a/b"},
                                               {"/g/a/x.jpg", "/g/", "/", "/a"},
                                               {"/g/AC\\DC/x\\y.jpg", "/g", "/www", "/www/AC\\DC"}})
    EXPECT_EQ(
        GetRemoteFolder(QString::fromUtf8(t.File), QString::fromUtf8(t.LocalRoot), QString::fromUtf8(t.ServerRoot)),
        QString::fromUtf8(t.Folder))
        << t.File;
  // "/g2" begins with the text "/g" but is another folder, so the path comes back whole. A plain
  // prefix comparison would cut it wrongly.
  EXPECT_EQ(GetLocalRelativeFileLocation(QStringLiteral("/g2/x.jpg"), QStringLiteral("/g")),
            QStringLiteral("/g2/x.jpg"));
  // An empty local root is an error, not a root that matches every path.
  EXPECT_THROW(GetLocalRelativeFileLocation(QStringLiteral("/g/x.jpg"), QString()), std::runtime_error);

  EXPECT_EQ(GetServerRootPath(QStringLiteral("/home/user"), QStringLiteral("gallery")),
            QStringLiteral("/home/user/gallery"));
  EXPECT_EQ(GetServerRootPath(QStringLiteral("/"), QStringLiteral("gallery")), QStringLiteral("/gallery"));
  // A remote folder that starts with a slash replaces the login folder instead of being joined to
  // it.
  EXPECT_EQ(GetServerRootPath(QStringLiteral("/home/user"), QStringLiteral("/www/gallery")),
            QStringLiteral("/www/gallery"));
  EXPECT_EQ(GetServerRootPath(QStringLiteral("/home/user"), QString()), QStringLiteral("/home/user"));
  // A "\\" typed between the remote folder's names.
  EXPECT_EQ(GetServerRootPath(QStringLiteral("/home/user"), QStringLiteral("www\\gallery")),
            QStringLiteral("/home/user/www/gallery"));

  // The three sizes fit a base of 10 plus 1 for each full 1000: 999 gives 10 and 1000 gives 11.
  // Thanks to the base, an empty file still moves the progress.
  EXPECT_EQ(ProgressWeightOf(999), 10);
  EXPECT_EQ(ProgressWeightOf(1000), 11);
  EXPECT_EQ(ProgressWeightOf(0), 10);
  EXPECT_EQ(GetPublishTypeText(fpsDeleteFromServer), QStringLiteral("Delete from server"));
  EXPECT_EQ(GetPublishTypeText(fpsNew), QStringLiteral("New"));
  // A value without a text throws, so it cannot reach the user as an empty label.
  EXPECT_THROW(GetPublishTypeText(TFilePublishType(12)), std::runtime_error);
}

TEST(PublishRules, ConnectionTestAndMissingLoginData)
{
  TFtpTestServer lServer;
  TFTPSettings s;
  s.Host = QStringLiteral("127.0.0.1");
  s.Port = lServer.Port();
  s.User = QStringLiteral("ann");
  s.Password = QStringLiteral("secret");
  // The unchanged settings must connect first. Each failure below then comes from the port or
  // password its row changes.
  EXPECT_TRUE(TestFTPConnection(s));
  // One line each; the Internet is named only when no server answered.
  const int lNobody = [] {
    const int lFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lAddress{};
    lAddress.sin_family = AF_INET;
    lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The length goes in as the buffer's size and is overwritten by getsockname. The port is still
    // zero at bind, which makes the system pick a free one; once the socket is closed, nothing
    // listens there and a connection is refused.
    socklen_t lLength = sizeof(lAddress);
    ::bind(lFd, reinterpret_cast<sockaddr *>(&lAddress), lLength);
    ::getsockname(lFd, reinterpret_cast<sockaddr *>(&lAddress), &lLength);
    ::close(lFd);
    return int(ntohs(lAddress.sin_port));
  }();
  const struct {
    int Port;
    const char *Password;
    QString Message; // the beginning
  } kFailures[] = {
      {lServer.Port(), "wrong", QStringLiteral("Unable to connect to host \"127.0.0.1\". 530 ")},
      {lNobody, "secret",
       QStringLiteral("Unable to connect to host \"127.0.0.1\". Make sure you are connected to the Internet. Cannot "
                      "connect to 127.0.0.1:%1: Connection refused")
           .arg(lNobody)},
  };
  for (const auto &f : kFailures) {
    TFTPSettings lFailing = s;
    lFailing.Port = f.Port;
    lFailing.Password = QLatin1String(f.Password);
    try {
      TestFTPConnection(lFailing);
      // ADD_FAILURE lets the loop go on to the next row, where FAIL would leave the whole test.
      ADD_FAILURE() << "the test passed";
    } catch (const std::runtime_error &e) {
      const QString lMessage = QString::fromUtf8(e.what());
      EXPECT_TRUE(lMessage.startsWith(f.Message)) << lMessage.toStdString();
      EXPECT_EQ(lMessage.count(QStringLiteral("Make sure")), f.Port == lNobody ? 1 : 0) << lMessage.toStdString();
      // FTP replies end in CR LF, so the server's text must lose its line end before it joins the
      // message.
      EXPECT_FALSE(lMessage.contains(QLatin1Char('\r')) || lMessage.contains(QLatin1Char('\n')))
          << lMessage.toStdString();
    }
  }
  s.Password = QStringLiteral("wrong");
  // No queued action: no worker, nothing reported.
  TPublishController c;
  bool lReported = false;
  QObject::connect(&c.Actions(), &TPublishActions::PublishingFinished, [&] { lReported = true; });
  c.Actions().Execute(s, QStringLiteral("/x"), QStringLiteral("/"));
  // Runs what is already queued for this thread, so that a report posted for later would also be
  // noticed before the check.
  QCoreApplication::processEvents();
  EXPECT_FALSE(c.Actions().IsPublishing() || lReported);

  struct TMissing {
    const char *Host, *User, *Password, *Message;
  };
  // Each row spoils one field only, so the message must name that field. A host or user of blanks
  // counts as missing; for the password the row uses an empty string.
  for (const TMissing &t : std::vector<TMissing>{{" ", "u", "p", "No host specified."},
                                                 {"h", " ", "p", "No user specified."},
                                                 {"h", "u", "", "No password specified."}}) {
    try {
      CheckFTPConnectionErrors(QString::fromUtf8(t.Host), QString::fromUtf8(t.User), QString::fromUtf8(t.Password));
      FAIL() << t.Message;
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), t.Message);
    }
  }
}

} // namespace

namespace {

TEST(PublishRules, TimeRemaining)
{
  // Less than a second still shows as "1 s", and a part that is zero is left out: 3605000 ms has
  // no minutes, hence "1 h 5 s".
  EXPECT_EQ(TPublishTimeEstimate::FormatRemaining(200), QStringLiteral("1 s"));
  EXPECT_EQ(TPublishTimeEstimate::FormatRemaining(61000), QStringLiteral("1 m 1 s"));
  EXPECT_EQ(TPublishTimeEstimate::FormatRemaining(3600000 + 5000), QStringLiteral("1 h 5 s"));
  TPublishTimeEstimate e;
  e.Start(0);
  EXPECT_FALSE(e.Update(50, 500)); // too early to tell
  EXPECT_FALSE(e.Update(50, 900)); // pace: 1 s while little is left
  // Half done after 1200 ms leaves another 1200 ms, shown as "1 s". Update takes the percent and
  // the clock in milliseconds, and returns true when the text is renewed.
  EXPECT_TRUE(e.Update(50, 1200));
  EXPECT_EQ(e.Text(), QStringLiteral("Time remaining: 1 s"));
  // 10 percent in 4300 ms leaves 4300 * 90 / 10 = 38700 ms, and the part second is dropped.
  EXPECT_TRUE(e.Update(10, 4300)); // 38.7 s left
  EXPECT_EQ(e.Text(), QStringLiteral("Time remaining: 38 s"));
  // Only 2900 ms have passed since the text of 4300, so it stays.
  EXPECT_FALSE(e.Update(10, 7200)); // 3 s pace once more than 30 s are left
  // Clearing does not wait for the pace: the last text is just 2700 ms old here.
  EXPECT_TRUE(e.Update(0, 7000));   // no percent clears
  EXPECT_TRUE(e.Text().isEmpty());
}

} // namespace
