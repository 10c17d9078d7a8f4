/*
 * Builds the option frame of one drop shadow; ShadowRows creates the controls from the effect's
 * own DropShadowSettings, and the final stretch keeps them at the top.
 */
#include "designer/FrmImageEffectDropShadow.h"

#include "imaging/twImageborders/imageborders.h"

#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffectDropShadow::TFormImageEffectDropShadow(QWidget *aOwner, TImageEffect_DropShadow &aShadow)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectDropShadow"), &aShadow), BorderDropShadow(aShadow)
{
  QVBoxLayout *l = FrameLayout();
  Shadow = ShadowRows(Group(QStringLiteral("Drop Shadow"), l), aShadow.DropShadowSettings, 1000, false, true);
  l->addStretch(1);
}
