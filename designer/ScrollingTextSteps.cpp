/*
 * Keeps the scroll position as a top line plus a pixel offset into it, and does the placing and
 * fading without a widget. GoToBegin must come before a run of ScrollOnePixel calls.
 */
#include "designer/ScrollingTextSteps.h"

#include <QImage>
#include <algorithm>

namespace {

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
  const long long p = static_cast<long long>(a) * b;
  const long long h = c / 2;
  return static_cast<int>(p >= 0 ? (p + h) / c : (p - h) / c);
}

void FadeRow(QImage &aPaint, const QImage &aBackground, int aRow, int aWeight)
{
  auto *p = reinterpret_cast<uchar *>(aPaint.scanLine(aRow));
  const auto *b = reinterpret_cast<const uchar *>(aBackground.constScanLine(aRow));
  for (int x = 0; x < aPaint.width(); ++x, p += 4, b += 4)
    for (int c = 0; c < 3; ++c) // blue, green, red; the alpha byte stays
      p[c] = uchar((b[c] * (255 - aWeight) + p[c] * aWeight) / 255);
}

} // namespace

void TScrollingTextSteps::GoToBegin()
{
  fTopLine = 0;
  fLineYOffset = -Height;
}

bool TScrollingTextSteps::ScrollOnePixel()
{
  // With Height 100 and LineHeight 15 the offset runs from -100 to 15, so the first line takes 115
  // steps to leave and each later one 15.
  ++fLineYOffset;
  if (fLineYOffset < std::max(LineHeight, 1))
    return false;
  ++fTopLine;
  fLineYOffset = 0;
  return fTopLine >= LineCount;
}

int ScrollingLineX(int aAlignment, int aWidth, int aTextWidth)
{
  if (aAlignment & Qt::AlignRight)
    return aWidth - aTextWidth - 3;
  if (aAlignment & Qt::AlignHCenter) {
    const int d = aWidth - aTextWidth;
    // Integer division rounds towards zero, so a d of -5 would give -2; this form gives -3.
    return d >= 0 ? d / 2 : -((-d + 1) / 2); // towards minus infinity
  }
  return 3;
}

void AddFadeEffect(QImage &aPaint, const QImage &aBackground, int aFadeHeight)
{
  const int h = aPaint.height();
  if (aFadeHeight <= 0 || h < 2 * aFadeHeight || aBackground.size() != aPaint.size() || aPaint.depth() != 32
      || aBackground.depth() != 32)
    return;
  for (int r = 0; r < aFadeHeight; ++r) {
    // With a fade height of 10 the weights are 0 for row 0, 128 for row 5 and 230 for row 9.
    FadeRow(aPaint, aBackground, r, MulDiv(255, r, aFadeHeight));
    FadeRow(aPaint, aBackground, h - 1 - r, MulDiv(255, r, aFadeHeight));
  }
}
