#pragma once
// The option frame of a mask: the mask pictures of the masks folders.

#include "designer/EffectPictureLists.h"
#include "designer/OptionEffectFrame.h"

class QComboBox;
class TImageEffect_Mask;

class TFormImageEffectMask : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectMask(QWidget *aOwner, TImageEffect_Mask &aMask);

  TImageEffect_Mask &BorderMask;
  QComboBox *CBMask = nullptr;

protected:
  void FillControls() override;

private:
  void ChooseMask(int aIndex);

  TEffectPictureFiles fMasks;
};
