// The Email Images and compose windows on the offscreen platform: the list,
// the hand-over to a recording mail program, and the compose checks.

#include "MailTestServers.h"
#include "common/DecodeGate.h"
#include "common/RecordingProgram.h"
#include "common/TestUtil.h"

#include "core/Globals.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "database/sqlcall/SQLiteCall.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "publishing/FrmComposeEmail.h"
#include "publishing/FrmEmailImages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Writes a real JPEG of one colour and returns its path. The windows decode these files for
// thumbnails and for reducing, so made-up bytes would not do.
QString Jpeg(const TTempFolder &aFolder, const QString &aName, int aWidth, int aHeight)
{
  TBitmap32 b(aWidth, aHeight);
  b.Clear(Color32(200, 60, 60));
  const QString lFile = aFolder.File(aName);
  SaveImage(lFile, b, 80, ogtJPEG, false, 0xFFFFFFFF, false, false, QString());
  return lFile;
}

// Compares the whole caption, including any & that marks a shortcut, and returns nullptr when no
// button matches.
QPushButton *Button(QWidget *aWindow, const QString &aText)
{
  for (QPushButton *b : aWindow->findChildren<QPushButton *>())
    if (b->text() == aText)
      return b;
  return nullptr;
}

// A mail program that records what it is handed, first on the PATH while
// this lives.
struct TRecordingMailProgram {
  TTempFolder Bin;
  // Built from Bin, so it has to be declared after it.
  const QString Record = Bin.File(QStringLiteral("args.txt"));
  // Read while the members are set up, before the constructor body changes PATH.
  const QByteArray SavedPath = qgetenv("PATH");
  TRecordingMailProgram()
  {
    RecordingProgram(Bin, QStringLiteral("xdg-email"), Record);
    qputenv("PATH", Bin.Path().toLocal8Bit() + ':' + SavedPath);
  }
  // Runs before Bin is destroyed, so PATH never points to a removed folder.
  ~TRecordingMailProgram() { qputenv("PATH", SavedPath); }
};

// A send run to its end: whether the mail went.
bool SendRun(TFormEmailImages &aWindow)
{
  // Empty while the run goes on. A plain bool could not tell a run that has not ended from one
  // that ended without sending.
  std::optional<bool> lSent;
  // Connected before the send starts, so a run that ends inside ComposeAndSend is noticed too.
  const QMetaObject::Connection c =
      QObject::connect(&aWindow, &TFormEmailImages::SendRunEnded, [&lSent](bool aSent) { lSent = aSent; });
  // The slot writes to a local variable, so it must not outlive this call while the window lives
  // on.
  const auto lDisconnect = qScopeGuard([c] { QObject::disconnect(c); });
  // False means that no run was started. No signal would follow, and the loop below would wait for
  // ever.
  if (!aWindow.ComposeAndSend())
    return false;
  // Sleeps until there is an event instead of spinning; the signal arrives through one of them.
  while (!lSent)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return *lSent;
}

} // namespace

TEST(FrmEmailImages, ListsPicturesAndHandsThemToTheMailProgram)
{
  const TKelnoSettings lSaved = Settings;
  // With this method the pictures go to the mail program, here the recording one, without a
  // compose window.
  Settings.EmailSendMethod = esmMAPI;
  TTempFolder t;
  const TRecordingMailProgram lMail;
  const QString &lRecord = lMail.Record;

  TSQLiteDatabase lDb;
  // SQLite keeps such a database in memory, so nothing is left on the disk.
  lDb.Open(":memory:");
  // Declared outside the block, as the folder is looked at again once the window is gone.
  QString lFolder;
  {
    TFormEmailImages w(lDb);
    EXPECT_FALSE(w.ButtonCompose->isEnabled());
    const QString a = Jpeg(t, QStringLiteral("a.jpg"), 900, 600), b = Jpeg(t, QStringLiteral("b.jpg"), 300, 200);
    // Four names but two pictures: a.jpg is taken once, and the missing file is passed over.
    w.AddFiles({a, b, a, t.File(QStringLiteral("missing.jpg"))});
    EXPECT_EQ(w.ImageCount(), 2);
    EXPECT_EQ(w.StatusCount->text(), QStringLiteral("Number of images: 2"));
    EXPECT_TRUE(w.ButtonCompose->isEnabled());
    // The label is compared with the list's own figure for the chosen size, so the test holds for
    // any size set.
    EXPECT_EQ(w.LabelEstimate->text(), QStringLiteral("Estimated email size: ")
                                           + FormatFileSize(w.List().EstimatedSize(FormSettings.EmailImageSize)));
    w.show();
    ASSERT_TRUE(SendRun(w));
    const QStringList lArguments = WaitForRecordedLines(lRecord);
    // The five are --utf8 and two pairs of --attach and a path, which puts the paths at 2 and 4.
    ASSERT_EQ(lArguments.size(), 5) << lArguments.join(' ').toStdString();
    EXPECT_EQ(lArguments[1], QStringLiteral("--attach"));
    lFolder = QFileInfo(lArguments[2]).path();
    // The mail program reads them as its user sends the message, maybe after
    // we quit: they stay.
    EXPECT_TRUE(QFileInfo::exists(lArguments[2]));
    EXPECT_TRUE(QFileInfo::exists(lArguments[4]));
    // A run that went through empties both the view and the list behind it and closes the window.
    EXPECT_EQ(w.ImageCount(), 0);
    EXPECT_EQ(w.List().Count(), 0);
    EXPECT_FALSE(w.isVisible());
  }
  // Checked after the window was destroyed, whose destructor must not clear the folder away.
  EXPECT_TRUE(QFileInfo::exists(lFolder + QStringLiteral("/a.jpg")));
  // The window leaves the folder to the mail program, so the test has to remove it itself.
  QDir(lFolder).removeRecursively();
  Settings = lSaved;
}

TEST(FrmEmailImages, NothingToSendIsSaid)
{
  const TKelnoSettings lSaved = Settings;
  Settings.EmailSendMethod = esmMAPI;
  TScriptedDialogService lDialogs;
  lDialogs.Push(mrOk);
  TScopedDialogService lScope(&lDialogs);
  TSQLiteDatabase lDb;
  lDb.Open(":memory:");
  TFormEmailImages w(lDb);
  // Called directly and not through SendRun, since no run starts when there are no pictures.
  EXPECT_FALSE(w.ComposeAndSend());
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg, QStringLiteral("Cannot compose email. No images selected."));
  Settings = lSaved;
}

TEST(FrmComposeEmail, SendNeedsRecipientSubjectAndAsksForABody)
{
  // Asked is the text of the first box, empty when none may come. Sent tells whether the dialog
  // ends as accepted.
  struct TCase {
    TEmailCompose Message;
    int Answer; // to the question, when one comes
    const char *Asked;
    bool Sent;
  };
  // A subject of one blank counts as missing. The empty body comes twice, because the answer
  // decides: Cancel keeps the window open, OK sends. The unquoted comma after Smith makes "Smith"
  // an entry of its own, which is the one refused.
  const TCase lCases[] = {
      {{"", "", "", "S", "B"}, mrOk, "Please specify a To email address", false},
      {{"a@b.c", "", "", " ", "B"}, mrOk, "Please specify a subject.", false},
      {{"a@b.c", "", "", "S", ""}, mrCancel, "You did not specify a message. Send email?", false},
      {{"a@b.c", "", "", "S", ""}, mrOk, "You did not specify a message. Send email?", true},
      {{"a@b.c", "", "", "S", "B"}, mrOk, "", true},
      {{"\"Smith, John\" <a@b.c>, d@e.f", "", "", "S", "B"}, mrOk, "", true},
      {{"Smith, John <a@b.c>", "", "", "S", "B"}, mrOk, "Invalid email address \"Smith\".", false},
      {{"a@b.c", "", "x@y.z; not an address", "S", "B"}, mrOk, "Invalid email address \"not an address\".", false},
  };
  for (const TCase &c : lCases) {
    TScriptedDialogService lDialogs;
    // Laid ready for the cases without a box too, so that an unexpected box is answered and then
    // fails the comparison of the texts.
    lDialogs.Push(c.Answer);
    TScopedDialogService lScope(&lDialogs);
    TFormComposeEmail w(nullptr);
    w.SetMessage(c.Message);
    w.SetImagesAttachedCount(3);
    EXPECT_EQ(w.LabelAttachments->text(), QStringLiteral("3 images attached"));
    w.show();
    // click() returns after the handler has run, boxes included, so the result can be read right
    // away.
    Button(&w, QStringLiteral("Send"))->click();
    // The result of a dialog that is still open is 0, the same as Rejected, so a refused send
    // reads as not accepted.
    EXPECT_EQ(w.result() == QDialog::Accepted, c.Sent) << c.Asked;
    EXPECT_EQ(lDialogs.Asked.empty() ? QString() : lDialogs.Asked[0].Msg, QString::fromLatin1(c.Asked));
  }
}

// A send that fails keeps the chosen pictures: the address or the server
// mended, the same pictures go. A bad address is told before any picture
// is prepared; a refused one by the real server's reply.
TEST(FrmEmailImages, AFailedSendKeepsThePictures)
{
  const TKelnoSettings lSaved = Settings;
  TTempFolder t, lOut;
  const QString lRefusal = QStringLiteral("550 5.1.1 No such user");
  // Refuses this one address only, so the last run below can use the same server and succeed.
  TScriptServer lServer(QStringLiteral("smtp"), {QStringLiteral("--out"), lOut.Path(), QStringLiteral("--refuse-rcpt"),
                                                 QStringLiteral("gone@example.org"), lRefusal});
  Settings.EmailSendMethod = esmSMTP;
  Settings.SMTPServerName = QStringLiteral("127.0.0.1:%1").arg(lServer.Port());
  Settings.SMTPRequireAuthentication = false;
  TSQLiteDatabase lDb;
  lDb.Open(":memory:");
  TFormEmailImages w(lDb);
  w.AddFiles({Jpeg(t, QStringLiteral("a.jpg"), 300, 200), Jpeg(t, QStringLiteral("b.jpg"), 300, 200)});
  w.show();
  // Names of the folders in the temp path that hold prepared pictures. Others may lie there
  // already, so runs compare lists and do not expect an empty one.
  const auto lTempFolders = [] {
    return QDir(GetWindowsTempPath()).entryList({QStringLiteral("kelno_email*")}, QDir::Dirs);
  };
  // Prepared tells whether the run may get as far as reducing pictures. The missing sender has to
  // be noticed before that, the refused recipient only after it.
  const struct {
    const char *From;
    const char *To;
    const char *Told; // empty: sent
    bool Prepared;
  } kRuns[] = {
      {"", "a@example.org", "Please specify one sender email address in the email options.", false},
      {"me@example.org", "\"Smith, John\" <ann@example.org>, gone@example.org",
       "Sending the email failed. The server refused the recipient \"gone@example.org\": 550 5.1.1 No such user", true},
      {"me@example.org", "\"Smith, John\" <ann@example.org>, bob@example.org", "", true},
  };
  for (const auto &r : kRuns) {
    SCOPED_TRACE(r.To);
    Settings.SMTPFromEmail = QString::fromLatin1(r.From);
    TScriptedDialogService lDialogs;
    lDialogs.Push(mrOk);
    TScopedDialogService lScope(&lDialogs);
    const QStringList lFoldersBefore = lTempFolders();
    bool lPrepared = false;
    QTimer lWatch;
    // The folder may come and go within one run, so it is polled every 5 ms and one sighting is
    // kept.
    QObject::connect(&lWatch, &QTimer::timeout, &w, [&] { lPrepared = lPrepared || lTempFolders() != lFoldersBefore; });
    lWatch.start(5);
    // Queued before the send, so it fires as soon as events are handled, when the compose window
    // is already a child of w.
    QTimer::singleShot(0, &w, [&w, &r] {
      TFormComposeEmail *c = w.findChild<TFormComposeEmail *>();
      // In a lambda this leaves only the lambda, not the test.
      ASSERT_NE(c, nullptr);
      c->SetMessage({QString::fromUtf8(r.To), "", "", "Pictures", "Here they are."});
      Button(c, QStringLiteral("Send"))->click();
    });
    const bool lSent = SendRun(w);
    lWatch.stop();
    const QString lTold = QString::fromUtf8(r.Told);
    EXPECT_EQ(lSent, lTold.isEmpty());
    EXPECT_EQ(lDialogs.Asked.empty() ? QString() : lDialogs.Asked[0].Msg, lTold);
    // A stored message proves the preparation too, in case the timer missed a short-lived folder.
    // Only the last run can leave one.
    EXPECT_EQ(lPrepared || QFileInfo::exists(lOut.File(QStringLiteral("1.eml"))), r.Prepared);
    // Both pictures stay after a failure, so the next run needs no AddFiles; success empties the
    // list.
    EXPECT_EQ(w.ImageCount(), lTold.isEmpty() ? 0 : 2);
    EXPECT_EQ(w.List().Count(), w.ImageCount());
  }
  // The first message stored comes from the last run. Its two attachments show that the failed
  // runs lost no picture.
  const QJsonArray lAttachments = ParseMailFile(lOut.File(QStringLiteral("1.eml"))).value("attachments").toArray();
  EXPECT_EQ(lAttachments.size(), 2);
  Settings = lSaved;
}

// The message is sent aside with the windows live: the progress window's
// Cancel stops a send whose server takes its time over the data.
TEST(FrmEmailImages, CancelStopsASendThatWaitsForTheServer)
{
  const TKelnoSettings lSaved = Settings;
  TTempFolder t, lOut;
  // Two minutes before the answer to the data, so the send is still waiting when Cancel is
  // pressed.
  TScriptServer lServer(QStringLiteral("smtp"),
                        {QStringLiteral("--out"), lOut.Path(), QStringLiteral("--reply-delay"), QStringLiteral("120")});
  Settings.EmailSendMethod = esmSMTP;
  Settings.SMTPServerName = QStringLiteral("127.0.0.1:%1").arg(lServer.Port());
  Settings.SMTPFromEmail = QStringLiteral("me@example.org");
  Settings.SMTPRequireAuthentication = false;
  TScriptedDialogService lDialogs;
  lDialogs.Push(mrOk);
  TScopedDialogService lScope(&lDialogs);
  TSQLiteDatabase lDb;
  lDb.Open(":memory:");
  TFormEmailImages w(lDb);
  w.AddFiles({Jpeg(t, QStringLiteral("a.jpg"), 300, 200)});
  w.show();
  // Fills in and sends the compose window from inside the event loop, once the call to SendRun
  // further down has brought it up.
  QTimer::singleShot(0, &w, [&w] {
    TFormComposeEmail *c = w.findChild<TFormComposeEmail *>();
    ASSERT_NE(c, nullptr);
    c->SetMessage({"ann@example.org", "", "", "Pictures", "Here they are."});
    Button(c, QStringLiteral("Send"))->click();
  });
  // Pressed a while after the sending started, as a user would.
  QElapsedTimer lSending;
  QTimer lPress;
  QObject::connect(&lPress, &QTimer::timeout, &w, [&] {
    for (TFormProgress *p : w.findChildren<TFormProgress *>()) {
      // Only the window with this caption counts; Cancel on the preparation would test another
      // path.
      if (p->LabelCaption() != QLatin1String("Sending email to SMTP server"))
        continue;
      // The first sighting starts the clock. With a tick every 100 ms, the click comes some 1.5
      // seconds later, when the small message should be waiting for its answer.
      if (!lSending.isValid())
        lSending.start();
      else if (lSending.hasExpired(1500))
        p->ButtonCancel->click();
    }
  });
  lPress.start(100);
  EXPECT_FALSE(SendRun(w));
  lPress.stop();
  // Just one box, even if later ticks press Cancel again before the window goes.
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg, QStringLiteral("Sending the email was cancelled."));
  Settings = lSaved;
}

// The pictures are prepared aside: Escape on "Preparing images for email"
// does what its Cancel does (the picture being reduced is given up, nothing
// goes to the mail program, the list is emptied), and quitting meanwhile
// (the window freed) waits for no picture.
TEST(FrmEmailImages, EscapeOrQuitStopsThePreparation)
{
  const TKelnoSettings lSaved = Settings;
  // Sets the small size and keeps the old one for the end. The size must be below 900 x 600, or
  // there would be nothing to reduce.
  const TEmailImageSize lSize = std::exchange(FormSettings.EmailImageSize, eisSmall);
  Settings.EmailSendMethod = esmMAPI;
  TTempFolder t;
  const TRecordingMailProgram lMail;
  const QString &lRecord = lMail.Record;
  const auto lEmailFolders = [] {
    return QDir(GetWindowsTempPath()).entryList({QStringLiteral("kelno_email*")}, QDir::Dirs);
  };
  // Taken before both rounds, as each of them has to leave the temp path as it was.
  const QStringList lFoldersBefore = lEmailFolders();
  for (const bool lQuit : {false, true}) {
    SCOPED_TRACE(lQuit ? "quit" : "Escape");
    TScriptedDialogService lDialogs;
    lDialogs.Push(mrOk);
    TScopedDialogService lScope(&lDialogs);
    TSQLiteDatabase lDb;
    lDb.Open(":memory:");
    // On the heap, so that the quitting round can free the window in the middle of the
    // preparation.
    auto w = std::make_unique<TFormEmailImages>(lDb);
    // Larger than the box: each is decoded and reduced.
    w->AddFiles({Jpeg(t, QStringLiteral("a.jpg"), 900, 600), Jpeg(t, QStringLiteral("b.jpg"), 900, 600)});
    w->show();
    // The window's own thumbnails first: the gate holds the first decode.
    const auto lThumbnailsShown = [&w] {
      const TThumbItems &lItems = w->ThumbView->Items();
      for (int i = 0; i < lItems.Count(); ++i)
        if (!lItems[i]->HasThumbnail())
          return false;
      return true;
    };
    QElapsedTimer lLoading;
    lLoading.start();
    // Gives the thumbnails up to 30 seconds; the ASSERT after the loop tells a timeout from
    // success.
    while (!lThumbnailsShown() && !lLoading.hasExpired(30000))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(lThumbnailsShown());
    std::optional<bool> lSent;
    QObject::connect(w.get(), &TFormEmailImages::SendRunEnded, [&lSent](bool aSent) { lSent = aSent; });
    // Made only now, since a thumbnail still to be decoded would be held in place of the picture
    // to send.
    TDecodeGate lGate;
    // Returns with the run still going on, which is what lets the test act during the preparation.
    ASSERT_TRUE(w->ComposeAndSend());
    // From here on a decode is known to be under way, so the stop hits a picture in the middle of
    // its work.
    ASSERT_TRUE(lGate.WaitUntilHeld());
    // A QPointer turns null when the window is deleted, which the checks below rely on.
    const QPointer<TFormProgress> lProgress = w->findChild<TFormProgress *>();
    ASSERT_TRUE(lProgress);
    EXPECT_EQ(lProgress->windowTitle(), QStringLiteral("Preparing images for email"));
    if (lQuit) {
      // The decode is still held at this point, so a destructor that waited for the whole picture
      // would not pass the checks below.
      w.reset();
    } else {
      QTest::keyClick(lProgress, Qt::Key_Escape);
      EXPECT_TRUE(lProgress && lProgress->isVisible()) << "it stays until the picture is given up";
      // The progress window only asks for the stop; the end of the run comes later, as a signal
      // through the event loop.
      while (!lSent)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      EXPECT_FALSE(*lSent);
      ASSERT_EQ(lDialogs.Asked.size(), 1u);
      EXPECT_EQ(lDialogs.Asked[0].Msg, QStringLiteral("Email images aborted by user."));
      // Unlike a failed send, an aborted preparation does not keep the pictures.
      EXPECT_EQ(w->ImageCount(), 0);
      EXPECT_FALSE(lProgress);
    }
    // These checks hold for both rounds: the stop reached the decode, and no further step of it
    // was run.
    EXPECT_TRUE(lGate.SawStop());
    EXPECT_EQ(lGate.StepsAfterStop(), 0) << "the decode went on after the stop";
    EXPECT_FALSE(QFileInfo::exists(lRecord)) << "handed to the mail program";
    // Equal lists mean that the folder of this run was removed, along with any picture already
    // reduced.
    EXPECT_EQ(lEmailFolders(), lFoldersBefore) << "the pictures prepared so far stay";
  }
  FormSettings.EmailImageSize = lSize;
  Settings = lSaved;
}
