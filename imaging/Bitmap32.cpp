/*
 * Holds 32-bit pictures in a QImage and draws them onto each other. Sizes are checked before
 * memory is requested, and copies get their own pixels at once, while moves and swaps only hand
 * the image over. DrawTo clips the source to the destination and then, row by row, copies the
 * pixels or passes them to BlendPixel or MergePixel. Those two work in whole numbers and share one
 * fast division by 255. The functions here do not take the bitmap's lock; callers that share a
 * bitmap must hold it themselves.
 */
#include "imaging/Bitmap32.h"

#include "imaging/ImagingError.h"

#include <QTransform>
#include <algorithm>
#include <cstring>

bool BitmapSizeAllowed(int64_t aWidth, int64_t aHeight)
{
  // The sides are tested first, so the product stays small. 16384 x 16384 is exactly 2^28 pixels
  // and passes; 65500 x 65500 has allowed sides but too many pixels.
  return aWidth >= 0 && aHeight >= 0 && aWidth <= kMaxBitmapSide && aHeight <= kMaxBitmapSide
         && aWidth * aHeight <= kMaxBitmapPixels;
}

void CheckBitmapSize(int64_t aWidth, int64_t aHeight)
{
  if (!BitmapSizeAllowed(aWidth, aHeight))
    throw EImagingError("Picture size " + std::to_string(aWidth) + " x " + std::to_string(aHeight)
                        + " is out of range.");
}

TBitmap32::TBitmap32(const TBitmap32 &aOther)
    : DrawMode(aOther.DrawMode), CombineMode(aOther.CombineMode), MasterAlpha(aOther.MasterAlpha),
      Resampler(aOther.Resampler), fImage(aOther.fImage)
{
  // QImage shares pixels until one side writes. Detaching now keeps a scan line pointer already
  // taken from the source from changing this copy as well.
  fImage.detach();
}

TBitmap32 &TBitmap32::operator=(const TBitmap32 &aOther)
{
  if (this != &aOther) {
    Assign(aOther);
    DrawMode = aOther.DrawMode;
    CombineMode = aOther.CombineMode;
    MasterAlpha = aOther.MasterAlpha;
    Resampler = aOther.Resampler;
  }
  return *this;
}

TBitmap32::TBitmap32(TBitmap32 &&aOther) noexcept
    : DrawMode(aOther.DrawMode), CombineMode(aOther.CombineMode), MasterAlpha(aOther.MasterAlpha),
      Resampler(aOther.Resampler), fImage(std::move(aOther.fImage))
{
}

TBitmap32 &TBitmap32::operator=(TBitmap32 &&aOther) noexcept
{
  if (this != &aOther) {
    fImage = std::move(aOther.fImage);
    DrawMode = aOther.DrawMode;
    CombineMode = aOther.CombineMode;
    MasterAlpha = aOther.MasterAlpha;
    Resampler = aOther.Resampler;
  }
  return *this;
}

void TBitmap32::SetSize(int aWidth, int aHeight)
{
  if (aWidth == Width() && aHeight == Height())
    return;
  SetSizeUncleared(aWidth, aHeight);
  fImage.fill(0);
}

void TBitmap32::SetSizeUncleared(int aWidth, int aHeight)
{
  CheckBitmapSize(aWidth, aHeight);
  if (aWidth == Width() && aHeight == Height())
    return;
  // One zero side is enough to give the null image, so a size of 0 x 100 reads back as 0 x 0.
  if (aWidth == 0 || aHeight == 0) {
    fImage = QImage();
    return;
  }
  QImage image(aWidth, aHeight, QImage::Format_ARGB32);
  if (image.isNull())
    throw EImagingNoMemory("Not enough memory for a picture of " + std::to_string(aWidth) + " x "
                           + std::to_string(aHeight) + " pixels.");
  // Replaced only after the allocation succeeded, so a failure leaves the old picture intact.
  fImage = std::move(image);
}

void TBitmap32::Clear(TColor32 aColor)
{
  if (!fImage.isNull())
    fImage.fill(aColor);
}

void TBitmap32::TakeImage(QImage &&aImage)
{
  CheckBitmapSize(aImage.width(), aImage.height());
  // ScanLine hands out the pixels as TColor32, so another format must not get into fImage.
  if (aImage.format() != QImage::Format_ARGB32)
    aImage.convertTo(QImage::Format_ARGB32);
  fImage = std::move(aImage);
}

void TBitmap32::Assign(const TBitmap32 &aOther)
{
  if (this == &aOther)
    return;
  fImage = aOther.fImage;
  fImage.detach();
}

void TBitmap32::SwapPixels(TBitmap32 &aOther)
{
  fImage.swap(aOther.fImage);
}

// Divides by 255 without a division, rounding down; exact for the products used here, up to 255 *
// 255. 254 gives 0, 255 gives 1 and 65025 gives 255.
static inline uint32_t Div255(uint32_t v)
{
  return (v + 1 + (v >> 8)) >> 8;
}

TColor32 BlendPixel(TColor32 aF, TColor32 aB, unsigned aMasterAlpha)
{
  uint32_t a = Div255(AlphaOf(aF) * aMasterAlpha);
  if (a == 0)
    return aB;
  if (a == 255)
    return (aF & 0x00FFFFFF) | (aB & 0xFF000000);
  uint32_t na = 255 - a;
  // The weights a and na add up to 255, so no channel can exceed 255. With a = 128, red 200 over
  // red 100 gives (25600 + 12700) / 255 = 150.
  uint32_t r = Div255(RedOf(aF) * a + RedOf(aB) * na);
  uint32_t g = Div255(GreenOf(aF) * a + GreenOf(aB) * na);
  uint32_t b = Div255(BlueOf(aF) * a + BlueOf(aB) * na);
  return (aB & 0xFF000000) | (r << 16) | (g << 8) | b;
}

TColor32 MergePixel(TColor32 aF, TColor32 aB, unsigned aMasterAlpha)
{
  uint32_t fa = Div255(AlphaOf(aF) * aMasterAlpha);
  if (fa == 0)
    return aB;
  uint32_t ba = AlphaOf(aB);
  if (fa == 255 || ba == 0)
    return (aF & 0x00FFFFFF) | (fa << 24);
  // Weights of foreground and background colour, in 1/255^2.
  uint32_t wf = fa * 255, wb = ba * (255 - fa);
  // Not zero, because fa is at least 1 here. With fa = 128 and ba = 128 the weights are 32640 and
  // 16256: red 200 over red 100 mixes to 167, and the alpha becomes 128 + 63 = 191. Adding sum / 2
  // rounds the colours to the nearest value.
  uint32_t sum = wf + wb;
  auto mix = [&](uint32_t f, uint32_t b) { return (f * wf + b * wb + sum / 2) / sum; };
  uint32_t ra = fa + Div255(ba * (255 - fa));
  return (ra << 24) | (mix(RedOf(aF), RedOf(aB)) << 16) | (mix(GreenOf(aF), GreenOf(aB)) << 8)
         | mix(BlueOf(aF), BlueOf(aB));
}

void TBitmap32::DrawTo(TBitmap32 &aDst, int aX, int aY) const
{
  DrawTo(aDst, aX, aY, Style());
}

void TBitmap32::DrawTo(TBitmap32 &aDst, int aX, int aY, const TDrawStyle &aStyle) const
{
  // Clips to the part both bitmaps cover. A source 10 wide at aX = -3 on a destination 5 wide
  // gives x0 = 0 and x1 = 5, and reading starts at source column 3.
  int x0 = std::max(0, aX), y0 = std::max(0, aY);
  int x1 = std::min(aDst.Width(), aX + Width()), y1 = std::min(aDst.Height(), aY + Height());
  if (x0 >= x1 || y0 >= y1)
    return;
  for (int y = y0; y < y1; ++y) {
    const TColor32 *src = ScanLine(y - aY) + (x0 - aX);
    TColor32 *dst = aDst.ScanLine(y) + x0;
    int n = x1 - x0;
    if (aStyle.DrawMode == dmOpaque) {
      std::memcpy(dst, src, size_t(n) * 4);
    } else if (aStyle.CombineMode == cmMerge) {
      for (int i = 0; i < n; ++i)
        dst[i] = MergePixel(src[i], dst[i], aStyle.MasterAlpha);
    } else {
      for (int i = 0; i < n; ++i)
        dst[i] = BlendPixel(src[i], dst[i], aStyle.MasterAlpha);
    }
  }
}

TBitmap32 TBitmap32::Copy(int aLeft, int aTop, int aWidth, int aHeight) const
{
  TBitmap32 result;
  // Parts of the rectangle outside the picture come out as 0, transparent. The draw settings are
  // not carried over; the result has the defaults.
  result.fImage = fImage.copy(aLeft, aTop, aWidth, aHeight);
  if (aWidth > 0 && aHeight > 0 && result.fImage.isNull())
    throw EImagingNoMemory(std::string("Not enough memory to copy a picture."));
  return result;
}

void TBitmap32::ClearBorder()
{
  int w = Width(), h = Height();
  if (w == 0 || h == 0)
    return;
  std::fill_n(ScanLine(0), w, 0u);
  std::fill_n(ScanLine(h - 1), w, 0u);
  for (int y = 0; y < h; ++y) {
    ScanLine(y)[0] = 0;
    ScanLine(y)[w - 1] = 0;
  }
}

void TBitmap32::Rotate90()
{
  // Qt's y axis points down, so a positive angle turns clockwise. Width and height change places.
  if (!fImage.isNull())
    fImage = fImage.transformed(QTransform().rotate(90));
}

void TBitmap32::Rotate180()
{
  // Mirroring both ways equals a half turn, and the size stays.
  if (!fImage.isNull())
    fImage = std::move(fImage).mirrored(true, true);
}

void TBitmap32::Rotate270()
{
  if (!fImage.isNull())
    fImage = fImage.transformed(QTransform().rotate(270));
}
