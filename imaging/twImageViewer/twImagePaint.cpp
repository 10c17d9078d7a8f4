// Painting of the image view: the picture (and the incoming one during a
// slide), the marker rectangle, the selection's marching ants or the dotted
// drag frame, the shading outside the selection and the play button.

#include "imaging/twImageViewer/twImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <vector>

namespace {

// TRect's right and bottom edges lie one past the last pixel, so the width and height form is
// used; QRect's two-corner form would count both corners in and add a pixel each way.
QRect ToQRect(const TRect &r)
{
  return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QColor WinColor(TColor aColor)
{
  return QColor::fromRgba(WinColorToColor32(aColor));
}

// The one-pixel trace of a frame, clockwise from the top-left corner: top
// edge rightward, right edge down, bottom edge leftward, left edge up, each
// edge leaving its last pixel to the next.
std::vector<QPoint> FrameTrace(const TRect &aRect)
{
  // Normalizing first lets a frame drawn right to left or upward give the same clockwise trace. An
  // empty frame gives no points.
  const TRect r = NormalizeRect(aRect);
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  std::vector<QPoint> lPoints;
  if (rr < l || b < t)
    return lPoints;
  // A frame one pixel wide or high is listed straight through, because the edge loops below would
  // run along it and back and yield its inner pixels twice.
  if (rr == l || b == t) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= rr; ++x)
        lPoints.emplace_back(x, y);
    return lPoints;
  }
  // A 3 by 3 frame has rr - l = 2 and b - t = 2, which reserves 8 points: its nine pixels less the
  // centre.
  lPoints.reserve(size_t(2 * (rr - l + b - t)));
  for (int x = l; x < rr; ++x)
    lPoints.emplace_back(x, t);
  for (int y = t; y < b; ++y)
    lPoints.emplace_back(rr, y);
  for (int x = rr; x > l; --x)
    lPoints.emplace_back(x, b);
  for (int y = b; y > t; --y)
    lPoints.emplace_back(l, y);
  return lPoints;
}

} // namespace

// The pattern is a byte rotated by one bit for each pixel of the trace, so it repeats every eight
// pixels. StartCounter is only read here; the selection's timer turns it the other way, which
// moves each pixel's colour one place on along the trace. Sorting the points into two lists first
// means the pen is set just twice.
void TtwImage::PaintMarchingAnts(QPainter &aPainter, const TRect &aRect) const
{
  std::vector<QPoint> lLight, lDark;
  uint8_t lCounter = fSelection->StartCounter;
  for (const QPoint &p : FrameTrace(aRect)) {
    lCounter = RotateLeft8(lCounter);
    (AntIsColoured(lCounter) ? lLight : lDark).push_back(p);
  }
  aPainter.setPen(WinColor(TSelection::Color()));
  aPainter.drawPoints(lLight.data(), int(lLight.size()));
  aPainter.setPen(Qt::black);
  aPainter.drawPoints(lDark.data(), int(lDark.size()));
}

void TtwImage::PaintShading(QPainter &aPainter) const
{
  QRegion lOutside =
      QRegion(ToQRect(fPaintInfo.RectDestination)).subtracted(ToQRect(NormalizeRect(fSelection->ScreenRect)));
  // The clip and the raster operation must not outlive this method, since paintEvent goes on to
  // fill the background with the same painter.
  aPainter.save();
  aPainter.setClipRegion(lOutside);
  // OR with a black and white checkerboard: every other pixel turns white.
  aPainter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  aPainter.fillRect(ToQRect(fPaintInfo.RectDestination), QBrush(fInactivePattern));
  aPainter.restore();
}

void TtwImage::PaintMovieButton(QPainter &aPainter) const
{
  // The hover picture is optional; without one the ordinary picture stays while the cursor is over
  // the movie.
  const TBitmap32 &lButton = fCursorOnMovie && !fMovieButton->BitmapMouseOver().Empty()
                                 ? fMovieButton->BitmapMouseOver()
                                 : fMovieButton->Bitmap();
  aPainter.drawImage(fMovieButton->ScreenRect.Left, fMovieButton->ScreenRect.Top, lButton.Image());
}

void TtwImage::paintEvent(QPaintEvent *)
{
  QPainter p(viewport());
  const bool lFocused = HighLightIfFocused && hasFocus();
  // Starts as the whole viewport and loses each area a picture covers, so the final loop fills
  // just what is left. Without a picture that is everything.
  QRegion lBackground(viewport()->rect());
  if (HasPicture()) {
    p.drawImage(ToQRect(fPaintInfo.RectDestination), fBitmap.Image(), ToQRect(fPaintInfo.RectSource));
    lBackground -= ToQRect(fPaintInfo.RectDestination);
    if (fLoading && !fPendingBitmap.Empty()) {
      p.drawImage(ToQRect(fPendingPaintInfo.RectDestination), fPendingBitmap.Image(),
                  ToQRect(fPendingPaintInfo.RectSource));
      lBackground -= ToQRect(fPendingPaintInfo.RectDestination);
    }
    // Marker, selection, drag frame and button are left out while a picture is loading.
    if (!fLoading) {
      const TRect &m = fRectangle->fImageRect;
      if (fRectangle->fVisible && RectWidth(m) > 0 && RectHeight(m) > 0) {
        p.setPen(WinColor(fRectangle->Color));
        p.setBrush(Qt::NoBrush);
        const QRect r = ToQRect(NormalizeRect(fRectangle->ScreenRect));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height; taking one off
        // keeps a 10-pixel frame 10 pixels wide.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      const TRect s = NormalizeRect(fSelection->ScreenRect);
      // During a selection drag the dotted frame stands in for the ants.
      if (fSelection->Visible() && RectWidth(s) > 0 && RectHeight(s) > 0 && fMouseAction != imaSelect
          && fMouseAction != imaSelectionResize)
        PaintMarchingAnts(p, s);
      if (fFocusFrameDrawn) {
        p.save();
        // XOR with white inverts what lies beneath, so black turns white and white turns black.
        // The save and restore keep this mode from the painting that follows.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(ToQRect(NormalizeRect(fDragFrame)).adjusted(0, 0, -1, -1));
        p.restore();
      }
      if (fIsMovie && fMovieButton->Visible() && fMouseAction == imaNone && !fMovieButton->Bitmap().Empty())
        PaintMovieButton(p);
      if (fSelection->ShadeOutSide() && fSelection->Visible())
        PaintShading(p);
    }
  }
  for (const QRect &r : lBackground)
    p.fillRect(r, WinColor(lFocused ? HighlightColor : Color));
  // The painter is closed before the handler runs, because Qt allows one active painter per device
  // and OnPaint may open its own on the viewport.
  p.end();
  if (OnPaint)
    OnPaint(this);
}
