// The effect kinds: defaults, copies, sizes and stored keys. Each kind lists
// its keys once (a template run with a reader or a writer).

#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/imageborders.h"

#include "imaging/twImageborders/IniKeys.h"

#include <QFileInfo>

namespace {

// Gives the single effect kinds their defaults, copying, storage and effect on picture size. Kinds
// with defaults of their own set them in Clear, which their constructors run. Assign copies the
// base settings first and the kind's own only when the source fits. Most loading and saving goes
// through LoadKind and SaveKind, which handle the base keys and then run one key functor with a
// reader or a writer, so both directions share key names and ranges. The unknown kind, the drop
// shadow and the caption store themselves by their own steps. The delta methods tell how many
// pixels an effect adds to height and width.
constexpr int32_t px = kMaxEffectPixels;

// Gives null when the source is of an unrelated kind, so the Assign methods then stop after the
// base settings. The cast also accepts derived kinds: a solid border assigned from a button takes
// over the button's edge flags.
template <class T> const T *SameKind(const TImageEffect &aSource)
{
  return dynamic_cast<const T *>(&aSource);
}

// Loading and saving a kind: the base keys, then the kind's own.
template <class TKind, class TKeys>
void LoadKind(TKind &aEffect, const TMemIniFile64 &aIni, const QString &aSection, TKeys aKeys)
{
  // The qualified call is needed: a plain LoadFromIni would be virtual, reach the kind's own
  // override, which calls LoadKind again, and never end.
  aEffect.TImageEffect::LoadFromIni(aIni, aSection);
  TIniReader r{aIni, aSection};
  // Runs after the base load, so a kind's key that shares a name with a base key has the last
  // word.
  aKeys(r, aEffect);
}
template <class TKind, class TKeys>
void SaveKind(const TKind &aEffect, TMemIniFile64 &aIni, const QString &aSection, TKeys aKeys)
{
  // Qualified for the same reason as in LoadKind, to keep the virtual call from coming back here.
  aEffect.TImageEffect::SaveToIni(aIni, aSection);
  TIniWriter w{aIni, aSection};
  // aEffect is const here, so the functor's T becomes a const type and the writer sees the fields
  // read-only. That is why the functors take T & and not a fixed class.
  aKeys(w, aEffect);
}

// Key names are the stored format: renaming one here changes loading and saving together, and
// settings stored under the old name are no longer found.
struct TBorderKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Bool("DrawBottom", e.DrawBottom);
    io.Bool("DrawLeft", e.DrawLeft);
    io.Bool("DrawRight", e.DrawRight);
    io.Bool("DrawTop", e.DrawTop);
    io.Bool("OnImage", e.OnImage);
  }
};

// The frame picture's settings without its file name. They stand apart from TOverlayFileKeys so
// that the overlay-only load and save can use them alone.
struct TOverlayKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Bool("BorderBitmapOnTop", e.BitmapOnTop);
    io.Enum("Location", e.Location);
    // Sizes and margins are handed the range -px to px, so negative margins are allowed and the
    // picture may reach over the frame's edge.
    io.Int("StretchSize", e.StretchSize, -px, px);
    io.Int("LeftMargin", e.Margins.Left, -px, px);
    io.Int("RightMargin", e.Margins.Right, -px, px);
    io.Int("TopMargin", e.Margins.Top, -px, px);
    io.Int("BottomMargin", e.Margins.Bottom, -px, px);
    // The shadow's settings share the section with the frame's keys, so a new key name here must
    // not clash with theirs.
    io.Shadow(e.DropShadowSettings);
  }
};

// Puts the file name in front of the shared overlay keys; used for the full load and save of the
// kind.
struct TOverlayFileKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Text("BorderFullFileName", e.FullFileName);
    TOverlayKeys()(io, e);
  }
};

// Stores just the path of the mask picture, not its pixels.
struct TMaskKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const { io.Text("MaskFullFileName", e.MaskFullFileName); }
};

struct TRotateKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Enum("Resampler", e.Resampler);
    // No range is given for the angle, unlike the pixel sizes elsewhere.
    io.Int("Rotation", e.Rotation);
    io.Enum("RandomType", e.RandomType);
  }
};

// XOffSet and YOffSet keep their odd capitals because the key must match what stored sections
// hold.
struct TLogoKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Text("FullFileName", e.FullFileName);
    io.Bool("WaterMark", e.WaterMark);
    io.Bool("ReversedWaterMark", e.ReversedWaterMark);
    io.Enum("Position", e.Position);
    io.Int("XOffSet", e.XOffSet, -px, px);
    io.Int("YOffSet", e.YOffSet, -px, px);
    io.Int("WatermarkIntensity", e.WatermarkIntensity, -px, px);
    io.Int("Rotation", e.Rotation);
    // The range starts at 0.001, above zero, so a scale within it cannot shrink the logo to
    // nothing or mirror it.
    io.Float("Scale", e.Scale, 0.001, 1000);
  }
};

// Transparency, which this kind's Clear also sets, is not listed because it belongs to the base.
struct TReflectionKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Int("MirrorSize", e.MirrorSize, -px, px);
    io.Int("SpacerHeight", e.SpacerHeight, -px, px);
  }
};

struct TProjectionKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Int("TransformAmount", e.TransformAmount);
    io.Enum("RandomType", e.RandomType);
    io.Enum("Resampler", e.Resampler);
  }
};

struct TMixerKeys {
  template <class IO, class T> void operator()(IO &io, T &e) const
  {
    io.Int("Intensity", e.Intensity);
    io.Int("ColorRotation", e.ColorRotation);
    io.Enum("RandomType", e.RandomType);
  }
};

} // namespace

// ---- None

TImageEffect_None::TImageEffect_None() : TImageEffect(ietNone, "Unknown"), fStoredName(Name) {}

// Keeps every key of the section as text, so that saving can put back settings this program cannot
// interpret.
void TImageEffect_None::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  // Name and check mark as read: the editor lists it as the file has it.
  TImageEffect::LoadFromIni(aIniFile, aSectionName);
  // Without this a second load into the same object would append to the keys of the first.
  fStoredKeys.clear();
  for (const QString &lKey : aIniFile.ReadSection(aSectionName))
    fStoredKeys.emplace_back(lKey, aIniFile.ReadString(aSectionName, lKey, QString()));
  // The name and check mark as loaded are the yardstick for SaveToIni, so they are taken after the
  // base load has set them.
  fStoredName = Name;
  fStoredEnabled = Enabled;
}

// The raw keys travel with the copy, so a copied unknown effect can still be saved with all its
// settings.
void TImageEffect_None::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *lSource = SameKind<TImageEffect_None>(Source)) {
    fStoredKeys = lSource->fStoredKeys;
    fStoredName = lSource->fStoredName;
    fStoredEnabled = lSource->fStoredEnabled;
  }
}

// Draws nothing and only reports an unknown kind. The kind number is looked up in the stored keys
// under either of its two key names.
void TImageEffect_None::Draw()
{
  if (!BeginDraw())
    return;
  // A value that is not a number counts as 0, since toInt gives 0 when it fails.
  for (const auto &[lKey, lValue] : fStoredKeys)
    if ((lKey == QLatin1String("Type") || lKey == QLatin1String("BorderType")) && lValue.toInt() != ietNone) {
      TellInDrawingRun(QStringLiteral("The effect \"%1\" is of a kind this version of Kelno does not know "
                                      "(%2=%3): it is left out of the pictures.")
                           .arg(Name, lKey, lValue));
      // Stops at the first matching key, so a section holding both Type and BorderType gives one
      // message per Draw, not two.
      return;
    }
}

// Writes the loaded keys back first, including the original kind number, and then only what was
// changed since. For example, an effect loaded as "Glow" and renamed "Glow 2" keeps all its keys
// and gets a new Name; if nothing changed, the stored texts go out as they came in.
void TImageEffect_None::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  for (const auto &[lKey, lValue] : fStoredKeys)
    aIniFile.WriteString(aSectionName, lKey, lValue);
  TIniWriter w{aIniFile, aSectionName};
  // Must follow the loop above, which would otherwise put the old name back over the new one.
  if (Name != fStoredName)
    w.Text("Name", Name);
  if (Enabled != fStoredEnabled)
    w.Bool("Enabled", Enabled);
}

// ---- solid border and the button edges

TImageEffect_SolidBorder::TImageEffect_SolidBorder() : TImageEffect_SolidBorder(ietSolidBorder, "Solid Border") {}

// Used by the derived button kinds to pass their own type and name while sharing the border's
// settings.
TImageEffect_SolidBorder::TImageEffect_SolidBorder(TImageEffectType aType, const char *aTypeName)
    : TImageEffect(aType, aTypeName)
{
  // A virtual call from a constructor would not reach a derived class, so each constructor names
  // its own Clear and derived ones run theirs again afterwards.
  TImageEffect_SolidBorder::Clear();
}

void TImageEffect_SolidBorder::Clear()
{
  TImageEffect::Clear();
  DrawBottom = DrawLeft = DrawRight = DrawTop = OnImage = true;
}

// TImageEffect_Button has no Assign here, and its own defaults differ only in base fields, so this
// copy of the edge flags serves it too.
void TImageEffect_SolidBorder::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_SolidBorder>(Source)) {
    DrawBottom = s->DrawBottom;
    DrawLeft = s->DrawLeft;
    DrawRight = s->DrawRight;
    DrawTop = s->DrawTop;
    OnImage = s->OnImage;
  }
}

void TImageEffect_SolidBorder::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TBorderKeys());
}

void TImageEffect_SolidBorder::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TBorderKeys());
}

// Counts the border's width once for each edge drawn. Width 5 with top and bottom gives 10, with
// the top alone 5.
int32_t TImageEffect_SolidBorder::GetImageEffectDeltaHeight() const
{
  // A see-through border lying on the image needs no extra room, so the picture keeps its size. An
  // opaque border adds its width even when OnImage is set.
  if (!Enabled || (Transparency != 0 && OnImage))
    return 0;
  return (DrawTop ? Width : 0) + (DrawBottom ? Width : 0);
}

// The same rule as for the height, with the left and right edges.
int32_t TImageEffect_SolidBorder::GetImageEffectDeltaWidth() const
{
  if (!Enabled || (Transparency != 0 && OnImage))
    return 0;
  return (DrawLeft ? Width : 0) + (DrawRight ? Width : 0);
}

TImageEffect_Button::TImageEffect_Button() : TImageEffect_Button(ietButton, "Button") {}

// The base constructor has already set the border defaults; the Clear below then replaces width
// and transparency.
TImageEffect_Button::TImageEffect_Button(TImageEffectType aType, const char *aTypeName)
    : TImageEffect_SolidBorder(aType, aTypeName)
{
  TImageEffect_Button::Clear();
}

// With Transparency 30 and OnImage set by the border's Clear, the border's delta methods give 0
// for these defaults: the edge lies on the picture and adds nothing. Making it opaque with both
// edges drawn gives 10.
void TImageEffect_Button::Clear()
{
  TImageEffect_SolidBorder::Clear();
  // Has to come after the border's Clear, which resets the base fields as well.
  Width = 5;
  Transparency = 30;
}

TImageEffect_3DBevel::TImageEffect_3DBevel() : TImageEffect_Button(ietBevel, "3D Bevel") {}

TImageEffect_InvertedButton::TImageEffect_InvertedButton() : TImageEffect_Button(ietInvButton, "Inverted Button") {}

// ---- drop shadow

TImageEffect_DropShadow::TImageEffect_DropShadow() : TImageEffect(ietDropShadow, "Drop Shadow")
{
  TImageEffect_DropShadow::Clear();
}

void TImageEffect_DropShadow::Clear()
{
  TImageEffect::Clear();
  ClearDropShadowSettings(DropShadowSettings);
}

void TImageEffect_DropShadow::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_DropShadow>(Source))
    DropShadowSettings = s->DropShadowSettings;
}

// Reads two generations of keys. In the new format the older keys are read only if BlurWidth is
// present, and the shadow keys follow; in the old format the older keys are all there is.
void TImageEffect_DropShadow::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  TImageEffect::LoadFromIni(aIniFile, aSectionName);
  TIniReader r{aIniFile, aSectionName};
  TDropShadowSettings &d = DropShadowSettings;
  // BlurWidth marks a section that still holds the older keys.
  const bool lOldKeys = !UseNewLoad() || aIniFile.ValueExists(aSectionName, QStringLiteral("BlurWidth"));
  if (lOldKeys) {
    // The angle is read from these keys only in the new format; an old-format section leaves it as
    // it was before the load.
    if (UseNewLoad())
      r.Int("Angle", d.AngleDeg);
    // Blur and offset share one limit and may not be negative, as they are sizes; the direction
    // comes from the angle.
    r.Int("BlurWidth", d.BlurWidth, 0, kMaxBlurWidth);
    r.Int("OffSet", d.Offset, 0, kMaxBlurWidth);
    // The same setting has a different key name in each format.
    r.Bool(UseNewLoad() ? "SymmetricBackground" : "BorderSymmetric", d.SymmetricBorder);
  }
  // Comes last, so values found under the current shadow keys override those just read from the
  // older ones.
  if (UseNewLoad())
    r.Shadow(d);
}

// Writes only the current shadow keys, whichever format was loaded.
void TImageEffect_DropShadow::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TImageEffect::SaveToIni(aIniFile, aSectionName);
  SaveDropShadowSettingsToIni(aIniFile, aSectionName, DropShadowSettings);
}

// The growth is the room the shadow needs above and below, worked out from its settings. Margins
// of 2 above and 8 below give 10.
int32_t TImageEffect_DropShadow::GetImageEffectDeltaHeight() const
{
  if (!Enabled)
    return 0;
  TMargins m;
  GetDropShadowMargins(DropShadowSettings, m);
  return m.Top + m.Bottom;
}

int32_t TImageEffect_DropShadow::GetImageEffectDeltaWidth() const
{
  if (!Enabled)
    return 0;
  TMargins m;
  GetDropShadowMargins(DropShadowSettings, m);
  return m.Left + m.Right;
}

// With offset and blur both below 1 the shadow would lie entirely behind the picture, so there is
// nothing to draw.
bool TImageEffect_DropShadow::IsDrawn() const
{
  return Enabled && (DropShadowSettings.Offset >= 1 || DropShadowSettings.BlurWidth >= 1);
}

// ---- mask

TImageEffect_Mask::TImageEffect_Mask() : TImageEffect(ietMask, "Mask")
{
  TImageEffect_Mask::Clear();
}

void TImageEffect_Mask::Clear()
{
  TImageEffect::Clear();
  MaskFullFileName.clear();
}

void TImageEffect_Mask::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_Mask>(Source))
    MaskFullFileName = s->MaskFullFileName;
}

// An empty path is a normal state: it is the default after Clear.
void TImageEffect_Mask::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TMaskKeys());
}

void TImageEffect_Mask::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TMaskKeys());
}

// ---- frame picture

TImageEffect_ImageOverlay::TImageEffect_ImageOverlay() : TImageEffect(ietImageOverlay, "Image Overlay")
{
  TImageEffect_ImageOverlay::Clear();
}

// The shadow settings are reset by the shared helper first, then switched off and given their own
// transparency, so a new frame starts without a shadow.
void TImageEffect_ImageOverlay::Clear()
{
  TImageEffect::Clear();
  BitmapOnTop = false;
  FullFileName.clear();
  Margins = {10, 10, 10, 10};
  // The centre location splits the frame picture into four corners; the other locations keep it
  // whole in one corner.
  Location = islCenter;
  StretchSize = 200;
  ClearDropShadowSettings(DropShadowSettings);
  DropShadowSettings.Enabled = false;
  DropShadowSettings.Transparency = 40;
}

void TImageEffect_ImageOverlay::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_ImageOverlay>(Source)) {
    BitmapOnTop = s->BitmapOnTop;
    FullFileName = s->FullFileName;
    Margins = s->Margins;
    Location = s->Location;
    StretchSize = s->StretchSize;
    DropShadowSettings = s->DropShadowSettings;
  }
}

void TImageEffect_ImageOverlay::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TOverlayFileKeys());
}

void TImageEffect_ImageOverlay::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TOverlayFileKeys());
}

// Reads only the layout and shadow settings. Name, check mark, other base settings and the
// picture's file name stay as they are.
void TImageEffect_ImageOverlay::LoadFromIniOverlayOnly(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  TIniReader r{aIniFile, aSectionName};
  TOverlayKeys()(r, *this);
}

// The counterpart of LoadFromIniOverlayOnly: base keys and file name are not written, so the
// caller must store those itself if it needs them.
void TImageEffect_ImageOverlay::SaveToIniOverlayOnly(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TIniWriter w{aIniFile, aSectionName};
  TOverlayKeys()(w, *this);
}

// Adds frame margins and shadow margins, the same sum by which AddImageOverlay enlarges the
// picture; keep the two in step. Margins 10 and 10 with shadow margins 0 and 6 give 26. Negative
// margins make the result smaller, even below zero.
int32_t TImageEffect_ImageOverlay::GetImageEffectDeltaHeight() const
{
  if (!Enabled)
    return 0;
  TMargins s;
  GetDropShadowMargins(DropShadowSettings, s);
  return Margins.Top + Margins.Bottom + s.Top + s.Bottom;
}

int32_t TImageEffect_ImageOverlay::GetImageEffectDeltaWidth() const
{
  if (!Enabled)
    return 0;
  TMargins s;
  GetDropShadowMargins(DropShadowSettings, s);
  return Margins.Left + Margins.Right + s.Left + s.Right;
}

// ---- rotation

TImageEffect_Rotate::TImageEffect_Rotate() : TImageEffect(ietRotate, "Rotation")
{
  TImageEffect_Rotate::Clear();
}

// RandomType starts as rtRandom here but as rtAllSame in the 3D projection, so the two defaults
// cannot be merged.
void TImageEffect_Rotate::Clear()
{
  TImageEffect::Clear();
  RandomType = rtRandom;
  Resampler = g32rLanczos3;
  Rotation = 10;
}

void TImageEffect_Rotate::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_Rotate>(Source)) {
    RandomType = s->RandomType;
    Resampler = s->Resampler;
    Rotation = s->Rotation;
  }
}

void TImageEffect_Rotate::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TRotateKeys());
}

void TImageEffect_Rotate::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TRotateKeys());
}

// ---- caption

TImageEffect_Text::TImageEffect_Text() : TImageEffect(ietText, "Text")
{
  TImageEffect_Text::Clear();
}

void TImageEffect_Text::Clear()
{
  TImageEffect::Clear();
  ImageText.Clear();
}

// The caption has an Assign of its own, so new caption settings are copied there and not here.
void TImageEffect_Text::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_Text>(Source))
    ImageText.Assign(s->ImageText);
}

// The caption's "Transparency" shares the base key; the caption's is written
// last, so after loading both hold it.
void TImageEffect_Text::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  TImageEffect::LoadFromIni(aIniFile, aSectionName);
  ImageText.LoadFromIni(aIniFile, aSectionName);
}

void TImageEffect_Text::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TImageEffect::SaveToIni(aIniFile, aSectionName);
  ImageText.SaveToIni(aIniFile, aSectionName);
}

// ---- logo

TImageEffect_Logo::TImageEffect_Logo() : TImageEffect(ietLogo, "Logo")
{
  TImageEffect_Logo::Clear();
}

// Scale starts at 1.0 and the offsets at 0, so a new logo keeps its size and sits right at its
// corner.
void TImageEffect_Logo::Clear()
{
  TImageEffect::Clear();
  FullFileName.clear();
  Position = ipTopLeft;
  XOffSet = YOffSet = 0;
  WaterMark = false;
  WatermarkIntensity = 100;
  ReversedWaterMark = false;
  Rotation = 0;
  Scale = 1.0;
}

void TImageEffect_Logo::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_Logo>(Source)) {
    FullFileName = s->FullFileName;
    Position = s->Position;
    XOffSet = s->XOffSet;
    YOffSet = s->YOffSet;
    WaterMark = s->WaterMark;
    WatermarkIntensity = s->WatermarkIntensity;
    ReversedWaterMark = s->ReversedWaterMark;
    Rotation = s->Rotation;
    Scale = s->Scale;
  }
}

void TImageEffect_Logo::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TLogoKeys());
}

void TImageEffect_Logo::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TLogoKeys());
}

// Looks at the disk on each call, so the answer can change while the settings stay the same. An
// empty path, a folder or a missing file gives false; the emptiness test comes first and saves the
// disk access.
bool TImageEffect_Logo::IsDrawn() const
{
  return Enabled && !FullFileName.isEmpty() && QFileInfo(FullFileName).isFile();
}

// ---- colour kinds without settings

TImageEffect_GrayScale::TImageEffect_GrayScale() : TImageEffect(ietGrayScale, "Grayscale") {}
TImageEffect_Sepia::TImageEffect_Sepia() : TImageEffect(ietSepia, "Sepia") {}

// ---- ground reflection

TImageEffect_GroundReflection::TImageEffect_GroundReflection() : TImageEffect(ietGroundReflection, "Ground Reflection")
{
  TImageEffect_GroundReflection::Clear();
}

void TImageEffect_GroundReflection::Clear()
{
  TImageEffect::Clear();
  MirrorSize = 40;
  SpacerHeight = 0;
  // Transparency is a base field; it is set after the base Clear so that the reflection starts
  // half see-through.
  Transparency = 50;
}

// Transparency is left to the base Assign, as it is not a field of this kind.
void TImageEffect_GroundReflection::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_GroundReflection>(Source)) {
    MirrorSize = s->MirrorSize;
    SpacerHeight = s->SpacerHeight;
  }
}

void TImageEffect_GroundReflection::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TReflectionKeys());
}

void TImageEffect_GroundReflection::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TReflectionKeys());
}

// ---- 3D projection

TImageEffect_3DProjection::TImageEffect_3DProjection() : TImageEffect(iet3DProjection, "3D Projection")
{
  TImageEffect_3DProjection::Clear();
}

// All three values are stored by TProjectionKeys; a new setting needs a line here, in Assign and
// in that functor.
void TImageEffect_3DProjection::Clear()
{
  TImageEffect::Clear();
  Resampler = g32rLanczos3;
  RandomType = rtAllSame;
  TransformAmount = 30;
}

void TImageEffect_3DProjection::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_3DProjection>(Source)) {
    Resampler = s->Resampler;
    RandomType = s->RandomType;
    TransformAmount = s->TransformAmount;
  }
}

void TImageEffect_3DProjection::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TProjectionKeys());
}

void TImageEffect_3DProjection::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TProjectionKeys());
}

// ---- colour mixer

TImageEffect_ColorMixer::TImageEffect_ColorMixer() : TImageEffect(ietColorMixer, "Color Mixer")
{
  TImageEffect_ColorMixer::Clear();
}

// Resets the base first, as in the other kinds, so these values stand whatever the base sets.
void TImageEffect_ColorMixer::Clear()
{
  TImageEffect::Clear();
  RandomType = rtRandom;
  ColorRotation = 90;
  Intensity = 160;
}

void TImageEffect_ColorMixer::Assign(const TImageEffect &Source)
{
  TImageEffect::Assign(Source);
  if (const auto *s = SameKind<TImageEffect_ColorMixer>(Source)) {
    RandomType = s->RandomType;
    ColorRotation = s->ColorRotation;
    Intensity = s->Intensity;
  }
}

void TImageEffect_ColorMixer::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  LoadKind(*this, aIniFile, aSectionName, TMixerKeys());
}

void TImageEffect_ColorMixer::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  SaveKind(*this, aIniFile, aSectionName, TMixerKeys());
}
