/*
 * Puts a soft shadow behind a bitmap and enlarges the bitmap to make room for it. AddDropShadow
 * takes the margins from GetDropShadowMargins, paints the picture's alpha in the shadow colour at
 * the offset, blurs that layer, draws the original over it and swaps the result in. Both functions
 * derive the offset with PolarToCartesian from the same settings, which keeps shadow and margins
 * in step. The settings can be reset to defaults, and read from or written to an ini section.
 */
#include "imaging/twDropShadow.h"

#include "core/IniFiles64.h"
#include "imaging/Bitmap32.h"
#include "imaging/twGraphicsBlur.h"

#include <algorithm>
#include <cmath>

namespace {
// A negative blur, which only an edited file can hold, counts as none.
int BlurOf(const TDropShadowSettings &aSettings)
{
  return std::max(0, aSettings.BlurWidth);
}
} // namespace

// With y pointing down, angles run clockwise from the right, so 45 degrees falls to the lower
// right. Radius 5 at 45 degrees gives 3.54 on each axis, rounded to 4.
void PolarToCartesian(int aRadius, int aAngleDeg, int &x, int &y)
{
  float theta = float(aAngleDeg * 3.14159265358979323846 / 180.0);
  x = int(std::nearbyint(std::cos(theta) * double(aRadius)));
  y = int(std::nearbyint(std::sin(theta) * double(aRadius)));
}

void ClearDropShadowSettings(TDropShadowSettings &aSettings)
{
  aSettings.Color = 0xFF000000;
  aSettings.Offset = 5;
  aSettings.Enabled = true;
  aSettings.AngleDeg = 45;
  aSettings.BlurWidth = 5;
  aSettings.Transparency = 0;
}

void GetDropShadowMargins(const TDropShadowSettings &aSettings, TMargins &aMargins)
{
  aMargins = TMargins();
  if (!aSettings.Enabled)
    return;
  int dx = 0, dy = 0;
  PolarToCartesian(aSettings.Offset, aSettings.AngleDeg, dx, dy);
  int b = BlurOf(aSettings);
  // The shadow spreads by the blur on each side and is moved by the offset. Blur 5 with an offset
  // of (4, 4) needs 1 at the left and top and 9 at the right and bottom; a symmetric border makes
  // all four 9.
  aMargins.Left = std::max(0, b - dx);
  aMargins.Right = std::max(0, b + dx);
  aMargins.Top = std::max(0, b - dy);
  aMargins.Bottom = std::max(0, b + dy);
  if (aSettings.SymmetricBorder) {
    aMargins.Left = aMargins.Right = std::max(aMargins.Left, aMargins.Right);
    aMargins.Top = aMargins.Bottom = std::max(aMargins.Top, aMargins.Bottom);
  }
}

void AddDropShadow(TBitmap32 &aOriginalBitmap, const TDropShadowSettings &aSettings)
{
  // With neither offset nor blur the shadow would lie exactly beneath the picture, so the bitmap
  // is left alone.
  if (!aSettings.Enabled || (aSettings.Offset == 0 && aSettings.BlurWidth < 1) || aOriginalBitmap.Empty())
    return;
  TMargins m;
  GetDropShadowMargins(aSettings, m);
  const int w = aOriginalBitmap.Width(), h = aOriginalBitmap.Height();
  TBitmap32 shadow(w + m.Left + m.Right, h + m.Top + m.Bottom);
  const TColor32 rgb = aSettings.Color & 0x00FFFFFF;
  // Starts fully transparent but already in the shadow colour, so that blurring the edges mixes in
  // no other colour.
  shadow.Clear(rgb);
  int dx = 0, dy = 0;
  PolarToCartesian(aSettings.Offset, aSettings.AngleDeg, dx, dy);
  const int keep = 100 - std::clamp(aSettings.Transparency, 0, 100);
  for (int y = 0; y < h; ++y) {
    int sy = m.Top + dy + y;
    if (sy < 0 || sy >= shadow.Height())
      continue;
    const TColor32 *src = aOriginalBitmap.ScanLine(y);
    TColor32 *dst = shadow.ScanLine(sy);
    for (int x = 0; x < w; ++x) {
      int sx = m.Left + dx + x;
      if (sx < 0 || sx >= shadow.Width())
        continue;
      // Adding 50 rounds to the nearest value: alpha 255 at a transparency of 50 gives 12800 / 100
      // = 128.
      TColor32 alpha = (AlphaOf(src[x]) * keep + 50) / 100;
      dst[sx] = rgb | (alpha << 24);
    }
  }
  // Blurred before the original is drawn on top, which keeps the picture itself sharp.
  if (BlurOf(aSettings) > 0)
    twBlur(shadow, BlurOf(aSettings));
  // Merging works out a combined alpha, so see-through parts show the shadow and the surroundings
  // stay transparent. The two modes are set on the caller's bitmap and not restored here.
  aOriginalBitmap.DrawMode = dmBlend;
  aOriginalBitmap.CombineMode = cmMerge;
  aOriginalBitmap.DrawTo(shadow, m.Left, m.Top);
  TBitmapLock lock(aOriginalBitmap);
  // From here on the caller's bitmap has the enlarged size, with the old picture at (m.Left,
  // m.Top).
  aOriginalBitmap.SwapPixels(shadow);
}

// Each current value serves as its own default, so a missing key changes nothing. The caller must
// therefore fill aSettings beforehand, for instance with ClearDropShadowSettings.
void LoadDropShadowSettingsFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName,
                                   TDropShadowSettings &aSettings)
{
  const QString &s = aSectionName;
  aSettings.Enabled = aIniFile.ReadBool(s, "DropShadowEnabled", aSettings.Enabled);
  aSettings.SymmetricBorder = aIniFile.ReadBool(s, "DropShadowSymmetricBorder", aSettings.SymmetricBorder);
  aSettings.BlurWidth = aIniFile.ReadInteger(s, "DropShadowBlurWidth", aSettings.BlurWidth);
  aSettings.AngleDeg = aIniFile.ReadInteger(s, "DropShadowAngle", aSettings.AngleDeg);
  aSettings.Offset = aIniFile.ReadInteger(s, "DropShadowOffset", aSettings.Offset);
  aSettings.Transparency = aIniFile.ReadInteger(s, "DropShadowTransparency", aSettings.Transparency);
  // Read as 64 bits because an opaque colour such as 0xFF000000 is beyond the range of a signed
  // 32-bit integer.
  aSettings.Color = uint32_t(aIniFile.ReadInt64(s, "DropShadowColor", aSettings.Color));
}

// Key names and value types have to match the loading function, or a saved setting silently falls
// back to the caller's value.
void SaveDropShadowSettingsToIni(TMemIniFile64 &aIniFile, const QString &aSectionName,
                                 const TDropShadowSettings &aSettings)
{
  const QString &s = aSectionName;
  aIniFile.WriteBool(s, "DropShadowEnabled", aSettings.Enabled);
  aIniFile.WriteBool(s, "DropShadowSymmetricBorder", aSettings.SymmetricBorder);
  aIniFile.WriteInteger(s, "DropShadowBlurWidth", aSettings.BlurWidth);
  aIniFile.WriteInteger(s, "DropShadowAngle", aSettings.AngleDeg);
  aIniFile.WriteInteger(s, "DropShadowOffset", aSettings.Offset);
  aIniFile.WriteInteger(s, "DropShadowTransparency", aSettings.Transparency);
  aIniFile.WriteInt64(s, "DropShadowColor", aSettings.Color);
}
