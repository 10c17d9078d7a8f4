#pragma once
// Counts the steps (rows, scans) JPEG decodes take while one lives: what a
// decode costs, told without timing it. Header only, for the test programs
// that link the imaging library.

#include "imaging/JpegCodec.h"

#include <atomic>

class TDecodeStepCount {
public:
  TDecodeStepCount()
  {
    Count() = 0;
    SetJpegDecodeStepHook([] { ++Count(); });
  }
  ~TDecodeStepCount() { SetJpegDecodeStepHook(nullptr); }
  TDecodeStepCount(const TDecodeStepCount &) = delete;
  TDecodeStepCount &operator=(const TDecodeStepCount &) = delete;
  int Steps() const { return Count(); }

private:
  static std::atomic<int> &Count()
  {
    static std::atomic<int> sCount{0};
    return sCount;
  }
};
