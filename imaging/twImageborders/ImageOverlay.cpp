// Frame pictures: an overlay's corners are kept and its edges repeated, so
// one picture frames pictures of any size.

#include "imaging/twImageborders/GraphicFx.h"

#include "imaging/Bitmap32.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds a frame of the wanted size from one overlay picture and joins it with the image.
// AddImageOverlay works out the total size from margins and shadow, has BuildOverlayFrame make the
// frame, adds the shadow and draws frame and image into a new bitmap in the chosen order.
// BuildOverlayFrame places the corners that SplitOf gives, then tiles the overlay or lets
// RepeatEdges fill the gaps from strips beside the corners. The corners must be in place first,
// because those strips are read from the frame itself.
struct TSplit {
  int Top = 0, Bottom = 0, Left = 0, Right = 0;
};

TSplit SplitOf(int w, int h, int aLocation)
{
  switch (aLocation) {
  case islTopLeft: return {h, 0, w, 0};
  case islTopRight: return {h, 0, 0, w};
  case islBottomLeft: return {0, h, w, 0};
  case islBottomRight: return {0, h, 0, w};
  case islCenter:
  // The high side takes the odd pixel, so the halves add up: a width of 101 splits into 50 and 51.
  default: return {h / 2, h - h / 2, w / 2, w - w / 2};
  }
}

// Copies a block opaque, clipped to both bitmaps; the blocks never overlap.
void CopyBlock(TBitmap32 &aDst, int aDstX, int aDstY, const TBitmap32 &aSrc, int aSrcX, int aSrcY, int aWidth,
               int aHeight)
{
  if (aWidth <= 0 || aHeight <= 0)
    return;
  for (int y = 0; y < aHeight; ++y) {
    const int sy = aSrcY + y, dy = aDstY + y;
    if (sy < 0 || sy >= aSrc.Height() || dy < 0 || dy >= aDst.Height())
      continue;
    // Skips columns left of either bitmap: aDstX -5 starts at x 5.
    const int x0 = std::max({0, -aSrcX, -aDstX});
    const int x1 = std::min({aWidth, aSrc.Width() - aSrcX, aDst.Width() - aDstX});
    // memmove, as source and target may be the same row of one bitmap; a pixel has 4 bytes.
    if (x0 < x1)
      std::memmove(aDst.ScanLine(dy) + aDstX + x0, aSrc.ScanLine(sy) + aSrcX + x0, size_t(x1 - x0) * 4);
  }
}

// Repeats the strips next to the corners towards the middle, in steps of s.
// aColumns: the strips are full-height columns, else full-width rows.
void RepeatEdges(TBitmap32 &F, bool aColumns, int aLow, int aHigh, int s)
{
  const int lSize = aColumns ? F.Width() : F.Height();
  const int c = lSize / 2;
  // Source strips lie outside the part being filled, so F copies into itself.
  auto copy = [&](int aFrom, int aTo, int aCount) {
    if (aColumns)
      CopyBlock(F, aTo, 0, F, aFrom, 0, aCount, F.Height());
    else
      CopyBlock(F, 0, aTo, F, 0, aFrom, F.Width(), aCount);
  };
  // With size 200, aLow 50 and step 20, strips go to 50, 70 and 90; the last is cut to 10 so it
  // ends at the middle. The step must be above 0 and at most aLow.
  for (int x1 = aLow; x1 < c; x1 += s) {
    const int x2 = std::min(x1 + s, c);
    copy(aLow - (x2 - x1), x1, x2 - x1);
  }
  for (int x2 = lSize - aHigh; x2 > c; x2 -= s) {
    const int x1 = std::max(x2 - s, c);
    copy(lSize - aHigh, x1, x2 - x1);
  }
}

} // namespace

void BuildOverlayFrame(TBitmap32 &F, int aWidth, int aHeight, const TBitmap32 &O, int aStretchSize, int aLocation)
{
  CheckBitmapSize(aWidth, aHeight);
  F.SetSize(0, 0);
  F.SetSize(aWidth, aHeight);
  const int Ow = O.Width(), Oh = O.Height(), Fw = F.Width(), Fh = F.Height();
  // Splitting the smaller of frame and overlay keeps the corners from overlapping in a small
  // frame.
  const TSplit k = SplitOf(std::min(Fw, Ow), std::min(Fh, Oh), aLocation);
  CopyBlock(F, 0, 0, O, 0, 0, k.Left, k.Top);
  CopyBlock(F, 0, Fh - k.Bottom, O, 0, Oh - k.Bottom, k.Left, k.Bottom);
  CopyBlock(F, Fw - k.Right, 0, O, Ow - k.Right, 0, k.Right, k.Top);
  CopyBlock(F, Fw - k.Right, Fh - k.Bottom, O, Ow - k.Right, Oh - k.Bottom, k.Right, k.Bottom);
  // An overlay of zero size must leave here, or the tiling loops would never advance.
  if (aStretchSize <= 0 || Ow <= 0 || Oh <= 0)
    return;
  if (aLocation == islTopLeft) {
    for (int y = 0; y < Fh; y += Oh)
      for (int x = y == 0 ? Ow : 0; x < Fw; x += Ow)
        CopyBlock(F, x, y, O, 0, 0, Ow, Oh);
    return;
  }
  if (aLocation != islCenter)
    return;
  // A strip may not be wider than the corner it is taken from.
  const int sx = std::min(aStretchSize, Ow / 2), sy = std::min(aStretchSize, Oh / 2);
  if (Fw > Ow && sx > 0)
    RepeatEdges(F, true, k.Left, k.Right, sx);
  // Runs after the columns, so the repeated rows carry the already widened edges.
  if (Fh > Oh && sy > 0)
    RepeatEdges(F, false, k.Top, k.Bottom, sy);
}

void AddImageOverlay(TBitmap32 &aBitmap, const TBitmap32 &aOverlayBitmap, const TMargins &aMargins,
                     const TDropShadowSettings &aDropShadowSettings, int aStretchSize, int aLocation, bool aBitmapOnTop)
{
  TMargins S;
  GetDropShadowMargins(aDropShadowSettings, S);
  const TMargins &M = aMargins;
  const int W = aBitmap.Width(), H = aBitmap.Height();
  // Summed in 64 bits so that large margins cannot overflow before the size check.
  const int64_t lWidth = int64_t(W) + M.Left + M.Right, lHeight = int64_t(H) + M.Top + M.Bottom;
  CheckBitmapSize(lWidth + S.Left + S.Right, lHeight + S.Top + S.Bottom);
  TBitmap32 R(int(lWidth + S.Left + S.Right), int(lHeight + S.Top + S.Bottom));
  R.Clear(0x00FFFFFF);
  TBitmap32 F;
  BuildOverlayFrame(F, int(lWidth), int(lHeight), aOverlayBitmap, aStretchSize, aLocation);
  if (aDropShadowSettings.Enabled)
    AddDropShadow(F, aDropShadowSettings);
  F.DrawMode = dmBlend;
  F.CombineMode = cmMerge;
  // Margins of 10 and a shadow margin of 6 on the left put the image at x 16.
  const int x = M.Left + S.Left, y = M.Top + S.Top;
  if (aBitmapOnTop) {
    aBitmap.DrawTo(R, x, y);
    F.DrawTo(R, 0, 0);
  } else {
    F.DrawTo(R, 0, 0);
    aBitmap.DrawTo(R, x, y);
  }
  TBitmapLock lLock(aBitmap);
  aBitmap.SwapPixels(R);
}
