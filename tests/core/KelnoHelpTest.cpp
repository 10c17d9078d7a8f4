// The shipped help: a page per help context, opened in the browser by the
// Help buttons, by F1 in any window and by a message box's Help button.

#include "core/KelnoHelp.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KelnoHelpUI.h"
#include "core/twshared/TwWindowHooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Takes the place of the browser and notes which pages would have opened. QDesktopServices calls
// the handler by the name of its slot, so Open must remain a slot, and the class needs Q_OBJECT
// and the moc include at the end.
class TPageCatcher : public QObject {
  Q_OBJECT
public:
  QStringList Opened; // file names of the pages, in the help folder
public slots:
  void Open(const QUrl &aUrl) { Opened << QFileInfo(aUrl.toLocalFile()).fileName(); }
};

// Points the help at the shipped pages and catches each page that is opened, so the tests can
// compare a list of file names and no browser starts.
class KelnoHelp : public ::testing::Test {
protected:
  void SetUp() override
  {
    fSavedHelpFile = Settings.KelnoHelpFile;
    Settings.KelnoHelpFile = KelnoShippedDataPath() + QStringLiteral("help/index.html");
    // The handler applies to every file address in the process and refers to fCatcher, so TearDown
    // has to remove it before the fixture is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &fCatcher, "Open");
  }
  void TearDown() override
  {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Settings is global; without this, later tests would look for the help where this one left
    // it.
    Settings.KelnoHelpFile = fSavedHelpFile;
  }

  static QString HelpFolder() { return KelnoShippedDataPath() + QStringLiteral("help/"); }

  TPageCatcher fCatcher;
  QString fSavedHelpFile;
  // An unexpected question fails the test instead of waiting for a click.
  TScriptedDialogService fDialogs;
  // Must be declared after fDialogs: members are destroyed in reverse order, so the scope ends
  // while the service it points to still exists.
  TScopedDialogService fDialogScope{&fDialogs};
};

QString ReadText(const QString &aFileName)
{
  return QString::fromUtf8(TTempFolder::Read(aFileName));
}

} // namespace

TEST_F(KelnoHelp, EveryHelpContextHasAPageLinkedFromTheIndex)
{
  const QString lIndex = ReadText(HelpFolder() + QStringLiteral("index.html"));
  ASSERT_FALSE(lIndex.isEmpty()) << "no help index in " << HelpFolder().toStdString();
  // The windows' Help buttons and F1 (the explorer and its options, the designer, the
  // database windows, run options, date formats, the overwrite question).
  for (const int32_t lContext : {1050,  1150,  1250,  1330,  1650,  3500,  6200,  8000,  8600,  11550, 12000,
                                 12400, 12500, 12700, 13300, 13400, 13500, 13550, 15800, 17200, 17400, 17500})
    EXPECT_NE(HelpPageFileName(lContext), QStringLiteral("index.html")) << lContext;
  // The advanced index page and image pages windows, per tab.
  for (const int32_t lContext :
       {1450, 14600, 14700, 14750, 14760, 14800, 14900, 1550, 15100, 15150, 15200, 15300, 15400})
    EXPECT_NE(HelpPageFileName(lContext), QStringLiteral("index.html")) << lContext;
  // Preferences per tab, templates, multi-folder batches, the picture data
  // windows, e-mail, frames and popup, navigation, slide show, publishing.
  for (const int32_t lContext : {2500, 2510, 2520, 2540, 2550, 9700, 9800, 6000, 2700, 9000, 11800, 11900, 8100, 6300,
                                 1475, 1530, 9100, 9110, 9120})
    EXPECT_NE(HelpPageFileName(lContext), QStringLiteral("index.html")) << lContext;
  // The index is added by hand because it goes through the same page checks below but need not
  // have a link to itself.
  QStringList lPages{QStringLiteral("index.html")};
  for (const THelpPage &p : HelpPages()) {
    const QString lName = QLatin1String(p.FileName);
    lPages << lName;
    EXPECT_TRUE(lIndex.contains(QStringLiteral("href=\"%1\"").arg(lName))) << p.FileName;
  }
  for (const QString &lName : lPages) {
    const QString lPage = ReadText(HelpFolder() + lName);
    // Stops the test here, because the checks that follow would only repeat the failure for an
    // empty page.
    ASSERT_FALSE(lPage.isEmpty()) << lName.toStdString();
    EXPECT_TRUE(lPage.contains(QStringLiteral("href=\"help.css\""))) << lName.toStdString();
    // Every page but the index must offer a way back to it.
    const bool lLinksBack =
        lName == QLatin1String("index.html") || lPage.contains(QStringLiteral("href=\"index.html\""));
    EXPECT_TRUE(lLinksBack) << lName.toStdString();
    // Needs the tidy program on the path. It exits with 0 only if it has neither warnings nor
    // errors, so a mere warning in a page also fails the test.
    QProcess lTidy;
    lTidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), HelpFolder() + lName});
    // Also false if tidy could not be started, so a machine without it fails here and not with a
    // misleading exit code.
    ASSERT_TRUE(lTidy.waitForFinished(30000));
    EXPECT_EQ(lTidy.exitCode(), 0) << lName.toStdString() << "\n" << lTidy.readAllStandardError().toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(HelpFolder() + QStringLiteral("help.css")));
}

TEST_F(KelnoHelp, OpensThePageOfTheHelpContextElseTheIndex)
{
  // A known context opens its own page; 0 and an unknown number such as 424242 both end at the
  // index.
  ShowKelnoHelp(12700);
  ShowKelnoHelp(0);
  ShowKelnoHelp(424242);
  EXPECT_EQ(fCatcher.Opened, (QStringList{QStringLiteral("run-options.html"), QStringLiteral("index.html"),
                                          QStringLiteral("index.html")}));

  // The folder is empty, so the help file named next does not exist and a message must come up in
  // place of a page.
  TTempFolder lEmpty;
  Settings.KelnoHelpFile = lEmpty.File(QStringLiteral("help/index.html"));
  // The answer has to be queued before the call, since an unexpected question fails the test.
  fDialogs.Push(mrOk);
  ShowKelnoHelp(12700);
  // Guards the access to the first entry below. The count of pages must then still be the 3 from
  // before.
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("The help file \"%1\" does not exist.").arg(Settings.KelnoHelpFile));
  EXPECT_EQ(fCatcher.Opened.size(), 3);
}

TEST_F(KelnoHelp, F1OpensTheHelpOfWhatHasTheFocus)
{
  InstallHelpKey();
  QWidget lWindow;
  // The context belongs to the window, not to its fields. A field without one takes that of the
  // nearest parent: lPlain gets 8000 from the window, lInPart gets 12000 from the part around it.
  SetHelpContext(&lWindow, 8000);
  auto *lLayout = new QVBoxLayout(&lWindow);
  auto *lPlain = new QLineEdit(&lWindow);
  auto *lPart = new QWidget(&lWindow);
  SetHelpContext(lPart, 12000);
  auto *lInPart = new QLineEdit(lPart);
  lLayout->addWidget(lPlain);
  lLayout->addWidget(lPart);
  QWidget lOther; // a window that declares nothing

  const auto lPress = [](QWidget *aTarget, Qt::KeyboardModifiers aModifiers) {
    // sendEvent delivers the key at once and straight to the widget, so the event can live on the
    // stack and no window has to be shown or focused.
    QKeyEvent lEvent(QEvent::KeyPress, Qt::Key_F1, aModifiers);
    QApplication::sendEvent(aTarget, &lEvent);
  };
  lPress(lPlain, Qt::NoModifier);
  lPress(lInPart, Qt::NoModifier);
  lPress(&lOther, Qt::NoModifier);
  lPress(lPlain, Qt::ShiftModifier); // what's this, not help
  // Four key presses but three pages: Shift+F1 adds none, and the window without a context opens
  // the index.
  EXPECT_EQ(fCatcher.Opened, (QStringList{QStringLiteral("explorer.html"), QStringLiteral("database-clean.html"),
                                          QStringLiteral("index.html")}));
}

TEST(KelnoHelpButton, InAMessageBoxOpensTheHelpAndKeepsTheQuestionOpen)
{
  std::vector<int32_t> lShown;
  TTwWindowHooks &lHooks = TwWindowHooks();
  // The hooks are shared by the whole process, and the replacement refers to the local lShown, so
  // the saved one must be put back before this test returns.
  const auto lSavedShowHelp = lHooks.ShowHelp;
  lHooks.ShowHelp = [&lShown](int32_t aContext) { lShown.push_back(aContext); };
  bool lOpenAfterHelp = false;
  // Queued before the box exists, because MessageDlg blocks until it is answered. The timer fires
  // inside the event loop of the box and does the clicking there.
  QTimer::singleShot(0, [&] {
    auto *lBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(lBox, nullptr);
    lBox->button(QMessageBox::Help)->click();
    // Gives a box that wanted to close the chance to do so before its visibility is noted.
    QApplication::processEvents();
    lOpenAfterHelp = lBox->isVisible();
    // Ends the box and with it the MessageDlg call below; without this click the test would wait
    // forever.
    lBox->button(QMessageBox::No)->click();
  });
  const int lAnswer =
      MessageDlg(QStringLiteral("Overwrite?"), mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbHelp}), 3500);
  lHooks.ShowHelp = lSavedShowHelp;
  EXPECT_EQ(lAnswer, mrNo);
  EXPECT_TRUE(lOpenAfterHelp);
  // The context given to MessageDlg reaches the hook exactly once, and the answer is that of the
  // No button, not of Help.
  EXPECT_EQ(lShown, std::vector<int32_t>{3500});
}

#include "KelnoHelpTest.moc"
