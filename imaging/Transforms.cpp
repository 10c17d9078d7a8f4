/*
 * Draws a bitmap through a geometric mapping by going backwards: for each target pixel in reach it
 * asks the transformation for the source point and samples the source there. The affine and
 * projective classes keep a matrix with its inverse, and a flag that makes ReverseTransform refuse
 * points when there is no inverse. The free function Transform limits the work to the mapped
 * bounds, picks nearest or kernel sampling, and combines each sample with the target row by row,
 * possibly on several threads.
 */
#include "imaging/Transforms.h"

#include "imaging/Bitmap32.h"
#include "imaging/Parallel.h"
#include "imaging/Resamplers.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

QRectF TTransformation::TransformedBounds(const QRectF &aSrcRect) const
{
  QPolygonF poly;
  for (QPointF p : {aSrcRect.topLeft(), aSrcRect.topRight(), aSrcRect.bottomRight(), aSrcRect.bottomLeft()})
    poly << Transform(p);
  return poly.boundingRect();
}

// Has to follow each change of fMatrix: ReverseTransform runs once per pixel and relies on the
// stored inverse. A scale by 0 clears fInvertible, and then no point has a source.
void TAffineTransformation::Update()
{
  fInverse = fMatrix.inverted(&fInvertible);
}
void TAffineTransformation::Clear()
{
  fMatrix.reset();
  Update();
}
void TAffineTransformation::Translate(double aDx, double aDy)
{
  // Qt maps points as row vectors, so a factor on the right acts after the earlier ones.
  // Translate(10, 0) followed by Scale(2, 2) takes the origin to (20, 0).
  fMatrix *= QTransform::fromTranslate(aDx, aDy);
  Update();
}
void TAffineTransformation::Scale(double aSx, double aSy)
{
  fMatrix *= QTransform::fromScale(aSx, aSy);
  Update();
}
void TAffineTransformation::Rotate(double aDegrees)
{
  fMatrix *= QTransform().rotate(aDegrees);
  Update();
}

bool TAffineTransformation::ReverseTransform(QPointF aPoint, QPointF &aSource) const
{
  if (!fInvertible)
    return false;
  aSource = fInverse.map(aPoint);
  return true;
}

bool TProjectiveTransformation::SetMapping(const QRectF &aSrcRect, const QPointF aCorners[4])
{
  QPolygonF src;
  src << aSrcRect.topLeft() << aSrcRect.topRight() << aSrcRect.bottomRight() << aSrcRect.bottomLeft();
  QPolygonF dst;
  for (int i = 0; i < 4; ++i)
    dst << aCorners[i];
  fInvertible = QTransform::quadToQuad(src, dst, fMatrix);
  // Both steps must succeed, finding the mapping and inverting it; inverted() overwrites the flag.
  // After a failure ReverseTransform refuses every point until a later mapping succeeds.
  if (fInvertible)
    fInverse = fMatrix.inverted(&fInvertible);
  return fInvertible;
}

bool TProjectiveTransformation::ReverseTransform(QPointF aPoint, QPointF &aSource) const
{
  if (!fInvertible)
    return false;
  const QTransform &inverse = fInverse;
  qreal x = aPoint.x(), y = aPoint.y();
  qreal w = inverse.m13() * x + inverse.m23() * y + inverse.m33();
  // w is the homogeneous divisor. It reaches zero on the horizon of the projection, where the
  // source point would run off to infinity.
  if (std::fabs(w) < 1e-12)
    return false;
  aSource = QPointF((inverse.m11() * x + inverse.m21() * y + inverse.m31()) / w,
                    (inverse.m12() * x + inverse.m22() * y + inverse.m32()) / w);
  return true;
}

namespace {

TColor32 SampleNearest(const TBitmap32 &aSrc, QPointF aP)
{
  // Pixel centres lie on whole numbers, so pixel 0 covers -0.5 up to but not including 0.5. floor
  // keeps -0.6 at -1, outside, where a plain cast would pull it to 0.
  int x = int(std::floor(aP.x() + 0.5)), y = int(std::floor(aP.y() + 0.5));
  if (x < 0 || y < 0 || x >= aSrc.Width() || y >= aSrc.Height())
    return 0;
  return aSrc.Pixel(x, y);
}

// Size of the weight arrays on each axis. Transform caps the widening so that 2 * radius * widen
// is at most kMaxTaps - 1, which keeps the whole kernel within them.
constexpr int kMaxTaps = 64;

// Kernel-weighted average in premultiplied colour; outside pixels are
// transparent. aWiden (at least 1) stretches the kernel where the picture
// shrinks, so every source pixel counts.
TColor32 SampleKernel(const TBitmap32 &aSrc, QPointF aP, TKernelKind aKind, double aRadius, double aWiden)
{
  const double reach = aRadius * aWiden;
  // Whole pixels within reach, without one lying exactly at the left or top limit. At x = 10.3
  // with a reach of 2 these are pixels 9 to 12.
  int x0 = int(std::floor(aP.x() - reach)) + 1, x1 = int(std::floor(aP.x() + reach));
  int y0 = int(std::floor(aP.y() - reach)) + 1, y1 = int(std::floor(aP.y() + reach));
  double wx[kMaxTaps], wy[kMaxTaps];
  int nx = std::min(kMaxTaps, x1 - x0 + 1), ny = std::min(kMaxTaps, y1 - y0 + 1);
  // The sums include taps outside the picture, although those add no colour below. That is what
  // lets the alpha fade out across the edges.
  double sx = 0, sy = 0;
  for (int i = 0; i < nx; ++i)
    sx += wx[i] = KernelValue(aKind, (x0 + i - aP.x()) / aWiden);
  for (int j = 0; j < ny; ++j)
    sy += wy[j] = KernelValue(aKind, (y0 + j - aP.y()) / aWiden);
  if (sx == 0 || sy == 0)
    return SampleNearest(aSrc, aP);
  double a = 0, r = 0, g = 0, b = 0;
  for (int j = 0; j < ny; ++j) {
    int y = y0 + j;
    if (y < 0 || y >= aSrc.Height() || wy[j] == 0)
      continue;
    const TColor32 *row = aSrc.ScanLine(y);
    for (int i = 0; i < nx; ++i) {
      int x = x0 + i;
      if (x < 0 || x >= aSrc.Width())
        continue;
      TColor32 c = row[x];
      // Colours are weighted by alpha as well, so the hidden colour of transparent pixels does not
      // bleed in. An opaque pixel of red 200 and a fully transparent one at equal weight give
      // alpha 128 and still red 200.
      double w = wx[i] * wy[j], pa = AlphaOf(c) * w;
      a += pa;
      r += RedOf(c) * pa;
      g += GreenOf(c) * pa;
      b += BlueOf(c) * pa;
    }
  }
  double norm = sx * sy;
  a /= norm;
  // Kernels with negative lobes can bring the alpha to zero or below; returning here also keeps
  // the division by a in ch() away from zero.
  if (a <= 0.5)
    return 0;
  auto ch = [&](double v) { return TColor32(std::clamp(std::lround(v / norm / a), 0L, 255L)); };
  TColor32 alpha = TColor32(std::clamp(std::lround(a), 0L, 255L));
  return (alpha << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

} // namespace

void Transform(TBitmap32 &aDst, const TBitmap32 &aSrc, const TTransformation &aTransformation)
{
  Transform(aDst, aSrc, aTransformation, aSrc.Style());
}

void Transform(TBitmap32 &aDst, const TBitmap32 &aSrc, const TTransformation &aTransformation, const TDrawStyle &aStyle)
{
  if (aSrc.Empty() || aDst.Empty())
    return;
  // The source rectangle starts at -0.5 because pixel centres lie on whole numbers; this takes in
  // the outer halves of the edge pixels.
  QRectF bounds = aTransformation.TransformedBounds(QRectF(-0.5, -0.5, aSrc.Width(), aSrc.Height()));
  int left = std::max(0, int(std::floor(bounds.left()))), top = std::max(0, int(std::floor(bounds.top())));
  int right = std::min(aDst.Width() - 1, int(std::ceil(bounds.right())));
  int bottom = std::min(aDst.Height() - 1, int(std::ceil(bounds.bottom())));
  if (left > right || top > bottom)
    return;
  TKernelKind kind = KernelOfFilter(aStyle.Resampler);
  bool nearest = kind == kkBox || kind == kkDraft;
  double radius = KernelRadius(kind);
  // How far one target pixel reaches in the source, at the middle of the
  // result: beyond 1 the picture shrinks and the kernel widens with it.
  double widen = 1;
  {
    const QPointF c((left + right) / 2.0, (top + bottom) / 2.0);
    QPointF p0, px, py;
    // Measures the source distance for one target step right and one down; drawing at half size
    // gives 2 for both. If one of the three points has no source, widen stays 1. The one value
    // serves the whole picture, even where a projection shrinks unevenly.
    if (aTransformation.ReverseTransform(c, p0) && aTransformation.ReverseTransform(c + QPointF(1, 0), px)
        && aTransformation.ReverseTransform(c + QPointF(0, 1), py)) {
      const double sxStep = std::hypot(px.x() - p0.x(), px.y() - p0.y());
      const double syStep = std::hypot(py.x() - p0.x(), py.y() - p0.y());
      widen = std::clamp(std::max(sxStep, syStep), 1.0, (kMaxTaps - 1) / (2 * radius));
    }
  }
  int rows = bottom - top + 1;
  // The second argument estimates the work, with a kernel sample counted as ten nearest ones. Row
  // numbers are relative to top, and each call writes only its own rows. aSrc must be a different
  // bitmap from aDst, since it is still being read meanwhile.
  ParallelRows(rows, double(rows) * (right - left + 1) * (nearest ? 4 : 40), [&](int first, int last) {
    for (int y = top + first; y < top + last; ++y) {
      TColor32 *out = aDst.ScanLine(y);
      for (int x = left; x <= right; ++x) {
        QPointF p;
        if (!aTransformation.ReverseTransform(QPointF(x, y), p))
          continue;
        const double reach = nearest ? radius : radius * widen;
        // Points beyond the kernel's reach from the outer edge leave the target pixel as it was,
        // in opaque mode too.
        if (p.x() < -reach - 0.5 || p.y() < -reach - 0.5 || p.x() > aSrc.Width() - 0.5 + reach
            || p.y() > aSrc.Height() - 0.5 + reach)
          continue;
        TColor32 c = nearest ? SampleNearest(aSrc, p) : SampleKernel(aSrc, p, kind, radius, widen);
        // Opaque mode stores the sample as it is, transparent ones included, and does not use
        // MasterAlpha.
        if (aStyle.DrawMode == dmOpaque)
          out[x] = c;
        else if (aStyle.CombineMode == cmMerge)
          out[x] = MergePixel(c, out[x], aStyle.MasterAlpha);
        else
          out[x] = BlendPixel(c, out[x], aStyle.MasterAlpha);
      }
    }
  });
}
