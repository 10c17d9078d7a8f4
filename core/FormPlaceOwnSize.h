#pragma once
// Windows whose own size fits their content better than a stored default.

#include "core/FormPlace.h"

// aPlace for showing a window: without a remembered position it keeps its
// own size (the one that fits its content), not the stored default size.
inline TFormPlace OwnSizeUntilPlaced(TFormPlace aPlace)
{
  if (aPlace.Left && aPlace.Top && !FormPlaceKnown(aPlace.Left, aPlace.Top))
    aPlace.Width = aPlace.Height = nullptr;
  return aPlace;
}
