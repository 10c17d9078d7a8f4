#pragma once
// 32-bit pictures: TColor32 pixels (bits 24-31 alpha, 16-23 red, 8-15 green,
// 0-7 blue; in memory blue, green, red, alpha) on a QImage of Format_ARGB32.
//
// Drawing one bitmap onto another (DrawTo) follows the source's DrawMode:
//   dmOpaque  copies the source pixels, alpha included.
//   dmBlend   combines each source pixel F with the destination pixel B by the
//             source's CombineMode, with a = alpha(F) * MasterAlpha / 255:
//     cmBlend  colour = F * a + B * (1 - a); the destination keeps its alpha.
//              For painting onto an opaque surface.
//     cmMerge  the "over" operator of two pictures that both may be
//              transparent: alpha = a + Ba * (1 - a),
//              colour = (F * a + B * Ba * (1 - a)) / alpha (0 when alpha is 0).
// MasterAlpha (0..255) scales the source's alpha in both blending modes.
//
// Resampling (imaging/Resamplers.h, imaging/Transforms.h) uses the source
// bitmap's Resampler, a TG32ResamplingFilter, and its kernel:
//   box       1 on |x| <= 0.5                          radius 0.5
//   linear    1 - |x|                                   radius 1
//   cubic     Keys' cubic convolution, a = -0.5         radius 2
//   hermite   (2|x| - 3) x^2 + 1                        radius 1
//   spline    cubic B-spline                            radius 2
//   lanczos   sinc(x) sinc(x / 3)                       radius 3
//   mitchell  Mitchell-Netravali, B = C = 1/3           radius 2
//   gaussian  exp(-x^2 / (2 sigma^2)), sigma = 0.5      radius 2
//   blackman  sinc(x) with a Blackman window            radius 3
//   sinsh     sin(pi x) / sinh(pi x)                    radius 2
// On reduction a kernel is widened by the reduction factor, so every source
// pixel counts (an area-weighted average for the box). The draft resampler
// uses no kernel of its own: nearest pixel on enlargement, box on reduction.
// Weights of each output pixel are normalised to sum 1; edges clamp.
// g32rTriangle and g32rBell take the cubic kernel, g32rLanczos3 the Lanczos
// one; every other value the kernel of its name.

#include "imaging/ImagingTypes.h"

#include <QImage>
#include <cstdint>
#include <mutex>

using TColor32 = uint32_t;

struct TARGB {
  uint8_t b, g, r, a;
};

enum TDrawMode : int32_t { dmOpaque = 0, dmBlend = 1 };
enum TCombineMode : int32_t { cmBlend = 0, cmMerge = 1 };

// How a picture is drawn onto another: with the call, so a shared picture
// is drawn without a copy that carries its own settings.
struct TDrawStyle {
  TDrawMode DrawMode = dmOpaque;
  TCombineMode CombineMode = cmBlend;
  uint8_t MasterAlpha = 255;
  TG32ResamplingFilter Resampler = g32rDraft;
};

constexpr TColor32 Color32(uint8_t aR, uint8_t aG, uint8_t aB, uint8_t aA = 255)
{
  return (TColor32(aA) << 24) | (TColor32(aR) << 16) | (TColor32(aG) << 8) | aB;
}
constexpr double kCubicA = -0.5;
constexpr double kLanczosRadius = 3.0;
constexpr double kMitchellB = 1.0 / 3.0, kMitchellC = 1.0 / 3.0;
constexpr double kGaussianSigma = 0.5;

constexpr uint8_t AlphaOf(TColor32 c)
{
  return uint8_t(c >> 24);
}
constexpr uint8_t RedOf(TColor32 c)
{
  return uint8_t(c >> 16);
}
constexpr uint8_t GreenOf(TColor32 c)
{
  return uint8_t(c >> 8);
}
constexpr uint8_t BlueOf(TColor32 c)
{
  return uint8_t(c);
}

// Sides and pixel counts beyond these raise before anything is allocated.
constexpr int kMaxBitmapSide = 65500;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;
// Raises EImagingError for sizes below 0 or beyond the limits.
void CheckBitmapSize(int64_t aWidth, int64_t aHeight);
bool BitmapSizeAllowed(int64_t aWidth, int64_t aHeight);

class TBitmap32 {
public:
  TBitmap32() = default;
  TBitmap32(int aWidth, int aHeight) { SetSize(aWidth, aHeight); }
  TBitmap32(const TBitmap32 &aOther);
  TBitmap32 &operator=(const TBitmap32 &aOther);
  // Moves take the pixels without a copy; the lock stays with each object.
  TBitmap32(TBitmap32 &&aOther) noexcept;
  TBitmap32 &operator=(TBitmap32 &&aOther) noexcept;

  int Width() const { return fImage.width(); }
  int Height() const { return fImage.height(); }
  bool Empty() const { return fImage.isNull(); }

  // New pixels are all 0 (transparent black); the same size keeps the pixels.
  void SetSize(int aWidth, int aHeight);
  // For decoders that write every pixel next: the pixels are left as they come.
  void SetSizeUncleared(int aWidth, int aHeight);
  void Clear(TColor32 aColor);
  // Takes the pixels of an image (converted to Format_ARGB32 in place).
  void TakeImage(QImage &&aImage);
  void Assign(const TBitmap32 &aOther); // pixels and size only
  void SwapPixels(TBitmap32 &aOther);

  TColor32 *ScanLine(int aY) { return reinterpret_cast<TColor32 *>(fImage.scanLine(aY)); }
  const TColor32 *ScanLine(int aY) const { return reinterpret_cast<const TColor32 *>(fImage.constScanLine(aY)); }
  TColor32 Pixel(int aX, int aY) const { return ScanLine(aY)[aX]; }
  void SetPixel(int aX, int aY, TColor32 aColor) { ScanLine(aY)[aX] = aColor; }
  const QImage &Image() const { return fImage; }
  QImage &Image() { return fImage; }

  // Draws this bitmap with its draw mode (or the given style) onto aDst,
  // top left at (aX, aY).
  void DrawTo(TBitmap32 &aDst, int aX, int aY) const;
  void DrawTo(TBitmap32 &aDst, int aX, int aY, const TDrawStyle &aStyle) const;
  TDrawStyle Style() const { return {DrawMode, CombineMode, MasterAlpha, Resampler}; }
  // Copies the rectangle (aLeft, aTop, aWidth x aHeight) into a new bitmap.
  TBitmap32 Copy(int aLeft, int aTop, int aWidth, int aHeight) const;
  // Sets the outermost one-pixel frame transparent.
  void ClearBorder();

  // Quarter turns, clockwise.
  void Rotate90();
  void Rotate180();
  void Rotate270();

  void Lock() { fLock.lock(); }
  void Unlock() { fLock.unlock(); }

  TDrawMode DrawMode = dmOpaque;
  TCombineMode CombineMode = cmBlend;
  uint8_t MasterAlpha = 255;
  TG32ResamplingFilter Resampler = g32rDraft;

private:
  QImage fImage;
  std::recursive_mutex fLock; // recursive: a holder may call functions that lock again
};

// Scoped lock of one bitmap.
class TBitmapLock {
public:
  explicit TBitmapLock(TBitmap32 &aBitmap) : fBitmap(aBitmap) { fBitmap.Lock(); }
  ~TBitmapLock() { fBitmap.Unlock(); }
  TBitmapLock(const TBitmapLock &) = delete;
  TBitmapLock &operator=(const TBitmapLock &) = delete;

private:
  TBitmap32 &fBitmap;
};

// The pixel combiners behind DrawTo, for code that draws pixel by pixel.
TColor32 BlendPixel(TColor32 aF, TColor32 aB, unsigned aMasterAlpha);
TColor32 MergePixel(TColor32 aF, TColor32 aB, unsigned aMasterAlpha);
