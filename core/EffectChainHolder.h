#pragma once
// One effect chain of the gallery settings. The chain model itself belongs to
// the imaging code; the settings only need to empty a chain, to copy it and
// to store it, and a copy must never share effects with its original (a
// gallery run works on its own snapshot while the user edits the live chain).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TMemIniFile64;

// The single effects that files of early releases stored in place of chains.
enum TEarlyEffect : int32_t { eeThumbnailBorder = 0, eeImageBorder = 1, eeImageText = 2, eeImageLogo = 3 };

class TEffectChain {
public:
  virtual ~TEffectChain() = default;
  virtual std::unique_ptr<TEffectChain> Clone() const = 0;
  // Frees the chain's effects.
  virtual void Clear() = 0;
  // The chain in aSection and its member sections.
  virtual void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSection) const = 0;
  // Replaces the chain by the one stored in aSection; a missing section or a
  // single effect stored there are read as a chain.
  virtual void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSection) = 0;
  // Adds the early single effect of aWhat from the file's early keys.
  virtual void AddEarlyEffect(const TMemIniFile64 &aIniFile, TEarlyEffect aWhat) {}
  // The picture files its effects draw (masks, frames, logos), each
  // as a draw would find it now; a name of nothing as it stands when it is
  // a full path.
  virtual QStringList PictureFiles() const { return {}; }
};

// How a new empty chain is made. The imaging code registers it at start, so
// core never depends on the effect model; until then holders start empty.
using TEffectChainFactory = std::unique_ptr<TEffectChain> (*)();
inline TEffectChainFactory EffectChainFactory = nullptr;

class TEffectChainHolder {
public:
  TEffectChainHolder() : fChain(EffectChainFactory ? EffectChainFactory() : nullptr) {}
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
