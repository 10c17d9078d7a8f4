#pragma once
// Drop shadows: the settings record, its margins and its drawing.

#include <QString>
#include <cstdint>

class TBitmap32;
class TMemIniFile64;

struct TMargins {
  int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
};

struct TDropShadowSettings {
  int32_t AngleDeg = 45;
  uint32_t Color = 0xFF000000;
  int32_t BlurWidth = 5;
  bool Enabled = true;
  int32_t Offset = 5;
  int32_t Transparency = 0;
  bool SymmetricBorder = false;
};

void PolarToCartesian(int aRadius, int aAngleDeg, int &x, int &y);
void ClearDropShadowSettings(TDropShadowSettings &aSettings);
void GetDropShadowMargins(const TDropShadowSettings &aSettings, TMargins &aMargins);
// The picture grows by the margins and gets its shadow beneath it.
void AddDropShadow(TBitmap32 &aOriginalBitmap, const TDropShadowSettings &aSettings);
void LoadDropShadowSettingsFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName,
                                   TDropShadowSettings &aSettings);
void SaveDropShadowSettingsToIni(TMemIniFile64 &aIniFile, const QString &aSectionName,
                                 const TDropShadowSettings &aSettings);
