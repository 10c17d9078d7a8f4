// The scrolling credits: the steps until the text has run out, the faded
// edges, and the about box starting them over a second later.

#include "designer/ScrollingText.h"
#include "designer/FrmAbout.h"
#include "designer/ScrollingTextSteps.h"

#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ScrollingTextSteps, TextStartsBelowAndRunsOutAfterHeightPlusAllLines)
{
  struct TCase {
    int Height, LineHeight, Lines;
  };
  for (const TCase c : {TCase{83, 13, 5}, TCase{83, 13, 1}, TCase{83, 13, 0}, TCase{20, 7, 3}}) {
    TScrollingTextSteps s{c.Height, c.LineHeight, c.Lines};
    s.GoToBegin();
    EXPECT_EQ(s.fLineYOffset, -c.Height);
    EXPECT_EQ(s.fTopLine, 0);
    // An empty text runs out once a line's height has passed the top.
    const int lSteps = c.Height + c.LineHeight * std::max(c.Lines, 1);
    for (int i = 1; i < lSteps; ++i)
      ASSERT_FALSE(s.ScrollOnePixel()) << c.Height << "/" << c.LineHeight << "/" << c.Lines << " step " << i;
    EXPECT_TRUE(s.ScrollOnePixel());
  }
}

TEST(ScrollingTextSteps, FadedRowsMixPaintIntoBackground)
{
  QImage lBackground(4, 83, QImage::Format_ARGB32);
  lBackground.fill(qRgba(0, 0, 0, 200));
  QImage lPaint(4, 83, QImage::Format_ARGB32);
  lPaint.fill(qRgba(255, 255, 255, 255));
  AddFadeEffect(lPaint, lBackground, 20);
  EXPECT_EQ(lPaint.pixel(1, 0), qRgba(0, 0, 0, 255));  // only background; alpha untouched
  EXPECT_EQ(lPaint.pixel(1, 82), qRgba(0, 0, 0, 255)); // the last row too
  EXPECT_EQ(lPaint.pixel(1, 10), qRgba(128, 128, 128, 255));
  EXPECT_EQ(lPaint.pixel(1, 72), qRgba(128, 128, 128, 255));
  EXPECT_EQ(lPaint.pixel(1, 40), qRgba(255, 255, 255, 255)); // the middle is not faded

  // Too low for two faded edges: nothing changes.
  QImage lLow(4, 39, QImage::Format_ARGB32);
  lLow.fill(Qt::white);
  const QImage lBefore = lLow;
  QImage lLowBackground(4, 39, QImage::Format_ARGB32);
  lLowBackground.fill(Qt::black);
  AddFadeEffect(lLow, lLowBackground, 20);
  EXPECT_EQ(lLow, lBefore);
}

TEST(ScrollingText, CreditsStartOverASecondAfterTheyRanOut)
{
  TFormAbout lBox(nullptr);
  TScrollingText *t = lBox.ScrollingText;
  EXPECT_EQ(t->size(), QSize(285, 83));
  t->SetLines({});
  t->Start();
  ASSERT_TRUE(t->Running());
  const int lSteps = t->height() + t->Position().LineHeight;
  for (int i = 0; i < lSteps; ++i)
    t->ScrollOnePixel();
  EXPECT_FALSE(t->Running());
  EXPECT_TRUE(lBox.TimerScroll->isActive());
  EXPECT_EQ(lBox.TimerScroll->interval(), 1000);
  EXPECT_TRUE(lBox.TimerScroll->isSingleShot());

  // The same lines again ask for no repaint.
  t->SetLines({QStringLiteral("a")});
  const int lRepaints = t->RepaintRequests();
  t->SetLines({QStringLiteral("a")});
  EXPECT_EQ(t->RepaintRequests(), lRepaints);
}
