#pragma once
// The explorer's rules for check marks and the order of its items, apart
// from its window.

#include <cstdint>

// What "Mark", "Unmark" and "Invert" do to the selected items.
enum TCheckType : int32_t { ctCheck = 0, ctUncheck = 1, ctInvert = 2 };

// The check mark an item gets from aCheckType.
bool NewCheckState(TCheckType aCheckType, bool aChecked);

// An item's place in the folder model's order: the position of its ID in
// the model's folder or file order, -1 when the order lacks it.
struct TItemOrder {
  bool IsFolder = false;
  int Position = -1;
};

// Folders come before files; within each, the model's order decides, and an
// item the order lacks comes after those it holds.
bool ItemComesBefore(const TItemOrder &a, const TItemOrder &b);
