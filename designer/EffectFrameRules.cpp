/*
 * Works out plain values for the effect option frames from its arguments and two fixed tables,
 * with no state kept between calls. The caption table and the picker's table hold the same eight
 * kinds and texts in different orders, so a kind added to one belongs in the other too.
 */
#include "designer/EffectFrameRules.h"

#include "imaging/twImageborders/imageborders.h"

#include <algorithm>

namespace {

constexpr int32_t kWeakWatermark = 30;
constexpr int32_t kWatermarkIntensity = 100;

} // namespace

void SetLogoWaterMark(TImageEffect_Logo &aLogo, bool aWaterMark)
{
  // The old state is tested before it is overwritten: going from off to on turns 29 into 100 and
  // leaves 30 alone.
  if (aWaterMark && !aLogo.WaterMark && aLogo.WatermarkIntensity < kWeakWatermark)
    aLogo.WatermarkIntensity = kWatermarkIntensity;
  aLogo.WaterMark = aWaterMark;
}

const char *NestedEffectCaption(TImageEffectType aEffectType)
{
  static const TBorderTypeRow kCaptions[] = {
      {"Solid", ietSolidBorder},          {"Button", ietButton},          {"3D Bevel", ietBevel},
      {"Inverted Button", ietInvButton},  {"Drop Shadow", ietDropShadow}, {"Mask", ietMask},
      {"Image Overlay", ietImageOverlay}, {"Rotate", ietRotate},
  };
  for (const TBorderTypeRow &r : kCaptions)
    if (r.EffectType == aEffectType)
      return r.Caption;
  return "Unknown";
}

const std::vector<TBorderTypeRow> &SelectBorderTypeRows()
{
  static const std::vector<TBorderTypeRow> kRows = {
      {"3D Bevel", ietBevel},
      {"Button", ietButton},
      {"Drop Shadow", ietDropShadow},
      {"Image Overlay", ietImageOverlay},
      {"Inverted Button", ietInvButton},
      {"Mask", ietMask},
      {"Rotate", ietRotate},
      {"Solid", ietSolidBorder},
  };
  return kRows;
}

int SelectionAfterRemove(int aRemoved, int aCount)
{
  if (aCount <= 0)
    return -1;
  // Removing entry 2 with three left selects 1; the min keeps an aRemoved past the end within the
  // list.
  return aRemoved > 0 ? std::min(aRemoved - 1, aCount - 1) : 0;
}
