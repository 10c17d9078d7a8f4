// Drawing captions: text as glyph outlines laid out with the font's line
// metrics, painted with the picture's blend rule (colour over the pixel, the
// picture keeps its alpha).

#include "imaging/twImageborders/imagetexts.h"

#include "core/twshared/TwUtils.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImgUtils.h"
#include "imaging/twGraphicsBlur.h"
#include "imaging/twgr32.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint8_t AlphaOfTransparency(int32_t aTransparency)
{
  return uint8_t(std::clamp(MulDiv(255, 100 - std::clamp(aTransparency, 0, 100), 100), 0, 255));
}

TColor32 WithAlpha(TColor32 aColor, uint8_t aAlpha)
{
  return (aColor & 0x00FFFFFF) | (TColor32(aAlpha) << 24);
}

// Fills the path antialiased, each pixel blended by its coverage.
void PaintPath(TBitmap32 &aBitmap, QPainterPath aPath, TColor32 aColor, Qt::FillRule aRule)
{
  if (AlphaOf(aColor) == 0 || aPath.isEmpty())
    return;
  aPath.setFillRule(aRule);
  const QRect lArea =
      aPath.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(0, 0, aBitmap.Width(), aBitmap.Height());
  if (lArea.isEmpty())
    return;
  QImage lCoverage(lArea.size(), QImage::Format_Alpha8);
  std::memset(lCoverage.bits(), 0, size_t(lCoverage.sizeInBytes())); // fill() would wake Qt's thread pool
  {
    QPainter p(&lCoverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-lArea.topLeft());
    p.fillPath(aPath, QColor(0, 0, 0, 255));
  }
  const unsigned lAlpha = AlphaOf(aColor);
  for (int y = 0; y < lArea.height(); ++y) {
    const uchar *lCov = lCoverage.constScanLine(y);
    TColor32 *lDst = aBitmap.ScanLine(lArea.top() + y) + lArea.left();
    for (int x = 0; x < lArea.width(); ++x)
      if (lCov[x] != 0)
        lDst[x] = BlendPixel(WithAlpha(aColor, uint8_t((lCov[x] * lAlpha + 127) / 255)), lDst[x], 255);
  }
}

// Strokes closed outlines: mitred joins (limit 4), butt ends.
void StrokePath(TBitmap32 &aBitmap, const QPainterPath &aPath, double aWidth, TColor32 aColor)
{
  if (!(aWidth > 0))
    return;
  QPainterPathStroker lStroker;
  lStroker.setWidth(aWidth);
  lStroker.setJoinStyle(Qt::MiterJoin);
  lStroker.setMiterLimit(4);
  lStroker.setCapStyle(Qt::FlatCap);
  PaintPath(aBitmap, lStroker.createStroke(aPath), aColor, Qt::WindingFill);
}

// Positive angles turn clockwise on the picture.
QTransform RotationAbout(QPointF aCentre, double aDegrees)
{
  QTransform t;
  t.translate(aCentre.x(), aCentre.y());
  t.rotate(aDegrees);
  t.translate(-aCentre.x(), -aCentre.y());
  return t;
}

QStringList TextLines(const QString &aText)
{
  QString lText = aText;
  lText.remove(QLatin1Char('\r'));
  return lText.split(QLatin1Char('\n'));
}

// The glyph outlines with the top left of the text's box at aOrigin.
QPainterPath TextPath(const TImageText &aImageText, QPointF aOrigin)
{
  const QFont lFont = ImageTextFont(aImageText);
  const QFontMetricsF lMetrics(lFont);
  QPainterPath lPath;
  const QStringList lLines = TextLines(aImageText.Text);
  for (qsizetype i = 0; i < lLines.size(); ++i)
    lPath.addText(aOrigin.x(), aOrigin.y() + lMetrics.ascent() + double(i) * lMetrics.lineSpacing(), lFont, lLines[i]);
  return lPath;
}

// Where the caption lies relative to its place: 0 the low edge, 1 the middle,
// 2 the high edge, for x and y; the box and border push it inwards.
struct TPlace {
  int8_t X, Y;
};
TPlace PlaceOf(TImageTextPosition aPosition)
{
  switch (aPosition) {
  case ipBottomLeft: return {0, 2};
  case ipBottomCenter: return {1, 2};
  case ipBottomRight: return {2, 2};
  case ipTopLeft: return {0, 0};
  case ipTopCenter: return {1, 0};
  case ipTopRight: return {2, 0};
  case ipCenterLeft: return {0, 1};
  case ipCenterRight: return {2, 1};
  case ipCenter:
  default: return {1, 1};
  }
}

int Along(int8_t aPlace, int aSize, int aTextSize, int aOffset)
{
  switch (aPlace) {
  case 0: return aOffset;
  case 2: return aSize - aTextSize - aOffset;
  default: return (aSize - aTextSize) / 2 + aOffset;
  }
}

// Inwards from the edge the caption sits at; 0 in the middle.
int Inwards(int8_t aPlace)
{
  return aPlace == 0 ? 1 : aPlace == 2 ? -1 : 0;
}

bool TextIsEmpty(const TImageText &aImageText)
{
  return aImageText.Text.trimmed().isEmpty();
}

} // namespace

QFont ImageTextFont(const TImageText &aImageText)
{
  QFont lFont(aImageText.Font.Name);
  lFont.setPixelSize(std::max(1, MulDiv(std::abs(aImageText.Font.Size), 96, 72)));
  lFont.setBold(aImageText.Font.Bold);
  lFont.setItalic(aImageText.Font.Italic);
  lFont.setUnderline(aImageText.Font.Underline);
  lFont.setStrikeOut(aImageText.Font.StrikeOut);
  return lFont;
}

QRectF MeasureImageText(const TImageText &aImageText)
{
  const QFont lFont = ImageTextFont(aImageText);
  const QFontMetricsF lMetrics(lFont);
  const QStringList lLines = TextLines(aImageText.Text);
  double lWidth = 0;
  for (const QString &lLine : lLines)
    lWidth = std::max(lWidth, lMetrics.horizontalAdvance(lLine));
  const double lHeight = lMetrics.ascent() + lMetrics.descent() + double(lLines.size() - 1) * lMetrics.lineSpacing();
  return QRectF(0, 0, std::nearbyint(lWidth), std::nearbyint(lHeight));
}

void GetTextPosition(int aWidth, int aHeight, const TImageText &aImageText, int aTextWidth, int aTextHeight,
                     int &aTextX, int &aTextY)
{
  const TPlace lPlace = PlaceOf(aImageText.Position);
  aTextX = Along(lPlace.X, aWidth, aTextWidth, aImageText.XOffSet);
  aTextY = Along(lPlace.Y, aHeight, aTextHeight, aImageText.YOffSet);
  if (!aImageText.ShowBackground || (lPlace.X == 1 && lPlace.Y == 1))
    return;
  const int dx = Inwards(lPlace.X), dy = Inwards(lPlace.Y);
  // At the top left a full-width box starts at the picture's edge.
  if (!(aImageText.Position == ipTopLeft && aImageText.BackgroundFullWidth)) {
    aTextX += dx * aImageText.BackgroundHMargin;
    aTextY += dy * aImageText.BackgroundVMargin;
  }
  if (aImageText.BackgroundShowBorder) {
    const int bw = int(std::nearbyint(aImageText.BackgroundBorderWidth));
    aTextX += dx * bw;
    aTextY += dy * bw;
  }
}

void GetTextPosition(const TBitmap32 &aBitmap, const TImageText &aImageText, int aTextWidth, int aTextHeight,
                     int &aTextX, int &aTextY)
{
  GetTextPosition(aBitmap.Width(), aBitmap.Height(), aImageText, aTextWidth, aTextHeight, aTextX, aTextY);
}

void DrawTextBackground(TBitmap32 &aBitmap, const TImageText &aImageText, const QRectF &aBackgroundRect)
{
  const TImageText &t = aImageText;
  const int lHalfBorder = t.BackgroundShowBorder ? int(std::nearbyint(t.BackgroundBorderWidth / 2)) : 0;
  QRectF r = aBackgroundRect.adjusted(-lHalfBorder, -lHalfBorder, lHalfBorder, lHalfBorder);
  if (t.BackgroundFullWidth) {
    // The box runs along the text, which the turn below lays along the
    // picture's width or height; its ends are chosen so that after the turn
    // they meet the picture's edges (less half the border).
    const int lAngle = LimitAngleDegrees(t.Rotation);
    const double W = aBitmap.Width(), H = aBitmap.Height(), cx = r.center().x(), cy = r.center().y();
    double lBefore = cx, lAfter = W - cx; // along the text: to the left and to the right of the centre
    if (lAngle >= 45 && lAngle < 135)
      lBefore = cy, lAfter = H - cy;
    else if (lAngle >= 135 && lAngle <= 225)
      lBefore = W - cx, lAfter = cx;
    else if (lAngle > 225 && lAngle <= 314)
      lBefore = H - cy, lAfter = cy;
    r.setLeft(cx - lBefore + lHalfBorder);
    r.setRight(cx + lAfter - lHalfBorder);
  }
  r.adjust(-t.BackgroundHMargin, -t.BackgroundVMargin, t.BackgroundHMargin, t.BackgroundVMargin);
  QPainterPath lBox;
  if (t.BackgroundRounded && t.BackgroundRoundRadius > 0)
    lBox.addRoundedRect(r, t.BackgroundRoundRadius, t.BackgroundRoundRadius);
  else
    lBox.addRect(r);
  // Turned with the text, about the text's centre.
  if (t.Rotation != 0)
    lBox = RotationAbout(aBackgroundRect.center(), t.Rotation).map(lBox);
  const uint8_t lAlpha = AlphaOfTransparency(t.Transparency);
  PaintPath(aBitmap, lBox, WithAlpha(WinColorToColor32(t.BackgroundColor), lAlpha), Qt::OddEvenFill);
  if (t.BackgroundShowBorder)
    StrokePath(aBitmap, lBox, t.BackgroundBorderWidth, WithAlpha(WinColorToColor32(t.BackgroundBorderColor), lAlpha));
}

// The caption's glyph outlines where they lie on a picture of that size,
// turned with the text.
QPainterPath CaptionPath(int aWidth, int aHeight, const TImageText &aImageText, QRectF &aTextRect)
{
  const QRectF lMeasured = MeasureImageText(aImageText);
  int x = 0, y = 0;
  GetTextPosition(aWidth, aHeight, aImageText, int(lMeasured.right()), int(lMeasured.bottom()), x, y);
  aTextRect = lMeasured.translated(x, y);
  QPainterPath lPath = TextPath(aImageText, aTextRect.topLeft());
  if (aImageText.Rotation != 0)
    lPath = RotationAbout(aTextRect.center(), aImageText.Rotation).map(lPath);
  return lPath;
}

void PaintCaption(TBitmap32 &aBitmap, const TImageText &t, const QPainterPath &aPath, TColor32 aFill, TColor32 aOutline)
{
  if (!(t.UseOutline && t.UseOutlineOnly))
    PaintPath(aBitmap, aPath, aFill, Qt::OddEvenFill);
  if (t.UseOutline)
    StrokePath(aBitmap, aPath, t.OutlineWidth, aOutline);
}

// The blurred black text lives in a bitmap of the text's box plus the reach
// of the blur, not of the whole picture: beyond that reach the blur leaves
// white, which draws nothing.
void BlurredTextOut(TBitmap32 &aBitmap, const TImageText &aImageText)
{
  TImageText lCopy = aImageText;
  // The shadow lies d pixels right of and below the text whatever the place.
  const TPlace lPlace = PlaceOf(aImageText.Position);
  const int d = aImageText.DropShadowXOffset;
  lCopy.XOffSet += lPlace.X == 2 ? -d : d;
  lCopy.YOffSet += lPlace.Y == 2 ? -d : d;
  QRectF lTextRect;
  QPainterPath lPath = CaptionPath(aBitmap.Width(), aBitmap.Height(), lCopy, lTextRect);
  const double lStroke = lCopy.UseOutline ? 2 * std::max(0.0, double(lCopy.OutlineWidth)) : 0; // mitre limit 4
  const int lReach = int(std::ceil(2 * std::max(0.0, double(aImageText.DropShadowRadius)))) + 4;
  const QRect lBox = lPath.controlPointRect()
                         .adjusted(-lStroke, -lStroke, lStroke, lStroke)
                         .toAlignedRect()
                         .adjusted(-lReach, -lReach, lReach, lReach)
                     & QRect(0, 0, aBitmap.Width(), aBitmap.Height());
  if (lBox.isEmpty())
    return;
  TBitmap32 lShadow(lBox.width(), lBox.height());
  lShadow.Clear(0xFFFFFFFF);
  lPath.translate(-lBox.topLeft());
  PaintCaption(lShadow, lCopy, lPath, 0xFF000000, 0xFF000000);
  twBlur(lShadow, aImageText.DropShadowRadius);
  const TColor32 lRGB = aImageText.DropShadowColor32 & 0x00FFFFFF;
  const int lWidth = lShadow.Width(), lHeight = lShadow.Height();
  for (int y = 0; y < lHeight; ++y) {
    TColor32 *p = lShadow.ScanLine(y);
    for (int x = 0; x < lWidth; ++x)
      p[x] = lRGB | (TColor32(255 - BlueOf(p[x])) << 24);
  }
  lShadow.DrawMode = dmBlend;
  lShadow.CombineMode = cmMerge;
  lShadow.DrawTo(aBitmap, lBox.left(), lBox.top());
}

void DrawTextWithG32(TBitmap32 &aBitmap, const TImageText &aImageText, TImageTextShowStyle aShowStyle)
{
  const TImageText &t = aImageText;
  QRectF lText;
  const QPainterPath lPath = CaptionPath(aBitmap.Width(), aBitmap.Height(), t, lText);
  if (t.ShowBackground && (aShowStyle == isBGOnly || aShowStyle == isAll))
    DrawTextBackground(aBitmap, t, lText);
  if (aShowStyle != isTextOnly && aShowStyle != isAll)
    return;
  if (t.UseDropShadow)
    BlurredTextOut(aBitmap, t);
  TColor32 lFill = WinColorToColor32(t.Font.Color), lOutline = t.OutlineColor32;
  if (t.Transparency > 0 && !t.TransparentBackgroundOnly) {
    lFill = WithAlpha(lFill, AlphaOfTransparency(t.Transparency));
    lOutline = WithAlpha(lOutline, AlphaOfTransparency(t.Transparency));
  }
  PaintCaption(aBitmap, t, lPath, lFill, lOutline);
}

void AddTextToBitmap(TBitmap32 &aBitmap, const TImageText &aImageText, TImageTextShowStyle aShowStyle)
{
  if (!TextIsEmpty(aImageText))
    DrawTextWithG32(aBitmap, aImageText, aShowStyle);
}

void AddTransparentTextToBitmap(TBitmap32 &aBitmap, const TImageText &aImageText)
{
  AddTextToBitmap(aBitmap, aImageText, isAll);
}

void AddWatermarkTextToBitmap(TBitmap32 &aTargetBitmap, const TImageText &aImageText)
{
  if (TextIsEmpty(aImageText))
    return;
  TBitmap32 lGrey(aTargetBitmap.Width(), aTargetBitmap.Height());
  lGrey.Clear(0xFF7F7F7F);
  AddTransparentTextToBitmap(lGrey, aImageText);
  QuickEmboss(lGrey);
  WatermarkBlend32(aTargetBitmap, lGrey, aImageText.WaternmarkIntensity, aImageText.WatermarkReversed);
}

void AddImageText(TBitmap32 &aTargetImage, const TImageText &aImageText)
{
  if (aImageText.UseWatermark)
    AddWatermarkTextToBitmap(aTargetImage, aImageText);
  else
    AddTransparentTextToBitmap(aTargetImage, aImageText);
}
