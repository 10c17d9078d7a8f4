/*
 * Works out what an image options window shows: which save controls are enabled, how many effects
 * a chain applies, and a crop preview. The first two are plain functions of the state passed in.
 * For the preview, PaintCropExample draws two scenes and darkens the strips from
 * CropExampleDarkStrips, which gets each square's start from SquareStart and so from the clamped
 * percentage.
 */
#include "designer/ImageOptionsRules.h"

#include "core/ProgramOptionRanges.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

TImageSaveEnabling ImageSaveEnabling(const TImageSaveState &aState)
{
  TImageSaveEnabling e;
  e.SharpenControls = aState.Sharpen;
  e.QualityControls = !aState.PNG;
  e.SaveTransparency = aState.PNG;
  // A transparency tick left over from PNG counts for nothing once another format is chosen, so
  // the background controls come back. With PNG and the tick both set, both background controls
  // are off.
  const bool lTransparent = aState.SaveTransparency && e.SaveTransparency;
  e.UseWebpageBackgroundColor = !lTransparent;
  e.BackgroundColor = !lTransparent && !aState.UseWebpageBackgroundColor;
  return e;
}

int EnabledEffectCount(const TEffectChainHolder &aChain)
{
  const TImageEffect_Multi *lChain = ImageEffectChain(aChain);
  return lChain ? lChain->CountEnabled() : 0;
}

QString EffectsLabelText(const TEffectChainHolder &aChain)
{
  return QStringLiteral("Effects: %1").arg(EnabledEffectCount(aChain));
}

int ClampCropCenter(int aPercent)
{
  return std::clamp(aPercent, kCropCenterRange.Min, kCropCenterRange.Max);
}

namespace {

// Where the kept square starts inside a side 30 pixels longer than it.
int SquareStart(int aFrom, int aPercent)
{
  // Both example pictures are 120 by 90 or 90 by 120, so the square can slide 120 - 90 = 30
  // pixels. At 50 percent the landscape square starts at 20 + 15 = 35.
  return aFrom + qRound(30.0 * ClampCropCenter(aPercent) / 100.0);
}

void AddStrip(QList<QRect> &aStrips, const QRect &aStrip)
{
  if (!aStrip.isEmpty())
    aStrips << aStrip;
}

// A small scene standing in for a photograph: sky, hills and a sun.
void DrawScene(QPainter &aPainter, const QRect &aRect)
{
  QLinearGradient lSky(aRect.topLeft(), aRect.bottomLeft());
  lSky.setColorAt(0, QColor(0x4A, 0x8F, 0xD8));
  lSky.setColorAt(1, QColor(0xCF, 0xE6, 0xF7));
  aPainter.fillRect(aRect, lSky);
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(QColor(0xF6, 0xD3, 0x4A));
  const int lSun = aRect.width() / 6;
  aPainter.drawEllipse(QRect(aRect.right() - 2 * lSun, aRect.top() + lSun / 2, lSun, lSun));
  QPainterPath lHills;
  const double lBase = aRect.top() + aRect.height() * 0.62;
  lHills.moveTo(aRect.left(), lBase);
  lHills.cubicTo(aRect.left() + aRect.width() * 0.3, lBase - aRect.height() * 0.25, aRect.left() + aRect.width() * 0.55,
                 lBase + aRect.height() * 0.1, aRect.right() + 1, lBase - 8);
  // QRect::right() and bottom() name the last pixel inside, so the path needs one more to reach
  // the outer edge.
  lHills.lineTo(aRect.right() + 1, aRect.bottom() + 1);
  lHills.lineTo(aRect.left(), aRect.bottom() + 1);
  lHills.closeSubpath();
  aPainter.setBrush(QColor(0x3E, 0x8E, 0x41));
  aPainter.drawPath(lHills);
  aPainter.setPen(QColor(0x55, 0x55, 0x55));
  aPainter.setBrush(Qt::NoBrush);
  // A one-pixel outline is drawn one pixel past the rectangle's size; shrinking by one keeps it
  // inside the picture.
  aPainter.drawRect(aRect.adjusted(0, 0, -1, -1));
}

} // namespace

QList<QRect> CropExampleDarkStrips(int aX, int aY)
{
  QList<QRect> l;
  const QRect &lLand = kCropExampleLandscape;
  const int lLeft = SquareStart(lLand.left(), aX);
  // At 50 percent this strip covers x 20 to 34 and the next one 125 to 139, leaving 90 columns. At
  // 0 percent it would end at 19, before its start, and AddStrip drops it as empty.
  AddStrip(l, QRect(QPoint(lLand.left(), lLand.top()), QPoint(lLeft - 1, lLand.bottom())));
  AddStrip(l, QRect(QPoint(lLeft + lLand.height(), lLand.top()), lLand.bottomRight()));
  const QRect &lPort = kCropExamplePortrait;
  const int lTop = SquareStart(lPort.top(), aY);
  AddStrip(l, QRect(lPort.topLeft(), QPoint(lPort.right(), lTop - 1)));
  AddStrip(l, QRect(QPoint(lPort.left(), lTop + lPort.width()), lPort.bottomRight()));
  return l;
}

void PaintCropExample(QPainter &aPainter, int aX, int aY)
{
  aPainter.save();
  aPainter.fillRect(QRect(QPoint(0, 0), kCropExampleSize), QColor(0xF0, 0xF0, 0xF0));
  aPainter.setRenderHint(QPainter::Antialiasing);
  DrawScene(aPainter, kCropExampleLandscape);
  DrawScene(aPainter, kCropExamplePortrait);
  aPainter.setRenderHint(QPainter::Antialiasing, false);
  for (const QRect &r : CropExampleDarkStrips(aX, aY))
    aPainter.fillRect(r, QColor::fromRgba(kCropDarkening));
  aPainter.restore();
}

QImage CropExampleImage(int aX, int aY)
{
  // The new image's pixels are undefined until PaintCropExample's first fill covers the whole of
  // it.
  QImage lImage(kCropExampleSize, QImage::Format_ARGB32);
  QPainter p(&lImage);
  PaintCropExample(p, aX, aY);
  return lImage;
}
