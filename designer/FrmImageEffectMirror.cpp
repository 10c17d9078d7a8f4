/*
 * Builds one group of three spin boxes for a ground reflection by handing the effect's own fields
 * to the inherited helper. Nothing else is overridden, so filling and storing are left to the base
 * class.
 */
#include "designer/FrmImageEffectMirror.h"

#include "imaging/twImageborders/imageborders.h"

#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffectMirror::TFormImageEffectMirror(QWidget *aOwner, TImageEffect_GroundReflection &aMirror)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectMirror"), &aMirror), BorderMirror(aMirror)
{
  QVBoxLayout *l = FrameLayout();
  QFormLayout *f = Group(QStringLiteral("Ground Reflection"), l);
  SEMirrorSize = IntSpin(f, QStringLiteral("Mirror size:"), aMirror.MirrorSize, 0, 1000);
  SESpacerHeight = IntSpin(f, QStringLiteral("Vertical space:"), aMirror.SpacerHeight, 0, 1000, 1, 5);
  SETransparency = IntSpin(f, QStringLiteral("Transparency:"), aMirror.Transparency, 0, 100, 1, 5);
  SETransparency->setSuffix(QStringLiteral(" %"));
  // The stretch takes the spare height and keeps the group at the top.
  l->addStretch(1);
}
