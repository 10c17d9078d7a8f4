/*
 * Builds the controls of a border effect, each handed the field it edits, and adjusts them in two
 * ways: the colour row can be hidden for effects without one, and one check box depends on the
 * transparency.
 */
#include "designer/FrmImageEffectSolid.h"

#include "core/twshared/TwColorSpeedButton.h"
#include "imaging/twImageborders/imageborders.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

TFormImageEffectSolid::TFormImageEffectSolid(QWidget *aOwner, TImageEffect_SolidBorder &aBorder)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectSolid"), &aBorder), BorderSolid(aBorder)
{
  QVBoxLayout *l = FrameLayout();
  QFormLayout *f = Group(QStringLiteral("Border"), l);
  SEWidth = IntSpin(f, QStringLiteral("Width:"), aBorder.Width, 1, 1000);
  SETransparency = PercentSpin(f, QStringLiteral("Transparency:"), aBorder.Transparency);
  ButtonColor = ArgbColor(f, QStringLiteral("Color:"), aBorder.Color);
  QFormLayout *s = Group(QStringLiteral("Sides"), l);
  CBLeft = Check(s, QStringLiteral("Left"), aBorder.DrawLeft);
  CBRight = Check(s, QStringLiteral("Right"), aBorder.DrawRight);
  CBTop = Check(s, QStringLiteral("Top"), aBorder.DrawTop);
  CBBottom = Check(s, QStringLiteral("Bottom"), aBorder.DrawBottom);
  CBOnImage = Check(s, QStringLiteral("Border on image"), aBorder.OnImage);
  l->addStretch(1);
}

void TFormImageEffectSolid::HideColor()
{
  // The row is hidden and not removed, so ButtonColor stays a valid pointer.
  ShowRow(ButtonColor, false);
}

void TFormImageEffectSolid::EnableGUI()
{
  // At transparency 0 the box is greyed, from 1 up it can be used. Only its enabled state changes;
  // the stored OnImage value stays as it was.
  CBOnImage->setEnabled(BorderSolid.Transparency > 0);
}
