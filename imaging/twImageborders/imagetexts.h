#pragma once
// Captions and text watermarks: a text in a font at one of nine places, on
// an optional plain or rounded box, rotated, outlined, with a blurred shadow,
// partly transparent, or embossed into the picture. Text is drawn as filled
// glyph outlines, always antialiased.

#include "imaging/ImageTextPosition.h"
#include "imaging/twDropShadow.h"

#include <QRectF>
#include <QString>
#include <cstdint>

class TBitmap32;
class TMemIniFile64;
class QFont;

// Stored ordinals: never reorder.
enum TImageTextAliasing : int32_t { itaNone = 0, itaWindows = 1, itaGR32 = 2, itaWindowsCleartype = 3 };
enum TImageTextShowStyle : int32_t { isTextOnly = 0, isBGOnly = 1, isAll = 2 };

// Colours of the font and the box are Windows colour values (red in the low
// byte), stored as signed integers.
struct TImageTextFont {
  QString Name = QStringLiteral("Arial");
  int32_t Size = 10; // points
  int32_t Color = 0;
  bool Bold = true, Italic = false, Underline = false, StrikeOut = false;
};

class TImageText {
public:
  TImageText() { Clear(); }
  void Assign(const TImageText &aSource) { *this = aSource; }
  void Clear();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName);
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const;

  QString Text = QStringLiteral("Caption Text");
  TImageTextPosition Position = ipBottomCenter;
  int32_t XOffSet = 0, YOffSet = 20;
  TImageTextFont Font;
  TImageTextAliasing AntiAliasingMethod = itaGR32;
  bool ShowBackground = true;
  bool BackgroundFullWidth = false;
  bool BackgroundRounded = true;
  int32_t BackgroundRoundRadius = 5;
  int32_t BackgroundColor = 0xFFFFFF;
  int32_t BackgroundHMargin = 4, BackgroundVMargin = 4;
  bool BackgroundShowBorder = true;
  int32_t BackgroundBorderColor = 0;
  double BackgroundBorderWidth = 2.0;
  int32_t Transparency = 0;
  bool TransparentBackgroundOnly = false;
  int32_t Rotation = 0; // degrees, clockwise on the picture
  bool UseWatermark = false;
  bool WatermarkReversed = false;
  int32_t WaternmarkIntensity = 100;
  bool UseDropShadow = false;
  TDropShadowSettings DropShadowSettings;
  int32_t DropShadowRadius = 3;
  int32_t DropShadowXOffset = 2;
  uint32_t DropShadowColor32 = 0xFF000000;
  bool UseOutline = false;
  bool UseOutlineOnly = false;
  double OutlineWidth = 1.0;
  uint32_t OutlineColor32 = 0xFFFFFFFF;

private:
  struct TNoClear {};
  explicit TImageText(TNoClear) {}
};

// The caption's font as drawn: the points at 96 pixels per inch.
QFont ImageTextFont(const TImageText &aImageText);
// The text's box with the text at the origin, rounded to whole pixels; its
// right and bottom edges are the text's width and height.
QRectF MeasureImageText(const TImageText &aImageText);

void AddImageText(TBitmap32 &aTargetImage, const TImageText &aImageText);
void AddTransparentTextToBitmap(TBitmap32 &aBitmap, const TImageText &aImageText);
void AddTextToBitmap(TBitmap32 &aBitmap, const TImageText &aImageText, TImageTextShowStyle aShowStyle);
void AddWatermarkTextToBitmap(TBitmap32 &aTargetBitmap, const TImageText &aImageText);
// The text's top left corner on a picture of aBitmap's size.
void GetTextPosition(const TBitmap32 &aBitmap, const TImageText &aImageText, int aTextWidth, int aTextHeight,
                     int &aTextX, int &aTextY);
void GetTextPosition(int aWidth, int aHeight, const TImageText &aImageText, int aTextWidth, int aTextHeight,
                     int &aTextX, int &aTextY);
void DrawTextBackground(TBitmap32 &aBitmap, const TImageText &aImageText, const QRectF &aBackgroundRect);
void BlurredTextOut(TBitmap32 &aBitmap, const TImageText &aImageText);
void DrawTextWithG32(TBitmap32 &aBitmap, const TImageText &aImageText, TImageTextShowStyle aShowStyle);
