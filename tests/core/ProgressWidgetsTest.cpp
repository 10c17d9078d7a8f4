/*
 * Checks the progress controls: the colour arithmetic, a single bar with a colour history, a panel
 * with one bar per thread, and the progress window that handles events while work runs. The
 * drawing tests render a widget into an image and compare single pixels, so they depend on exact
 * sizes and rounding. The window tests queue a key, a close or a call, let SetPosition process it,
 * and then look at flags and at QPointers that turn null when a window is deleted.
 */
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwCloseOnEscapeUI.h"
#include "core/twshared/threadsprogress.h"
#include "core/twshared/twProgressBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The bar takes its colours with red in the lowest byte, the reverse of QRgb: kWinRed 0x0000FF is
// drawn as 0xFF0000.
constexpr int32_t kWinRed = 0x0000FF, kWinBlue = 0xFF0000, kWinGreen = 0x00FF00;

// Grabbing renders the widget even when it was never shown. The mask removes the alpha byte so
// that results compare with plain RGB values.
QRgb PixelAt(QWidget &aWidget, int x, int y)
{
  return aWidget.grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// The unfilled part is compared with the palette, so the tests do not depend on a particular
// style.
QRgb ButtonFace(const QWidget &aWidget)
{
  return aWidget.palette().color(QPalette::Button).rgb() & 0xFFFFFF;
}

} // namespace

TEST(ProgressWidgetsTest, LightenAndDarkenMoveEachColourByteAndKeepTheFourth)
{
  // Amounts are percentages. Lightening 0x00 by 50 gives 127.5, rounded to 0x80; darkening 0xFF by
  // 15 gives 216.75, rounded to 0xD9. At 100 the three low bytes reach 0xFF or 0x00, while the top
  // byte 0x7F stays.
  const struct {
    uint32_t Color;
    int Amount;
    uint32_t Lighter, Darker;
  } kCases[] = {
      {0x00000000, 50, 0x00808080, 0x00000000},
      {0xFFFFFFFF, 15, 0xFFFFFFFF, 0xFFD9D9D9},
      {0x12345678, 0, 0x12345678, 0x12345678},
      {0x7F0A64C8, 100, 0x7FFFFFFF, 0x7F000000},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(LightenColor(c.Color, c.Amount), c.Lighter) << std::hex << c.Color;
    EXPECT_EQ(DarkenColor(c.Color, c.Amount), c.Darker) << std::hex << c.Color;
  }
}

TEST(ProgressWidgetsTest, ColourHistoryKeepsRisingPointsAndIsDrawnAsStored)
{
  QWidget lParent;
  TtwProgressBar lBar(&lParent);
  lBar.resize(150, 20);
  lBar.SetColorProgress(30, kWinRed);
  lBar.SetColorProgress(60, kWinBlue);
  // 50 lies below the last point at 60, so it moves the position but adds no point, and green
  // appears nowhere. The first call had also added a starting point at 0 in its own colour.
  lBar.SetColorProgress(50, kWinGreen);
  EXPECT_EQ(lBar.Position(), 50);
  EXPECT_EQ(lBar.ProgressColors(), (QVector<TProgressItem>{{0, kWinRed}, {30, kWinRed}, {60, kWinBlue}}));

  // Fill area x 1..148: 30 ends at x 45, 60 at x 90; the bottom row has the colour itself.
  const int lBottom = 18;
  // The fill has 148 pixels for 100 steps: 30 gives 44.4, so red covers x 1 to 44; 60 gives 88.8,
  // rounded to 89, so blue runs to x 89. The position of 50 alone would end at x 74.
  EXPECT_EQ(PixelAt(lBar, 20, lBottom), 0xFF0000u);
  EXPECT_EQ(PixelAt(lBar, 44, lBottom), 0xFF0000u);
  EXPECT_EQ(PixelAt(lBar, 45, lBottom), 0x0000FFu);
  EXPECT_EQ(PixelAt(lBar, 89, lBottom), 0x0000FFu) << "drawn beyond the position";
  EXPECT_EQ(PixelAt(lBar, 90, lBottom), ButtonFace(lBar));
  EXPECT_EQ(PixelAt(lBar, 20, 1), 0xFF8080u) << "the top row is half-way to white";
  EXPECT_EQ(PixelAt(lBar, 0, 0), 0u) << "black frame";

  lBar.SetPosition(0);
  EXPECT_EQ(lBar.ProgressColors().size(), 3) << "kept until the bar leaves its minimum";
  lBar.SetPosition(10);
  EXPECT_TRUE(lBar.ProgressColors().isEmpty());
  // 10 gives 14.8, rounded to 15 pixels, so x 10 is filled and x 20 is bare.
  EXPECT_EQ(PixelAt(lBar, 10, lBottom), 0x99FF99u) << "the bar's own colour";
  EXPECT_EQ(PixelAt(lBar, 20, lBottom), ButtonFace(lBar));
}

TEST(ProgressWidgetsTest, AnEmptyRangeDrawsNoFill)
{
  QWidget lParent;
  TtwProgressBar lBar(&lParent);
  lBar.resize(150, 20);
  // The range has no length now, so there is nothing to scale the position by.
  lBar.SetMax(0);
  lBar.SetPosition(5);
  EXPECT_EQ(PixelAt(lBar, 10, 10), ButtonFace(lBar));
}

TEST(ProgressWidgetsTest, ControlsNeedAParent)
{
  // Written out because the message is compared as well, which EXPECT_THROW does not do. The
  // failure line is reached only if the constructor returns.
  try {
    TtwProgressBar lBar(nullptr);
    ADD_FAILURE();
  } catch (const std::invalid_argument &e) {
    EXPECT_STREQ(e.what(), "TtwProgressBar needs to have a TWinControl as parent.");
  }
  EXPECT_THROW(TThreadsProgressPanel(nullptr), std::invalid_argument);
}

TEST(ProgressWidgetsTest, ThreadBarsShowTheirTextUntilEnabled)
{
  QWidget lParent;
  TThreadsProgressPanel lPanel(&lParent);
  lPanel.resize(200, 10);
  lPanel.FitHeight();
  EXPECT_EQ(lPanel.height(), lPanel.ItemHeight()) << "no bars: one bar high";

  // Unlike the single bar's colours, these have red above blue with alpha on top: 0xFF0000FF is
  // opaque blue.
  TThreadProgressItem *a = lPanel.Add(11, QString(), 0xFF0000FF);
  TThreadProgressItem *b = lPanel.Add(12, QString(), 0xFFFFFFFF);
  lPanel.FitHeight();
  EXPECT_EQ(lPanel.height(), 2 * lPanel.ItemHeight());
  EXPECT_FALSE(a->Enabled());
  EXPECT_EQ(b->BGColorDark(), 0xFFD9D9D9u);
  EXPECT_EQ(lPanel.GetItemByThreadID(12), b);
  EXPECT_EQ(lPanel.GetItemIndex(b), 1);

  const int h = lPanel.ItemHeight();
  const int lBarBottom = h - 3; // 2 pixels off the slot, then the frame
  // The bar has been added but not enabled, so its area still shows the background.
  EXPECT_EQ(PixelAt(lPanel, 100, lBarBottom - 1), ButtonFace(lPanel));
  a->SetEnabled(true);
  // Half of the 200 pixels: x 50 falls inside the progress strip and x 150 beyond it, which lets
  // the checks below compare the two.
  a->SetProgress100(50);
  lPanel.InvalidateItem(a);
  // From the light colour at the top to the base colour at the bottom, inside the frame.
  const QRgb lTop = PixelAt(lPanel, 150, 3), lLow = PixelAt(lPanel, 150, lBarBottom - 1);
  EXPECT_EQ(qBlue(lTop), 255);
  EXPECT_EQ(qBlue(lLow), 255);
  // Blue is full in both the light and the base colour, so the fade shows only in the red byte.
  EXPECT_GT(qRed(lTop), 0x70);
  EXPECT_LT(qRed(lLow), 0x10);
  EXPECT_EQ(PixelAt(lPanel, 50, 3), DarkenColor(0xFF0000FF, 15) & 0xFFFFFF) << "progress strip";
  EXPECT_EQ(PixelAt(lPanel, 50, 7), PixelAt(lPanel, 150, 7)) << "the strip is 4 pixels high";
  EXPECT_EQ(PixelAt(lPanel, 0, 2), 0u) << "frame";

  lPanel.DeleteByThreadID(11);
  // No bar has this id, and the call changes nothing: the count drops by one for the two
  // deletions.
  lPanel.DeleteByThreadID(99);
  EXPECT_EQ(lPanel.Count(), 1);
  EXPECT_EQ(lPanel.GetItemIndex(a), -1);
  lPanel.Clear();
  EXPECT_EQ(lPanel.GetItemByThreadID(12), nullptr);
}

TEST(ProgressWidgetsTest, ProgressWindowProcessesEventsOnlyOnChange)
{
  QWidget lOwner;
  TFormProgress lForm(&lOwner, true);
  EXPECT_FALSE(lForm.Canceled());
  EXPECT_EQ(lForm.LabelCaption(), "");
  EXPECT_EQ(lForm.windowTitle(), "Progress");
  EXPECT_EQ(lForm.parentWidget(), &lOwner);

  bool lHandled = false;
  // A queued call runs only when events are processed, so lHandled tells whether an update did
  // that.
  QMetaObject::invokeMethod(
      qApp, [&lHandled] { lHandled = true; }, Qt::QueuedConnection);
  // Position 0 and an empty caption are what the window already has, so neither call counts as a
  // change.
  lForm.SetPosition(0);
  lForm.SetLabelCaption("");
  EXPECT_FALSE(lHandled) << "no change, no event processing";
  lForm.SetPosition(5);
  EXPECT_TRUE(lHandled);
  EXPECT_EQ(lForm.ProgressBar->Position(), 5);

  lForm.ButtonCancel->click();
  EXPECT_TRUE(lForm.Canceled());
  TFormProgress lPlain(nullptr, false);
  // The window was never shown, so isVisible would be false for any button; isHidden tells that
  // this one was hidden explicitly.
  EXPECT_TRUE(lPlain.ButtonCancel->isHidden());
}

// The work runs between the progress window's updates; each update serves
// that window alone. A key or a close during an update: the progress
// window's own Escape or close is its Cancel and it stays; another window
// takes no key, and one asked to close closes once the work is over.
TEST(ProgressWidgetsTest, AnUpdateServesOnlyTheProgressWindow)
{
  enum TTarget { tProgress, tOwner, tOther };
  enum TAsk { aEscape, aClose };
  // The last two flags are expected results. ClosedAfterTheWork is checked only for the owner and
  // the other window, since the test deletes the progress window itself.
  const struct {
    const char *Name;
    bool CancelAllowed;
    TTarget Target;
    TAsk Ask;
    bool Canceled, ClosedAfterTheWork;
  } kCases[] = {
      {"Escape on the progress window", true, tProgress, aEscape, true, false},
      {"closing the progress window", true, tProgress, aClose, true, false},
      {"Escape where there is no Cancel", false, tProgress, aEscape, false, false},
      {"closing the window the progress stays above", true, tOwner, aClose, false, true},
      {"Escape in another window that closes on it", true, tOther, aEscape, false, false},
      {"closing another window", true, tOther, aClose, false, true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    auto *lOwner = new QWidget;
    auto *lOther = new QWidget;
    for (QWidget *w : {lOwner, lOther}) {
      // A close that goes through also deletes the window, so a null QPointer shows it.
      w->setAttribute(Qt::WA_DeleteOnClose);
      CloseOnEscape(w);
      w->show();
    }
    const QPointer<QWidget> lOwnerAlive(lOwner), lOtherAlive(lOther);
    const QPointer<TFormProgress> lProgress(new TFormProgress(lOwner, c.CancelAllowed));
    lProgress->show();
    QWidget *lTarget = c.Target == tProgress ? static_cast<QWidget *>(lProgress) : c.Target == tOwner ? lOwner : lOther;
    const QPointer<QWidget> lTargetAlive(lTarget);
    // The key or the close is only queued here, so it is waiting when the first update processes
    // events.
    if (c.Ask == aEscape)
      QCoreApplication::postEvent(lTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    else
      QTimer::singleShot(0, lTarget, [lTarget] { lTarget->close(); });
    // A few steps of work, each with its update.
    for (int i = 1; i <= 3; ++i) {
      lProgress->SetPosition(i);
      if (!c.CancelAllowed)
        QCoreApplication::processEvents(); // the key comes to it between the steps
      ASSERT_TRUE(lProgress) << "the progress window went during the work";
      EXPECT_TRUE(lProgress->isVisible());
      ASSERT_TRUE(lTargetAlive) << "closed under the waiting work";
      EXPECT_TRUE(lTarget->isVisible());
    }
    EXPECT_EQ(lProgress->Canceled(), c.Canceled);
    // The work is over: its frame frees the progress window, then the main loop runs.
    delete lProgress.data();
    // processEvents does not carry out deferred deletions, so these are sent separately. Several
    // rounds leave time for a postponed close and the deletion that follows it.
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (c.Target != tProgress) {
      EXPECT_EQ(!lTargetAlive, c.ClosedAfterTheWork);
    }
    // A window that has closed left a null pointer here, and deleting null does nothing.
    delete lOwnerAlive.data();
    delete lOtherAlive.data();
  }
}

// Work started from a modal window (the import wizard) shows its progress
// above it: an ownerless progress window there would be blocked, Cancel and all.
TEST(ProgressWidgetsTest, WithoutAnOwnerItStaysAboveTheModalWindow)
{
  QDialog lWizard;
  lWizard.setModal(true);
  lWizard.show();
  // Declared after the wizard and so destroyed before it; otherwise its parent would delete an
  // object that lives on the stack.
  TFormProgress lProgress(nullptr, true);
  EXPECT_EQ(lProgress.parentWidget(), &lWizard);
  // With the wizard hidden there is no modal window to stay above, so the next progress window
  // gets no parent.
  lWizard.hide();
  TFormProgress lFree(nullptr, true);
  EXPECT_EQ(lFree.parentWidget(), nullptr);
}
