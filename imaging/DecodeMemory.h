#pragma once
// The memory picture decodes hold together. A decode reserves what it will
// hold (the picture, and the coefficients of a progressive JPEG) before it
// allocates. A worker waits while the others' reservations leave too little,
// so that several workers decoding large pictures at once cannot add up; one
// larger than the whole budget waits until it is alone. Reservations are
// served in the order they were asked for, so a large one is not starved by
// small ones. The user-interface thread never waits for the workers: its
// reservation counts, and it goes on.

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
  // For tests: another budget, what is reserved and waiting now, and the
  // most ever reserved at once since the last reset.
  static void SetBudget(uint64_t aBytes);
  static uint64_t InUse();
  static int Waiting();
  static uint64_t Peak();
  static void ResetPeak();

private:
  uint64_t fBytes;
};
