// Messages with pictures handed to a real SMTP server (aiosmtpd on
// 127.0.0.1, plain and with STARTTLS) and read back with Python's email
// parser; the desktop's mail program through a recording xdg-email.

#include "MailTestServers.h"
#include "common/RecordingProgram.h"

#include "core/Globals.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoErrors.h"
#include "platform/Digest.h"
#include "platform/MailMessage.h"
#include "platform/SmtpClient.h"
#include "publishing/EmailCompose.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// One run of the scripted server. Out is declared before Server, so the folder the server writes
// to is removed only after the server object is gone; swapping the two members would reverse that.
struct TSmtpRun {
  TTempFolder Out;
  std::unique_ptr<TScriptServer> Server;
  TSmtpRun(bool aTls, bool aAuth, const QStringList &aExtra = {})
  {
    // Extra flags go in as they are, a flag followed by its values, such as --reply-delay and 4.
    QStringList lArguments = QStringList{QStringLiteral("--out"), Out.Path()} + aExtra;
    if (aTls)
      lArguments << QStringLiteral("--cert") << TestCertificate(QStringLiteral("server.pem")) << QStringLiteral("--key")
                 << TestCertificate(QStringLiteral("server.key"));
    if (aAuth)
      lArguments << QStringLiteral("--auth") << QStringLiteral("ann:secret");
    Server = std::make_unique<TScriptServer>(QStringLiteral("smtp"), lArguments);
  }
  // Path of the first message the server takes. Tests also use its absence as the sign that
  // nothing was delivered, so each run needs a folder of its own.
  QString Message() const { return Out.File(QStringLiteral("1.eml")); }
  QJsonObject Envelope() const
  {
    // Bytes that do not parse as a JSON object give an empty object, so the comparisons in a test
    // fail instead of crashing.
    return QJsonDocument::fromJson(TTempFolder::Read(Out.File(QStringLiteral("1.json")))).object();
  }
  QString AuthLog() const { return QString::fromUtf8(TTempFolder::Read(Out.File(QStringLiteral("auth.log")))); }
};

class EmailSendTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Settings is shared by the whole process, so it is copied whole. A test may then change any
    // field, and TearDown puts it back even when an ASSERT has ended the test early.
    fSaved = Settings;
    Settings.SMTPFromEmail = QStringLiteral("me@example.org");
    // The quotes and the umlaut make each message sent through Settings need both quoting and
    // encoding in its From header.
    Settings.SMTPDisplayName = QStringLiteral("Anne \"the\" Müller");
    Settings.SMTPRequireAuthentication = false;
    // With no stored password, a send that has to authenticate turns to the password callback.
    Settings.SMTPPassword.clear();
  }
  void TearDown() override { Settings = fSaved; }
  // The port is known only once a server runs, so this comes after the TSmtpRun is built and again
  // for each new run.
  void UseServer(int aPort) { Settings.SMTPServerName = QStringLiteral("127.0.0.1:%1").arg(aPort); }
  QString Picture(const QString &aName, const QByteArray &aBytes) { return fTemp.Write(aName, aBytes); }

  TKelnoSettings fSaved;
  TTempFolder fTemp;
};

// Stands for a user who gives no password. Passing it to a send that succeeds also proves that no
// password had to be asked for.
const auto kNoPassword = [](QString &) { return false; };

} // namespace

TEST(MailMessage, AddressListsAndHeaderWords)
{
  // Text is UTF-8; Mailboxes are the name and address pairs expected from it, in their order.
  struct TCase {
    const char *Text;
    QList<TMailAddress> Mailboxes;
  };
  const TMailAddress lAnn{QString(), QStringLiteral("ann@example.org")};
  const TMailAddress lBob{QString(), QStringLiteral("bob@example.org")};
  // Commas and semicolons both separate, unless quoted; empty entries are skipped, comments in
  // parentheses dropped and runs of spaces reduced to one. A group such as "Friends: ...;" yields
  // its members without the group name, and a group without members yields nothing.
  const TCase lCases[] = {
      {"ann@example.org", {lAnn}},
      {" Ann <ann@example.org>; bob@example.org , ", {{"Ann", "ann@example.org"}, lBob}},
      {"", {}},
      {"\"Smith, John\" <ann@example.org>, bob@example.org", {{"Smith, John", "ann@example.org"}, lBob}},
      {"\"Doe; Jane\" <ann@example.org>; \"a <b>\" <bob@example.org>",
       {{"Doe; Jane", "ann@example.org"}, {"a <b>", "bob@example.org"}}},
      {"\"O\\\"Neil, \\Pat\" <ann@example.org>", {{"O\"Neil, Pat", "ann@example.org"}}},
      {"Ann (at work, home) <ann@example.org> (old), bob@example.org (Bob)", {{"Ann", "ann@example.org"}, lBob}},
      {"<ann@example.org>,,; Jürgen  Groß <bob@example.org>", {lAnn, {"Jürgen Groß", "bob@example.org"}}},
      {"Friends: \"Smith, John\" <ann@example.org>, bob@example.org; ann@example.org",
       {{"Smith, John", "ann@example.org"}, lBob, lAnn}},
      {"undisclosed-recipients:;", {}},
  };
  for (const TCase &c : lCases) {
    const QString lText = QString::fromUtf8(c.Text);
    EXPECT_EQ(ParseMailboxList(lText), c.Mailboxes) << c.Text;
    // ParseAddressList has to agree with ParseMailboxList on the same text, with the names left
    // out.
    QStringList lAddresses;
    for (const TMailAddress &a : c.Mailboxes)
      lAddresses << a.Address;
    EXPECT_EQ(ParseAddressList(lText), lAddresses) << c.Text;
  }
  // Each with the entry the message names.
  const std::pair<const char *, const char *> lBad[] = {
      {"ann", "ann"},
      {"ann@example.org\r\nBcc: x@y.z", "ann@example.org Bcc: x@y.z"},
      {"ann\r\nBcc: x@y.z", "ann Bcc: x@y.z"},
      {"a b@example.org", "a b@example.org"},
      {"<a@b.c>x@y.z", "<a@b.c>x@y.z"},
      {"Smith, John <ann@example.org>", "Smith"},
      {"\"Smith, John <ann@example.org>", "\"Smith, John <ann@example.org>"},
      {"bob@example.org, Ann <ann@example.org", "Ann <ann@example.org"},
      {"Ann <ann@example.org> <bob@example.org>", "Ann <ann@example.org> <bob@example.org>"},
      {"ann@example.org>", "ann@example.org>"},
      {"Ann (unclosed <ann@example.org>", "Ann (unclosed <ann@example.org>"},
      {"\"Ann\"@example.org", "\"Ann\"@example.org"},
  };
  for (const auto &[lText, lNamed] : lBad) {
    try {
      ParseMailboxList(QString::fromUtf8(lText));
      ADD_FAILURE() << "taken: " << lText;
    } catch (const std::invalid_argument &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("Invalid email address \"%1\".").arg(QString::fromUtf8(lNamed)))
          << lText;
    }
  }

  EXPECT_EQ(EncodeHeaderText(QStringLiteral("Plain words")), QByteArray("Plain words"));
  // CR and LF become a space each, hence two spaces here. Left in, they would begin a new header
  // line.
  EXPECT_EQ(EncodeHeaderText(QStringLiteral("two\r\nlines")), QByteArray("two  lines"));
  // 60 letters of two UTF-8 bytes make 120 bytes, or 160 base64 characters. An encoded word may
  // have 75 characters at most, so the text has to be split and folded over several lines.
  const QByteArray lLong = EncodeHeaderText(QString(60, QChar(0x00FC)));
  EXPECT_TRUE(lLong.startsWith("=?UTF-8?B?"));
  // An empty line would end the header section and push the remaining headers into the body.
  EXPECT_FALSE(lLong.contains("\r\n\r\n"));
  // Splitting at the line feed leaves the carriage return on the folded lines, so it counts
  // towards the 78 here.
  for (const QByteArray &lLine : lLong.split('\n'))
    EXPECT_LE(lLine.size(), 78);
}

TEST_F(EmailSendTest, PlainServerGetsPicturesAndBlindCopiesOnlyInTheEnvelope)
{
  TSmtpRun lRun(false, false);
  UseServer(lRun.Server->Port());
  // The line with a lone dot is what ends the data in SMTP. The attachment must arrive whole in
  // spite of it.
  const QByteArray lBytes("\xFF\xD8\xFF\xE0 picture bytes \r\n.\r\n end");
  // The first file name holds a quote and a line break, which could close the name parameter or
  // start a Bcc header. The second picture has one byte more, so swapped attachments would show in
  // the digests.
  const QStringList lFiles{Picture(QStringLiteral("a\"\r\nBcc: x@y.jpg"), lBytes),
                           Picture(QStringLiteral("Zürich.jpg"), lBytes + "2")};
  // The subject tries to smuggle in a header, and the body has a lone dot on a line, which must
  // not cut the message short.
  const TEmailCompose lMessage{"\"Smith, Ann\" <ann@example.org>", "Jürgen Groß <cc@example.org>", "hidden@example.org",
                               QStringLiteral("Grüße\r\nX-Injected: yes"), QStringLiteral("Hello\n.\nBye")};
  // An ASSERT, because everything below reads what the server stored.
  ASSERT_TRUE(SendWithSMTPServer(lMessage, lFiles, kNoPassword));

  const QJsonObject lEnvelope = lRun.Envelope();
  EXPECT_EQ(lEnvelope.value("from").toString(), QStringLiteral("me@example.org"));
  // The envelope holds bare addresses, in the order To, Cc, Bcc.
  EXPECT_EQ(lEnvelope.value("to").toVariant().toStringList(),
            (QStringList{"ann@example.org", "cc@example.org", "hidden@example.org"}));
  const QJsonObject m = ParseMailFile(lRun.Message());
  const QStringList lHeaders = m.value("headers").toVariant().toStringList();
  // The hidden recipient may appear in the envelope only; a Bcc header would show it to the
  // others.
  EXPECT_FALSE(lHeaders.contains(QStringLiteral("Bcc"), Qt::CaseInsensitive)) << lHeaders.join(',').toStdString();
  EXPECT_FALSE(lHeaders.contains(QStringLiteral("X-Injected"), Qt::CaseInsensitive));
  EXPECT_EQ(m.value("defects").toInt(), 0);
  // The line break of the subject has become two spaces, so the would-be header is plain subject
  // text.
  EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Grüße  X-Injected: yes"));
  EXPECT_EQ(m.value("to").toString(), QStringLiteral("\"Smith, Ann\" <ann@example.org>"));
  EXPECT_EQ(m.value("cc").toString(), QStringLiteral("Jürgen Groß <cc@example.org>"));
  EXPECT_TRUE(m.value("from").toString().contains(QStringLiteral("Müller")));
  // Trimmed, since line ends after the last line of the body do not matter here.
  EXPECT_EQ(m.value("body").toString().trimmed(), QStringLiteral("Hello\n.\nBye"));
  const QJsonArray lAttachments = m.value("attachments").toArray();
  ASSERT_EQ(lAttachments.size(), 2);
  EXPECT_EQ(lAttachments[0].toObject().value("name").toString(), QStringLiteral("a\"  Bcc: x@y.jpg"));
  EXPECT_EQ(lAttachments[1].toObject().value("name").toString(), QStringLiteral("Zürich.jpg"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lAttachments[i].toObject().value("type").toString(), QStringLiteral("image/jpeg"));
    // Comparing digests with the files on disk shows even a single changed line end or a lost dot.
    EXPECT_EQ(lAttachments[i].toObject().value("sha256").toString(), Sha256HexOfFile(lFiles[i]));
  }
}

TEST_F(EmailSendTest, AuthenticationTravelsOnlyOverCheckedTls)
{
  // Lives to the end of the test, so the server's test certificate is accepted in all the blocks
  // below.
  TTrustTestAuthority lTrust;
  // The space after \xD8 is needed: a hex escape takes in all the hex digits that follow, so it
  // would swallow the "da" of "data".
  const QStringList lFiles{Picture(QStringLiteral("p.jpg"), "\xFF\xD8 data")};
  const TEmailCompose lMessage{"ann@example.org", "", "", "Subject", "Body"};
  Settings.SMTPRequireAuthentication = true;
  Settings.SMTPAccountName = QStringLiteral("ann");
  {
    TSmtpRun lRun(true, true);
    UseServer(lRun.Server->Port());
    QStringList lAsked;
    // The callback fills in the password and returns true to go on; returning false gives the send
    // up.
    ASSERT_TRUE(SendWithSMTPServer(lMessage, lFiles, [&](QString &aPassword) {
      lAsked << QStringLiteral("asked");
      aPassword = QStringLiteral("secret");
      return true;
    }));
    // One send asks once, although it sets up TLS before it authenticates.
    EXPECT_EQ(lAsked.size(), 1);
    // The first field of the log line is cut off; what stays is the account and the mark that the
    // login came over TLS.
    EXPECT_EQ(lRun.AuthLog().trimmed().section(' ', 1), QStringLiteral("ann tls"));
    EXPECT_TRUE(QFileInfo::exists(lRun.Message()));
  }
  {
    // A stored password is used as it is; none is asked.
    Settings.SMTPPassword = K8EncodeString(QStringLiteral("secret"));
    TSmtpRun lRun(true, true);
    UseServer(lRun.Server->Port());
    EXPECT_TRUE(SendWithSMTPServer(lMessage, lFiles, kNoPassword));
    EXPECT_TRUE(QFileInfo::exists(lRun.Message()));
  }
  {
    // A server without STARTTLS never sees the password.
    TSmtpRun lRun(false, true);
    UseServer(lRun.Server->Port());
    // The password stored above is still set, so it is the lack of TLS that stops this send, not
    // the lack of a password.
    EXPECT_THROW(SendWithSMTPServer(lMessage, lFiles, kNoPassword), EKelnoException);
    EXPECT_TRUE(lRun.AuthLog().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lRun.Message()));
  }
  {
    // No password given: nothing is sent and nothing fails.
    Settings.SMTPPassword.clear();
    TSmtpRun lRun(true, true);
    UseServer(lRun.Server->Port());
    // Giving no password is the user's choice, so it returns false, unlike the errors above, which
    // throw.
    EXPECT_FALSE(SendWithSMTPServer(lMessage, lFiles, kNoPassword));
    EXPECT_FALSE(QFileInfo::exists(lRun.Message()));
  }
}

TEST_F(EmailSendTest, UntrustedCertificatesAndBadAddressesAreRefused)
{
  const QStringList lFiles{Picture(QStringLiteral("p.jpg"), "\xFF\xD8 data")};
  {
    // The test authority is not trusted here.
    TSmtpRun lRun(true, false);
    UseServer(lRun.Server->Port());
    // No login is needed here, and still the certificate has to be checked before any mail goes
    // out.
    EXPECT_THROW(SendWithSMTPServer({"ann@example.org", "", "", "S", "B"}, lFiles, kNoPassword), EKelnoException);
    EXPECT_FALSE(QFileInfo::exists(lRun.Message()));
  }
  // A plain server, so that no certificate can be the cause of the failures below.
  TSmtpRun lRun(false, false);
  UseServer(lRun.Server->Port());
  // The second message hides an SMTP command behind a line break in its blind copies. One check
  // after the loop covers both messages, since the first one taken would be stored as 1.eml.
  for (const TEmailCompose &m : {TEmailCompose{"not an address", "", "", "S", "B"},
                                 TEmailCompose{"ann@example.org", "", "x@y.z\r\nRCPT TO:<evil@example.org>", "S", "B"}})
    EXPECT_THROW(SendWithSMTPServer(m, lFiles, kNoPassword), EKelnoException);
  EXPECT_FALSE(QFileInfo::exists(lRun.Message()));
}

// A server that refuses the message once it has the data, or one of its
// recipients: nothing goes to anyone, and the user reads the server's own
// reply and which address it refused.
TEST_F(EmailSendTest, ARefusedMessageShowsTheServersReply)
{
  const QString lSpam = QStringLiteral("554 5.7.1 Refused: this looks like spam");
  const QString lGone = QStringLiteral("550 5.1.1 <gone@example.org>: Recipient address rejected");
  // Server holds the flags for the run, Told the whole text the user reads. In the second case
  // only one of two recipients is refused, yet ann gets nothing either.
  const struct {
    QStringList Server;
    TEmailCompose Message;
    QString Told;
  } kCases[] = {
      {{QStringLiteral("--refuse-data"), lSpam},
       {"ann@example.org", "", "", "S", "B"},
       QStringLiteral("Sending the email failed. The server answered: ") + lSpam},
      {{QStringLiteral("--refuse-rcpt"), QStringLiteral("gone@example.org"), lGone},
       {"\"Smith, John\" <ann@example.org>", "gone@example.org", "", "S", "B"},
       QStringLiteral("Sending the email failed. The server refused the recipient \"gone@example.org\": ") + lGone},
  };
  const QStringList lFiles{Picture(QStringLiteral("p.jpg"), "\xFF\xD8 data")};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Server.front().toStdString());
    TSmtpRun lRun(false, false, c.Server);
    UseServer(lRun.Server->Port());
    try {
      SendWithSMTPServer(c.Message, lFiles, kNoPassword);
      ADD_FAILURE() << "a refused message counted as sent";
    } catch (const EKelnoException &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), c.Told);
    }
    EXPECT_FALSE(QFileInfo::exists(lRun.Message()));
  }
}

// A server that checks the message before it answers the data: that wait
// is no stall, only the answer tells that it was taken; and Cancel stops a
// send that waits for it.
TEST_F(EmailSendTest, SlowAnswerToTheDataIsNoFailureAndCancelStopsTheWait)
{
  TMailMessage m;
  m.FromAddress = QStringLiteral("me@example.org");
  m.To = {TMailAddress{QString(), QStringLiteral("ann@example.org")}};
  m.Subject = QStringLiteral("Pictures");
  // The data field stays empty and the path is given instead, so the content comes from the file.
  // 2 << 20 bytes are 2 MiB.
  m.Attachments << TMailAttachment{QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), QByteArray(),
                                   Picture(QStringLiteral("p.jpg"), QByteArray(2 << 20, 'p'))};
  // Built once for both blocks. It is not const because QBuffer wants a pointer to a QByteArray it
  // could change.
  QByteArray lBytes = BuildMailMessage(m);
  // Calls SmtpSendMail directly, since the stall limit and the cancel flag are set in its
  // TSmtpTransfer. Each call opens a fresh buffer, so reading starts at the first byte again.
  const auto lSend = [&](const TSmtpRun &aRun, const TSmtpTransfer &aTransfer) {
    TSmtpServer lServer;
    lServer.Host = QStringLiteral("127.0.0.1");
    lServer.Port = aRun.Server->Port();
    QBuffer lMessage(&lBytes);
    lMessage.open(QIODevice::ReadOnly);
    SmtpSendMail(lServer, m.FromAddress, {m.To.front().Address}, lMessage, aTransfer);
  };
  TSmtpTransfer lTransfer;
  // The server below waits 4 seconds with its answer. Were the limit of 1 second applied to that
  // wait, the send would throw.
  lTransfer.StallSeconds = 1;
  {
    TSmtpRun lRun(false, false, {QStringLiteral("--reply-delay"), QStringLiteral("4")});
    EXPECT_NO_THROW(lSend(lRun, lTransfer));
    const QJsonArray lAttachments = ParseMailFile(lRun.Message()).value("attachments").toArray();
    ASSERT_EQ(lAttachments.size(), 1);
    EXPECT_EQ(lAttachments[0].toObject().value("sha256").toString(), Sha256HexOfFile(m.Attachments.front().SourceFile));
  }
  {
    TSmtpRun lRun(false, false, {QStringLiteral("--reply-delay"), QStringLiteral("120")});
    // Atomic, because another thread sets it while the send reads it through the pointer in
    // lTransfer.
    std::atomic<bool> lCancel{false};
    lTransfer.Cancel = &lCancel;
    std::thread lPress([&] {
      // Long enough for the send to be under way when the flag is set.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      lCancel = true;
    });
    QElapsedTimer lWait;
    lWait.start();
    // An EXPECT and not an ASSERT: leaving here would destroy a thread that is not joined, which
    // ends the program.
    EXPECT_THROW(lSend(lRun, lTransfer), ESmtpCancelled);
    lPress.join();
    // Back long before the server would answer: not left hanging.
    EXPECT_LT(lWait.elapsed(), 60000);
  }
}

TEST_F(EmailSendTest, MailProgramGetsArgumentsAndTheFilesStay)
{
  TTempFolder lBin;
  const QString lRecord = lBin.File(QStringLiteral("args.txt"));
  RecordingProgram(lBin, QStringLiteral("xdg-email"), lRecord);
  const QByteArray lPath = qgetenv("PATH");
  // Put in front, so that the recording xdg-email is found before an installed one. PATH belongs
  // to the whole process, so the old value is put back below.
  qputenv("PATH", lBin.Path().toLocal8Bit() + ':' + lPath);
  const QStringList lFiles{Picture(QStringLiteral("p1.jpg"), "1"), Picture(QStringLiteral("-p2.jpg"), "2")};
  struct TCase {
    const TEmailCompose *Message;
    QStringList Expected;
  };
  // The subject looks like an option. It has to arrive as the value after --subject, which is why
  // the expected list has that word twice.
  const TEmailCompose lComposed{"ann@example.org", "cc@example.org", "bcc@example.org", "--subject", "Body\nline"};
  // Without a composed message only the attachments are handed over. The record has one line per
  // text line, so the body "Body\nline" takes up two entries.
  const TCase lCases[] = {
      {nullptr, {"--utf8", "--attach", lFiles[0], "--attach", lFiles[1]}},
      {&lComposed,
       {"--utf8", "--cc", "cc@example.org", "--bcc", "bcc@example.org", "--subject", "--subject", "--body", "Body",
        "line", "--attach", lFiles[0], "--attach", lFiles[1], "ann@example.org"}},
  };
  for (const TCase &c : lCases) {
    // A record left from the case before would end the wait at once with the wrong arguments.
    QFile::remove(lRecord);
    SendWithMailProgram(lFiles, c.Message);
    // The program runs on its own; its record appears whole once it is done.
    EXPECT_EQ(WaitForRecordedLines(lRecord), c.Expected);
  }
  qputenv("PATH", lPath);
  for (const QString &f : lFiles)
    EXPECT_TRUE(QFileInfo::exists(f));
}

// A mail program that does not answer (xdg-email ends with a failure) is
// told in a box, not passed over in silence.
TEST_F(EmailSendTest, AMailProgramThatDoesNotAnswerIsTold)
{
  TTempFolder lBin;
  const QString lTool = lBin.Write(QStringLiteral("xdg-email"), "#!/bin/sh\nexit 3\n");
  // A written file is not executable by itself, and without this bit the script could not be
  // started.
  QFile::setPermissions(lTool, QFile::permissions(lTool) | QFile::ExeOwner);
  const QByteArray lPath = qgetenv("PATH");
  qputenv("PATH", lBin.Path().toLocal8Bit() + ':' + lPath);
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  // The answer is laid ready before the send, because the box comes up later, out of the event
  // loop.
  lDialogs.Push(mrOk);
  SendWithMailProgram({Picture(QStringLiteral("p.jpg"), "1")}, nullptr);
  QElapsedTimer lClock;
  lClock.start();
  // The send returns before the script has ended, so events are handled in slices of 20 ms until
  // the box was asked for, or for 10 seconds at most.
  while (lDialogs.Asked.empty() && lClock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Before the ASSERT, which would leave the test with PATH still changed.
  qputenv("PATH", lPath);
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_TRUE(lDialogs.Asked[0].Msg.contains(QStringLiteral("no mail program answered")));
  EXPECT_TRUE(lDialogs.Asked[0].Msg.contains(QStringLiteral("xdg-email")));
}
