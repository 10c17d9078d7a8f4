/*
 * Blurs a rectangle of a bitmap in place with a recursive filter run right, left, down and up.
 * Colours are multiplied by alpha before the passes and divided by it afterwards, so a transparent
 * pixel lends no colour to its neighbours. Each pass carries one running value per channel from
 * pixel to pixel, and each later pass works on what the one before it left.
 */
#include "imaging/twGraphicsBlur.h"

#include "imaging/Bitmap32.h"
#include "imaging/Parallel.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using TTable = std::array<uint8_t, 256 * 256>;

// [alpha * 256 + c]: c * alpha / 255 and c * 255 / alpha, rounded.
const TTable &PremultiplyTable()
{
  // Built on the first call and kept; C++ makes this initialisation of a static thread-safe.
  static const TTable table = [] {
    TTable t{};
    for (int a = 0; a < 256; ++a)
      for (int c = 0; c < 256; ++c)
        t[a * 256 + c] = uint8_t((c * a + 127) / 255);
    return t;
  }();
  return table;
}

const TTable &UnpremultiplyTable()
{
  static const TTable table = [] {
    TTable t{};
    // Alpha 0 is skipped to avoid dividing by zero, so its row stays zero and fully transparent
    // pixels come out black. The clamp matters where a colour exceeds its alpha: 200 at alpha 100
    // would give 510.
    for (int a = 1; a < 256; ++a)
      for (int c = 0; c < 256; ++c)
        t[a * 256 + c] = uint8_t(std::min(255, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}

void MapColours(TBitmap32 &aBmp, const QRect &aR, const TTable &aTable)
{
  for (int y = aR.top(); y <= aR.bottom(); ++y) {
    TColor32 *p = aBmp.ScanLine(y);
    for (int x = aR.left(); x <= aR.right(); ++x) {
      TColor32 c = p[x];
      // The pixel's alpha picks a row of 256 entries; alpha itself passes through unchanged.
      const uint8_t *t = aTable.data() + (c >> 24) * 256;
      p[x] = (c & 0xFF000000) | (TColor32(t[RedOf(c)]) << 16) | (TColor32(t[GreenOf(c)]) << 8) | t[BlueOf(c)];
    }
  }
}

struct TRunning {
  double Ch[4];
};

inline void Load(TRunning &s, TColor32 p)
{
  for (int i = 0; i < 4; ++i)
    s.Ch[i] = double((p >> (8 * i)) & 0xFF);
}

// s := p - (p - s) * Q per channel; the pixel takes s rounded, halves to even.
inline TColor32 Step(TRunning &s, TColor32 p, double aQ)
{
  TColor32 out = 0;
  for (int i = 0; i < 4; ++i) {
    double v = double((p >> (8 * i)) & 0xFF);
    // The running value stays an unrounded double so that rounding errors do not travel along the
    // line. With s 100, v 200 and aQ 0.5 it becomes 150.
    s.Ch[i] = v - (v - s.Ch[i]) * aQ;
    out |= TColor32(std::clamp(std::nearbyint(s.Ch[i]), 0.0, 255.0)) << (8 * i);
  }
  return out;
}

} // namespace

void twBlur(TBitmap32 &Bmp32, double Radius)
{
  twBlur(Bmp32, QRect(0, 0, Bmp32.Width(), Bmp32.Height()), Radius);
}

void twBlur(TBitmap32 &Bmp32, const QRect &Rec, double Radius)
{
  if (Radius < 0.01 || Bmp32.Empty())
    return;
  QRect r = Rec.intersected(QRect(0, 0, Bmp32.Width(), Bmp32.Height()));
  if (r.isEmpty())
    return;
  // The share of the old value left after Radius pixels is 0.03: for Radius 5, q is about 0.496,
  // and its fifth power is 0.03.
  const double q = std::pow(0.03, 1.0 / Radius);
  TBitmapLock lock(Bmp32);
  MapColours(Bmp32, r, PremultiplyTable());

  const int left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
  ParallelRows(r.height(), double(r.width()) * r.height() * 16, [&](int first, int last) {
    for (int y = top + first; y < top + last; ++y) {
      TColor32 *p = Bmp32.ScanLine(y);
      TRunning s;
      // Starting from the edge pixel's own value keeps the border from fading towards black.
      Load(s, p[left]);
      for (int x = left + 1; x <= right; ++x)
        p[x] = Step(s, p[x], q);
      Load(s, p[right]);
      for (int x = right - 1; x >= left; --x)
        p[x] = Step(s, p[x], q);
    }
  });

  // Columns in vertical bands, so each pass walks the rows in memory order.
  const int width = r.width();
  constexpr int kBand = 64;
  // Rounded up: a width of 130 gives 3 bands, the last 2 pixels wide.
  int bands = (width + kBand - 1) / kBand;
  ParallelRows(bands, double(width) * r.height() * 16, [&](int first, int last) {
    // One running value per column of a band; the buffer is reloaded before each pass, so bands
    // can share it.
    std::vector<TRunning> s(kBand);
    for (int band = first; band < last; ++band) {
      int x0 = left + band * kBand, x1 = std::min(right + 1, x0 + kBand);
      TColor32 *row = Bmp32.ScanLine(top);
      for (int x = x0; x < x1; ++x)
        Load(s[x - x0], row[x]);
      for (int y = top + 1; y <= bottom; ++y) {
        row = Bmp32.ScanLine(y);
        for (int x = x0; x < x1; ++x)
          row[x] = Step(s[x - x0], row[x], q);
      }
      row = Bmp32.ScanLine(bottom);
      for (int x = x0; x < x1; ++x)
        Load(s[x - x0], row[x]);
      for (int y = bottom - 1; y >= top; --y) {
        row = Bmp32.ScanLine(y);
        for (int x = x0; x < x1; ++x)
          row[x] = Step(s[x - x0], row[x], q);
      }
    }
  });

  MapColours(Bmp32, r, UnpremultiplyTable());
}
