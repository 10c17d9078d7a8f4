/*
 * Builds the controls for a picture turn: the angle, the kind of randomness and the resampler.
 * Each is handed the effect's own field, and the base class does the rest.
 */
#include "designer/FrmImageEffectRotate.h"

#include "imaging/twImageborders/imageborders.h"

#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffectRotate::TFormImageEffectRotate(QWidget *aOwner, TImageEffect_Rotate &aRotate)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectRotate"), &aRotate), BorderRotate(aRotate)
{
  QVBoxLayout *l = FrameLayout();
  QFormLayout *f = Group(QStringLiteral("Rotation"), l);
  // The range spans one full turn, so a turn of 270 is entered as -90.
  SERotation = IntSpin(f, QStringLiteral("Rotation:"), aRotate.Rotation, -180, 180, 1, 5);
  CBType = Combo(f, QStringLiteral("Type:"), RandomTypeRows(), aRotate.RandomType);
  CBResampler = ResamplerCombo(f, aRotate.Resampler,
                               QStringLiteral("Unknown BorderRotate.Resampler in TFormImageEffectRotate.SetGUI."));
  l->addStretch(1);
}
