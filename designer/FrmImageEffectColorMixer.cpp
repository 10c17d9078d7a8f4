/*
 * Builds the option rows of one colour mixer: type, rotation from 0 to 360 and intensity from 0 to
 * 255. EnableGUI shows the rotation for rtAllSame and hides it for rtRandom.
 */
#include "designer/FrmImageEffectColorMixer.h"

#include "imaging/twImageborders/imageborders.h"

#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffectColorMixer::TFormImageEffectColorMixer(QWidget *aOwner, TImageEffect_ColorMixer &aMixer)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectColorMixer"), &aMixer), BorderColorMixer(aMixer)
{
  // Static, so the rows are built once and stay valid after the constructor returns.
  static const TComboRows kTypes = {{rtAllSame, "All same"}, {rtRandom, "Random"}};
  QVBoxLayout *l = FrameLayout();
  QFormLayout *f = Group(QStringLiteral("Color Mixer"), l);
  CBType = Combo(f, QStringLiteral("Type:"), kTypes, aMixer.RandomType);
  SERotation = IntSpin(f, QStringLiteral("Rotation:"), aMixer.ColorRotation, 0, 360);
  SEIntensity = IntSpin(f, QStringLiteral("Intensity:"), aMixer.Intensity, 0, 255);
  l->addStretch(1);
}

void TFormImageEffectColorMixer::EnableGUI()
{
  ShowRow(SERotation, BorderColorMixer.RandomType == rtAllSame);
}
