#pragma once
// The effect model behind the chains of the gallery settings: core keeps
// them as TEffectChainHolder members and reaches them through TEffectChain.

#include "core/EffectChainHolder.h"

class TImageEffect;
class TImageEffect_Multi;

class TImageEffectChain : public TEffectChain {
public:
  TImageEffectChain();
  ~TImageEffectChain() override;
  std::unique_ptr<TEffectChain> Clone() const override;
  void Clear() override;
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSection) const override;
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSection) override;
  void AddEarlyEffect(const TMemIniFile64 &aIniFile, TEarlyEffect aWhat) override;
  QStringList PictureFiles() const override;

  TImageEffect_Multi &Chain() const;

private:
  std::unique_ptr<TImageEffect> fChain; // always a TImageEffect_Multi
};

// The chain a settings holder keeps; null when it keeps none.
TImageEffect_Multi *ImageEffectChain(const TEffectChainHolder &aHolder);

// Call once at start, before the settings are used: new holders get an
// empty chain, and the live settings' empty holders get one now.
void RegisterImageEffectChains();
