// Geometry and pixel helpers of ImgUtils: fitting, cropping, resizing,
// flattening transparency and drawing logos.

#include "imaging/ImgUtils.h"

#include "imaging/ImagingError.h"
#include "imaging/Resamplers.h"
#include "imaging/Transforms.h"
#include "imaging/twgr32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Works out the output size for a picture in a box, borders included. The borders come off the box
// first and go back on at the end, so the picture is fitted to what is left between them. Without
// a locked aspect ratio the result is the box itself, unless aReduceOnly finds that the picture
// already fits.
void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                      int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool aARLocked, bool aCropToFit,
                      bool aReduceOnly)
{
  if (aHeightIn <= 0 || aWidthIn <= 0)
    throw EImagingError(std::string("Internal error: Illegal heightIn in ScaleHeightWidth()"));
  // Both borders count or neither does: if one would use up its whole side of the box, both are
  // dropped.
  bool margins = (aBorderDeltaHeight > 0 || aBorderDeltaWidth > 0) && aBorderDeltaHeight < aMaxHeight
                 && aBorderDeltaWidth < aMaxWidth;
  int dh = margins ? aBorderDeltaHeight : 0, dw = margins ? aBorderDeltaWidth : 0;
  aMaxHeight -= dh;
  aMaxWidth -= dw;
  int h = aMaxHeight, w = aMaxWidth;
  if (aReduceOnly && aHeightIn <= aMaxHeight && aWidthIn <= aMaxWidth) {
    h = aHeightIn;
    w = aWidthIn;
  } else if (aARLocked && !aCropToFit) {
    // The longer side is tried at full length first, and the other side takes over when the result
    // is too big. A picture 3000 wide and 2000 high in a box of 800 x 500 gives h = 533, over 500,
    // so h becomes 500 and w 750.
    if (aHeightIn < aWidthIn) {
      h = MulDiv(aMaxWidth, aHeightIn, aWidthIn);
      if (h > aMaxHeight) {
        h = aMaxHeight;
        w = MulDiv(aMaxHeight, aWidthIn, aHeightIn);
      }
    } else {
      w = MulDiv(aMaxHeight, aWidthIn, aHeightIn);
      if (w > aMaxWidth) {
        w = aMaxWidth;
        h = MulDiv(aMaxWidth, aHeightIn, aWidthIn);
      }
    }
  } else if (aARLocked && aCropToFit && aReduceOnly) {
    // At most one side can be shorter than the box here, as a picture that fits both ways was
    // dealt with above. That side keeps its length instead of growing.
    if (aWidthIn < aMaxWidth)
      w = aWidthIn;
    else if (aHeightIn < aMaxHeight)
      h = aHeightIn;
  }
  // Rounding can bring the short side of a very long picture to 0: 5000 x 1 in a box of 100 x 100
  // gives h = 0, raised to 1 here.
  aHeightOut = std::max(1, h) + dh;
  aWidthOut = std::max(1, w) + dw;
}

// Cuts without scaling. aXCrop and aYCrop are percentages that share out the cut: 0 takes it all
// from the right or bottom, 100 from the left or top, 50 equally from both; within that range the
// kept part stays inside the picture.
void CropToFit(TBitmap32 &aBitmap32, int aXCrop, int aYCrop, int aTargetHeight, int aTargetWidth, bool aReduceOnly)
{
  const int w = aBitmap32.Width(), h = aBitmap32.Height();
  if (h < 1)
    throw EImagingError(std::string("Internal error: CropToFit - Source height is smaller than 1."));
  if (w < 1)
    throw EImagingError(std::string("Internal error: CropToFit - Source width is smaller than 1."));
  if (aTargetHeight < 1)
    throw EImagingError(std::string("Internal error: CropToFit - aTargetHeight is smaller than 1."));
  if (aTargetWidth < 1)
    throw EImagingError(std::string("Internal error: CropToFit - aTargetWidth is smaller than 1."));
  int left = 0, top = 0, nw = w, nh = h;
  bool aspect = false;
  // A picture too long one way and short the other loses only the excess. When it can cover the
  // target it is cut to the target's aspect ratio, not its size, and the scaling is left to the
  // caller.
  if (w > aTargetWidth && h < aTargetHeight) {
    nw = aTargetWidth;
    left = MulDiv(w - nw, aXCrop, 100);
  } else if (w > aTargetWidth) {
    aspect = true;
  } else if (h > aTargetHeight) {
    nh = aTargetHeight;
    top = MulDiv(h - nh, aYCrop, 100);
  } else {
    aspect = !aReduceOnly;
  }
  if (aspect) {
    double a = double(aTargetWidth) / aTargetHeight, s = double(w) / h;
    if (std::fabs(a - s) <= 1e-10)
      return;
    // The target is relatively wider than the picture, so rows go; otherwise columns do. For 1000
    // x 1000 and a target of 800 x 400, a is 2 and s is 1: nh = 500, and aYCrop 50 gives top =
    // 250.
    if (a > s) {
      nh = int(std::nearbyint(w / a));
      top = MulDiv(h - nh, aYCrop, 100);
    } else {
      nw = int(std::nearbyint(a * h));
      left = MulDiv(w - nw, aXCrop, 100);
    }
  }
  nw = std::max(1, nw);
  nh = std::max(1, nh);
  if (nw == w && nh == h && left == 0 && top == 0)
    return;
  TBitmap32 kept = aBitmap32.Copy(left, top, nw, nh);
  TBitmapLock lock(aBitmap32);
  aBitmap32.SwapPixels(kept);
}

// Takes width before height, while CropToFit and ScaleHeightWidth take height first: mind the
// order when changing these calls.
void ResizeImage(TBitmap32 &aBitmap32, int aWidth, int aHeight, bool aCropToFit, bool aReduceOnly)
{
  if (aBitmap32.Empty())
    return;
  if (aReduceOnly && aWidth >= aBitmap32.Width() && aHeight >= aBitmap32.Height())
    return;
  if (aCropToFit)
    CropToFit(aBitmap32, 50, 50, aHeight, aWidth, true);
  int h = 0, w = 0;
  ScaleHeightWidth(aBitmap32.Height(), aBitmap32.Width(), aHeight, aWidth, 0, 0, h, w, true, aCropToFit, false);
  TBitmap32 resized;
  resized.SetSizeUncleared(w, h);
  // The filter is a setting of the source bitmap, so it is borrowed for this one stretch and then
  // put back for the caller.
  TG32ResamplingFilter previous = aBitmap32.Resampler;
  aBitmap32.Resampler = g32rLanczos3;
  StretchTransfer(resized, aBitmap32);
  aBitmap32.Resampler = previous;
  TBitmapLock lock(aBitmap32);
  aBitmap32.SwapPixels(resized);
}

bool ValidCrop(int aImageWidth, int aImageHeight, const QRect &aCropRect)
{
  // QRect's right() and bottom() are inclusive; the crop's are exclusive.
  int left = aCropRect.left(), top = aCropRect.top();
  // For a picture 100 wide, a crop from 0 with width 100 gives right = 100 and is valid, where
  // QRect's own right() would be 99. An empty rectangle fails left < right or top < bottom.
  int right = left + aCropRect.width(), bottom = top + aCropRect.height();
  return left >= 0 && top >= 0 && left < right && top < bottom && right <= aImageWidth && bottom <= aImageHeight;
}

namespace {

// Blends every pixel that is not opaque onto the colour aBackground(x, y) gives.
template <typename TBackground> void Flatten(TBitmap32 &aBitmap32, TBackground aBackground)
{
  TBitmapLock lock(aBitmap32);
  for (int y = 0; y < aBitmap32.Height(); ++y) {
    TColor32 *p = aBitmap32.ScanLine(y);
    for (int x = 0; x < aBitmap32.Width(); ++x) {
      TColor32 c = p[x];
      uint32_t a = AlphaOf(c);
      if (a == 255)
        continue;
      TColor32 bg = aBackground(x, y);
      // Weighted mean of picture and background: a = 128, f = 200 and b = 100 give (12700 + 25600)
      // / 255 = 150. The background's own alpha is ignored and the result is opaque, so flattening
      // again changes nothing.
      auto mix = [a](uint32_t f, uint32_t b) { return (b * (255 - a) + f * a) / 255; };
      p[x] = 0xFF000000 | (mix(RedOf(c), RedOf(bg)) << 16) | (mix(GreenOf(c), GreenOf(bg)) << 8)
             | mix(BlueOf(c), BlueOf(bg));
    }
  }
}

} // namespace

void RemoveTransparency(TBitmap32 &aBitmap32, TColor32 aBackgroundColor)
{
  Flatten(aBitmap32, [aBackgroundColor](int, int) { return aBackgroundColor; });
}

void TransparencyCheckeredBackground(TBitmap32 &aBitmap32)
{
  // Squares of 8 pixels, starting grey at the top left: (8, 0) is white, (8, 8) grey again.
  Flatten(aBitmap32,
          [](int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? Color32(204, 204, 204) : Color32(255, 255, 255); });
}

// aRotation is in whole degrees here, not in the hundredths that RotateBitmap32 takes.
void AddImageToBitmap(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition Position, int XOffSet,
                      int YOffSet, int aTransparancy, int aRotation, double aScale)
{
  const int w = aLogo.Width(), h = aLogo.Height(), tw = aTargetBitmap.Width(), th = aTargetBitmap.Height();
  if (w == 0 || h == 0 || tw == 0 || th == 0)
    return;
  const bool scaling = std::fabs(aScale - 1) > 1e-10;
  const bool transform = scaling || aRotation != 0;
  // The remainder of a negative number is negative in C++, so 360 is added before the second one:
  // -90 becomes 270 and counts as a quarter turn.
  const int r = ((aRotation % 360) + 360) % 360;
  const bool smoothRotation = r != 0 && r != 90 && r != 180 && r != 270;
  const double rad = aRotation * 3.14159265358979323846 / 180.0;
  int f = int(std::nearbyint(aScale * w)), g = int(std::nearbyint(aScale * h));
  if (transform) {
    // Size of the upright box around the turned and scaled logo, by which it is placed. A logo of
    // 100 x 50 turned by 90 degrees gives f = 50 and g = 100.
    f = int(std::nearbyint(aScale * (std::fabs(w * std::cos(rad)) + std::fabs(h * std::sin(rad)))));
    g = int(std::nearbyint(aScale * (std::fabs(w * std::sin(rad)) + std::fabs(h * std::cos(rad)))));
  }
  int x = 0, y = 0;
  // Offsets push the logo inwards from the edge it is aligned to, and right or down on a centred
  // axis. With tw = 800, f = 100 and XOffSet = 10, ipBottomRight gives x = 690.
  switch (Position) {
  case ipCenter:
    x = XOffSet + (tw - f) / 2;
    y = YOffSet + (th - g) / 2;
    break;
  case ipBottomLeft:
    x = XOffSet;
    y = th - YOffSet - g;
    break;
  case ipBottomCenter:
    x = XOffSet + (tw - f) / 2;
    y = th - YOffSet - g;
    break;
  case ipBottomRight:
    x = tw - f - XOffSet;
    y = th - YOffSet - g;
    break;
  case ipTopLeft:
    x = XOffSet;
    y = YOffSet;
    break;
  case ipTopCenter:
    x = XOffSet + (tw - f) / 2;
    y = YOffSet;
    break;
  case ipTopRight:
    x = tw - f - XOffSet;
    y = YOffSet;
    break;
  case ipCenterLeft:
    x = XOffSet;
    y = YOffSet + (th - g) / 2;
    break;
  case ipCenterRight:
    x = tw - f - XOffSet;
    y = YOffSet + (th - g) / 2;
    break;
  default: break;
  }
  // The logo may be shared by several workers: the style goes with the call.
  TDrawStyle style = aLogo.Style();
  style.DrawMode = dmBlend;
  // Percent of transparency to alpha: 0 gives 255, 40 gives 153, 100 gives 0; the clamp holds
  // values outside that range.
  style.MasterAlpha = uint8_t(std::clamp(255 - MulDiv(aTransparancy, 255, 100), 0, 255));
  if (!transform) {
    aLogo.DrawTo(aTargetBitmap, x, y, style);
    return;
  }
  if (scaling || smoothRotation)
    style.Resampler = g32rLanczos3;
  // Turned edges blend only with a transparent frame, which needs a copy.
  TBitmap32 framed;
  if (smoothRotation) {
    framed = aLogo;
    framed.ClearBorder();
  }
  const TBitmap32 &source = smoothRotation ? framed : aLogo;
  TAffineTransformation t;
  if (aRotation != 0) {
    // The logo's centre goes to the origin first, so that it turns about its centre; the last step
    // moves it to the centre of the box. Centres lie at (size - 1) / 2 because pixels are counted
    // from 0.
    t.Translate(-(w - 1) / 2.0, -(h - 1) / 2.0);
    t.Rotate(aRotation);
  }
  if (scaling)
    t.Scale(aScale, aScale);
  if (aRotation != 0)
    t.Translate(x + (f - 1) / 2.0, y + (g - 1) / 2.0);
  else
    t.Translate(x, y);
  Transform(aTargetBitmap, source, t, style);
}

void AddWatermarkedImageToBitmap(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition aPosition,
                                 int aXOffset, int aYOffset, int aWatermarkIntensity, bool aReversedWaterMark,
                                 int aTransparancy, int aRotation, double aScale)
{
  // The embossed logo is drawn on a grey canvas, not on the target. The canvas has the target's
  // size because AddImageToBitmap places the logo by the size of the bitmap it draws on.
  TBitmap32 grey(aTargetBitmap.Width(), aTargetBitmap.Height());
  grey.Clear(Color32(127, 127, 127));
  TBitmap32 embossed;
  QuickEmboss(aLogo, embossed);
  AddImageToBitmap(grey, embossed, aPosition, aXOffset, aYOffset, aTransparancy, aRotation, aScale);
  WatermarkBlend32(aTargetBitmap, grey, aWatermarkIntensity, aReversedWaterMark);
}

// aWatermarkIntensity and aReversedWaterMark have no effect unless aWaterMark is set.
void AddImageLogo(TBitmap32 &aTargetBitmap, const TBitmap32 &aLogo, TImageTextPosition aPosition, int aXOffSet,
                  int aYOffSet, bool aWaterMark, int aWatermarkIntensity, bool aReversedWaterMark, int aTransparancy,
                  int aRotation, double aScale)
{
  if (aWaterMark)
    AddWatermarkedImageToBitmap(aTargetBitmap, aLogo, aPosition, aXOffSet, aYOffSet, aWatermarkIntensity,
                                aReversedWaterMark, aTransparancy, aRotation, aScale);
  else
    AddImageToBitmap(aTargetBitmap, aLogo, aPosition, aXOffSet, aYOffSet, aTransparancy, aRotation, aScale);
}
