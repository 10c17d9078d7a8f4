// The navigation window opened from the designer: the options page of each
// item, links and targets, the quicklist examples, the Start/Stop question,
// languages shared by both tabs, the example box, and presets on disk.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "designer/FrmNavigation.h"
#include "designer/FrmNavigationPart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each test works on the window through the designer that the base fixture makes. The helpers act
// as a user would, by selecting items, clicking and choosing, so that the window's own handlers
// run; the tests then read Settings.
class FrmNavigationTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    // The base comes first, so whatever it puts into Settings cannot replace the two paths set
    // here. Both end in a slash, because "Navigation/" is appended to them directly.
    DesignerFixture::SetUp();
    Settings.LayoutsPath = fTemp.File(QStringLiteral("shipped")) + QLatin1Char('/');
    Settings.UserLayoutsPath = fTemp.File(QStringLiteral("user")) + QLatin1Char('/');
  }
  // With true the window is opened directly and shows the image pages tab, row 1; with false it
  // comes from the designer's action and shows the index page tab, row 0. The result is the shared
  // FormNavigation pointer, not a window the caller owns.
  TFormNavigation *Open(bool aImagePages)
  {
    if (aImagePages)
      ShowFormNavigation(fForm, true);
    else
      fForm->ActionNavigationOptions->trigger();
    return FormNavigation;
  }
  static void Select(TNavigationPart *aPart, const QString &aItem)
  {
    // The whole text has to match, and exactly one item may do so. A failed ASSERT leaves this
    // helper alone, and the test carries on with the old selection.
    const QList<QListWidgetItem *> l = aPart->ListItems->findItems(aItem, Qt::MatchExactly);
    ASSERT_EQ(l.size(), 1) << aItem.toStdString();
    aPart->ListItems->setCurrentItem(l[0]);
  }
  static QListWidgetItem *Item(TNavigationPart *aPart, const QString &aItem)
  {
    // value(0) gives a null pointer when no item has this text, so a caller checks the result or
    // has to know that the item exists.
    return aPart->ListItems->findItems(aItem, Qt::MatchExactly).value(0);
  }
  // A left click whose release carries these keys.
  static void ClickWith(QWidget *aButton, Qt::KeyboardModifiers aModifiers)
  {
    // The point is the middle of the button in its own coordinates; the events also need it on the
    // screen. sendEvent delivers at once, so the click has done its work when the helper returns.
    const QPointF lAt = QRectF(aButton->rect()).center();
    QMouseEvent lPress(QEvent::MouseButtonPress, lAt, aButton->mapToGlobal(lAt), Qt::LeftButton, Qt::LeftButton,
                       aModifiers);
    QApplication::sendEvent(aButton, &lPress);
    // By the time of the release no button is down any more, hence NoButton as the state, while
    // LeftButton still names the one that caused the event.
    QMouseEvent lRelease(QEvent::MouseButtonRelease, lAt, aButton->mapToGlobal(lAt), Qt::LeftButton, Qt::NoButton,
                         aModifiers);
    QApplication::sendEvent(aButton, &lRelease);
  }
  // A name chosen in the list, as a pick in its drop-down does.
  static void Choose(QComboBox *aList, const QString &aName)
  {
    // Setting the index from code does not emit textActivated, which Qt keeps for a choice by the
    // user. It is emitted by hand, and that also lets the name already shown be chosen again.
    aList->setCurrentIndex(aList->findText(aName));
    emit aList->textActivated(aName);
  }
  QString UserPreset(const QString &aName) const
  {
    return Settings.UserLayoutsPath + QStringLiteral("Navigation/") + aName + QStringLiteral(".kls");
  }
};

} // namespace

// Up has a link of its own but no setting for a target, although it shows the target box. Text
// typed there must not end up in the target of Home, the item that does have one.
TEST_F(FrmNavigationTest, UpShowsItsLinkAndATargetThatStoresNothing)
{
  TFormNavigation *w = Open(false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageControl->currentIndex(), 0);
  EXPECT_EQ(w->IndexPage->ListItems->currentItem()->text(), QStringLiteral("Home"));
  EXPECT_EQ(w->ImagePages->ListItems->currentItem()->text(), QStringLiteral("Slideshow Start/Stop"));
  for (TNavigationPart *p : {w->IndexPage, w->ImagePages}) {
    Select(p, QStringLiteral("Up"));
    EXPECT_EQ(p->OptionsPages->currentIndex(), int(npLinks));
    EXPECT_FALSE(p->EditLink->isHidden());
    EXPECT_FALSE(p->CBTarget->isHidden());
    EXPECT_EQ(p->EditLink->text(), QStringLiteral("<ParentIndex>"));
  }
  // A copy of all settings is kept, so the two Home targets can be compared with what they were,
  // whatever their defaults are.
  const TKelnoSettings lBefore = Settings;
  w->ImagePages->CBTarget->setEditText(QStringLiteral("_blank"));
  EXPECT_EQ(Settings.ImageNavHomeLinkTarget, lBefore.ImageNavHomeLinkTarget);
  EXPECT_EQ(Settings.IndexNavHomeLinkTarget, lBefore.IndexNavHomeLinkTarget);

  // Link and Reset act on the selection of their own tab.
  w->ImagePages->EditLink->setText(QStringLiteral("../up.html"));
  // The same item is selected in both tabs, so this would catch an edit that went to the wrong
  // one: the image setting changes and the index setting keeps "<ParentIndex>".
  EXPECT_EQ(Settings.ImageNavUpLink, QStringLiteral("../up.html"));
  EXPECT_EQ(Settings.IndexNavUpLink, QStringLiteral("<ParentIndex>"));
  w->ImagePages->ButtonReset->click();
  EXPECT_EQ(Settings.ImageNavUpLink, QStringLiteral("<ParentIndex>"));
  Select(w->IndexPage, QStringLiteral("Home"));
  w->IndexPage->EditLink->setText(QStringLiteral("https://example.org/"));
  w->IndexPage->CBTarget->setEditText(QStringLiteral("_self"));
  EXPECT_EQ(Settings.IndexNavHomeLinkTarget, QStringLiteral("_self"));
  w->IndexPage->ButtonReset->click();
  EXPECT_EQ(Settings.IndexNavHomeLink, QLatin1String(kKelnoWebPage));
  // Items without a link hide it.
  Select(w->IndexPage, QStringLiteral("Next"));
  EXPECT_TRUE(w->IndexPage->EditLink->isHidden());
  EXPECT_TRUE(w->IndexPage->CBTarget->isHidden());
}

TEST_F(FrmNavigationTest, QuicklistShowsTheEmptyPageAndItsExampleList)
{
  TFormNavigation *w = Open(true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageControl->currentIndex(), 1);
  // The index page has no examples to list, so its box is empty; the image pages have 4, with the
  // first one shown. The loop expects the same behaviour of both tabs apart from this.
  const struct {
    TNavigationPart *Part;
    int Count;
    QString Shown;
  } kCases[] = {{w->IndexPage, 0, QString()}, {w->ImagePages, 4, QStringLiteral("Image title 1")}};
  for (const auto &c : kCases) {
    Select(c.Part, QStringLiteral("Quicklist"));
    EXPECT_EQ(c.Part->OptionsPages->currentIndex(), int(npEmpty));
    EXPECT_FALSE(c.Part->CBQuickListExample->isHidden());
    EXPECT_EQ(c.Part->CBQuickListExample->count(), c.Count);
    EXPECT_EQ(c.Part->CBQuickListExample->currentText(), c.Shown);
    // While the quicklist is selected the example box has no link text. Selecting the navigation
    // bar must fill it again and hide the example list.
    EXPECT_EQ(c.Part->Example->Example().LinkText, QString());
    Select(c.Part, QStringLiteral("Navigation bar"));
    EXPECT_TRUE(c.Part->CBQuickListExample->isHidden());
    EXPECT_EQ(c.Part->OptionsPages->currentIndex(), int(npNavbar));
    EXPECT_EQ(c.Part->Example->Example().LinkText, QStringLiteral("Level 1 > Level 2 > Level 3"));
  }
}

TEST_F(FrmNavigationTest, StartStopAsksWithoutASlideShowAndNoUnticksIt)
{
  // The test starts from an odd but possible state: Start/Stop is on although there is no
  // slideshow. Taking the tick away must work without a question; just putting it back needs the
  // slideshow.
  Settings.AddSlideShow = false;
  Settings.SlideShowAddStartStop = true;
  fForm->SetGUI();
  TFormNavigation *w = Open(true);
  QListWidgetItem *lItem = Item(w->ImagePages, QStringLiteral("Slideshow Start/Stop"));
  ASSERT_NE(lItem, nullptr);
  EXPECT_EQ(lItem->checkState(), Qt::Checked);
  lItem->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(fDialogs.Asked.empty());
  EXPECT_FALSE(Settings.SlideShowAddStartStop);

  fDialogs.Push(mrNo);
  // Setting the tick runs the handler, which asks and, after No, removes the tick again before
  // this call returns. Removing it must not ask once more, so the count stays at 1.
  lItem->setCheckState(Qt::Checked);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(
      fDialogs.Asked[0].Msg.startsWith(QStringLiteral("Do you want to add a slideshow timer to the image gallery?")));
  EXPECT_EQ(lItem->checkState(), Qt::Unchecked);
  EXPECT_FALSE(Settings.SlideShowAddStartStop);
  EXPECT_FALSE(Settings.AddSlideShow);

  // Yes switches on two settings, and the designer behind this window has to follow: its check box
  // is ticked and its options button is enabled.
  fDialogs.Push(mrYes);
  lItem->setCheckState(Qt::Checked);
  EXPECT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_TRUE(Settings.SlideShowAddStartStop);
  EXPECT_TRUE(Settings.AddSlideShow);
  EXPECT_TRUE(fForm->CBAddSlideShow->isChecked());
  EXPECT_TRUE(fForm->ButtonSlideShowOptions->isEnabled());

  // Other items store their switch.
  Item(w->IndexPage, QStringLiteral("Last"))->setCheckState(Qt::Checked);
  EXPECT_TRUE(Settings.IndexNavLast);
}

// Both tabs show one stored value. A choice in either box writes that single setting and must then
// move the other box too, which is tried once in each direction.
TEST_F(FrmNavigationTest, LanguagesAndTheTwitterAccountAreSharedByBothTabs)
{
  TFormNavigation *w = Open(true);
  QComboBox *lImage = w->ImagePages->Languages[ssFacebook];
  QComboBox *lIndex = w->IndexPage->Languages[ssFacebook];
  EXPECT_EQ(lImage->currentIndex(), SocialLanguageRow(ssFacebook, QStringLiteral("en_US")));
  const int lGerman = SocialLanguageRow(ssFacebook, QStringLiteral("de_DE"));
  // The row is checked first because setCurrentIndex with a row below 0 would clear the box
  // instead of choosing a language.
  ASSERT_GE(lGerman, 0);
  lImage->setCurrentIndex(lGerman);
  EXPECT_EQ(Settings.IndexNavFacebookLanguageCode, QStringLiteral("de_DE"));
  EXPECT_EQ(lIndex->currentIndex(), lGerman);
  const int lFrench = SocialLanguageRow(ssTwitter, QStringLiteral("fr"));
  w->IndexPage->Languages[ssTwitter]->setCurrentIndex(lFrench);
  EXPECT_EQ(Settings.IndexNavTwitterLanguageCode, QStringLiteral("fr"));
  EXPECT_EQ(w->ImagePages->Languages[ssTwitter]->currentIndex(), lFrench);
  w->ImagePages->EditTwitterAccount->setText(QStringLiteral("kelno"));
  EXPECT_EQ(Settings.IndexNavTwitterAccount, QStringLiteral("kelno"));
  EXPECT_EQ(w->IndexPage->EditTwitterAccount->text(), QStringLiteral("kelno"));

  // "Button count" disables the profile pictures box, keeping its value.
  Settings.ImageNavFacebookShowFaces = true;
  Select(w->ImagePages, QStringLiteral("Facebook"));
  EXPECT_EQ(w->ImagePages->OptionsPages->currentIndex(), int(npFacebook));
  EXPECT_EQ(w->ImagePages->Example->Example().Social, npFacebook);
  w->ImagePages->CBFacebookLayout->setCurrentIndex(int(flButtonCount));
  EXPECT_EQ(Settings.ImageNavFacebookLayout, flButtonCount);
  // The layout takes away the use of this box but not its value, so changing the layout back can
  // bring the earlier choice into effect again.
  EXPECT_FALSE(w->ImagePages->CBFacebookShowFaces->isEnabled());
  EXPECT_TRUE(w->ImagePages->CBFacebookShowFaces->isChecked());
  EXPECT_TRUE(Settings.ImageNavFacebookShowFaces);
}

TEST_F(FrmNavigationTest, EncodedLabelIsDrawnLikeItsCharacters)
{
  TFormNavigation *w = Open(false);
  Select(w->IndexPage, QStringLiteral("Next"));
  TNavigationPart *p = w->IndexPage;
  // A fixed size lets the grabbed images below be compared pixel by pixel.
  EXPECT_EQ(p->Example->size(), QSize(367, 63));
  p->EditLabel->setText(QStringLiteral("[Next &gt;]"));
  EXPECT_EQ(Settings.IndexNavNextLabel, QStringLiteral("[Next &gt;]"));
  const QImage lEncoded = p->Example->grab().toImage();
  p->EditLabel->setText(QStringLiteral("[Next >]"));
  const QImage lPlain = p->Example->grab().toImage();
  // The entity must be decoded once and no more. "&amp;gt;" becomes the text "&gt;", which has to
  // look different from ">"; decoding twice would make all three pictures equal.
  p->EditLabel->setText(QStringLiteral("[Next &amp;gt;]"));
  const QImage lOther = p->Example->grab().toImage();
  EXPECT_EQ(lEncoded, lPlain);
  EXPECT_NE(lEncoded, lOther);
  // Blue text on white.
  bool lBlue = false;
  // The search stops at the first pixel of pure blue. The mask drops the alpha byte, so 0x0000FF
  // is compared with red, green and blue alone; blended edges of the letters do not count.
  for (int y = 0; y < lPlain.height() && !lBlue; ++y)
    for (int x = 0; x < lPlain.width() && !lBlue; ++x)
      lBlue = (lPlain.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
  EXPECT_TRUE(lBlue);
  EXPECT_EQ(lPlain.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(FrmNavigationTest, OptionsAndShortcutsStoreAndEnable)
{
  TFormNavigation *w = Open(false);
  w->EditSpacing->setText(QStringLiteral("8"));
  EXPECT_EQ(Settings.NavSpacing, 8);
  // A text that is not a number does not leave the old 8 in place but stores 3.
  w->EditSpacing->setText(QStringLiteral("wide"));
  EXPECT_EQ(Settings.NavSpacing, 3);
  Settings.NavUseShortcutKeys = false;
  // The setting was changed behind the window's back, so the window is filled again before its
  // edits are looked at.
  w->SetGUI();
  EXPECT_FALSE(w->EditShortcuts[0]->isEnabled());
  w->CBUseShortcutKeys->setChecked(true);
  EXPECT_TRUE(Settings.NavUseShortcutKeys);
  // Index 6 is the key for Start/Stop, as the text stored below shows. The first and the last box
  // checked here stand for the row of shortcuts.
  EXPECT_TRUE(w->EditShortcuts[6]->isEnabled());
  w->EditShortcuts[6]->setText(QStringLiteral("Q"));
  EXPECT_EQ(Settings.NavShortcutStartStop, QStringLiteral("Q"));
  // With disabled text hidden there is nothing left to colour, so the colour edit is switched off
  // along with it.
  w->RBDisabledTextHide->setChecked(true);
  EXPECT_FALSE(Settings.NavTextShowWhenDisabled);
  EXPECT_FALSE(w->DisabledColor->Edit->isEnabled());
  w->RBDisabledButtonsHide->setChecked(true);
  EXPECT_FALSE(Settings.NavUseSpacerWhenDisabled);
}

TEST_F(FrmNavigationTest, PresetsSaveReplaceLoadAndDelete)
{
  // A shipped preset is listed and loads; the user's are saved beside it.
  QDir().mkpath(Settings.LayoutsPath + QStringLiteral("Navigation"));
  {
    // The file must be on disk before the window is opened, because the count of 1 is checked
    // right after opening. It holds a single key, which is enough to see that loading reaches the
    // settings.
    TMemIniFile64 lIni(Settings.LayoutsPath + QStringLiteral("Navigation/Shipped.kls"));
    lIni.WriteString(QStringLiteral("HTML"), QStringLiteral("NavSpacing"), QStringLiteral("9"));
    lIni.UpdateFile();
  }
  TFormNavigation *w = Open(false);
  ASSERT_EQ(w->CBPresets->count(), 1);
  EXPECT_EQ(w->CBPresets->currentIndex(), -1);
  Choose(w->CBPresets, QStringLiteral("Shipped"));
  EXPECT_EQ(Settings.NavSpacing, 9);
  EXPECT_EQ(w->EditSpacing->text(), QStringLiteral("9"));
  EXPECT_FALSE(w->ButtonDeletePreset->isEnabled());

  QStringList lProposed;
  QString lAnswer;
  // This takes the place of the name prompt. It notes the name proposed and hands back lAnswer;
  // both are captured by reference, so a new lAnswer counts from the next click on. Returning true
  // means the prompt was accepted.
  w->AskPresetName = [&](QString &aName) {
    lProposed << aName;
    aName = lAnswer;
    return true;
  };
  lAnswer = QStringLiteral("Mine");
  Settings.NavSpacing = 4;
  ClickWith(w->ButtonSavePreset, Qt::NoModifier);
  // Without Ctrl the proposal is "Untitled", even though the box shows "Shipped" at this moment.
  EXPECT_EQ(lProposed.value(0), QStringLiteral("Untitled"));
  ASSERT_TRUE(QFileInfo::exists(UserPreset(QStringLiteral("Mine"))));
  EXPECT_EQ(w->CBPresets->currentText(), QStringLiteral("Mine"));
  EXPECT_EQ(w->CBPresets->count(), 2);

  // Ctrl held at the release proposes the name shown; the same name replaces the file.
  Settings.NavSpacing = 6;
  ClickWith(w->ButtonSavePreset, Qt::ControlModifier);
  EXPECT_EQ(lProposed.value(1), QStringLiteral("Mine"));
  EXPECT_EQ(w->CBPresets->count(), 2);
  // The file is read afresh, so the 6 found is the value on disk. The old 4 would mean that the
  // second save had not replaced the first.
  EXPECT_EQ(TMemIniFile64(UserPreset(QStringLiteral("Mine")))
                .ReadString(QStringLiteral("HTML"), QStringLiteral("NavSpacing"), QString()),
            QStringLiteral("6"));
  EXPECT_EQ(QDir(Settings.UserLayoutsPath + QStringLiteral("Navigation")).entryList(QDir::Files).size(), 1);

  // Names that would leave the folder are refused with a message.
  for (const char *lBad : {"../x", ".hidden", "a\\b"}) {
    lAnswer = QLatin1String(lBad);
    // Each of the three names brings up one message, which needs its own answer. The prompt is not
    // asked to check the name; the refusal comes after it has returned.
    fDialogs.Push(mrOk);
    w->ButtonSavePreset->click();
  }
  EXPECT_EQ(fDialogs.Asked.size(), 3u);
  EXPECT_EQ(QDir(Settings.UserLayoutsPath + QStringLiteral("Navigation")).entryList(QDir::Files).size(), 1);

  Settings.NavSpacing = 1;
  // The setting is moved to 1 first, so the 6 can just come from the file. The box already shows
  // this name and its index does not change; the emitted signal is what starts the reading.
  Choose(w->CBPresets, QStringLiteral("Mine")); // chosen again: read again
  EXPECT_EQ(Settings.NavSpacing, 6);
  EXPECT_TRUE(w->ButtonDeletePreset->isEnabled());

  // The three refusals are cleared away, so that entry 1 below is the second question about
  // deleting.
  fDialogs.Asked.clear();
  fDialogs.Push(mrNo);
  w->ButtonDeletePreset->click();
  EXPECT_TRUE(QFileInfo::exists(UserPreset(QStringLiteral("Mine"))));
  fDialogs.Push(mrYes);
  w->ButtonDeletePreset->click();
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_EQ(fDialogs.Asked[1].Msg, QStringLiteral("Are you sure you want to delete the \"Mine\" preset?"));
  EXPECT_FALSE(QFileInfo::exists(UserPreset(QStringLiteral("Mine"))));
  EXPECT_EQ(w->CBPresets->findText(QStringLiteral("Mine")), -1);
  // The shipped preset is what remains in the list after the user's own is gone.
  EXPECT_EQ(w->CBPresets->count(), 1);
}
