// How a publish takes the server's replies to SIZE, by which it sees that a
// file came whole, on a real FTP server.

#include "PublishFlowFixture.h"

#include <QDirIterator>

namespace {

class PublishSizeReplies : public PublishFlow {
protected:
  // The names below the server's root that a publish left under a temporary name.
  QStringList Copies() const
  {
    QStringList lCopies;
    QDirIterator it(fServer->Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
      if (it.next().contains(QLatin1String(".kelno-upload-")))
        lCopies << it.filePath();
    return lCopies;
  }
  // The lines of the publish log that say aText, whole.
  static qsizetype Said(const TPublishController &c, const QString &aText)
  {
    return c.LogLines()
        .filter(QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(aText) + u'$'))
        .size();
  }
};

} // namespace

// A server that knows no SIZE gets its files put in place unchecked, told
// once a publish, whichever upload meets it first (the remote log goes up
// before the files). A reply of 4xx is tried again, for the log as for the
// files, and says that only the check was put off. A copy larger than what
// was sent is not put in place and says so. No copy stays behind.
TEST_F(PublishSizeReplies, EachReplyHasItsOutcomeAndLeavesNoCopy)
{
  const QString kLog = QStringLiteral("kelno_files.zxml"); // the name the test server's location gives it
  const QString lNoSize = QStringLiteral("Warning: The server 127.0.0.1 does not tell the size of a file (\"%1\"), so "
                                         "files are put in place without a check that they came whole.");
  const QString lPutOff = QStringLiteral("Unable to publish log file. The server did not tell the size of \"%1\" as "
                                         "received (\"450 Try again later.\"), so the file was not put in place.")
                              .arg(kLog);
  const struct {
    const char *Name;
    QStringList Options;
    bool Published;
    QString Said; // one line of the publish log
  } kCases[] = {
      {"no SIZE",
       {QStringLiteral("--size-reply"), QStringLiteral("500 Unknown command.")},
       true,
       lNoSize.arg(QLatin1String("500 Unknown command."))},
      {"SIZE not implemented",
       {QStringLiteral("--size-reply"), QStringLiteral("502 Not implemented.")},
       true,
       lNoSize.arg(QLatin1String("502 Not implemented."))},
      {"the log's size put off once",
       {QStringLiteral("--size-reply"), QStringLiteral("450 Try again later."), QStringLiteral("--size-reply-for"),
        kLog, QStringLiteral("--size-reply-once")},
       true,
       lPutOff + QStringLiteral(" (Retry #1 of 1 in 1 seconds)")},
      {"the log's size put off every time",
       {QStringLiteral("--size-reply"), QStringLiteral("450 Try again later."), QStringLiteral("--size-reply-for"),
        kLog},
       false,
       lPutOff},
      {"a file's size put off every time",
       {QStringLiteral("--size-reply"), QStringLiteral("450 Try again later."), QStringLiteral("--size-reply-for"),
        QStringLiteral("index.html")},
       false,
       QStringLiteral("Error: Unable to upload \"index.html\". The server did not tell the size of \"index.html\" as "
                      "received (\"450 Try again later.\"), so the file was not put in place.")},
      // One file's failure stops the others, each with a file sent: the
      // run removes what they left before it ends.
      {"every file's size put off every time",
       {QStringLiteral("--size-reply"), QStringLiteral("450 Try again later."), QStringLiteral("--size-reply-except"),
        kLog},
       false,
       {}},
      // Nothing was refused: no size shows the copy whole.
      {"a size below nothing",
       {QStringLiteral("--size-reply"), QStringLiteral("213 -2861"), QStringLiteral("--size-reply-for"),
        QStringLiteral("a.jpg")},
       false,
       QStringLiteral("Error: Unable to upload \"a.jpg\". The server did not tell the size of \"a.jpg\" as received "
                      "(\"213 -2861\"), so the file was not put in place.")},
      {"no such file",
       {QStringLiteral("--size-reply"), QStringLiteral("550 No such file."), QStringLiteral("--size-reply-for"),
        QStringLiteral("a.jpg")},
       false,
       QStringLiteral("Error: Unable to upload \"a.jpg\". The server did not tell the size of \"a.jpg\" as received "
                      "(\"550 No such file.\"), so the file was not put in place.")},
      {"more bytes than were sent",
       {QStringLiteral("--size-reply"), QStringLiteral("213 2868"), QStringLiteral("--size-reply-for"),
        QStringLiteral("a.jpg")},
       false,
       QStringLiteral("Error: Unable to upload \"a.jpg\". The server holds 2,868 bytes of \"a.jpg\", 7 more than the "
                      "2,861 bytes sent, so the file was not put in place.")},
  };
  fLocal.Write(QStringLiteral("a.jpg"), QByteArray(2861, 'a'));
  fLocal.Write(QStringLiteral("img/b.jpg"), QByteArray(5000, 'b'));
  fLocal.Write(QStringLiteral("index.html"), "<html></html>");
  for (int i = 0; i < 20; ++i)
    fLocal.Write(QStringLiteral("p/f%1.jpg").arg(i), QByteArray(1000 + i, 'p'));
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Name);
    fDialogs.Asked.clear();
    Start(k.Options);
    PublishFTPSettings.RetriesOnError = 1;
    TPublishController c;
    c.Actions().SetRetryTimeout(1);
    c.FindAndCompare();
    EXPECT_EQ(PublishAndWait(c), k.Published);
    const QString lLog = c.LogLines().join(QLatin1Char('\n'));
    if (!k.Said.isEmpty()) {
      EXPECT_EQ(Said(c, k.Said), 1) << lLog.toStdString();
    }
    EXPECT_EQ(Copies(), QStringList()) << lLog.toStdString();
    if (k.Published) {
      EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
      EXPECT_TRUE(QFileInfo::exists(fRemote + QLatin1Char('/') + kLog));
      EXPECT_TRUE(fDialogs.Asked.filter(QStringLiteral("failed")).isEmpty())
          << fDialogs.Asked.join(QLatin1Char('\n')).toStdString();
    }
  }
}
