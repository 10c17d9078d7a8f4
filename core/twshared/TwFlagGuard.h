#pragma once
// Sets a flag (to aValue) for its life and puts the old value back.

class TFlagGuard {
public:
  explicit TFlagGuard(bool &aFlag, bool aValue = true) : fFlag(aFlag), fOld(aFlag) { fFlag = aValue; }
  ~TFlagGuard() { fFlag = fOld; }
  TFlagGuard(const TFlagGuard &) = delete;
  TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
  bool &fFlag;
  bool fOld;
};
