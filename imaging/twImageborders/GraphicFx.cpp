/*
 * Draws borders, bevelled edges, reflections, masks, turns and colour changes straight onto 32-bit
 * bitmaps. Colour changes go pixel by pixel in place through MapPixels, while routines that change
 * the size or move pixels build a second bitmap and swap it in at the end. Projection3D and Rotate
 * share one path: PrepareTransformTarget makes the target, TransformSource a prepared copy of the
 * source, Transform draws, and Deliver hands the result to aDst or back to the source. The random
 * generator, one per thread, is the only state kept between calls.
 */
#include "imaging/twImageborders/GraphicFx.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/Resamplers.h"
#include "imaging/Transforms.h"
#include "imaging/twgr32.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

namespace {

std::mt19937 &Generator()
{
  // Seeded once, at the thread's first draw; the thread id is mixed in so that the seeds differ
  // between threads even where random_device repeats itself.
  thread_local std::mt19937 lGenerator(std::random_device{}()
                                       ^ uint32_t(std::hash<std::thread::id>()(std::this_thread::get_id())));
  return lGenerator;
}

uint8_t Byte(int v)
{
  return uint8_t(std::clamp(v, 0, 255));
}

// Each pixel through aMap, under the bitmap's lock.
template <class TMap> void MapPixels(TBitmap32 &aBitmap, TMap aMap)
{
  TBitmapLock lLock(aBitmap);
  const int lWidth = aBitmap.Width(), lHeight = aBitmap.Height();
  for (int y = 0; y < lHeight; ++y) {
    TColor32 *p = aBitmap.ScanLine(y);
    for (int x = 0; x < lWidth; ++x)
      p[x] = aMap(p[x]);
  }
}

int Luminance(TColor32 c)
{
  // The weights add up to 256, so the shift by 8 gives back a grey pixel's own value and white
  // stays 255.
  return (61 * RedOf(c) + 174 * GreenOf(c) + 21 * BlueOf(c)) >> 8;
}

uint8_t AlphaOfTransparency(int aTransparency)
{
  // Transparency in percent, limited to 0 to 100, becomes the opposite alpha: 0 gives 255, 20
  // gives 204, 100 gives 0.
  return Byte(MulDiv(255, 100 - std::clamp(aTransparency, 0, 100), 100));
}

// Under the picture's lock the result replaces the picture.
void Replace(TBitmap32 &aBitmap, TBitmap32 &aResult)
{
  TBitmapLock lLock(aBitmap);
  aBitmap.SwapPixels(aResult);
}

void FillRectBlend(TBitmap32 &aBitmap, int aLeft, int aTop, int aRight, int aBottom, TColor32 aColor)
{
  // Right and bottom are exclusive. The rectangle is cut to the bitmap so that the loops stay
  // inside its rows; one that is empty after the cut draws nothing.
  aLeft = std::max(aLeft, 0);
  aTop = std::max(aTop, 0);
  aRight = std::min(aRight, aBitmap.Width());
  aBottom = std::min(aBottom, aBitmap.Height());
  for (int y = aTop; y < aBottom; ++y) {
    TColor32 *p = aBitmap.ScanLine(y);
    for (int x = aLeft; x < aRight; ++x)
      p[x] = BlendPixel(aColor, p[x], 255);
  }
}

} // namespace

int RandomBetween(int aLow, int aHigh)
{
  // aLow must not be above aHigh: the distribution requires it.
  return std::uniform_int_distribution<int>(aLow, aHigh)(Generator());
}

int GetRandomValue(TRandomType aRandomType, int aValue)
{
  switch (aRandomType) {
  case rtRandom: {
    // The half-open range between -aValue and aValue + 1.
    const int64_t a = -int64_t(aValue), b = int64_t(aValue) + 1;
    // For 5 the ends are -5 and 6, giving -5 to 5; for -5 they are 5 and -4, giving -4 to 4; 0
    // gives 0. The ends are 64-bit because negating the lowest int or adding 1 to the highest
    // would overflow.
    const int64_t lLow = std::min(a, b), lHigh = std::max(a, b) - 1;
    return int(std::uniform_int_distribution<int64_t>(lLow, lHigh)(Generator()));
  }
  case rtRandomMaxOnly: return RandomBetween(0, 1) == 1 ? aValue : -aValue;
  case rtAllSame:
  default: return aValue;
  }
}

void AddSolidBorder(TBitmap32 &aBitmap32, const TImageEffect_SolidBorder &aBorder)
{
  const int w = aBorder.Width;
  if (aBorder.EffectType == ietNone || w <= 0)
    return;
  const int dh = aBorder.GetImageEffectDeltaHeight(), dw = aBorder.GetImageEffectDeltaWidth();
  const int W = aBitmap32.Width(), H = aBitmap32.Height();
  TColor32 lColor = aBorder.Color;
  if (aBorder.Transparency > 0) {
    // A see-through border is not drawn on a picture smaller than the border's own deltas.
    if (H < dh || W < dw)
      return;
    lColor = (lColor & 0x00FFFFFF) | (TColor32(AlphaOfTransparency(aBorder.Transparency)) << 24);
    if (aBorder.OnImage) {
      // The side bands stop where a drawn top or bottom band begins; otherwise the corners would
      // be blended twice and look denser. With a height of 100, a width of 10 and both bands on,
      // the sides run from row 10 up to, but not including, row 90.
      const int t = aBorder.DrawTop ? w : 0, b = aBorder.DrawBottom ? H - w : H;
      if (aBorder.DrawTop)
        FillRectBlend(aBitmap32, 0, 0, W, w, lColor);
      if (aBorder.DrawBottom)
        FillRectBlend(aBitmap32, 0, H - w, W, H, lColor);
      if (aBorder.DrawLeft)
        FillRectBlend(aBitmap32, 0, t, w, b, lColor);
      if (aBorder.DrawRight)
        FillRectBlend(aBitmap32, W - w, t, W, b, lColor);
      return;
    }
  }
  // Summed in 64 bits and checked first, since the int sums of the next line could overflow.
  CheckBitmapSize(int64_t(W) + dw, int64_t(H) + dh);
  TBitmap32 lResult(W + dw, H + dh);
  // The whole new bitmap takes the border colour, then the picture covers its part. Only a left or
  // top border shifts the picture; right and bottom borders are the space left over.
  lResult.Clear(lColor);
  aBitmap32.DrawTo(lResult, aBorder.DrawLeft ? w : 0, aBorder.DrawTop ? w : 0);
  Replace(aBitmap32, lResult);
}

void AddBorder(TBitmap32 &aBitmap32, const TImageEffect_SolidBorder &aBorder)
{
  const int w = aBorder.Width;
  if (aBorder.EffectType == ietNone || aBorder.EffectType == ietDropShadow || w <= 0)
    return;
  TBitmapLock lLock(aBitmap32);
  TBitmap32 lCopy = aBitmap32;
  const int W = lCopy.Width(), H = lCopy.Height();
  const double a = std::clamp((100 - aBorder.Transparency) / 100.0, 0.0, 1.0);
  struct TBand {
    bool On;
    TBorderPosition Side;
    int L, T, R, B;
  };
  // Both ends of a band are inclusive, unlike those of FillRectBlend.
  const TBand lBands[] = {
      {aBorder.DrawTop, bpTop, 0, 0, W - 1, w - 1},
      {aBorder.DrawBottom, bpBottom, 0, H - w, W - 1, H - 1},
      {aBorder.DrawLeft, bpLeft, 0, 0, w - 1, H - 1},
      {aBorder.DrawRight, bpRight, W - w, 0, W - 1, H - 1},
  };
  for (const TBand &k : lBands) {
    // A band that does not fit the picture is skipped whole, not cut, which also keeps ScanLine
    // and x in range below.
    if (!k.On || k.L > k.R || k.T > k.B || k.L < 0 || k.T < 0 || k.R >= W || k.B >= H)
      continue;
    // A bevel is lit from the top left; its own colour is never drawn, and
    // stays what the user stored.
    const TColor32 c = aBorder.EffectType != ietBevel          ? aBorder.Color
                       : (k.Side == bpLeft || k.Side == bpTop) ? 0xFFFFFFFF
                                                               : 0xFF000000;
    for (int y = k.T; y <= k.B; ++y) {
      TColor32 *p = lCopy.ScanLine(y);
      for (int x = k.L; x <= k.R; ++x) {
        // The corners are split along their diagonals.
        double d = 0, n = 1;
        switch (k.Side) {
        case bpLeft:
          // The left and right tests are strict while top and bottom include the diagonal, so a
          // corner pixel is mixed by one band at most: (3,3) belongs to the top, (2,3) to the
          // left. The wedge of a side that is off stays undrawn.
          if (!(x < y && x < k.B - y))
            continue;
          // On each side d counts pixels inwards from the outer edge, starting at 0, and n is the
          // band's thickness.
          d = x, n = k.R + 1;
          break;
        case bpTop:
          if (!(y <= x && x <= k.R - y))
            continue;
          d = y, n = k.B + 1;
          break;
        case bpRight:
          if (!(x > k.R - y && x > k.R - k.B + y))
            continue;
          d = k.R - x, n = k.R - k.L + 1;
          break;
        case bpBottom:
        default:
          if (!(k.B - y <= x && x <= k.R - k.B + y))
            continue;
          d = k.B - y, n = k.B - k.T + 1;
          break;
        }
        // Other kinds keep the full strength a across the band. With a = 1 and a band of 4, button
        // and bevel fade inwards as 1, 0.75, 0.5, 0.25, and the inverted button rises as 0, 0.25,
        // 0.5, 0.75.
        double h = a;
        if (aBorder.EffectType == ietButton || aBorder.EffectType == ietBevel)
          h = a * (1 - d / n);
        else if (aBorder.EffectType == ietInvButton)
          h = a * d / n;
        auto mix = [h](int aColour, int aPixel) { return Byte(int(std::nearbyint(aColour * h + aPixel * (1 - h)))); };
        const TColor32 q = p[x];
        // Only the colours are mixed; the pixel keeps its own alpha.
        p[x] = (q & 0xFF000000) | (TColor32(mix(RedOf(c), RedOf(q))) << 16)
               | (TColor32(mix(GreenOf(c), GreenOf(q))) << 8) | mix(BlueOf(c), BlueOf(q));
      }
    }
  }
  aBitmap32.SwapPixels(lCopy);
}

void MirrorImage(TBitmap32 &aBitmap, int aReflectionHeight, int aTransparency, int aSpacerHeight)
{
  if (aReflectionHeight <= 0)
    return;
  const int W = aBitmap.Width(), H = aBitmap.Height();
  const int lSpacer = std::max(aSpacerHeight, 0);
  const int a0 = Byte(int(std::nearbyint(255 - 255 * double(aTransparency) / 100)));
  // No more rows can be mirrored than the picture has; the rest of the reflection is filled with
  // transparent white at the end.
  const int c = std::min(H, aReflectionHeight);
  CheckBitmapSize(W, int64_t(H) + lSpacer + aReflectionHeight);
  TBitmap32 N(W, H + lSpacer + aReflectionHeight);
  // The black lies behind the picture only: spacer, reflection and leftover rows are each written
  // in full below.
  N.Clear(0xFF000000);
  aBitmap.DrawTo(N, 0, 0);
  for (int y = H; y < H + lSpacer; ++y)
    std::fill_n(N.ScanLine(y), W, 0x00FFFFFFu);
  const int lDivisor = aReflectionHeight + aSpacerHeight - 1;
  for (int i = 0; i < c; ++i) {
    // The fade grows row by row. With a0 = 255, a reflection of 50 and a spacer of 2 the divisor
    // is 51, so row 0 keeps 255, row 10 has 205 and row 49 has 10. Without a spacer the last of 50
    // mirrored rows reaches 0. One row without a spacer would divide by zero, hence the test.
    const int d = lDivisor == 0 ? 0 : MulDiv(a0, i, lDivisor);
    const TColor32 *src = aBitmap.ScanLine(H - 1 - i);
    TColor32 *dst = N.ScanLine(H + lSpacer + i);
    for (int x = 0; x < W; ++x)
      dst[x] = (src[x] & 0x00FFFFFF) | (TColor32(Byte(MulDiv(AlphaOf(src[x]), a0 - d, 255))) << 24);
  }
  for (int i = c; i < aReflectionHeight; ++i)
    std::fill_n(N.ScanLine(H + lSpacer + i), W, 0x00FFFFFFu);
  Replace(aBitmap, N);
}

void ApplyMask(TBitmap32 &aBitmap, const TBitmap32 &aMaskBitmap)
{
  // The loops below read both bitmaps at the same coordinates, so unequal sizes are refused before
  // a pixel is touched.
  if (aBitmap.Width() != aMaskBitmap.Width() || aBitmap.Height() != aMaskBitmap.Height())
    throw EImagingError(std::string("Bitmaps sizes are not the same in ApplyMask()"));
  TBitmapLock lLock(aBitmap);
  const int lWidth = aBitmap.Width(), lHeight = aBitmap.Height();
  for (int y = 0; y < lHeight; ++y) {
    TColor32 *p = aBitmap.ScanLine(y);
    const TColor32 *m = aMaskBitmap.ScanLine(y);
    for (int x = 0; x < lWidth; ++x) {
      // Black in the mask keeps a pixel and white clears it; only the blue channel is read. The
      // minimum means a mask can lower alpha but not raise it: with blue 200, alpha 255 becomes 55
      // and alpha 30 stays 30.
      const TColor32 lAlpha = std::min<TColor32>(AlphaOf(p[x]), 255 - BlueOf(m[x]));
      p[x] = (p[x] & 0x00FFFFFF) | (lAlpha << 24);
    }
  }
}

void ApplyMaskResized(TBitmap32 &aBitmap, const TBitmap32 &aMaskBitmap)
{
  if (aBitmap.Width() == aMaskBitmap.Width() && aBitmap.Height() == aMaskBitmap.Height()) {
    ApplyMask(aBitmap, aMaskBitmap);
    return;
  }
  TBitmap32 lStretched(aBitmap.Width(), aBitmap.Height());
  StretchTransfer(lStretched, aMaskBitmap, g32rLanczos3);
  ApplyMask(aBitmap, lStretched);
}

namespace {

// The source prepared for a transformation: its resampler, merge blending
// and a transparent outer frame so turned edges blend.
TBitmap32 TransformSource(const TBitmap32 &aSrc, TG32ResamplingFilter aResampler)
{
  // A copy, because the sampler, the modes and the cleared border would otherwise change the
  // caller's picture.
  TBitmap32 lSource = aSrc;
  SetImageSampler(lSource, aResampler);
  lSource.DrawMode = dmBlend;
  lSource.CombineMode = cmMerge;
  lSource.ClearBorder();
  return lSource;
}

void Deliver(TBitmap32 &aSrc, TBitmap32 *aDst, TBitmap32 &aResult)
{
  if (aDst)
    aDst->Assign(aResult);
  else
    Replace(aSrc, aResult);
}

} // namespace

namespace {

// The bitmap a transform draws into: a copy of aDst, or the source's size
// when there is none. False for an empty source (nothing to draw).
bool PrepareTransformTarget(const TBitmap32 &aSrc, const TBitmap32 *aDst, TBitmap32 &aResult)
{
  if (aSrc.Width() == 0 || aSrc.Height() == 0)
    return false;
  if (aDst)
    aResult.Assign(*aDst);
  // Also reached for an aDst without width, which then gets the source's size. Otherwise the copy
  // of aDst keeps its content under the drawing.
  if (aResult.Width() == 0)
    aResult.SetSize(aSrc.Width(), aSrc.Height());
  return true;
}

} // namespace

void Projection3D(TBitmap32 &aSrc, int aTransformAmount, TG32ResamplingFilter aResamplerType, TBitmap32 *aDst)
{
  if (aTransformAmount == 0) {
    if (aDst)
      aDst->Assign(aSrc);
    return;
  }
  const int lAmount = std::clamp(aTransformAmount, -100, 100);
  const int W = aSrc.Width(), H = aSrc.Height();
  TBitmap32 lResult;
  if (!PrepareTransformTarget(aSrc, aDst, lResult))
    return;
  const TBitmap32 lSource = TransformSource(aSrc, aResamplerType);
  // The shorter side loses dh at both ends, 40 percent of the height each at an amount of 100. For
  // a height of 250 and an amount of 50, dh is 50: the left side runs from 0 to 249, the right
  // from 50 to 199. A negative amount shortens the left side instead.
  const int dh = MulDiv(H, std::abs(lAmount), 250);
  double y0 = 0, y1 = dh, y2 = H - dh - 1, y3 = H - 1;
  if (lAmount < 0) {
    y0 = dh, y1 = 0, y2 = H - 1, y3 = H - dh - 1;
  }
  const QPointF lCorners[4] = {{0, y0}, {double(W - 1), y1}, {double(W - 1), y2}, {0, y3}};
  TProjectiveTransformation lProjection;
  if (lProjection.SetMapping(QRectF(0, 0, W, H), lCorners))
    Transform(lResult, lSource, lProjection);
  Deliver(aSrc, aDst, lResult);
}

double RotationScale(int aWidth, int aHeight, int aDstWidth, int aDstHeight, int aRotDeg, int aScaleRotDeg)
{
  const double W1 = aWidth - 1, H1 = aHeight - 1;
  double c = 0, d = 0;
  if (std::abs(aScaleRotDeg) == std::abs(aRotDeg)) {
    c = d = aRotDeg * M_PI / 180.0;
  } else {
    // The height of the turned picture, W1 * sin(d) + H1 * cos(d), peaks at d0, so d goes no
    // further. For a square d0 is 45 degrees, and a scale angle of 60 gives 45 for both c and d.
    const double d0 = std::atan2(W1, H1);
    const double m = float(aScaleRotDeg * M_PI / 180.0);
    d = std::fabs(m) < d0 ? m : d0;
    c = std::min(M_PI / 2 - d, std::fabs(m));
  }
  const double lAcross = std::fabs(W1 * std::cos(c)) + std::fabs(H1 * std::sin(c));
  const double lDown = std::fabs(W1 * std::sin(d)) + std::fabs(H1 * std::cos(d));
  // A picture one pixel wide or high can have an extent of 0, which must not be divided by.
  if (lAcross <= 0 || lDown <= 0)
    return 1.0;
  // The tighter direction decides: 101 x 51 turned by 90 degrees spans 50 across and 100 down, so
  // in a target of its own size the scale is 51 / 100 = 0.51.
  return std::min(aDstWidth / lAcross, aDstHeight / lDown);
}

void Rotate(TBitmap32 &aSrc, int aRotDeg, TG32ResamplingFilter aResampler, TBitmap32 *aDst, int aScaleRotDeg)
{
  // Without a scale angle, quarter turns move whole pixels and need neither resampling nor
  // scaling; other angles go on to the transformation below.
  if (aScaleRotDeg == 0) {
    TBitmap32 lTurned;
    switch (aRotDeg) {
    case 0:
      if (aDst)
        aDst->Assign(aSrc);
      return;
    case 90:
    case 180:
    case 270:
      lTurned.Assign(aSrc);
      if (aRotDeg == 90)
        lTurned.Rotate90();
      else if (aRotDeg == 180)
        lTurned.Rotate180();
      else
        lTurned.Rotate270();
      Deliver(aSrc, aDst, lTurned);
      return;
    default: break;
    }
  }
  const int W = aSrc.Width(), H = aSrc.Height();
  TBitmap32 lResult;
  if (!PrepareTransformTarget(aSrc, aDst, lResult))
    return;
  const TBitmap32 lSource = TransformSource(aSrc, aResampler);
  const double s = RotationScale(W, H, lResult.Width(), lResult.Height(), aRotDeg, aScaleRotDeg);
  TAffineTransformation t;
  // The order matters: the centre goes to the origin, the turn and scale act around it, then it
  // moves back. Without the first step the picture would swing around its top left corner.
  t.Translate(-(W - 1) / 2.0, -(H - 1) / 2.0);
  t.Rotate(aRotDeg); // clockwise on the picture
  t.Scale(s, s);
  t.Translate((W - 1) / 2.0, (H - 1) / 2.0);
  Transform(lResult, lSource, t);
  Deliver(aSrc, aDst, lResult);
}

TColor32 HSLAtoRGBA(int H, int S, int L, int A)
{
  H = std::clamp(H, 0, 255), S = std::clamp(S, 0, 255), L = std::clamp(L, 0, 255);
  const TColor32 lAlpha = TColor32(Byte(A)) << 24;
  // V is the largest colour channel and m below the smallest; the hue only decides which channels
  // get them and where the third lies between.
  const int V = L < 128 ? (L * (S + 256)) >> 8 : L + S - L * S / 255;
  if (V <= 0)
    return lAlpha;
  const int m = 2 * L - V;
  // H of at most 255 gives sextants 0 to 5, and f is the position within one. H 43 with S 255 and
  // L 128 gives 258, so sextant 1 and f 2, and the colour (254, 255, 1).
  const int lSextant = (6 * H) >> 8, f = (6 * H) & 255;
  const int v = ((V - m) * f) >> 8;
  const int m1 = m + v, m2 = V - v;
  auto rgb = [lAlpha](int r, int g, int b) {
    return lAlpha | (TColor32(Byte(r)) << 16) | (TColor32(Byte(g)) << 8) | Byte(b);
  };
  switch (lSextant) {
  case 0: return rgb(V, m1, m);
  case 1: return rgb(m2, V, m);
  case 2: return rgb(m, V, m1);
  case 3: return rgb(m, m2, V);
  case 4: return rgb(m1, m, V);
  case 5: return rgb(V, m, m2);
  default: return 0;
  }
}

void ColorMixer(TBitmap32 &aBitmap, int aRotation, int aAmount)
{
  // Degrees become steps of the 255-step hue circle: 120 becomes 85.
  const int o = MulDiv(aRotation, 255, 360);
  MapPixels(aBitmap, [o, aAmount](TColor32 p) {
    // The new hue comes from the pixel's mean brightness, not from its old hue: (30, 60, 90) has
    // mean 60, and with o = 85 gets hue 145 and lightness 60.
    const int r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
    const int L = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    // A negative rotation turns the other way instead of making black.
    const int lHue = (((r + g + b) / 3 + o) % 255 + 255) % 255;
    const TColor32 n = HSLAtoRGBA(lHue, aAmount, L, AlphaOf(p));
    // aAmount serves twice: as the saturation above, and here, where below 100 about half of the
    // old pixel is mixed back in.
    if (aAmount >= 100)
      return n;
    auto mix = [](int x, int y) { return TColor32((x * 128 + y * 127 + 127) / 255); };
    return (mix(AlphaOf(n), AlphaOf(p)) << 24) | (mix(RedOf(n), r) << 16) | (mix(GreenOf(n), g) << 8)
           | mix(BlueOf(n), b);
  });
}

void GrayScale(TBitmap32 &aBitmap)
{
  MapPixels(aBitmap, [](TColor32 p) {
    const TColor32 g = TColor32(Luminance(p));
    return (p & 0xFF000000) | (g << 16) | (g << 8) | g;
  });
}

void Sepia(TBitmap32 &aBitmap, int SepiaIntensity)
{
  // Red is raised most, green by the intensity itself and blue not at all. At 30, k is 53, so grey
  // 100 becomes (153, 130, 100); bright greys stop at 255.
  const int k = MulDiv(SepiaIntensity, 16, 9);
  MapPixels(aBitmap, [k, SepiaIntensity](TColor32 p) {
    const int g = Luminance(p);
    return (p & 0xFF000000) | (TColor32(Byte(g + k)) << 16) | (TColor32(Byte(g + SepiaIntensity)) << 8) | TColor32(g);
  });
}

int LightenColor(int aColor, int aAmount)
{
  // Each channel covers aAmount percent of its distance to 255, so 0 changes nothing and 100 gives
  // white. Red is the low byte here, unlike in TColor32: pure red 0x0000FF lightened by 20 is
  // 0x3333FF.
  auto lighten = [aAmount](int c) { return Byte(c + MulDiv(255 - c, aAmount, 100)); };
  const int r = aColor & 0xFF, g = (aColor >> 8) & 0xFF, b = (aColor >> 16) & 0xFF;
  return lighten(r) | (lighten(g) << 8) | (lighten(b) << 16);
}
