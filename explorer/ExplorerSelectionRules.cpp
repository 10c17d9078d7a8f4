/*
 * Stateless decisions: the next check mark from command and present mark, and a strict "comes
 * before" usable as a sort predicate.
 */
#include "explorer/ExplorerSelectionRules.h"

#include <climits>

bool NewCheckState(TCheckType aCheckType, bool aChecked)
{
  switch (aCheckType) {
  case ctCheck: return true;
  case ctUncheck: return false;
  case ctInvert: return !aChecked;
  default: return aChecked;
  }
}

bool ItemComesBefore(const TItemOrder &a, const TItemOrder &b)
{
  if (a.IsFolder != b.IsFolder)
    return a.IsFolder;
  // Positions 4, -1, 0 sort as 0, 4, -1.
  const auto lKey = [](int aPosition) { return aPosition < 0 ? INT_MAX : aPosition; };
  return lKey(a.Position) < lKey(b.Position);
}
