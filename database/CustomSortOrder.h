#pragma once
// The new custom order after a drag, as a pure function of the shown order.

#include <QList>
#include <cstdint>
#include <optional>

// aShown: the ids in display order; aDragged: the dropped ids; aTarget: the
// item dropped on (or the last unselected one when aBelowItems). The dragged
// items land behind the target when some came from above it or when they were
// dropped below the items, else in front of it. No value when the target is
// not shown: nothing is to be saved. Each id appears once in the result.
std::optional<QList<int32_t>> CustomOrderAfterDrop(const QList<int32_t> &aShown, const QList<int32_t> &aDragged,
                                                   int32_t aTarget, bool aBelowItems);
