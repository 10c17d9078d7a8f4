/*
 * Builds the option rows for one 3D projection effect: an amount from -100 to 100, a type and a
 * resampler. The base class helpers make each row from the matching field of the effect.
 */
#include "designer/FrmImageEffect3DProjection.h"

#include "imaging/twImageborders/imageborders.h"

#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffect3DProjection::TFormImageEffect3DProjection(QWidget *aOwner, TImageEffect_3DProjection &aProjection)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffect3DProjection"), &aProjection),
      Border3DProjection(aProjection)
{
  QVBoxLayout *l = FrameLayout();
  QFormLayout *f = Group(QStringLiteral("3D Projection"), l);
  SEAmount = IntSpin(f, QStringLiteral("Amount:"), aProjection.TransformAmount, -100, 100);
  CBType = Combo(f, QStringLiteral("Type:"), RandomTypeRows(), aProjection.RandomType);
  CBResampler =
      ResamplerCombo(f, aProjection.Resampler,
                     QStringLiteral("Unknown Border3DProjection.Resampler in TFormImageEffect3DProjection.SetGUI."));
  // Takes the spare height, so the group stays at the top.
  l->addStretch(1);
}
