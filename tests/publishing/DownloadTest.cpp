// Downloads from real HTTP and HTTPS servers on 127.0.0.1: the address
// rules, status codes, certificates, cancelling and the progress events.

#include "MailTestServers.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/FrmProgress.h"
#include "publishing/DownloadFile.h"
#include "publishing/twDownload.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// A test server with a folder to serve and a log of the paths asked for. The log has a folder of
// its own, so it is not among the served files. Server is declared last and so goes first, while
// both folders still exist.
struct THttpRun {
  TTempFolder Root;
  TTempFolder LogFolder;
  std::unique_ptr<TScriptServer> Server;
  // aCertificate is the base name of a pair: "server" gives server.pem and server.key. Left empty,
  // the server gets no certificate and is used over plain HTTP.
  explicit THttpRun(const QString &aCertificate = QString(), const QStringList &aExtra = {})
  {
    QStringList lArguments =
        QStringList{QStringLiteral("--root"), Root.Path(), QStringLiteral("--log"), Log()} + aExtra;
    if (!aCertificate.isEmpty())
      lArguments << QStringLiteral("--cert") << TestCertificate(aCertificate + QStringLiteral(".pem"))
                 << QStringLiteral("--key") << TestCertificate(aCertificate + QStringLiteral(".key"));
    Server = std::make_unique<TScriptServer>(QStringLiteral("http"), lArguments);
  }
  QString Log() const { return LogFolder.File(QStringLiteral("paths.txt")); }
  QStringList Paths() const
  {
    return QString::fromUtf8(TTempFolder::Read(Log())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // The path is filled in last, so a percent sign followed by a digit in it is not taken for a
  // placeholder.
  QString Url(const QString &aScheme, const QString &aPath = QString()) const
  {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(aScheme).arg(Server->Port()).arg(aPath);
  }
};

// -1 means that no progress event came, which keeps it apart from the 0 reported for an unknown
// total.
struct TOutcome {
  bool Completed = false;
  QString Error;
  int64_t LastReceived = -1, LastTotal = -1;
  int CompletedEvents = 0;
};

// Runs one download to its end on this thread's event loop. The handlers hold references to
// locals, so it may not return before OnDownloadEnded has come. It has no time limit: that event
// must also follow a refused address or file name, or the loop would wait for ever.
TOutcome Fetch(const QString &aUrl, const QString &aFile, bool aCancelOnProgress = false)
{
  TDownloadFile d;
  TOutcome o;
  d.URL = aUrl;
  d.FileName = aFile;
  // Cancels from inside the download's own event, the hardest moment for it to stop.
  d.OnDownloadProgress = [&](TDownloadFile *aSender, int64_t aReceived, int64_t, int64_t aTotal) {
    o.LastReceived = aReceived;
    o.LastTotal = aTotal;
    if (aCancelOnProgress)
      aSender->SetCancelled(true);
  };
  d.OnDownloadCompleted = [&](TDownloadFile *) { ++o.CompletedEvents; };
  bool lEnded = false;
  // Downloading must be false before this event goes out, so that a handler can call Execute again
  // at once.
  d.OnDownloadEnded = [&](TDownloadFile *aSender) {
    lEnded = true;
    EXPECT_FALSE(aSender->Downloading()) << "the next download may start";
  };
  d.Execute();
  while (!lEnded)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  o.Completed = d.DownloadCompleted;
  o.Error = d.ErrorText;
  return o;
}

// A picture's download with its progress window, to its end.
bool Downloaded(const QString &aUrl, const QString &aFile)
{
  // The download is tied to this object and would stop without an answer if it were freed, so it
  // has to outlive the loop below.
  QObject lContext;
  std::optional<bool> lArrived;
  DownloadFileProgress(aUrl, aFile, &lContext, [&](bool aArrived) { lArrived = aArrived; });
  while (!lArrived)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return *lArrived;
}

} // namespace

TEST(Download, AddressRules)
{
  struct TCase {
    const char *Url;
    const char *Result; // the address fetched, or the error
  };
  // A bare host gets the path "/", and the rest of an address stays as given. The protocol is
  // compared by case, so "HTTP" is refused although "http" is accepted. The texts are compared
  // whole.
  const TCase lCases[] = {
      {"https://example.org", "https://example.org/"},
      {"http://example.org/a/b.jpg?x=1", "http://example.org/a/b.jpg?x=1"},
      {"example.org/a.jpg", "URL bevat geen protocol."},
      {"ftp://example.org/a.jpg", "Onbekend protocol: ftp"},
      {"HTTP://example.org/", "Onbekend protocol: HTTP"},
      {"file:///etc/passwd", "Onbekend protocol: file"},
  };
  for (const TCase &c : lCases) {
    QString lResult;
    // The address and the text of an exception land in the same string, so one column of the table
    // covers both results.
    try {
      lResult = TDownloadFile::CheckedAddress(QString::fromLatin1(c.Url));
    } catch (const std::exception &e) {
      lResult = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(lResult, QString::fromLatin1(c.Result)) << c.Url;
  }
  TTempFolder t;
  EXPECT_EQ(Fetch(QString(), t.File("x")).Error, QStringLiteral("No URL specified"));
  // The missing file name is reported instead of a failed connection, so it is checked before the
  // server is tried.
  EXPECT_EQ(Fetch(QStringLiteral("http://127.0.0.1:1/"), QString()).Error, QStringLiteral("No file name specified"));
}

TEST(Download, PlainAndCheckedTlsServers)
{
  TTempFolder t;
  {
    THttpRun lRun;
    lRun.Root.Write(QStringLiteral("index.html"), "root page");
    lRun.Root.Write(QStringLiteral("pic.jpg"), QByteArray(70000, 'p'));
    const TOutcome o = Fetch(lRun.Url(QStringLiteral("http")), t.File("root.html"));
    EXPECT_TRUE(o.Completed) << o.Error.toStdString();
    // The address had no path, so the slash was added by the download, and the page was asked for
    // once.
    EXPECT_EQ(lRun.Paths(), QStringList{"/"});
    EXPECT_EQ(TTempFolder::Read(t.File("root.html")), QByteArray("root page"));
    const TOutcome p = Fetch(lRun.Url(QStringLiteral("http"), QStringLiteral("/pic.jpg")), t.File("pic.jpg"));
    EXPECT_TRUE(p.Completed);
    EXPECT_EQ(p.CompletedEvents, 1);
    // The last progress event must show the complete size; a bar driven by it would otherwise stop
    // short of its end.
    EXPECT_EQ(p.LastReceived, 70000);
    EXPECT_EQ(p.LastTotal, 70000);
    EXPECT_EQ(TTempFolder::Read(t.File("pic.jpg")).size(), 70000);
    // Without Content-Length the total stays 0.
    const TOutcome n = Fetch(lRun.Url(QStringLiteral("http"), QStringLiteral("/nolength")), t.File("n.bin"));
    EXPECT_TRUE(n.Completed);
    EXPECT_EQ(n.LastTotal, 0);
    EXPECT_EQ(TTempFolder::Read(t.File("n.bin")).size(), 5000);
    // A missing page is an error and leaves no file, nor a replaced one.
    t.Write(QStringLiteral("kept.jpg"), "old");
    // One target is new and one already holds a file. The server's error page may neither create
    // the first nor replace the second.
    for (const QString &lTarget : {t.File("missing.jpg"), t.File("kept.jpg")}) {
      const TOutcome m = Fetch(lRun.Url(QStringLiteral("http"), QStringLiteral("/missing.jpg")), lTarget);
      EXPECT_FALSE(m.Completed);
      EXPECT_TRUE(m.Error.contains(QLatin1String("404"))) << m.Error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(t.File("missing.jpg")));
    EXPECT_EQ(TTempFolder::Read(t.File("kept.jpg")), QByteArray("old"));
  }
  {
    // Stays in force for both servers below, so the self-signed one is refused for its own
    // certificate and not because no authority is trusted.
    TTrustTestAuthority lTrust;
    THttpRun lSigned(QStringLiteral("server"));
    lSigned.Root.Write(QStringLiteral("index.html"), "secure root");
    EXPECT_TRUE(Fetch(lSigned.Url(QStringLiteral("https")), t.File("secure.html")).Completed);
    EXPECT_EQ(TTempFolder::Read(t.File("secure.html")), QByteArray("secure root"));
    THttpRun lSelfSigned(QStringLiteral("self"));
    lSelfSigned.Root.Write(QStringLiteral("index.html"), "whoever");
    const TOutcome o = Fetch(lSelfSigned.Url(QStringLiteral("https")), t.File("self.html"));
    EXPECT_FALSE(o.Completed);
    EXPECT_FALSE(o.Error.isEmpty());
    // The certificate is judged before content is accepted, so not even an empty file may appear.
    EXPECT_FALSE(QFileInfo::exists(t.File("self.html")));
  }
}

TEST(Download, OneAtATimeAndCancelLeavesNothing)
{
  TTempFolder t;
  THttpRun lRun;
  TDownloadFile d;
  d.URL = lRun.Url(QStringLiteral("http"), QStringLiteral("/stall"));
  d.FileName = t.File("stall.bin");
  d.Execute();
  // Execute returns while the download is still running; the rest needs the event loop.
  EXPECT_TRUE(d.Downloading());
  // The refused second call must leave the first download as it was, since that is the one
  // cancelled and waited for below.
  try {
    d.Execute();
    ADD_FAILURE() << "a second download started";
  } catch (const EKelnoException &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("There is already a download running."));
  }
  // This only asks for the stop. The download ends in the event loop, so the checks have to wait
  // until Downloading turns false.
  d.SetCancelled(true);
  while (d.Downloading())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  EXPECT_FALSE(d.DownloadCompleted);
  EXPECT_FALSE(QFileInfo::exists(t.File("stall.bin")));
  // The object takes the next download; a cancel from a progress event also stops.
  const TOutcome o = Fetch(lRun.Url(QStringLiteral("http"), QStringLiteral("/stall")), t.File("stall2.bin"), true);
  EXPECT_FALSE(o.Completed);
  EXPECT_FALSE(QFileInfo::exists(t.File("stall2.bin")));
}

// A picture address dropped or pasted into the explorer: the download stops
// at the limit of the options, says so, and keeps nothing; below the limit
// the picture arrives.
TEST(Download, APicturesAddressStopsAtItsLimitAndSaysSo)
{
  // Settings are shared by the whole program. The guard on the next line puts the old limit back
  // even when an ASSERT leaves the test early.
  const int32_t lLimit = std::exchange(Settings.PictureDownloadMaxMB, 1);
  const auto lRestore = qScopeGuard([lLimit] { Settings.PictureDownloadMaxMB = lLimit; });
  TTempFolder t;
  THttpRun lRun(QString(), {QStringLiteral("--endless"), QStringLiteral("/endless.jpg")});
  lRun.Root.Write(QStringLiteral("small.jpg"), QByteArray(70000, 's'));
  TScriptedDialogService lDialogs;
  lDialogs.Push(mrOk);
  // Declared after the service it points to, so it lets go of that service before the service is
  // destroyed.
  TScopedDialogService lScope(&lDialogs);
  const QString lEndless = t.File(QStringLiteral("endless.jpg"));
  EXPECT_FALSE(Downloaded(lRun.Url(QStringLiteral("http"), QStringLiteral("/endless.jpg")), lEndless));
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg,
            QStringLiteral("Unable to download file \"%1\".\r\nIt is larger than 1 MB, the limit for downloaded "
                           "pictures, so it was not kept.")
                .arg(lEndless));
  // Hidden entries are listed too, so a partial file under a dotted name would also be found.
  EXPECT_EQ(QDir(t.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
  // 70000 bytes are well under the limit of 1 MB that still holds here, so the limit stops only
  // what is over it.
  EXPECT_TRUE(
      Downloaded(lRun.Url(QStringLiteral("http"), QStringLiteral("/small.jpg")), t.File(QStringLiteral("small.jpg"))));
  EXPECT_EQ(TTempFolder::Read(t.File(QStringLiteral("small.jpg"))).size(), 70000);
}

// Nothing waits for a picture's download: Escape on its progress window is
// its Cancel, and the window that asked for it going away stops it. Neither
// leaves a file or a box, and a freed asker hears nothing.
TEST(Download, EscapeOrTheAskerGoneStopsAPicturesDownload)
{
  TTempFolder t;
  THttpRun lRun;
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  for (const bool lGone : {false, true}) {
    SCOPED_TRACE(lGone ? "the asker gone" : "Escape");
    // Held by pointer so that the second round can free it in the middle of the download.
    auto lAsker = std::make_unique<QObject>();
    std::optional<bool> lArrived;
    const QString lFile = t.File(lGone ? QStringLiteral("gone.jpg") : QStringLiteral("escape.jpg"));
    DownloadFileProgress(lRun.Url(QStringLiteral("http"), QStringLiteral("/stall")), lFile, lAsker.get(),
                         [&lArrived](bool aArrived) { lArrived = aArrived; });
    // The window is not handed out, so it is found by its title, which holds the file's name. The
    // QPointer turns null when the window is freed, which is how its going is seen below.
    QPointer<TFormProgress> lProgress;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *p = qobject_cast<TFormProgress *>(w); p && p->windowTitle() == QStringLiteral("Downloading ") + lFile)
        lProgress = p;
    ASSERT_TRUE(lProgress && lProgress->isVisible());
    if (lGone) {
      // Freeing the asker takes the window with it at once, before events are processed. They run
      // afterwards so that an answer still on its way would show up in lArrived.
      lAsker.reset();
      EXPECT_FALSE(lProgress);
      QCoreApplication::processEvents();
      EXPECT_FALSE(lArrived);
    } else {
      QTest::keyClick(lProgress, Qt::Key_Escape);
      // Escape does get an answer, false, because the asker is still there. It may come later
      // through the event loop, and the window must be gone by then.
      while (!lArrived)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      EXPECT_FALSE(*lArrived);
      EXPECT_FALSE(lProgress);
    }
    EXPECT_TRUE(lDialogs.Asked.empty());
    EXPECT_FALSE(QFileInfo::exists(lFile));
  }
}
