/*
 * Changes the colours of 32-bit bitmaps by convolution, emboss, watermark blending and whitening.
 * The named filters and SharpenImage only pick a kernel and a divisor and hand them to the general
 * ConvolveExpand. QuickEmboss makes a grey picture in which 127 means no relief, the same value
 * WatermarkBlend32 treats as no change. The in-place functions hold a TBitmapLock while they
 * change the pixels.
 */
#include "imaging/twgr32.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/Parallel.h"
#include "imaging/Resamplers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TFilterRow {
  TKernel3x3 Ray;
  // Equals the kernel's sum where flat areas keep their brightness, as in gfSharpen: 16 - 8 = 8.
  // gfLaplace and gfFindEdges sum to 0 with divisor 1, so flat areas turn black.
  int Divisor;
};

// Indexed by TGraphicFilter; gfNone and gfEmboss have no kernel.
const TFilterRow kFilters[] = {
    /* gfNone */ {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
    /* gfLaplace */ {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1},
    /* gfHighPass */ {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
    /* gfFindEdges */ {{1, 1, 1, 1, -2, 1, -1, -1, -1}, 1},
    /* gfSharpen */ {{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8},
    /* gfSharpenMore */ {{-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4},
    /* gfEdgeEnhance */ {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},
    /* gfEmboss */ {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
    /* gfSoften */ {{2, 2, 2, 2, 0, 2, 2, 2, 2}, 16},
    /* gfBlur */ {{3, 3, 3, 3, 8, 3, 3, 3, 3}, 32},
    /* gfSharpenLess */ {{-1, -1, -1, -1, 20, -1, -1, -1, -1}, 12},
    /* gfSharpenEvenLess */ {{-1, -1, -1, -1, 24, -1, -1, -1, -1}, 16},
};

const int kSharpenCentres[] = {32, 28, 24, 22, 20, 18, 16, 14, 12, 10};

inline int Luminance(TColor32 c)
{
  // The weights add up to 256, so the shift by 8 brings white back to exactly 255.
  return (61 * RedOf(c) + 174 * GreenOf(c) + 21 * BlueOf(c)) >> 8;
}
inline TColor32 Gray(unsigned v)
{
  return 0xFF000000 | (v << 16) | (v << 8) | v;
}
inline TColor32 ClampByte(int v)
{
  // Without the clamp a sum such as 300 or -5 would spill into the neighbouring channels once
  // shifted into place.
  return TColor32(std::clamp(v, 0, 255));
}

} // namespace

void SetGraphicFilter(TGraphicFilter aFilter, TKernel3x3 &aRay, int &aDivisor)
{
  const TFilterRow &row = (aFilter >= 0 && aFilter <= gfSharpenEvenLess) ? kFilters[aFilter] : kFilters[gfNone];
  aRay = row.Ray;
  aDivisor = row.Divisor;
}

void ConvolveExpand(TBitmap32 &aBitmap, const TKernel3x3 &Ray, int Divisor)
{
  const int w = aBitmap.Width(), h = aBitmap.Height();
  if (w == 0 || h == 0 || Divisor == 0)
    return;
  TBitmapLock lock(aBitmap);
  // The padded copy: edges repeated outwards, so no bounds test per pixel.
  const int pw = w + 2;
  // Also serves as the unfiltered source: rows of the bitmap are overwritten while their
  // neighbours still need the old values.
  std::vector<TColor32> e(size_t(pw) * (h + 2));
  for (int y = -1; y <= h; ++y) {
    const TColor32 *src = aBitmap.ScanLine(std::clamp(y, 0, h - 1));
    TColor32 *dst = e.data() + size_t(y + 1) * pw;
    dst[0] = src[0];
    std::copy_n(src, w, dst + 1);
    dst[w + 1] = src[w - 1];
  }
  ParallelRows(h, double(w) * h * 27, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      TColor32 *out = aBitmap.ScanLine(y);
      // Padded row y + 1 is picture row y, so these are the rows above, at and below it. Columns
      // are shifted by one as well, so x + k % 3 runs from the left neighbour to the right one.
      const TColor32 *rows[3] = {e.data() + size_t(y) * pw, e.data() + size_t(y + 1) * pw,
                                 e.data() + size_t(y + 2) * pw};
      for (int x = 0; x < w; ++x) {
        int r = 0, g = 0, b = 0;
        for (int k = 0; k < 9; ++k) {
          TColor32 p = rows[k / 3][x + k % 3];
          r += Ray[k] * RedOf(p);
          g += Ray[k] * GreenOf(p);
          b += Ray[k] * BlueOf(p);
        }
        out[x] = (out[x] & 0xFF000000) | (ClampByte(r / Divisor) << 16) | (ClampByte(g / Divisor) << 8)
                 | ClampByte(b / Divisor);
      }
    }
  });
}

void ConvolveExpand(TBitmap32 &aBitmap, TGraphicFilter Filter)
{
  if (Filter == gfNone || Filter == gfEmboss || Filter < 0 || Filter > gfSharpenEvenLess)
    return;
  TKernel3x3 ray;
  int divisor = 1;
  SetGraphicFilter(Filter, ray, divisor);
  ConvolveExpand(aBitmap, ray, divisor);
}

void GetSharpenArray(int aSharpenValue, TKernel3x3 &aArray, int &aDivisor)
{
  if (aSharpenValue < 1 || aSharpenValue > 10)
    throw EImagingError("Invalid sharpen value " + std::to_string(aSharpenValue) + "."
                        + "Value must be between 1 and 10.");
  int c = kSharpenCentres[aSharpenValue - 1];
  aArray.fill(-1);
  aArray[4] = c;
  // The sum of the kernel, so flat areas keep their colour. For a pixel of 100 among 90s, value 1
  // gives (3200 - 720) / 24 = 103 and value 10 gives (1000 - 720) / 2 = 140.
  aDivisor = c - 8;
}

void SharpenImage(TBitmap32 &aBitmap, int aSharpenValue)
{
  TKernel3x3 ray;
  int divisor = 1;
  GetSharpenArray(aSharpenValue, ray, divisor);
  ConvolveExpand(aBitmap, ray, divisor);
}

void QuickEmboss(const TBitmap32 &aSrc, TBitmap32 &aDst)
{
  const int w = aSrc.Width(), h = aSrc.Height();
  aDst.SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    TColor32 *out = aDst.ScanLine(y);
    if (y == h - 1) {
      std::fill_n(out, w, 0xFF7F7F7Fu);
      continue;
    }
    const TColor32 *row = aSrc.ScanLine(y), *next = aSrc.ScanLine(y + 1);
    // Compares each pixel with its lower right neighbour. Equal luminance gives 255 >> 1 = 127,
    // and the extremes 0 and 510 halve to 0 and 255. The last row and column have no such
    // neighbour and get 127 directly.
    for (int x = 0; x < w - 1; ++x)
      out[x] = Gray(unsigned(Luminance(row[x]) + 255 - Luminance(next[x + 1])) >> 1);
    out[w - 1] = 0xFF7F7F7F;
  }
}

void QuickEmboss(TBitmap32 &aBitmap)
{
  TBitmap32 tmp;
  QuickEmboss(aBitmap, tmp);
  TBitmapLock lock(aBitmap);
  aBitmap.SwapPixels(tmp);
}

void WatermarkBlend32(TBitmap32 &aBitmap, const TBitmap32 &aGrayBitmap, int aIntensity, bool aReversed)
{
  if (aBitmap.Width() != aGrayBitmap.Width() || aBitmap.Height() != aGrayBitmap.Height())
    throw EImagingError(std::string("Bitmaps sizes do not map in WaterMarkBlend32"));
  TBitmapLock lock(aBitmap);
  const int lWidth = aBitmap.Width(), lHeight = aBitmap.Height();
  for (int y = 0; y < lHeight; ++y) {
    TColor32 *p = aBitmap.ScanLine(y);
    const TColor32 *g = aGrayBitmap.ScanLine(y);
    for (int x = 0; x < lWidth; ++x) {
      // Only blue is read, as the mask is taken to be grey. Grey 227 at intensity 50 gives (227 -
      // 127) * 50 / 100 = 50, added to red, green and blue alike.
      int delta = int(std::lround((int(BlueOf(g[x])) - 127) * aIntensity / 100.0));
      if (aReversed)
        delta = -delta;
      if (delta == 0)
        continue;
      TColor32 c = p[x];
      p[x] = (c & 0xFF000000) | (ClampByte(RedOf(c) + delta) << 16) | (ClampByte(GreenOf(c) + delta) << 8)
             | ClampByte(BlueOf(c) + delta);
    }
  }
}

void SetImageSampler(TBitmap32 &aBitmap32, TG32ResamplingFilter aResampleFilterType)
{
  KernelOfFilter(aResampleFilterType); // raises for unknown values
  // The call above serves only as a check: if it raises, the bitmap keeps its former resampler.
  aBitmap32.Resampler = aResampleFilterType;
}

void WhitenImage(TBitmap32 &aBitmap, int aAmount)
{
  TBitmapLock lock(aBitmap);
  // Moves a channel the given percentage of its way to 255: 55 at 50 percent becomes 55 + 100 =
  // 155. An amount of 100 gives white, 0 changes nothing.
  auto whiten = [aAmount](int c) { return ClampByte(c + int(std::lround((255 - c) * aAmount / 100.0))); };
  const int lWidth = aBitmap.Width(), lHeight = aBitmap.Height();
  for (int y = 0; y < lHeight; ++y) {
    TColor32 *p = aBitmap.ScanLine(y);
    for (int x = 0; x < lWidth; ++x) {
      TColor32 c = p[x];
      p[x] = (c & 0xFF000000) | (whiten(RedOf(c)) << 16) | (whiten(GreenOf(c)) << 8) | whiten(BlueOf(c));
    }
  }
}
