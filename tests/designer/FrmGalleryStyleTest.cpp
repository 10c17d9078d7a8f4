// The frames, popup and slide show windows opened from the designer: typed
// numbers, the position question, enabling that keeps values, the frame
// name clash, the full-screen refusal and the couplings with the other
// windows.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "designer/FrmGalleryStyle.h"
#include "designer/FrmImagePagesAdv.h"
#include "designer/FrmNavigation.h"
#include "designer/FrmNavigationPart.h"
#include "designer/FrmPopupStyleOptions.h"
#include "designer/FrmSlideShow.h"
#include "designer/GalleryStyleRules.h"
#include "designer/OptionWindowRefresh.h"
#include "designer/OptionWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

class FrmGalleryStyleTest : public DesignerFixture {
protected:
  // The designer's style button for this style.
  void OpenStyleWindow(TGalleryStyle aStyle)
  {
    // SetGUI has to follow the change of style, because it is what updates the style button and
    // closes a window that belongs to another style.
    Settings.GalleryStyle = aStyle;
    fForm->SetGUI();
    // A failed ASSERT leaves this helper but not the test that called it, which is why the tests
    // check the window pointer again themselves.
    ASSERT_TRUE(fForm->ButtonGalleryStyleOptions->isEnabled());
    fForm->ButtonGalleryStyleOptions->click();
  }
  // Sends one key press per letter, so that the edit reports a change after each, where setText
  // would report a single one. The key code is counted from A: "i" gives Key_A + 8, which is
  // Key_I. This works for the letters a to z; the inserted text keeps its case.
  static void Type(QLineEdit *aEdit, const QString &aText)
  {
    for (const QChar c : aText) {
      QKeyEvent lKey(QEvent::KeyPress, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(aEdit, &lKey);
    }
  }
};

} // namespace

TEST_F(FrmGalleryStyleTest, MarginsAndPositionQuestion)
{
  Settings.FramePosition = fpLeft;
  OpenStyleWindow(gsFrames);
  TFormGalleryStyle *w = FormGalleryStyle;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormPopupStyleOptions, nullptr);
  EXPECT_EQ(w->EditMarginWidth->text(), QStringLiteral("20"));
  w->EditMarginWidth->setText(QStringLiteral("7"));
  EXPECT_EQ(Settings.FrameMarginWidth, 7);
  // An empty number is stored as the default of 20. Going from 7 to empty and back shows that the
  // fallback doesn't stick, and "abc" below falls back in the same way.
  w->EditMarginWidth->clear();
  EXPECT_EQ(Settings.FrameMarginWidth, 20);
  w->EditMarginWidth->setText(QStringLiteral("7"));
  EXPECT_EQ(Settings.FrameMarginWidth, 7);
  w->EditMarginHeight->setText(QStringLiteral("abc"));
  EXPECT_EQ(Settings.FrameMarginHeight, 20);

  // The position already set asks nothing; "Top" asks once, about a horizontal row.
  EXPECT_FALSE(ChooseFramePosition(fpLeft));
  EXPECT_TRUE(fDialogs.Asked.empty());
  // A count other than 999 is needed here, or the effect of answering Yes could not be seen.
  Settings.ThumbColumnCount = 4;
  fDialogs.Push(mrYes);
  // Entry 2 is "Top". The question is asked during the change; Yes stores 999 columns, enough to
  // keep the thumbnails in one row, and the designer's own column box must show the new number
  // too.
  w->CBPosition->setCurrentIndex(2);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("single horizontal row")))
      << fDialogs.Asked[0].Msg.toStdString();
  EXPECT_EQ(Settings.FramePosition, fpTop);
  EXPECT_EQ(Settings.ThumbColumnCount, 999);
  EXPECT_EQ(w->CBPosition->currentIndex(), 2);
  EXPECT_EQ(fForm->SEColumns->value(), 999);
  // No keeps the settings but the position is taken.
  fDialogs.Push(mrNo);
  // Back to "Left", which asks again. The answer No concerns the column count, so 999 stays, but
  // the position is still changed.
  w->CBPosition->setCurrentIndex(0);
  EXPECT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_EQ(Settings.FramePosition, fpLeft);
  EXPECT_EQ(Settings.ThumbColumnCount, 999);
}

TEST_F(FrmGalleryStyleTest, AutoBoxesDisableWithoutLosingValuesAndSizesWaitForTheFirstShow)
{
  Settings.FramesAutoScroll = true;
  // The options behind auto scroll are all given values, so that turning auto scroll off can be
  // seen to disable their controls without resetting a single one.
  Settings.FramesAutoScrollSpeed = assFast;
  Settings.FramesAutoScrollReverseAtEnd = true;
  Settings.FramesAutoScrollStopOnMouseOver = true;
  Settings.FramesAutoScrollHideScrollbar = true;
  Settings.IndexFrameWidthAuto = false;
  Settings.IndexFrameWidth = 240;
  OpenStyleWindow(gsFrames);
  TFormGalleryStyle *w = FormGalleryStyle;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->CBScrollSpeed->isEnabled());
  w->CBAutoScroll->setChecked(false);
  EXPECT_FALSE(Settings.FramesAutoScroll);
  for (QWidget *c :
       std::initializer_list<QWidget *>{w->CBScrollSpeed, w->CBAtEnd, w->CBStopOnMouseOver, w->CBHideScrollbar})
    EXPECT_FALSE(c->isEnabled()) << c->metaObject()->className();
  EXPECT_EQ(Settings.FramesAutoScrollSpeed, assFast);
  EXPECT_TRUE(Settings.FramesAutoScrollReverseAtEnd);
  EXPECT_TRUE(Settings.FramesAutoScrollStopOnMouseOver);
  EXPECT_TRUE(Settings.FramesAutoScrollHideScrollbar);
  EXPECT_EQ(w->CBScrollSpeed->currentIndex(), int(assFast));

  EXPECT_TRUE(w->SEIndexFrameWidth->isEnabled());
  EXPECT_EQ(w->SEIndexFrameWidth->value(), 240);
  // This window has been shown, so its size boxes do store. Ticking the automatic width afterwards
  // disables the box but must keep the 245.
  w->SEIndexFrameWidth->setValue(245);
  EXPECT_EQ(Settings.IndexFrameWidth, 245);
  w->CBIndexFrameWidthAuto->setChecked(true);
  EXPECT_FALSE(w->SEIndexFrameWidth->isEnabled());
  EXPECT_EQ(Settings.IndexFrameWidth, 245);

  // A window never shown stores no size: its spin edits still hold their first values.
  Settings.IndexFrameHeight = 100;
  // Built directly instead of through the designer's button, so that it is never shown. The 55
  // must therefore not replace the stored 100.
  TFormGalleryStyle lHidden(fForm);
  lHidden.SEIndexFrameHeight->setValue(55);
  EXPECT_EQ(Settings.IndexFrameHeight, 100);
}

TEST_F(FrmGalleryStyleTest, FrameNameEqualToThePageNameIsReportedOnTheLastKeyAndKept)
{
  OpenStyleWindow(gsFrames);
  TFormGalleryStyle *w = FormGalleryStyle;
  ASSERT_NE(w, nullptr);
  w->EditFrameFileName->clear();
  // Clearing the name may itself ask something. Emptying the record here makes the count below
  // cover the typed letters alone.
  fDialogs.Asked.clear();
  fDialogs.Push(mrOk);
  // "i", "in", "ind" and "inde" all differ from the page name, so the fifth key is the first to
  // cause the clash. One queued answer is therefore enough, and the clashing name is still stored.
  Type(w->EditFrameFileName, QStringLiteral("index"));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(
      QStringLiteral("The frame index file name prefix must be different from the index file prefix.")))
      << fDialogs.Asked[0].Msg.toStdString();
  EXPECT_EQ(Settings.IndexFrameFileNamePrefix, QStringLiteral("index"));
  EXPECT_EQ(w->EditFrameFileName->text(), QStringLiteral("index"));
  w->CBLinkTarget->setEditText(QStringLiteral("_self"));
  EXPECT_EQ(Settings.IndexFrameThumbnailLinkTarget, QStringLiteral("_self"));
}

TEST_F(FrmGalleryStyleTest, StyleChangesCloseTheWindowOfTheOtherStyle)
{
  OpenStyleWindow(gsFrames);
  ASSERT_NE(FormGalleryStyle, nullptr);
  // The switch to popup does two things: refreshing the designer closes the frames window, and the
  // click then opens the popup window.
  OpenStyleWindow(gsPopup);
  // A closed window is deleted through a posted event, and its global pointer becomes null only
  // after that. Without this line the check would still find the old window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormGalleryStyle, nullptr);
  ASSERT_NE(FormPopupStyleOptions, nullptr);
  EXPECT_TRUE(FormPopupStyleOptions->isVisible());
  // The standard style has no options window of its own, so the open one must close and the button
  // disappear.
  Settings.GalleryStyle = gsStandard;
  fForm->SetGUI();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormPopupStyleOptions, nullptr);
  EXPECT_TRUE(fForm->ButtonGalleryStyleOptions->isHidden());
}

TEST_F(FrmGalleryStyleTest, PopupWithThumbnailsLinkedToImagesRefusesFullScreen)
{
  // When thumbnails link straight to the images, the popup holds no page of the gallery. The close
  // link, its text and button, the resizing and the status bar have nothing to act on and are
  // disabled; the size and the closing click stay usable.
  Settings.S_TN.LinkType = tltImages;
  Settings.PopupSizeType = pstFixed;
  OpenStyleWindow(gsPopup);
  TFormPopupStyleOptions *w = FormPopupStyleOptions;
  ASSERT_NE(w, nullptr);
  for (QWidget *c : std::initializer_list<QWidget *>{w->CBAddCloseLink, w->CBResizable, w->CBShowStatus,
                                                     w->EditCloseText, w->EditCloseButton, w->ButtonCloseButton})
    EXPECT_FALSE(c->isEnabled()) << c->metaObject()->className();
  EXPECT_TRUE(w->EditWidth->isEnabled());
  EXPECT_TRUE(w->CBImageCloses->isEnabled());
  fDialogs.Push(mrOk);
  // Entry 2 is full screen. The refusal leaves the setting at fixed and puts the list back too.
  // The count of one shows that restoring the list does not start another question.
  w->CBSizeType->setCurrentIndex(2);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QLatin1String(kPopupFullScreenRefused));
  EXPECT_EQ(fDialogs.Asked[0].DlgType, mtError);
  EXPECT_EQ(Settings.PopupSizeType, pstFixed);
  EXPECT_EQ(w->CBSizeType->currentText(), QStringLiteral("Fixed"));
  EXPECT_TRUE(w->EditWidth->isEnabled());

  w->EditWidth->setText(QStringLiteral("640"));
  EXPECT_EQ(Settings.PopupImagePageWidth, 640);
  // An empty width falls back to 500, not to the 640 typed before.
  w->EditWidth->setText(QString());
  EXPECT_EQ(Settings.PopupImagePageWidth, 500);
  w->CBSizeType->setCurrentIndex(0);
  EXPECT_EQ(Settings.PopupSizeType, pstAuto);
  EXPECT_FALSE(w->EditWidth->isEnabled());

  // With image pages, full screen is taken and turns off what it cannot use.
  Settings.S_TN.LinkType = tltImagePages;
  // The link type was changed directly in Settings, so the window must be filled again before its
  // controls can follow.
  w->SetGUI();
  EXPECT_TRUE(w->CBResizable->isEnabled());
  w->CBSizeType->setCurrentIndex(2);
  EXPECT_EQ(Settings.PopupSizeType, pstFullScreen);
  // Still the one message from the earlier refusal: with image pages, full screen is accepted
  // without a question.
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
  for (QWidget *c : std::initializer_list<QWidget *>{w->CBSingleWindow, w->CBResizable, w->CBShowStatus})
    EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(w->CBAddCloseLink->isEnabled());
}

TEST_F(FrmGalleryStyleTest, CloseImageBoxSetsTheLinkKindAndRefillsTheOtherWindows)
{
  Settings.ImagePage.LinkType = iltNextImage;
  OpenStyleWindow(gsPopup);
  TFormPopupStyleOptions *w = FormPopupStyleOptions;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->CBImageCloses->isChecked());
  w->CBImageCloses->setChecked(true);
  EXPECT_EQ(Settings.ImagePage.LinkType, iltCloseWindow);
  // Unticking does not bring back the earlier link to the next image. The box knows two states, so
  // off means no link at all.
  w->CBImageCloses->setChecked(false);
  EXPECT_EQ(Settings.ImagePage.LinkType, iltNone);

  // The refill reaches an open window by its caption.
  Settings.PopupImagePageCloseText = QStringLiteral("Bye");
  RefillOptionWindow("Popup Options");
  EXPECT_EQ(w->EditCloseText->text(), QStringLiteral("Bye"));
  // A caption that no open window has must simply be passed over.
  RefillOptionWindow("No such window");

  // An open image pages window shows the new link kind at once.
  TFormImagePagesAdv *lPages = ShowFormImagePagesAdv(fForm);
  ASSERT_NE(lPages, nullptr);
  // The box was unticked above, so this is a real change. It has to reach the other window without
  // a refill by the test.
  w->CBImageCloses->setChecked(true);
  EXPECT_EQ(lPages->CBLinkTo->currentText(), QStringLiteral("Close window"));
}

TEST_F(FrmGalleryStyleTest, SlideShowWindowKeepsTheDelayInRangeAndCouplesWithNavigation)
{
  Settings.AddSlideShow = true;
  Settings.SlideShowDelay = 5;
  Settings.SlideShowAddStartStop = false;
  fForm->SetGUI();
  // The navigation window is opened before the slide show window, so that it is already there when
  // the Start/Stop box changes.
  ShowFormNavigation(fForm, true);
  ASSERT_NE(FormNavigation, nullptr);
  ASSERT_TRUE(fForm->ButtonSlideShowOptions->isEnabled());
  fForm->ButtonSlideShowOptions->click();
  TFormSlideShow *w = FormSlideShow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SEDelay->value(), 5);
  // Pairs of typed and stored delay. The range is 1 to 60: 0 is raised to 1, 61 is lowered to 60,
  // and 12 passes unchanged.
  for (const auto &[lTyped, lStored] : {std::pair{0, 1}, std::pair{61, 60}, std::pair{12, 12}}) {
    w->SEDelay->setValue(lTyped);
    EXPECT_EQ(Settings.SlideShowDelay, lStored) << lTyped;
  }
  w->EditStatusStopped->clear();
  EXPECT_EQ(Settings.SlideShowStatusStopped, QString());

  // Ticking Start/Stop says where its options are, every time; the navigation list follows at once.
  QListWidgetItem *lItem = FormNavigation->ImagePages->ListItems->item(1);
  ASSERT_EQ(lItem->text(), QStringLiteral("Slideshow Start/Stop"));
  fDialogs.Push(mrOk);
  w->CBAddStartStop->setChecked(true);
  EXPECT_TRUE(Settings.SlideShowAddStartStop);
  EXPECT_EQ(lItem->checkState(), Qt::Checked);
  // Unticking gives no message. That is why two answers are queued for three changes, and why the
  // count below is 2.
  w->CBAddStartStop->setChecked(false);
  EXPECT_EQ(lItem->checkState(), Qt::Unchecked);
  fDialogs.Push(mrOk);
  w->CBAddStartStop->setChecked(true);
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_EQ(fDialogs.Asked[1].Msg,
            QStringLiteral("You can set Start/Stop button options in the Navigation Options Window."));

  // Every click on "Add slideshow" closes the window; unticked, its button is off.
  fForm->CBAddSlideShow->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormSlideShow, nullptr);
  EXPECT_FALSE(Settings.AddSlideShow);
  EXPECT_FALSE(fForm->ButtonSlideShowOptions->isEnabled());
}

TEST_F(FrmGalleryStyleTest, TheSharedRememberedFlagReopensTheWindowOfTheStyleOnly)
{
  // Each case gives the style, then whether the frames window and the popup window should open.
  // Both share one flag, so the style has to decide between them, and a lightbox opens neither.
  for (const auto &[lStyle, lFrames, lPopup] :
       {std::tuple{gsPopup, false, true}, std::tuple{gsFrames, true, false}, std::tuple{gsLightbox, false, false}}) {
    Settings.GalleryStyle = lStyle;
    // Set again in each round, because storing the visible windows overwrites it. For the lightbox
    // no window is open, so the flag must go from true to false.
    Settings.FormGalleryStyleVisible = true;
    ReopenRememberedOptionWindows(fForm);
    EXPECT_EQ(FormGalleryStyle != nullptr, lFrames) << int(lStyle);
    EXPECT_EQ(FormPopupStyleOptions != nullptr, lPopup) << int(lStyle);
    StoreVisibleOptionWindows();
    EXPECT_EQ(Settings.FormGalleryStyleVisible, lFrames || lPopup) << int(lStyle);
    // Closing the window and flushing its deletion resets the global pointers, so that the next
    // style doesn't find a window left over from this one.
    for (TOptionWindow *w : std::initializer_list<TOptionWindow *>{FormGalleryStyle, FormPopupStyleOptions})
      if (w)
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
