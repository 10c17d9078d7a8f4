#pragma once
// Rules of the effect option frames that need no widget: the logo's
// watermark, the entries of a nested chain and the kinds its picker offers.

#include "imaging/ImagingTypes.h"

#include <vector>

class TImageEffect_Logo;

// Switches the logo's watermark; switching it on with an intensity below 30
// gives intensity 100.
void SetLogoWaterMark(TImageEffect_Logo &aLogo, bool aWaterMark);

// The entry of a nested chain's list for an effect kind; "Unknown" for the
// kinds such a chain does not offer.
const char *NestedEffectCaption(TImageEffectType aEffectType);

// The kinds a nested chain can add, in the picker's order.
struct TBorderTypeRow {
  const char *Caption;
  TImageEffectType EffectType;
};
const std::vector<TBorderTypeRow> &SelectBorderTypeRows();

// The entry selected after removing entry aRemoved, counted after the
// removal (aCount entries left): the one before it, the first when the first
// was removed; -1 when none is left.
int SelectionAfterRemove(int aRemoved, int aCount);
