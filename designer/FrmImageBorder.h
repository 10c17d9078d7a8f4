#pragma once
// The effect-chain editor of the resized images' chain.

#include "designer/FrmBorder.h"

class TFormImageBorder : public TFormBorder {
  Q_OBJECT
public:
  explicit TFormImageBorder(QWidget *aOpener);

protected:
  void GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const override;
  void GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const override;
  void GetSampleImageResampler(TG32ResamplingFilter &aResampler) const override;
  TColor32 GetExampleImageBGColor() const override;
};

// Nil while the window does not exist.
extern TFormImageBorder *FormImageBorder;
