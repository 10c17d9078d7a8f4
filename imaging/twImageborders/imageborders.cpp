/*
 * Holds the common part of all image effects, the factory that maps a stored kind to its class,
 * and the loader that turns an INI section into an effect or a chain. LoadImageEffects finds the
 * kind, reuses or replaces the caller's object, and lets its LoadFromIni read the settings. The
 * base class handles the shared fields, the check before drawing and the change notification,
 * which subclasses build on. Numbers from files pass through the bounding functions here, which
 * TIniReader also uses.
 */
#include "imaging/twImageborders/imageborders.h"

#include "core/twshared/TwUtils.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/twImageborders/IniKeys.h"

#include <algorithm>
#include <cmath>

// Both hooks may stay empty, as in a program without the effect editor; they are tested before
// each call.
std::function<QWidget *(TImageEffect *aEffect, QWidget *aOwner)> CreateImageEffectFrameEvent;
std::function<void(TImageEffect *aEffect, QWidget *aFrame)> RefreshImageEffectFrameEvent;
QString MaskImagesFolder;
QString OverlayImagesFolder;

// aMin must not exceed aMax, as std::clamp requires.
int32_t BoundedInt(int32_t aValue, int32_t aMin, int32_t aMax)
{
  return std::clamp(aValue, aMin, aMax);
}

// Clamping alone would let NaN through, since its comparisons are all false. With limits 0.001 and
// 1000 and a default of 1, 5000 gives 1000, while NaN and infinity give 1.
double BoundedFloat(double aValue, double aMin, double aMax, double aDefault)
{
  return std::isfinite(aValue) ? std::clamp(aValue, aMin, aMax) : aDefault;
}

void BoundDropShadowSettings(TDropShadowSettings &aSettings)
{
  aSettings.BlurWidth = BoundedInt(aSettings.BlurWidth, 0, kMaxBlurWidth);
  aSettings.Offset = BoundedInt(aSettings.Offset, 0, kMaxBlurWidth);
}

// ---- TImageEffect

TImageEffect::TImageEffect() : TImageEffect(ietParent, "Unknown") {}

// During construction a virtual call cannot reach a subclass, so this sets only the base fields; a
// subclass has to set its own defaults in its constructor.
TImageEffect::TImageEffect(TImageEffectType aType, const char *aTypeName)
    : EffectType(aType), Name(QLatin1String(aTypeName)), TypeName(QLatin1String(aTypeName))
{
  TImageEffect::Clear();
}

TImageEffect::~TImageEffect() = default;

// Name is left alone, so a section without a "Name" key keeps the name the object already had.
void TImageEffect::Clear()
{
  Color = 0xFF000000;
  Enabled = true;
  Transparency = 0;
  Width = 1;
}

namespace {

// Files of releases before 6.2 kept effect colours as Windows colour values.
bool WrittenBefore62(const TMemIniFile64 &aIniFile)
{
  // The age is judged by which sections exist, not by a version number; a file without "General"
  // counts as current.
  return aIniFile.SectionExists(QStringLiteral("General")) && !aIniFile.SectionExists(QStringLiteral("Version"))
         && !aIniFile.SectionExists(QStringLiteral("gallerytitlestyle_custom"));
}

// Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
uint32_t ToWinColor(uint32_t aColor32)
{
  return ((aColor32 >> 16) & 0xFF) | (aColor32 & 0xFF00) | ((aColor32 & 0xFF) << 16);
}

} // namespace

void TImageEffect::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  // Clear is virtual, so this also resets the fields of a subclass that overrides it. An override
  // of LoadFromIni must therefore call the base first and read its own keys afterwards.
  Clear();
  const QString &s = aSectionName;
  fUseNewLoad = aIniFile.ValueExists(s, QStringLiteral("Type"));
  // The older format has just these three keys; Enabled and the other settings keep what Clear
  // gave them.
  if (!fUseNewLoad) {
    Color = aIniFile.ReadCardinal(s, QStringLiteral("BorderColor"), Color);
    Transparency = BoundedInt(aIniFile.ReadInteger(s, QStringLiteral("BorderTransp"), Transparency), -kMaxEffectPixels,
                              kMaxEffectPixels);
    Width =
        BoundedInt(aIniFile.ReadInteger(s, QStringLiteral("BorderWidth"), Width), -kMaxEffectPixels, kMaxEffectPixels);
    return;
  }
  // In old files the default is converted to the stored form too, because the result goes through
  // WinColorToColor32 whether or not the key exists. In newer files alpha is forced to opaque:
  // 0x00112233 becomes 0xFF112233.
  if (WrittenBefore62(aIniFile))
    Color = WinColorToColor32(aIniFile.ReadInteger(s, QStringLiteral("Color"), int32_t(ToWinColor(Color))));
  else
    Color = aIniFile.ReadCardinal(s, QStringLiteral("Color"), Color) | 0xFF000000;
  TIniReader r{aIniFile, s};
  r.Bool("Enabled", Enabled);
  r.Text("Name", Name);
  r.Int("Transparency", Transparency, -kMaxEffectPixels, kMaxEffectPixels);
  r.Int("Width", Width, -kMaxEffectPixels, kMaxEffectPixels);
}

// The "Type" key written here is what makes LoadFromIni choose the current format.
void TImageEffect::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TIniWriter w{aIniFile, aSectionName};
  w.Bool("Enabled", Enabled);
  w.Enum("Type", EffectType);
  w.Cardinal("Color", Color);
  w.Text("Name", Name);
  w.Int("Transparency", Transparency);
  w.Int("Width", Width);
}

void TImageEffect::CreateOptionsForm(QWidget *aOwner)
{
  if (CreateImageEffectFrameEvent)
    FormEdit = CreateImageEffectFrameEvent(this, aOwner);
}

void TImageEffect::RefreshGUI()
{
  if (FormEdit && RefreshImageEffectFrameEvent)
    RefreshImageEffectFrameEvent(this, FormEdit);
}

void TImageEffect::Assign(const TImageEffect &Source)
{
  if (&Source == this)
    return;
  Color = Source.Color;
  EffectType = Source.EffectType;
  Enabled = Source.Enabled;
  Name = Source.Name;
  Transparency = Source.Transparency;
  TypeName = Source.TypeName;
  Width = Source.Width;
}

bool TImageEffect::BeginDraw() const
{
  // Tested before Bitmap, so a disabled effect can be drawn without one.
  if (!Enabled)
    return false;
  if (!Bitmap)
    throw EImagingError(std::string("Internal error: Unable to draw image effect. Bitmap not assigned."));
  return true;
}

void TImageEffect::Draw()
{
  // The result is not needed, as there is nothing to draw; the call still raises when an enabled
  // effect has no bitmap.
  BeginDraw();
}

// Zero suits effects that keep the picture's size; those that add margins override this and the
// width.
int32_t TImageEffect::GetImageEffectDeltaHeight() const
{
  return 0;
}
int32_t TImageEffect::GetImageEffectDeltaWidth() const
{
  return 0;
}
bool TImageEffect::IsDrawn() const
{
  return Enabled;
}

void TImageEffect::DoChange()
{
  // Dropped before the handler runs, so that a handler that saves the chain stores the edited
  // effect and not the one kept aside.
  SavedInstead.reset();
  if (fOnChanged)
    fOnChanged(this);
}

// ---- factory and loading

std::unique_ptr<TImageEffect> CreateImageEffect(TImageEffectType aEffectType)
{
  switch (aEffectType) {
  case ietSolidBorder: return std::make_unique<TImageEffect_SolidBorder>();
  case ietButton: return std::make_unique<TImageEffect_Button>();
  case ietBevel: return std::make_unique<TImageEffect_3DBevel>();
  case ietInvButton: return std::make_unique<TImageEffect_InvertedButton>();
  case ietDropShadow: return std::make_unique<TImageEffect_DropShadow>();
  case ietMulti: return std::make_unique<TImageEffect_Multi>();
  case ietMask: return std::make_unique<TImageEffect_Mask>();
  case ietImageOverlay: return std::make_unique<TImageEffect_ImageOverlay>();
  case ietRotate: return std::make_unique<TImageEffect_Rotate>();
  case ietText: return std::make_unique<TImageEffect_Text>();
  case ietLogo: return std::make_unique<TImageEffect_Logo>();
  case ietGrayScale: return std::make_unique<TImageEffect_GrayScale>();
  case ietSepia: return std::make_unique<TImageEffect_Sepia>();
  case ietGroundReflection: return std::make_unique<TImageEffect_GroundReflection>();
  case iet3DProjection: return std::make_unique<TImageEffect_3DProjection>();
  case ietColorMixer: return std::make_unique<TImageEffect_ColorMixer>();
  case ietNone:
  case ietParent:
  // Kinds are cast from integers in files, so values outside the enumeration do arrive here.
  default: return std::make_unique<TImageEffect_None>();
  }
}

void LoadImageEffects(std::unique_ptr<TImageEffect> &aImageEffect, const TMemIniFile64 &aIniFile,
                      const QString &aSectionName, bool aIsTopLevel)
{
  Q_ASSERT(aImageEffect);
  const QString lKey = aIniFile.ValueExists(aSectionName, QStringLiteral("Type")) ? QStringLiteral("Type")
                                                                                  : QStringLiteral("BorderType");
  // Only the low byte counts, so a stored 257 is read as kind 1. With neither key present the kind
  // is 0.
  const auto lKind = static_cast<TImageEffectType>(aIniFile.ReadInteger(aSectionName, lKey, 0) & 0xFF);
  if (aIsTopLevel && lKind != ietMulti) {
    // A single effect stored where a chain belongs.
    auto lChain = std::make_unique<TImageEffect_Multi>();
    // With kind ietNone the caller gets an empty chain.
    if (lKind != ietNone) {
      std::unique_ptr<TImageEffect> lEffect = CreateImageEffect(lKind);
      lEffect->LoadFromIni(aIniFile, aSectionName);
      lChain->Add(std::move(lEffect));
    }
    aImageEffect = std::move(lChain);
    return;
  }
  // The same kind keeps the object, and with it its handlers and the pointers others hold to it;
  // another kind frees it and starts with a new one without handlers.
  if (aImageEffect->EffectType == lKind)
    aImageEffect->Clear();
  else
    aImageEffect = CreateImageEffect(lKind);
  aImageEffect->LoadFromIni(aIniFile, aSectionName);
}
