/*
 * Rebuilds the order in one go: undragged ids above the target, then the dragged ids in display
 * order with the target before or after them, then the undragged rest.
 */
#include "database/CustomSortOrder.h"

#include <QSet>

std::optional<QList<int32_t>> CustomOrderAfterDrop(const QList<int32_t> &aShown, const QList<int32_t> &aDragged,
                                                   int32_t aTarget, bool aBelowItems)
{
  // Folders hold many thousands of pictures: membership through a hash.
  const QSet<int32_t> lDragged(aDragged.begin(), aDragged.end());
  const qsizetype lTargetAt = aShown.indexOf(aTarget);
  if (lTargetAt < 0)
    return std::nullopt;
  QList<int32_t> r;
  r.reserve(aShown.size());
  bool lDraggedBefore = false;
  for (qsizetype i = 0; i < lTargetAt; ++i) {
    if (lDragged.contains(aShown[i]))
      lDraggedBefore = true;
    else
      r.append(aShown[i]);
  }
  // From 1 2 3 4, dropping 1 on 3 gives 2 3 1 4; dropping 4 on 2 gives 1 4 2 3.
  const bool lTargetFirst = lDraggedBefore || aBelowItems;
  if (lTargetFirst)
    r.append(aTarget);
  // The target may be dragged itself and must not be added twice.
  for (const int32_t id : aShown)
    if (lDragged.contains(id) && !(lTargetFirst && id == aTarget))
      r.append(id);
  for (qsizetype i = lTargetFirst ? lTargetAt + 1 : lTargetAt; i < aShown.size(); ++i)
    if (!lDragged.contains(aShown[i]))
      r.append(aShown[i]);
  return r;
}
