#pragma once
// Sets a flag for its life and puts the old value back.

class TFlagGuard {
public:
  explicit TFlagGuard(bool &aFlag) : fFlag(aFlag), fOld(aFlag) { fFlag = true; }
  ~TFlagGuard() { fFlag = fOld; }
  TFlagGuard(const TFlagGuard &) = delete;
  TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
  bool &fFlag;
  bool fOld;
};
