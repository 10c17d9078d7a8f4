#pragma once
// The memory picture decodes hold together. A decode reserves what it will
// hold (the picture, and the coefficients of a progressive JPEG) before it
// allocates; a worker waits while the others' reservations leave too little,
// so that several workers decoding at once cannot add up past the budget.
// Small decodes (up to a quarter of the budget: an ordinary picture's
// thumbnail, screen or gallery image) and large ones wait in lanes of their
// own. A quarter of the budget is kept for the small ones, so a small one
// waits for small ones only, never behind a large one, waiting or under way;
// while no large one waits, small ones may use the rest too. Large ones hold
// at most the rest together and are served in the order they asked, so one
// is not starved by another. One larger than that (a picture of some 100
// megapixels decoded whole, or a progressive photograph of more than some
// 130, whose coefficients are held whole) goes alone in its lane, the small
// ones keeping their share beside it. The user-interface thread never waits for
// the workers: its reservation counts, and it goes on.

#include <cstdint>

class TDecodeMemory {
public:
  // Waits, on a worker, until aBytes fit; raises EWorkStopped when its
  // worker is told to stop meanwhile (core/WorkerThread.h).
  explicit TDecodeMemory(uint64_t aBytes);
  ~TDecodeMemory();
  TDecodeMemory(const TDecodeMemory &) = delete;
  TDecodeMemory &operator=(const TDecodeMemory &) = delete;

  static constexpr uint64_t kDefaultBudget = uint64_t(512) << 20;
  // What large decodes may hold together: the budget less the small ones'
  // share.
  static uint64_t LargeShare();
  // For tests: another budget, what is reserved and waiting now, the most
  // ever reserved at once since the last reset, and what the decodes of the
  // calling thread hold.
  static void SetBudget(uint64_t aBytes);
  static uint64_t InUse();
  static int Waiting();
  static uint64_t Peak();
  static void ResetPeak();
  static uint64_t HeldByThisThread();

private:
  uint64_t fBytes;
  bool fLarge = false;
};
