/*
 * Paints a progress bar into an off-screen image and copies that to the widget, with the text
 * drawn on top. The setters store a changed value and call update(), so the drawing happens later,
 * in paintEvent. That method sets the inner rectangle before it calls DrawGradient, which maps
 * positions onto it. SetColorProgress builds a list of positions and colours, and each pair of
 * neighbours becomes one gradient; while the list is empty the stretch takes the background
 * colour. Colours come in two byte orders, ARGB and Windows, and Color32ToWinColor leads from the
 * first to the second.
 */
#include "core/twshared/twProgressBar.h"

#include <QPainter>
#include <QStyle>
#include <cmath>
#include <stdexcept>

namespace {

// aNumber * aNumerator / aDivisor rounded to the nearest, halves away from 0.
int64_t MulDivRound(int64_t aNumber, int64_t aNumerator, int64_t aDivisor)
{
  // The product is formed in double, so it cannot overflow as an integer. A zero divisor is for
  // the callers to rule out: they pass 100, a step count of at least 1, or the range after
  // checking fMax > fMin.
  return std::llround(double(aNumber) * double(aNumerator) / double(aDivisor));
}

template <class TStep> uint32_t MapColorBytes(uint32_t aColor, TStep aStep)
{
  uint32_t lResult = aColor & 0xFF000000u;
  // Shifts 0, 8 and 16 reach the three low bytes; the mask on the result keeps a step from
  // spilling into the neighbouring byte.
  for (int lShift = 0; lShift < 24; lShift += 8)
    lResult |= uint32_t(aStep(int((aColor >> lShift) & 0xFF)) & 0xFF) << lShift;
  return lResult;
}

QColor WinColorToQColor(int32_t aColor)
{
  return QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF);
}

} // namespace

uint32_t LightenColor(uint32_t aColor, int aAmount)
{
  // With 50, 0x0099FF99 becomes 0x00CCFFCC: 0x99 is 153, half of the missing 102 is 51, and 204 is
  // 0xCC.
  return MapColorBytes(aColor, [aAmount](int c) { return c + int(MulDivRound(255 - c, aAmount, 100)); });
}

uint32_t DarkenColor(uint32_t aColor, int aAmount)
{
  return MapColorBytes(aColor, [aAmount](int c) { return c - int(MulDivRound(c, aAmount, 100)); });
}

int32_t Color32ToWinColor(uint32_t aColor32)
{
  // Swaps the outer two colour bytes and drops the fourth: 0x00112233 becomes 0x00332211.
  return int32_t(((aColor32 >> 16) & 0xFF) | (aColor32 & 0xFF00) | ((aColor32 & 0xFF) << 16));
}

void FillVerticalGradient(QImage &aImage, const QRect &aRect, int32_t aTop, int32_t aBottom)
{
  const QRect lRect = aRect.intersected(aImage.rect());
  if (lRect.isEmpty())
    return;
  const QColor lTop = WinColorToQColor(aTop), lBottom = WinColorToQColor(aBottom);
  // Steps count from the first row to the last, so a height of 5 gives 4 steps and the last row
  // gets exactly aBottom. The minimum of 1 avoids dividing by zero for a single row.
  const int lSteps = std::max(aRect.height() - 1, 1);
  for (int y = lRect.top(); y <= lRect.bottom(); ++y) {
    // Counted from the unclipped top, so a rectangle partly outside the image still shows the
    // right part of its gradient.
    const int t = y - aRect.top();
    const auto lMix = [&](int a, int b) { return a + int(MulDivRound(b - a, t, lSteps)); };
    const QRgb lPixel =
        qRgb(lMix(lTop.red(), lBottom.red()), lMix(lTop.green(), lBottom.green()), lMix(lTop.blue(), lBottom.blue()));
    // Writes whole QRgb values, so the image must have a 32-bit pixel format.
    auto *lLine = reinterpret_cast<QRgb *>(aImage.scanLine(y));
    // QRect::right() is the last pixel inside, while std::fill wants the one after it.
    std::fill(lLine + lRect.left(), lLine + lRect.right() + 1, lPixel);
  }
}

void FrameRect(QImage &aImage, const QRect &aRect, QColor aColor)
{
  if (aRect.isEmpty())
    return;
  QPainter p(&aImage);
  p.setPen(aColor);
  // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and height,
  // hence the smaller rectangle.
  p.drawRect(aRect.adjusted(0, 0, -1, -1));
}

int TextHeightOf(const QWidget &aWidget)
{
  return aWidget.fontMetrics().boundingRect(QStringLiteral("Ay")).height();
}

TtwProgressBar::TtwProgressBar(QWidget *aOwner) : QWidget(aOwner)
{
  if (!aOwner)
    throw std::invalid_argument("TtwProgressBar needs to have a TWinControl as parent.");
  fBackgroundColorLight = LightenColor(fBackgroundColor, 50);
  resize(sizeHint());
}

QSize TtwProgressBar::sizeHint() const
{
  return QSize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TtwProgressBar::SetBackgroundColor(uint32_t aValue)
{
  if (aValue == fBackgroundColor)
    return;
  fBackgroundColor = aValue;
  fBackgroundColorLight = LightenColor(aValue, 50);
  update();
}

void TtwProgressBar::SetMin(int32_t aValue)
{
  if (aValue == fMin)
    return;
  fMin = aValue;
  update();
}

void TtwProgressBar::SetMax(int32_t aValue)
{
  if (aValue == fMax)
    return;
  fMax = aValue;
  update();
}

void TtwProgressBar::SetText(const QString &aValue)
{
  if (aValue == fText)
    return;
  fText = aValue;
  update();
}

void TtwProgressBar::SetPosition(int32_t aValue)
{
  if (aValue == fPosition)
    return;
  // Tests the old position, so it must come before the assignment below.
  if (fPosition <= fMin)
    fProgressColors.clear();
  fPosition = aValue;
  update();
}

void TtwProgressBar::SetColorProgress(int32_t aPosition, int32_t aColor)
{
  // A call with the unchanged position drops its colour too.
  if (aPosition == fPosition)
    return;
  fPosition = aPosition;
  // The first colour adds two entries, so that its stretch has a start at fMin. Later ones are
  // added only beyond the last entry, which keeps the positions rising. With fMin 0, the calls
  // (30, A) and (60, B) leave {0, A}, {30, A}, {60, B}.
  if (aPosition <= fMin)
    fProgressColors.clear();
  else if (fProgressColors.isEmpty())
    fProgressColors = {{fMin, aColor}, {aPosition, aColor}};
  else if (aPosition > fProgressColors.last().Position)
    fProgressColors.append({aPosition, aColor});
  update();
}

void TtwProgressBar::Clear()
{
  fPosition = fMin;
  fText.clear();
  fProgressColors.clear();
}

void TtwProgressBar::DrawGradient(QImage &aImage, int32_t aLeft, int32_t aRight, int32_t aWinColor) const
{
  // An empty range has no places on the bar.
  if (fMax <= fMin)
    return;
  // Starts from the whole inner bar; an edge moves only when its position lies inside the range.
  QRect lRect = fProgressRect;
  const int lWidth = fProgressRect.width();
  if (aLeft > fMin)
    lRect.setLeft(fProgressRect.left() + int(MulDivRound(lWidth, aLeft - fMin, fMax - fMin)));
  // The right edge is inclusive, so 1 is taken off and the next stretch starts on the following
  // pixel. On a bar 148 wide with range 0 to 100, the stretch 30 to 60 covers offsets 44 to 88 and
  // the next begins at 89.
  if (aRight < fMax)
    lRect.setRight(fProgressRect.left() + int(MulDivRound(lWidth, aRight - fMin, fMax - fMin)) - 1);
  const int32_t lLight = int32_t(LightenColor(uint32_t(aWinColor), 50));
  FillVerticalGradient(aImage, lRect, lLight, aWinColor);
}

void TtwProgressBar::paintEvent(QPaintEvent *)
{
  fBitmapPaint = QImage(size(), QImage::Format_RGB32);
  fTextHeight = TextHeightOf(*this);
  fBitmapPaint.fill(palette().color(QPalette::Button));
  FrameRect(fBitmapPaint, fBitmapPaint.rect(), Qt::black);
  // Leaves the one-pixel frame free; DrawGradient reads this member, so it has to be set first.
  fProgressRect = fBitmapPaint.rect().adjusted(1, 1, -1, -1);
  if (fMin < fPosition) {
    if (fProgressColors.isEmpty()) {
      DrawGradient(fBitmapPaint, fMin, fPosition, Color32ToWinColor(fBackgroundColor));
    } else {
      // A stretch takes the colour of its right-hand entry; the first entry only marks where the
      // bar starts.
      for (qsizetype i = 0; i + 1 < fProgressColors.size(); ++i)
        DrawGradient(fBitmapPaint, fProgressColors[i].Position, fProgressColors[i + 1].Position,
                     fProgressColors[i + 1].Color);
      // SetPosition can move past the last recorded point without adding one; the rest then
      // continues in the last colour.
      const TProgressItem &lLast = fProgressColors.last();
      if (lLast.Position < fPosition)
        DrawGradient(fBitmapPaint, lLast.Position, fPosition, lLast.Color);
    }
  }
  QPainter p(this);
  p.drawImage(0, 0, fBitmapPaint);
  if (!fText.isEmpty()) {
    p.setFont(font());
    // drawText takes the baseline, so the ascent is added to the top of the centred text.
    p.drawText(3, (height() - fTextHeight) / 2 + fontMetrics().ascent(), fText);
  }
}
