// What the effect kinds do to pixels, with the numbers the effects promise.

#include "common/TestUtil.h"
#include "imaging/Bitmap32.h"
#include "imaging/twImageborders/GraphicFx.h"
#include "imaging/twImageborders/imageborders.h"

#include <QImage>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TBitmap32 Flat(int w, int h, TColor32 c)
{
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

void Draw(TImageEffect &aEffect, TBitmap32 &aBitmap)
{
  // The effect gets the address of the caller's bitmap and changes it in place, size included.
  // That is why the tests read Width() and Height() from the same object after the call.
  aEffect.Bitmap = &aBitmap;
  aEffect.Draw();
}

} // namespace

TEST(EffectDraw, SolidBorderOutsideAndOnThePicture)
{
  TImageEffect_SolidBorder lBorder;
  // An opaque border grows the picture by its width on each side: 10 + 2 * 3 = 16.
  lBorder.Width = 3;
  lBorder.Color = 0xFF112233;
  TBitmap32 b = Flat(10, 10, 0xFFFFFFFF);
  Draw(lBorder, b);
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 16);
  // The bands cover 0 to 2 and 13 to 15, so these four values are their outer and inner limits.
  // Swapping i and j checks the rows and the columns in one loop.
  for (int i = 0; i < 16; ++i)
    for (int j : {0, 2, 13, 15}) {
      EXPECT_EQ(b.Pixel(i, j), 0xFF112233u);
      EXPECT_EQ(b.Pixel(j, i), 0xFF112233u);
    }
  // The old pixel (0, 0) has moved to (3, 3), the first one inside the border.
  EXPECT_EQ(b.Pixel(3, 3), 0xFFFFFFFFu);

  // Any transparency would show an empty background if the picture grew, so the border is laid
  // over the outer 3 pixels and the size stays at 10.
  lBorder.Transparency = 50; // alpha 128, blended on the picture
  lBorder.Color = 0xFF000000;
  TBitmap32 c = Flat(10, 10, 0xFFFFFFFF);
  Draw(lBorder, c);
  ASSERT_EQ(c.Width(), 10);
  EXPECT_EQ(c.Pixel(0, 5), BlendPixel(0x80000000, 0xFFFFFFFF, 255));
  EXPECT_EQ(c.Pixel(2, 2), BlendPixel(0x80000000, 0xFFFFFFFF, 255));
  // The two checks above use the same BlendPixel for the expected value; this one fixes the number
  // itself: black at alpha 128 leaves 255 - 128 = 127 of the white.
  EXPECT_EQ(RedOf(c.Pixel(0, 5)), 127);
  EXPECT_EQ(c.Pixel(3, 3), 0xFFFFFFFFu);
}

TEST(EffectDraw, ButtonEdgesAndBevel)
{
  TImageEffect_Button lButton;
  lButton.Width = 4;
  // Only the top edge stays on, so whatever changes below must come from it.
  lButton.DrawBottom = lButton.DrawLeft = lButton.DrawRight = false;
  lButton.Color = 0xFF000000;
  TBitmap32 b = Flat(20, 20, 0xFFFFFFFF);
  Draw(lButton, b);
  // The edges meet on the diagonal. Pixels with x < y belong to the left edge, which is off: in
  // row 3, columns 0 to 2 have to stay white.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < y; ++x)
      EXPECT_EQ(b.Pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
  for (int y = 4; y < 20; ++y)
    EXPECT_EQ(b.Pixel(10, y), 0xFFFFFFFFu);
  // Strongest at the outer edge: a = 0.7; one row in, h = 0.7 * 3 / 4.
  EXPECT_EQ(RedOf(b.Pixel(10, 1)), 121);
  // 0.7 * 3 / 4 is 0.525, and 255 * (1 - 0.525) = 121.1 gives the 121 above. The black fades
  // inwards, so row 0 is darker and row 3 lighter.
  EXPECT_LT(RedOf(b.Pixel(10, 0)), RedOf(b.Pixel(10, 1)));
  EXPECT_GT(RedOf(b.Pixel(10, 3)), RedOf(b.Pixel(10, 1)));

  TImageEffect_3DBevel lBevel;
  lBevel.Transparency = 0;
  lBevel.Color = 0xFF00FF00;
  // Mid grey differs from both white and black, so each edge shows which way it was shaded.
  TBitmap32 g = Flat(20, 20, Color32(128, 128, 128));
  Draw(lBevel, g);
  EXPECT_EQ(g.Pixel(10, 0), 0xFFFFFFFFu);  // top: white
  EXPECT_EQ(g.Pixel(0, 10), 0xFFFFFFFFu);  // left: white
  EXPECT_EQ(g.Pixel(19, 10), 0xFF000000u); // right: black
  EXPECT_EQ(g.Pixel(10, 19), 0xFF000000u); // bottom: black
  // Its own colour is the user's setting: drawing leaves it (the editor
  // draws the gallery's own chain).
  EXPECT_EQ(lBevel.Color, 0xFF00FF00u);
}

TEST(EffectDraw, FramePictureKeepsCornersAndRepeatsEdges)
{
  // An overlay of 40 x 40 around 100 x 60 with margins 10: a frame of 120 x 80.
  TBitmap32 o(40, 40);
  // Each pixel holds its own coordinates as colour, so a copy from the wrong place is noticed. The
  // largest value, 39 * 6 = 234, still fits in a byte.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      o.SetPixel(x, y, Color32(uint8_t(x * 6), uint8_t(y * 6), 77));
  TBitmap32 F;
  BuildOverlayFrame(F, 120, 80, o, 200, islCenter);
  ASSERT_EQ(F.Width(), 120);
  ASSERT_EQ(F.Height(), 80);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Corners are half the overlay, 20 x 20. The right ones start at 120 - 20 = 100 and the
      // bottom ones at 80 - 20 = 60, and they come from the overlay's second half, which starts at
      // 20.
      ASSERT_EQ(F.Pixel(x, y), o.Pixel(x, y));
      ASSERT_EQ(F.Pixel(100 + x, y), o.Pixel(20 + x, y));
      ASSERT_EQ(F.Pixel(x, 60 + y), o.Pixel(x, 20 + y));
      ASSERT_EQ(F.Pixel(100 + x, 60 + y), o.Pixel(20 + x, 20 + y));
    }
  // The top edge repeats 20-pixel strips taken next to the corners.
  for (int x = 20; x < 60; ++x)
    EXPECT_EQ(F.Pixel(x, 5), o.Pixel(x % 20, 5)) << x;
  // The 80 pixels between the corners are split in the middle: x = 25 repeats column 5 of the left
  // half, x = 65 repeats column 25 of the right half.
  for (int x = 60; x < 100; ++x)
    EXPECT_EQ(F.Pixel(x, 5), o.Pixel(20 + x % 20, 5)) << x;

  TImageEffect_ImageOverlay lOverlay;
  TTempFolder lFolder;
  lOverlay.FullFileName = lFolder.Path() + QStringLiteral("/frame.png");
  ASSERT_TRUE(o.Image().save(lOverlay.FullFileName));
  TBitmap32 b = Flat(100, 60, 0xFF0000FF);
  Draw(lOverlay, b);
  EXPECT_EQ(b.Width(), 120);
  EXPECT_EQ(b.Height(), 80);
  // This point lies farther than 20 pixels from each side of the result, beyond the frame's edge
  // strips, so the picture shows there.
  EXPECT_EQ(b.Pixel(50, 30), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(3, 3), o.Pixel(3, 3));

  // A frame picture that is gone is looked for in the frames folder.
  lOverlay.FullFileName = QStringLiteral("C:\\Program Files\\Kelno\\border images\\frame.png");
  // Only the file name is kept from the stored Windows path and searched for in this folder, so
  // the backslashes have to be understood on other platforms too.
  OverlayImagesFolder = lFolder.Path();
  TBitmap32 c = Flat(100, 60, 0xFF0000FF);
  Draw(lOverlay, c);
  EXPECT_EQ(c.Width(), 120);
  EXPECT_EQ(lOverlay.FullFileName, QStringLiteral("C:\\Program Files\\Kelno\\border images\\frame.png"))
      << "drawing keeps the stored name";
  // The folder is a global. Left set, it would let the next draw find frame.png again, and it
  // would carry over into other tests.
  OverlayImagesFolder.clear();
  lOverlay.FullFileName = QStringLiteral("/nowhere/frame.png");
  // c is already 120 wide from the draw before; a second frame would make it 140.
  Draw(lOverlay, c);
  EXPECT_EQ(c.Width(), 120); // nothing drawn
}

TEST(EffectDraw, GroundReflection)
{
  TImageEffect_GroundReflection lMirror; // 40 pixels, transparency 50
  TBitmap32 b(8, 30);
  // Red tells the row a pixel came from; 29 * 8 = 232 still fits in a byte.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 8; ++x)
      b.SetPixel(x, y, Color32(uint8_t(y * 8), 50, 60));
  EXPECT_EQ(lMirror.GetImageEffectDeltaHeight(), 40);
  Draw(lMirror, b);
  ASSERT_EQ(b.Height(), 70);
  // Row 30 mirrors the last picture row, 29, and row 59 mirrors row 0. The alpha is masked out
  // because it fades along the way.
  EXPECT_EQ(b.Pixel(3, 30) & 0x00FFFFFF, Color32(29 * 8, 50, 60) & 0x00FFFFFF);
  EXPECT_EQ(AlphaOf(b.Pixel(3, 30)), 128); // 255 - 255 * 50 / 100
  EXPECT_EQ(b.Pixel(3, 59) & 0x00FFFFFF, Color32(0, 50, 60) & 0x00FFFFFF);
  EXPECT_LT(AlphaOf(b.Pixel(3, 59)), AlphaOf(b.Pixel(3, 30)));
  // The reflection is 40 rows high but the picture has only 30 to mirror, so the last 10 rows stay
  // fully transparent.
  for (int y = 60; y < 70; ++y)
    EXPECT_EQ(b.Pixel(0, y), 0x00FFFFFFu);
}

TEST(EffectDraw, Masks)
{
  // Black in the mask keeps a pixel and white clears it, so the left half has to survive.
  TBitmap32 lMask(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      lMask.SetPixel(x, y, x < 5 ? 0xFF000000 : 0xFFFFFFFF);
  TBitmap32 b = Flat(10, 10, 0xFF808080);
  ApplyMaskResized(b, lMask);
  EXPECT_EQ(AlphaOf(b.Pixel(1, 1)), 255);
  EXPECT_EQ(AlphaOf(b.Pixel(8, 1)), 0);

  TBitmap32 c = Flat(40, 20, 0xFF808080);
  ApplyMaskResized(c, lMask); // stretched to the picture
  // The mask's edge moves from column 5 to column 20. Columns 2 and 37 are far enough from it that
  // smoothing while stretching cannot affect them.
  EXPECT_EQ(AlphaOf(c.Pixel(2, 10)), 255);
  EXPECT_EQ(AlphaOf(c.Pixel(37, 10)), 0);
  TBitmap32 d = Flat(11, 10, 0xFF808080);
  // ApplyMask does not stretch: a picture one pixel wider than the mask is refused with an
  // exception.
  EXPECT_THROW(ApplyMask(d, lMask), std::runtime_error);
}

TEST(EffectDraw, ProjectionMovesTheRightCornersAndClampsTheAmount)
{
  // The right side shrinks by dh = 250 * amount / 250 at the top and bottom.
  for (int lAmount : {30, 150}) {
    // With a height of 250 the formula gives dh = amount, so 30 moves the right corners by 30
    // pixels.
    TBitmap32 b = Flat(100, 250, 0xFF404040);
    Projection3D(b, lAmount, g32rLinear, nullptr);
    // The amount is limited to 100, so 150 has to give the same shape as 100.
    const int dh = lAmount == 30 ? 30 : 100;
    const int x = 95;
    // Both edges run in a straight line from the left side to the right corners. For 30 at x = 95
    // the top is at 28.8 and the bottom at 220.2; the samples keep 3 or 4 pixels away because the
    // edge itself is smoothed.
    const double lTop = dh * x / 99.0, lBottom = 249 - dh * x / 99.0;
    EXPECT_EQ(AlphaOf(b.Pixel(x, int(lTop) - 3)), 0) << lAmount;
    EXPECT_EQ(AlphaOf(b.Pixel(x, int(lTop) + 4)), 255) << lAmount;
    EXPECT_EQ(AlphaOf(b.Pixel(x, int(lBottom) + 4)), 0) << lAmount;
    EXPECT_EQ(AlphaOf(b.Pixel(x, int(lBottom) - 4)), 255) << lAmount;
    EXPECT_EQ(AlphaOf(b.Pixel(10, 125)), 255) << lAmount;
  }
}

TEST(EffectDraw, RotationDrawsAnglesInRangeAndScalesAllPicturesAlike)
{
  // Index a + 10 maps the angles -10 to 10 onto 0 to 20.
  bool lSeen[21] = {};
  for (int i = 0; i < 2000; ++i) {
    const int a = GetRandomValue(rtRandom, 10);
    ASSERT_GE(a, -10);
    ASSERT_LE(a, 10);
    lSeen[a + 10] = true;
    // A negative maximum is handled differently: -3 gives values from -2 to 2, while 10 includes
    // both of its ends.
    const int n = GetRandomValue(rtRandom, -3);
    ASSERT_GE(n, -2);
    ASSERT_LE(n, 2);
    // Here only the sign is random; the size is always the maximum.
    const int m = GetRandomValue(rtRandomMaxOnly, 7);
    ASSERT_TRUE(m == 7 || m == -7);
  }
  // Both ends of the range have to turn up. With 2000 draws over 21 values, missing one by chance
  // is practically impossible.
  EXPECT_TRUE(lSeen[0] && lSeen[20]);
  EXPECT_EQ(GetRandomValue(rtAllSame, 10), 10);
  // The scale follows from the largest angle, the last argument, not from the angle of the single
  // picture. Even an unturned picture shrinks, so that all pictures of a gallery come out alike.
  const double s = RotationScale(100, 60, 100, 60, 10, 10);
  EXPECT_LT(s, 1.0);
  for (int a : {-10, -3, 0, 5})
    EXPECT_NEAR(RotationScale(100, 60, 100, 60, a, 10), s, 1e-6) << a;

  TImageEffect_Rotate lRotate;
  TBitmap32 b = Flat(100, 60, 0xFF404040);
  Draw(lRotate, b);
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 0); // corners turned away
  EXPECT_EQ(AlphaOf(b.Pixel(50, 30)), 255);
}

TEST(EffectDraw, ColourKinds)
{
  TBitmap32 b = Flat(2, 2, Color32(128, 128, 128, 200));
  TImageEffect_Sepia lSepia;
  Draw(lSepia, b);
  EXPECT_EQ(b.Pixel(1, 1), Color32(181, 158, 128, 200));

  TBitmap32 g = Flat(1, 1, Color32(200, 100, 50));
  TImageEffect_GrayScale lGray;
  Draw(lGray, g);
  // The weights 61, 174 and 21 add up to 256, so the shift by 8 brings the sum back to a byte:
  // 30650 >> 8 = 119.
  const uint8_t v = uint8_t((61 * 200 + 174 * 100 + 21 * 50) >> 8);
  EXPECT_EQ(g.Pixel(0, 0), Color32(v, v, v));

  EXPECT_EQ(HSLAtoRGBA(0, 0, 100, 255), Color32(100, 100, 100));
  // All parts run from 0 to 255. At full saturation and lightness 128 the upper value is 255 and
  // the lower 2 * 128 - 255 = 1, hence the ones in place of zeros.
  EXPECT_EQ(HSLAtoRGBA(0, 255, 128, 9), Color32(255, 1, 1, 9));
  EXPECT_EQ(HSLAtoRGBA(0, 0, 0, 9), Color32(0, 0, 0, 9));
  TBitmap32 m = Flat(1, 1, Color32(90, 90, 90, 77));
  ColorMixer(m, 90, 160);
  EXPECT_EQ(AlphaOf(m.Pixel(0, 0)), 77);
  // A grey pixel has equal channels, so unequal ones prove that it was tinted.
  EXPECT_NE(RedOf(m.Pixel(0, 0)), GreenOf(m.Pixel(0, 0)));
  EXPECT_EQ(LightenColor(0x000000, 50), 0x808080);
}

TEST(EffectDraw, ChainDrawsMembersInOrderOnTheGrownPicture)
{
  TImageEffect_Multi lChain;
  auto lBorder = std::make_unique<TImageEffect_SolidBorder>();
  lBorder->Width = 2;
  lChain.Add(std::move(lBorder));
  lChain.Add(std::make_unique<TImageEffect_DropShadow>());
  lChain.Add(std::make_unique<TImageEffect_GroundReflection>());
  TBitmap32 b = Flat(30, 20, 0xFFFFFFFF);
  // Callers can ask for the growth before anything is drawn, so the sum over the members has to
  // match what Draw really adds. For the height that is 4 for the border, 10 for the shadow and 40
  // for the reflection.
  const int dw = lChain.GetImageEffectDeltaWidth(), dh = lChain.GetImageEffectDeltaHeight();
  Draw(lChain, b);
  EXPECT_EQ(b.Width(), 30 + dw);
  EXPECT_EQ(b.Height(), 20 + dh);
  EXPECT_TRUE(lChain.IsDrawn());
}

TEST(EffectDraw, CopiesOfAChainDrawInParallel)
{
  TImageEffect_Multi lChain;
  auto lText = std::make_unique<TImageEffect_Text>();
  lText->ImageText.Font.Name = QStringLiteral("Liberation Sans");
  lText->ImageText.UseDropShadow = true;
  lChain.Add(std::move(lText));
  lChain.Add(std::make_unique<TImageEffect_DropShadow>());
  lChain.Add(std::make_unique<TImageEffect_Sepia>());
  TBitmap32 lReference = Flat(160, 100, 0xFF336699);
  Draw(lChain, lReference);

  // The vector has its full size before the threads start; growing it later would move the
  // elements the threads hold by reference.
  std::vector<TBitmap32> lResults(4);
  std::vector<std::thread> lWorkers;
  for (TBitmap32 &lResult : lResults)
    lWorkers.emplace_back([&lChain, &lResult] {
      TImageEffect_Multi lCopy;
      // Each thread draws with its own copy, because drawing stores the bitmap in the effect. All
      // threads read lChain here at the same time, so Assign must leave its source unchanged.
      lCopy.Assign(lChain);
      for (int i = 0; i < 5; ++i) {
        // The shadow makes the bitmap larger, so every pass needs a new picture to be comparable
        // with the reference.
        lResult = Flat(160, 100, 0xFF336699);
        Draw(lCopy, lResult);
        // The result is not used; the call makes several threads use the random numbers at once.
        GetRandomValue(rtRandom, 50);
      }
    });
  // The results may only be read after the join, and a std::thread destroyed while still joinable
  // ends the program.
  for (std::thread &t : lWorkers)
    t.join();
  for (const TBitmap32 &lResult : lResults)
    EXPECT_TRUE(lResult.Image() == lReference.Image());
}
