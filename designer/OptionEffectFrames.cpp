// Which frame edits which kind of effect.

#include "designer/FrmImageEffect3DProjection.h"
#include "designer/FrmImageEffectColorMixer.h"
#include "designer/FrmImageEffectDropShadow.h"
#include "designer/FrmImageEffectLogo.h"
#include "designer/FrmImageEffectMask.h"
#include "designer/FrmImageEffectMirror.h"
#include "designer/FrmImageEffectMulti.h"
#include "designer/FrmImageEffectOverLay.h"
#include "designer/FrmImageEffectRotate.h"
#include "designer/FrmImageEffectSolid.h"
#include "designer/FrmImageEffectText.h"
#include "designer/OptionEffectFrame.h"
#include "imaging/twImageborders/imageborders.h"

namespace {

// The kinds without settings: an empty frame of 10 x 10 pixels.
class TEmptyEffectFrame : public TImageEffectFrame {
public:
  TEmptyEffectFrame(QWidget *aOwner, const QString &aName) : TImageEffectFrame(aOwner, aName) { resize(10, 10); }
};

struct TFrameRow {
  TImageEffectType EffectType;
  QWidget *(*Create)(TImageEffect &aEffect, QWidget *aOwner);
};

QWidget *CreateTextFrame(TImageEffect &aEffect, QWidget *aOwner)
{
  auto &lText = static_cast<TImageEffect_Text &>(aEffect);
  return new TFormImageEffectText(aOwner, lText.ImageText, aEffect.OnChanged(), &aEffect);
}

// A frame whose constructor takes the effect of its kind.
template <class TFrame, class TEffect> QWidget *CreateKindFrame(TImageEffect &aEffect, QWidget *aOwner)
{
  return new TFrame(aOwner, static_cast<TEffect &>(aEffect));
}

QWidget *CreateBevelFrame(TImageEffect &aEffect, QWidget *aOwner)
{
  auto *f = new TFormImageEffectSolid(aOwner, static_cast<TImageEffect_SolidBorder &>(aEffect));
  f->HideColor();
  return f;
}

template <const char *Name> QWidget *CreateEmptyFrame(TImageEffect &, QWidget *aOwner)
{
  return new TEmptyEffectFrame(aOwner, QLatin1String(Name));
}

constexpr char kFormGrayScale[] = "FormGrayScale";
constexpr char kFormSepia[] = "FormSepia";
constexpr char kFormNone[] = "FormNone";

const TFrameRow kFrameRows[] = {
    {ietSolidBorder, &CreateKindFrame<TFormImageEffectSolid, TImageEffect_SolidBorder>},
    {ietButton, &CreateKindFrame<TFormImageEffectSolid, TImageEffect_SolidBorder>},
    {ietInvButton, &CreateKindFrame<TFormImageEffectSolid, TImageEffect_SolidBorder>},
    {ietBevel, &CreateBevelFrame},
    {ietDropShadow, &CreateKindFrame<TFormImageEffectDropShadow, TImageEffect_DropShadow>},
    {ietGroundReflection, &CreateKindFrame<TFormImageEffectMirror, TImageEffect_GroundReflection>},
    {ietRotate, &CreateKindFrame<TFormImageEffectRotate, TImageEffect_Rotate>},
    {iet3DProjection, &CreateKindFrame<TFormImageEffect3DProjection, TImageEffect_3DProjection>},
    {ietColorMixer, &CreateKindFrame<TFormImageEffectColorMixer, TImageEffect_ColorMixer>},
    {ietMulti, &CreateKindFrame<TFormImageEffectMulti, TImageEffect_Multi>},
    {ietMask, &CreateKindFrame<TFormImageEffectMask, TImageEffect_Mask>},
    {ietImageOverlay, &CreateKindFrame<TFormImageEffectOverLay, TImageEffect_ImageOverlay>},
    {ietLogo, &CreateKindFrame<TFormImageEffectLogo, TImageEffect_Logo>},
    {ietText, &CreateTextFrame},
    {ietGrayScale, &CreateEmptyFrame<kFormGrayScale>},
    {ietSepia, &CreateEmptyFrame<kFormSepia>},
    {ietNone, &CreateEmptyFrame<kFormNone>},
};

QWidget *CreateFrame(TImageEffect *aEffect, QWidget *aOwner)
{
  if (!aEffect)
    return nullptr;
  for (const TFrameRow &r : kFrameRows)
    if (r.EffectType == aEffect->EffectType)
      return r.Create(*aEffect, aOwner);
  return nullptr;
}

void RefreshFrame(TImageEffect *aEffect, QWidget *aFrame)
{
  if (aEffect && aEffect->EffectType == ietNone)
    return;
  if (auto *lFrame = qobject_cast<TImageEffectFrame *>(aFrame))
    lFrame->SetGUI();
}

} // namespace

void InstallImageEffectFrames()
{
  CreateImageEffectFrameEvent = &CreateFrame;
  RefreshImageEffectFrameEvent = &RefreshFrame;
}
