#include "imaging/Resamplers.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/Parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x) {
  if (std::fabs(x) < 1e-9)
    return 1.0;
  x *= kPi;
  return std::sin(x) / x;
}

double Cubic(double x) {
  x = std::fabs(x);
  const double a = kCubicA;
  if (x < 1)
    return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2)
    return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

double Mitchell(double x) {
  x = std::fabs(x);
  const double b = kMitchellB, c = kMitchellC;
  if (x < 1)
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2)
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
            (8 * b + 24 * c)) / 6;
  return 0;
}

double Spline(double x) {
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

const TKernelRow kKernels[] = {
    /* kkBox */ {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }},
    /* kkLinear */ {1.0, [](double x) { return std::max(0.0, 1 - std::fabs(x)); }},
    /* kkCubic */ {2.0, Cubic},
    /* kkHermite */
    {1.0, [](double x) { x = std::fabs(x); return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0; }},
    /* kkSpline */ {2.0, Spline},
    /* kkLanczos */
    {kLanczosRadius,
     [](double x) { return std::fabs(x) < kLanczosRadius ? Sinc(x) * Sinc(x / kLanczosRadius) : 0.0; }},
    /* kkMitchell */ {2.0, Mitchell},
    /* kkGaussian */
    {2.0, [](double x) { return std::exp(-x * x / (2 * kGaussianSigma * kGaussianSigma)); }},
    /* kkBlackman */
    {3.0,
     [](double x) {
       if (std::fabs(x) >= 3)
         return 0.0;
       double t = kPi * x / 3;
       return Sinc(x) * (0.42 + 0.5 * std::cos(t) + 0.08 * std::cos(2 * t));
     }},
    /* kkSinsh */
    {2.0, [](double x) { return std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / std::sinh(kPi * x); }},
    /* kkDraft */ {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }},
};

const TKernelKind kFilterKernels[] = {kkBox,   kkCubic,    kkHermite,  kkCubic,
                                      kkSpline, kkLanczos, kkMitchell, kkLinear,
                                      kkGaussian, kkBlackman, kkSinsh, kkDraft};

const TKernelRow &RowOf(TKernelKind aKind) {
  return (aKind >= 0 && aKind <= kkDraft) ? kKernels[aKind] : kKernels[kkBox];
}

constexpr int kPrecision = 22;

// Weights of the source pixels that make each output pixel of one axis.
struct TAxisWeights {
  std::vector<int> First, Count;
  std::vector<int32_t> Weights; // Count[i] weights per output pixel, from Offset[i]
  std::vector<int> Offset;
};

TAxisWeights ComputeWeights(int aSrcLen, int aDstLen, TKernelKind aKind) {
  const TKernelRow &kernel = RowOf(aKind);
  double ratio = double(aSrcLen) / aDstLen;
  double scale = std::max(1.0, ratio);
  bool nearest = aKind == kkDraft && ratio <= 1.0;
  double support = nearest ? 0.5 : kernel.Radius * scale;
  TAxisWeights w;
  w.First.resize(aDstLen);
  w.Count.resize(aDstLen);
  w.Offset.resize(aDstLen);
  std::vector<double> taps;
  for (int i = 0; i < aDstLen; ++i) {
    double center = (i + 0.5) * ratio;
    if (nearest) {
      w.First[i] = std::clamp(int(center), 0, aSrcLen - 1);
      w.Count[i] = 1;
      w.Offset[i] = int(w.Weights.size());
      w.Weights.push_back(1 << kPrecision);
      continue;
    }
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
    for (int k = a; k < b; ++k)
      w.Weights.push_back(int32_t(std::lround(taps[k] / sum * (1 << kPrecision))));
  }
  return w;
}

inline uint32_t Clamp8(int32_t v) {
  v = (v + (1 << (kPrecision - 1))) >> kPrecision;
  return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One output pixel from aCount pixels aStride apart.
inline TColor32 Convolve(const TColor32 *aSrc, ptrdiff_t aStride, const int32_t *aW, int aCount) {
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

} // namespace

TKernelKind KernelOfFilter(TG32ResamplingFilter aFilter) {
  if (aFilter < 0 || aFilter > g32rDraft)
    throw EImagingError(std::string("Internal error: Unknown resample filter type in SetImageSampler()"));
  return kFilterKernels[aFilter];
}

double KernelRadius(TKernelKind aKind) { return RowOf(aKind).Radius; }
double KernelValue(TKernelKind aKind, double aX) { return RowOf(aKind).Fn(aX); }

void StretchTransfer(TBitmap32 &aDst, const TBitmap32 &aSrc) {
  int sw = aSrc.Width(), sh = aSrc.Height(), dw = aDst.Width(), dh = aDst.Height();
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0)
    return;
  if (sw == dw && sh == dh) {
    TBitmap32 copy = aSrc;
    aDst.SwapPixels(copy);
    return;
  }
  TKernelKind kind = KernelOfFilter(aSrc.Resampler);
  TAxisWeights wy = ComputeWeights(sh, dh, kind);

  // Horizontal pass over the source rows the vertical pass reads.
  const TColor32 *rows = nullptr;
  ptrdiff_t rowStride = 0;
  int firstRow = wy.First.front();
  int lastRow = wy.First.back() + wy.Count.back();
  std::vector<TColor32> tmp;
  if (sw == dw) {
    rows = aSrc.ScanLine(0);
    rowStride = aSrc.Image().bytesPerLine() / 4;
    firstRow = 0;
  } else {
    TAxisWeights wx = ComputeWeights(sw, dw, kind);
    int n = lastRow - firstRow;
    tmp.resize(size_t(n) * dw);
    double work = double(n) * dw * (wx.Weights.size() / double(dw));
    ParallelRows(n, work, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        const TColor32 *src = aSrc.ScanLine(firstRow + y);
        TColor32 *out = tmp.data() + size_t(y) * dw;
        for (int x = 0; x < dw; ++x)
          out[x] = Convolve(src + wx.First[x], 1, &wx.Weights[wx.Offset[x]], wx.Count[x]);
      }
    });
    rows = tmp.data();
    rowStride = dw;
  }

  if (sh == dh) {
    for (int y = 0; y < dh; ++y)
      std::copy_n(rows + (y - firstRow) * rowStride, dw, aDst.ScanLine(y));
    return;
  }
  double work = double(dh) * dw * (wy.Weights.size() / double(dh));
  ParallelRows(dh, work, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const TColor32 *src = rows + (wy.First[y] - firstRow) * rowStride;
      const int32_t *w = &wy.Weights[wy.Offset[y]];
      TColor32 *out = aDst.ScanLine(y);
      for (int x = 0; x < dw; ++x)
        out[x] = Convolve(src + x, rowStride, w, wy.Count[y]);
    }
  });
}
