// The user's browsers: their slots, their menu items, and opening a page in
// one of them (a recording script stands in for the browser).

#include "DesignerFixture.h"
#include "common/RecordingProgram.h"

#include "designer/Browsers.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QUrl>

using BrowsersTest = DesignerFixture;

TEST_F(BrowsersTest, SlotsShowTheirNamesAndStoreCleanValues)
{
  TBrowsers b(nullptr);
  QMenu lMenu;
  lMenu.addAction(QStringLiteral("Default Browser..."));
  lMenu.addSeparator();
  lMenu.addAction(QStringLiteral("Edit Browser List..."));
  // Inserted at index 1, the separator lands there and slots 0 to 3 follow at 2 to 5. With the
  // three entries already present and the four slots, that makes 8.
  b.AddToMenu(&lMenu, 1);
  ASSERT_EQ(lMenu.actions().size(), 8);
  EXPECT_EQ(lMenu.actions()[1], b.SeparatorMenuItem);
  EXPECT_EQ(lMenu.actions()[2], b.BrowserMenuItems[0]);
  EXPECT_EQ(lMenu.actions()[5], b.BrowserMenuItems[3]);
  EXPECT_EQ(b.BrowserMenuItems[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
  EXPECT_EQ(b.BrowserMenuItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));

  // All names empty: neither items nor the separator.
  for (QAction *a : b.BrowserMenuItems)
    EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b.SeparatorMenuItem->isVisible());

  // Blanks around both values and quotes around the path are removed before storing. A name of
  // blanks only becomes empty and hides the slot, even though its path is kept.
  const struct {
    QString Name, FileName, WantName, WantFileName;
    bool Visible;
  } kCases[] = {
      {QStringLiteral("  Firefox "), QStringLiteral(" \"/usr/bin/firefox\" "), QStringLiteral("Firefox"),
       QStringLiteral("/usr/bin/firefox"), true},
      {QStringLiteral("   "), QStringLiteral("/usr/bin/true"), QString(), QStringLiteral("/usr/bin/true"), false},
      {QStringLiteral("Plain"), QStringLiteral("/opt/x"), QStringLiteral("Plain"), QStringLiteral("/opt/x"), true},
  };
  for (const auto &c : kCases) {
    b.SetBrowser(c.Name, c.FileName, 1);
    EXPECT_EQ(b.Items(1), c.WantName);
    EXPECT_EQ(b.FileName(1), c.WantFileName);
    EXPECT_EQ(b.BrowserMenuItems[1]->isVisible(), c.Visible) << c.Name.toStdString();
    // No other slot has a name, so the separator has to come and go with this one.
    EXPECT_EQ(b.SeparatorMenuItem->isVisible(), c.Visible);
  }
  // The same values up to blanks and quotes change nothing.
  b.BrowserMenuItems[1]->setText(QStringLiteral("untouched"));
  b.SetBrowser(QStringLiteral(" Plain"), QStringLiteral("\"/opt/x\""), 1);
  EXPECT_EQ(b.BrowserMenuItems[1]->text(), QStringLiteral("untouched"));
  // Slots beyond the last read empty and take nothing.
  b.SetItems(7, QStringLiteral("x"));
  EXPECT_EQ(b.Items(7), QString());

  b.SaveToRegistry();
  // The constructor already reads the saved slots, so no separate load follows.
  TBrowsers lLoaded(nullptr);
  EXPECT_EQ(lLoaded.Items(1), QStringLiteral("Plain"));
  EXPECT_EQ(lLoaded.FileName(1), QStringLiteral("/opt/x"));
  EXPECT_TRUE(lLoaded.BrowserMenuItems[1]->isVisible());
  EXPECT_EQ(lLoaded.BrowserMenuItems[1]->text(), QStringLiteral("Plain"));
  TSettingsStore lStore;
  QString lValue;
  lStore.ReadString(QStringLiteral("Browsers"), QStringLiteral("FileName1"), lValue);
  EXPECT_EQ(lValue, QStringLiteral("/opt/x"));
  // Empties the saved slot again, so that it does not linger in the settings.
  b.SetBrowser(QString(), QString(), 1);
  b.SaveToRegistry();
}

TEST_F(BrowsersTest, OpensThePageAsOneArgument)
{
  // Blanks and quotes in the name would break it into pieces if the command were put together as
  // one line of text.
  const QString lPage = fTemp.Write(QStringLiteral("my \"best\" page.html"), "<html></html>");
  const QString lOut = fTemp.File(QStringLiteral("args.txt"));
  TBrowsers b(nullptr);
  // The script records the number of its arguments and then the arguments, hence the "1" before
  // the page below.
  b.SetBrowser(QStringLiteral("Recorder"), RecordingProgram(fTemp, QStringLiteral("browser.sh"), lOut, true), 2);
  b.ShowResults(lPage, 2);
  EXPECT_TRUE(fDialogs.Asked.empty());
  EXPECT_EQ(WaitForRecordedLines(lOut), QStringList({QStringLiteral("1"), lPage}));

  // That browser family gets the page as a file address.
  QFile::remove(lOut);
  // The program stays the same and only the name changes, so it is the name that decides on the
  // address form.
  b.SetBrowser(QStringLiteral("Netscape 9"), b.FileName(2), 2);
  b.ShowResults(lPage, 2);
  EXPECT_EQ(WaitForRecordedLines(lOut),
            QStringList({QStringLiteral("1"), QUrl::fromLocalFile(lPage).toString(QUrl::FullyEncoded)}));
}

TEST_F(BrowsersTest, MissingPageOrProgramIsReported)
{
  const QString lPage = fTemp.File(QStringLiteral("index.html"));
  TBrowsers b(nullptr);
  b.SetBrowser(QStringLiteral("Recorder"),
               RecordingProgram(fTemp, QStringLiteral("browser.sh"), fTemp.File(QStringLiteral("o")), true), 0);
  // The answer has to be queued before the call that shows the message.
  fDialogs.Push(mrOk);
  b.ShowResults(lPage, 0);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg,
            QStringLiteral("HTML index file \"%1\" does not exist.\nCreate thumbnails and HTML first.").arg(lPage));

  // From here on the page exists, so only the check of the program can fail.
  fTemp.Write(QStringLiteral("index.html"), "<html></html>");
  b.SetBrowser(QStringLiteral("Gone"), fTemp.File(QStringLiteral("nobrowser")), 3);
  b.SetBrowser(QStringLiteral("Not a program"), lPage, 1);
  // Slot 3 names a missing file, slot 1 a page that is no program, and slot 9 lies beyond the four
  // slots; all get the same message.
  for (int lSlot : {3, 1, 9}) {
    fDialogs.Push(mrOk);
    b.ShowResults(lPage, lSlot);
    EXPECT_EQ(fDialogs.Asked.back().Msg, QStringLiteral("Specified browser filename does not exist"));
  }
  // The recorder in slot 0 would have written this file, so it was not started for the missing
  // page.
  EXPECT_FALSE(QFile::exists(fTemp.File(QStringLiteral("o"))));
}

TEST_F(BrowsersTest, DesignerShowMenuHoldsTheBrowsers)
{
  TSettingsStore lStore;
  // Stored and flushed before the form is shown, since the menu is expected to hold the name
  // afterwards.
  lStore.WriteString(QStringLiteral("Browsers"), QStringLiteral("Name2"), QStringLiteral("Third"));
  lStore.Flush();
  fForm->show();
  ASSERT_NE(fForm->Browsers, nullptr);
  const QList<QAction *> lItems = fForm->MenuShow->actions();
  ASSERT_GE(lItems.size(), 6);
  EXPECT_EQ(lItems[0]->text(), QStringLiteral("Default Browser..."));
  // The default entry and the separator come first, so slot 2 is at index 4.
  EXPECT_EQ(lItems[4]->text(), QStringLiteral("Third"));
  EXPECT_TRUE(lItems[4]->isVisible());
  // As an action of the form itself, the item answers to its shortcut without the menu being
  // opened.
  EXPECT_TRUE(fForm->actions().contains(fForm->Browsers->BrowserMenuItems[3]));
  fForm->hide();
  // Takes the test's browser out of the settings again.
  lStore.DeleteKey(QStringLiteral("Browsers"));
  lStore.Flush();
}
