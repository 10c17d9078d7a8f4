/*
 * Checks how questions reach the user and how answers come back, through whichever dialog service
 * is installed: a scripted one, one for unattended runs, or the real message box. A scope object
 * installs a service for its lifetime. Tests of the real box queue a click beforehand, because the
 * call that shows it blocks until it is closed.
 */
#include "core/twshared/twdialogs.h"
#include "common/TestUtil.h"
#include "core/twshared/TwWindowHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CondMessageDlg, CheckBoxTextDefaultsAndItsStateComesBack)
{
  TScriptedDialogService lService;
  TScopedDialogService lScope(&lService);
  // Scripts the next answer: the button and the state in which the check box is left.
  lService.Push(mrNo, true);
  bool lCond = false;
  EXPECT_EQ(CondMessageDlg("Go on?", mtConfirmation, MsgDlgButtons({mbYes, mbNo}), lCond), mrNo);
  EXPECT_TRUE(lCond);
  ASSERT_EQ(lService.Asked.size(), 1u);
  EXPECT_EQ(lService.Asked[0].CheckMsg, "Don't ask again");
  EXPECT_TRUE(lService.Asked[0].HasCheckBox);
  EXPECT_FALSE(lService.Asked[0].CheckState);

  lService.Push(mrOk, false);
  // The variable works both ways: its value goes in as the initial tick, and the answer's state
  // overwrites it.
  lCond = true;
  CondMessageDlg("x", mtWarning, MsgDlgButtons({mbOK}), lCond, "Always proceed");
  EXPECT_EQ(lService.Asked[1].CheckMsg, "Always proceed");
  EXPECT_TRUE(lService.Asked[1].CheckState);
  EXPECT_FALSE(lCond);
}

TEST(DialogService, UnattendedAnswersOkBeforeYesElseNone)
{
  struct {
    TMsgDlgButtons Buttons;
    TModalResult Expected;
  } const kCases[] = {
      {MsgDlgButtons({mbYes, mbNo, mbCancel}), mrYes},
      {MsgDlgButtons({mbOK, mbCancel}), mrOk},
      {MsgDlgButtons({mbYes, mbOK}), mrOk},
      {MsgDlgButtons({mbNo}), mrNone},
      {0, mrNone},
  };
  std::vector<TModalResult> lLogged;
  // The callback receives each answer given without a user; the count below shows that every
  // question is reported once, also those answered mrNone.
  TUnattendedDialogService lService([&](TModalResult a, const TDialogRequest &) { lLogged.push_back(a); });
  TScopedDialogService lScope(&lService);
  for (const auto &c : kCases) {
    bool lCond = false;
    EXPECT_EQ(CondMessageDlg("q", mtConfirmation, c.Buttons, lCond), c.Expected);
    EXPECT_FALSE(lCond);
  }
  ASSERT_EQ(lLogged.size(), std::size(kCases));
  EXPECT_EQ(lLogged[0], mrYes);
}

TEST(DialogService, WithoutWindowsAQuestionCountsAsClosedUnanswered)
{
  // Kept so that the hook cleared below can be restored for later tests.
  TDialogService *const lBox = TwWindowHooks().MessageBox;
  ASSERT_NE(lBox, nullptr);
  {
    TScriptedDialogService lService;
    TScopedDialogService lScope(&lService);
  }
  EXPECT_EQ(&DialogService(), lBox); // a service's end brings the box back

  TwWindowHooks().MessageBox = nullptr;
  // Unlike an unattended run, no button is pressed on the user's behalf: the result is mrCancel
  // where Cancel is offered and mrNone otherwise, even with OK as the only button.
  const struct {
    TMsgDlgButtons Buttons;
    TModalResult Expected;
  } kCases[] = {
      {MsgDlgButtons({mbYes, mbNo}), mrNone},
      {MsgDlgButtons({mbOK, mbCancel}), mrCancel},
      {MsgDlgButtons({mbYes, mbNo, mbCancel}), mrCancel},
      {MsgDlgButtons({mbOK}), mrNone},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(MessageDlg("Delete everything?", mtConfirmation, c.Buttons), c.Expected);
  TwWindowHooks().MessageBox = lBox;
}

TEST(DialogService, RealMessageBoxShowsTheCheckBoxAndReturnsThePressedButton)
{
  // Must be queued before the dialog call. It fires inside the box's own event loop, when the box
  // is the active modal widget.
  QTimer::singleShot(0, [] {
    auto *lBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(lBox, nullptr);
    ASSERT_NE(lBox->checkBox(), nullptr);
    EXPECT_EQ(lBox->checkBox()->text(), "Don't ask again");
    // The tick has to be set before the click, which closes the box and lets the call return.
    lBox->checkBox()->setChecked(true);
    lBox->button(QMessageBox::No)->click();
  });
  bool lCond = false;
  EXPECT_EQ(CondMessageDlg("Real box", mtWarning, MsgDlgButtons({mbYes, mbNo}), lCond), mrNo);
  EXPECT_TRUE(lCond);
}

// Enter answers one question, never "Yes to All" for every file to come, and
// where the asker names the answer (No, before a picture loses edges), that.
TEST(DialogService, EnterAnswersTheQuestionAskedOrTheAnswerTheAskerNamed)
{
  // A Default of -1 names no answer, and the choice then follows the kind of button rather than
  // its position: Yes wins over an earlier Yes to All, and OK over an earlier Yes.
  const struct {
    const char *Case;
    TMsgDlgButtons Buttons;
    int32_t Default;
    int Expected;
  } kCases[] = {
      {"yes to all first", MsgDlgButtons({mbYesToAll, mbYes, mbNo, mbNoToAll, mbCancel}), -1, mrYes},
      {"ok before yes", MsgDlgButtons({mbYes, mbOK}), -1, mrOk},
      {"retry", MsgDlgButtons({mbAbort, mbRetry, mbIgnore}), -1, mrRetry},
      {"the asker's no", MsgDlgButtons({mbYes, mbNo}), mbNo, mrNo},
      {"the asker's no among three", MsgDlgButtons({mbYes, mbNo, mbCancel}), mbNo, mrNo},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Case);
    QTimer::singleShot(0, [] {
      auto *lBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      ASSERT_NE(lBox, nullptr);
      ASSERT_NE(lBox->defaultButton(), nullptr);
      // Clicking the default button has the same effect as pressing Enter, without depending on
      // keyboard focus.
      lBox->defaultButton()->click();
    });
    TDialogRequest lRequest;
    lRequest.Msg = QStringLiteral("Replace?");
    lRequest.DlgType = mtConfirmation;
    lRequest.Buttons = c.Buttons;
    lRequest.DefaultButton = c.Default;
    EXPECT_EQ(DialogService().Show(lRequest), c.Expected);
  }
}
