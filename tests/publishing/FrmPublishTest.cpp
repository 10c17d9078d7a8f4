// The publish window offscreen: one row of each state with its colours, the
// percent bar, sorting, the view filter, ticks and the status bar; and the
// location dialog with its presets.

#include "FtpTestServer.h"

#include "core/KelnoDigestZip.h"
#include "core/KelnoHelp.h"
#include "core/PublishLocation.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWindowHooks.h"
#include "publishing/twPublish/FrmPublish.h"
#include "publishing/twPublish/FrmPublishFiles.h"
#include "publishing/twPublish/FrmPublishLocation.h"
#include "publishing/twPublish/FrmPublishOptions.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/PublishPresets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {

// Answers Yes (or OK) to every question and keeps what was asked.
class TYesDialogs : public TDialogService {
public:
  // Answers without opening a window, so a test never blocks on a question. The answer depends on
  // the buttons offered: Yes comes before OK, and a request with neither gets mrNone. The text is
  // kept whatever the answer.
  int Show(TDialogRequest &aRequest) override
  {
    Asked << aRequest.Msg;
    // SayNo counts only where a No button exists. A plain message with just OK still gets mrOk
    // while SayNo is set.
    if (SayNo && HasButton(aRequest.Buttons, mbNo))
      return mrNo;
    return HasButton(aRequest.Buttons, mbYes) ? mrYes : HasButton(aRequest.Buttons, mbOK) ? mrOk : mrNone;
  }
  QStringList Asked;
  bool SayNo = false;
};

// Gives each test a new form whose controller asks the fixture, not the user, for files and for a
// server. fFiles is read when the controller asks, so a test can change the list and call
// FindAndCompare again to see the new one.
class FrmPublishTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The publish settings are globals that outlive a test, so the start values are set before the
    // form is built. An empty host is what makes a look call EditLocation below.
    ClearFTPSettings(PublishFTPSettings);
    PublishFilesType = ptUserDefined;
    PublishWindowUseUserDefinedFiles = true;
    PublishViewType = pvtAll;
    PublishAutoCheckDeleteFiles = true;
    PublishRunSilent = false;
    // The sizes all differ, so sorting by size has one right order and a wrong total shows which
    // file was miscounted. Together they make 1500 + 10 + 4000 + 20 + 300 = 5830 bytes.
    const struct {
      const char *Name;
      int Size;
    } kFiles[] = {{"modified.txt", 1500}, {"same.txt", 10}, {"Up.txt", 4000}, {"err.txt", 20}, {"warn.txt", 300}};
    for (const auto &f : kFiles)
      fFiles << fLocal.Write(QLatin1String(f.Name), QByteArray(f.Size, 'x'));
    // Listed but never written to disk, which gives the "Not found" row. It counts as a file in
    // the status bar but adds no bytes.
    fFiles << fLocal.File(QStringLiteral("missing.txt"));
    fForm = new TFormPublish(nullptr);
    TPublishController &c = fForm->Controller();
    c.PublishGetFiles = [this](QString &aRoot, QStringList &aFiles, QStringList &) {
      aRoot = fLocal.Path();
      aFiles = fFiles;
    };
    // Stands in for the server: one file up to date, one gone locally.
    c.EditLocation = [this, &c] {
      // Giving same.txt its own checksum as the remote one makes it compare as unchanged. gone.txt
      // is not on disk and enters the table with size 0, so its delete task adds a row and a tick
      // but no bytes. The lambda outlives SetUp, which is fine for c because it names the form's
      // controller, not a local object.
      const QString lSame = fLocal.File(QStringLiteral("same.txt"));
      c.Table().SetRemoteMD5sum(lSame, MD5Sum(lSame));
      c.Table().AddPublishFile(fLocal.File(QStringLiteral("gone.txt")), 0, QStringLiteral("abc"), true);
    };
  }
  // A test that lets the form delete itself sets fForm to null first; deleting null does nothing.
  void TearDown() override { delete fForm; }

  // Gives the row in the controller's list, which is also the row in the Files model. The view
  // sorts and filters, so this number must go through FilesView->mapFromSource before it is used
  // on the view. The name must match in case. An unknown name fails the test but lets it run on
  // with -1.
  int RowOf(const char *aName)
  {
    const auto &lRows = fForm->Controller().Rows();
    for (size_t i = 0; i < lRows.size(); ++i)
      if (lRows[i].GridFileName == QLatin1String(aName))
        return int(i);
    ADD_FAILURE() << aName;
    return -1;
  }
  // Builds what a publishing run would report for one file, so row states can be set without a
  // server. The row number is looked up at the call, so the rows must already have been found.
  // Only an action with an error carries a status text.
  TPublishAction Action(const char *aName, TPublishErrorType aError = petNone)
  {
    TPublishAction a;
    a.ActionType = paUpload;
    a.VirtualNode = RowOf(aName);
    a.FullFileName = fLocal.File(QLatin1String(aName));
    a.ErrorType = aError;
    a.StatusText = aError == petNone ? QString() : QStringLiteral("Error: refused");
    return a;
  }
  // Finds the files and gives each row the state its name says.
  void FillAllStates()
  {
    // Must come first: Action looks up row numbers, and before the look there are no rows to find.
    fForm->FindAndCompare();
    TPublishController &c = fForm->Controller();
    TPublishAction lUp = Action("Up.txt");
    c.OnPublishActionStart(lUp);
    // The same action is reported again with 50 of 100 done, which leaves Up.txt in the middle of
    // its upload with a half-filled bar.
    lUp.WorkSize = 100;
    lUp.WorkCompleted = 50;
    c.OnPublishingProgress(lUp);
    c.OnUpdatePublishStatus(Action("err.txt", petError));
    c.OnUpdatePublishStatus(Action("warn.txt", petWarning));
  }
  // Reads through FilesView, so the names come in the order shown and without the rows the filter
  // hides.
  QStringList ShownNames()
  {
    QStringList lNames;
    for (int r = 0; r < fForm->FilesView->rowCount(); ++r)
      lNames << fForm->FilesView->index(r, pfcFile).data().toString();
    return lNames;
  }
  // Grabs the file list as drawn and reads one pixel at half the cell's height. aAcross is the
  // share of the width from the left: in a cell 100 pixels wide starting at 200, 0.3 reads x =
  // 230. The form must have been shown and laid out first, or the cell has no useful place.
  QColor CellPixel(const char *aName, int aColumn, double aAcross)
  {
    const QModelIndex lIndex = fForm->FilesView->mapFromSource(fForm->Files->index(RowOf(aName), aColumn));
    const QRect r = fForm->FileList->visualRect(lIndex);
    const QImage lShot = fForm->FileList->viewport()->grab().toImage();
    return lShot.pixelColor(r.left() + int(r.width() * aAcross), r.center().y());
  }

  TTempFolder fLocal;
  QStringList fFiles;
  TYesDialogs fDialogs;
  // Declared after fDialogs because it takes its address. Members are destroyed in reverse order,
  // so the scope ends while the service still exists.
  TScopedDialogService fScope{&fDialogs};
  TFormPublish *fForm = nullptr;
};

} // namespace

TEST_F(FrmPublishTest, EveryStateHasItsTextAndColours)
{
  FillAllStates();
  const struct {
    const char *Name;
    const char *Type;
    QColor Text;
    bool Checked;
  } kRows[] = {
      {"modified.txt", "Modified", Qt::blue, true},
      {"same.txt", "Unchanged", QApplication::palette().color(QPalette::Disabled, QPalette::Text), false},
      {"gone.txt", "Delete from server", Qt::red, true},
      {"missing.txt", "Not found", QApplication::palette().color(QPalette::Disabled, QPalette::Text), false},
      {"Up.txt", "", Qt::black, true},
      {"err.txt", "Error", Qt::white, true},
      {"warn.txt", "Warning", Qt::white, true},
  };
  // Five files on disk, the missing one and the one known only to the server make seven. A
  // different count stops the test here, as the rows below would then mean little.
  ASSERT_EQ(fForm->Files->rowCount(), int(std::size(kRows)));
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    const QModelIndex lFile = fForm->Files->index(RowOf(r.Name), pfcFile);
    EXPECT_EQ(fForm->Files->index(lFile.row(), pfcType).data().toString(), QLatin1String(r.Type));
    EXPECT_EQ(lFile.data(Qt::ForegroundRole).value<QColor>(), r.Text);
    EXPECT_EQ(lFile.data(Qt::CheckStateRole).toInt() == Qt::Checked, r.Checked);
  }
  EXPECT_EQ(fForm->Files->index(RowOf("err.txt"), pfcDetails).data().toString(), QStringLiteral("Error: refused"));
  EXPECT_EQ(fForm->Files->index(RowOf("missing.txt"), pfcSize).data().toString(), QStringLiteral("-"));

  // What the user sees: red and orange rows, a green bar half way.
  fForm->resize(900, 600);
  fForm->show();
  // Lets the layout and painting happen, so that the cells have their final places before pixels
  // are read.
  QApplication::processEvents();
  EXPECT_EQ(CellPixel("err.txt", pfcDetails, 0.5), QColor(Qt::red));
  EXPECT_EQ(CellPixel("warn.txt", pfcDetails, 0.5), QColor(247, 148, 28));
  // The bar stands at 50 percent, so 0.3 lies inside the filled part and 0.85 well to the right of
  // it. The filled pixel is checked as a tint: full green with red below 230, where white would
  // have 255 for both.
  const QColor lFilled = CellPixel("Up.txt", pfcType, 0.3);
  const QColor lEmpty = CellPixel("Up.txt", pfcType, 0.85);
  EXPECT_EQ(lFilled.green(), 255);
  EXPECT_LT(lFilled.red(), 230);
  EXPECT_EQ(lEmpty, QColor(Qt::white));
}

// The toolbar's buttons stand in one row of pictures of one size.
TEST_F(FrmPublishTest, TheToolbarsPicturesAreOfOneSize)
{
  const QToolBar *t = fForm->findChild<QToolBar *>(QStringLiteral("Publish"));
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->actions().size(), 3);
  // An icon's actualSize can be smaller than the size asked for but not larger, so equality means
  // each picture fills the toolbar's icon size.
  for (const QAction *a : t->actions())
    EXPECT_EQ(a->icon().actualSize(t->iconSize()), t->iconSize()) << a->text().toStdString();
}

TEST_F(FrmPublishTest, SortsByHeaderAndHidesUnchangedFiles)
{
  fForm->FindAndCompare();
  fForm->HeaderClicked(pfcFile);
  // Up.txt stands between same.txt and warn.txt, so case is ignored. By character code the capital
  // U would have put it first.
  const QStringList lByName = {"err.txt", "gone.txt", "missing.txt", "modified.txt", "same.txt", "Up.txt", "warn.txt"};
  EXPECT_EQ(ShownNames(), lByName);
  // A second click on the same header turns the order round.
  fForm->HeaderClicked(pfcFile);
  QStringList lReversed = lByName;
  std::reverse(lReversed.begin(), lReversed.end());
  EXPECT_EQ(ShownNames(), lReversed);
  // "Details" does not order.
  fForm->HeaderClicked(pfcDetails);
  EXPECT_EQ(ShownNames(), lReversed);
  fForm->HeaderClicked(pfcSize);
  const QStringList lBySize = ShownNames();
  // The first two places belong to missing.txt and gone.txt, whose order is not checked. The rest
  // rise from 10 through 20, 300 and 1500 to 4000 bytes, so a newly clicked column starts
  // ascending.
  EXPECT_EQ(lBySize.mid(2), (QStringList{"same.txt", "err.txt", "warn.txt", "modified.txt", "Up.txt"}));
  fForm->HeaderClicked(pfcType);
  EXPECT_EQ(ShownNames().first(), QStringLiteral("gone.txt")); // "Delete from server"

  fForm->SetViewType(pvtModified);
  EXPECT_FALSE(ShownNames().contains(QStringLiteral("same.txt")));
  // Only same.txt is hidden; the missing file and the delete task stay, which leaves six of seven.
  EXPECT_EQ(ShownNames().size(), 6);
  fForm->SetViewType(pvtAll);
  EXPECT_EQ(ShownNames().size(), 7);
}

TEST_F(FrmPublishTest, StatusBarCountsFilesAndTicks)
{
  fForm->Controller().EditLocation = nullptr;
  EXPECT_EQ(fForm->StatusFiles->text(), QStringLiteral("No files found"));
  EXPECT_EQ(fForm->StatusChecked->text(), QString());
  fFiles = QStringList{fLocal.File(QStringLiteral("modified.txt"))};
  fForm->FindAndCompare();
  EXPECT_EQ(fForm->StatusFiles->text(), QStringLiteral("1 file (") + FormatFileSize(1500) + QLatin1Char(')'));
  fFiles = QStringList{fLocal.File(QStringLiteral("modified.txt")), fLocal.File(QStringLiteral("same.txt")),
                       fLocal.File(QStringLiteral("err.txt"))};
  fForm->FindAndCompare();
  // A tick set on a selected row spreads to the other selected rows, so the selection is cleared
  // to change one row at a time.
  fForm->FileList->clearSelection();
  fForm->Files->setData(fForm->Files->index(RowOf("same.txt"), pfcFile), Qt::Unchecked, Qt::CheckStateRole);
  fForm->Files->setData(fForm->Files->index(RowOf("modified.txt"), pfcFile), Qt::Unchecked, Qt::CheckStateRole);
  // 1500 + 10 + 20 = 1530 for the three files. With the first two unticked, only the 20 bytes of
  // err.txt stay checked.
  EXPECT_EQ(fForm->StatusFiles->text(), QStringLiteral("3 files (") + FormatFileSize(1530) + QLatin1Char(')'));
  EXPECT_EQ(fForm->StatusChecked->text(), QStringLiteral("1 checked (") + FormatFileSize(20) + QLatin1Char(')'));
  // Ticking a selected row ticks the other selected rows too.
  fForm->FileList->selectAll();
  fForm->Files->setData(fForm->Files->index(RowOf("same.txt"), pfcFile), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(fForm->StatusChecked->text(), QStringLiteral("3 checked (") + FormatFileSize(1530) + QLatin1Char(')'));
  fForm->CheckSelected(false);
  // With nothing ticked the label is empty; it does not say "0 checked".
  EXPECT_EQ(fForm->StatusChecked->text(), QString());
}

// The totals follow each change of a run and of the user, as they are kept,
// not counted anew.
TEST_F(FrmPublishTest, StatusBarFollowsEveryRowChange)
{
  FillAllStates();
  // Both labels are checked together. The expected text uses the plural "files", and the checked
  // label is empty at zero, so this fits only several files and at least one tick.
  const auto lExpect = [this](int aFiles, int64_t aSize, int aChecked, int64_t aCheckedSize) {
    EXPECT_EQ(fForm->StatusFiles->text(),
              QString::number(aFiles) + QStringLiteral(" files (") + FormatFileSize(aSize) + QLatin1Char(')'));
    EXPECT_EQ(fForm->StatusChecked->text(), QString::number(aChecked) + QStringLiteral(" checked (")
                                                + FormatFileSize(aCheckedSize) + QLatin1Char(')'));
  };
  // Ticked: modified, Up, err, warn and the file to delete from the server.
  lExpect(7, 5830, 5, 5820);
  // The ticked bytes fall from 5820 to 5820 - 4000 = 1820, while the file total keeps Up.txt and
  // stays at 5830.
  fForm->Controller().OnPublishActionCompleted(Action("Up.txt")); // done: no longer ticked
  lExpect(7, 5830, 4, 1820);
  fForm->FileList->clearSelection();
  fForm->Files->setData(fForm->Files->index(RowOf("err.txt"), pfcFile), Qt::Unchecked, Qt::CheckStateRole);
  // err.txt takes 20 bytes out and same.txt brings 10 in: 1820 - 20 + 10 = 1810, with the number
  // of ticks unchanged at four.
  fForm->Files->setData(fForm->Files->index(RowOf("same.txt"), pfcFile), Qt::Checked, Qt::CheckStateRole);
  lExpect(7, 5830, 4, 1810);
  // A removed row leaves the totals.
  fForm->FileList->selectionModel()->select(fForm->FilesView->mapFromSource(fForm->Files->index(RowOf("gone.txt"), 0)),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
  fForm->Controller().AskPassword = [](QString &) { return false; }; // no log goes up
  fForm->ActionRemoveDeleteTasks->trigger();
  // The delete task was ticked but had size 0, so both counts drop by one and both byte totals
  // stay.
  lExpect(6, 5830, 3, 1810);
}

// Every local file was found when Cancel at the password question stopped
// the look: the status bar says it stopped, not that there are no files.
TEST_F(FrmPublishTest, CancelAtThePasswordQuestionSaysTheStepStopped)
{
  // With a host set the look does not ask for a location but goes on to the password question,
  // where the handler below answers with Cancel.
  PublishFTPSettings.Host = QStringLiteral("127.0.0.1");
  PublishFTPSettings.User = QStringLiteral("ann");
  fForm->Controller().AskPassword = [](QString &) { return false; };
  fForm->FindAndCompare();
  EXPECT_TRUE(fForm->Controller().Rows().empty());
  EXPECT_EQ(fForm->StatusFiles->text(), QStringLiteral("Find & Compare cancelled"));
  PublishFTPSettings.Host.clear(); // the next look asks for a server and finds the files
  fForm->FindAndCompare();
  EXPECT_TRUE(fForm->StatusFiles->text().startsWith(QStringLiteral("7 files")))
      << fForm->StatusFiles->text().toStdString();
}

TEST_F(FrmPublishTest, WebsiteNeedsAnAddress)
{
  PublishURL = QStringLiteral("http://");
  // Yes opens the location dialog, which the test closes at once.
  QTimer::singleShot(0, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<TFormPublishLocation *>(w))
        d->reject();
  });
  // The call does not return while the dialog is open, so the timer had to be set before it. It
  // fires in the dialog's own event loop and closes it.
  fForm->ShowWebsite();
  ASSERT_EQ(fDialogs.Asked.size(), 1);
  EXPECT_TRUE(fDialogs.Asked[0].startsWith(QStringLiteral("Unable to show website.")));
}

// The window stays while it publishes, and a cancelled run still ends with
// its log on the server before the window goes.
TEST_F(FrmPublishTest, ClosesOnlyAfterTheCancelledRunHasEnded)
{
  // The throttle slows the transfers so that the run is still going when the window is asked to
  // close.
  TFtpTestServer lServer({QStringLiteral("--throttle"), QStringLiteral("20000")});
  for (int i = 1; i <= 3; ++i)
    fLocal.Write(QStringLiteral("big%1.bin").arg(i), QByteArray(400000, char('a' + i)));
  UseTestServer(lServer.Port(), fLocal.Path(), QStringLiteral("/www/site"));
  fForm->Controller().EditLocation = nullptr;
  fForm->show();
  fForm->SetGUI();
  fForm->FindAndCompare();
  fForm->Publish();
  ASSERT_TRUE(fForm->IsPublishing());
  // Turns null when the form is deleted, which is how the test sees the window go without touching
  // a dead object.
  QPointer<TFormPublish> lForm = fForm;
  fDialogs.SayNo = true;
  fForm->close();
  EXPECT_TRUE(fDialogs.Asked.last().startsWith(QStringLiteral("Cannot close window. You are still publishing")));
  EXPECT_TRUE(lForm->isVisible());
  EXPECT_TRUE(lForm->IsPublishing());
  fDialogs.SayNo = false;
  fForm->close(); // Yes: cancel
  EXPECT_FALSE(lForm->IsPublishing());
  fForm->close();
  // From here the form deletes itself, so TearDown must not delete it a second time.
  fForm = nullptr;
  QElapsedTimer lTimer;
  lTimer.start();
  while (lForm && lTimer.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Called outside a running event loop, processEvents leaves deferred deletions waiting, so
    // they are sent by hand. Without this the form would not go and the loop would run its full 30
    // seconds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(lForm.isNull());
  EXPECT_TRUE(fDialogs.Asked.contains(QStringLiteral("Publishing cancelled by user.")));
  EXPECT_TRUE(QFileInfo::exists(lServer.Root() + QStringLiteral("/www/site/kelno_files.zxml")));
  PublishRunSilent = false;
}

// Removing a delete task puts the log up while the panel shows it; then the
// panel goes and the result stays in the status bar.
TEST_F(FrmPublishTest, TheLogUploadsPanelEndsWithItsResult)
{
  TFtpTestServer lServer;
  UseTestServer(lServer.Port(), fLocal.Path(), QStringLiteral("/www"));
  PublishRunSilent = false;
  fForm->Controller().EditLocation = nullptr;
  fForm->show();
  fForm->SetGUI();
  fForm->FindAndCompare();
  fForm->Publish();
  fForm->WaitForPublishFinish();
  ASSERT_TRUE(fForm->LastRunSucceeded());
  // The first run left a log on the server that names same.txt. With the local file gone, the next
  // look finds it only there and makes the delete task this test needs.
  ASSERT_TRUE(QFile::remove(fLocal.File(QStringLiteral("same.txt"))));
  fForm->FindAndCompare();
  const QModelIndex lRow = fForm->FilesView->mapFromSource(fForm->Files->index(RowOf("same.txt"), 0));
  fForm->FileList->selectionModel()->select(lRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QStringList lShown;
  // Texts are kept only while both the panel and its Cancel button are visible, so a text found
  // later was really on screen.
  QObject::connect(&fForm->Controller(), &TPublishController::ProgressChanged, fForm, [&] {
    if (fForm->ProgressPanel->isVisible() && fForm->ButtonCancel->isVisible())
      lShown << fForm->LabelProgress->text();
  });
  // Counts the renames to the log's final name, the last step of putting it up. The run before has
  // already put one, so the test compares with the count before the trigger.
  const auto lLogsPut = [&] { return lServer.Commands().count(QStringLiteral("RNTO kelno_files.zxml")); };
  const qsizetype lBefore = lLogsPut();
  fForm->ActionRemoveDeleteTasks->trigger();
  EXPECT_TRUE(lShown.contains(QStringLiteral("Uploading log file to server."))) << lShown.join('|').toStdString();
  EXPECT_EQ(lLogsPut(), lBefore + 1);
  EXPECT_FALSE(fForm->ProgressPanel->isVisible());
  EXPECT_EQ(fForm->statusBar()->currentMessage(), QStringLiteral("Log file uploaded succesfully."));
  EXPECT_TRUE(fForm->ActionFindAndCompare->isEnabled());
  EXPECT_FALSE(fForm->IsPublishing());
  // A new look clears the result of the last upload from the status bar.
  fForm->FindAndCompare();
  EXPECT_TRUE(fForm->statusBar()->currentMessage().isEmpty());
  PublishRunSilent = false;
}

// ---- the location dialog

namespace {

// The dialog reads and writes globals, so these are reset for each test and both preset folders
// point into a temporary one. Answers are scripted: a test must push one before each call that
// asks a question or shows a message.
class PublishLocationTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ClearFTPSettings(PublishFTPSettings);
    PublishLocationTitle.clear();
    PublishRemoteFolder.clear();
    PublishAnonymous = false;
    PublishSettingsFileExtension = QStringLiteral(".kls");
    PublishSavePresetPath = fTemp.File(QStringLiteral("user/Layouts/Publish/"));
    PublishShippedPresetPath = fTemp.File(QStringLiteral("shipped/Publish/"));
    PublishAllowSaveLoadSettings = true;
  }
  void TearDown() override
  {
    // The paths are globals and the temporary folder goes with the fixture, so they must not keep
    // pointing there.
    PublishSavePresetPath.clear();
    PublishShippedPresetPath.clear();
  }
  TTempFolder fTemp;
  TScriptedDialogService fDialogs;
  TScopedDialogService fScope{&fDialogs};
};

} // namespace

TEST_F(PublishLocationTest, AnonymousPortsAndTheEmptyRemoteFolder)
{
  TFormPublishLocation d;
  d.VariablesToControls();
  d.CBAnonymous->click();
  EXPECT_EQ(d.EditUser->text(), QStringLiteral("anonymous"));
  EXPECT_EQ(d.EditPassword->text(), QStringLiteral("plume"));
  EXPECT_FALSE(d.EditUser->isEnabled());
  EXPECT_FALSE(d.EditPassword->isEnabled());
  d.CBAnonymous->click();
  EXPECT_EQ(d.EditUser->text(), QString());
  EXPECT_EQ(d.EditPassword->text(), QString());
  EXPECT_TRUE(d.EditUser->isEnabled());

  d.EditHost->setText(QStringLiteral("ftp.example.com"));
  // Text that is no number falls back to the FTP port 21, while the spaces around 8021 are
  // dropped; both are checked after OK.
  d.EditPort->setText(QStringLiteral("abc"));
  d.EditProxyPort->setText(QStringLiteral(" 8021 "));
  d.EditPassword->setText(QStringLiteral("s3cret"));
  // No remote folder: No keeps the dialog and the location as they were.
  fDialogs.Push(mrNo);
  d.OKClick();
  EXPECT_EQ(PublishFTPSettings.Host, QString());
  EXPECT_EQ(d.result(), 0);
  fDialogs.Push(mrYes);
  d.OKClick();
  EXPECT_EQ(d.result(), int(QDialog::Accepted));
  EXPECT_EQ(PublishFTPSettings.Host, QStringLiteral("ftp.example.com"));
  // The title was empty, so it takes the host's name.
  EXPECT_EQ(PublishLocationTitle, QStringLiteral("ftp.example.com"));
  EXPECT_EQ(PublishFTPSettings.Port, 21);
  EXPECT_EQ(PublishFTPSettings.ProxyPort, 8021);
  EXPECT_EQ(PublishFTPSettings.ProxyType, ptNone);
  EXPECT_NE(PublishFTPSettings.Password, QStringLiteral("s3cret"));
  // The stored password is encoded, not the text typed in, and decoding gives that text back.
  EXPECT_EQ(K8DecodeString(PublishFTPSettings.Password), QStringLiteral("s3cret"));
}

TEST_F(PublishLocationTest, PresetsStayInTheirFolderAndPrivate)
{
  fTemp.Write(QStringLiteral("shipped/Publish/Shipped host.kls"),
              "[Publish]\r\nFTPServer=shipped.example.com\r\nRemoteFolder=/www\r\n");
  // These two are set to values of their own so that a preset which changed the kind of files or
  // the local folder would be noticed.
  PublishFilesType = ptFolder;
  PublishLocalFolder = QStringLiteral("/keep/me");
  TFormPublishLocation d;
  d.VariablesToControls();
  EXPECT_EQ(PublishPresetNames(), QStringList{QStringLiteral("Shipped host")});

  // Names that would leave the folder, name a subfolder, be empty or start with a dot are refused.
  // Each refusal shows a message, hence one mrOk per name.
  for (const char *lBad : {"../x", "a/b", "..", "", ".hidden"}) {
    fDialogs.Push(mrOk);
    EXPECT_FALSE(d.SavePresetAs(QLatin1String(lBad))) << lBad;
  }
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("user/Layouts/x.kls"))));
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("user/Layouts/Publish/../x.kls"))));

  d.EditHost->setText(QStringLiteral("mine.example.com"));
  d.EditUser->setText(QStringLiteral("ann"));
  d.EditPassword->setText(QStringLiteral("pw"));
  ASSERT_TRUE(d.SavePresetAs(QStringLiteral("My site")));
  const QString lFile = fTemp.File(QStringLiteral("user/Layouts/Publish/My site.kls"));
  ASSERT_TRUE(QFileInfo::exists(lFile));
  // Masks out the owner's rights; what is left must be empty, so neither the group nor others can
  // read or write a file that holds a password.
  EXPECT_EQ(QFile::permissions(lFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  const QString lText = QString::fromUtf8(TTempFolder::Read(lFile));
  EXPECT_TRUE(lText.contains(QStringLiteral("FTPServer=mine.example.com")));
  // Lines end in CR LF, so this looks for a value that is exactly the plain password and not for
  // "pw" somewhere inside a longer one.
  EXPECT_FALSE(lText.contains(QStringLiteral("=pw\r")));
  EXPECT_FALSE(lText.contains(QStringLiteral("LocalFolder")));
  EXPECT_EQ(d.CBPresets->currentText(), QStringLiteral("My site"));
  EXPECT_EQ(PublishPresetNames(), (QStringList{"My site", "Shipped host"}));

  // Choosing a preset loads it at once; the kind of files stays.
  d.ChoosePreset(QStringLiteral("Shipped host"));
  EXPECT_EQ(d.EditHost->text(), QStringLiteral("shipped.example.com"));
  // The global changes as soon as the preset is chosen, without OK.
  EXPECT_EQ(PublishRemoteFolder, QStringLiteral("/www"));
  EXPECT_EQ(PublishLocalFolder, QStringLiteral("/keep/me"));
  EXPECT_EQ(PublishFilesType, ptFolder);
  d.ChoosePreset(QStringLiteral("My site"));
  // The password comes back readable although the file does not hold it in plain text, so saving
  // and loading undo each other.
  EXPECT_EQ(d.EditPassword->text(), QStringLiteral("pw"));

  fDialogs.Push(mrYes);
  d.DeletePreset();
  EXPECT_FALSE(QFileInfo::exists(lFile));
  EXPECT_EQ(PublishPresetNames(), QStringList{QStringLiteral("Shipped host")});
}

// "Publish Help...", the two dialogs' Help buttons and F1 in any of the three
// open the publishing help page.
TEST_F(FrmPublishTest, HelpOpensThePublishingPage)
{
  std::vector<int32_t> lShown;
  // The hook is global and the lambda refers to this test's lShown, so the old hook is kept and
  // put back at the end.
  const auto lKeep = TwWindowHooks().ShowHelp;
  TwWindowHooks().ShowHelp = [&lShown](int32_t aHelpContext) { lShown.push_back(aHelpContext); };
  ASSERT_TRUE(fForm->ActionPublishHelp->isEnabled());
  fForm->ActionPublishHelp->trigger();
  TFormPublishLocation lLocation;
  TFormPublishOptions lOptions;
  for (QDialog *d : std::initializer_list<QDialog *>{&lLocation, &lOptions}) {
    const auto lButtons = d->findChildren<QPushButton *>();
    const auto lHelp = std::find_if(lButtons.begin(), lButtons.end(),
                                    [](const QPushButton *b) { return b->text() == QStringLiteral("&Help"); });
    ASSERT_NE(lHelp, lButtons.end());
    EXPECT_TRUE((*lHelp)->isEnabled());
    (*lHelp)->click();
  }
  TwWindowHooks().ShowHelp = lKeep;
  // The contexts must arrive in the order opened: the form, the location dialog, then the options.
  // Each window has its context looked up, and all three must lead to the same page.
  EXPECT_EQ(lShown, (std::vector<int32_t>{HelpContextOf(fForm), HelpContextOf(&lLocation), HelpContextOf(&lOptions)}));
  for (const int32_t c : lShown)
    EXPECT_EQ(HelpPageFileName(c), QStringLiteral("publish.html")) << c;
}
