// Which frame edits which kind of effect. Kinds without a frame of their
// own yet show none.

#include "designer/FrmImageEffectText.h"
#include "designer/OptionEffectFrame.h"
#include "imaging/twImageborders/imageborders.h"

namespace {

// The kinds without settings: an empty frame of 10 x 10 pixels.
class TEmptyEffectFrame : public TImageEffectFrame {
public:
  // Hands no effect to the base, so fEffect stays null in these frames.
  TEmptyEffectFrame(QWidget *aOwner, const QString &aName) : TImageEffectFrame(aOwner, aName) { resize(10, 10); }
};

// Create is a plain function pointer, so an entry can carry no state of its own.
struct TFrameRow {
  TImageEffectType EffectType;
  QWidget *(*Create)(TImageEffect &aEffect, QWidget *aOwner);
};

QWidget *CreateTextFrame(TImageEffect &aEffect, QWidget *aOwner)
{
  // The cast is unchecked and relies on kFrameRows pairing this function with ietText alone.
  auto &lText = static_cast<TImageEffect_Text &>(aEffect);
  return new TFormImageEffectText(aOwner, lText.ImageText, aEffect.OnChanged(), &aEffect);
}

// The name is a template argument because TFrameRow::Create has no parameter for it; each name
// gives a function of its own.
template <const char *Name> QWidget *CreateEmptyFrame(TImageEffect &, QWidget *aOwner)
{
  return new TEmptyEffectFrame(aOwner, QLatin1String(Name));
}

// Named arrays, since a string literal cannot itself be a template argument.
constexpr char kFormGrayScale[] = "FormGrayScale";
constexpr char kFormSepia[] = "FormSepia";
constexpr char kFormNone[] = "FormNone";

const TFrameRow kFrameRows[] = {
    {ietText, &CreateTextFrame},
    {ietGrayScale, &CreateEmptyFrame<kFormGrayScale>},
    {ietSepia, &CreateEmptyFrame<kFormSepia>},
    {ietNone, &CreateEmptyFrame<kFormNone>},
};

QWidget *CreateFrame(TImageEffect *aEffect, QWidget *aOwner)
{
  if (!aEffect)
    return nullptr;
  // A linear search; a kind without a row falls through to null.
  for (const TFrameRow &r : kFrameRows)
    if (r.EffectType == aEffect->EffectType)
      return r.Create(*aEffect, aOwner);
  return nullptr;
}

void RefreshFrame(TImageEffect *aEffect, QWidget *aFrame)
{
  // The empty frame has nothing to fill. A null effect does not stop the refresh.
  if (aEffect && aEffect->EffectType == ietNone)
    return;
  // The cast yields null for a null widget or another class, which is then left alone.
  if (auto *lFrame = qobject_cast<TImageEffectFrame *>(aFrame))
    lFrame->SetGUI();
}

} // namespace

void InstallImageEffectFrames()
{
  CreateImageEffectFrameEvent = &CreateFrame;
  RefreshImageEffectFrameEvent = &RefreshFrame;
}
