// A replacing publish to a server that refuses renames, on a real FTP
// server: the live files and the remote log stay until their new copies
// stand in their place, a file that cannot go in place fails alone and says
// what became of the live one, and no copy is left behind.

#include "PublishFlowFixture.h"

#include "publishing/twPublish/UploadInPlace.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace {

class PublishRenameRefused : public PublishFlow {
protected:
  void WriteFiles(TTempFolder &aLocal, const char *aVersion)
  {
    for (int i = 0; i < 12; ++i)
      aLocal.Write(QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0')), QByteArray(aVersion) + char('a' + i));
  }
  // Every name in the folder that a publish made for itself, hidden ones too.
  static QStringList Leftovers(const QString &aFolder)
  {
    QStringList lNames;
    for (const QString &n : QDir(aFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (!UploadRealName(n).isEmpty() || !AsideRealName(n).isEmpty())
        lNames << n;
    return lNames;
  }
};

} // namespace

TEST(UploadNames, TemporaryAndAsideNamesAreKnownOnlyWithTheirDigest)
{
  const QString lName = QStringLiteral("index.html");
  EXPECT_EQ(UploadRealName(UploadTemporaryName(lName)), lName);
  EXPECT_EQ(AsideRealName(UploadAsideName(lName)), lName);
  EXPECT_TRUE(UploadRealName(UploadAsideName(lName)).isEmpty());
  EXPECT_TRUE(AsideRealName(UploadTemporaryName(lName)).isEmpty());
  EXPECT_TRUE(AsideRealName(QStringLiteral("index.html.kelno-aside-00000000")).isEmpty());
  EXPECT_FALSE(UploadAsideName(lName).startsWith(QLatin1Char('.'))); // listed by servers that hide dot files
}

// The first publish goes to a sound server, the second, which replaces
// every file, to one refusing renames on the same folder. Where the server
// will not rename over a name, the live file is moved aside, never deleted
// first; where the new copy cannot take its name, the live one comes back,
// and the error says so. A server that renames nothing fails the publish at
// the remote log, before any file: the site stays as it was.
TEST_F(PublishRenameRefused, TheLiveFilesAndTheLogStayUntilTheirNewCopiesStand)
{
  const QString lLog = QStringLiteral("kelno_files.zxml");
  const QString lInPlace = QStringLiteral("The server refuses to put \"%1\" in place: ");
  const QString lRefused =
      QStringLiteral("renaming over it gave \"%1\", moving it aside \"%1\", renaming again \"%1\". "
                     "\"kelno_files.zxml\" on the server is as it was.");
  const struct {
    const char *Name;
    QStringList Options;
    const char *Refused; // the file that fails; none: the publish succeeds
    QString Reason;
    bool OthersUp = true; // the other files went up
  } kCases[] = {
      {"no rename over a file, 553", {"--no-rename-over"}, "", {}},
      {"no rename over a file, 550", {"--no-rename-over", "550 Can't rename: file exists."}, "", {}},
      {"no rename at all, 550",
       {"--refuse-rnto"},
       "kelno_files.zxml",
       "Unable to publish log file. " + lInPlace.arg(lLog) + lRefused.arg("550 RNTO: Permission denied."),
       false},
      {"no rename at all, 553",
       {"--refuse-rnto", "553 Rename not permitted."},
       "kelno_files.zxml",
       "Unable to publish log file. " + lInPlace.arg(lLog) + lRefused.arg("553 Rename not permitted."),
       false},
      {"the new copy refused its name",
       {"--no-rename-over", "--refuse-placing", "f05.jpg"},
       "f05.jpg",
       "Unable to upload \"f05.jpg\". " + lInPlace.arg("f05.jpg")
           + "renaming it gave \"553 Will not put this upload in place.\". \"f05.jpg\" on the server is as it was."},
      {"the temporary copy not renamed",
       {"--refuse-rename", "f05.jpg"},
       "f05.jpg",
       "Unable to upload \"f05.jpg\". " + lInPlace.arg("f05.jpg") + "renaming \"" + UploadTemporaryName("f05.jpg")
           + "\" gave \"550 Renaming is not allowed here.\"."},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Name);
    TTempFolder lLocal;
    WriteFiles(lLocal, "old");
    TFtpTestServer lSound;
    const QString lRemote = lSound.Root() + QStringLiteral("/www");
    UseTestServer(lSound.Port(), lLocal.Path(), QStringLiteral("/www"));
    {
      TPublishController c;
      c.FindAndCompare();
      ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    }
    const auto lOld = Tree(lRemote);
    const QByteArray lOldLog = TTempFolder::Read(lRemote + QLatin1Char('/') + lLog);
    WriteFiles(lLocal, "new");
    TFtpTestServer lRefusing(k.Options, lSound.Root());
    UseTestServer(lRefusing.Port(), lLocal.Path(), QStringLiteral("/www"));
    PublishFTPSettings.RetriesOnError = 0;
    PublishFTPSettings.ConnectionsCount = 1;
    fDialogs.Asked.clear();
    TPublishController c;
    QStringList lTold;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lTold << aLine; });
    c.FindAndCompare();
    const bool lFails = *k.Refused != 0;
    ASSERT_EQ(PublishAndWait(c), !lFails) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    const QStringList lCommands = lRefusing.Commands();
    // No live file was deleted to make room, and a rename over a file was
    // tried once: the log's; every file after it went aside at once, and a
    // live one that came back took its name once more.
    EXPECT_TRUE(
        lCommands.filter(QRegularExpression(QStringLiteral("^DELE (f\\d\\d\\.jpg|kelno_files\\.zxml)$"))).isEmpty())
        << lCommands.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(lCommands.filter(QRegularExpression(QStringLiteral("^RNTO f\\d\\d\\.jpg$"))).size(), 13);
    EXPECT_EQ(Leftovers(lRemote), QStringList());
    EXPECT_TRUE(QFileInfo::exists(lRemote + QLatin1Char('/') + lLog));
    if (!lFails) {
      EXPECT_EQ(Tree(lRemote), Tree(lLocal.Path()));
      EXPECT_TRUE(lTold.isEmpty()) << lTold.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    lTold << fDialogs.Asked;
    EXPECT_TRUE(lTold.join(QLatin1Char('\n')).contains(k.Reason)) << lTold.join(QLatin1Char('\n')).toStdString();
    const QString lFailed = QLatin1String(k.Refused);
    auto lExpected = k.OthersUp ? Tree(lLocal.Path()) : lOld;
    if (lFailed != lLog)
      lExpected[lFailed] = lOld.at(lFailed);
    EXPECT_EQ(Tree(lRemote), lExpected);
    if (lFailed == lLog)
      EXPECT_EQ(TTempFolder::Read(lRemote + QLatin1Char('/') + lLog), lOldLog);
    else
      EXPECT_EQ(Types(c)[lFailed], fpsError);
  }
}

// The new copy refused its name and the live one refused its way back: it
// waits under its aside name, the error says where, and the next publish
// gives it its name back before it sends the file again.
TEST_F(PublishRenameRefused, ALiveCopyThatCannotComeBackIsNamedAndPutBackNextTime)
{
  WriteFiles(fLocal, "old");
  Start({}, QStringLiteral("/www"));
  PublishEverything();
  const QString lLive = fRemote + QStringLiteral("/f05.jpg"), lAside = UploadAsideName(QStringLiteral("f05.jpg"));
  WriteFiles(fLocal, "new");
  {
    TFtpTestServer lRefusing(
        {QStringLiteral("--no-rename-over"), QStringLiteral("--refuse-rnto-onto"), QStringLiteral("f05.jpg")},
        fServer->Root());
    UseTestServer(lRefusing.Port(), fLocal.Path(), QStringLiteral("/www"));
    PublishFTPSettings.RetriesOnError = 0;
    TPublishController c;
    c.FindAndCompare();
    ASSERT_FALSE(PublishAndWait(c));
    EXPECT_EQ(
        c.LogLines()
            .filter(QStringLiteral("Error: Unable to upload \"f05.jpg\". The server refuses to put \"f05.jpg\" in "
                                   "place: renaming it gave \"553 Will not rename onto this name.\". \"f05.jpg\" on "
                                   "the server is kept as \"%1\" (putting it back gave \"553 Will "
                                   "not rename onto this name.\"): the next publish puts it back.")
                        .arg(lAside))
            .size(),
        1)
        << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TTempFolder::Read(fRemote + QLatin1Char('/') + lAside), QByteArray("oldf"));
    EXPECT_FALSE(QFileInfo::exists(lLive));
  }
  UseTestServer(fServer->Port(), fLocal.Path(), QStringLiteral("/www"));
  TPublishController c;
  QStringList lTold;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lTold << aLine; });
  c.FindAndCompare();
  EXPECT_EQ(lTold.filter(QStringLiteral("Renamed \"/www/%1\" back to \"f05.jpg\"").arg(lAside)).size(), 1)
      << lTold.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(TTempFolder::Read(lLive), QByteArray("oldf"));
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
  EXPECT_EQ(Leftovers(fRemote), QStringList());
}

// A server that will not delete a copy moved aside: it stays, named once as
// it is left, and the publish stands. The next publish to a server that
// deletes removes it, as it removes what a cut publish left.
TEST_F(PublishRenameRefused, AnAsideCopyTheServerWillNotDeleteIsNamedAndGoesNextTime)
{
  WriteFiles(fLocal, "old");
  Start({}, QStringLiteral("/www"));
  PublishEverything();
  WriteFiles(fLocal, "new");
  const QString lAside = UploadAsideName(QStringLiteral("f05.jpg"));
  {
    TFtpTestServer lKeeping({QStringLiteral("--no-rename-over"), QStringLiteral("--refuse-delete"), lAside},
                            fServer->Root());
    UseTestServer(lKeeping.Port(), fLocal.Path(), QStringLiteral("/www"));
    TPublishController c;
    QStringList lTold;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lTold << aLine; });
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Leftovers(fRemote), QStringList{lAside});
    auto lServed = Tree(fRemote);
    lServed.erase(lAside);
    EXPECT_EQ(lServed, Tree(fLocal.Path()));
    EXPECT_EQ(lTold,
              QStringList{QStringLiteral("Warning: Unable to remove \"%1\", the copy of \"f05.jpg\" that a new one "
                                         "replaced, from the server: \"550 Delete refused on purpose.\". The next "
                                         "publish tries again.")
                              .arg(lAside)});
  }
  UseTestServer(fServer->Port(), fLocal.Path(), QStringLiteral("/www"));
  TPublishController c;
  c.FindAndCompare();
  EXPECT_EQ(Leftovers(fRemote), QStringList());
  EXPECT_EQ(c.LeftoversText(), QStringLiteral("1 leftover removed"));
}
