#pragma once
// One effect chain of the gallery settings. The chain model itself belongs to
// the imaging code; the settings only need to empty a chain and to copy it,
// and a copy must never share effects with its original (a gallery run works
// on its own snapshot while the user edits the live chain).

#include <memory>

class TEffectChain {
public:
  virtual ~TEffectChain() = default;
  virtual std::unique_ptr<TEffectChain> Clone() const = 0;
  // Frees the chain's effects.
  virtual void Clear() = 0;
};

class TEffectChainHolder {
public:
  TEffectChainHolder() = default;
  TEffectChainHolder(const TEffectChainHolder &aOther) : fChain(aOther.fChain ? aOther.fChain->Clone() : nullptr) {}
  TEffectChainHolder &operator=(const TEffectChainHolder &aOther)
  {
    if (this != &aOther)
      fChain = aOther.fChain ? aOther.fChain->Clone() : nullptr;
    return *this;
  }
  TEffectChainHolder(TEffectChainHolder &&) noexcept = default;
  TEffectChainHolder &operator=(TEffectChainHolder &&) noexcept = default;

  // Null until the imaging code has put a chain in.
  TEffectChain *Get() const { return fChain.get(); }
  void Set(std::unique_ptr<TEffectChain> aChain) { fChain = std::move(aChain); }
  // An empty chain stays in place, so its owner keeps its handlers.
  void Clear()
  {
    if (fChain)
      fChain->Clear();
  }

private:
  std::unique_ptr<TEffectChain> fChain;
};
