#pragma once
// The geometry of the zoomable image view: zoom tables and steps, the fit
// and zoomed paint layouts, conversions between client and picture pixels
// and the scroll position rule. Rectangles are left, top, right, bottom with
// right and bottom outside; sums and quotients round like MulDiv.

#include "core/twshared/TwUtils.h"

#include <QPoint>
#include <QSize>
#include <cstdint>

// How a new picture replaces the one shown.
enum TLoadAnimation : int32_t { laNone = 0, laSlideNext = 1, laSlidePrevious = 2, laZoom = 3 };
enum class TScrollbarType : int32_t { stNone = 0, stHorz = 1, stVert = 2, stBoth = 3 };

inline constexpr int kZoomMin = 5;
inline constexpr int kZoomMax = 5000;
inline constexpr int cZoomValues[] = {5, 10, 20, 30, 50, 70, 100, 150, 200, 300, 500, 1000, 2000, 3000, 5000};
inline constexpr int cZoomValuesSmall[] = {5,   7,   10,   15,   20,   25,   30,   40,   50,   60,
                                           70,  85,  100,  125,  150,  175,  200,  250,  300,  400,
                                           500, 750, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000};

// The next step above or below aTarget; aTarget itself when there is none.
int NextZoomIn(int aTarget, bool aSmallStep);
int NextZoomOut(int aTarget, bool aSmallStep);

// Where the picture's source rectangle goes in the client area.
struct TPaintInfo {
  TRect RectSource;
  TRect RectDestination;
};

inline int RectWidth(const TRect &r)
{
  return r.Right - r.Left;
}
inline int RectHeight(const TRect &r)
{
  return r.Bottom - r.Top;
}
inline TRect RectOf(int aLeft, int aTop, int aWidth, int aHeight)
{
  return {aLeft, aTop, aLeft + aWidth, aTop + aHeight};
}
TRect OffsetRect(const TRect &aRect, int aDx, int aDy);
TRect NormalizeRect(const TRect &aRect);
bool PointInRect(const TRect &aRect, QPoint aPoint);

// The picture fitted into aMax keeping its ratio, each side at least 1.
// Throws std::runtime_error for a picture side below 1.
QSize ScaleToFit(QSize aPicture, QSize aMax);
// The whole picture centred; its natural size kept with aFitReduceOnly when
// it fits.
TPaintInfo FitLayout(QSize aPicture, QSize aClient, bool aFitReduceOnly);
// The zoom that FitLayout shows the picture at.
int FitZoomValue(QSize aPicture, QSize aClient, bool aFitReduceOnly);
TPaintInfo ZoomedLayout(QSize aPicture, QSize aClient, int aZoom, QPoint aScrollPos, TScrollbarType &aType);

// Destination width x 100000 / source width; 1 for an empty layout.
int PreciseZoom(const TPaintInfo &aInfo);
QPoint ScreenToImage(const TPaintInfo &aInfo, QPoint aPoint);
TRect ScreenToImage(const TPaintInfo &aInfo, const TRect &aRect);
TRect ImageToScreen(const TPaintInfo &aInfo, const TRect &aRect);

// No negative position, and no visible span past the picture's far edge.
QPoint ValidScrollPos(QPoint aScrollPos, QSize aPicture, QSize aClient, int aZoom);
// The scroll position at aNewZoom that puts aImagePoint under aFixedPoint
// (client pixels).
QPoint ScrollPosKeeping(QPoint aImagePoint, QPoint aFixedPoint, int aNewZoom);
