/*
 * Turns a picture size, a client size and a zoom in percent into a source and a destination
 * rectangle, and uses that pair to convert points between screen and picture. The fit layout shows
 * the whole picture, while the zoomed one treats each axis alone, scrolling it or centring it.
 * Nothing here keeps state: the caller holds the zoom and scroll position and passes them in.
 * ScrollPosKeeping does not check its result, so ValidScrollPos has to follow it.
 */
#include "imaging/twImageViewer/twImageLayout.h"

#include "imaging/ImgUtils.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>

namespace {

// Both tables must stay in ascending order, as the steps below find their place by binary search.
std::span<const int> ZoomTable(bool aSmallStep)
{
  if (aSmallStep)
    return cZoomValuesSmall;
  return cZoomValues;
}

// Scroll position and visible length of one axis at a zoom.
struct TSpan {
  int SourceStart, SourceLength, DestStart, DestLength;
};

// An axis that exceeds the client fills it from the scroll position: client 400 at zoom 200 shows
// 200 picture pixels. Otherwise the whole picture is centred and aScroll ignored: 100 pixels at
// zoom 200 take 200 of 400, starting at 100.
TSpan AxisSpan(int aPicture, int aClient, int aZoom, int aScroll, bool aExceeds)
{
  if (aExceeds)
    return {aScroll, MulDiv(aClient, 100, aZoom), 0, aClient};
  const int lZoomed = MulDiv(aPicture, aZoom, 100);
  return {0, aPicture, (aClient - lZoomed) / 2, lZoomed};
}

} // namespace

int NextZoomIn(int aTarget, bool aSmallStep)
{
  if (aTarget > kZoomMax - 1)
    return aTarget;
  const auto lTable = ZoomTable(aSmallStep);
  // Finds the first entry strictly above, so a zoom between entries works too: 100 and 120 both go
  // to 150 in the coarse table.
  const auto it = std::upper_bound(lTable.begin(), lTable.end(), aTarget);
  return it == lTable.end() ? kZoomMax : *it;
}

int NextZoomOut(int aTarget, bool aSmallStep)
{
  if (aTarget < kZoomMin + 1)
    return aTarget;
  const auto lTable = ZoomTable(aSmallStep);
  // Finds the first entry not below aTarget and takes the one before it: 100 goes to 70, 120 to
  // 100.
  const auto it = std::lower_bound(lTable.begin(), lTable.end(), aTarget);
  return it == lTable.begin() ? kZoomMin : *std::prev(it);
}

TRect OffsetRect(const TRect &aRect, int aDx, int aDy)
{
  return {aRect.Left + aDx, aRect.Top + aDy, aRect.Right + aDx, aRect.Bottom + aDy};
}

// Puts swapped corners in order: 30, 5, 10, 20 becomes 10, 5, 30, 20.
TRect NormalizeRect(const TRect &aRect)
{
  return {std::min(aRect.Left, aRect.Right), std::min(aRect.Top, aRect.Bottom), std::max(aRect.Left, aRect.Right),
          std::max(aRect.Top, aRect.Bottom)};
}

// An empty or inverted rectangle contains no point.
bool PointInRect(const TRect &aRect, QPoint aPoint)
{
  return aPoint.x() >= aRect.Left && aPoint.x() < aRect.Right && aPoint.y() >= aRect.Top && aPoint.y() < aRect.Bottom;
}

QSize ScaleToFit(QSize aPicture, QSize aMax)
{
  if (aPicture.width() < 1 || aPicture.height() < 1)
    throw std::runtime_error("Internal error: Illegal heightIn or WidthIn in ScaleHeightWidth");
  int h = 0, w = 0;
  // ScaleHeightWidth takes height before width, the reverse of QSize.
  ScaleHeightWidth(aPicture.height(), aPicture.width(), aMax.height(), aMax.width(), 0, 0, h, w, true, false, false);
  return {w, h};
}

TPaintInfo FitLayout(QSize aPicture, QSize aClient, bool aFitReduceOnly)
{
  const bool lFits = aPicture.width() <= aClient.width() && aPicture.height() <= aClient.height();
  const QSize lSize = aFitReduceOnly && lFits ? aPicture : ScaleToFit(aPicture, aClient);
  return {RectOf(0, 0, aPicture.width(), aPicture.height()),
          RectOf((aClient.width() - lSize.width()) / 2, (aClient.height() - lSize.height()) / 2, lSize.width(),
                 lSize.height())};
}

// Taken from the width and rounded to whole percent: 1000 pixels drawn 333 wide give 33.
int FitZoomValue(QSize aPicture, QSize aClient, bool aFitReduceOnly)
{
  return MulDiv(RectWidth(FitLayout(aPicture, aClient, aFitReduceOnly).RectDestination), 100, aPicture.width());
}

TPaintInfo ZoomedLayout(QSize aPicture, QSize aClient, int aZoom, QPoint aScrollPos, TScrollbarType &aType)
{
  // A picture that fits exactly needs no scroll bar. For 1000x300 at zoom 50 in 400x400, 500
  // exceeds 400 but 150 does not, so the type is stHorz.
  const bool lWide = MulDiv(aPicture.width(), aZoom, 100) > aClient.width();
  const bool lTall = MulDiv(aPicture.height(), aZoom, 100) > aClient.height();
  aType = lWide ? (lTall ? TScrollbarType::stBoth : TScrollbarType::stHorz)
                : (lTall ? TScrollbarType::stVert : TScrollbarType::stNone);
  const TSpan x = AxisSpan(aPicture.width(), aClient.width(), aZoom, aScrollPos.x(), lWide);
  const TSpan y = AxisSpan(aPicture.height(), aClient.height(), aZoom, aScrollPos.y(), lTall);
  return {RectOf(x.SourceStart, y.SourceStart, x.SourceLength, y.SourceLength),
          RectOf(x.DestStart, y.DestStart, x.DestLength, y.DestLength)};
}

// Finer than whole percent: 333 over 1000 gives 33300. Only widths are compared, yet the result
// serves both axes, so a layout must keep the picture's ratio. An empty one gives 1 because
// ScreenToImage divides by it.
int PreciseZoom(const TPaintInfo &aInfo)
{
  const int lDst = RectWidth(aInfo.RectDestination), lSrc = RectWidth(aInfo.RectSource);
  if (lDst <= 0 || lSrc <= 0)
    return 1;
  return MulDiv(lDst, 100000, lSrc);
}

// Not clamped: a point outside the destination gives a position outside the visible source.
QPoint ScreenToImage(const TPaintInfo &aInfo, QPoint aPoint)
{
  const int z = PreciseZoom(aInfo);
  return {MulDiv(aPoint.x() - aInfo.RectDestination.Left, 100000, z) + aInfo.RectSource.Left,
          MulDiv(aPoint.y() - aInfo.RectDestination.Top, 100000, z) + aInfo.RectSource.Top};
}

TRect ScreenToImage(const TPaintInfo &aInfo, const TRect &aRect)
{
  const QPoint a = ScreenToImage(aInfo, QPoint(aRect.Left, aRect.Top));
  const QPoint b = ScreenToImage(aInfo, QPoint(aRect.Right, aRect.Bottom));
  return {a.x(), a.y(), b.x(), b.y()};
}

TRect ImageToScreen(const TPaintInfo &aInfo, const TRect &aRect)
{
  const int z = PreciseZoom(aInfo);
  const auto x = [&](int v) {
    // The source origin is rounded on its own, so it shifts all edges by the same whole number and
    // a rectangle keeps its screen size while scrolling.
    return MulDiv(v, z, 100000) - MulDiv(aInfo.RectSource.Left, z, 100000) + aInfo.RectDestination.Left;
  };
  const auto y = [&](int v) {
    return MulDiv(v, z, 100000) - MulDiv(aInfo.RectSource.Top, z, 100000) + aInfo.RectDestination.Top;
  };
  return {x(aRect.Left), y(aRect.Top), x(aRect.Right), y(aRect.Bottom)};
}

QPoint ValidScrollPos(QPoint aScrollPos, QSize aPicture, QSize aClient, int aZoom)
{
  const auto lAxis = [aZoom](int aPos, int aPicture, int aClient) {
    if (aPos < 0)
      return 0;
    const int lVisible = MulDiv(aClient, 100, aZoom);
    // Picture 1000, client 400 and zoom 200 show 200 pixels, so 900 is cut to 800. The max gives 0
    // when the whole picture is visible.
    return aPos + lVisible > aPicture ? std::max(0, aPicture - lVisible) : aPos;
  };
  return {lAxis(aScrollPos.x(), aPicture.width(), aClient.width()),
          lAxis(aScrollPos.y(), aPicture.height(), aClient.height())};
}

// Picture point 500 under client point 200 at zoom 200 gives 500 - 100 = 400. This assumes the
// picture is drawn from the client's edge, as on a scrolling axis.
QPoint ScrollPosKeeping(QPoint aImagePoint, QPoint aFixedPoint, int aNewZoom)
{
  return {aImagePoint.x() - MulDiv(aFixedPoint.x(), 100, aNewZoom),
          aImagePoint.y() - MulDiv(aFixedPoint.y(), 100, aNewZoom)};
}
