/*
 * Formats movie times and the crop status line, and answers small questions about pauses and
 * crops. The functions keep no state and work from their arguments; the crop text also reads the
 * user's locale.
 */
#include "explorer/ViewerRules.h"

#include "database/DataModule1.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

QString MovieTimeText(int64_t aMilliseconds)
{
  // Negative times count as 0 and parts of a second are dropped: 3723900 ms gives 3723 s, so h =
  // 1, m = 62 % 60 = 2, sec = 3.
  const int64_t s = std::max<int64_t>(0, aMilliseconds / 1000);
  const int64_t h = s / 3600, m = (s / 60) % 60, sec = s % 60;
  const auto Two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (h > 0)
    return QString::number(h) + QLatin1Char(':') + Two(m) + QLatin1Char(':') + Two(sec);
  return QString::number(m) + QLatin1Char(':') + Two(sec);
}

bool MoviePauseAllowed(int64_t aPositionMs, int aDoubleClickMs)
{
  // A position equal to the double-click time is still too early.
  return aPositionMs > aDoubleClickMs;
}

bool CropRectValidInImage(const TRect &aRect, int aWidth, int aHeight)
{
  // Right and Bottom may equal the width and height: a crop of the whole picture is valid.
  return CropRectValid(aRect) && aRect.Right <= aWidth && aRect.Bottom <= aHeight;
}

QString CropStatusText(const TRect &aSelection, bool aVisible)
{
  if (!aVisible)
    return QStringLiteral("No crop specified");
  const TRect &r = aSelection;
  // The absolute values allow for a selection whose right edge lies left of its left one.
  const int w = std::abs(r.Right - r.Left), h = std::abs(r.Bottom - r.Top);
  QString lText = QStringLiteral("Crop area: (%1, %2) -> (%3, %4) = (%5 x %6) ")
                      .arg(r.Left)
                      .arg(r.Top)
                      .arg(r.Right)
                      .arg(r.Bottom)
                      .arg(w)
                      .arg(h);
  // Keeps the division from a zero height; an empty selection gets no ratio.
  if (w > 0 && h > 0) {
    // At most three decimals, trailing zeros dropped.
    QString lRatio = QLocale().toString(double(w) / h, 'f', 3);
    const QChar lPoint = QLocale().decimalPoint().at(0);
    // Zeros are cut only behind a decimal point: "1.500" becomes "1.5", and "2.000" becomes "2."
    // and then "2".
    if (lRatio.contains(lPoint)) {
      while (lRatio.endsWith(QLatin1Char('0')))
        lRatio.chop(1);
      if (lRatio.endsWith(lPoint))
        lRatio.chop(1);
    }
    lText += QLatin1Char('[') + lRatio + QLatin1Char(']');
  }
  return lText;
}

TCropAspect CropAspect(const TRect &aRect, double aImageAspectRatio, double aAspectValue)
{
  const int w = aRect.Right - aRect.Left, h = aRect.Bottom - aRect.Top;
  if (w <= 0 || h <= 0)
    return caFree;
  const double lRatio = double(w) / h;
  // The tolerance grows with the values but not below 1e-12, since equal ratios worked out in
  // different ways can differ in their last bits.
  const auto Same = [](double a, double b) {
    return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
  };
  // The order decides ties: for a square picture a square crop matches the inverted ratio too, and
  // counts as the same as the image. The test above 0 also guards the division below.
  if (aImageAspectRatio > 0 && Same(lRatio, aImageAspectRatio))
    return caSameAsImage;
  if (aImageAspectRatio > 0 && Same(lRatio, 1 / aImageAspectRatio))
    return caInverted;
  if (Same(lRatio, aAspectValue))
    return caValue;
  return caFree;
}
