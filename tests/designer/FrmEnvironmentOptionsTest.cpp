// The preferences dialog: OK stores every control (after the document type
// check), Cancel stores nothing but the default browser.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "designer/Browsers.h"
#include "designer/EnvironmentOptionsRules.h"
#include "designer/FrmEnvironmentOptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Matches the caption exactly, case included, and returns the first hit. The search covers nested
// children too, so it doesn't matter which page of the dialog holds the box. A caption that
// matches nothing gives null.
QCheckBox *Check(const QWidget &aDialog, const QString &aCaption)
{
  for (QCheckBox *c : aDialog.findChildren<QCheckBox *>())
    if (c->text() == aCaption)
      return c;
  return nullptr;
}

class FrmEnvironmentOptionsTest : public DesignerFixture {
protected:
  // The base SetUp has to come first, because the lines after it use fForm and Settings. The three
  // values agree with each other: an HTML 4.01 type with XHTML tag endings off gives the document
  // type check nothing to ask until a test changes one side.
  void SetUp() override
  {
    DesignerFixture::SetUp();
    Settings.HTMLDocType = QLatin1String(kHTML401DocType);
    Settings.XHTMLCompliant = false;
    Settings.HTMLEncoding = QStringLiteral("utf-8");
    fForm->show(); // makes the browsers
  }
};

} // namespace

TEST_F(FrmEnvironmentOptionsTest, DocumentTypeAndTagEndingsMustAgreeBeforeAnythingIsStored)
{
  Settings.AutoShowResults = false;
  TFormEnvironmentOptions d(fForm);
  d.show();
  d.CBDocType->setCurrentText(QLatin1String(kXHTML10DocType));
  // This box has nothing to do with the document type. It is ticked so that the refused OK can be
  // seen to store nothing at all: AutoShowResults must still be false afterwards.
  Check(d, QStringLiteral("Show created gallery in browser after creating HTML"))->setChecked(true);
  // The answer has to be queued before the click, because the question is asked and answered
  // inside ButtonOKClick.
  fDialogs.Push(mrCancel);
  EXPECT_FALSE(d.ButtonOKClick());
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(QStringLiteral("An XHTML document type is selected")));
  EXPECT_EQ(Settings.HTMLDocType, QLatin1String(kHTML401DocType));
  EXPECT_FALSE(Settings.AutoShowResults);

  // Tag endings with an HTML type warn the other way round; OK stores all.
  d.CBDocType->setCurrentText(QLatin1String(kHTML401DocType));
  // The dialog is still the same one, so the gallery box ticked earlier is still ticked. That is
  // why this OK also turns AutoShowResults on.
  d.CBXHTMLCompliant->setChecked(true);
  fDialogs.Push(mrOk);
  EXPECT_TRUE(d.ButtonOKClick());
  // Asked keeps the questions of the whole test, so the second one is at index 1.
  EXPECT_TRUE(fDialogs.Asked[1].Msg.startsWith(QStringLiteral("You have not selected an XHTML document type")));
  EXPECT_TRUE(Settings.XHTMLCompliant);
  EXPECT_TRUE(Settings.AutoShowResults);

  // Reset puts the HTML page back.
  d.CBAllowHTMLCode->setChecked(true);
  // Reset is called after an OK that stored XHTMLCompliant as true, yet the box must come back
  // unticked: the page returns to its defaults, not to the stored settings.
  d.ButtonResetClick();
  EXPECT_FALSE(d.CBAllowHTMLCode->isChecked());
  EXPECT_EQ(d.CBDocType->currentText(), QLatin1String(kHTML401DocType));
  EXPECT_FALSE(d.CBXHTMLCompliant->isChecked());
  // The list shows a caption, not the stored value: "utf-8" appears as "Unicode (UTF-8)".
  EXPECT_EQ(d.CBEncoding->currentText(), QStringLiteral("Unicode (UTF-8)"));
}

TEST_F(FrmEnvironmentOptionsTest, UnknownEncodingShowsNoneAndOnlyTheEditedFolderChanges)
{
  Settings.HTMLEncoding = QStringLiteral("x-klingon");
  // The two folders that are not edited are remembered here, to prove that OK writes them back
  // unchanged.
  const QString lButtons = Settings.ButtonsFolder;
  const QString lBackgrounds = Settings.BackgroundsFolder;
  TFormEnvironmentOptions d(fForm);
  d.show();
  EXPECT_EQ(d.CBEncoding->currentIndex(), 0);
  EXPECT_EQ(d.CBEncoding->currentText(), QStringLiteral("[None]"));
  d.EditBannersFolder->setText(QStringLiteral("  /srv/banners "));
  EXPECT_TRUE(d.ButtonOKClick());
  // OK stores what the list shows. The unknown name was displayed as "[None]", so it is replaced
  // by an empty string although nobody touched the list.
  EXPECT_EQ(Settings.HTMLEncoding, QString());
  EXPECT_EQ(Settings.BannersFolder, QStringLiteral("/srv/banners"));
  EXPECT_EQ(Settings.ButtonsFolder, lButtons);
  EXPECT_EQ(Settings.BackgroundsFolder, lBackgrounds);
}

TEST_F(FrmEnvironmentOptionsTest, DefaultBrowserIsKeptOnCancelAndBlankNamesHideTheirItems)
{
  Settings.ShowButtonBrowser = sbbDefault;
  {
    // The inner block destroys the cancelled dialog before a second one is built, so the second
    // can only know the choice from Settings.
    TFormEnvironmentOptions d(fForm);
    d.ShowTab = d.TabBrowsers;
    d.show();
    EXPECT_EQ(d.PageControl->currentWidget(), d.TabBrowsers);
    d.EditBrowserNames[2]->setText(QStringLiteral(" Firefox "));
    // Rebuilds the captions from the name edits as they stand, trimmed. Entry 0 of the list is the
    // default browser, so the name edit with index 2 belongs to entry 3, "Browser 3 (Firefox)".
    d.FillDefaultBrowserCaptions();
    EXPECT_EQ(d.CBDefaultBrowser->itemText(3), QStringLiteral("Browser 3 (Firefox)"));
    d.CBDefaultBrowser->setCurrentIndex(3);
    d.reject();
  }
  EXPECT_EQ(Settings.ShowButtonBrowser, sbbBrowser3);
  EXPECT_EQ(fForm->Browsers->Items(2), QString()); // the name itself was not stored

  TFormEnvironmentOptions d(fForm);
  d.show();
  EXPECT_EQ(d.CBDefaultBrowser->currentIndex(), 3);
  d.EditBrowserNames[0]->setText(QStringLiteral("Chromium"));
  // The quotes are part of the typed text and must be gone from the stored file name.
  d.EditBrowserFiles[0]->setText(QStringLiteral("\"/usr/bin/chromium\""));
  // A name of spaces counts as blank and hides the menu item, but the file name typed beside it is
  // still stored, as the last check shows.
  d.EditBrowserNames[1]->setText(QStringLiteral("   "));
  d.EditBrowserFiles[1]->setText(QStringLiteral("/usr/bin/firefox"));
  EXPECT_TRUE(d.ButtonOKClick());
  EXPECT_TRUE(fForm->Browsers->BrowserMenuItems[0]->isVisible());
  EXPECT_FALSE(fForm->Browsers->BrowserMenuItems[1]->isVisible());
  EXPECT_EQ(fForm->Browsers->FileName(0), QStringLiteral("/usr/bin/chromium"));
  TBrowsers lStored(nullptr); // what the options store holds now
  EXPECT_EQ(lStored.Items(0), QStringLiteral("Chromium"));
  EXPECT_EQ(lStored.FileName(1), QStringLiteral("/usr/bin/firefox"));
}

TEST_F(FrmEnvironmentOptionsTest, DesignerOpensItOnTheBrowsersPage)
{
  QWidget *lPage = nullptr;
  // Triggering the action does not return until the modal dialog closes, so the inspection is
  // queued first and runs in the dialog's own event loop. The reject at its end is what lets the
  // trigger return.
  QTimer::singleShot(0, fForm, [&] {
    auto *d = qobject_cast<TFormEnvironmentOptions *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    // The pointer serves as a flag: it is set when the browsers page is the current one. After the
    // dialog has closed it is compared with null and not dereferenced.
    lPage = d->PageControl->currentWidget() == d->TabBrowsers ? d->TabBrowsers : nullptr;
    d->reject();
  });
  fForm->ActionEditBrowserList->trigger();
  EXPECT_NE(lPage, nullptr);
}
