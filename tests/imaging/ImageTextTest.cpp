// Captions: the placement arithmetic, and drawn captions in a bundled font
// checked within a pixel or two.

#include "imaging/Bitmap32.h"
#include "imaging/twGraphicsBlur.h"
#include "imaging/twImageborders/imagetexts.h"

#include <QRect>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Draws captions onto small bitmaps and judges them by their pixels. A test fills a TImageText,
// draws it with AddImageText or DrawTextWithG32, and then uses InkBox for the bounds or Count for
// the number of pixels that match a condition. Glyph edges are antialiased, so many checks allow a
// pixel or two or ask for a minimum count; the blurred shadow, in contrast, must equal a reference
// picture exactly. Settings a test does not assign keep the defaults of TImageText, and the
// expected numbers rely on them.
TBitmap32 White(int w, int h)
{
  TBitmap32 b(w, h);
  b.Clear(0xFFFFFFFF);
  return b;
}

QRect InkBox(const TBitmap32 &b, const std::function<bool(TColor32)> &aInk)
{
  // Starts as a null rectangle, which a union ignores, so the result is empty when no pixel
  // matches. QRect's right and bottom are inclusive: ink down to the last row of a 150 high
  // picture gives bottom 149.
  QRect r;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (aInk(b.Pixel(x, y)))
        r |= QRect(x, y, 1, 1);
  return r;
}

bool Dark(TColor32 c)
{
  // All three channels must be dark, so antialiased edge pixels count when they are more than half
  // covered by black, while pure red or blue does not. Alpha is ignored.
  return RedOf(c) < 128 && GreenOf(c) < 128 && BlueOf(c) < 128;
}

int Count(const TBitmap32 &b, const std::function<bool(TColor32)> &aWhich)
{
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      n += aWhich(b.Pixel(x, y)) ? 1 : 0;
  return n;
}

TImageText Caption(const char *aText)
{
  TImageText t;
  t.Text = QLatin1String(aText);
  t.Font.Name = QStringLiteral("Liberation Sans");
  t.Font.Size = 20;
  return t;
}

} // namespace

TEST(ImageText, PlacementArithmetic)
{
  // Margin and border count only when the box is shown: bottom right with box gives 200 - 50 - 4 -
  // 2 = 144, without it just the offset is taken off. Offsets push inwards from the edge the text
  // sits at, but are added as they are on a centred axis, where margin and border play no part: 75
  // + 3 and 40 - 4. A full-width box drops the margin and keeps the border, hence 2, 2 in the
  // third row.
  struct TCase {
    TImageTextPosition Position;
    bool Box, Border, FullWidth;
    int XOff, YOff, X, Y;
  } const kCases[] = {
      // 200 x 100 picture, text 50 x 20, margins 4, border width 2.
      {ipBottomRight, true, true, false, 0, 0, 200 - 50 - 4 - 2, 100 - 20 - 4 - 2},
      {ipBottomRight, false, true, false, 3, 5, 200 - 50 - 3, 100 - 20 - 5},
      {ipTopLeft, true, true, true, 0, 0, 2, 2},
      {ipTopLeft, true, true, false, 1, 1, 1 + 4 + 2, 1 + 4 + 2},
      {ipTopLeft, true, false, true, 1, 1, 1, 1},
      {ipCenter, true, true, false, 3, -4, 75 + 3, 40 - 4},
      {ipBottomLeft, true, false, false, 7, 8, 7 + 4, 100 - 20 - 8 - 4},
      {ipBottomCenter, true, true, false, 7, 8, 75 + 7, 100 - 20 - 8 - 4 - 2},
      {ipTopCenter, true, true, false, 7, 8, 75 + 7, 8 + 4 + 2},
      {ipTopRight, true, true, false, 7, 8, 200 - 50 - 7 - 4 - 2, 8 + 4 + 2},
      {ipCenterLeft, true, true, false, 7, 8, 7 + 4 + 2, 40 + 8},
      {ipCenterRight, true, false, false, 7, 8, 200 - 50 - 7 - 4, 40 + 8},
  };
  for (const TCase &c : kCases) {
    TImageText t;
    t.Position = c.Position;
    t.ShowBackground = c.Box;
    t.BackgroundShowBorder = c.Border;
    t.BackgroundFullWidth = c.FullWidth;
    t.XOffSet = c.XOff;
    t.YOffSet = c.YOff;
    int x = 0, y = 0;
    GetTextPosition(200, 100, t, 50, 20, x, y);
    EXPECT_EQ(x, c.X) << int(c.Position);
    EXPECT_EQ(y, c.Y) << int(c.Position);
  }
}

TEST(ImageText, DrawnTextLiesInItsBox)
{
  TImageText t = Caption("Kelno gallery");
  t.ShowBackground = false;
  t.Position = ipBottomRight;
  t.XOffSet = 10;
  t.YOffSet = 10;
  const QRectF lMeasured = MeasureImageText(t);
  // Right and bottom, not width and height: the extent is measured from the origin, including a
  // gap before the first glyph.
  const int tw = int(lMeasured.right()), th = int(lMeasured.bottom());
  EXPECT_GT(tw, 100);
  EXPECT_GT(th, 20);
  TBitmap32 b = White(300, 120);
  AddImageText(b, t);
  const QRect lInk = InkBox(b, Dark);
  // Bottom right with offsets of 10: the box ends 10 pixels before the right and bottom edges of
  // the 300 x 120 picture.
  const QRect lBox(300 - tw - 10, 120 - th - 10, tw, th);
  EXPECT_GE(lInk.left(), lBox.left() - 1);
  EXPECT_LE(lInk.right(), lBox.right() + 1);
  EXPECT_GE(lInk.top(), lBox.top() - 1);
  EXPECT_LE(lInk.bottom(), lBox.bottom() + 1);
  EXPECT_GE(lInk.width(), tw - 6); // the glyphs fill the advance width
  EXPECT_LE(lInk.left(), lBox.left() + 3);

  // Nothing for a blank text, also as a watermark.
  TBitmap32 c = White(100, 50);
  t.Text = QStringLiteral("   ");
  AddImageText(c, t);
  t.UseWatermark = true;
  AddImageText(c, t);
  // Both draws went onto the same bitmap, so one count covers them. The whole value is compared,
  // so a change in alpha alone would show too.
  EXPECT_EQ(Count(c, [](TColor32 p) { return p != 0xFFFFFFFF; }), 0);
}

TEST(ImageText, TransparencyOfBoxAndText)
{
  for (bool lBackgroundOnly : {true, false}) {
    TImageText t = Caption("HHHH");
    t.Font.Size = 30;
    t.Transparency = 50;
    t.TransparentBackgroundOnly = lBackgroundOnly;
    t.BackgroundShowBorder = false;
    // Without border and rounding, the margin sampled below is plain box colour.
    t.BackgroundRounded = false;
    t.BackgroundColor = 0x0000FF; // red
    t.BackgroundHMargin = 8;
    t.Position = ipCenter;
    t.YOffSet = 0;
    TBitmap32 b = White(300, 120);
    AddImageText(b, t);
    // The margin left of the text: the box alone, half transparent red.
    const QRectF lMeasured = MeasureImageText(t);
    // Four pixels left of the text is the middle of the 8 pixel margin. For a text 100 wide, the
    // text starts at 100, the box at 92, and the sample lies at 96.
    const int x0 = (300 - int(lMeasured.right())) / 2 - 4, y0 = 60;
    // Half transparency turns into alpha 0x80 for the box colour, in both rounds: the setting for
    // the background alone changes the text, not the box.
    EXPECT_EQ(b.Pixel(x0, y0), BlendPixel(0x80FF0000, 0xFFFFFFFF, 255)) << lBackgroundOnly;
    // Pure black is left only where opaque text was drawn; half transparent black over the reddish
    // box cannot reach it.
    const int lBlack = Count(b, [](TColor32 p) { return (p & 0xFFFFFF) == 0; });
    if (lBackgroundOnly)
      EXPECT_GT(lBlack, 100);
    else
      EXPECT_EQ(lBlack, 0);
  }
}

TEST(ImageText, OutlinesHollowOrFilled)
{
  auto lRed = [](TColor32 p) { return RedOf(p) > 200 && GreenOf(p) < 60 && BlueOf(p) < 60; };
  auto lBlack = [](TColor32 p) { return (p & 0xFFFFFF) == 0; };
  struct TCase {
    // The first two are settings, the last two what must be seen. The second row shows that
    // OutlineOnly has no effect while the outline itself is off: the letters stay filled and get
    // no stroke.
    bool Outline, OutlineOnly, Filled, Stroked;
  } const kCases[] = {{true, true, false, true}, {false, true, true, false}, {true, false, true, true}};
  for (const TCase &c : kCases) {
    TImageText t = Caption("OHO");
    t.Font.Size = 40;
    t.ShowBackground = false;
    t.UseOutline = c.Outline;
    t.UseOutlineOnly = c.OutlineOnly;
    t.OutlineWidth = 2;
    t.OutlineColor32 = 0xFFFF0000;
    TBitmap32 b = White(300, 140);
    AddImageText(b, t);
    // Compares two truth values, so a row that expects no fill fails when more than 50 black
    // pixels appear. Up to 50 are tolerated.
    EXPECT_EQ(Count(b, lBlack) > 50, c.Filled) << c.Outline << c.OutlineOnly;
    EXPECT_EQ(Count(b, lRed) > 50, c.Stroked) << c.Outline << c.OutlineOnly;
  }
}

TEST(ImageText, FullWidthBoxSpansThePictureWhateverTheTurn)
{
  struct TCase {
    int Rotation;
    TImageTextPosition Position;
    // Whether the box runs from top to bottom. Turns of 90 and 270 degrees make it span the
    // height; 0, 180 and also the slanted 20 span the width.
    bool Vertical;
  } const kCases[] = {{0, ipBottomLeft, false}, {90, ipCenter, true},       {90, ipCenterLeft, true},
                      {180, ipTopLeft, false},  {270, ipCenterRight, true}, {20, ipBottomCenter, false}};
  for (const TCase &c : kCases) {
    TImageText t = Caption("Up");
    t.Rotation = c.Rotation;
    t.Position = c.Position;
    t.BackgroundFullWidth = true;
    t.BackgroundShowBorder = false;
    t.BackgroundRounded = false;
    t.BackgroundColor = 0xFF0000; // blue
    TBitmap32 b = White(200, 150);
    AddImageText(b, t);
    // The box colour has red in its low byte, so 0xFF0000 is drawn as the pixel 0xFF0000FF. The
    // exact match leaves out blended edge pixels.
    const QRect lBlue = InkBox(b, [](TColor32 p) { return p == 0xFF0000FF; });
    if (c.Vertical) {
      EXPECT_EQ(lBlue.top(), 0) << c.Rotation;
      EXPECT_EQ(lBlue.bottom(), 149) << c.Rotation;
      // The box must stay a strip; without this check a picture painted blue all over would pass.
      EXPECT_LT(lBlue.width(), 100) << c.Rotation;
    } else {
      EXPECT_LE(lBlue.left(), 1) << c.Rotation;
      EXPECT_GE(lBlue.right(), 198) << c.Rotation;
      EXPECT_LT(lBlue.height(), 100) << c.Rotation;
    }
  }
}

TEST(ImageText, ShadowLiesRightOfAndBelowTheText)
{
  TImageText t = Caption("Shadow");
  t.ShowBackground = false;
  t.Position = ipBottomLeft;
  t.XOffSet = 20;
  t.YOffSet = 20;
  TBitmap32 lText = White(200, 100);
  AddImageText(lText, t);
  const QRect lTextInk = InkBox(lText, Dark);

  t.Font.Color = 0xFFFFFF; // white text on white: only the shadow shows
  t.UseDropShadow = true;
  // With no blur the shadow is a sharp copy of the text, so its bounds can be compared with those
  // of the black text drawn before.
  t.DropShadowRadius = 0;
  // Despite its name this offset moves the shadow on both axes, which is why the top and bottom
  // are expected 2 pixels lower as well.
  t.DropShadowXOffset = 2;
  TBitmap32 lShadow = White(200, 100);
  AddImageText(lShadow, t);
  const QRect lShadowInk = InkBox(lShadow, Dark);
  ASSERT_FALSE(lShadowInk.isEmpty());
  EXPECT_NEAR(lShadowInk.left(), lTextInk.left() + 2, 1);
  EXPECT_NEAR(lShadowInk.top(), lTextInk.top() + 2, 1);
  EXPECT_NEAR(lShadowInk.bottom(), lTextInk.bottom() + 2, 1);
}

// The shadow as a picture-sized bitmap would give it: black text on white,
// blurred, its darkness made the alpha of the shadow colour, merged.
static TBitmap32 FullSizeShadowReference(int w, int h, const TImageText &t)
{
  TImageText lCopy = t;
  // Outline and fill are both made black and opaque, because the darkness of this drawing is later
  // read as the strength of the shadow.
  lCopy.OutlineColor32 = 0xFF000000;
  lCopy.Font.Color = 0;
  lCopy.UseDropShadow = false;
  lCopy.Transparency = 0;
  // Adding to the offsets moves the text right and down only for a caption at the top left; at the
  // right or bottom edge the same sum would move it the other way.
  lCopy.XOffSet += t.DropShadowXOffset; // the caption sits at the top left
  lCopy.YOffSet += t.DropShadowXOffset;
  TBitmap32 lShadow = White(w, h);
  DrawTextWithG32(lShadow, lCopy, isTextOnly);
  twBlur(lShadow, t.DropShadowRadius);
  // The blurred grey becomes alpha: black, with blue 0, gives 255, white gives 0, and a grey of
  // 155 gives 100. The colour itself comes from the shadow setting.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      lShadow.SetPixel(x, y, (t.DropShadowColor32 & 0x00FFFFFF) | (TColor32(255 - BlueOf(lShadow.Pixel(x, y))) << 24));
  TBitmap32 lResult = White(w, h);
  lShadow.DrawMode = dmBlend;
  lShadow.CombineMode = cmMerge;
  lShadow.DrawTo(lResult, 0, 0);
  TImageText lText = t;
  // The shadow is already in the result, so the text is drawn over it with its own shadow off;
  // otherwise it would be there twice.
  lText.UseDropShadow = false;
  DrawTextWithG32(lResult, lText, isTextOnly);
  return lResult;
}

TEST(ImageText, ABlurredShadowIsTheSameAsOnAPictureSizedBitmap)
{
  for (int lRadius : {1, 3, 8}) {
    TImageText t = Caption("Blur");
    t.ShowBackground = false;
    t.Position = ipTopLeft;
    t.XOffSet = 30;
    t.YOffSet = 25;
    t.UseOutline = true;
    t.OutlineWidth = 3;
    t.UseDropShadow = true;
    t.DropShadowRadius = lRadius;
    t.DropShadowXOffset = 4;
    TBitmap32 lDrawn = White(400, 160);
    DrawTextWithG32(lDrawn, t, isTextOnly);
    // Whole images are compared without tolerance, so a change to the shadow's drawing area, blur
    // or blending must keep each pixel the same.
    EXPECT_EQ(lDrawn.Image(), FullSizeShadowReference(400, 160, t).Image()) << "radius " << lRadius;
  }
}

TEST(ImageText, WatermarkChangesOnlyTheEdgesOfTheLetters)
{
  TImageText t = Caption("W");
  t.Font.Size = 40;
  t.UseWatermark = true;
  t.Position = ipCenter;
  t.YOffSet = 0;
  TBitmap32 b(200, 120);
  // A mid-tone background shows lightening as well as darkening; on white, lighter edges would be
  // lost.
  b.Clear(Color32(100, 120, 140));
  AddImageText(b, t);
  EXPECT_EQ(b.Pixel(2, 2), Color32(100, 120, 140));
  EXPECT_GT(Count(b, [](TColor32 p) { return p != Color32(100, 120, 140); }), 20);
}

TEST(ImageText, UnderlineAndStrikeOutAreDrawn)
{
  TImageText t = Caption("acme");
  t.ShowBackground = false;
  t.Position = ipTopLeft;
  t.YOffSet = 5;
  TBitmap32 lPlain = White(200, 80);
  AddImageText(lPlain, t);
  t.Font.Underline = true;
  TBitmap32 lUnder = White(200, 80);
  AddImageText(lUnder, t);
  // "acme" has no descenders, so its ink ends at the baseline and an underline must reach lower.
  EXPECT_GT(InkBox(lUnder, Dark).bottom(), InkBox(lPlain, Dark).bottom());
  t.Font.Underline = false;
  t.Font.StrikeOut = true;
  TBitmap32 lStruck = White(200, 80);
  AddImageText(lStruck, t);
  // The strike-out line runs through the letters and need not change their bounds, so it is found
  // by the added dark pixels between the strokes. The underline is switched off first, or it would
  // raise the count by itself.
  EXPECT_GT(Count(lStruck, Dark), Count(lPlain, Dark));
}
