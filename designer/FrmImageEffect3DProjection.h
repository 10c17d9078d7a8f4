/*
 * Declares the frame that edits a projection's amount, type and resampler; it holds the effect by
 * reference, so the effect must outlive it.
 */
#pragma once
// The option frame of a 3D projection.

#include "designer/OptionEffectFrame.h"

class QComboBox;
class QSpinBox;
class TImageEffect_3DProjection;

class TFormImageEffect3DProjection : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffect3DProjection(QWidget *aOwner, TImageEffect_3DProjection &aProjection);

  TImageEffect_3DProjection &Border3DProjection;
  QSpinBox *SEAmount = nullptr;
  QComboBox *CBType = nullptr;
  QComboBox *CBResampler = nullptr;
};
