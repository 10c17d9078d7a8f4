/*
 * Resizes pictures by convolving each axis on its own. ComputeWeights turns a kernel into a run of
 * source pixels and fixed-point weights for each output pixel, and the vertical and horizontal
 * passes apply them row by row through ParallelRows. StretchTransfer chooses the kernel and works
 * on premultiplied colour when the source has transparency, while StretchRows decides which passes
 * are needed and in what order. The destination must already have its final size, since that size
 * sets the scale. HalveBitmap uses no kernel and averages blocks of two by two.
 */
#include "imaging/Resamplers.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/Parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// At zero the quotient would be 0/0, so its limit, 1, is returned there.
double Sinc(double x)
{
  if (std::fabs(x) < 1e-9)
    return 1.0;
  x *= kPi;
  return std::sin(x) / x;
}

// Whatever kCubicA is, the curve is 1 at 0 and 0 at 1 and 2, so a sample that falls exactly on a
// source pixel keeps that pixel's value.
double Cubic(double x)
{
  x = std::fabs(x);
  const double a = kCubicA;
  if (x < 1)
    return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2)
    return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

// The two pieces meet at x = 1 with the value b / 6, so unless b is 0 neighbours weigh in even on
// an exact hit.
double Mitchell(double x)
{
  x = std::fabs(x);
  const double b = kMitchellB, c = kMitchellC;
  if (x < 1)
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2)
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

// Gives 2/3 at 0 and 1/6 at 1, so it softens even without a change of scale; it is never negative
// and so cannot overshoot.
double Spline(double x)
{
  x = std::fabs(x);
  if (x < 1)
    return 2.0 / 3.0 - x * x + x * x * x / 2;
  if (x < 2)
    return (2 - x) * (2 - x) * (2 - x) / 6;
  return 0;
}

struct TKernelRow {
  double Radius;
  double (*Fn)(double);
};

// Indexed by TKernelKind, so the rows must stand in the order of that enum. Radius bounds the
// source pixels ComputeWeights looks at; the Gaussian never reaches zero by itself and is cut off
// by it.
const TKernelRow kKernels[] = {
    /* kkBox */ {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }},
    /* kkLinear */ {1.0, [](double x) { return std::max(0.0, 1 - std::fabs(x)); }},
    /* kkCubic */ {2.0, Cubic},
    /* kkHermite */
    {1.0,
     [](double x) {
       x = std::fabs(x);
       return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0;
     }},
    /* kkSpline */ {2.0, Spline},
    /* kkLanczos */
    {kLanczosRadius, [](double x) { return std::fabs(x) < kLanczosRadius ? Sinc(x) * Sinc(x / kLanczosRadius) : 0.0; }},
    /* kkMitchell */ {2.0, Mitchell},
    /* kkGaussian */
    {2.0, [](double x) { return std::exp(-x * x / (2 * kGaussianSigma * kGaussianSigma)); }},
    /* kkBlackman */
    {3.0,
     [](double x) {
       if (std::fabs(x) >= 3)
         return 0.0;
       // The window in brackets is 1 at the centre and falls to 0 at x = 3 (0.42 - 0.5 + 0.08), so
       // the sinc ends without a step.
       double t = kPi * x / 3;
       return Sinc(x) * (0.42 + 0.5 * std::cos(t) + 0.08 * std::cos(2 * t));
     }},
    /* kkSinsh */
    {2.0, [](double x) { return std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / std::sinh(kPi * x); }},
    /* kkDraft */ {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }},
};

// Indexed by TG32ResamplingFilter. Two filters share kkCubic, so a kernel cannot be mapped back to
// one filter.
const TKernelKind kFilterKernels[] = {kkBox,      kkCubic,  kkHermite,  kkCubic,    kkSpline, kkLanczos,
                                      kkMitchell, kkLinear, kkGaussian, kkBlackman, kkSinsh,  kkDraft};

// A kind outside the table gets the box kernel instead of a read out of bounds.
const TKernelRow &RowOf(TKernelKind aKind)
{
  return (aKind >= 0 && aKind <= kkDraft) ? kKernels[aKind] : kKernels[kkBox];
}

// Weights are 16-bit fixed point, so SSE2's multiply-add takes two taps at once.
constexpr int kPrecision = 14;

// Weights of the source pixels that make each output pixel of one axis.
struct TAxisWeights {
  // Output pixel i reads the source pixels First[i] to First[i] + Count[i] - 1; the weights of all
  // output pixels lie one after another in a single array.
  std::vector<int> First, Count;
  std::vector<int16_t> Weights; // Count[i] weights per output pixel, from Offset[i]
  std::vector<int> Offset;
};

// Reducing 8 pixels to 4 with the linear kernel gives ratio, scale and support 2. Output pixel 1
// has its centre at 3 and reads pixels 1 to 4 with values 0.25, 0.75, 0.75, 0.25; divided by their
// sum 2 and scaled by 16384, the weights are 2048, 6144, 6144, 2048.
TAxisWeights ComputeWeights(int aSrcLen, int aDstLen, TKernelKind aKind)
{
  const TKernelRow &kernel = RowOf(aKind);
  double ratio = double(aSrcLen) / aDstLen;
  // Reducing widens the kernel by the ratio so that source pixels between the samples are not
  // skipped; enlarging leaves it at its own width.
  double scale = std::max(1.0, ratio);
  // Draft copies single pixels only when the axis does not shrink; when it does, its box averages.
  bool nearest = aKind == kkDraft && ratio <= 1.0;
  double support = nearest ? 0.5 : kernel.Radius * scale;
  TAxisWeights w;
  w.First.resize(aDstLen);
  w.Count.resize(aDstLen);
  w.Offset.resize(aDstLen);
  std::vector<double> taps;
  for (int i = 0; i < aDstLen; ++i) {
    // The middle of the output pixel in source coordinates. The halves keep the picture from
    // shifting: from 2 to 4 pixels the centres are 0.25, 0.75, 1.25 and 1.75.
    double center = (i + 0.5) * ratio;
    if (nearest) {
      w.First[i] = std::clamp(int(center), 0, aSrcLen - 1);
      w.Count[i] = 1;
      w.Offset[i] = int(w.Weights.size());
      w.Weights.push_back(1 << kPrecision);
      continue;
    }
    // Pixels beyond the border are left out rather than repeated; dividing by the sum of the
    // remaining values below restores the brightness there.
    int lo = std::max(0, int(std::floor(center - support)));
    int hi = std::min(aSrcLen, int(std::ceil(center + support)));
    taps.clear();
    double sum = 0;
    for (int j = lo; j < hi; ++j) {
      double v = kernel.Fn((j + 0.5 - center) / scale);
      taps.push_back(v);
      sum += v;
    }
    // Trim zero weights at both ends.
    int a = 0, b = int(taps.size());
    while (a < b && taps[a] == 0)
      ++a;
    while (b > a && taps[b - 1] == 0)
      --b;
    // Without a usable value the division below would fail, so the pixel under the centre is taken
    // at full weight.
    if (a == b || sum == 0) {
      int nearestPixel = std::clamp(int(center), 0, aSrcLen - 1);
      w.First[i] = nearestPixel;
      w.Count[i] = 1;
      w.Offset[i] = int(w.Weights.size());
      w.Weights.push_back(1 << kPrecision);
      continue;
    }
    w.First[i] = lo + a;
    w.Count[i] = b - a;
    w.Offset[i] = int(w.Weights.size());
    // Sixteen bits hold weights from -2 to just under 2, enough room for kernels whose centre
    // weighs more than 1 because their outer lobes are negative.
    for (int k = a; k < b; ++k)
      w.Weights.push_back(int16_t(std::clamp(std::lround(taps[k] / sum * (1 << kPrecision)), -32768L, 32767L)));
  }
  return w;
}

inline uint32_t Clamp8(int32_t v)
{
  // Adding half before the shift rounds to nearest: 255 at full weight is 4177920, which comes
  // back as 255. Negative lobes can push a sum below 0 or above 255, hence the clamp.
  v = (v + (1 << (kPrecision - 1))) >> kPrecision;
  return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One output pixel from aCount pixels aStride apart.
inline TColor32 ConvolveScalar(const TColor32 *aSrc, ptrdiff_t aStride, const int16_t *aW, int aCount)
{
  int32_t b = 0, g = 0, r = 0, a = 0;
  for (int k = 0; k < aCount; ++k) {
    TColor32 p = aSrc[k * aStride];
    int32_t w = aW[k];
    b += int32_t(p & 0xFF) * w;
    g += int32_t((p >> 8) & 0xFF) * w;
    r += int32_t((p >> 16) & 0xFF) * w;
    a += int32_t(p >> 24) * w;
  }
  return Clamp8(b) | (Clamp8(g) << 8) | (Clamp8(r) << 16) | (Clamp8(a) << 24);
}

#ifdef __SSE2__
inline __m128i WeightPair(int16_t aW0, int16_t aW1)
{
  // The casts through uint16_t stop the sign of a negative aW0 from spreading into the upper half,
  // where aW1 belongs.
  return _mm_set1_epi32(int32_t(uint32_t(uint16_t(aW0)) | (uint32_t(uint16_t(aW1)) << 16)));
}

// Rounds, shifts and packs four 32-bit channel sums into one pixel, clamped.
inline TColor32 PackPixel(__m128i aSum)
{
  __m128i v = _mm_srai_epi32(_mm_add_epi32(aSum, _mm_set1_epi32(1 << (kPrecision - 1))), kPrecision);
  // Both packs saturate, which does the clamping of Clamp8: -5 becomes 0 and 300 becomes 255.
  v = _mm_packs_epi32(v, v);
  return TColor32(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// Horizontal: adjacent source pixels, two taps per multiply-add.
void HorizontalRow(const TColor32 *aSrc, TColor32 *aOut, int aDstWidth, const TAxisWeights &aW)
{
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < aDstWidth; ++x) {
    const TColor32 *src = aSrc + aW.First[x];
    const int16_t *w = &aW.Weights[aW.Offset[x]];
    const int count = aW.Count[x];
    __m128i sum = _mm_setzero_si128();
    int k = 0;
    for (; k + 1 < count; k += 2) {
      // Loads exactly two pixels, both inside the run because k + 1 < count.
      __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + k)), zero);
      p = _mm_unpacklo_epi16(p, _mm_srli_si128(p, 8)); // b0 b1 g0 g1 r0 r1 a0 a1
      sum = _mm_add_epi32(sum, _mm_madd_epi16(p, WeightPair(w[k], w[k + 1])));
    }
    // An odd last tap loads one pixel only and pairs it with weight 0, so nothing beyond the run
    // is read.
    if (k < count) {
      __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src[k])), zero);
      p = _mm_unpacklo_epi16(p, zero);
      sum = _mm_add_epi32(sum, _mm_madd_epi16(p, WeightPair(w[k], 0)));
    }
    aOut[x] = PackPixel(sum);
  }
}

// Vertical: the same weights for a whole row; four pixels per step.
void VerticalRow(const TColor32 *aSrc, ptrdiff_t aStride, const int16_t *aW, int aCount, TColor32 *aOut, int aWidth)
{
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= aWidth; x += 4) {
    __m128i s0 = _mm_setzero_si128(), s1 = s0, s2 = s0, s3 = s0;
    int k = 0;
    for (; k < aCount; k += 2) {
      // With an odd count the last row is paired with zeros instead of reading a row past the run.
      const bool pair = k + 1 < aCount;
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(aSrc + k * aStride + x));
      __m128i b = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(aSrc + (k + 1) * aStride + x)) : zero;
      __m128i wp = WeightPair(aW[k], pair ? aW[k + 1] : 0);
      // The low halves hold pixels x and x + 1, the high halves x + 2 and x + 3; interleaving rows
      // a and b puts the two values of each channel side by side for the multiply-add, with one
      // sum per pixel.
      __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
      __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
      s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), wp));
      s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), wp));
      s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), wp));
      s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), wp));
    }
    aOut[x] = PackPixel(s0);
    aOut[x + 1] = PackPixel(s1);
    aOut[x + 2] = PackPixel(s2);
    aOut[x + 3] = PackPixel(s3);
  }
  // The last one to three pixels go one by one, with the same rounding, so no seam shows where the
  // blocks of four end.
  for (; x < aWidth; ++x)
    aOut[x] = ConvolveScalar(aSrc + x, aStride, aW, aCount);
}
#else
void HorizontalRow(const TColor32 *aSrc, TColor32 *aOut, int aDstWidth, const TAxisWeights &aW)
{
  for (int x = 0; x < aDstWidth; ++x)
    aOut[x] = ConvolveScalar(aSrc + aW.First[x], 1, &aW.Weights[aW.Offset[x]], aW.Count[x]);
}

void VerticalRow(const TColor32 *aSrc, ptrdiff_t aStride, const int16_t *aW, int aCount, TColor32 *aOut, int aWidth)
{
  for (int x = 0; x < aWidth; ++x)
    aOut[x] = ConvolveScalar(aSrc + x, aStride, aW, aCount);
}
#endif

} // namespace

TKernelKind KernelOfFilter(TG32ResamplingFilter aFilter)
{
  // Checked before the table is indexed; unlike RowOf, an unknown value raises here.
  if (aFilter < 0 || aFilter > g32rDraft)
    throw EImagingError(std::string("Internal error: Unknown resample filter type in SetImageSampler()"));
  return kFilterKernels[aFilter];
}

double KernelRadius(TKernelKind aKind)
{
  return RowOf(aKind).Radius;
}
double KernelValue(TKernelKind aKind, double aX)
{
  return RowOf(aKind).Fn(aX);
}

namespace {

// A picture as rows aStride pixels apart.
struct TRows {
  const TColor32 *First;
  ptrdiff_t Stride;
  const TColor32 *Row(int aY) const { return First + aY * Stride; }
};

TRows RowsOf(const TBitmap32 &aBitmap)
{
  // The stride is counted in 32-bit pixels, hence the division by 4.
  return {aBitmap.ScanLine(0), ptrdiff_t(aBitmap.Image().bytesPerLine() / 4)};
}

void PassVertical(TRows aSrc, int aWidth, const TAxisWeights &aW, TColor32 *aOut, ptrdiff_t aOutStride)
{
  const int rows = int(aW.First.size());
  // The second argument estimates the work: taps over all rows times the width, a quarter of it
  // because four pixels go per step. Each call writes only its own output rows.
  ParallelRows(rows, double(aWidth) * aW.Weights.size() / 4, [&](int first, int last) {
    for (int y = first; y < last; ++y)
      VerticalRow(aSrc.Row(aW.First[y]), aSrc.Stride, &aW.Weights[aW.Offset[y]], aW.Count[y], aOut + y * aOutStride,
                  aWidth);
  });
}

void PassHorizontal(TRows aSrc, int aRows, const TAxisWeights &aW, TColor32 *aOut, ptrdiff_t aOutStride)
{
  const int dw = int(aW.First.size());
  ParallelRows(aRows, double(aRows) * aW.Weights.size(), [&](int first, int last) {
    for (int y = first; y < last; ++y)
      HorizontalRow(aSrc.Row(y), aOut + y * aOutStride, dw, aW);
  });
}

} // namespace

namespace {

// An axis whose length does not change gets no pass, so it stays sharp whatever the kernel.
// Otherwise the first pass fills a temporary picture that already has the new size on one axis.
void StretchRows(TRows src, int sw, int sh, TKernelKind kind, TColor32 *out, ptrdiff_t outStride, int dw, int dh)
{
  if (sw == dw) {
    PassVertical(src, sw, ComputeWeights(sh, dh, kind), out, outStride);
    return;
  }
  TAxisWeights wx = ComputeWeights(sw, dw, kind);
  if (sh == dh) {
    PassHorizontal(src, sh, wx, out, outStride);
    return;
  }
  TAxisWeights wy = ComputeWeights(sh, dh, kind);
  // The vertical pass does four pixels per step, the horizontal one: take the
  // order that does less work.
  const double verticalFirst = double(dh) * sw * wy.Weights.size() / dh / 4 + double(dh) * wx.Weights.size();
  // For 4000 x 3000 to 400 x 300 at about 20 taps per output pixel, vertical first costs roughly
  // 6.0 + 2.4 = 8.4 million steps and horizontal first 24 + 0.6 = 24.6 million, so the vertical
  // pass goes first.
  const double horizontalFirst = double(sh) * wx.Weights.size() + double(dh) * dw * wy.Weights.size() / dh / 4;
  std::vector<TColor32> tmp;
  if (verticalFirst <= horizontalFirst) {
    tmp.resize(size_t(dh) * sw);
    PassVertical(src, sw, wy, tmp.data(), sw);
    PassHorizontal({tmp.data(), sw}, dh, wx, out, outStride);
  } else {
    // Only the source rows the vertical pass reads.
    const int firstRow = wy.First.front(), lastRow = wy.First.back() + wy.Count.back();
    tmp.resize(size_t(lastRow - firstRow) * dw);
    PassHorizontal({src.Row(firstRow), src.Stride}, lastRow - firstRow, wx, tmp.data(), dw);
    // The temporary picture begins at firstRow, so the row numbers are moved to count from there.
    for (int &first : wy.First)
      first -= firstRow;
    PassVertical({tmp.data(), dw}, dw, wy, out, outStride);
  }
}

// Width() and Height() are calls into Qt, out of line: taken once, not per pixel.
bool HasTransparency(const TBitmap32 &aBitmap)
{
  const int lWidth = aBitmap.Width(), lHeight = aBitmap.Height();
  for (int y = 0; y < lHeight; ++y) {
    const TColor32 *row = aBitmap.ScanLine(y);
    // Combining a row with AND leaves the top byte at 255 only if every alpha in it is 255, so one
    // test per row is enough.
    TColor32 all = 0xFFFFFFFF;
    for (int x = 0; x < lWidth; ++x)
      all &= row[x];
    if (AlphaOf(all) != 255)
      return true;
  }
  return false;
}

// Back from premultiplied colour; kernels that overshoot may leave a colour
// above its alpha, which is clamped.
void Unpremultiply(TBitmap32 &aBitmap)
{
  const int lWidth = aBitmap.Width();
  ParallelRows(aBitmap.Height(), double(lWidth) * aBitmap.Height(), [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      TColor32 *row = aBitmap.ScanLine(y);
      for (int x = 0; x < lWidth; ++x) {
        const uint32_t a = AlphaOf(row[x]);
        if (a == 255)
          continue;
        // Without alpha no colour can be recovered, and the division below would be by zero.
        if (a == 0) {
          row[x] = 0;
          continue;
        }
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        const auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        row[x] = Color32(uint8_t(channel(RedOf(row[x]))), uint8_t(channel(GreenOf(row[x]))),
                         uint8_t(channel(BlueOf(row[x]))), uint8_t(a));
      }
    }
  });
}

} // namespace

void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc)
{
  StretchTransfer(aDst, aSrc, aSrc.Resampler);
}

void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc, TG32ResamplingFilter aResampler)
{
  const int sw = aSrc.Width(), sh = aSrc.Height(), dw = aDst.Width(), dh = aDst.Height();
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0)
    return;
  // Nothing to resample: the pixels are copied as they are. The filter is not looked at here, so
  // an unknown one raises only when the size changes.
  if (sw == dw && sh == dh) {
    TBitmap32 copy = aSrc;
    aDst.SwapPixels(copy);
    return;
  }
  const TKernelKind kind = KernelOfFilter(aResampler);
  const ptrdiff_t outStride = aDst.Image().bytesPerLine() / 4;
  // An opaque source needs neither the conversion nor the way back.
  if (!HasTransparency(aSrc)) {
    StretchRows(RowsOf(aSrc), sw, sh, kind, aDst.ScanLine(0), outStride, dw, dh);
    return;
  }
  // Straight alpha would pull the colour of transparent pixels into the
  // edges (dark fringes): resample premultiplied colour.
  const QImage premultiplied = aSrc.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // These rows point into premultiplied, which must live until StretchRows is done.
  const TRows src = {reinterpret_cast<const TColor32 *>(premultiplied.constBits()),
                     ptrdiff_t(premultiplied.bytesPerLine() / 4)};
  StretchRows(src, sw, sh, kind, aDst.ScanLine(0), outStride, dw, dh);
  Unpremultiply(aDst);
}

// Sizes round up, so 5 x 3 becomes 3 x 2 and a side of 1 stays 1; only a 1 x 1 or empty picture is
// left alone.
void HalveBitmap(TBitmap32 &aBitmap)
{
  const TBitmap32 &lSource = aBitmap; // read only: a shared picture is not copied
  const int w = lSource.Width(), h = lSource.Height();
  if (w <= 1 && h <= 1)
    return;
  TBitmap32 lHalf;
  lHalf.SetSizeUncleared((w + 1) / 2, (h + 1) / 2);
  constexpr uint32_t kLanes = 0x00FF00FF;
  const int lWidth = lHalf.Width(), lHeight = lHalf.Height();
  for (int y = 0; y < lHeight; ++y) {
    const TColor32 *r0 = lSource.ScanLine(2 * y), *r1 = lSource.ScanLine(std::min(2 * y + 1, h - 1));
    TColor32 *lOut = lHalf.ScanLine(y);
    for (int x = 0; x < lWidth; ++x) {
      // An odd last row or column stands in twice: the mean of what there is.
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
      // Two channels per 32-bit word, each sum of four in its 16-bit lane.
      const uint32_t lBlueRed = (r0[x0] & kLanes) + (r0[x1] & kLanes) + (r1[x0] & kLanes) + (r1[x1] & kLanes);
      const uint32_t lGreenAlpha =
          ((r0[x0] >> 8) & kLanes) + ((r0[x1] >> 8) & kLanes) + ((r1[x0] >> 8) & kLanes) + ((r1[x1] >> 8) & kLanes);
      // Four channel values add up to at most 1020, so a sum cannot run into the next lane. Adding
      // 2 before the shift rounds: 1, 2, 2, 2 gives 9 >> 2 = 2. The mask then removes the bits
      // that the shift moved down from the upper lane.
      lOut[x] = (((lBlueRed + 0x00020002) >> 2) & kLanes) | ((((lGreenAlpha + 0x00020002) >> 2) & kLanes) << 8);
    }
  }
  aBitmap.SwapPixels(lHalf);
}
