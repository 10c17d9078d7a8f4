// The zoomable image view: zoom steps and their animation, the point kept
// under the cursor, fit mode, flattening, the middle button, transitions,
// zooming onto a selection; and the selection's geometry rules and drags.
// Views are checked by their grabbed pixels on the offscreen platform.

#include "ImagingTestUtil.h"
#include "common/TestUtil.h"

#include "imaging/twImageViewer/twImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

constexpr TColor32 kRed = Color32(255, 0, 0), kBlue = Color32(0, 0, 255);

template <typename F> bool WaitUntil(F aDone, int aMilliseconds = 5000)
{
  QElapsedTimer t;
  t.start();
  while (!aDone()) {
    if (t.elapsed() > aMilliseconds)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The transition and zoom under way run to their end, frame by frame.
void RunAnimations(TtwImage &aView)
{
  EXPECT_TRUE(WaitUntil([&] { return !aView.Animating(); }, 10000));
}

TBitmap32 Pattern(int aWidth, int aHeight)
{
  TBitmap32 b;
  b.TakeImage(PatternImage(aWidth, aHeight));
  return b;
}

void Mouse(TtwImage &aView, QEvent::Type aType, QPoint aPos, Qt::MouseButton aButton = Qt::LeftButton,
           Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
{
  const Qt::MouseButtons lButtons = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(aButton);
  QMouseEvent e(aType, QPointF(aPos), QPointF(aView.viewport()->mapToGlobal(aPos)),
                aType == QEvent::MouseMove ? Qt::NoButton : aButton, lButtons, aModifiers);
  QCoreApplication::sendEvent(aView.viewport(), &e);
}

void Drag(TtwImage &aView, QPoint aFrom, QPoint aTo, Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
{
  Mouse(aView, QEvent::MouseButtonPress, aFrom, Qt::LeftButton, aModifiers);
  Mouse(aView, QEvent::MouseMove, (aFrom + aTo) / 2, Qt::LeftButton, aModifiers);
  Mouse(aView, QEvent::MouseMove, aTo, Qt::LeftButton, aModifiers);
  Mouse(aView, QEvent::MouseButtonRelease, aTo, Qt::LeftButton, aModifiers);
}

QColor PixelAt(QWidget &aWidget, QPoint aPos)
{
  return aWidget.grab().toImage().pixelColor(aPos);
}

class ImageViewTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fView.resize(400, 300);
    fView.show();
  }
  // Shows the picture at once (no transition, fitted).
  void Show(const TBitmap32 &aBitmap)
  {
    fView.Load(aBitmap, laNone, false);
    fView.ZoomFitNoAnimation();
  }
  TtwImage fView;
};

} // namespace

TEST(ImageViewZoomSteps, StepsCountFromTheTargetAndStopAtTheEnds)
{
  const struct {
    int Target;
    bool Small, In;
    int Expected;
  } kCases[] = {{100, false, true, 150},   {100, true, true, 125}, {100, false, false, 70},   {100, true, false, 85},
                {5000, false, true, 5000}, {5, false, false, 5},   {4999, false, true, 5000}, {6, false, false, 5},
                {6000, true, false, 5000}, {1, false, true, 5},    {73, true, true, 85}};
  for (const auto &c : kCases)
    EXPECT_EQ(c.In ? NextZoomIn(c.Target, c.Small) : NextZoomOut(c.Target, c.Small), c.Expected)
        << c.Target << (c.In ? " in" : " out") << (c.Small ? " fine" : " coarse");
  QStringList lValues;
  TtwImage::GetZoomValues(lValues);
  EXPECT_EQ(lValues.size(), 15);
  EXPECT_EQ(lValues.front(), "5");
  EXPECT_EQ(lValues.back(), "5000");
}

TEST_F(ImageViewTest, AnimatedZoomReachesTheTargetAndRepeatedStepsAccumulate)
{
  Show(Pattern(800, 600));
  fView.SetZoom(100);
  std::vector<int> lReported;
  fView.OnZoom = [&](TtwImage *, int z) { lReported.push_back(z); };
  fView.ZoomIn(zcWindow, false);
  fView.ZoomIn(zcWindow, false); // while the first runs: 150, then 200
  EXPECT_EQ(fView.ZoomTarget(), 200);
  RunAnimations(fView);
  EXPECT_EQ(fView.Zoom(), 200);
  ASSERT_FALSE(lReported.empty());
  EXPECT_EQ(lReported.back(), 200);
  fView.ZoomOut(zcWindow, true);
  RunAnimations(fView);
  EXPECT_EQ(fView.Zoom(), 175);
}

TEST_F(ImageViewTest, ZoomingKeepsThePicturePointUnderTheCursor)
{
  Show(Pattern(1600, 1200));
  fView.SetZoom(100);
  const QPoint lCursor(97, 211);
  Mouse(fView, QEvent::MouseMove, lCursor, Qt::NoButton);
  const QPoint lBefore = fView.ScreenToImage(lCursor);
  fView.ZoomIn(zcCursor, false);
  RunAnimations(fView);
  ASSERT_EQ(fView.Zoom(), 150);
  const QPoint lAfter = fView.ScreenToImage(lCursor);
  EXPECT_LE(std::abs(lAfter.x() - lBefore.x()), 1);
  EXPECT_LE(std::abs(lAfter.y() - lBefore.y()), 1);

  // A cursor outside the view keeps the window centre instead.
  Mouse(fView, QEvent::MouseMove, QPoint(-20, 5), Qt::NoButton);
  const QPoint lCentre(fView.viewport()->width() / 2, fView.viewport()->height() / 2);
  const QPoint lCentreBefore = fView.ScreenToImage(lCentre);
  fView.ZoomOut(zcCursor, false);
  RunAnimations(fView);
  const QPoint lCentreAfter = fView.ScreenToImage(lCentre);
  EXPECT_LE(std::abs(lCentreAfter.x() - lCentreBefore.x()), 1);
  EXPECT_LE(std::abs(lCentreAfter.y() - lCentreBefore.y()), 1);
}

TEST_F(ImageViewTest, FitReduceOnlyShowsASmallPictureCentredAtFullSize)
{
  fView.Color = 0x00FF00; // green (red in the low byte)
  Show(FlatBitmap(40, 20, kRed));
  EXPECT_TRUE(fView.AutoFit());
  EXPECT_EQ(fView.Zoom(), 100);
  const QSize c = fView.viewport()->size();
  const TRect d = fView.PaintInfo().RectDestination;
  EXPECT_EQ(d.Left, (c.width() - 40) / 2);
  EXPECT_EQ(d.Top, (c.height() - 20) / 2);
  EXPECT_EQ(PixelAt(fView, QPoint(c.width() / 2, c.height() / 2)), QColor(255, 0, 0));
  EXPECT_EQ(PixelAt(fView, QPoint(2, 2)), QColor(0, 255, 0));

  // A large picture shrinks to the view and the zoom reports it.
  Show(FlatBitmap(4000, 1000, kBlue));
  EXPECT_EQ(RectWidth(fView.PaintInfo().RectDestination), c.width());
  EXPECT_EQ(fView.Zoom(), MulDiv(c.width(), 100, 4000));
}

TEST_F(ImageViewTest, TransparencyIsFlattenedOntoTheTransparentColour)
{
  TBitmap32 b = FlatBitmap(2, 1, Color32(255, 0, 0, 128));
  TtwImage::RemoveTransparency(b, Color32(255, 255, 255));
  EXPECT_EQ(b.Pixel(0, 0), Color32(255, 127, 127, 255));
  fView.TransparentColor = 0xFFFFFF;
  Show(FlatBitmap(10, 10, Color32(255, 0, 0, 128)));
  EXPECT_EQ(fView.Bitmap().Pixel(5, 5), Color32(255, 127, 127, 255));
}

TEST_F(ImageViewTest, MiddleClickFitsAtHundredPercentElseZoomsToHundredAroundTheCursor)
{
  Show(Pattern(1600, 1200));
  const QPoint lCursor(300, 100);
  Mouse(fView, QEvent::MouseMove, lCursor, Qt::NoButton);
  const QPoint lBefore = fView.ScreenToImage(lCursor);
  Mouse(fView, QEvent::MouseButtonPress, lCursor, Qt::MiddleButton);
  RunAnimations(fView);
  EXPECT_EQ(fView.Zoom(), 100);
  EXPECT_FALSE(fView.AutoFit());
  const QPoint lAfter = fView.ScreenToImage(lCursor);
  EXPECT_LE(std::abs(lAfter.x() - lBefore.x()), 1);
  EXPECT_LE(std::abs(lAfter.y() - lBefore.y()), 1);
  Mouse(fView, QEvent::MouseButtonRelease, lCursor, Qt::MiddleButton);

  Mouse(fView, QEvent::MouseButtonPress, lCursor, Qt::MiddleButton);
  RunAnimations(fView);
  EXPECT_TRUE(fView.AutoFit());
  EXPECT_EQ(fView.Zoom(), FitZoomValue({1600, 1200}, fView.viewport()->size(), true));
}

TEST_F(ImageViewTest, PanningMovesThePictureAndStopsAtItsEdges)
{
  fView.SetScrollBars(true);
  Show(Pattern(1600, 1200));
  fView.SetZoom(100);
  ASSERT_TRUE(fView.HScrollbarsVisible() && fView.VScrollbarsVisible());
  const QPoint lStart = fView.ScrollPos();
  Drag(fView, QPoint(200, 150), QPoint(150, 120));
  EXPECT_EQ(fView.ScrollPos(), lStart + QPoint(50, 30));
  for (int i = 0; i < 3; ++i)
    Drag(fView, QPoint(10, 10), QPoint(380, 280));
  EXPECT_EQ(fView.ScrollPos(), QPoint(0, 0));
  for (int i = 0; i < 6; ++i)
    Drag(fView, QPoint(380, 280), QPoint(10, 10));
  EXPECT_EQ(fView.ScrollPos(),
            QPoint(1600, 1200)
                - QPoint(RectWidth(fView.PaintInfo().RectSource), RectHeight(fView.PaintInfo().RectSource)));
}

TEST_F(ImageViewTest, SlideNextBringsTheNewPictureInFromTheRight)
{
  Show(FlatBitmap(400, 300, kRed));
  const QSize c = fView.viewport()->size();
  bool lSeenHalfway = false;
  fView.Load(FlatBitmap(400, 300, kBlue), laSlideNext, false);
  ASSERT_TRUE(fView.Loading());
  ASSERT_TRUE(WaitUntil([&] {
    if (!fView.Loading())
      return true;
    const QImage g = fView.grab().toImage();
    const QColor l = g.pixelColor(2, c.height() / 2), r = g.pixelColor(c.width() - 3, c.height() / 2);
    if (l == QColor(255, 0, 0) && r == QColor(0, 0, 255))
      lSeenHalfway = true;
    return false;
  }));
  EXPECT_TRUE(lSeenHalfway);
  EXPECT_TRUE(fView.AutoFit());
  EXPECT_EQ(PixelAt(fView, QPoint(c.width() / 2, c.height() / 2)), QColor(0, 0, 255));
}

TEST_F(ImageViewTest, AZoomSelectionClickedFillsTheViewNeverBeyond5000)
{
  Show(Pattern(4000, 3000));
  fView.Selection()->SetStyle(ssZoom);
  const QSize c = fView.viewport()->size();
  Drag(fView, QPoint(100, 100), QPoint(180, 150));
  ASSERT_TRUE(fView.Selection()->Visible());
  const TRect s = fView.Selection()->ImageRect();
  Mouse(fView, QEvent::MouseButtonPress, QPoint(140, 120));
  Mouse(fView, QEvent::MouseButtonRelease, QPoint(140, 120));
  EXPECT_FALSE(fView.Selection()->Visible());
  const int lExpected = std::min(MulDiv(c.width(), 100, RectWidth(s)), MulDiv(c.height(), 100, RectHeight(s)));
  EXPECT_LE(fView.Zoom(), lExpected);
  EXPECT_GE(fView.Zoom(), lExpected * 8 / 10);
  // The selection's centre is in view.
  const QPoint lCentre((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
  const TRect lSource = fView.PaintInfo().RectSource;
  EXPECT_TRUE(PointInRect(lSource, lCentre));

  // A tiny selection stops at 5000 percent.
  Show(Pattern(400, 300));
  fView.Selection()->SetImageRect({10, 10, 14, 14});
  fView.Selection()->SetVisible(true);
  const TRect t = fView.Selection()->ScreenRect;
  const QPoint lInside(t.Left, t.Top);
  Mouse(fView, QEvent::MouseButtonPress, lInside);
  Mouse(fView, QEvent::MouseButtonRelease, lInside);
  EXPECT_EQ(fView.Zoom(), 5000);
}

// Selection geometry -----------------------------------------------------------

TEST(SelectionGeometry, RatioRuleForEdgesAndCorners)
{
  const QSize lPicture(2000, 2000);
  // The right edge of a 300 x 100 frame dragged to width 450 at ratio 1.5.
  TRect r = LimitSelectionFrame({100, 100, 550, 200}, smtRight, lPicture, true, 1.5);
  EXPECT_EQ(r, (TRect{100, 100, 550, 400}));
  // The bottom-right corner of a 300 x 300 frame shrinks it to 300 x 200.
  r = LimitSelectionFrame({100, 100, 400, 400}, smtBottomRight, lPicture, true, 1.5);
  EXPECT_EQ(r, (TRect{100, 100, 400, 300}));
  // A corner whose height for the width exceeds the height moves the
  // vertical edge instead; top-left corners move top and left.
  r = LimitSelectionFrame({100, 100, 400, 200}, smtTopLeft, lPicture, true, 1.5);
  EXPECT_EQ(r, (TRect{250, 100, 400, 200}));
  // Kept inside: the right edge is put onto the picture and the height follows.
  r = LimitSelectionFrame({100, 100, 2600, 200}, smtRight, lPicture, true, 2.0);
  EXPECT_EQ(r, (TRect{100, 100, 2000, 1050}));
  // Unlocked: normalised and clipped.
  r = LimitSelectionFrame({500, 300, -20, 2500}, smtBottomRight, lPicture, false, 1.0);
  EXPECT_EQ(r, (TRect{0, 300, 500, 2000}));
}

TEST(SelectionGeometry, MovesKeepTheSizeAndStopAtThePictureEdges)
{
  const QSize lPicture(1000, 800);
  EXPECT_EQ(LimitSelectionFrame({-50, 10, 150, 110}, smtAll, lPicture, false, 1.0), (TRect{0, 10, 200, 110}));
  EXPECT_EQ(LimitSelectionFrame({900, 750, 1100, 850}, smtAll, lPicture, true, 1.5), (TRect{800, 700, 1000, 800}));
}

TEST(SelectionGeometry, HandleZonesAndDragFrames)
{
  const TRect s{100, 100, 300, 200};
  const struct {
    QPoint Point;
    TSelectionResizeType Expected;
  } kCases[] = {{{103, 103}, smtTopLeft},     {{297, 103}, smtTopRight}, {{103, 197}, smtBottomLeft},
                {{297, 197}, smtBottomRight}, {{200, 103}, smtTop},      {{200, 197}, smtBottom},
                {{103, 150}, smtLeft},        {{297, 150}, smtRight},    {{200, 150}, smtAll},
                {{300, 150}, smtNone},        {{99, 150}, smtNone}};
  for (const auto &c : kCases)
    EXPECT_EQ(SelectionHandleAt(s, c.Point), c.Expected) << c.Point.x() << "," << c.Point.y();
  EXPECT_EQ(DragSelectionFrame(s, smtAll, 5, -5), (TRect{105, 95, 305, 195}));
  EXPECT_EQ(DragSelectionFrame(s, smtTopRight, 5, -5), (TRect{100, 95, 305, 200}));
}

// Selection and marker on the view ---------------------------------------------

class SelectionTest : public ImageViewTest {
protected:
  void SetUp() override
  {
    ImageViewTest::SetUp();
    // 100 percent, centred: picture pixel = client pixel - origin.
    Show(FlatBitmap(300, 200, Color32(0, 0, 128)));
    fOrigin = QPoint(fView.PaintInfo().RectDestination.Left, fView.PaintInfo().RectDestination.Top);
    fView.Selection()->SetStyle(ssSizable);
    fView.OnSelected = [this](QObject *, const TRect &r) { fReported.push_back(r); };
  }
  QPoint At(int x, int y) const { return fOrigin + QPoint(x, y); }
  QPoint fOrigin;
  std::vector<TRect> fReported;
};

TEST_F(SelectionTest, DrawingResizingAndMovingWithTheMouse)
{
  Drag(fView, At(10, 10), At(110, 60));
  ASSERT_TRUE(fView.Selection()->Visible());
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{10, 10, 110, 60}));
  ASSERT_FALSE(fReported.empty());
  EXPECT_EQ(fReported.back(), (TRect{10, 10, 110, 60}));

  // A click without a move reports the selection unchanged.
  fReported.clear();
  Mouse(fView, QEvent::MouseButtonPress, At(50, 30));
  Mouse(fView, QEvent::MouseButtonRelease, At(50, 30));
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{10, 10, 110, 60}));
  ASSERT_EQ(fReported.size(), 1u);

  // The right edge with a locked ratio of 1.5 pulls the bottom along.
  fView.Selection()->SetImageRect({10, 10, 70, 50});
  fView.Selection()->SetAspectRatio(1.5);
  fView.Selection()->SetLockAspectRatio(true);
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{10, 10, 70, 50}));
  Drag(fView, At(68, 30), At(98, 30));
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{10, 10, 100, 70}));

  // Moved far left, it stops at the edge with its size.
  fView.Selection()->SetLockAspectRatio(false);
  Drag(fView, At(50, 40), At(-100, 40));
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{0, 10, 90, 70}));
}

TEST_F(SelectionTest, ShortDragsEscapeAndSettingByCode)
{
  fView.Selection()->SetImageRect({20, 20, 80, 80});
  fView.Selection()->SetVisible(true);
  // A new selection (Shift) released within the threshold draws nothing and
  // changes nothing: the selection stays, and nobody hears of it.
  fReported.clear();
  Drag(fView, At(150, 150), At(153, 152), Qt::ShiftModifier);
  EXPECT_TRUE(fView.Selection()->Visible());
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{20, 20, 80, 80}));
  EXPECT_TRUE(fReported.empty());

  // Partly outside: clipped; with a locked ratio: fitted inside at the ratio.
  fView.Selection()->SetImageRect({250, 150, 400, 260});
  fView.Selection()->SetVisible(true);
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{250, 150, 300, 200}));
  fView.Selection()->SetLockAspectRatio(true); // ratio 1.0: 50 x 50 already
  fView.Selection()->SetImageRect({100, 100, 400, 150});
  // The right edge leads: 300 x 300, cut at the right and then the bottom.
  EXPECT_EQ(fView.Selection()->ImageRect(), (TRect{100, 100, 200, 200}));

  // A ratio change within 1e-6 does nothing.
  fReported.clear();
  fView.Selection()->SetAspectRatio(1.0000001);
  EXPECT_TRUE(fReported.empty());

  // Escape hides a visible selection.
  QKeyEvent lEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&fView, &lEscape);
  EXPECT_FALSE(fView.Selection()->Visible());

  // Without a picture nothing is taken.
  TtwImage lEmpty;
  lEmpty.Selection()->SetImageRect({1, 1, 5, 5});
  lEmpty.Rectangle()->SetImageRect({1, 1, 5, 5});
  EXPECT_EQ(lEmpty.Selection()->ImageRect(), (TRect{}));
  EXPECT_FALSE(lEmpty.Rectangle()->Visible());
}

TEST_F(SelectionTest, AntsMarkerAndShadingAreDrawn)
{
  TSelection::SetColor(0xFFFFFF);
  fView.Selection()->SetImageRect({40, 40, 140, 120});
  fView.Selection()->SetVisible(true);
  fView.Selection()->SetShadeOutSide(true);
  fView.Rectangle()->Color = 0x0000FF; // red
  fView.Rectangle()->SetImageRect({200, 20, 260, 60});
  EXPECT_TRUE(fView.Rectangle()->Visible());
  const QImage g = fView.grab().toImage();
  // The ants: both white and black along the top edge.
  int lWhite = 0, lBlack = 0;
  for (int x = 40; x < 139; ++x) {
    const QColor p = g.pixelColor(At(x, 40));
    lWhite += p == QColor(255, 255, 255);
    lBlack += p == QColor(0, 0, 0);
  }
  EXPECT_GT(lWhite, 40);
  EXPECT_GT(lBlack, 40);
  // Inside the selection the picture stays as it is.
  EXPECT_EQ(g.pixelColor(At(90, 80)), QColor(0, 0, 128));
  // Outside it every other pixel turns white.
  const QColor a = g.pixelColor(At(10, 150)), b = g.pixelColor(At(11, 150));
  EXPECT_NE(a, b);
  EXPECT_TRUE(a == QColor(255, 255, 255) || b == QColor(255, 255, 255));
  // The marker's frame, not filled (the shading covers every other pixel of
  // its inside).
  int lRedFrame = 0;
  for (int x = 200; x < 260; ++x)
    lRedFrame += g.pixelColor(At(x, 20)) == QColor(255, 0, 0);
  EXPECT_GT(lRedFrame, 20);
}

TEST_F(ImageViewTest, KeysZoomAndScroll)
{
  fView.SetScrollBars(true);
  Show(Pattern(1600, 1200));
  const auto lPress = [this](int aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, aKey, aModifiers);
    QCoreApplication::sendEvent(&fView, &e);
    RunAnimations(fView);
    QCoreApplication::processEvents(); // the scroll keys act once posted
  };
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    int Zoom;
  } kZooms[] = {{Qt::Key_1, Qt::NoModifier, 100},
                {Qt::Key_3, Qt::NoModifier, 150},
                {Qt::Key_Minus, Qt::NoModifier, 100},
                {Qt::Key_5, Qt::NoModifier, 50},
                {Qt::Key_Plus, Qt::KeypadModifier, 70},
                {Qt::Key_Slash, Qt::NoModifier, 100},
                // Shift+= on the main keyboard, as the menu's "+" reads
                {Qt::Key_Plus, Qt::ShiftModifier, 150}};
  for (const auto &k : kZooms) {
    lPress(k.Key, k.Modifiers);
    EXPECT_EQ(fView.Zoom(), k.Zoom) << k.Key;
  }
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QPoint Move;
  } kScrolls[] = {{Qt::Key_Right, Qt::NoModifier, {10, 0}},
                  {Qt::Key_Right, Qt::ControlModifier, {50, 0}},
                  {Qt::Key_Down, Qt::ShiftModifier, {0, 1}},
                  {Qt::Key_4, Qt::KeypadModifier, {-10, 0}},
                  {Qt::Key_PageDown, Qt::NoModifier, {0, fView.viewport()->height() / 2}}};
  for (const auto &k : kScrolls) {
    const QPoint lBefore = fView.ScrollPos();
    lPress(k.Key, k.Modifiers);
    EXPECT_EQ(fView.ScrollPos() - lBefore, k.Move) << k.Key;
  }
  // Space, and "*" from either keyboard (Shift+8 on the main one), fit.
  for (const auto &[lKey, lModifiers] :
       {std::pair{Qt::Key_Space, Qt::NoModifier}, std::pair{Qt::Key_Asterisk, Qt::ShiftModifier},
        std::pair{Qt::Key_Asterisk, Qt::KeypadModifier}}) {
    lPress(Qt::Key_1);
    ASSERT_FALSE(fView.AutoFit());
    lPress(lKey, lModifiers);
    EXPECT_TRUE(fView.AutoFit()) << lKey << " " << lModifiers;
  }
}

TEST_F(ImageViewTest, FilesRotationAndThePlayButton)
{
  TTempFolder lFolder;
  const QString lPicture = SavePicture(lFolder.File("p.png"), PatternImage(60, 40), "PNG");
  fView.LoadFromFile(lFolder.File("missing.png"), 0);
  EXPECT_TRUE(fView.Bitmap().Empty());
  fView.LoadFromFile(lPicture, 9000);
  EXPECT_TRUE(fView.Bitmap().Empty()) << "read on a worker";
  ASSERT_TRUE(WaitUntil([&] { return !fView.Bitmap().Empty(); }));
  RunAnimations(fView);
  EXPECT_EQ(fView.Bitmap().Width(), 40);
  EXPECT_EQ(fView.Bitmap().Height(), 60);
  EXPECT_TRUE(fView.AutoFit());
  fView.Rotate(27000);
  EXPECT_EQ(fView.Bitmap().Width(), 60);
  // A file the reader cannot take clears the view.
  fView.LoadFromFile(lFolder.Write("broken.png", "not a picture"), 0);
  EXPECT_TRUE(WaitUntil([&] { return fView.Bitmap().Empty(); }));

  // A movie frame shows the play button; a click on it is reported.
  Show(FlatBitmap(200, 100, kBlue));
  fView.Load(FlatBitmap(200, 100, kBlue), laNone, true);
  fView.MovieButton()->SetBitmap(FlatBitmap(20, 20, Color32(0, 255, 0)));
  fView.MovieButton()->SetVisible(true);
  int lClicks = 0;
  fView.OnMovieClick = [&](TtwImage *) { ++lClicks; };
  const QPoint lCentre(fView.viewport()->width() / 2, fView.viewport()->height() / 2);
  EXPECT_EQ(PixelAt(fView, lCentre), QColor(0, 255, 0));
  Mouse(fView, QEvent::MouseMove, lCentre, Qt::NoButton);
  Mouse(fView, QEvent::MouseButtonPress, lCentre);
  Mouse(fView, QEvent::MouseButtonRelease, lCentre);
  EXPECT_EQ(lClicks, 1);
}
